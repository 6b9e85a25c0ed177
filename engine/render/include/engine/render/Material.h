#pragma once
// How a surface is drawn: shader by name, colour, main texture and its offset, draw order. Plain
// data that the game may change at any time, with or without a graphics device; names are
// resolved by the device when they change.
#include <glm/glm.hpp>

#include <string>

namespace engine {

struct Material {
    std::string shader = "Diffuse";
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // A content path ("textures/wall.png"), or a bare name for "textures/<name>.png"; empty for
    // plain white.
    std::string mainTexture;
    glm::vec2 mainTextureOffset{0.0f, 0.0f};
    // Below 2500 opaque (drawn nearest first, grouped by shader and texture); from 2500 on
    // blended, drawn after the opaque ones, farthest first.
    int renderQueue = 2000;

    bool operator==(const Material&) const = default;

    template <typename B>
    static void Reflect(B& b) {
        b.Field("shader", &Material::shader);
        b.Field("color", &Material::color);
        b.Field("mainTexture", &Material::mainTexture);
        b.Field("mainTextureOffset", &Material::mainTextureOffset);
        b.Field("renderQueue", &Material::renderQueue);
    }
};

}  // namespace engine
