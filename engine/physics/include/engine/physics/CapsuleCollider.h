#pragma once
// A capsule along a local axis (`direction` 0 = x, 1 = y, 2 = z); `height` includes both end caps,
// and a height below the diameter makes a sphere.
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ShapeDesc Describe() const override;
    static void Reflect(TypeBuilder<CapsuleCollider>& b);
};

}  // namespace engine
