#include "game/enemies/EnemySyariki.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace edo {

void EnemySyariki::Update() {
    if (IsPaused()) return;
    const float dt = engine::Time::deltaTime();
    float yaw = std::fmod(transform().eulerAngles().y, 360.0f);
    if (yaw < 0.0f) yaw += 360.0f;
    // Read back from the rotation a yaw of 45 comes out a hair above it; authored angles are
    // whole, so a thousandth of a degree tells them apart.
    yaw = std::round(yaw * 1000.0f) / 1000.0f;
    glm::vec3 p = transform().position();
    // Facing +x is a yaw strictly between 45 and 135; every other yaw runs toward -x.
    if (yaw > 45.0f && yaw < 135.0f) {
        p.x += kSpeed * dt;
        if (p.x > kBand) p.x -= 2.0f * kBand;
    } else {
        p.x -= kSpeed * dt;
        if (p.x < -kBand) p.x += 2.0f * kBand;
    }
    transform().SetPosition(p);
}

}  // namespace edo
