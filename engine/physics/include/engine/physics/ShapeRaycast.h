#pragma once
// Exact ray tests against placed shapes. A ray whose origin lies inside a volume does not hit
// it (an origin on the surface, heading in, hits at distance 0).
#include <glm/glm.hpp>

#include "engine/physics/Shape.h"

namespace engine {

struct RayHitInfo {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

// `direction` is a unit vector; a hit counts when its distance is at most maxDistance.
bool RaycastShape(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, RayHitInfo& hit);

// Whether the ray meets the box between distance 0 and maxDistance; used to cull candidates.
// `inverseDirection` holds 1 / direction per component (infinite for a zero component).
bool RayMeetsAabb(const Aabb& box, const glm::vec3& origin, const glm::vec3& inverseDirection,
                  float maxDistance);

}  // namespace engine
