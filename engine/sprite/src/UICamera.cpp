/*
 * Maps window pixels into a UI space whose origin is the middle of the target size, and works out
 * how much of that size is clear of the screen-edge insets. The insets are one shared set, floored
 * at zero when stored and fitted to a size when asked for, so the centre and size queries agree.
 * Enabled cameras join a list whose first entry is the current one.
 */
#include "engine/sprite/UICamera.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
EnabledList<UICamera>& List() {
    static auto* list = new EnabledList<UICamera>();
    return *list;
}
}  // namespace

UICamera* UICamera::current() {
    const auto& items = List().items();
    return items.empty() ? nullptr : items.front();
}

glm::vec2 UICamera::ScreenToSpace(glm::vec2 pixel, glm::vec2 screen, glm::vec2 native) {
    const glm::vec2 target = TargetFor(native);
    // Input and the window may disagree on size only when there is no window (tests, replays).
    const glm::vec2 ratio{screen.x > 0.0f ? target.x / screen.x : 1.0f,
                          screen.y > 0.0f ? target.y / screen.y : 1.0f};
    return pixel * ratio - target * 0.5f;
}

void UICamera::SetSafeArea(const SafeArea& insets) {
    sSafeArea = {std::max(insets.left, 0.0f), std::max(insets.top, 0.0f),
                 std::max(insets.right, 0.0f), std::max(insets.bottom, 0.0f)};
}

UICamera::SafeArea UICamera::SafeAreaFor(glm::vec2 target) {
    SafeArea a = sSafeArea;
    // Caps two opposite insets at half the length together, keeping their proportion: 60 and 40 on
    // a length of 100 sum to 100, so k is 0.5 and they become 30 and 20.
    auto fit = [](float& low, float& high, float length) {
        const float most = length * 0.5f;
        const float sum = low + high;
        // NaN reads as no inset at all.
        if (!(sum <= most)) {
            const float k = sum > 0.0f && std::isfinite(sum) ? most / sum : 0.0f;
            low = std::isfinite(low) ? low * k : 0.0f;
            high = std::isfinite(high) ? high * k : 0.0f;
        }
    };
    fit(a.left, a.right, target.x);
    fit(a.bottom, a.top, target.y);
    return a;
}

glm::vec2 UICamera::SafeCentreFor(glm::vec2 target) {
    const SafeArea a = SafeAreaFor(target);
    return {(a.left - a.right) * 0.5f, (a.bottom - a.top) * 0.5f};
}

glm::vec2 UICamera::SafeSizeFor(glm::vec2 target) {
    const SafeArea a = SafeAreaFor(target);
    return {target.x - a.left - a.right, target.y - a.top - a.bottom};
}

void UICamera::OnEnable() {
    List().Add(this, mEnabledSlot);
}

void UICamera::OnDisable() {
    List().Remove(mEnabledSlot);
}

}  // namespace engine
