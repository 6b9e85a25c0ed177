// The three ninja tools: the cloth glider, the grappling hook and the water-walking shoes, their
// counts and the debug button that refills them.
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/debuggui/DebugGui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/player/CheckPlayerSide.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/NinjaPlayerNames.h"

namespace edo {

void NinjaPlayer::AddKaginawa() {
    // The cap absorbs a surplus pickup: with a maximum of 3 and a count of 3, min(4, 3) leaves 3.
    hookCount = std::min(hookCount + 1, hookCountMax);
}

void NinjaPlayer::AddHurosiki() {
    hurosikiCount = std::min(hurosikiCount + 1, hurosikiCountMax);
}

void NinjaPlayer::AddMizugumo() {
    mizugumoCount = std::min(mizugumoCount + 1, mizugumoCountMax);
}

void NinjaPlayer::OnGUI() {
    if (!engine::Platform::isDebugBuild()) return;
    // Position and size scale from a 960 by 640 layout: on a 1920 by 1280 screen the button starts
    // at x 1300 and measures 300 by 200.
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    if (engine::DebugGui::ButtonAt("Item+", w * 650.0f / 960.0f, 0.0f, w * 150.0f / 960.0f,
                                   h * 100.0f / 640.0f)) {
        // Each count is capped by its own maximum, so a press near the limit adds fewer than ten.
        hurosikiCount = std::min(hurosikiCount + 10, hurosikiCountMax);
        mizugumoCount = std::min(mizugumoCount + 10, mizugumoCountMax);
        hookCount = std::min(hookCount + 10, hookCountMax);
    }
}

// Keeps the character and the cloth in step. HurosikiMove reads the flag back from the character,
// so the glide still ends properly when there is no glider animator.
void NinjaPlayer::SetFlyFlag(bool on) {
    SetBool(ninja::FlyFlag, on);
    if (engine::Animator* a = mHurosikiAnimator.Get()) a->SetBool(ninja::FlyFlag, on);
}

// --- Glider ---

void NinjaPlayer::LaunchHurosiki() {
    // The glider is spent after every condition has passed, so a refused launch costs nothing.
    // isHurosikiMove blocks a second launch during a glide.
    if (collisionCountHurosiki < 1 || isHurosikiMove || hurosikiCount < 1 || isDead) return;
    --hurosikiCount;
    EndJump();
    SetFlyFlag(true);
    PlayState(ninja::StateFly00);
    // isHurosikiJump makes HurosikiMove begin with the climb; StartGlide leaves it alone, since
    // that glide opens in mid-air.
    isHurosikiMove = isHalfJump = isMoving = isHurosikiJump = true;
    // As for the glide that opens by itself: a code left by the last jump would make the fall
    // check take the glide for a falling jump and end it in a fall death.
    movingDirection = 5;
}

// Opens the glider during a fall, for FallCheck. It has no guard of its own: the caller must have
// checked that a glider is left and that no glide is running, or the count would drop below zero.
// playFly is true when a jump is being cut short and false when the ninja was not moving.
void NinjaPlayer::StartGlide(bool playFly) {
    --hurosikiCount;
    EndJump();
    EndRunningClipActions();
    EndSlash();
    SetFlyFlag(true);
    if (playFly) PlayState(ninja::StateFly01);
    if (engine::Animator* a = mHurosikiAnimator.Get()) a->Play(ninja::StateHurosiki01);
    isHurosikiMove = isHalfJump = isMoving = true;
    movingDirection = 5;
}

// Moves p in two phases and leaves storing it to the caller. The climb runs at 48 units a second
// up to height 12, then the descent at 12 a second. From 0 over ground at 0 that is 0.25 s up,
// 0.75 s down to height 3 where the fly flag drops, and 0.25 s more to land.
void NinjaPlayer::HurosikiMove(glm::vec3& p, float t) {
    if (isHurosikiJump) {
        const float before = p.y;
        p.y += 48.0f * t;
        if (p.y >= 12.0f) {
            // Held at the top: the rise of a long frame would overshoot it by up to 48·t and
            // make the glide that follows last longer at a low frame rate.
            p.y = std::max(before, 12.0f);
            isHurosikiJump = false;
            PlaySE(ninja::SoundNames().Furoshiki);
        }
        return;
    }
    p.y -= 12.0f * t;
    // Testing the flag makes this run once per glide, a little before the landing.
    if (p.y <= 3.0f && GetBool(ninja::FlyFlag)) {
        engine::Log::Debug("End Hurosiki");
        SetFlyFlag(false);
    }
    // Placed after the flag drop so that a long frame which passes both height 3 and the ground
    // can finish the glide in one call.
    if (p.y <= groundHeight && !GetBool(ninja::FlyFlag)) {
        p.y = groundHeight;
        accelY = 0.0f;
        EndJump();
        ClearMovingUnlessWater();
        isHurosikiMove = false;
    }
}

// Decides whether a fall from a height opens a glider or kills. Nothing happens beside a fall-jump
// area or over ground at 3 or higher. Otherwise a ninja at 5.5 or above that falls fast enough
// spends a glider if one is left, and dies if not.
void NinjaPlayer::FallCheck() {
    if (isFallDead || collisionCountLeftFallJump > 0 || collisionCountRightFallJump > 0 ||
        groundHeight >= 3.0f)
        return;
    glm::vec3 p = transform().localPosition();
    if (isMoving) {
        if (movingDirection == 7 || movingDirection == 9) {
            // A jump has to be falling faster than 9 before it counts as a fall, so its ordinary
            // way down from the peak is not taken for one at once.
            if (p.y >= 5.5f && accelY < -9.0f) {
                // p is a local copy, so the aligned position is written back before the glide or
                // the death starts from it.
                AdjustLine(p);
                transform().SetLocalPosition(p);
                if (!isHurosikiMove && hurosikiCount >= 1) {
                    StartGlide(true);
                } else {
                    engine::Log::Debug("Fall Dead {}", accelY);
                    StartFallDead();
                }
            }
        } else if (movingDirection == 8) {
            engine::Log::Debug("accelY:{}", accelY);
            if (p.y >= 5.5f && accelY < -9.0f) {
                if (!isHurosikiMove && hurosikiCount >= 1) {
                    StartGlide(true);
                } else {
                    engine::Log::Debug("Fall Dead {}", accelY);
                    StartFallDead();
                }
            }
        }
        // Other movingDirection codes end here untouched; that is why the tools set 5 when they
        // take over the ninja.
        return;
    }
    // Without a move in progress there is no jump arc to allow for, so almost any downward speed
    // is enough.
    if (p.y >= 5.5f && accelY < -0.1f) {
        if (!isHurosikiMove && hurosikiCount >= 1) {
            StartGlide(false);
        } else {
            engine::Log::Debug("Fall Dead {}", accelY);
            StartFallDead();
        }
    }
}

// --- Hook ---

void NinjaPlayer::StartHookJump() {
    // isHookJump stops a second press from spending another hook during the pull.
    if (collisionCountHook < 1 || isHookJump || hookCount < 1 || isDead) return;
    --hookCount;
    SetBool(ninja::HookFlag, true);
    PlayState(ninja::StateHook00);
    isHookJump = isMoving = true;
    // The pull owns the ninja: a code left by the last jump would let the fall check open a
    // glider or start a fall death half way up.
    movingDirection = 5;
    PlaySE(ninja::SoundNames().Kaginawa);
    // The height is absolute but the distance is relative: from z 20 the pull ends at z 24.
    // targetPosition holds a z here, whereas WaterMove uses the same field as an x.
    targetHeight = 8.0f;
    targetPosition = transform().localPosition().z + 4.0f;
    // HookMove counts this down before the ninja moves; the throw of the rope fills its last 0.099
    // s.
    motionChangeWait = 0.297f;
    if (engine::GameObject* hook = hookObj.Get()) {
        hook->SetActive(true);
        if (engine::GameObject* hand = hookHand.Get())
            hook->transform().SetParent(&hand->transform(), false);
        // Zeroed after the reparenting, because a local position is measured from the current
        // parent.
        hook->transform().SetLocalPosition(glm::vec3(0.0f));
        if (engine::GameObject* kagi = mKagiObj.Get())
            kagi->transform().SetLocalPosition(glm::vec3(0.0f));
    }
}

// Waits, then pulls the ninja up at 36 and forward at 6 units a second. From height 0 the top is
// reached after about 0.22 s and the 4 units forward after about 0.67 s, so the ninja hangs at
// targetHeight until the distance is covered too.
void NinjaPlayer::HookMove(glm::vec3& p, float t) {
    if (motionChangeWait > 0.0f) motionChangeWait -= t;
    if (motionChangeWait <= 0.0f) {
        p.z += 6.0f * t;
        const float y = p.y + 36.0f * t;
        if (y >= targetHeight) {
            p.y = targetHeight;
            if (p.z >= targetPosition) {
                if (engine::GameObject* hook = hookObj.Get()) {
                    hook->SetActive(false);
                    hook->transform().SetParent(nullptr, true);
                }
                engine::Log::Debug("Hook Move end");
                SetBool(ninja::HookFlag, false);
                ClearMovingUnlessWater();
                isHookJump = false;
            }
        } else {
            p.y = y;
        }
    }
    // isHookJump is tested again because the block above may just have ended the pull and put the
    // hook away.
    if (motionChangeWait <= 0.099f && isHookJump) {
        // Blend weight from hand to anchor: 1 at 0.099 s left, a third at 0.033 s, and held at 0
        // once the wait is over, so the hook end stays on the anchor during the pull.
        const float w = std::max(motionChangeWait / 0.099f, 0.0f);
        engine::GameObject* kagi = mKagiObj.Get();
        engine::GameObject* hand = hookHand.Get();
        if (kagi && hand) {
            // The ninja is put where it is this frame first, so the rope leaves the hand where
            // the hand now is, not one frame of running behind it.
            transform().SetLocalPosition(p);
            const glm::vec3 anchor(p.x, 6.0f, targetPosition);
            const glm::vec3 at = w * hand->transform().position() + (1.0f - w) * anchor;
            kagi->transform().SetPosition(at);
            engine::Log::Debug("KagiPos:({}, {}, {}) {}", at.x, at.y, at.z, t);
        }
    }
}

// Corrects the attached objects after the frame's movement. The cloth gets the opposite of its
// parent's pitch, so a pitch of 20 is answered with -20, while its own other two angles are kept.
// An active hook is reset to no rotation, whatever the hand does.
void NinjaPlayer::LateUpdate() {
    if (engine::GameObject* cloth = HurosikiObj.Get()) {
        engine::Transform& ct = cloth->transform();
        const glm::vec3 own = ct.localEulerAngles();
        const float parentPitch = ct.parent() ? ct.parent()->localEulerAngles().x : 0.0f;
        ct.SetLocalEulerAngles(glm::vec3(-parentPitch, own.y, own.z));
    }
    if (engine::GameObject* hook = hookObj.Get(); hook && hook->activeSelf())
        hook->transform().SetRotation(glm::quat(1, 0, 0, 0));
}

// --- Water shoes ---

bool NinjaPlayer::LeftShoeShown() const {
    // A missing shoe counts as shown.
    engine::GameObject* shoe = mizugumoLObj.Get();
    return !shoe || shoe->activeSelf();
}

// Steps onto the water from the bank with a small upward hop. It spends a pair of shoes unchecked,
// so the caller must know that one is left.
void NinjaPlayer::StartWaterFromBank() {
    EndJump();
    EndRunningClipActions();
    EndSlash();
    --mizugumoCount;
    SetBool(ninja::WaterFlag, true);
    PlayState(ninja::StateMizugumo00);
    isWaterMove = isMoving = true;
    accelY = 7.0f;
    targetHeight = -0.5f;
}

// Unlike the start from the bank, accelY is left as it is, so the fall carries on down to the
// water level.
void NinjaPlayer::StartWaterFromFall() {
    EndRunningClipActions();
    --mizugumoCount;
    SetBool(ninja::WaterFlag, true);
    PlayState(ninja::StateMizugumo01);
    isWaterMove = isMoving = true;
    targetHeight = -0.5f;
}

void NinjaPlayer::EndWaterMove() {
    SetBool(ninja::WaterFlag, false);
    PlayState(ninja::StateMizugumo02);
    // isWaterMove stays true until WaterMove sees the landing; this flag keeps WaterMoveEndCheck
    // from starting the hop a second time.
    isWaterMoveEnd = true;
    accelY = 7.0f;
    targetHeight = 0.0f;
}

void NinjaPlayer::WaterMoveEndCheck() {
    if (!isWaterMove || isWaterMoveEnd || isWaterDead) return;
    glm::vec3 p = transform().localPosition();
    CheckPlayerSide* right = mCheckRightObj.Get();
    CheckPlayerSide* left = mCheckLeftObj.Get();
    const bool sideEscape =
        (right && right->IsCollisionEscapeArea()) || (left && left->IsCollisionEscapeArea());
    // Leaves the water when the ninja is down at the surface with no deadly water under it, or
    // when it or either side checker touches an escape area.
    if (!((collisionCountWaterDead == 0 && p.y <= targetHeight) ||
          collisionCountWaterEscapeArea > 0 || sideEscape))
        return;
    SetBool(ninja::WaterFlag, false);
    PlayState(ninja::StateMizugumo02);
    isWaterMoveEnd = true;
    const bool bridge =
        (right && right->IsCollisionBridge()) || (left && left->IsCollisionBridge());
    // A sideways step onto a bridge starts from height 1.5 with a weaker hop; p is a copy and must
    // be stored.
    if (isWaterSideMove && bridge) {
        accelY = 5.0f;
        p.y = 1.5f;
        transform().SetLocalPosition(p);
    } else {
        accelY = isWaterSideMove ? 6.0f : 7.0f;
    }
    targetHeight = 0.0f;
}

void NinjaPlayer::WaterMove(glm::vec3& p, float t) {
    if (GetBool(ninja::WaterFlag)) {
        if (p.y <= targetHeight && accelY < 0.0f) {
            accelY = 0.0f;
            // The shoes appear at the first touch of the surface, if the clip has not shown them.
            if (!LeftShoeShown()) StartMizugumo();
        } else {
            GravityStep(p, t, -30.0f);
            p.y = std::max(p.y, targetHeight);
        }
    } else {
        if (p.y <= groundHeight && accelY < 0.0f && !isWaterSideMove) {
            isWaterMove = isWaterMoveEnd = false;
            isMoving = false;
            accelY = 0.0f;
            engine::Log::Debug("WaterMoveEnd");
        } else {
            GravityStep(p, t, -30.0f);
            p.y = std::max(p.y, groundHeight);
        }
    }
    if (isWaterSideMove) {
        const float step = SIDE_MOVE * 0.7f * 120.0f * t;
        if (p.x == targetPosition) {
            isWaterSideMove = false;
        } else if (movingDirection == 4) {
            p.x -= step;
            if (p.x <= targetPosition) {
                p.x = targetPosition;
                isWaterSideMove = false;
            }
        } else {
            p.x += step;
            if (p.x >= targetPosition) {
                p.x = targetPosition;
                isWaterSideMove = false;
            }
        }
    } else {
        AdjustLine(p);
    }
}

void NinjaPlayer::StartMizugumo() {
    const bool onTheWaterWalk = isWaterMove && !isWaterMoveEnd && GetBool(ninja::WaterFlag);
    // The clips send this as the ninja meets the water after a hop or a drop from the street;
    // one begun higher (a jump through the bank's volume) is still in the air then, and the
    // touch of the surface shows the shoes instead.
    if (onTheWaterWalk && transform().localPosition().y > targetHeight) return;
    // The sound goes with the shoes' first showing on the water, whichever shows them: the
    // clip's event and the touch of the surface come in the same frame or one apart, in either
    // order depending on the frame length, and only the first finds the shoes hidden.
    if (engine::GameObject* shoe = mizugumoLObj.Get();
        shoe && !shoe->activeSelf() && onTheWaterWalk)
        PlaySE(ninja::SoundNames().Mizugumo);
    if (engine::GameObject* g = mizugumoLObj.Get()) g->SetActive(true);
    if (engine::GameObject* g = mizugumoRObj.Get()) g->SetActive(true);
}

void NinjaPlayer::EndMizugumo() {
    if (engine::GameObject* g = mizugumoLObj.Get()) g->SetActive(false);
    if (engine::GameObject* g = mizugumoRObj.Get()) g->SetActive(false);
}

}  // namespace edo
