#pragma once
// The interface camera: orthographic, laid out for a native (design) resolution and drawing to a
// target resolution, the window's.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

class UICamera : public Component {
public:
    glm::vec2 nativeResolution{960.0f, 640.0f};

    // The window's drawable size, or the native resolution when there is no window.
    glm::vec2 targetResolution() const {
        return sScreen.x > 0.0f && sScreen.y > 0.0f ? sScreen : nativeResolution;
    }
    // Set by the program whenever the window's size changes; zero means no screen.
    static void SetScreenSize(glm::vec2 pixels) { sScreen = pixels; }
    static glm::vec2 screenSize() { return sScreen; }

    static void Reflect(TypeBuilder<UICamera>& b) {
        b.Field("nativeResolution", &UICamera::nativeResolution);
    }

private:
    static inline glm::vec2 sScreen{0.0f};
};

}  // namespace engine
