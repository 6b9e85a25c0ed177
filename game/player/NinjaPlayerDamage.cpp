// Hits, the damage blink, the three kinds of death, the dead timer and the respawn reset.
#include <glm/glm.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/core/SoundManager.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/NinjaPlayerNames.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

// Takes life for hits, slams and falls, shows the damage blink and carries a death through to game
// over or respawn. Each death start sets isDead and picks a clip and camera; wall, fall and water
// deaths add a flag of their own and have a move method that steps the position passed by
// reference. DeadTimer then waits for deadWait and decides the outcome from the kind of death and
// the life left. Respawn finally clears the state of the old life, including the contact counters
// and pending input.
void NinjaPlayer::KatanaHit() {
    engine::Log::Debug("Damage!!!");
    engine::Log::Debug("life - 40");
    PlaySE(ninja::SoundNames().Slash);
    ninjaLife -= 40;
    StartDamage();
    // The damage clip replaces a running slash or refused move, whose ending event then never
    // comes: end them here so the ninja is not left busy for the rest of its life.
    EndRunningClipActions();
    PlayState(ninja::StateDamage);
    PlaySE(ninja::SoundNames().Slash);
}

// A hit that leaves life above 0 only hurts. One that uses it up kills at once if the ninja is
// free, or reserves the death if a move is running.
void NinjaPlayer::DartHit(engine::GameObject* dart) {
    engine::Log::Debug("Damage!!!");
    PlaySE(ninja::SoundNames().Damage);
    int damage = 10;
    // The match is on the exact object name, so renaming the object changes its damage: from life
    // 50 this dart leaves 30, and any other, or a null one, leaves 40.
    if (dart && dart->name() == "Dart(Clone)") {
        damage = 20;
        engine::Log::Debug("life - 20");
    } else {
        engine::Log::Debug("life - 10");
    }
    ninjaLife -= damage;
    StartDamage();
    if (ninjaLife > 0) {
        // A move in progress keeps its own clip, and the hit then shows through the blink and the
        // sound.
        if (!isMoving) PlayState(ninja::StateDamage);
    } else if (isMoving) {
        // isDead stays false so that the move can finish; StartDamageDeath holds the same death
        // for later.
        ReserveFlag |= ReserveLifeDead;
        engine::Log::Debug("ReserveDead Set");
    } else {
        isDead = true;
        if (isWaterMove) {
            StartWaterDead();
            // A death on the water also sets the ninja back 2 units along z, for example from 50
            // to 48.
            glm::vec3 p = transform().localPosition();
            p.z -= 2.0f;
            transform().SetLocalPosition(p);
        } else {
            // Longer than the 1.5 seconds that Respawn sets, which the wall, fall and water deaths
            // leave unchanged.
            deadWait = 2.5f;
            PlayState(ninja::StateDeath);
            SetCameraType(CameraOtherDead);
        }
    }
}

void NinjaPlayer::StartDamageDeath() {
    engine::Log::Debug("ReserveDeadStart");
    isDead = true;
    deadWait = 2.5f;
    PlayState(ninja::StateDeath);
    SetCameraType(CameraOtherDead);
}

void NinjaPlayer::StartDamage() {
    // At most one blink sequence runs. A hit during it only refills the time: with 0.4 seconds
    // left it goes back to 1.0, so the blink ends one second after the latest hit.
    if (damageEffectTime > 0.0f) {
        engine::Log::Debug("Already Damaged!");
        damageEffectTime = 1.0f;
        return;
    }
    // Must be set before the sequence starts, since the loop in UpdateDamage runs only while this
    // time is above 0.
    damageEffectTime = 1.0f;
    engine::Log::Debug("Start Damage");
    StartSequence("UpdateDamage", UpdateDamage());
}

engine::Sequence NinjaPlayer::UpdateDamage() {
    int n = 0;
    while (damageEffectTime > 0.0f) {
        ++n;
        damageEffectTime -= engine::Time::deltaTime();
        // Each phase lasts three frames and the cycle twelve, whatever the frame time. Counts 3 to
        // 5 give phase 1, 6 to 8 phase 2, 9 to 11 phase 3, and 12 to 14 the normal look, phase 0.
        ApplyBlinkPhase((n / 3) % 4);
        co_await engine::NextFrame();
    }
    // The time can run out in a dark phase, so the normal look is put back explicitly.
    ApplyBlinkPhase(0);
    engine::Log::Debug("End Damage");
}

// The order of parts must match mNormalColors, because the same index picks the renderer and the
// colour it returns to. A missing renderer is skipped without shifting the others.
void NinjaPlayer::ApplyBlinkPhase(int phase) {
    engine::Renderer* parts[] = {tmpBodyRenderer.Get(), tmpFaceRenderer.Get(),
                                 tmpHandRenderer.Get(), tmpKatana1Renderer.Get(),
                                 tmpKatana2Renderer.Get()};
    const float shade = phase == 2 ? 0.3f : 0.4f;
    for (size_t i = 0; i < std::size(parts); ++i) {
        engine::Renderer* r = parts[i];
        if (!r) continue;
        if (phase == 0) {
            // The normal look's shader tints by the material colour, so the darkening is
            // taken back with it; otherwise the ninja stayed grey after its first hit.
            r->material.shader = damageShader1;
            r->material.color = mNormalColors[i];
        } else {
            r->material.shader = damageShader0;
            r->material.color = glm::vec4(shade, shade, shade, 1.0f);
        }
    }
}

// Setting isDead makes both contact handlers return early, so a wall that is still touched cannot
// take life a second time.
void NinjaPlayer::SlamIntoWall() {
    PlaySE(ninja::SoundNames().Bump);
    SetBool(ninja::WallDeadFlag, true);
    PlayState(ninja::StateBump);
    isWallDead = isDead = isMoving = true;
    SetCameraType(CameraOtherDead);
    const bool high = transform().localPosition().y > HIGH_WALL_DAMAGE_POS_Y_THRESHOLD;
    SetNinjaLife(ninjaLife - (high ? HIGH_WALL_DAMAGE : WALL_DAMAGE));
    engine::Log::Debug("OnSlamIntoWall()");
    engine::Log::Debug("----------------------------------------");
}

void NinjaPlayer::WallDeadMove(glm::vec3& p, float t) {
    if (p.y <= groundHeight) return;
    GravityStep(p, t, GRAVITY);
    // Tested again after the step, since one step can carry p below the ground; the overshoot is
    // cut back to groundHeight.
    if (p.y <= groundHeight) {
        accelY = 0.0f;
        EndJump();
        p.y = groundHeight;
    }
}

// Takes no life yet: the loss comes on landing, in FallDeadMove.
void NinjaPlayer::StartFallDead() {
    SetBool(ninja::FallDeadFlag, true);
    PlayState(ninja::StateFallDead);
    isFallDead = isDead = isMoving = true;
    SetCameraType(CameraFallDead);
}

void NinjaPlayer::FallDeadMove(glm::vec3& p, float t) {
    // Landing is handled once. Without this the life loss and the sound would repeat on each call
    // after it.
    if (isFallDeadGround) return;
    GravityStep(p, t, -30.0f);
    // The fall always ends at height 0, whatever the ground level.
    if (p.y <= 0.0f) {
        p.y = 0.0f;
        SetNinjaLife(ninjaLife - HIGH_WALL_DAMAGE);
        isFallDeadGround = true;
        PlaySE(ninja::SoundNames().Fall);
        SetBool(ninja::FallDeadGroundFlag, true);
    }
}

void NinjaPlayer::StartWaterDead() {
    SetBool(ninja::WaterDeadFlag, true);
    PlayState(ninja::StateWaterDead);
    isWaterDead = isDead = isMoving = true;
    // Any speed left from a jump or fall is dropped, so the ninja sinks from rest.
    accelY = 0.0f;
    SetCameraType(CameraWaterDead);
}

void NinjaPlayer::WaterDeadMove(glm::vec3& p, float t) {
    GravityStep(p, t, -30.0f);
    // The splash comes once, on first reaching -1, and that step is cut to exactly -1. Later steps
    // go on sinking, as nothing here stops them.
    if (!isWaterDeadEffect && p.y <= -1.0f) {
        isWaterDeadEffect = true;
        PlayEffect(Underwater);
        PlaySE(ninja::SoundNames().Water);
        p.y = -1.0f;
    }
}

void NinjaPlayer::DeadTimer(float t) {
    deadTimer += t;
    if (deadTimer < deadWait) return;
    StageFlowBase* flow = StageFlowBase::Instance();
    // A water death is game over whatever life is left, which is why StartWaterDead takes none.
    // Other deaths lead to a respawn as long as life is at least 1.
    if (isWaterDead || ninjaLife < 1) {
        if (SoundManager* s = SoundManager::Instance()) s->StopBGM(SoundManager::BGMType::Primary);
        isGameOver = true;
        PlaySE(ninja::SoundNames().GameOver);
        if (flow) flow->GameOver();
    } else {
        // Raised before the flow is told, because NinjaPlayer::Respawn clears it; raised
        // afterwards, it could outlast a reset made inside that call.
        isRespawn = true;
        if (flow) flow->Respawn();
    }
    deadTimer = 0.0f;
}

void NinjaPlayer::OffMotionFlag() {
    // A new motion flag must be added to this list, or it will stay set across a respawn.
    static constexpr uint32_t kFlags[] = {
        ninja::JumpFlag,           ninja::FlyFlag,        ninja::HookFlag,
        ninja::WaterFlag,          ninja::SlashRightFlag, ninja::SlashLeftFlag,
        ninja::SlashFrontFlag,     ninja::WaterDeadFlag,  ninja::FallDeadFlag,
        ninja::FallDeadGroundFlag, ninja::WallDeadFlag,   ninja::DamageFlag,
        ninja::LeftJumpFlag,       ninja::RightJumpFlag,  ninja::LeftMoveFlag,
        ninja::RightMoveFlag,      ninja::FakeLeftFlag,   ninja::FakeRightFlag};
    for (uint32_t f : kFlags)
        SetBool(f, false);
}

// Resets motion, contacts, timers and input, but not life, item counts or a damage blink still
// running.
void NinjaPlayer::Respawn() {
    isMoving = isHurosikiJump = isHurosikiMove = isHookJump = false;
    isWaterMove = isWaterMoveEnd = isWaterSideMove = false;
    isFakeRight = isFakeLeft = false;
    isSlashFront = isSlashLeft = isSlashRight = isSlashWater = false;
    isFallDead = isFallDeadGround = isWaterDead = isWaterDeadEffect = isWallDead = false;
    isHalfJump = isGoalArrival = isDead = isStart = false;
    isRoundEnd = isGameOver = isRespawn = isGameClear = false;
    landSoundCheck = false;
    // A pending automatic jump belongs to the life that ended.
    autoControlFlag = false;

    direction = movingDirection = 5;
    deadWait = 1.5f;
    ReserveFlag = 0;
    motionFreezeTimer = deadTimer = 0.0f;
    targetPosition = targetHeight = groundHeight = 0.0f;
    // The ninja is moved away from whatever it was touching, so old counts must not go with it.
    // Contact ends that still arrive later are caught by the floor at 0 in OnTriggerExit.
    collisionCountRightJump = collisionCountLeftJump = 0;
    collisionCountRightWall = collisionCountLeftWall = collisionCountWall = 0;
    collisionCountRightFallJump = collisionCountLeftFallJump = 0;
    collisionCountLimitRightFallJump = collisionCountLimitLeftFallJump = 0;
    collisionCountMapTwoJump = collisionCountMapOne = collisionCountMapTwo = 0;
    collisionCountNextMapOne = collisionCountNextMapTwo = 0;
    collisionCountWaterEscapeArea = collisionCountLimitWaterStart = 0;
    collisionCountWaterDead = collisionCountHurosiki = collisionCountHook = 0;
    collisionCountGate = 0;
    motionChangeWait = accelY = preInputCount = 0.0f;
    scoreDistance = 0;
    // A press held across the respawn is forgotten: its release finds mTouchPressed false and
    // makes no flick.
    touchStartPos = touchEndPos;
    mTouchPressed = false;

    transform().SetLocalPosition(glm::vec3(-2.0f, 0.0f, RESPAWN_POSITION_Z));
    PlayState(ninja::StateIdle);
    OffMotionFlag();
    SetCameraType(CameraNormal);
}

}  // namespace edo
