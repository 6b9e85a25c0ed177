#pragma once
// A collider's volume placed in the world (oriented box, sphere or capsule), what a collider
// describes in its object's local space, and axis-aligned bounds.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace engine {

// Float error on rotated or distant shapes must not drop contacts between exactly touching
// faces, so every overlap test accepts a gap up to this (world units).
inline constexpr float kTouchTolerance = 1e-4f;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

// A volume in its object's local space, before the object's pose and scale apply.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full edge lengths
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule, end caps included
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ShapeDesc&) const = default;
};

struct Shape {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};     // box: its unit axes as columns
    glm::vec3 half{0.0f};     // box: half edge lengths along its axes
    float radius = 0.0f;      // sphere and capsule
    glm::vec3 segment{0.0f};  // capsule: from the center to one end of its core segment

    glm::vec3 SegmentStart() const { return center - segment; }
    glm::vec3 SegmentEnd() const { return center + segment; }
    // Widened by kTouchTolerance, so that bounds tests never reject a touching pair.
    Aabb Bounds() const;

    static Shape Box(const glm::vec3& center, const glm::vec3& half,
                     const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    static Shape Sphere(const glm::vec3& center, float radius);
    static Shape Capsule(const glm::vec3& start, const glm::vec3& end, float radius);
};

// Places a local description with an object's world position, rotation and lossy scale. A box
// keeps its shape under any scale; a sphere takes the largest scale component, a capsule the
// largest across its axis for its radius (as the usual engines do).
Shape PlaceShape(const ShapeDesc& desc, const glm::vec3& position, const glm::quat& rotation,
                 const glm::vec3& scale);

}  // namespace engine
