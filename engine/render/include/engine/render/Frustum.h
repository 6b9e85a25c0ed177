#pragma once
// The six planes of a view volume, taken from a view-projection matrix, for culling boxes.
#include <glm/glm.hpp>

#include <array>

#include "engine/render/Bounds.h"

namespace engine {

class Frustum {
public:
    // For GL's clip volume (-w <= x, y, z <= w).
    explicit Frustum(const glm::mat4& viewProjection);
    // False only when the box lies wholly outside one plane; a box near a corner may pass.
    bool Intersects(const Bounds& b) const;

private:
    std::array<glm::vec4, 6> mPlanes;  // inside where dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace engine
