#include "game/cameras/BGCamera.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/player/NinjaCamera.h"

namespace edo {

void BGCamera::Reflect(engine::TypeBuilder<BGCamera>& b) {
    b.Field("mParentObj", &BGCamera::mParentObj);
    // After the main camera has placed itself in the same frame.
    b.ExecutionOrder(100);
}

void BGCamera::LateUpdate() {
    NinjaCamera* main = mParentObj.Get();
    if (!main) return;
    engine::GameObject* target = main->Target();
    if (!target) return;
    const glm::vec3 m = main->transform().position();
    const glm::vec3 t = target->transform().position();
    transform().SetPosition({std::clamp(m.x, -SIDE_LIMIT, SIDE_LIMIT), m.y, 0.0f});
    // The main camera's extra look-at offset of the death views is left out on purpose.
    LookAtKeepingHeading(
        {std::clamp(t.x, -SIDE_LIMIT, SIDE_LIMIT), t.y + main->LookAtHeight(), t.z - m.z});
}

}  // namespace edo
