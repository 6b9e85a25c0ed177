#pragma once
// What the player does, as the current frame sees it: touches with their phases, the mouse, the
// keys, the back key, the gamepad and the screen. The platform layer (or a replay) hands Input one
// InputFrame at the start of each frame; everything here then holds still for the rest of that
// frame.
#include <glm/glm.hpp>

#include <cstdint>

#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"
#include "engine/input/PadAxis.h"
#include "engine/input/PadButton.h"

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct InputTouch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};       // pixels, origin bottom-left
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame; zero when it began
};

class Input {
public:
    using Touch = InputTouch;
    static constexpr int kMaxTouches = 10;
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    // Touches in the order they began, a finished one (Ended or Canceled) for one more frame.
    static int touchCount();
    // A touch with no finger and no movement when `i` is out of range.
    static const Touch& GetTouch(int i);
    // The finger of the touch that began with no other finger down, while it lasts (and in the
    // frame it finishes); -1 when there is none. Only this finger flicks and presses buttons:
    // the others that join it are a hand resting on the screen, not the player's aim.
    static int primaryFinger();
    // Whether the primary pointer's last touch was taken back by the system (a call, the app
    // going to the background) instead of lifted: its release is no gesture. Holds until the
    // next touch begins.
    static bool pointerCanceled();

    // Pixels, origin bottom-left; z is always 0.
    static glm::vec3 mousePosition();
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame

    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
    // The device's back key or Escape went down this frame.
    static bool GetBackKeyDown();

    // All connected gamepads read as one.
    static bool GetPadButton(PadButton b);      // held
    static bool GetPadButtonDown(PadButton b);  // went down this frame
    static bool GetPadButtonUp(PadButton b);    // went up this frame
    // Sticks -1..1 (x right, y up), triggers 0..1; 0 out of range.
    static float GetPadAxis(PadAxis a);

    static int screenWidth();
    static int screenHeight();
    static float dpi();

    // The number of the last frame applied (0 before the first).
    static int64_t frameNumber();

    // Platform side: makes `frame` the current frame's input. Press and release are never seen
    // in the same frame: a release (or a new press of the same finger, button or key) that
    // comes in the frame of its press is held back to the next frame, so a quick tap is one
    // frame Began (down) and the next Ended (up).
    static void Apply(const InputFrame& frame);
    // Nothing held, nothing pending, the default screen.
    static void Reset();
};

}  // namespace engine
