#pragma once
// A transform's position, rotation and scale as plain words, compared bit for bit: the same bits
// are the same pose, so telling whether a collider moved costs a few word compares instead of
// recomputing its world pose.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <bit>
#include <cstdint>

#include "engine/core/Transform.h"

namespace engine {

struct TransformPose {  // no padding: compared bit for bit
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    // Field by field and in place, word by word: a pose assembled on the stack and read back
    // whole stalls the loads, and so do words split out of wider loads.
    bool SameAs(const TransformPose& o) const {
        return (Differ(position, o.position) | Differ(rotation, o.rotation) |
                Differ(scale, o.scale)) == 0;
    }
    bool SameAsLocalOf(const Transform& t) const {
        return (Differ(t.localPosition(), position) | Differ(t.localRotation(), rotation) |
                Differ(t.localScale(), scale)) == 0;
    }

    // The local pose sits a little way into a Transform and may straddle two lines.
    static void Prefetch(const Transform* t) {
        __builtin_prefetch(t);
        __builtin_prefetch(reinterpret_cast<const char*>(t) + 64);
    }

private:
    // Nonzero when the bits differ: a few word compares instead of a branch per float.
    static uint32_t Differ(float a, float b) {
        return std::bit_cast<uint32_t>(a) ^ std::bit_cast<uint32_t>(b);
    }
    static uint32_t Differ(const glm::vec3& a, const glm::vec3& b) {
        return Differ(a.x, b.x) | Differ(a.y, b.y) | Differ(a.z, b.z);
    }
    static uint32_t Differ(const glm::quat& a, const glm::quat& b) {
        return Differ(a.x, b.x) | Differ(a.y, b.y) | Differ(a.z, b.z) | Differ(a.w, b.w);
    }
};
static_assert(sizeof(TransformPose) == 10 * sizeof(float));

}  // namespace engine
