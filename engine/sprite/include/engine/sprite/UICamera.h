#pragma once
// The interface camera: orthographic, laid out for a native (design) resolution and drawing to a
// target resolution, the window's. Its space has the origin at the screen's centre, x right and
// y up, one unit to a target pixel: at the native resolution a unit is a design pixel, and the
// game's interface scalers stretch the layout to other screens (so the camera does not scale it
// a second time).
#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Registry.h"

namespace engine {

class UICamera : public Component {
public:
    static constexpr glm::vec2 kDefaultNative{960.0f, 640.0f};
    glm::vec2 nativeResolution = kDefaultNative;

    // The window's drawable size, or the native resolution when there is no window.
    glm::vec2 targetResolution() const { return TargetFor(nativeResolution); }
    static glm::vec2 TargetFor(glm::vec2 native) {
        return sScreen.x > 0.0f && sScreen.y > 0.0f ? sScreen : native;
    }
    // Set by the program whenever the window's size changes; zero means no screen.
    static void SetScreenSize(glm::vec2 pixels) { sScreen = pixels; }
    static glm::vec2 screenSize() { return sScreen; }

    // The first enabled interface camera, or null (sprites and buttons then use the defaults).
    static UICamera* current();
    // A point in input pixels (origin bottom-left, on a screen of `screen` pixels) in the space
    // of a camera of that native resolution.
    static glm::vec2 ScreenToSpace(glm::vec2 pixel, glm::vec2 screen, glm::vec2 native);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<UICamera>& b) {
        b.Field("nativeResolution", &UICamera::nativeResolution);
    }

private:
    static inline glm::vec2 sScreen{0.0f};
    size_t mEnabledSlot = EnabledList<UICamera>::kNone;
};

}  // namespace engine
