// The ninja's record, start-up, per-frame order, the shared position update, the goal run, the
// stage clear and the distance score.
#include "game/player/NinjaPlayer.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/player/CheckPlayerSide.h"
#include "game/player/GroundHeightGetter.h"
#include "game/player/NinjaCamera.h"
#include "game/player/NinjaPlayerNames.h"
#include "game/player/SlashCollision.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

namespace ninja {
// Built on the first call, so the names exist even if another file's static start-up code asks for
// them. The reference stays valid afterwards and callers need not copy.
const Sounds& SoundNames() {
    static const Sounds sounds;
    return sounds;
}
}  // namespace ninja

namespace {

// Depth-first search in child order: a child's name is tested before its own subtree, and the
// first match wins. The starting transform itself is never tested, which Start relies on for
// nested parts of equal name.
engine::GameObject* FindBelow(engine::Transform& t, std::string_view name) {
    for (engine::Transform* c : t.children()) {
        if (c->gameObject()->name() == name) return c->gameObject();
        if (engine::GameObject* g = FindBelow(*c, name)) return g;
    }
    return nullptr;
}

// The ninja's own parts first (they hang below it), then the whole scene.
engine::GameObject* FindPart(engine::GameObject* self, std::string_view name) {
    if (engine::GameObject* g = FindBelow(self->transform(), name)) return g;
    return engine::World::Get().Find(name);
}

// Starts at the children, so an animator on the object itself is not picked. Null is accepted,
// which lets Start pass in a part that FindPart did not find.
engine::Animator* FirstAnimatorBelow(engine::GameObject* go) {
    if (!go) return nullptr;
    for (engine::Transform* c : go->transform().children())
        if (auto* a = c->gameObject()->GetComponentInChildren<engine::Animator>(true)) return a;
    return nullptr;
}

engine::Renderer* RendererOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::Renderer>() : nullptr;
}

}  // namespace

// One slot for each effect type below Num, so that the enum value is the index. The list is also a
// reflected field, and PlayEffect therefore checks the index and the slot before use.
NinjaPlayer::NinjaPlayer() : effectTemplates(static_cast<size_t>(EffectType::Num)) {}
NinjaPlayer::~NinjaPlayer() = default;

void NinjaPlayer::Reflect(engine::TypeBuilder<NinjaPlayer>& b) {
    // Life and the item counts are not registered: Start sets them in code.
    b.Field("GRAVITY", &NinjaPlayer::GRAVITY)
        .Field("JUMPACCEL", &NinjaPlayer::JUMPACCEL)
        .Field("SIDE_MOVE", &NinjaPlayer::SIDE_MOVE)
        .Field("JUMP_SIDE_MOVE", &NinjaPlayer::JUMP_SIDE_MOVE)
        .Field("FRONT_MOVE", &NinjaPlayer::FRONT_MOVE)
        .Field("FRONT_FALL_MOVE", &NinjaPlayer::FRONT_FALL_MOVE)
        .Field("fJump", &NinjaPlayer::fJump)
        .Field("fSideJump", &NinjaPlayer::fSideJump)
        .Field("fMove", &NinjaPlayer::fMove)
        .Field("fSideSlash", &NinjaPlayer::fSideSlash)
        .Field("fSlash", &NinjaPlayer::fSlash)
        .Field("RESPAWN_POSITION_Z", &NinjaPlayer::RESPAWN_POSITION_Z)
        .Field("WALL_DAMAGE", &NinjaPlayer::WALL_DAMAGE)
        .Field("HIGH_WALL_DAMAGE", &NinjaPlayer::HIGH_WALL_DAMAGE)
        .Field("HIGH_WALL_DAMAGE_POS_Y_THRESHOLD", &NinjaPlayer::HIGH_WALL_DAMAGE_POS_Y_THRESHOLD)
        .Field("deadWait", &NinjaPlayer::deadWait)
        .Field("hookHand", &NinjaPlayer::hookHand)
        .Field("mizugumoLObj", &NinjaPlayer::mizugumoLObj)
        .Field("mizugumoRObj", &NinjaPlayer::mizugumoRObj)
        .Field("mCameraObj", &NinjaPlayer::mCameraObj)
        .Field("effectTemplates", &NinjaPlayer::effectTemplates)
        .Field("mGroundHeightObj", &NinjaPlayer::mGroundHeightObj)
        .Field("mCheckRightObj", &NinjaPlayer::mCheckRightObj)
        .Field("mCheckLeftObj", &NinjaPlayer::mCheckLeftObj)
        .Field("mSlashObj", &NinjaPlayer::mSlashObj)
        .Message("EndFakeLeft", &NinjaPlayer::EndFakeLeft)
        .Message("EndFakeRight", &NinjaPlayer::EndFakeRight)
        .Message("EndSlash", &NinjaPlayer::EndSlash)
        .Message("EndJump", &NinjaPlayer::EndJump)
        .Message("SlashEffectOn", &NinjaPlayer::SlashEffectOn)
        .Message("SlashEffectOff", &NinjaPlayer::SlashEffectOff)
        .Message("StartMizugumo", &NinjaPlayer::StartMizugumo)
        .Message("EndMizugumo", &NinjaPlayer::EndMizugumo)
        .Message("Respawn", &NinjaPlayer::Respawn);
}

void NinjaPlayer::Start() {
    engine::GameObject* self = gameObject();
    mAnimator = FirstAnimatorBelow(self);
    HurosikiObj = FindPart(self, "Hurosiki");
    mHurosikiAnimator = FirstAnimatorBelow(HurosikiObj.Get());
    hookObj = FindPart(self, "hook");
    // The kagi is looked up through the hook before the hook is switched off.
    if (engine::GameObject* hook = hookObj.Get()) {
        mKagiObj = FindBelow(hook->transform(), "kagi");
        hook->SetActive(false);
    }
    if (engine::GameObject* g = mizugumoLObj.Get()) g->SetActive(false);
    if (engine::GameObject* g = mizugumoRObj.Get()) g->SetActive(false);
    if (SlashCollision* s = mSlashObj.Get()) s->gameObject()->SetActive(false);

    tmpBodyRenderer = RendererOf(FindPart(self, "body"));
    tmpFaceRenderer = RendererOf(FindPart(self, "face"));
    tmpHandRenderer = RendererOf(FindPart(self, "hand"));
    // Two nested objects share the name pl_kosi_katana. A single search would stop at the outer
    // one, so the second search starts below it to reach the inner one that has the renderer.
    if (engine::GameObject* kosi = FindPart(self, "katana_kosi"))
        if (engine::GameObject* outer = FindBelow(kosi->transform(), "pl_kosi_katana"))
            tmpKatana1Renderer = RendererOf(FindBelow(outer->transform(), "pl_kosi_katana"));
    tmpKatana2Renderer = RendererOf(FindPart(self, "pl_kosi_saya"));
    damageShader0 = "Diffuse";
    damageShader1 = "Custom/VertexColor TransparentCutout";
    // The order here fixes the meaning of each index in mNormalColors: 0 body, 1 face, 2 hand, 3
    // and 4 the two sword parts. The loop below is bounded by mNormalColors, so that array must
    // not grow beyond this one.
    const engine::Renderer* blinking[] = {tmpBodyRenderer.Get(), tmpFaceRenderer.Get(),
                                          tmpHandRenderer.Get(), tmpKatana1Renderer.Get(),
                                          tmpKatana2Renderer.Get()};
    // A part without a renderer gets white, so that its slot still holds a defined colour.
    for (size_t i = 0; i < mNormalColors.size(); ++i)
        mNormalColors[i] = blinking[i] ? blinking[i]->material.color : glm::vec4(1.0f);

    // The model is a fixed part of the ninja for the whole lap, so the one search by name that
    // the yaw lock needs every frame is done once here.
    mNinjyaObj = FindPart(self, "ninjya");
    // The follow camera is part of the stage while the ninja is a shared template that cannot
    // point into a scene, so an unset camera is the stage's own.
    if (!mCameraObj.Get())
        if (engine::GameObject* cam = engine::World::Get().Find("NinjaCamera"))
            mCameraObj = cam->GetComponent<NinjaCamera>();
    // An unknown layer gives a negative number, and shifting by that is undefined. The mask is
    // then 0, which selects no layer.
    const int wallLayer = engine::Layers::NameToLayer("Wall");
    mWallLayerMask = wallLayer >= 0 ? (1u << static_cast<unsigned>(wallLayer)) : 0u;

    ninjaLifeMax = ninjaLife = 200;
    hurosikiCount = mizugumoCount = hookCount = 5;
    // From the second round on, the counts that StageClearCheck stored at the last goal replace
    // the five of each item. Life is not carried over.
    if (Game* game = Game::Instance(); game && game->NowRound() > 0) {
        hurosikiCount = game->NextHurosiki();
        mizugumoCount = game->NextMizugumo();
        hookCount = game->NextHook();
    }
}

// The order matters: the ground height is read before UpdatePosition so that landings are tested
// against this frame's floor, and a reserved action starts before it so that its first movement
// falls in the same frame. While paused nothing here runs, timers included.
void NinjaPlayer::Update() {
    Game* game = Game::Instance();
    if (game && game->IsPause()) return;
    const float t = engine::Time::deltaTime();

    YawLockModel();
    MotionFreezeWatchdog(t);
    AutoJump();
    if (!isDead && isStart) UpdateFlick();
    if (!isDead) FallCheck();
    // Only a free run can slam into a wall; during a jump, lane change or other move isMoving is
    // set and the contact is left alone until it ends.
    if (!isWallDead && !isDead && !isMoving && collisionCountWall >= 1) SlamIntoWall();
    WaterMoveEndCheck();
    groundHeight = GroundProbeHeight();
    if (ReserveFlag >= 1 && !isMoving && !isDead) RunReservedAction();
    UpdatePosition();
}

// Keeps the model's local yaw at zero, so that its heading comes from the ninja's own transform,
// the one GoalRun turns. The early return avoids writing the transform when nothing has changed.
void NinjaPlayer::YawLockModel() {
    engine::GameObject* model = mNinjyaObj.Get();
    if (!model) return;
    engine::Transform& mt = model->transform();
    glm::vec3 e = mt.localEulerAngles();
    if (e.y == 0.0f) return;
    e.y = 0.0f;
    mt.SetLocalEulerAngles(e);
}

// Frees a model stuck in a jump loop. Time adds up while any of the three loop states plays, even
// across a change from one to another, and any other state resets it. After more than 1.5 seconds
// idle is forced and the matching flag cleared; a JumpFlag left on would also hold back the goal
// run in UpdatePosition.
void NinjaPlayer::MotionFreezeWatchdog(float t) {
    engine::Animator* a = mAnimator.Get();
    if (!a) return;
    const uint32_t state = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    uint32_t flag = 0;
    if (state == ninja::StateJumpLoop)
        flag = ninja::JumpFlag;
    else if (state == ninja::StateRightJumpLoop)
        flag = ninja::RightJumpFlag;
    else if (state == ninja::StateLeftJumpLoop)
        flag = ninja::LeftJumpFlag;
    if (flag == 0) {
        motionFreezeTimer = 0.0f;
        return;
    }
    motionFreezeTimer += t;
    if (motionFreezeTimer > 1.5f) {
        a->Play(ninja::StateIdle);
        a->SetBool(flag, false);
    }
}

// Starts at most one action per call, deaths before item jumps. With the life-death and hook bits
// both set, the death starts and the hook bit stays for a later call. Each bit is cleared before
// its action starts, so one request starts it once.
void NinjaPlayer::RunReservedAction() {
    if (ReserveFlag & ReserveLifeDead) {
        ReserveFlag &= ~ReserveLifeDead;
        StartDamageDeath();
    } else if (ReserveFlag & ReserveFallDead) {
        ReserveFlag &= ~ReserveFallDead;
        StartFallDead();
    } else if (ReserveFlag & ReserveHurosikiJump) {
        ReserveFlag &= ~ReserveHurosikiJump;
        LaunchHurosiki();
    } else if (ReserveFlag & ReserveHookJump) {
        ReserveFlag &= ~ReserveHookJump;
        StartHookJump();
    }
}

// Works on a local copy of the position: the steps and the chosen move change p, and it is written
// back once at the end. Whatever else writes the transform in between is overwritten.
void NinjaPlayer::UpdatePosition() {
    // Without this animator the whole update is skipped, so there is no movement, death timer,
    // stage clear or score.
    if (!mHurosikiAnimator) {
        engine::Log::Debug("Hurosiki init failed!");
        return;
    }
    if (isRespawn || isGameOver || isRoundEnd) return;
    const float t = engine::Time::deltaTime();
    glm::vec3 p = transform().localPosition();

    if (isDead) DeadTimer(t);

    // Against the side of a raised block lower than its top: pushed back faster than it runs.
    if ((collisionCountMapTwo >= 1 && p.y < 5.9f) ||
        (collisionCountMapTwo < 1 && collisionCountMapOne >= 1 && p.y < 2.9f))
        p.z -= 24.0f * t;

    // A jump or lane change that crosses the line finishes first. Setting isMoving then keeps
    // FreeRun and reserved actions out, and isGoalArrival makes GoalRun the branch taken below.
    if (p.z >= GoalRunningStartZ && !isMoving && !isDead && !GetBool(ninja::JumpFlag)) {
        engine::Log::Debug("Goal Running");
        isMoving = isGoalArrival = true;
        SetCameraType(CameraGoal);
    }
    // Tests the position before this frame's forward step, so the clear comes at the earliest one
    // frame after the line is crossed.
    StageClearCheck(p);
    if (p.z >= StartPositionZ && !isStart) isStart = true;

    // Forward motion, first match wins; it is added before the sideways and vertical move below.
    // Speeds are distances per 1/120 second: a FRONT_MOVE of 0.05 gives 0.05 * 120 = 6 units a
    // second. Fall death and the goal run get nothing here, and water death gets half speed.
    if (isWallDead)
        p.y = std::max(p.y, groundHeight);
    else if (isFallDead || isGoalArrival)
        ;
    else if (isWaterDead)
        p.z += FRONT_MOVE * 0.5f * 120.0f * t;
    else if (isHalfJump)
        p.z += FRONT_FALL_MOVE * 120.0f * t;
    else if (!isDead)
        p.z += FRONT_MOVE * 120.0f * t;

    // The first matching branch owns the frame, so the order is a priority: the goal run beats
    // items, and those beat deaths and jumps. LaneChangeRunning repeats this choice and must
    // change with it. If isMoving is set but nothing matches, it is cleared and the next frame
    // runs freely.
    if (!isMoving)
        FreeRun(p, t);
    else if (isGoalArrival)
        GoalRun(p, t);
    else if (isHurosikiMove)
        HurosikiMove(p, t);
    else if (isHookJump)
        HookMove(p, t);
    else if ((isWaterMove || isWaterMoveEnd) && !isWaterDead)
        WaterMove(p, t);
    else if (isFallDead)
        FallDeadMove(p, t);
    else if (isWallDead)
        WallDeadMove(p, t);
    else if (isWaterDead)
        WaterDeadMove(p, t);
    else if (isFakeLeft || isFakeRight || isSlashFront || isSlashLeft || isSlashRight)
        GravityOnly(p, t);
    else if (movingDirection == 4 || movingDirection == 6)
        LaneChange(p, t);
    else if (movingDirection == 7 || movingDirection == 9)
        SideJump(p, t);
    else if (movingDirection == 8)
        JumpInPlace(p, t);
    else
        isMoving = false;

    transform().SetLocalPosition(p);
    UpdateDistanceScore(p);
}

// Any branch placed ahead of the lane change in UpdatePosition needs its flag negated here. Water
// movement rules it out even during a water death, because a death branch then takes the frame
// instead.
bool NinjaPlayer::LaneChangeRunning() const {
    // The same choice as the position update's: the lane-change branch is the one that runs.
    return isMoving && (movingDirection == 4 || movingDirection == 6) && !isGoalArrival &&
           !isHurosikiMove && !isHookJump && !isWaterMove && !isWaterMoveEnd && !isFallDead &&
           !isWallDead && !isWaterDead && !isFakeLeft && !isFakeRight && !isSlashFront &&
           !isSlashLeft && !isSlashRight;
}

// accelY is the vertical speed, not an acceleration. The sum equals moving by the already updated
// speed: with t = 0.1, g = -10 and accelY = 2, y rises by 0.2 - 0.1 = 0.1 and accelY becomes 1.
// LandSoundLookAhead repeats this formula and must stay equal to it.
void NinjaPlayer::GravityStep(glm::vec3& p, float t, float g) {
    // The position term is t·(t·g), not half of it: the tuning of every jump relies on it.
    p.y += t * accelY + t * (t * g);
    accelY += t * g;
}

// Vertical motion when no action is running. Flying sinks at a steady 12 units a second and leaves
// accelY untouched; otherwise gravity applies.
void NinjaPlayer::FreeRun(glm::vec3& p, float t) {
    if (GetBool(ninja::FlyFlag))
        p.y -= 12.0f * t;
    else
        GravityStep(p, t, GRAVITY);
    // Being on the ground ends any jump, flight or half jump. accelY is zeroed each time, or the
    // fall speed would keep growing while running. When the floor rises from 0 to 3, the ninja
    // climbs up to 0.24 per frame at t = 0.02 instead of jumping to the top.
    if (p.y <= groundHeight) {
        SetBool(ninja::JumpFlag, false);
        SetBool(ninja::LeftJumpFlag, false);
        SetBool(ninja::RightJumpFlag, false);
        SetFlyFlag(false);
        isHalfJump = false;
        accelY = 0.0f;
        // Climbs onto a ground level that has just risen under it.
        p.y = std::min(p.y + 12.0f * t, groundHeight);
    }
    // Flight also ends at height 3 while still above lower ground; gravity takes over from the
    // next frame.
    if (p.y <= 3.0f && GetBool(ninja::FlyFlag)) SetFlyFlag(false);
    AdjustLine(p);
}

// Lanes lie at -10, -6, -2, 2, 6 and 10. An x left between them by an interrupted move snaps at
// once to the next lane in the last direction: -3.2 becomes -6 after a left move (4 or 7), else
// -2. Any whole x is taken as already settled.
void NinjaPlayer::AdjustLine(glm::vec3& p) const {
    const float x = p.x;
    if (x == std::trunc(x)) return;
    const bool left = movingDirection == 4 || movingDirection == 7;
    if (x < -6.0f)
        p.x = left ? -10.0f : -6.0f;
    else if (x < -2.0f)
        p.x = left ? -6.0f : -2.0f;
    else if (x < 2.0f)
        p.x = left ? -2.0f : 2.0f;
    else if (x < 6.0f)
        p.x = left ? 2.0f : 6.0f;
    else
        p.x = left ? 6.0f : 10.0f;
}

// Slides sideways without touching the height; FreeRun settles that afterwards. Stopping exactly
// on targetPosition removes the overshoot of the last step, which AdjustLine could otherwise push
// on to another lane.
void NinjaPlayer::LaneChange(glm::vec3& p, float t) {
    const float step = SIDE_MOVE * 120.0f * t;
    if (movingDirection == 4) {
        p.x -= step;
        if (p.x <= targetPosition) {
            p.x = targetPosition;
            isMoving = false;
        }
    } else {
        p.x += step;
        if (p.x >= targetPosition) {
            p.x = targetPosition;
            isMoving = false;
        }
    }
}

// Ends only in a frame where the ninja is both down and at the target lane. If it lands early it
// keeps sliding along the ground and lands again each frame; if it reaches the lane early, x is
// held there until it comes down.
void NinjaPlayer::SideJump(glm::vec3& p, float t) {
    // While this wait runs, only the forward step already added by UpdatePosition moves the ninja.
    if (motionChangeWait > 0.0f) {
        motionChangeWait -= t;
        if (motionChangeWait > 0.0f) return;
    }
    // Touching a gate cuts the rise, so the jump turns into a fall at once.
    if (collisionCountGate >= 1 && accelY > 0.0f) accelY = 0.0f;
    const bool left = movingDirection == 7;
    const float step = JUMP_SIDE_MOVE * 120.0f * t;
    p.x += left ? -step : step;
    GravityStep(p, t, GRAVITY);
    bool landed = false;
    // The speed test keeps take-off, when the ninja is still at ground level, from counting as a
    // landing.
    if (accelY < 0.0f && p.y <= groundHeight) {
        accelY = 0.0f;
        EndJump();
        p.y = groundHeight;
        landed = true;
    }
    const bool reached = left ? p.x <= targetPosition : p.x >= targetPosition;
    if (reached) p.x = targetPosition;
    LandSoundLookAhead(p, t, GRAVITY);
    if (landed && reached) isMoving = false;
}

void NinjaPlayer::JumpInPlace(glm::vec3& p, float t) {
    if (motionChangeWait > 0.0f) {
        motionChangeWait -= t;
        if (motionChangeWait > 0.0f) return;
    }
    if (collisionCountGate >= 1 && accelY > 0.0f) accelY = 0.0f;
    GravityStep(p, t, GRAVITY);
    // Runs before the landing below zeroes accelY, so the forecast uses the real falling speed.
    LandSoundLookAhead(p, t, GRAVITY);
    if (p.y <= groundHeight && accelY < 0.0f) {
        accelY = 0.0f;
        isMoving = false;
        EndJump();
        p.y = groundHeight;
    }
}

// Plays the landing sound early by simulating the next landSoundCnt frames at the current frame
// time. With y = 1, speed -4, g = -10, t = 0.05 and 4 frames, y goes 0.775, 0.525, 0.25, -0.05, so
// on ground 0 it plays now. The speed test rules out a jump still rising, and clearing
// landSoundCheck keeps it to one sound.
void NinjaPlayer::LandSoundLookAhead(const glm::vec3& p, float t, float g) {
    if (!landSoundCheck) return;
    float y = p.y;
    float v = accelY;
    for (int i = 0; i < landSoundCnt; ++i) {
        y += t * v + t * (t * g);
        v += t * g;
    }
    if (v < 0.0f && y <= groundHeight) {
        PlaySE(ninja::SoundNames().Landing);
        landSoundCheck = false;
    }
}

// Landing here leaves isMoving and the fake or slash flags set, so touching the ground does not
// end the action itself.
void NinjaPlayer::GravityOnly(glm::vec3& p, float t) {
    GravityStep(p, t, GRAVITY);
    if (accelY < 0.0f && p.y <= groundHeight) {
        accelY = 0.0f;
        EndJump();
        p.y = groundHeight;
    }
}

// Heads for the goal's centre line until z = 335, then straight on; the height is not changed. The
// path follows the angle a directly, while the visible yaw only eases towards it.
void NinjaPlayer::GoalRun(glm::vec3& p, float t) {
    float a = 0.0f;
    if (p.z < 335.0f) {
        glm::vec3 to = glm::vec3(GoalPositionX, 0.0f, 335.0f) - p;
        to.y = 0.0f;
        // Standing on the target point would divide by zero, so a tiny length is left as it is.
        const float len = glm::length(to);
        if (len > 1e-6f) to /= len;
        a = Game::AxisAngleOnAxisPlane(p, glm::vec3(0, 0, 1), to, glm::vec3(0, 1, 0));
    }
    engine::Transform& tr = transform();
    glm::vec3 e = tr.localEulerAngles();
    float yaw = e.y;
    // Folds the yaw into -180 to 180 so that the turn takes the short way: 350 becomes -10, and
    // with a = 0 the next value is -9.5 rather than a turn back through 180.
    if (yaw > 180.0f) yaw -= 360.0f;
    if (yaw < -180.0f) yaw += 360.0f;
    e.y = yaw + (a - yaw) / 20.0f;
    tr.SetLocalEulerAngles(e);
    const float rad = glm::radians(a);
    p.x += std::sin(rad) * 6.0f * t;
    p.z += std::cos(rad) * 6.0f * t;
    // From the next frame on isRoundEnd makes UpdatePosition return early, which stops the ninja.
    if (p.z > 380.0f && !isRoundEnd) isRoundEnd = true;
}

// Runs its effects once, guarded by isGameClear, and not for a dead ninja. The item counts are
// stored before the stage flow is told, ready for Start in the next round.
void NinjaPlayer::StageClearCheck(const glm::vec3& p) {
    if (p.z < GoalPositionZ || isWaterDead || isGameClear || isDead) return;
    isGameClear = true;
    if (SoundManager* s = SoundManager::Instance()) s->StopBGM(SoundManager::BGMType::Primary);
    PlaySE(ninja::SoundNames().GameClear);
    if (Game* game = Game::Instance()) {
        game->SetNextHurosiki(hurosikiCount);
        game->SetNextMizugumo(mizugumoCount);
        game->SetNextHook(hookCount);
    }
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->StageClear();
}

// Adds only the change since the last call, so points from other sources stay in the total. z =
// 10.7 gives (10 + 16) / 2 = 13, and z = 12.1 gives 14, which adds 1. Being pushed back takes
// points away again; after the clear the score no longer follows the distance.
void NinjaPlayer::UpdateDistanceScore(const glm::vec3& p) {
    if (isGameClear) return;
    int d = static_cast<int>(p.z) + 16;
    if (d < 1) return;
    d /= 2;
    if (Game* game = Game::Instance()) game->SetNowScore(game->NowScore() + d - scoreDistance);
    scoreDistance = d;
}

void NinjaPlayer::SetPosition(const glm::vec3& position) {
    transform().SetLocalPosition(position);
}

// Capped at the maximum only: zero and negative values are stored as given, and no death is
// started here.
void NinjaPlayer::SetNinjaLife(int value) {
    ninjaLife = std::min(value, ninjaLifeMax);
    engine::Log::Debug("NinjaLife:{}", ninjaLife);
}

// Percent of the course from z = -24 (0) to z = 336 (100); z = 156 gives 180 * 100 / 360 = 50.
float NinjaPlayer::RunningProgress() const {
    const float z = transform().localPosition().z;
    return std::clamp((z + 24.0f) * 100.0f / 360.0f, 0.0f, 100.0f);
}

void NinjaPlayer::PlayEffect(EffectType type) {
    const auto i = static_cast<size_t>(type);
    if (i >= effectTemplates.size() || !effectTemplates[i]) return;
    // Spawned at the ninja's world position with no rotation, so the yaw of the goal run does not
    // turn it.
    engine::World::Get().Instantiate(effectTemplates[i], transform().position(),
                                     glm::quat(1, 0, 0, 0));
}

// Clears only the animator's jump flags. Ending the move itself, through isMoving, is left to the
// caller.
void NinjaPlayer::EndJump() {
    SetBool(ninja::JumpFlag, false);
    SetBool(ninja::LeftJumpFlag, false);
    SetBool(ninja::RightJumpFlag, false);
}

// The camera compares this value with its previous one in its own LateUpdate and sets up the new
// view there.
void NinjaPlayer::SetCameraType(int type) {
    if (NinjaCamera* cam = mCameraObj.Get()) cam->cameraType = type;
}

void NinjaPlayer::PlayState(uint32_t hash, int layer) {
    if (engine::Animator* a = mAnimator.Get()) a->Play(hash, layer);
}

void NinjaPlayer::SetBool(uint32_t id, bool on) {
    if (engine::Animator* a = mAnimator.Get()) a->SetBool(id, on);
}

// Without an animator each flag reads as false, so FreeRun then uses gravity and not the flying
// descent.
bool NinjaPlayer::GetBool(uint32_t id) const {
    engine::Animator* a = mAnimator.Get();
    return a && a->GetBool(id);
}

// Without a probe the last known height is kept.
float NinjaPlayer::GroundProbeHeight() const {
    GroundHeightGetter* g = mGroundHeightObj.Get();
    return g ? g->GroundHeight() : groundHeight;
}

void NinjaPlayer::PlaySE(const std::string& name) const {
    if (SoundManager* s = SoundManager::Instance()) s->PlaySE(name);
}

}  // namespace edo
