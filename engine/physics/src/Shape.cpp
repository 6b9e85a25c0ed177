/*
 * Turns local shape descriptions into placed shapes and bounds them. PlaceShape applies position,
 * rotation and scale to a ShapeDesc, using the Box and Sphere factories but filling a capsule
 * directly. Bounds then derives an axis-aligned box from whichever fields the kind uses. Sizes and
 * radii are made non-negative on the way in, so a mirrored scale cannot turn a shape inside out.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

Aabb Shape::Bounds() const {
    glm::vec3 e;
    switch (kind) {
        case ShapeKind::Box:
            // Each world axis gathers the reach of all three box axes: unit halves turned 45
            // degrees about z give 0.707 + 0.707 = 1.414 along x.
            for (int i = 0; i < 3; ++i)
                e[i] = std::abs(axes[0][i]) * half[0] + std::abs(axes[1][i]) * half[1] +
                       std::abs(axes[2][i]) * half[2];
            break;
        case ShapeKind::Sphere:
            e = glm::vec3(radius);
            break;
        case ShapeKind::Capsule:
        default:
            e = glm::abs(segment) + glm::vec3(radius);
            break;
    }
    // The overlap tests accept gaps up to this tolerance, so the bounds must reach as far.
    e += glm::vec3(kTouchTolerance);
    return {center - e, center + e};
}

Shape Shape::Box(const glm::vec3& center, const glm::vec3& half, const glm::quat& rotation) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axes = glm::mat3_cast(glm::normalize(rotation));
    s.half = glm::abs(half);
    return s;
}

Shape Shape::Sphere(const glm::vec3& center, float radius) {
    Shape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    return s;
}

Shape Shape::Capsule(const glm::vec3& start, const glm::vec3& end, float radius) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.center = (start + end) * 0.5f;
    s.segment = (end - start) * 0.5f;
    s.radius = std::abs(radius);
    return s;
}

Shape PlaceShape(const ShapeDesc& d, const glm::vec3& position, const glm::quat& rotation,
                 const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    // The offset keeps the scale's sign, so mirroring moves the centre across.
    const glm::vec3 center = position + rotation * (scale * d.center);
    switch (d.kind) {
        case ShapeKind::Box:
            return Shape::Box(center, 0.5f * s * glm::abs(d.size), rotation);
        case ShapeKind::Sphere:
            return Shape::Sphere(center, std::abs(d.radius) * std::max({s.x, s.y, s.z}));
        case ShapeKind::Capsule:
        default: {
            const int k = std::clamp(d.direction, 0, 2);
            // With direction 1, radius 0.5, height 2 and scale (2, 3, 1), r is 1, halfHeight 3 and
            // the half segment 2.
            const float r = std::abs(d.radius) * std::max(s[(k + 1) % 3], s[(k + 2) % 3]);
            // A capsule shorter than its diameter is a sphere.
            const float halfHeight = std::max(0.5f * std::abs(d.height) * s[k], r);
            glm::vec3 localAxis(0.0f);
            localAxis[k] = 1.0f;
            Shape out;
            out.kind = ShapeKind::Capsule;
            out.center = center;
            out.radius = r;
            out.segment = (rotation * localAxis) * (halfHeight - r);
            return out;
        }
    }
}

}  // namespace engine
