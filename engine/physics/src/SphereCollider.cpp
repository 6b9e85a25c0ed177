/*
 * Passes a sphere collider's centre and radius on unscaled, leaving the transform to PlaceShape,
 * and reflects both fields by name.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Registry.h"

namespace engine {

ShapeDesc SphereCollider::Describe() const {
    ShapeDesc d;
    d.kind = ShapeKind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& b) {
    b.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);
}

}  // namespace engine
