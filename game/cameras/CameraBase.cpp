/*
 * Turns a camera toward a point unless that point is less than 0.0001 away horizontally.
 */
#include "game/cameras/CameraBase.h"

#include "engine/core/Transform.h"

namespace edo {

void CameraBase::LookAtKeepingHeading(const glm::vec3& target) {
    engine::Transform& t = transform();
    const glm::vec3 d = target - t.position();
    // The distance is compared squared, and 1e-8 is 0.0001 squared; height plays no part.
    if (d.x * d.x + d.z * d.z < 1e-8f) return;
    t.LookAt(target);
}

}  // namespace edo
