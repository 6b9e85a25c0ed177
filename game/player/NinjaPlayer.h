#pragma once
// The player character: its record, per-frame running, flick input, reactions to tagged trigger
// volumes, the three ninja tools, damage, death and respawn. One component, split over several
// source files by concern (NinjaPlayer.cpp, NinjaPlayerInput.cpp, NinjaPlayerContacts.cpp,
// NinjaPlayerTools.cpp, NinjaPlayerDamage.cpp).
//
// Fields keep the designers' names; the state fields are public so that the HUD, tools and tests
// can read them, and the upper-case tuning fields are set from the scene.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Sequence.h"
#include "game/player/KeyChord.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Renderer;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace edo {

class GroundHeightGetter;
class CheckPlayerSide;
class SlashCollision;
class NinjaCamera;

class NinjaPlayer : public engine::Component {
public:
    enum EffectType { Underwater = 0, Num = 1 };

    // Bits of ReserveFlag: actions waiting until the ninja is free.
    static constexpr int ReserveHurosikiJump = 1;
    static constexpr int ReserveHookJump = 2;
    static constexpr int ReserveLifeDead = 4;
    static constexpr int ReserveFallDead = 8;

    static constexpr float PLAYER_SIDE_LIMIT = 10.0f;
    static constexpr float GoalRunningStartZ = 325.0f;
    static constexpr float GoalPositionZ = 336.0f;
    static constexpr float GoalPositionX = -2.0f;
    static constexpr float StartPositionZ = -15.0f;
    static constexpr int landSoundCnt = 5;
    static constexpr float FLICK_LENGTH = 30.0f;
    static constexpr int hurosikiCountMax = 99;
    static constexpr int mizugumoCountMax = 99;
    static constexpr int hookCountMax = 99;

    // Camera types written to NinjaCamera::cameraType.
    static constexpr int CameraNormal = 0;
    static constexpr int CameraWaterDead = 1;
    static constexpr int CameraFallDead = 2;
    static constexpr int CameraOtherDead = 3;
    static constexpr int CameraGoal = 4;

    NinjaPlayer();
    ~NinjaPlayer() override;

    // --- State flags ---
    bool isMoving = false;
    bool isHurosikiJump = false;
    bool isHurosikiMove = false;
    bool isHookJump = false;
    bool isWaterMove = false;
    bool isWaterMoveEnd = false;
    bool isWaterSideMove = false;
    bool isFakeRight = false;
    bool isFakeLeft = false;
    bool isSlashFront = false;
    bool isSlashLeft = false;
    bool isSlashRight = false;
    bool isSlashWater = false;
    bool isFallDead = false;
    bool isFallDeadGround = false;
    bool isWaterDead = false;
    bool isWaterDeadEffect = false;
    bool isWallDead = false;
    bool isHalfJump = false;
    bool isGoalArrival = false;
    bool isDead = false;
    bool isStart = false;
    bool isRoundEnd = false;
    bool isGameOver = false;
    bool isRespawn = false;
    bool isGameClear = false;
    bool landSoundCheck = false;
    bool autoControlFlag = false;

    // --- Timers and motion ---
    float damageEffectTime = 0.0f;
    int ReserveFlag = 0;
    float motionFreezeTimer = 0.0f;
    float deadTimer = 0.0f;
    float deadWait = 1.5f;
    int movingDirection = 5;
    float targetPosition = 0.0f;
    float targetHeight = 0.0f;
    float groundHeight = 0.0f;
    float motionChangeWait = 0.0f;
    float accelY = 0.0f;  // vertical speed, units per second, up positive
    float preInputCount = 0.0f;

    // --- Contact counters (one per tag family) ---
    int collisionCountRightJump = 0;
    int collisionCountLeftJump = 0;
    int collisionCountRightWall = 0;
    int collisionCountLeftWall = 0;
    int collisionCountWall = 0;
    int collisionCountRightFallJump = 0;
    int collisionCountLeftFallJump = 0;
    int collisionCountLimitRightFallJump = 0;
    int collisionCountLimitLeftFallJump = 0;
    int collisionCountMapTwoJump = 0;
    int collisionCountMapOne = 0;
    int collisionCountMapTwo = 0;
    int collisionCountNextMapOne = 0;
    int collisionCountNextMapTwo = 0;
    int collisionCountWaterEscapeArea = 0;
    int collisionCountLimitWaterStart = 0;
    int collisionCountWaterDead = 0;
    int collisionCountHurosiki = 0;
    int collisionCountHook = 0;
    int collisionCountGate = 0;

    // --- Input ---
    glm::vec3 touchStartPos{0.0f};
    glm::vec3 touchEndPos{0.0f};
    int direction = 5;

    // --- Inventory ---
    int ninjaLife = 0;
    int hurosikiCount = 0;
    int mizugumoCount = 0;
    int hookCount = 0;
    int ninjaLifeMax = 0;

    // --- Tuning (scene) ---
    float GRAVITY = -30.0f;
    float JUMPACCEL = 15.0f;
    float SIDE_MOVE = 0.3f;  // per-frame steps at 120 frames per second
    float JUMP_SIDE_MOVE = 0.1f;
    float FRONT_MOVE = 0.05f;
    float FRONT_FALL_MOVE = 0.03f;
    float fJump = 40.0f;  // flick sector widths, degrees
    float fSideJump = 50.0f;
    float fMove = 40.0f;
    float fSideSlash = 50.0f;
    float fSlash = 40.0f;
    float RESPAWN_POSITION_Z = 0.0f;
    int WALL_DAMAGE = 0;
    int HIGH_WALL_DAMAGE = 0;
    float HIGH_WALL_DAMAGE_POS_Y_THRESHOLD = 0.0f;

    // --- References set in the scene ---
    engine::Ref<engine::GameObject> hookHand;
    engine::Ref<engine::GameObject> mizugumoLObj;
    engine::Ref<engine::GameObject> mizugumoRObj;
    engine::Ref<NinjaCamera> mCameraObj;
    std::vector<engine::PrefabRef> effectTemplates;  // indexed by EffectType
    engine::Ref<GroundHeightGetter> mGroundHeightObj;
    engine::Ref<CheckPlayerSide> mCheckRightObj;
    engine::Ref<CheckPlayerSide> mCheckLeftObj;
    engine::Ref<SlashCollision> mSlashObj;

    // --- References found at start-up ---
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::Animator> mHurosikiAnimator;
    engine::Ref<engine::GameObject> HurosikiObj;
    engine::Ref<engine::GameObject> hookObj;
    engine::Ref<engine::Renderer> tmpBodyRenderer;
    engine::Ref<engine::Renderer> tmpFaceRenderer;
    engine::Ref<engine::Renderer> tmpHandRenderer;
    engine::Ref<engine::Renderer> tmpKatana1Renderer;
    engine::Ref<engine::Renderer> tmpKatana2Renderer;
    std::string damageShader0;  // the darkened look of the blink
    std::string damageShader1;  // the normal look

    // --- Score ---
    int scoreDistance = 0;  // distance points already credited in this life

    // --- Operations ---
    void SetPosition(const glm::vec3& position);
    // Puts the ninja back at the respawn point with fresh movement state (life and tools kept).
    void Respawn();
    void AddKaginawa();
    void AddHurosiki();
    void AddMizugumo();
    void PlayEffect(EffectType type);

    // Animation-event entry points, relayed from the character's clips.
    void EndFakeLeft();
    void EndFakeRight();
    void EndSlash();
    void EndJump();
    void SlashEffectOn();
    void SlashEffectOff();
    void StartMizugumo();
    void EndMizugumo();

    // Input (called from Update; public for tools that drive the ninja).
    void UpdateFlick();
    void AutoJump();
    bool HitRayWall(const glm::vec3& position, glm::vec3& hitPosition) const;
    void SlashCollisionOn();

    // --- Properties ---
    float GroundHeight() const { return groundHeight; }
    int NinjaLife() const { return ninjaLife; }
    // Bounded above by ninjaLifeMax only.
    void SetNinjaLife(int value);
    int KaginawaCount() const { return hookCount; }
    int HurosikiCount() const { return hurosikiCount; }
    int MizugumoCount() const { return mizugumoCount; }
    int NinjaLifeMax() const { return ninjaLifeMax; }
    // 0 at z = -24, 100 at the goal line.
    float RunningProgress() const;
    bool IsDead() const { return isDead; }
    bool IsSlashFront() const { return isSlashFront; }
    bool IsSlashLeft() const { return isSlashLeft; }
    bool IsSlashRight() const { return isSlashRight; }
    bool IsSlashWater() const { return isSlashWater; }

    // --- Engine callbacks ---
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Reflect(engine::TypeBuilder<NinjaPlayer>& b);

private:
    // Per-frame order.
    void UpdatePosition();
    void FallCheck();
    void WaterMoveEndCheck();
    void RunReservedAction();
    void YawLockModel();
    void MotionFreezeWatchdog(float t);

    // Movement branches.
    void FreeRun(glm::vec3& p, float t);
    void LaneChange(glm::vec3& p, float t);
    void SideJump(glm::vec3& p, float t);
    void JumpInPlace(glm::vec3& p, float t);
    void GravityOnly(glm::vec3& p, float t);
    void GoalRun(glm::vec3& p, float t);
    void GravityStep(glm::vec3& p, float t, float g);
    void LandSoundLookAhead(const glm::vec3& p, float t, float g);
    void AdjustLine(glm::vec3& p) const;
    void StageClearCheck(const glm::vec3& p);
    void UpdateDistanceScore(const glm::vec3& p);

    // Input actions.
    void ActFree(int code, const glm::vec3& p);
    void ActSide(bool left, bool jump, float x);
    void ActOnWater(int code, const glm::vec3& p);
    void StartSlash(int code);
    void StartLaneChange(bool left, float x);
    void StartSideJump(bool left, bool full, float x);
    void StartJumpInPlace();
    void StartFake(bool left);
    void StartHop();
    // Runs the ending of a slash or refused move that another clip is about to replace.
    void EndRunningClipActions();

    // Tools.
    void LaunchHurosiki();
    void StartGlide(bool playFly);
    void HurosikiMove(glm::vec3& p, float t);
    void StartHookJump();
    void HookMove(glm::vec3& p, float t);
    void StartWaterFromBank();
    void StartWaterFromFall();
    void EndWaterMove();
    void WaterMove(glm::vec3& p, float t);
    void SetFlyFlag(bool on);
    void ClearMovingUnlessWater();

    // Damage and deaths.
    void KatanaHit();
    void DartHit(engine::GameObject* dart);
    void StartDamage();
    engine::Sequence UpdateDamage();
    void ApplyBlinkPhase(int phase);
    // The five blinking parts' own colours, put back with the normal look.
    std::array<glm::vec4, 5> mNormalColors{};
    void SlamIntoWall();
    void StartFallDead();
    void FallDeadMove(glm::vec3& p, float t);
    void StartWaterDead();
    void WaterDeadMove(glm::vec3& p, float t);
    void WallDeadMove(glm::vec3& p, float t);
    void StartDamageDeath();
    void DeadTimer(float t);
    void OffMotionFlag();
    void WaterDeadContact();

    void SetCameraType(int type);
    void PlayState(uint32_t hash, int layer = -1);
    void SetBool(uint32_t id, bool on);
    bool GetBool(uint32_t id) const;
    float GroundProbeHeight() const;
    void PlaySE(const std::string& name) const;
    bool LaneChangeRunning() const;
    bool LeftShoeShown() const;
    void LowProbe(const glm::vec3& p);
    void RequestAutoJump();

    engine::Ref<engine::GameObject> mNinjyaObj;  // the character model, for the yaw lock
    engine::Ref<engine::GameObject> mKagiObj;    // the hook's head
    // A press seen this life: a release is classified only after its own press.
    bool mTouchPressed = false;
    // The left stick is pushed out: it gives its code again only after coming back to rest.
    bool mStickOut = false;
    // Direction keys waiting for a partner key to make a diagonal.
    KeyChord mKeyChord;
    // The far-wall error is written once per approach, not every frame.
    bool mFarWallLogged = false;
    uint32_t mWallLayerMask = 0;
};

}  // namespace edo
