/*
 * Bakes the meshes found from one object into one world-space mesh per pair of layer and material.
 * Build claims each renderer by pointing its mBatch here, and Forget and Release clear that
 * pointer again. needsRebuild compares what the last build recorded with the present state.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>

#include "Shader.h"
#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {
EnabledList<StaticBatch>& Batches() {
    static EnabledList<StaticBatch> list;
    return list;
}
}  // namespace

StaticBatch::~StaticBatch() = default;

void StaticBatch::OnEnable() {
    Batches().Add(this, mSlot);
}

// Disabling gives the members back, so none keeps pointing at a batch that is out of the list.
void StaticBatch::OnDisable() {
    Batches().Remove(mSlot);
    Release();
}

const std::vector<StaticBatch*>& StaticBatch::allEnabled() {
    return Batches().items();
}

void StaticBatch::Release() {
    for (MeshRenderer* r : mMembers)
        r->mBatch = nullptr;
    mMembers.clear();
    mGroups.clear();
    mBuilt = false;
    mChanged = false;
}

// Takes one renderer out but leaves its triangles in the merged mesh; mChanged makes needsRebuild
// ask for a new one.
void StaticBatch::Forget(MeshRenderer* r) {
    r->mBatch = nullptr;
    auto it = std::find(mMembers.begin(), mMembers.end(), r);
    if (it != mMembers.end()) mMembers.erase(it);
    mChanged = true;
}

bool StaticBatch::needsRebuild() const {
    if (!mBuilt || mChanged || mEpoch != Mesh::remakeEpoch()) return true;
    // Hidden members are listed too, though they add no triangles, so showing one is noticed as
    // well as hiding one.
    for (const MeshRenderer* r : mMembers)
        if (r->visible != r->mWasVisible) return true;
    return false;
}

void StaticBatch::Build() {
    Release();
    std::vector<MeshRenderer*> found;
    gameObject()->GetComponentsInChildren(found);
    for (MeshRenderer* r : found) {
        // A renderer claimed by another batch is left to it. The Release above matters here:
        // without it a rebuild would skip this batch's own members.
        if (!r->isActiveAndEnabled() || r->blobShadow || r->mBatch) continue;
        const Mesh* src = r->ResolvedMesh();
        if (!src || src->screenSpace) continue;
        r->mBatch = this;
        r->mWasVisible = r->visible;
        mMembers.push_back(r);
        if (!r->visible) continue;

        const int layer = r->gameObject()->layer();
        auto g = std::find_if(mGroups.begin(), mGroups.end(), [&](const Group& x) {
            return x.layer == layer && x.material == r->material;
        });
        if (g == mGroups.end()) {
            Group ng;
            ng.material = r->material;
            ng.layer = layer;
            ng.shader = Shader::Resolve(r->material.shader);
            ng.mesh = std::make_unique<Mesh>();
            ng.mesh->keepCpuCopy = false;  // the members make it again
            mGroups.push_back(std::move(ng));
            g = mGroups.end() - 1;
        }
        const glm::mat4 m = r->transform().localToWorldMatrix();
        // Normals need the inverse transpose to stay perpendicular under uneven scale: a scale of
        // (2, 1, 1) halves their x before they are normalised.
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        // A mirroring scale turns the triangles inside out; reversing them keeps fronts in front.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        Mesh& dst = *g->mesh;
        const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
        dst.vertices.reserve(dst.vertices.size() + src->vertices.size());
        for (Vertex v : src->vertices) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            const glm::vec3 nn = n * v.normal;
            // A zero-length result cannot be normalised without dividing by zero, so the source
            // normal is kept.
            v.normal = glm::dot(nn, nn) > 0.0f ? glm::normalize(nn) : v.normal;
            dst.vertices.push_back(v);
        }
        dst.indices.reserve(dst.indices.size() + src->indices.size());
        // Indices move up by the vertices already in the group: with base 24, the triangle 0, 1, 2
        // becomes 24, 25, 26, or 24, 26, 25 when mirrored. A trailing incomplete triangle is
        // dropped.
        for (size_t i = 0; i + 2 < src->indices.size(); i += 3) {
            dst.indices.push_back(base + src->indices[i]);
            dst.indices.push_back(base + src->indices[mirrored ? i + 2 : i + 1]);
            dst.indices.push_back(base + src->indices[mirrored ? i + 1 : i + 2]);
        }
        ++g->members;
    }
    for (Group& g : mGroups) {
        g.mesh->RecalculateBounds();
        g.bounds = g.mesh->bounds;
    }
    mBuilt = true;
    mChanged = false;
    mEpoch = Mesh::remakeEpoch();
}

}  // namespace engine
