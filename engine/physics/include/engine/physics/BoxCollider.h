#pragma once
// An oriented box: `center` and `size` in the object's local space.
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    ShapeDesc Describe() const override;
    static void Reflect(TypeBuilder<BoxCollider>& b);
};

}  // namespace engine
