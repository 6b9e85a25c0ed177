#pragma once
// The light baked into the colours of a block's faces: sky over up faces, the street's warm
// bounce under down faces, the stage's sun tint on faces turned to the sun and its shade tint on
// those turned away, and darker bands where walls meet the street and under eaves. The renderer
// multiplies vertex colours for nothing, so this light costs no time at run time; the stage's
// own light still falls on top of it.
#include <glm/glm.hpp>

#include "tools/course/Theme.h"

namespace edo::course {

class BakedLight {
public:
    // The band at the foot of a wall standing on the street: at most this high, and at most
    // this share of the wall's height.
    static constexpr float kFootHeight = 0.6f;
    static constexpr float kFootShare = 0.35f;
    static constexpr float kFootShade = 0.7f;
    // The band under eaves.
    static constexpr float kEaveHeight = 0.5f;
    static constexpr float kEaveShade = 0.78f;

    // The factor on a face's colour by its outward normal (unit length).
    static glm::vec3 Factor(const glm::vec3& normal, const Theme::Light& light);
    // A colour lit by a factor, kept within what a vertex holds.
    static glm::vec3 Apply(const glm::vec3& colour, const glm::vec3& factor) {
        return glm::clamp(colour * factor, 0.0f, 1.0f);
    }
};

}  // namespace edo::course
