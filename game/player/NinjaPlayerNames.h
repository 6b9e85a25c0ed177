/*
 * Gives the ninja's code one constant per animator parameter and state, plus one shared set of
 * sound names. The flag and state constants are hashed at compile time by Hash, so a call such as
 * SetBool or PlayState passes a ready number. Sounds are played by string, so those names live in
 * a Sounds object that callers reach through SoundNames(). Flags and states are separate families:
 * starting a tool typically raises a flag and also plays a state.
 */
#pragma once
// The ninja's animation parameters, states, sounds and object names, hashed or built once so the
// per-frame work neither hashes nor builds strings.
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"

namespace edo::ninja {

// StringToHash has to stay usable in constant expressions, because the constants below are
// constexpr and would no longer compile if it needed run-time work.
constexpr uint32_t Hash(const char* s) {
    return engine::Animator::StringToHash(s);
}

// Bool parameters of the character (and "FlyFlag" of the glider).
inline constexpr uint32_t JumpFlag = Hash("JumpFlag");
// SetFlyFlag writes this one hash to both the character's and the glider's animator, so the
// parameter must bear the same name in both.
inline constexpr uint32_t FlyFlag = Hash("FlyFlag");
inline constexpr uint32_t HookFlag = Hash("HookFlag");
// Doubles as game state: WaterMove reads it back to choose between walking on the water and
// hopping off it.
inline constexpr uint32_t WaterFlag = Hash("WaterFlag");
inline constexpr uint32_t SlashRightFlag = Hash("SlashRightFlag");
inline constexpr uint32_t SlashLeftFlag = Hash("SlashLeftFlag");
inline constexpr uint32_t SlashFrontFlag = Hash("SlashFrontFlag");
inline constexpr uint32_t WaterDeadFlag = Hash("WaterDeadFlag");
inline constexpr uint32_t FallDeadFlag = Hash("FallDeadFlag");
inline constexpr uint32_t FallDeadGroundFlag = Hash("FallDeadGroundFlag");
inline constexpr uint32_t WallDeadFlag = Hash("WallDeadFlag");
inline constexpr uint32_t DamageFlag = Hash("DamageFlag");
inline constexpr uint32_t LeftJumpFlag = Hash("LeftJumpFlag");
inline constexpr uint32_t RightJumpFlag = Hash("RightJumpFlag");
inline constexpr uint32_t LeftMoveFlag = Hash("LeftMoveFlag");
inline constexpr uint32_t RightMoveFlag = Hash("RightMoveFlag");
inline constexpr uint32_t FakeLeftFlag = Hash("FakeLeftFlag");
inline constexpr uint32_t FakeRightFlag = Hash("FakeRightFlag");

// States.
inline constexpr uint32_t StateIdle = Hash("Base Layer.Idle");
inline constexpr uint32_t StateJumpLoop = Hash("Jump.jump_01");
inline constexpr uint32_t StateRightJumpLoop = Hash("RightJump.jump_right_01");
inline constexpr uint32_t StateLeftJumpLoop = Hash("LeftJump.jump_left_01");
inline constexpr uint32_t StateJumpStart = Hash("Jump.jump_00");
inline constexpr uint32_t StateLeftJumpStart = Hash("LeftJump.jump_left_00");
inline constexpr uint32_t StateRightJumpStart = Hash("RightJump.jump_right_00");
// The whole string is hashed, prefix included, so this is a different value from StateJumpStart
// although both end in "jump_00".
inline constexpr uint32_t StateHop = Hash("jump_00");
inline constexpr uint32_t StateSlashLeft = Hash("Slash.slash_left");
inline constexpr uint32_t StateSlashFront = Hash("Slash.slash_front");
inline constexpr uint32_t StateSlashRight = Hash("Slash.slash_right");
inline constexpr uint32_t StateSlashWater = Hash("Slash.Take 001");
inline constexpr uint32_t StateMoveLeft = Hash("yokoidou_left");
inline constexpr uint32_t StateMoveRight = Hash("yokoidou_right");
inline constexpr uint32_t StateFakeLeft = Hash("FakeLeft.yokoidou_left");
inline constexpr uint32_t StateFakeRight = Hash("FakeRight.yokoidou_right");
inline constexpr uint32_t StateDamage = Hash("damage");
inline constexpr uint32_t StateDeath = Hash("death");
inline constexpr uint32_t StateBump = Hash("bump");
// "Take 001" also occurs under Slash and WaterDead; the prefix is what keeps the three hashes
// apart.
inline constexpr uint32_t StateFallDead = Hash("FallDead.Take 001");
inline constexpr uint32_t StateWaterDead = Hash("WaterDead.Take 001");
inline constexpr uint32_t StateFly00 = Hash("fly_00");
inline constexpr uint32_t StateFly01 = Hash("fly_01");
inline constexpr uint32_t StateHurosiki01 = Hash("hurosiki_01");
inline constexpr uint32_t StateHook00 = Hash("hook_00");
inline constexpr uint32_t StateMizugumo00 = Hash("mizugumo_00");
inline constexpr uint32_t StateMizugumo01 = Hash("mizugumo_01");
inline constexpr uint32_t StateMizugumo02 = Hash("mizugumo_02");

// Sound names, built once (PlaySE takes a string).
struct Sounds {
    // The const members make a Sounds object unassignable, so the names cannot change after
    // construction.
    const std::string GameClear{"GameClear"};
    const std::string GameOver{"GameOver"};
    const std::string Landing{"Landing"};
    const std::string Swing{"Swing"};
    const std::string Move{"Move"};
    const std::string Jump{"Jump"};
    const std::string Slash{"Slash"};
    const std::string Damage{"Damage"};
    const std::string Bump{"Bump"};
    const std::string Fall{"Fall"};
    const std::string Water{"Water"};
    const std::string GetItem{"GetItem"};
    const std::string Furoshiki{"Furoshiki"};
    const std::string Kaginawa{"Kaginawa"};
    const std::string Mizugumo{"Mizugumo"};
};
const Sounds& SoundNames();

}  // namespace edo::ninja
