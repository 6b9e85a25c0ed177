#pragma once
// The complete input of one frame, as the platform or a replay hands it to Input: what happened
// to touches, mouse buttons, keys and gamepad during the frame, in the order it happened, and where
// the mouse pointer and the screen were at its end.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <span>

namespace engine {

enum class InputEventKind : uint8_t {
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    ButtonDown,
    ButtonUp,
    KeyDown,
    KeyUp,
    PadButtonDown,
    PadButtonUp,
    PadAxis,  // a gamepad axis moved to `position.x`
    // The program went to the background (code 1) or came back (code 0). Carried with the
    // input so that a recording holds it and its replay pauses where the run paused.
    Background,
};

struct InputEvent {
    InputEventKind kind = InputEventKind::TouchBegan;
    // Touches: the finger id. Buttons: 0 left, 1 right, 2 middle. Keys: the engine::Key.
    // Gamepad: the engine::PadButton or engine::PadAxis. Background: 1 away, 0 back.
    int32_t code = 0;
    // Touches: pixels, origin bottom-left. Gamepad axes: the value in x.
    glm::vec2 position{0.0f};

    bool operator==(const InputEvent&) const = default;
};

struct InputScreen {
    // What a program without a window reports: the window size it would open.
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;

    bool operator==(const InputScreen&) const = default;
};

struct InputFrame {
    // Room for a busy frame of several fingers; moves of one finger in a row share one event.
    static constexpr int kMaxEvents = 128;

    int64_t number = 0;             // the frame's Time::frameCount()
    glm::vec2 mousePosition{0.0f};  // pixels, origin bottom-left
    InputScreen screen;

    // Starts the next frame: no events yet; the pointer and the screen carry over.
    void BeginNext(int64_t frameNumber) {
        number = frameNumber;
        mEventCount = 0;
    }
    // Appends an event; a move right after a move of the same finger replaces it, which leaves
    // the touch's end position and its summed movement as they were, and an axis already moved
    // in this frame takes the new value in place, as only its last value is ever seen. False
    // when the frame is full and the event was dropped.
    bool Add(const InputEvent& e);
    std::span<const InputEvent> events() const {
        return {mEvents.data(), static_cast<size_t>(mEventCount)};
    }
    bool empty() const { return mEventCount == 0; }

    bool operator==(const InputFrame& o) const;

private:
    int mEventCount = 0;
    std::array<InputEvent, kMaxEvents> mEvents{};
};

}  // namespace engine
