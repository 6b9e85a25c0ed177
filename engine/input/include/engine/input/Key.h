#pragma once
// The engine's own key codes. The platform layer maps the window system's keys onto them, so
// nothing above it sees a platform's key numbering, and input recordings write their names.
#include <cstdint>
#include <string_view>

namespace engine {

// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Back,  // a device's own back button, as on a phone
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// Lower-case name as recordings write it ("a", "7", "uparrow", "escape", "f11", "back");
// "none" for Key::None and anything out of range.
std::string_view KeyName(Key k);
// The key of a name given by KeyName, or Key::None.
Key KeyFromName(std::string_view name);

}  // namespace engine
