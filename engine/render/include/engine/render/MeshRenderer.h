#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class Mesh;
class StaticBatch;

// Draws a mesh from the mesh library by name ("box", "plane", "quad" ...), or the full screen for
// "screen", in front of everything (fades and flashes) after every camera.
class MeshRenderer : public Renderer {
public:
    std::string mesh = "box";

    static void Reflect(TypeBuilder<MeshRenderer>& b) { b.Field("mesh", &MeshRenderer::mesh); }

    void OnEnable() override;
    void OnDisable() override;

    // Enabled mesh renderers on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& allEnabled();
    // Merged into a static batch, which draws it from then on.
    bool isBatched() const { return mBatch != nullptr; }

    // The mesh its name names now (null for an unknown name); looked up again only after the
    // name changed.
    const Mesh* ResolvedMesh();
    // Its simpler version for where it is drawn small, or null; resolved with ResolvedMesh.
    const Mesh* ResolvedFarMesh() {
        ResolvedMesh();
        return mResolved.farMesh;
    }

private:
    friend class DrawList;
    friend class StaticBatch;

    // What the names resolved to, and the names they were resolved from.
    struct Resolved {
        std::string meshName;
        const Mesh* mesh = nullptr;
        const Mesh* farMesh = nullptr;  // the shape's simpler version, if it has one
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
