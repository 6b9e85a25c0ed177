#pragma once
// Synthetic pointer gestures from code (a demo, a bot, a scripted check), handed to the platform
// input as if a finger had made them, so they reach Input, and any recording, exactly as the
// window's own events do. The program drains the queue into its PlatformInput once per frame,
// after the window's events and before the frame is recorded and applied.
#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

class PlatformInput;

class InputInjector {
public:
    static constexpr int kMaxQueued = 8;

    // A press at `from` in the next drained frame and its release at `to` in the frame after
    // (pixels, origin bottom-left). Gestures queue one after another, never sharing a frame.
    // False when the queue is full and the gesture was dropped.
    static bool Swipe(glm::vec2 from, glm::vec2 to);
    // A gesture is queued or half delivered.
    static bool busy();
    // Hands at most one press or release to `platform`, whose current frame is being collected.
    static void Drain(PlatformInput& platform);
    // Forgets everything queued (a release already owed is dropped with it).
    static void Reset();
};

}  // namespace engine
