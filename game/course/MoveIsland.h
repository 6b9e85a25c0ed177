#pragma once
// Moves and turns its object through a list of target points with tweens: moving platforms,
// and the idle bobbing and turning of pickups. An entry that loops repeats by itself; entries
// that do not are toured in order, endlessly.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenFields.h"

namespace edo {

class MoveIsland : public engine::Component {
public:
    struct MoveInfo {
        // Its position is the move target, its rotation the turn target.
        engine::Ref<engine::GameObject> position;
        float time = 1.0f;
        float delay = 0.0f;
        engine::LoopType loopType = engine::LoopType::none;
        engine::EaseType easeType = engine::EaseType::linear;

        template <typename B>
        static void Reflect(B& b) {
            b.Field("position", &MoveInfo::position);
            b.Field("time", &MoveInfo::time);
            b.Field("delay", &MoveInfo::delay);
            b.Field("loopType", &MoveInfo::loopType);
            b.Field("easeType", &MoveInfo::easeType);
        }
    };

    std::vector<MoveInfo> moveTargets;

    void Awake() override;

    void MoveToTarget(int index);
    void RotateToTarget(int index);
    // The move tween's completion message.
    void MoveCompleteHandler();
    // Stops every tween on the object; it stays where it is.
    void Stop();

    int IslandIndex() const { return mIslandIndex; }

    static void Reflect(engine::TypeBuilder<MoveIsland>& b) {
        b.Field("moveTargets", &MoveIsland::moveTargets)
            .Field("mIslandIndex", &MoveIsland::mIslandIndex)
            .Message("MoveCompleteHandler", &MoveIsland::MoveCompleteHandler);
    }

private:
    // The entry's target, or null (logged) when the index or the reference is bad.
    engine::GameObject* TargetOf(int index) const;

    int mIslandIndex = 0;
};

}  // namespace edo
