#include "engine/render/DrawList.h"

#include <algorithm>
#include <bit>

#include "Shader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropSet.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace engine {
namespace {

// A key, high bits first: 13 of queue, then for opaque draws 32 of depth; for blended ones 32 of
// inverted depth and 19 of sequence. Opaque draws go nearest first whatever their shader or
// texture: what is drawn first hides what lies behind it before that is shaded, and a software
// rasteriser spends most of a frame shading; changing program or texture costs far less.
uint64_t QueueBits(int queue) {
    return static_cast<uint64_t>(std::clamp(queue, 0, 8191)) << 51;
}

// Non-negative floats order as their bit patterns do; anything behind the eye counts as at it.
uint32_t DepthBits(float depth) {
    return std::bit_cast<uint32_t>(std::max(depth, 0.0f));
}

uint64_t OpaqueKey(int queue, float depth) {
    return QueueBits(queue) | static_cast<uint64_t>(DepthBits(depth)) << 19;
}

// The view depth an opaque draw sorts by: its box's nearest point, so that what stands nearest
// goes first. A flat box (a floor, the ground, a spread of low roofs) sorts by its farthest
// point instead: its nearest point lies under the eye, and drawn first it would be shaded all
// over and then covered again by everything standing on it. Sorting every box by its centre, or
// by its nearest point alone, drew the ground under a whole course first and wrote each pixel
// of a mid-lap frame 1.3 to 1.6 times as often.
// Height under a quarter of the larger side: a floor, the ground, a spread of low roofs.
bool IsFlat(const Bounds& b) {
    const glm::vec3 size = b.size();
    return size.y < 0.25f * std::max(size.x, size.z);
}

float SortDepth(const glm::vec4& depthRow, const Bounds& b) {
    const float centre = glm::dot(depthRow, glm::vec4(b.center(), 1.0f));
    const glm::vec3 size = b.size();
    const float reach = 0.5f * (std::abs(depthRow.x) * size.x + std::abs(depthRow.y) * size.y +
                                std::abs(depthRow.z) * size.z);
    return IsFlat(b) ? centre + reach : centre - reach;
}

uint64_t BlendedKey(int queue, float depth, uint32_t sequence) {
    return QueueBits(queue) | static_cast<uint64_t>(~DepthBits(depth)) << 19 |
           (sequence & 0x7FFFFu);
}

template <typename Group>
void ResolveGroupTextures(std::vector<Group>& groups, DrawList::Textures& textures) {
    for (Group& g : groups) {
        if (g.textureDevice == textures.owner()) continue;
        g.texture = textures.Slot(g.material.mainTexture);
        g.textureDevice = textures.owner();
    }
}

}  // namespace

ShaderKind DrawList::ShaderFor(MeshRenderer& r) {
    auto& res = r.mResolved;
    if (!res.shaderDone || res.shaderName != r.material.shader) {
        res.shaderName = r.material.shader;
        res.shader = Shader::Resolve(res.shaderName);
        res.shaderDone = true;
    }
    return res.shader;
}

uint32_t DrawList::TextureFor(MeshRenderer& r, Textures& textures) {
    auto& res = r.mResolved;
    if (res.textureDevice != textures.owner() || res.textureName != r.material.mainTexture) {
        res.textureName = r.material.mainTexture;
        res.texture = textures.Slot(res.textureName);
        res.textureDevice = textures.owner();
    }
    return textures.Handle(res.texture);
}

void DrawList::Prepare(Textures& textures) {
    for (StaticBatch* b : StaticBatch::allEnabled()) {
        if (b->needsRebuild()) b->Build();
        ResolveGroupTextures(b->mGroups, textures);
    }
    for (PropSet* s : PropSet::allEnabled()) {
        if (!s->visible) continue;
        s->Prepare();
        ResolveGroupTextures(s->mGroups, textures);
    }
}

void DrawList::Clear() {
    mDraws.clear();
    mItems.clear();
    mNextOfMesh.clear();
    mDepths.clear();
    mInstances.clear();
    mInstanceModels.clear();
    if (mByMeshUsed) std::fill(mByMesh.begin(), mByMesh.end(), kNone);
    mByMeshUsed = 0;
    mCulled = 0;
    mOccluded = 0;
    mOcclusionOn = false;
}

bool DrawList::Far(const Bounds& box, float width) const {
    if (mFarScale <= 0.0f || box.empty()) return false;
    // The box's nearest view depth: its centre's less its half-extents along the view.
    const glm::vec3 row(mDepthRow);
    const float nearest = glm::dot(row, box.center()) + mDepthRow.w -
                          glm::dot(glm::abs(row), (box.max - box.min) * 0.5f);
    return nearest > width * mFarScale;
}

bool DrawList::Occluded(const Bounds& box) {
    if (!mOcclusionOn || !mOcclusion.Hidden(box)) return false;
    ++mCulled;
    ++mOccluded;
    return true;
}

bool DrawList::Seen(const Frustum& frustum, const Bounds& box) {
    if (!frustum.Intersects(box)) {
        ++mCulled;
        return false;
    }
    return !Occluded(box);
}

void DrawList::DrawOccluders(const Camera& camera, const Frustum& frustum) {
    const float range = camera.occluderRange;
    for (const PropSet* s : PropSet::allEnabled()) {
        if (!s->visible || s->mOccluderFaces.empty() || s->mGroups.empty()) continue;
        const int layer = s->gameObject()->layer();
        if (!camera.DrawsLayer(layer)) continue;
        const glm::mat4 model = s->transform().localToWorldMatrix();
        if (!frustum.Intersects(s->mBounds.Transformed(model))) continue;
        // A face in the way of the focus is drawn thinned, and what lies behind it shows.
        const bool mayThin = MayThin(layer);
        const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
        for (const PropSet::OccluderFace& f : s->mOccluderFaces) {
            const glm::vec3 centre(model * glm::vec4(f.centre, 1.0f));
            if (glm::distance(centre, mEye) - f.radius > range) continue;
            glm::vec3 c[4];
            Bounds box;
            for (int k = 0; k < 4; ++k) {
                c[k] = glm::vec3(model * glm::vec4(f.corners[mirrored ? (4 - k) % 4 : k], 1.0f));
                box.Encapsulate(c[k]);
            }
            if (mayThin && InTheWay(box, mEye, mFocus, mFocusRadius, mFocusMargin)) continue;
            mOcclusion.AddFace(c[0], c[1], c[2], c[3]);
        }
    }
}

bool DrawList::InTheWay(const Bounds& box, const glm::vec3& eye, const glm::vec3& focus,
                        float radius, float margin) {
    // A floor (low beside both of its sides) lies under the line of sight: thinning the ground
    // under a whole course shaded all of it without the depth test's early rejection (a
    // program that discards tests depth late), a fifth of the course pass at the start.
    const glm::vec3 size = box.size();
    if (box.empty() || size.y < 0.25f * std::min(size.x, size.z)) return false;
    const glm::vec3 lo = box.min - radius, hi = box.max + radius;
    const glm::vec3 along = focus - eye;
    const float length = glm::length(along);
    if (length <= margin) return false;
    // Some of the box itself must come before the zone's end along the line: a box grown by
    // the radius reaches back from the focus (the one the camera follows stands there).
    const glm::vec3 dir = along / length;
    const glm::vec3 half = box.size() * 0.5f;
    const float nearest =
        glm::dot(box.center() - eye, dir) -
        (std::abs(dir.x) * half.x + std::abs(dir.y) * half.y + std::abs(dir.z) * half.z);
    if (nearest >= length - margin) return false;
    // The part of the segment that counts ends `margin` before the focus.
    const float end = 1.0f - margin / length;
    float t0 = 0.0f, t1 = end;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(along[a]) < 1e-6f) {
            if (eye[a] < lo[a] || eye[a] > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - eye[a]) / along[a], tb = (hi[a] - eye[a]) / along[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

void DrawList::Add(const Mesh* mesh, const glm::mat4& model, const Material* material,
                   ShaderKind shader, uint32_t texture, const Bounds& bounds) {
    const bool opaque = material->renderQueue < kFirstBlendedQueue;
    const float depth = opaque ? SortDepth(mDepthRow, bounds)
                               : glm::dot(mDepthRow, glm::vec4(bounds.center(), 1.0f));
    const auto index = static_cast<uint32_t>(mDraws.size());
    mDraws.push_back({mesh, model, material, shader, texture});
    mDraws.back().faded =
        opaque && mMayThin && InTheWay(bounds, mEye, mFocus, mFocusRadius, mFocusMargin);
    mNextOfMesh.push_back(kNotJoined);
    mDepths.push_back(depth);
    const uint64_t key = opaque ? OpaqueKey(material->renderQueue, depth)
                                : BlendedKey(material->renderQueue, depth, index);
    mItems.push_back({key, index});
}

size_t DrawList::MeshSlot(const Mesh* mesh) const {
    const size_t mask = mByMesh.size() - 1;
    const auto bits = reinterpret_cast<uintptr_t>(mesh);
    size_t h =
        static_cast<size_t>((static_cast<uint64_t>(bits) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (mByMesh[h] != kNone && mDraws[mByMesh[h]].mesh != mesh)
        h = (h + 1) & mask;
    return h;
}

void DrawList::AddInstance(const Mesh* mesh, const glm::mat4& model, const Material* material,
                           ShaderKind shader, uint32_t texture, const Bounds& bounds) {
    if (material->renderQueue >= kFirstBlendedQueue) {
        Add(mesh, model, material, shader, texture, bounds);
        return;
    }
    // At most half full, so a probe ends soon; grown (and filled again) only as a scene needs.
    if ((mByMeshUsed + 1) * 2 > mByMesh.size()) {
        mByMesh.assign(std::max<size_t>(64, mByMesh.size() * 2), kNone);
        // The newest draw of a mesh heads its chain.
        for (size_t i = mDraws.size(); i-- > 0;) {
            if (mNextOfMesh[i] == kNotJoined) continue;
            const size_t slot = MeshSlot(mDraws[i].mesh);
            if (mByMesh[slot] == kNone) mByMesh[slot] = static_cast<uint32_t>(i);
        }
    }
    // A copy in the way draws alone, thinned.
    if (mMayThin && InTheWay(bounds, mEye, mFocus, mFocusRadius, mFocusMargin)) {
        Add(mesh, model, material, shader, texture, bounds);
        return;
    }
    const size_t slot = MeshSlot(mesh);
    const uint32_t head = mByMesh[slot];
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    const float depth = SortDepth(mDepthRow, bounds);
    for (uint32_t i = head; i != kNone; i = mNextOfMesh[i]) {
        Draw& d = mDraws[i];
        if (d.shader != shader || d.texture != texture || d.material->color != material->color ||
            d.material->mainTextureOffset != material->mainTextureOffset ||
            d.material->renderQueue != material->renderQueue ||
            (glm::determinant(glm::mat3(d.model)) < 0.0f) != mirrored)
            continue;
        ++d.instanceCount;
        mInstances.push_back({i, model});
        if (depth < mDepths[i]) {
            mDepths[i] = depth;
            mItems[i].key = OpaqueKey(material->renderQueue, depth);
        }
        return;
    }
    const auto index = static_cast<uint32_t>(mDraws.size());
    Add(mesh, model, material, shader, texture, bounds);
    mInstances.push_back({index, model});
    mNextOfMesh[index] = head;
    if (head == kNone) ++mByMeshUsed;
    mByMesh[slot] = index;
}

void DrawList::GatherInstances() {
    uint32_t count = 0;
    for (Draw& d : mDraws) {
        if (d.instanceCount < 2) continue;
        d.firstInstance = count;
        count += d.instanceCount;
    }
    if (count == 0) return;
    mInstanceModels.resize(count);
    mFill.assign(mDraws.size(), 0);
    for (const Instance& in : mInstances) {
        const Draw& d = mDraws[in.draw];
        if (d.instanceCount < 2) continue;
        mInstanceModels[d.firstInstance + mFill[in.draw]++] = in.model;
    }
}

void DrawList::Collect(const Camera& camera, float aspect, Textures& textures) {
    Clear();
    mView = camera.ViewMatrix();
    const glm::mat4 projection = camera.ProjectionMatrix(aspect);
    mViewProjection = projection * mView;
    const Frustum frustum(mViewProjection);
    mDepthRow = glm::vec4(mView[0][2], mView[1][2], mView[2][2], mView[3][2]);
    const glm::vec3 eye = camera.transform().position();
    mFocusOn = camera.hasFocus();
    mEye = eye;
    mFocus = camera.focus();
    mFocusRadius = camera.focusRadius;
    mFocusMargin = camera.focusMargin;
    mThinnedLayers = camera.thinnedLayers;
    if (mFocusOn) {
        mFocusInView = glm::vec4(glm::vec3(mView * glm::vec4(mFocus, 1.0f)), mFocusRadius);
        const float length = glm::length(glm::vec3(mFocusInView));
        mFadeEnd = length > mFocusMargin ? 1.0f - mFocusMargin / length : 0.0f;
    }
    const float shadowDistance = RenderSettings::shadowDistance();
    mFarScale = camera.orthographic ? 0.0f : projection[1][1] / (2.0f * kFarSize);
    if (camera.occlusionCulling && !camera.orthographic) {
        mOcclusion.Begin(mViewProjection, aspect, camera.nearClipPlane);
        DrawOccluders(camera, frustum);
        mOcclusionOn = !mOcclusion.empty();
    }

    for (StaticBatch* b : StaticBatch::allEnabled()) {
        for (const StaticBatch::Group& g : b->mGroups) {
            if (!camera.DrawsLayer(g.layer)) continue;
            mMayThin = MayThin(g.layer);
            if (!Seen(frustum, g.bounds)) continue;
            Add(g.mesh.get(), glm::mat4(1.0f), &g.material, g.shader, textures.Handle(g.texture),
                g.bounds);
        }
    }
    for (PropSet* s : PropSet::allEnabled()) {
        if (!s->visible || s->mGroups.empty()) continue;
        if (!camera.DrawsLayer(s->gameObject()->layer())) continue;
        mMayThin = MayThin(s->gameObject()->layer());
        const glm::mat4 model = s->transform().localToWorldMatrix();
        if (!Seen(frustum, s->mBounds.Transformed(model))) continue;
        // Widths in the object's space, times its largest scale.
        const glm::mat3 linear(model);
        const float scale =
            std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        for (const PropSet::Group& g : s->mGroups) {
            const uint32_t texture = textures.Handle(g.texture);
            if (g.cells.empty()) {
                const Bounds bounds = g.mesh->bounds.Transformed(model);
                // A set's other groups may lie elsewhere (one colour here, one there).
                if (s->mGroups.size() > 1 && Occluded(bounds)) continue;
                const bool far = g.farMesh && Far(bounds, g.width * scale);
                AddInstance(far ? g.farMesh.get() : g.mesh.get(), model, &g.material, g.shader,
                            texture, bounds);
                continue;
            }
            // A mesh laid out cell by cell: each run of neighbouring cells in view, all near or
            // all far, is one draw of its indices, and the whole mesh where every cell is in view
            // alike.
            const size_t cellCount = g.cells.size();
            const auto farAt = [&](size_t i, const Bounds& b) {
                return g.farMesh && Far(b, g.cells[i].width * scale);
            };
            size_t i = 0;
            while (i < cellCount) {
                const Bounds b = g.cells[i].bounds.Transformed(model);
                if (!Seen(frustum, b)) {
                    ++i;
                    continue;
                }
                const bool far = farAt(i, b);
                const size_t first = i;
                Bounds run = b;
                size_t end = ++i;  // one past the run's last cell
                while (i < cellCount) {
                    const Bounds next = g.cells[i].bounds.Transformed(model);
                    if (!Seen(frustum, next)) {
                        ++i;
                        break;
                    }
                    if (farAt(i, next) != far) break;  // in view: it starts the next run
                    run.Encapsulate(next);
                    end = ++i;
                }
                const Mesh* mesh = far ? g.farMesh.get() : g.mesh.get();
                const std::vector<PropCell>& cells = far ? g.farCells : g.cells;
                if (first == 0 && end == cellCount) {
                    AddInstance(mesh, model, &g.material, g.shader, texture,
                                mesh->bounds.Transformed(model));
                    break;
                }
                Add(mesh, model, &g.material, g.shader, texture, run);
                Draw& d = mDraws.back();
                d.firstIndex = cells[first].firstIndex;
                d.indexCount = cells[end - 1].firstIndex + cells[end - 1].indexCount - d.firstIndex;
            }
        }
    }
    for (MeshRenderer* mr : MeshRenderer::allEnabled()) {
        if (!mr->visible || mr->mBatch) continue;
        const Mesh* mesh = mr->ResolvedMesh();
        if (!mesh || mesh->screenSpace) continue;
        if (!camera.DrawsLayer(mr->gameObject()->layer())) continue;
        mMayThin = MayThin(mr->gameObject()->layer());
        const glm::mat4 model = mr->transform().localToWorldMatrix();
        const Bounds bounds = mesh->bounds.Transformed(model);
        if (!Seen(frustum, bounds)) continue;
        // Its box's width across x and z holds the shape's round whichever way it is turned.
        if (const Mesh* far = mr->ResolvedFarMesh();
            far && Far(bounds, std::max(bounds.size().x, bounds.size().z)))
            mesh = far;
        if (mr->blobShadow && glm::distance(bounds.center(), eye) > shadowDistance) continue;
        Add(mesh, model, &mr->material, ShaderFor(*mr), TextureFor(*mr, textures), bounds);
    }
    GatherInstances();
    std::sort(mItems.begin(), mItems.end());
}

void DrawList::CollectScreen(Textures& textures) {
    Clear();
    mView = mViewProjection = glm::mat4(1.0f);
    mDepthRow = glm::vec4(0.0f);
    mFocusOn = false;
    mMayThin = false;
    for (MeshRenderer* mr : MeshRenderer::allEnabled()) {
        if (!mr->visible) continue;
        const Mesh* mesh = mr->ResolvedMesh();
        if (!mesh || !mesh->screenSpace) continue;
        const auto index = static_cast<uint32_t>(mDraws.size());
        mDraws.push_back(
            {mesh, glm::mat4(1.0f), &mr->material, ShaderFor(*mr), TextureFor(*mr, textures)});
        mItems.push_back({BlendedKey(mr->material.renderQueue, 0.0f, index), index});
    }
    std::sort(mItems.begin(), mItems.end());
}

}  // namespace engine
