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

// The insets of a screen's edges, in pixels (UICamera::SetSafeArea).
struct UISafeArea {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool operator==(const UISafeArea&) const = default;
};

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

    // The bands along the screen's edges that the device covers or rounds off (a notch, a
    // camera hole, rounded corners, the system's bars), in target pixels. The desktop program
    // takes them from --safe-area; the Android build hands over the window's display-cutout and
    // system-bar insets (the larger of the two on each edge) whenever they change, before the
    // interface lays itself out. The interface's scalers lay the design screen out in what the
    // insets leave, so every anchored sprite and button keeps clear of them; only the sprites
    // that cover the whole design screen (dims, covers) still stretch over the whole screen.
    using SafeArea = UISafeArea;
    // Negative insets count as none.
    static void SetSafeArea(const SafeArea& insets);
    static const SafeArea& safeArea() { return sSafeArea; }
    // The insets as they apply to a target of that size: together they leave at least half of
    // the screen in each direction, so a wrong report never squeezes the interface to nothing.
    static SafeArea SafeAreaFor(glm::vec2 target);
    // The part of the camera's space the insets leave, as its centre and size.
    static glm::vec2 SafeCentreFor(glm::vec2 target);
    static glm::vec2 SafeSizeFor(glm::vec2 target);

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
    static inline SafeArea sSafeArea{};
    size_t mEnabledSlot = EnabledList<UICamera>::kNone;
};

}  // namespace engine
