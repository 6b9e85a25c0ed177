#pragma once
// What an object looks like: a material (shader by name, colour, main texture and its offset,
// draw order) on a renderer component. Plain data that the game may change at any time, with or
// without a graphics device; names are resolved by the device when they change.
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class Mesh;
class StaticBatch;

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

class Renderer : public Component {
public:
    Material material;
    bool visible = true;
    // A blob shadow: not drawn farther from the camera than the shadow distance.
    bool blobShadow = false;

    static void Reflect(TypeBuilder<Renderer>& b) {
        b.Field("material", &Renderer::material);
        b.Field("visible", &Renderer::visible);
        b.Field("blobShadow", &Renderer::blobShadow);
    }
};

// Draws a mesh from the mesh library by name ("box", "plane", "quad" ...), or the full screen for
// "screen", in front of everything (fades and flashes) after every camera.
class MeshRenderer : public Renderer {
public:
    std::string mesh = "box";

    static void Reflect(TypeBuilder<MeshRenderer>& b) { b.Field("mesh", &MeshRenderer::mesh); }

    void OnEnable() override;
    void OnDisable() override;

    // Enabled mesh renderers on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& Enabled();
    // Merged into a static batch, which draws it from then on.
    bool isBatched() const { return mBatch != nullptr; }

    // The mesh its name names now (null for an unknown name); looked up again only after the
    // name changed.
    const Mesh* ResolvedMesh();

private:
    friend class GraphicsDevice;
    friend class StaticBatch;

    // What the names resolved to, and the names they were resolved from.
    struct Resolved {
        std::string meshName;
        const Mesh* mesh = nullptr;
        bool meshDone = false;
        std::string shaderName;
        ShaderKind shader = ShaderKind::Diffuse;
        bool shaderDone = false;
        std::string textureName;
        uint32_t textureDevice = 0;
        int32_t texture = -1;
    };
    Resolved mResolved;
    size_t mSlot = static_cast<size_t>(-1);
    StaticBatch* mBatch = nullptr;
    bool mWasVisible = true;  // at the merge
};

}  // namespace engine
