/*
 * Holds pointer state in statics; BeginFrame must run before a frame's setters, or it would wipe
 * their fresh press edges.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    sMouseDown = {};
    for (int i = 0; i < sTouchCount; ++i)
        sTouches[static_cast<size_t>(i)].began = false;
}

void Input::SetMouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    auto i = static_cast<size_t>(b);
    // Repeated downs while held set no new edge, and a release leaves the edge standing until
    // BeginFrame.
    if (down && !sMouseHeld[i]) sMouseDown[i] = true;
    sMouseHeld[i] = down;
}

void Input::SetTouches(const Touch* touches, int count) {
    sTouchCount = std::clamp(count, 0, kMaxTouches);
    for (int i = 0; i < sTouchCount; ++i)
        sTouches[static_cast<size_t>(i)] = touches[i];
}

void Input::Reset() {
    sMouse = glm::vec3(0.0f);
    sMouseDown = {};
    sMouseHeld = {};
    sTouchCount = 0;
}

}  // namespace engine
