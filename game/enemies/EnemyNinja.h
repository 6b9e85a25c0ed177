#pragma once
// The enemy ninja: waits on the course until the player comes near, takes up to two move
// decisions (slide a lane, jump onto the next higher floor, run back, jump over the player),
// throws while the player is in front of it, and dies to the player's sword or body. The yellow
// variant ("ki") throws bombs and shows one in its hand; the blue one ("ao") hides under water,
// surfaces when the player approaches and may dive again. Its placement is EnemyNinjaPlacement.cpp.
#include <glm/glm.hpp>

#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"
#include "game/enemies/EnemyBase.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace edo {

class MoveCheckCollision;
class NinjaPlayer;

class EnemyNinja : public EnemyBase {
public:
    enum Inventory { Hurosiki = 0, Kaginawa = 1, Mizugumo = 2 };
    enum EffectType { Underwater = 0, Num = 1 };
    enum MoveType { Wait = 0, Slide = 1, Jump = 2, SideJump = 3 };

    static constexpr float GRAVITY = -33.0f;
    float WATER_SURFACE_HEIGHT = -0.5f;

    // --- Template and start-up references ---
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::Animator> mAnimatorBomb;  // may be absent
    engine::Ref<engine::GameObject> targetObj;
    engine::Ref<NinjaPlayer> playerObj;
    // The release point; its object is the weapon shown in the hand.
    engine::Ref<engine::GameObject> dartTransform;
    engine::Ref<engine::GameObject> bombTransform;
    engine::PrefabRef dartObj;
    int inventory = Hurosiki;
    engine::Ref<engine::GameObject> itemObj;
    engine::Ref<engine::GameObject> recoverObj;
    engine::Ref<engine::GameObject> meshObj;
    engine::Ref<MoveCheckCollision> rightCheck, leftCheck, frontCheck, frontrightCheck,
        frontleftCheck, backCheck;
    engine::Ref<engine::GameObject> bambooObj;
    std::vector<engine::PrefabRef> effectTemplates = std::vector<engine::PrefabRef>(1);

    // --- Move permissions of the decision under way ---
    bool enableRightMove = true;
    bool enableLeftMove = true;
    bool enableFrontJump = false;
    bool enableFrontRightJump = false;
    bool enableFrontLeftJump = false;
    bool enableBackMove = false;

    // --- State ---
    bool isPlacementMode = true;
    bool checkPlacementReverse = false;
    bool isDead = false;
    int moveChance = 0;
    bool isJumpType = true;
    bool isMoving = false;
    bool moveRight = false, moveLeft = false, moveBack = false;
    bool jumpFront = false, jumpFrontRight = false, jumpFrontLeft = false, jumpOver = false;
    bool waterJumpUp = false, waterJumpDown = false;
    bool isAo = false;
    bool isKi = false;
    glm::vec3 moveTargetPosition{0.0f};
    float accelY = 0.0f;
    float itemAccelY = 0.0f;
    float firstMoveAdjust = 0.0f;
    float secondMoveAdjust = 0.0f;
    float throwAdjust = 0.0f;
    float bombDispWait = 0.0f;

    // --- Properties the lap's placement sets ---
    bool IsAo() const { return isAo; }
    void SetIsAo(bool v) { isAo = v; }
    bool IsKi() const { return isKi; }
    void SetIsKi(bool v) { isKi = v; }
    bool IsPlacementMode() const { return isPlacementMode; }
    bool CheckPlacementReverse() const { return checkPlacementReverse; }
    void SetCheckPlacementReverse(bool v) { checkPlacementReverse = v; }

    void PlacementOnStart() override;
    // The search for a spot on a raised floor, a bridge or the ground (plain and yellow).
    void Placement();
    // The search for water with a free cell inside the ninja's block (blue).
    void PlacementAo();

    // Animation events of the throw clips.
    void StartThrow() {}
    void ReleaseDart();
    void EndThrow();
    void PlayEffect(EffectType type);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<EnemyNinja>& b);

private:
    void UpdateHeldBomb(float dt);
    void UpdateFlyingItem(float dt);
    void AdvanceMove(float dt);
    void CheckMovableArea(const glm::vec3& e);
    void ChooseMove(const glm::vec3& e, const glm::vec3& p);
    void ChooseMoveAo(const glm::vec3& e);
    void StartSlide(bool left, const glm::vec3& e);
    void StartJump(bool& flag, const glm::vec3& e, const glm::vec3& target);
    void FacePlayer(const glm::vec3& e, const glm::vec3& p);
    void KnockBack();
    void SetCell(const glm::vec3& p, bool on);
    void SetAnimBool(uint32_t id, bool on);
    bool GetAnimBool(uint32_t id) const;
    void PlayState(uint32_t state);
    void Settle();
    void ShowProbes(bool on);
    engine::Sequence DeadTimer();

    // Whether the ground probes are switched on: only while the player is near enough for a
    // decision or a move is under way, so that the enemies waiting further along the course
    // cost the physics step nothing.
    bool mProbesOn = true;
    // The yaw last given to the model, so that a turn too small to see (far ahead, the player
    // only running on) costs no transform update.
    float mFacingYaw = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace edo
