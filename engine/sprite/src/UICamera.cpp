#include "engine/sprite/UICamera.h"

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

void UICamera::OnEnable() {
    List().Add(this, mEnabledSlot);
}

void UICamera::OnDisable() {
    List().Remove(mEnabledSlot);
}

}  // namespace engine
