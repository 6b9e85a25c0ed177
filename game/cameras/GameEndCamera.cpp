/*
 * Each frame puts the camera ahead of its target and raised above it, then turns it back to look
 * at a point lookHeight above the target; with no target it stays put.
 */
#include "game/cameras/GameEndCamera.h"

#include <glm/glm.hpp>

#include <cmath>

#include "engine/core/Transform.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

void GameEndCamera::Reflect(engine::TypeBuilder<GameEndCamera>& b) {
    b.Field("distance", &GameEndCamera::distance)
        .Field("height", &GameEndCamera::height)
        .Field("lookHeight", &GameEndCamera::lookHeight)
        .Field("mTarget", &GameEndCamera::mTarget);
}

void GameEndCamera::Start() {
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->RegisterGameEndCamera(this);
}

void GameEndCamera::Update() {
    engine::GameObject* target = mTarget.Get();
    if (!target) return;
    const engine::Transform& t = target->transform();
    const glm::vec3 p = t.position();
    const float yaw = glm::radians(t.eulerAngles().y);
    // Yaw 0 is +z and yaw 90 is +x: with distance 10, a yaw of 90 gives (10, 0, 0).
    const glm::vec3 ahead(std::sin(yaw) * distance, 0.0f, std::cos(yaw) * distance);
    transform().SetPosition({p.x + ahead.x, p.y + height, p.z + ahead.z});
    LookAtKeepingHeading(p + glm::vec3(0.0f, lookHeight, 0.0f));
}

}  // namespace edo
