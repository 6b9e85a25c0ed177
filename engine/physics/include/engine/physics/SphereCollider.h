#pragma once
// A sphere: `center` in the object's local space and `radius`, scaled by the largest scale
// component.
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    ShapeDesc Describe() const override;
    static void Reflect(TypeBuilder<SphereCollider>& b);
};

}  // namespace engine
