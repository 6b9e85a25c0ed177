#pragma once
// What an object looks like: a material (shader by name, colour, main texture and its offset,
// draw order) on a renderer component.
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace engine {

struct Material {
    std::string shader = "Diffuse";
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string mainTexture;
    glm::vec2 mainTextureOffset{0.0f, 0.0f};
    int renderQueue = 2000;

    template <typename B>
    static void Reflect(B& b) {
        b.Field("shader", &Material::shader);
        b.Field("color", &Material::color);
        b.Field("mainTexture", &Material::mainTexture);
        b.Field("mainTextureOffset", &Material::mainTextureOffset);
        b.Field("renderQueue", &Material::renderQueue);
    }
};

class Renderer : public Component {
public:
    Material material;
    bool visible = true;

    static void Reflect(TypeBuilder<Renderer>& b) {
        b.Field("material", &Renderer::material);
        b.Field("visible", &Renderer::visible);
    }
};

// Draws a mesh from content by name ("box", "plane", "quad" ...), or the full screen for
// "screen", in front of everything (fades and flashes).
class MeshRenderer : public Renderer {
public:
    std::string mesh = "box";

    static void Reflect(TypeBuilder<MeshRenderer>& b) { b.Field("mesh", &MeshRenderer::mesh); }
};

}  // namespace engine
