#pragma once
// The look of a scene as a whole: the one directional light, ambient light, linear fog and the
// colour of the screen outside every camera's viewport. The most recently enabled one applies;
// without any, a plain daylight without fog.
// The shadow distance is the engine-wide setting the scenes choose: blob shadows farther than it
// from the camera are not drawn. The render quality level may shorten it or turn the shadows off.
#include <glm/glm.hpp>

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace engine {

class RenderSettings : public Component {
public:
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 0.0f;  // along the view direction
    float fogEndDistance = 300.0f;
    glm::vec4 ambientLight{0.35f, 0.35f, 0.35f, 1.0f};
    glm::vec3 lightDirection{-0.3f, -1.0f, 0.5f};  // the way the light travels
    glm::vec4 lightColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    static void Reflect(TypeBuilder<RenderSettings>& b);

    void OnEnable() override;
    void OnDisable() override;

    // The settings in force: the latest enabled component, else the defaults above.
    static const RenderSettings& current();

    // The distance in force: the scene's, within the quality level's limit.
    static float shadowDistance();
    static void SetShadowDistance(float distance);
    static constexpr float kDefaultShadowDistance = 50.0f;

private:
    size_t mSlot = static_cast<size_t>(-1);
};

}  // namespace engine
