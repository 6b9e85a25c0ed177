#pragma once
// What a ray cast reports for one volume it hits.
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // outward, unit length
    float distance = 0.0f;
    // Valid until the collider is destroyed (the end of the frame at the earliest); keep a
    // Ref<Collider> to hold on to it longer.
    Collider* collider = nullptr;

    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

}  // namespace engine
