/*
 * Keeps the list of enabled mesh renderers, using mSlot to add and remove each one, and caches the
 * mesh that a renderer's name resolves to.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/EnabledList.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/StaticBatch.h"

namespace engine {
namespace {
EnabledList<MeshRenderer>& Renderers() {
    static EnabledList<MeshRenderer> list;
    return list;
}
}  // namespace

void MeshRenderer::OnEnable() {
    Renderers().Add(this, mSlot);
}

void MeshRenderer::OnDisable() {
    Renderers().Remove(mSlot);
    // The batch holds its geometry; it has to be merged again without this one.
    if (mBatch) mBatch->Forget(this);
}

const std::vector<MeshRenderer*>& MeshRenderer::allEnabled() {
    return Renderers().items();
}

const Mesh* MeshRenderer::ResolvedMesh() {
    // A failed lookup is cached as well, so an unknown name is not searched for again on every
    // call.
    if (!mResolved.meshDone || mResolved.meshName != mesh) {
        mResolved.meshName = mesh;
        mResolved.mesh = MeshLibrary::Find(mesh);
        mResolved.farMesh = mResolved.mesh ? MeshLibrary::FarVersion(mesh) : nullptr;
        mResolved.meshDone = true;
    }
    return mResolved.mesh;
}

}  // namespace engine
