#pragma once
// A samurai: stands on the street or a bridge, slides at most twice one lane toward the ninja's
// lane as the ninja approaches, and swings when the ninja is within reach in front of him. The
// slash clip switches the sword's hit volume ("Katana") on and off. He cannot be slain.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/enemies/EnemyBase.h"

namespace engine {
class Animator;
}

namespace edo {

class MoveCheckCollision;
class NinjaPlayer;
class StageFlowBase;

class EnemySamurai : public EnemyBase {
public:
    static constexpr float kSlideSpeed = 6.0f;
    static constexpr float kFirstDecision = 25.0f;
    static constexpr float kSecondDecision = 15.0f;
    static constexpr float kReachMin = 1.0f;
    static constexpr float kReachMax = 6.0f;
    // A placement search that finds no spot in this many candidates gives up, so a course
    // without room cannot hang the lap's start.
    static constexpr int kMaxPlacementCandidates = 1000;

    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::GameObject> targetObj;
    engine::Ref<NinjaPlayer> playerObj;
    engine::Ref<engine::GameObject> katanaColObj;
    engine::Ref<MoveCheckCollision> rightCheck;
    engine::Ref<MoveCheckCollision> leftCheck;
    bool enableRightMove = true;
    bool enableLeftMove = true;
    bool isPlacementMode = true;
    bool checkPlacementReverse = false;
    int moveChance = 0;
    bool isMoving = false;
    bool moveRight = false;
    bool moveLeft = false;
    glm::vec3 moveTargetPosition{0.0f};
    float firstMoveAdjust = 0.0f;
    float secondMoveAdjust = 0.0f;

    void PlacementOnStart() override;
    bool IsPlacementMode() const { return isPlacementMode; }
    bool CheckPlacementReverse() const { return checkPlacementReverse; }
    void SetCheckPlacementReverse(bool v) { checkPlacementReverse = v; }

    // Animation events of the slash clip.
    void KatanaCollisionOn();
    void KatanaCollisionOff();
    void StartSlash() {}
    void EndSlash() {}

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<EnemySamurai>& b);

private:
    void Placement();
    void CheckMovableArea(const glm::vec3& at);
    void ChooseMove(const glm::vec3& player, const glm::vec3& at);
    void AdvanceSlide(float dt);
    void SetBool(uint32_t id, bool value);
    StageFlowBase* Flow();

    engine::Ref<StageFlowBase> mFlow;
};

}  // namespace edo
