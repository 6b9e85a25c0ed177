#pragma once
// What one camera draws, in the order it draws it, worked out without GL: the enabled static
// batches, prop sets and mesh renderers on the camera's layers whose world boxes touch its view
// volume, less the blob shadows beyond the shadow distance. Queues below 2500 draw first, by
// queue, then nearest first whatever their shader or texture (fewer pixels shaded twice), then
// list order; the rest by queue, then farthest first, then list order, so blended surfaces
// cover what lies behind them. An opaque draw's depth is the view depth of its world box's
// nearest point, a flat box's (floors, the ground) of its farthest, so that floors go after
// what stands on them; a blended draw's is the view depth of the box's centre.
//
// Opaque prop-set draws of one mesh (the shared merges of a template's copies), one material
// colour, shader, texture and winding become one draw of many instances, each with its own
// model matrix, sorted by its nearest instance: with depth testing the pixels are the same as
// one draw each. Blended draws are never joined, since their order shows.
//
// Textures are the device's: the list asks it for a name's slot and for the handle a slot
// draws with, and sorts by that handle. A list keeps its capacity, so a warm frame allocates
// nothing.
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/OcclusionBuffer.h"
#include "engine/render/ShaderKind.h"

namespace engine {

class Camera;
class Frustum;
class Mesh;
class MeshRenderer;
struct Material;

class DrawList {
public:
    static constexpr int kFirstBlendedQueue = 2500;
    // A shape with a far version (MeshLibrary::FarVersion) draws it where the shape is narrower
    // than this share of the view's height: about 22 pixels of a 720-line view, 32 of 1080,
    // where twelve sides for a round are within about half a pixel of 24.
    static constexpr float kFarSize = 0.03f;

    struct Draw {
        const Mesh* mesh;
        glm::mat4 model;  // the first instance's
        const Material* material;
        ShaderKind shader;
        uint32_t texture;  // the handle of the texture's slot
        // The instances' model matrices are instanceModel(firstInstance ...); one instance
        // draws with `model` alone.
        uint32_t instanceCount = 1;
        uint32_t firstInstance = 0;
        // A run of the mesh's indices (a prop set's cells in view); indexCount 0 draws it all.
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        // Opaque, of one instance, and in the way from the eye to the camera's focus: drawn
        // thinned near the line of sight (focusInView).
        bool faded = false;
    };

    // Whether a box, grown by `radius`, is cut by the segment from `eye` to `focus`, with part
    // of it nearer the eye than `margin` before the focus: scenery that could hide the focus.
    static bool InTheWay(const Bounds& box, const glm::vec3& eye, const glm::vec3& focus,
                         float radius, float margin);

    // A device's textures as the list sees them.
    class Textures {
    public:
        virtual ~Textures() = default;
        // The device whose slots components remember; another device resolves them again.
        virtual uint32_t owner() const = 0;
        // The slot of a material's texture name, loaded the first time; an empty or missing
        // name has the plain white one.
        virtual int32_t Slot(const std::string& name) = 0;
        // What a draw with that slot carries and is sorted by.
        virtual uint32_t Handle(int32_t slot) const = 0;
    };

    // Once a frame before the cameras: merges the static batches and visible prop sets that need
    // it, and finds their textures' slots for this device.
    static void Prepare(Textures& textures);

    // Replaces the list with what the camera draws into a viewport of that width / height.
    void Collect(const Camera& camera, float aspect, Textures& textures);
    // Replaces the list with the visible "screen" meshes, by queue, then list order; they have
    // no view, so nothing is culled.
    void CollectScreen(Textures& textures);

    size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    // The i-th draw in drawing order.
    const Draw& operator[](size_t i) const { return mDraws[mItems[i].draw]; }
    // An instanced draw's model matrices, firstInstance to firstInstance + instanceCount - 1.
    const glm::mat4& instanceModel(size_t i) const { return mInstanceModels[i]; }
    // Batch groups, prop sets, prop cells and renderers outside the view volume in the last
    // Collect.
    int culled() const { return mCulled; }
    // Of those, the ones wholly behind the occluding faces (a camera that culls by occlusion).
    int occluded() const { return mOccluded; }
    // The occluding faces drawn into the last Collect's occlusion picture.
    const OcclusionBuffer& occlusion() const { return mOcclusion; }
    // The camera's matrices of the last Collect (identity for the screen).
    const glm::mat4& view() const { return mView; }
    const glm::mat4& viewProjection() const { return mViewProjection; }
    // For faded draws: the focus in camera space and the thinned zone's radius (w), and how far
    // along the line of sight from the eye (0) to the focus (1) the thinning reaches.
    const glm::vec4& focusInView() const { return mFocusInView; }
    float fadeEnd() const { return mFadeEnd; }

private:
    struct Item {
        uint64_t key;
        uint32_t draw;
        // Equal keys go in the order found, so that what the view culls cannot reorder the
        // rest: two opaque surfaces meeting at one depth show whichever draws last.
        bool operator<(const Item& o) const { return key != o.key ? key < o.key : draw < o.draw; }
    };

    // A renderer's shader and texture, resolved again only when its names change or another
    // device draws it.
    static ShaderKind ShaderFor(MeshRenderer& r);
    static uint32_t TextureFor(MeshRenderer& r, Textures& textures);
    void Clear();
    void Add(const Mesh* mesh, const glm::mat4& model, const Material* material, ShaderKind shader,
             uint32_t texture, const Bounds& bounds);
    // As Add, joining an earlier draw of the same mesh and look where there is one.
    void AddInstance(const Mesh* mesh, const glm::mat4& model, const Material* material,
                     ShaderKind shader, uint32_t texture, const Bounds& bounds);
    // Where a mesh's chain starts in mByMesh, or the empty slot it would take.
    size_t MeshSlot(const Mesh* mesh) const;
    bool MayThin(int layer) const {
        return mFocusOn && layer >= 0 && layer < 32 &&
               ((static_cast<uint32_t>(mThinnedLayers) >> layer) & 1u);
    }
    // Draws the occluding prop sets' faces near the eye into mOcclusion.
    void DrawOccluders(const Camera& camera, const Frustum& frustum);
    // Whether something this wide (world units) at the box is narrower on screen than kFarSize.
    bool Far(const Bounds& box, float width) const;
    // Wholly behind the occluding faces (when the camera culls by occlusion); counts it if so.
    bool Occluded(const Bounds& box);
    // In view: inside the frustum and not wholly behind an occluder; counts what is not.
    bool Seen(const Frustum& frustum, const Bounds& box);
    // Lays the instances of each joined draw side by side.
    void GatherInstances();

    std::vector<Draw> mDraws;  // in the order they were found
    std::vector<Item> mItems;  // sorted
    // Joining: draws that may take instances, by mesh, in an open-addressed table of draw
    // indices (kNone empty); draws of one mesh chained through mNextOfMesh.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr uint32_t kNotJoined = 0xFFFFFFFEu;  // in mNextOfMesh: a draw of its own
    std::vector<uint32_t> mByMesh;
    size_t mByMeshUsed = 0;
    std::vector<uint32_t> mNextOfMesh;  // per draw
    std::vector<float> mDepths;         // per draw: its nearest instance
    struct Instance {
        uint32_t draw;
        glm::mat4 model;
    };
    std::vector<Instance> mInstances;        // as found
    std::vector<glm::mat4> mInstanceModels;  // by draw
    std::vector<uint32_t> mFill;             // per draw, while gathering
    glm::mat4 mView{1.0f}, mViewProjection{1.0f};
    glm::vec4 mDepthRow{0.0f};  // view depth = dot(row, point)
    // The camera's focus of the last Collect, if it has one.
    bool mFocusOn = false;
    glm::vec3 mEye{0.0f}, mFocus{0.0f};
    float mFocusRadius = 0.0f, mFocusMargin = 0.0f;
    int mThinnedLayers = 0;
    bool mMayThin = false;  // the source being added is on a thinned layer
    glm::vec4 mFocusInView{0.0f};
    float mFadeEnd = 0.0f;
    int mCulled = 0;
    int mOccluded = 0;
    // A width times this is the depth beyond which it is narrower than kFarSize on screen; 0 for
    // a view that draws nothing far (orthographic).
    float mFarScale = 0.0f;
    bool mOcclusionOn = false;
    OcclusionBuffer mOcclusion;
};

}  // namespace engine
