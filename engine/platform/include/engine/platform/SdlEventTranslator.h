#pragma once
// Reads SDL's events for the engine: each becomes at most one PlatformInput event, and what the
// program itself must do about it (quit, change the screen, pause). Only the event is read; SDL
// is not called, so the same event always means the same thing, whatever the window or the
// devices. SDL stays out of this header, so nothing above the platform layer sees it.
#include <cstdint>
#include <optional>

#include "engine/input/PlatformInput.h"

union SDL_Event;

namespace engine {

class SdlEventTranslator {
public:
    // What is left for the program besides passing the input on.
    enum class Action : uint8_t {
        None,
        Quit,              // the window was closed, or the system asks the program to end
        ToggleFullscreen,  // F11 went down
        ScreenChanged,     // the window's size or display changed: read the screen again
        Pause,             // minimised, or sent to the background
        Resume,            // restored, or back in the foreground
        ControllerAdded,   // `device` is the index to open it by (SdlControllers::Open)
        ControllerRemoved  // `device` is the instance id it was opened as
    };

    struct Translation {
        std::optional<PlatformInput::Event> input;
        Action action = Action::None;
        int32_t device = 0;
    };

    // Key repeats, keys and buttons the engine has no name for, SDL's own mouse-from-touch and
    // touch-from-mouse copies, and events nobody acts on translate to nothing.
    static Translation Translate(const SDL_Event& event);
};

}  // namespace engine
