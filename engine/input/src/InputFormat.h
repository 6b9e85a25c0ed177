#pragma once
// The words of the input recording's text form, shared by its writer and its reader.
//
//   edo-input 1
//   f <frame> [screen <w> <h> <dpi>] [mouse <x> <y>] {touch <finger> <phase> <x> <y>
//                                                      | button <b> down|up | key <name> down|up
//                                                      | pad button <n> down|up
//                                                      | pad axis <n> <value>
//                                                      | app background|foreground}
//   end <frames>
//
// Gamepad buttons and axes are written as the numbers of engine::PadButton and engine::PadAxis.
// The gamepad and app words came later within version 1: a file without them reads as it always
// did.
// Frame 0 is the input before the first frame (the screen a scene sees while it loads).
// A frame line is written only for a frame with events or with a screen or pointer that moved;
// the screen and the pointer carry over from line to line, starting from InputScreen's defaults
// and (0, 0). Phases: began, moved, ended, canceled. Numbers are written in their shortest form
// that reads back to the same float. Blank lines and lines starting with '#' are ignored.
#include <optional>
#include <string_view>

#include "engine/input/InputFrame.h"

namespace engine::input_format {

inline constexpr std::string_view kMagic = "edo-input";
inline constexpr int kVersion = 1;

inline std::string_view TouchPhaseWord(InputEventKind k) {
    switch (k) {
        case InputEventKind::TouchBegan:
            return "began";
        case InputEventKind::TouchMoved:
            return "moved";
        case InputEventKind::TouchEnded:
            return "ended";
        default:
            return "canceled";
    }
}

inline std::optional<InputEventKind> TouchPhaseFromWord(std::string_view w) {
    if (w == "began") return InputEventKind::TouchBegan;
    if (w == "moved") return InputEventKind::TouchMoved;
    if (w == "ended") return InputEventKind::TouchEnded;
    if (w == "canceled") return InputEventKind::TouchCanceled;
    return std::nullopt;
}

}  // namespace engine::input_format
