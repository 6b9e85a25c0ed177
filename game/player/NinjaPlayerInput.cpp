// Flicks of the primary pointer, the direction keys and the gamepad turned into direction codes
// and actions, and the automatic jump in front of a low wall.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/player/NinjaPlayer.h"
#include "game/player/NinjaPlayerNames.h"
#include "game/player/SlashCollision.h"

namespace edo {

namespace {

// Turns pointer flicks, keys and pad input into keypad-style codes (8 up, 2 down, 5 nothing) and
// the codes into slashes, lane changes and jumps. UpdateFlick keeps the latest code in direction
// and its age in preInputCount, so a flick made during a move can still act shortly after it. It
// hands the code to ActOnWater or ActFree, whose actions mark the ninja as busy through isMoving
// until an ending method frees it. AutoJump feeds the same path with code 8, and autoControlFlag
// exempts that request from the age limit.
int ClassifyFlick(float dx, float dy, float fJump, float fSideJump, float fMove, float fSideSlash) {
    float angle;
    // The angle is measured from straight up, positive to the right. A level flick is handled
    // apart because dy is the divisor. For downward flicks 180 is added or taken away: (1, -1)
    // gives -45 + 180 = 135, and (-1, -1) gives 45 - 180 = -135.
    if (dy == 0.0f)
        angle = dx > 0.0f ? 90.0f : -90.0f;
    else if (dy > 0.0f)
        angle = std::atan(dx / dy) * 57.29578f;
    else if (dx > 0.0f)
        angle = std::atan(dx / dy) * 57.29578f + 180.0f;
    else if (dx < 0.0f)
        angle = std::atan(dx / dy) * 57.29578f - 180.0f;
    else
        angle = 180.0f;
    const float a = std::fabs(angle);
    const bool right = dx > 0.0f;
    // The upward sector lies on both sides of zero, so each side gets half its width; the next
    // ones count in full per side. With widths 40, 50, 40 and 50 the bounds are 20, 70, 110 and
    // 160, so 45 degrees to the right is code 9 and anything from 160 on is down.
    float bound = fJump * 0.5f;
    if (a < bound) return 8;
    bound += fSideJump;
    if (a < bound) return right ? 9 : 7;
    bound += fMove;
    if (a < bound) return right ? 6 : 4;
    bound += fSideSlash;
    if (a < bound) return right ? 3 : 1;
    return 2;
}

// Keypad layout: rows from down (-1) to up (+1), columns from left (-1) to right (+1).
int CodeOf(int up, int right) {
    static constexpr int kCodes[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Both arguments must lie between -1 and 1. Up 1 with right -1 reads row 2, column 0, which is
    // 7; two zeros give 5, nothing.
    return kCodes[up + 1][right + 1];
}

struct Cross {
    engine::Key up, down, left, right;
};
constexpr Cross kArrows{engine::Key::UpArrow, engine::Key::DownArrow, engine::Key::LeftArrow,
                        engine::Key::RightArrow};
constexpr Cross kWasd{engine::Key::W, engine::Key::S, engine::Key::A, engine::Key::D};

// The direction keys of both sets as KeyChord bits, by `state` (held, or gone down this frame).
uint8_t KeyBits(bool (*state)(engine::Key)) {
    auto either = [state](engine::Key a, engine::Key b) { return state(a) || state(b); };
    return static_cast<uint8_t>((either(kArrows.up, kWasd.up) ? KeyChord::Up : 0) |
                                (either(kArrows.down, kWasd.down) ? KeyChord::Down : 0) |
                                (either(kArrows.left, kWasd.left) ? KeyChord::Left : 0) |
                                (either(kArrows.right, kWasd.right) ? KeyChord::Right : 0));
}

// The code of a completed key chord (5 while it waits); `age` the time since its first press.
int KeyCode(KeyChord& chord, float t, float& age) {
    using engine::Input;
    uint8_t keys = 0;
    if (!chord.Step(engine::Time::frameCount(), KeyBits(&Input::GetKeyDown),
                    KeyBits(&Input::GetKey), t, keys, age))
        return 5;
    auto has = [keys](uint8_t bit) { return (keys & bit) != 0 ? 1 : 0; };
    return CodeOf(has(KeyChord::Up) - has(KeyChord::Down),
                  has(KeyChord::Right) - has(KeyChord::Left));
}

// Same rule as the keys: a new press is needed, but the code comes from everything held at that
// moment.
int DPadCode() {
    using engine::Input;
    using engine::PadButton;
    if (!Input::GetPadButtonDown(PadButton::DPadUp) &&
        !Input::GetPadButtonDown(PadButton::DPadDown) &&
        !Input::GetPadButtonDown(PadButton::DPadLeft) &&
        !Input::GetPadButtonDown(PadButton::DPadRight))
        return 5;
    auto held = [](PadButton b) { return Input::GetPadButton(b) ? 1 : 0; };
    return CodeOf(held(PadButton::DPadUp) - held(PadButton::DPadDown),
                  held(PadButton::DPadRight) - held(PadButton::DPadLeft));
}

// Pushed past kStickOut the stick flicks once; it must come back under kStickRest to flick again,
// so a stick held out or trembling at the edge is one flick.
constexpr float kStickOut = 0.6f;
constexpr float kStickRest = 0.3f;

int StickCode(bool& out) {
    const float x = engine::Input::GetPadAxis(engine::PadAxis::LeftX);
    const float y = engine::Input::GetPadAxis(engine::PadAxis::LeftY);
    const float length = std::sqrt(x * x + y * y);
    // The caller keeps out between calls. Lengths of 0.7, 0.4, 0.7, 0.2 and 0.7 give a flick,
    // nothing, nothing, a release and a second flick.
    if (length < kStickRest) out = false;
    if (out || length < kStickOut) return 5;
    out = true;
    // Eight sectors of 45 degrees, the first centred on straight up.
    const float degrees = std::atan2(x, y) * 57.29578f;
    // With x passed first, atan2 gives 0 for straight up and 90 for right. A stick at (0.7, 0.7)
    // is 45 degrees, sector 1, index 5, code 9. The table has nine entries because -180 and 180
    // both mean down.
    const int sector = static_cast<int>(std::lround(degrees / 45.0f));
    static constexpr int kBySector[9] = {2, 1, 4, 7, 8, 9, 6, 3, 2};  // -180 .. 180
    return kBySector[sector + 4];
}

// The south button jumps and the west one slashes; pressed in the same frame, south wins.
int FaceButtonCode() {
    using engine::Input;
    if (Input::GetPadButtonDown(engine::PadButton::South)) return 8;
    if (Input::GetPadButtonDown(engine::PadButton::West)) return 2;
    return 5;
}

}  // namespace

void NinjaPlayer::UpdateFlick() {
    const float t = engine::Time::deltaTime();
    if (engine::Input::GetMouseButtonDown(0)) {
        touchStartPos = engine::Input::mousePosition();
        mTouchPressed = true;
    }
    // A release whose press came before input was enabled has no start of its own.
    // A touch the system took back (a call coming in, the game sent away) was never finished
    // by the player: where it stopped says nothing, and whatever was pending before it stands.
    if (engine::Input::GetMouseButtonUp(0) && mTouchPressed && engine::Input::pointerCanceled())
        mTouchPressed = false;
    if (engine::Input::GetMouseButtonUp(0) && mTouchPressed) {
        mTouchPressed = false;
        touchEndPos = engine::Input::mousePosition();
        // Whatever the release is, it replaces a pending automatic jump and its age exemption.
        autoControlFlag = false;
        const float dx = touchEndPos.x - touchStartPos.x;
        const float dy = touchEndPos.y - touchStartPos.y;
        if (std::sqrt(dx * dx + dy * dy) < FLICK_LENGTH) {
            direction = 5;
        } else {
            preInputCount = 0.0f;
            direction = ClassifyFlick(dx, dy, fJump, fSideJump, fMove, fSideSlash);
        }
    }

    // A key or pad press is a flick already classified; a later source in this list wins.
    // While a window over play (the pause menu, the exit question) takes the keys, they move
    // its focus and must not leave a flick waiting for the game to resume.
    const engine::UIFocusScope* window = engine::UIFocusScope::top();
    const bool keysTaken = window && window->modal;
    float keyAge = 0.0f;
    int keyCode = 5;
    if (keysTaken)
        mKeyChord.Cancel();
    else
        keyCode = KeyCode(mKeyChord, t, keyAge);
    struct Press {
        int code;
        float age;  // a key chord has aged while it waited for its partner, as a flick would
    };
    const Press presses[] = {{keyCode, keyAge},
                             {DPadCode(), 0.0f},
                             {StickCode(mStickOut), 0.0f},
                             {FaceButtonCode(), 0.0f}};
    for (const Press& press : presses) {
        if (press.code == 5 || keysTaken) continue;
        autoControlFlag = false;
        preInputCount = press.age;
        direction = press.code;
    }

    const glm::vec3 p = transform().localPosition();
    // The age exemption belongs to the automatic jump only.
    const bool autoJump = autoControlFlag && direction == 8;
    if (ReserveFlag > 0 || isWaterMoveEnd || (isWaterMove && !LeftShoeShown()) ||
        p.z >= GoalRunningStartZ) {
        direction = 5;
        if (!autoJump) return;
    } else if (direction == 5 || preInputCount > 0.3f) {
        if (!autoJump) return;
    }
    preInputCount += t;

    if (isMoving) {
        if (isWaterMove && !isWaterSideMove && !isSlashWater) {
            ActOnWater(direction, p);
            direction = 5;
        }
        return;
    }
    ActFree(direction, p);
    direction = 5;
}

// Accepts slashes and side steps; upward codes have no action on water, yet the caller clears them
// too.
void NinjaPlayer::ActOnWater(int code, const glm::vec3& p) {
    switch (code) {
        case 1:
        case 2:
        case 3:
            PlaySE(ninja::SoundNames().Swing);
            if (engine::Animator* a = mAnimator.Get()) a->Play(ninja::StateSlashWater, 0);
            isSlashWater = true;
            isMoving = true;
            // A water slash sets none of the front, left or right flags, so the collision object
            // is placed at x 0.
            SlashCollisionOn();
            break;
        case 6:
            if (p.x >= PLAYER_SIDE_LIMIT) {
                engine::Log::Debug("Right Limit");
            } else {
                isWaterSideMove = true;
                targetPosition = p.x + 4.0f;
                movingDirection = 6;
            }
            break;
        case 4:
            if (p.x <= -PLAYER_SIDE_LIMIT) {
                engine::Log::Debug("Left Limit");
            } else {
                isWaterSideMove = true;
                targetPosition = p.x - 4.0f;
                movingDirection = 4;
            }
            break;
        default:
            break;
    }
}

void NinjaPlayer::ActFree(int code, const glm::vec3& p) {
    const float x = p.x;
    switch (code) {
        case 1:
        case 2:
        case 3:
            StartSlash(code);
            break;
        case 4:
        case 6:
            ActSide(code == 4, false, x);
            break;
        case 7:
        case 9:
            ActSide(code == 7, true, x);
            break;
        case 8:
            // Above the ground level the jump is refused.
            if (p.y <= groundHeight) StartJumpInPlace();
            break;
        default:
            break;
    }
}

// Lane changes (4, 6) and side jumps (7, 9): the two sides mirror each other.
void NinjaPlayer::ActSide(bool left, bool jump, float x) {
    const bool atLimit = left ? x <= -PLAYER_SIDE_LIMIT : x >= PLAYER_SIDE_LIMIT;
    const int sideJump = left ? collisionCountLeftJump : collisionCountRightJump;
    const int sideWall = left ? collisionCountLeftWall : collisionCountRightWall;
    const int fallJump = left ? collisionCountLeftFallJump : collisionCountRightFallJump;
    const int limitFallJump =
        left ? collisionCountLimitLeftFallJump : collisionCountLimitRightFallJump;
    // The order is the priority. The side limit beats everything, then a side-jump volume, then a
    // wall, so next to a wall such a volume still lets the ninja jump.
    if (atLimit) {
        engine::Log::Debug("{}", left ? "Left Limit" : "Right Limit");
        StartFake(left);
    } else if (sideJump != 0) {
        // Inside the volume a plain sideways code (4 or 6) becomes a full jump too.
        StartSideJump(left, true, x);
    } else if (sideWall != 0) {
        if (!jump) engine::Log::Debug("{}", left ? "LeftWall" : "RightWall");
        StartFake(left);
    } else if (jump) {
        // From a level of 3 or higher a side jump has half strength.
        StartSideJump(left, groundHeight < 3.0f, x);
    } else if (fallJump != 0 && limitFallJump == 0) {
        // A fall-jump volume turns a plain lane change into a half jump, unless its limit volume
        // is touched as well.
        StartSideJump(left, false, x);
    } else {
        StartLaneChange(left, x);
    }
}

void NinjaPlayer::StartSlash(int code) {
    PlaySE(ninja::SoundNames().Swing);
    uint32_t flag = ninja::SlashFrontFlag;
    uint32_t state = ninja::StateSlashFront;
    if (code == 1) {
        flag = ninja::SlashLeftFlag;
        state = ninja::StateSlashLeft;
        isSlashLeft = true;
    } else if (code == 3) {
        flag = ninja::SlashRightFlag;
        state = ninja::StateSlashRight;
        isSlashRight = true;
    } else {
        isSlashFront = true;
    }
    SetBool(flag, true);
    // From its start, so a new slash restarts the clip.
    if (engine::Animator* a = mAnimator.Get()) a->Play(state, 0);
    isMoving = true;
    // Comes after the slash flags are set, because SlashCollisionOn reads them to choose the side.
    SlashCollisionOn();
}

void NinjaPlayer::SlashCollisionOn() {
    SlashCollision* slash = mSlashObj.Get();
    if (!slash) return;
    engine::GameObject* go = slash->gameObject();
    go->SetActive(true);
    float x = 0.0f;
    if (isSlashFront)
        x = 0.0f;
    else if (isSlashLeft)
        x = -1.0f;
    else if (isSlashRight)
        x = 1.0f;
    // Only the sideways offset changes; height and depth keep their own values. SlashEffectOff
    // switches the object off again.
    glm::vec3 lp = go->transform().localPosition();
    lp.x = x;
    go->transform().SetLocalPosition(lp);
}

void NinjaPlayer::StartLaneChange(bool left, float x) {
    if (left)
        engine::Log::Debug("LeftMove");
    else
        engine::Log::Debug("RightMove");
    PlaySE(ninja::SoundNames().Move);
    PlayState(left ? ninja::StateMoveLeft : ninja::StateMoveRight);
    isMoving = true;
    movingDirection = left ? 4 : 6;
    // Lanes lie 4 units apart: from the respawn position x -2, a step to the right aims at 2.
    targetPosition = left ? x - 4.0f : x + 4.0f;
}

void NinjaPlayer::StartSideJump(bool left, bool full, float x) {
    if (left)
        engine::Log::Debug("LeftJump");
    else
        engine::Log::Debug("RightJump");
    landSoundCheck = true;
    PlaySE(ninja::SoundNames().Jump);
    SetBool(left ? ninja::LeftJumpFlag : ninja::RightJumpFlag, true);
    PlayState(left ? ninja::StateLeftJumpStart : ninja::StateRightJumpStart);
    isMoving = true;
    movingDirection = left ? 7 : 9;
    accelY = full ? JUMPACCEL : JUMPACCEL * 0.5f;
    targetPosition = left ? x - 4.0f : x + 4.0f;
    // No wait before take-off: a jump's crouch cut short (by water walking) leaves its wait
    // behind, which would hold this jump on the ground.
    motionChangeWait = 0.0f;
}

void NinjaPlayer::StartJumpInPlace() {
    landSoundCheck = true;
    PlaySE(ninja::SoundNames().Jump);
    SetBool(ninja::JumpFlag, true);
    PlayState(ninja::StateJumpStart);
    isMoving = true;
    // From a raised level only a "Map_two_Jump" volume allows a full jump.
    accelY = (groundHeight >= 3.0f && collisionCountMapTwoJump == 0) ? JUMPACCEL * 0.5f : JUMPACCEL;
    motionChangeWait = 0.16499999f;
    movingDirection = 8;
    // The request has been used, so the age exemption must not pass to a later code.
    autoControlFlag = false;
}

// Plays a refused move. The ninja stays busy until the matching end method is called.
void NinjaPlayer::StartFake(bool left) {
    if (left) {
        isFakeLeft = true;
        isMoving = true;
        SetBool(ninja::FakeLeftFlag, true);
        PlayState(ninja::StateFakeLeft);
    } else {
        isFakeRight = true;
        isMoving = true;
        SetBool(ninja::FakeRightFlag, true);
        PlayState(ninja::StateFakeRight);
    }
}

void NinjaPlayer::EndFakeLeft() {
    // A late or repeated call must not clear isMoving while another action owns it.
    if (!isFakeLeft) return;
    isFakeLeft = false;
    SetBool(ninja::FakeLeftFlag, false);
    ClearMovingUnlessWater();
}

void NinjaPlayer::EndFakeRight() {
    if (!isFakeRight) return;
    isFakeRight = false;
    SetBool(ninja::FakeRightFlag, false);
    ClearMovingUnlessWater();
}

void NinjaPlayer::EndSlash() {
    isSlashFront = isSlashLeft = isSlashRight = isSlashWater = false;
    SetBool(ninja::SlashRightFlag, false);
    SetBool(ninja::SlashLeftFlag, false);
    SetBool(ninja::SlashFrontFlag, false);
    // The slash frees the ninja only if no water walk, fall death, hurosiki move or hook jump is
    // still using isMoving.
    if (!isWaterMove && !isFallDead && !isHurosikiMove && !isHookJump) isMoving = false;
    engine::Log::Debug("End Slash");
}

void NinjaPlayer::SlashEffectOn() {}

void NinjaPlayer::SlashEffectOff() {
    if (SlashCollision* s = mSlashObj.Get()) s->gameObject()->SetActive(false);
}

void NinjaPlayer::EndRunningClipActions() {
    // EndSlash clears isMoving even when no slash is running, so it is called only for a real one.
    // Otherwise a katana hit in the middle of a jump would mark the ninja as free in the air.
    if (isSlashFront || isSlashLeft || isSlashRight || isSlashWater) {
        SlashEffectOff();
        EndSlash();
    }
    EndFakeLeft();
    EndFakeRight();
}

void NinjaPlayer::ClearMovingUnlessWater() {
    // Water walking owns isMoving until its own landing clears it.
    if (!isWaterMove && !isWaterMoveEnd) isMoving = false;
}

bool NinjaPlayer::HitRayWall(const glm::vec3& position, glm::vec3& hitPosition) const {
    // The result is zero unless the method returns true. The ray starts 0.5 above the given point
    // and reaches 8 units ahead.
    hitPosition = glm::vec3(0.0f);
    engine::RaycastHit hit;
    const glm::vec3 origin(position.x, position.y + 0.5f, position.z);
    if (!engine::Physics::Raycast(origin, transform().forward(), 8.0f, mWallLayerMask, hit))
        return false;
    if (!hit.collider || !hit.collider->CompareTag("Wall")) return false;
    hitPosition = hit.point;
    return true;
}

// Replaces any code waiting from the player. The age is left alone, since autoControlFlag lifts
// the limit.
void NinjaPlayer::RequestAutoJump() {
    direction = 8;
    autoControlFlag = true;
}

// From a raised level, looks for a wall one level down: at height 3 the ray runs at 0.5. The
// distance ignores height, and with no wall found a pending request is left as it is.
void NinjaPlayer::LowProbe(const glm::vec3& p) {
    glm::vec3 hit;
    if (!HitRayWall(glm::vec3(p.x, p.y - 3.0f, p.z), hit)) return;
    const float d = glm::length(glm::vec2(hit.x - p.x, hit.z - p.z));
    if (d <= 2.5f)
        RequestAutoJump();
    else
        autoControlFlag = false;
}

// Probes at the ninja's own height and, within 4.2 units, again at height 3. From the ground the
// rays run at 0.5 and 3.5: a wall that stops only the lower one can be jumped, one that stops both
// is too high.
void NinjaPlayer::AutoJump() {
    if (mWallLayerMask == 0) return;
    const glm::vec3 p = transform().localPosition();
    glm::vec3 hit;
    if (HitRayWall(p, hit)) {
        const float d = glm::length(glm::vec2(hit.x - p.x, hit.z - p.z));
        if (d <= 4.2f) {
            mFarWallLogged = false;
            glm::vec3 high;
            // At exactly this height the second probe would repeat the ray that has just hit and
            // call the wall too high, so the jump is requested directly.
            if (p.y == 3.0f)
                RequestAutoJump();
            else if (HitRayWall(glm::vec3(p.x, 3.0f, p.z), high))
                autoControlFlag = false;  // too high to jump
            else
                RequestAutoJump();
            return;
        }
        if (!mFarWallLogged) {
            // A wall seen beyond jumping reach is an ordinary moment of every run, not a fault.
            engine::Log::Debug("遠いよ！");
            mFarWallLogged = true;
        }
        // Cleared before LowProbe, which may make a new request for a nearer wall below.
        autoControlFlag = false;
        if (p.y >= 3.0f) LowProbe(p);
        return;
    }
    // Once the wall is out of sight, the next distant one is logged again, once.
    mFarWallLogged = false;
    if (p.y >= 3.0f) LowProbe(p);
}

}  // namespace edo
