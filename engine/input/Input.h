#pragma once
// Pointer and touch state of the current frame, fed by the platform layer (or a replay).
#include <glm/glm.hpp>

#include <array>

namespace engine {

struct InputTouch {
    int fingerId = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom-left
    bool began = false;        // went down this frame
    bool ended = false;        // went up this frame
};

class Input {
public:
    using Touch = InputTouch;
    static constexpr int kMaxTouches = 10;

    static glm::vec3 mousePosition() { return sMouse; }
    static int touchCount() { return sTouchCount; }
    static const Touch& GetTouch(int i) { return sTouches[static_cast<size_t>(i)]; }
    static bool GetMouseButtonDown(int b) {
        return b >= 0 && b < 3 && sMouseDown[static_cast<size_t>(b)];
    }
    static bool GetMouseButton(int b) {
        return b >= 0 && b < 3 && sMouseHeld[static_cast<size_t>(b)];
    }

    // Platform side.
    static void BeginFrame();  // clears the per-frame edges
    static void SetMousePosition(glm::vec2 p) { sMouse = {p.x, p.y, 0.0f}; }
    static void SetMouseButton(int b, bool down);
    static void SetTouches(const Touch* touches, int count);
    static void Reset();

private:
    static inline glm::vec3 sMouse{0.0f};
    static inline std::array<bool, 3> sMouseDown{};
    static inline std::array<bool, 3> sMouseHeld{};
    static inline std::array<Touch, kMaxTouches> sTouches{};
    static inline int sTouchCount = 0;
};

}  // namespace engine
