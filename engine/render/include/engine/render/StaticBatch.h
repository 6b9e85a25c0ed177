#pragma once
// Marks a hierarchy whose mesh renderers never move: at their first frame they are merged, one
// mesh per material and layer, with their transforms baked in, so a whole block of scenery draws
// in a few calls. A merged renderer's mesh, material and pose are read once; hiding, disabling or
// destroying one merges the rest again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class StaticBatch : public Component {
public:
    struct Group {
        Material material;
        int layer = 0;
        std::unique_ptr<Mesh> mesh;  // in world space
        Bounds bounds;               // world space
        size_t members = 0;
        ShaderKind shader = ShaderKind::Diffuse;
        // The device's texture for the material, and which device it belongs to.
        int32_t texture = -1;
        uint32_t textureDevice = 0;
    };

    ~StaticBatch() override;
    void OnEnable() override;
    void OnDisable() override;

    // Merges now if it has not (or something changed since); the device calls it before drawing.
    void Build();
    bool isBuilt() const { return mBuilt; }
    const std::vector<Group>& groups() const { return mGroups; }
    // Whether a merged renderer was hidden or shown since, or the merged meshes' only copies went
    // with a context, so the groups are out of date.
    bool needsRebuild() const;
    // A merged renderer going away: the batch lets go of it and merges again before drawing.
    void Forget(MeshRenderer* r);

    static const std::vector<StaticBatch*>& allEnabled();

private:
    friend class DrawList;
    void Release();

    std::vector<Group> mGroups;
    std::vector<MeshRenderer*> mMembers;  // merged, or hidden at the merge and watched
    size_t mSlot = static_cast<size_t>(-1);
    bool mBuilt = false;
    bool mChanged = false;
    uint32_t mEpoch = 0;  // Mesh::remakeEpoch() of the merge
};

}  // namespace engine
