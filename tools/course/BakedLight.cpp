/*
 * Multiplies a ground-to-sky blend by a sun and a shade factor; at most one of these two departs
 * from white, as they take opposite signs of one dot product.
 */
#include "tools/course/BakedLight.h"

namespace edo::course {

glm::vec3 BakedLight::Factor(const glm::vec3& normal, const Theme::Light& light) {
    // Sky above, street below, blended by how far the face looks up.
    const float up = glm::clamp((normal.y + 1.0f) * 0.5f, 0.0f, 1.0f);
    const glm::vec3 hemisphere = light.groundTint + (light.skyTint - light.groundTint) * up;
    // A zero vector cannot be normalized, so a theme with no sun direction gets a sun straight
    // overhead.
    const glm::vec3 toSun = glm::length(light.sunDirection) > 0.0f
                                ? -glm::normalize(light.sunDirection)
                                : glm::vec3(0.0f, 1.0f, 0.0f);
    const float facing = glm::dot(normal, toSun);
    const glm::vec3 sun =
        glm::vec3(1.0f) + (light.sunTint - glm::vec3(1.0f)) * glm::max(facing, 0.0f);
    const glm::vec3 shade =
        glm::vec3(1.0f) + (light.shadeTint - glm::vec3(1.0f)) * glm::max(-facing, 0.0f);
    return hemisphere * sun * shade;
}

}  // namespace edo::course
