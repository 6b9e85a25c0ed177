#pragma once
// The engine's gamepad buttons, named by their place on the pad rather than by any maker's
// lettering. The platform layer maps its controller buttons onto them; recordings write
// their numbers, so the order below stays fixed and new buttons go at the end.
#include <cstdint>

namespace engine {

enum class PadButton : uint8_t {
    South,  // the bottom face button (A on many pads)
    East,
    West,
    North,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

inline constexpr int kPadButtonCount = static_cast<int>(PadButton::Count);

}  // namespace engine
