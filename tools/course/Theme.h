#pragma once
// A stage's look (its theme.json): eleven palette colours, whether the stage is at night, and
// the light the course tool bakes into the colours of its scenery.
#include <glm/glm.hpp>

#include <string>
#include <string_view>

#include "tools/course/Diagnostic.h"

namespace edo::course {

struct Theme {
    glm::vec3 street{0.55f, 0.45f, 0.33f};
    glm::vec3 plaster{0.93f, 0.9f, 0.82f};
    glm::vec3 wood{0.36f, 0.22f, 0.13f};
    glm::vec3 roof{0.25f, 0.27f, 0.32f};
    glm::vec3 stone{0.55f, 0.55f, 0.52f};
    glm::vec3 water{0.2f, 0.38f, 0.5f};
    glm::vec3 bridge{0.6f, 0.2f, 0.12f};
    glm::vec3 accent{0.75f, 0.18f, 0.12f};
    glm::vec3 curtain{0.16f, 0.22f, 0.45f};
    glm::vec3 lantern{1.0f, 0.8f, 0.45f};
    glm::vec3 foliage{0.22f, 0.38f, 0.2f};
    bool night = false;

    // The baked light: the sun's direction (the way its light travels, as the stage scene's
    // light), the tints of faces turned to it and away from it, of the sky over up faces and of
    // the warm bounce from the street under down faces.
    struct Light {
        glm::vec3 sunDirection{-0.35f, -0.85f, 0.4f};
        glm::vec3 sunTint{1.06f, 1.0f, 0.9f};
        glm::vec3 shadeTint{0.86f, 0.9f, 1.0f};
        glm::vec3 skyTint{1.0f, 1.02f, 1.06f};
        glm::vec3 groundTint{0.74f, 0.66f, 0.58f};
    };
    Light light;

    // False, with diagnostics, when the file is not a complete theme.
    static bool Parse(const std::string& file, std::string_view text, Theme& out,
                      Diagnostics& diags);
};

}  // namespace edo::course
