#pragma once
// Many still parts of one mesh and one material on one component, written in scene JSON as rows
// of numbers rather than as an object each, so that a backdrop of thousands of parts loads as a
// few components. Nothing about a part can be found, moved or collided with afterwards.
//
//   {"type": "PropSet", "mesh": "box", "material": {"shader": "Diffuse"},
//    "parts": [[x, y, z, sx, sy, sz, rx, ry, rz, r, g, b, a], ...]}
//
// A row is 13 numbers: the part's position and scale in the object's space, its rotation as
// Euler degrees read as an object's "rotation" is (z, then x, then y), and a colour multiplying
// the material's colour. A row of another length fails the load.
//
// Headless runs keep only the numbers. The first time a device draws the set it merges the
// parts, in the object's space, into one mesh per colour, or into a single mesh with the colours
// in its vertices for the shaders that read vertex colours and for plain opaque untextured
// "Diffuse" (drawn by DiffuseVertexColor); blended parts of one mesh keep their row order, so
// rows go farthest first. Opaque parts are laid out by cell (kCellSize along the set's longer
// side, x or z), and each mesh draws only its run of cells in view. The set is culled by the
// object's layer, active state and box, then a long mesh cell by cell; `visible` hides it.
//
// A set of "quad" or "box" parts marked `occluder` hides what lies behind its faces from a camera
// that culls by occlusion: its opaque parts' faces (rows of alpha 1, at least kMinOccluderSide
// on each side) are drawn into the camera's OcclusionBuffer before its draws are listed. Only
// for faces drawn solid: the material must be opaque and keep every pixel.
//
// Sets of the same mesh, shader and rows (the copies of one template) share their merged
// meshes, made once however many copies there are, so that the device can draw the copies of a
// mesh and material in one instanced call.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderKind.h"

namespace engine {

struct MergedProps;

// The rows of a set, kept flat: row i is values[i * kSize ... i * kSize + kSize - 1].
struct PropRows {
    static constexpr size_t kSize = 13;
    std::vector<float> values;

    size_t count() const { return values.size() / kSize; }
    const float* row(size_t i) const { return values.data() + i * kSize; }
    void Add(const glm::vec3& position, const glm::vec3& scale, const glm::vec3& eulerDegrees,
             const glm::vec4& color);
};

template <>
struct FieldTraits<PropRows> {
    static bool Read(PropRows& out, const nlohmann::json& j, LoadContext& ctx);
    static void Copy(PropRows& d, const PropRows& s, CloneContext&) { d = s; }
};

// One cell's run of a merged mesh's indices, and the box around its parts (object space).
struct PropCell {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Bounds bounds;
    // The widest of its parts across the shape's x and z, in the object's space: how near the
    // cell may come before its parts must be drawn in full rather than in their far version.
    float width = 0.0f;
};

class PropSet : public Renderer {
public:
    struct Group {
        Material material;  // the set's, times the group's colour where vertices hold none
        std::shared_ptr<const Mesh> mesh;  // in the object's space; shared with equal sets
        glm::vec4 partColor{1.0f};         // the rows' colour, where the vertices do not hold it
        ShaderKind shader = ShaderKind::Diffuse;
        // Plain Diffuse rows with their colours in the vertices (partColor is white).
        bool colorsInVertices = false;
        // The device's texture for the material, and which device it belongs to.
        int32_t texture = -1;
        uint32_t textureDevice = 0;
        // The mesh's cells in order, where the set is longer than a cell; else empty.
        std::vector<PropCell> cells;
        // The same rows merged from the shape's far version (MeshLibrary::FarVersion), cell for
        // cell as `cells`, drawn where the parts are small on screen; null if the shape has none.
        std::shared_ptr<const Mesh> farMesh;
        std::vector<PropCell> farCells;
        float width = 0.0f;  // the widest part, as PropCell::width
    };

    // Opaque sets longer than this along x or z (in the object's space) lay their merged meshes
    // out cell by cell (cells of this length along their longer side), so that a set running
    // along a whole course draws only the run of cells in view rather than the whole of it
    // wherever any part is in view.
    static constexpr float kCellSize = 64.0f;

    std::string mesh = "box";
    PropRows parts;
    bool occluder = false;

    // Faces narrower than this either way occlude nothing worth the test.
    static constexpr float kMinOccluderSide = 1.0f;

    // One face that may occlude, in the object's space: corners clockwise seen from its front,
    // and the sphere around it.
    struct OccluderFace {
        glm::vec3 corners[4];
        glm::vec3 centre;
        float radius;
    };

    static void Reflect(TypeBuilder<PropSet>& b) {
        b.Field("mesh", &PropSet::mesh);
        b.Field("parts", &PropSet::parts);
        b.Field("occluder", &PropSet::occluder);
    }

    ~PropSet() override;
    void OnEnable() override;
    void OnDisable() override;

    // Enabled sets on active objects, in no particular order.
    static const std::vector<PropSet*>& allEnabled();

    // Brings the meshes up to date before a draw: merges the parts the first time, and again
    // after the mesh name or the material (other than its colour) changed; a new colour only
    // recolours, so a fade costs no merge. A change to `parts` is seen after Invalidate(). Merged
    // meshes whose only copy a lost context held are merged again.
    void Prepare();
    void Invalidate() { mBuilt = false; }
    // Merges the parts now.
    void Build();
    const std::vector<Group>& groups() const { return mGroups; }
    // Around every part, in the object's space; empty before Build.
    const Bounds& bounds() const { return mBounds; }

    // The faces that occlude, made by Build; empty unless the set may occlude.
    const std::vector<OccluderFace>& occluderFaces() const { return mOccluderFaces; }

    // Merges made and still held by some set: for tests of the sharing.
    static size_t sharedMergeCount();

private:
    friend class DrawList;

    std::vector<Group> mGroups;
    std::vector<OccluderFace> mOccluderFaces;
    std::shared_ptr<const MergedProps> mMerged;     // what the groups' meshes came from
    std::shared_ptr<const MergedProps> mFarMerged;  // and their far versions
    Bounds mBounds;
    std::string mBuiltMesh;
    Material mBuiltMaterial;
    ShaderKind mBuiltShader = ShaderKind::Diffuse;
    bool mBuiltPlain = false;  // merged by vertex colour, which only an opaque colour allows
    size_t mSlot = static_cast<size_t>(-1);
    bool mBuilt = false;
    uint32_t mBuiltEpoch = 0;  // Mesh::remakeEpoch() of the merge
};

}  // namespace engine
