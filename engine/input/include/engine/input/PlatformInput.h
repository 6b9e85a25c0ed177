#pragma once
// The platform's side of input: turns the window system's raw events into the InputFrame of
// each frame. The left mouse button drags as a touch (so flicks work with a mouse), fingers are
// scaled from window fractions to pixels, the first finger of a touch screen drives the primary
// pointer (left button and mouse position) as a mouse would, and key and gamepad button repeats
// are dropped. The platform layer maps its window system's events onto Event; nothing here
// knows that system.
#include <glm/vec2.hpp>

#include <array>
#include <bitset>
#include <cstdint>

#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Key.h"

namespace engine {

class PlatformInput {
public:
    struct Event {
        enum class Kind : uint8_t {
            MouseMove,
            MouseDown,
            MouseUp,
            FingerDown,
            FingerMove,
            FingerUp,
            KeyDown,
            KeyUp,
            PadButtonDown,
            PadButtonUp,
            PadAxis,  // the axis moved to position.x
            // Nothing stays held: touches are canceled, buttons, keys and gamepad released.
            FocusLost,
            // The program went to the background (id 1) or came back (id 0).
            Background,
        };
        Kind kind = Kind::MouseMove;
        // Mouse: the button (0 left, 1 right, 2 middle). Fingers: the platform's finger id.
        // Keys: the engine::Key. Gamepad: the engine::PadButton or engine::PadAxis.
        int64_t id = 0;
        // Mouse: window coordinates, origin top-left. Fingers: 0..1 across the window, origin
        // top-left.
        glm::vec2 position{0.0f};
    };

    // The screen in pixels and the window in the coordinates of its mouse events; on a
    // high-density screen they differ.
    void SetScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight, float dpi);
    // Starts collecting the frame numbered `number`.
    void BeginFrame(int64_t number);
    void Add(const Event& e);
    const InputFrame& frame() const { return mFrame; }

private:
    struct Finger {
        int64_t platformId = 0;
        int32_t fingerId = 0;
        glm::vec2 position{0.0f};
    };
    enum class Owner : uint8_t { None, Mouse, Finger };

    glm::vec2 MouseToPixels(glm::vec2 p) const;
    glm::vec2 FingerToPixels(glm::vec2 p) const;
    int32_t FreeFingerId() const;
    Finger* FindFinger(int64_t platformId);
    void Emit(InputEventKind kind, int32_t code, glm::vec2 position = glm::vec2(0.0f));
    void MouseButton(int button, bool down, glm::vec2 position);
    void FingerDown(int64_t platformId, glm::vec2 position);
    void FingerUp(int64_t platformId, glm::vec2 position);
    void ReleaseEverything();

    InputFrame mFrame;
    int mWindowWidth = 1280;
    int mWindowHeight = 720;
    std::array<Finger, Input::kMaxTouches> mFingers{};
    int mFingerCount = 0;
    int32_t mMouseFinger = -1;  // the touch the left-button drag is, -1 when not dragging
    // Who holds the primary pointer's button: the mouse, or the finger with `mOwnerFinger`.
    Owner mOwner = Owner::None;
    int64_t mOwnerFinger = 0;
    std::bitset<Input::kMouseButtons> mButtons;
    std::bitset<kKeyCount> mKeys;
    std::bitset<kPadButtonCount> mPadButtons;
    std::array<float, kPadAxisCount> mPadAxes{};
};

}  // namespace engine
