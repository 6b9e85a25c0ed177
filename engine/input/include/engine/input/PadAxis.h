#pragma once
// The engine's gamepad axes. Sticks read -1..1 with x to the right and y up (the platform
// layer turns a downward y over); triggers read 0..1. Recordings write their numbers, so the
// order below stays fixed and new axes go at the end.
#include <cstdint>

namespace engine {

enum class PadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kPadAxisCount = static_cast<int>(PadAxis::Count);

}  // namespace engine
