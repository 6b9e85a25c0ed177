/*
 * Describes a capsule collider in its object's local space and names its fields for reflection.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Registry.h"

namespace engine {

ShapeDesc CapsuleCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Capsule;
    d.center = center;
    d.radius = radius;
    // Passed on as set: nothing here clamps the height against the radius.
    d.height = height;
    d.direction = direction;
    return d;
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& b) {
    b.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
