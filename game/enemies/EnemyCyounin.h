#pragma once
// A townsman: settles near a lane centre, steps aside when the ninja comes straight at him,
// strolls toward the ninja in 2-unit steps and, as an attacker, throws one sake bottle or bath
// bucket at the ninja in front of him. He has no contact handling and cannot be slain.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "game/enemies/EnemyBase.h"

namespace engine {
class Animator;
}  // namespace engine

namespace edo {

class NinjaPlayer;
class StageFlowBase;

class EnemyCyounin : public EnemyBase {
public:
    static constexpr float kWalkSpeed = 1.1999999f;
    static constexpr float kDodgeSpeed = 1.1999999f;
    static constexpr float kWalkStep = 2.0f;
    static constexpr float kThrowReachX = 5.0f;
    // A placement search that finds no spot in this many candidates gives up, so a course
    // without room cannot hang the lap's start.
    static constexpr int kMaxPlacementCandidates = 1000;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<NinjaPlayer> targetObj;
    // The release point; its object is the bottle or bucket shown in the hand.
    engine::Ref<engine::GameObject> dartTransform;
    engine::PrefabRef dartObj;
    bool isPlacementMode = true;
    bool checkPlacementReverse = false;
    int throwCount = 0;
    bool isAttacker = true;
    float throwAdjust = 0.0f;
    float waitTimer = 1.0f;
    bool isWalking = false;
    bool isDodge = false;
    glm::vec3 moveTargetPosition{0.0f};
    float dodgePosX = 0.0f;

    void PlacementOnStart() override;
    void SetAttacker(bool flag) { isAttacker = flag; }
    bool IsPlacementMode() const { return isPlacementMode; }
    bool CheckPlacementReverse() const { return checkPlacementReverse; }
    void SetCheckPlacementReverse(bool v) { checkPlacementReverse = v; }

    // Whether the townsman may step onto `position`: ahead of the course start, on the street
    // (also 2 in front), out of the water, with nothing across the street below ground, no
    // obstacle on the spot and the townsman cell free.
    bool checkEnalbeMove(const glm::vec3& position);

    // Animation events of the throw clip.
    void StartThrow() {}
    void ReleaseDart();
    void EndThrow();

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<EnemyCyounin>& b);

private:
    void Placement();
    void Settle(glm::vec3 at);
    void StartDodge(float to);
    void SetBool(uint32_t id, bool value);
    bool GetBool(uint32_t id) const;
    StageFlowBase* Flow();

    engine::Ref<StageFlowBase> mFlow;
};

}  // namespace edo
