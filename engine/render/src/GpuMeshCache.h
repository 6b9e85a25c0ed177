#pragma once
// One device's GPU copies of meshes: made at a mesh's first draw, found again through the slot
// the mesh keeps, and freed at the device's next frame after the mesh dies. Slots are reused,
// so a stage that makes and drops batches does not grow the table.
#include <epoxy/gl.h>

#include <cstdint>

#include "engine/core/SlotPool.h"

namespace engine {

class GlState;
class Mesh;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // The same vertices with the per-instance attributes switched on, made at the first
    // instanced draw; the draw points them at its instances.
    GLuint instancedVao = 0;
    GLsizei indexCount = 0;
};

class GpuMeshCache {
public:
    // Copies made from now on belong to the device of that serial, which counts as alive (its
    // released copies wait for it) until Destroy.
    void Start(uint32_t deviceSerial);
    // Whether meshes whose makers can make them again (Mesh::keepCpuCopy false) let go of their
    // vertices and indices once uploaded; for a device that is the only one drawing them.
    void SetDropsCpuCopies(bool on) { mDropsCpuCopies = on; }
    // Deletes every copy (the device's context must be current), or with `contextLost` only
    // forgets them; meshes that remember a slot of this serial upload again at their next draw
    // under the next Start's serial.
    void Destroy(bool contextLost = false);

    // Whether some mesh has only this cache's copy, which Destroy loses.
    bool holdsOnlyCopies() const { return mDroppedAny; }

    // Frees the copies of meshes that died since the last call; those of other live devices
    // stay listed for them, those of devices gone are dropped.
    void FreeReleased();
    // The mesh's copy, uploaded now if this device has none; leaves its vertex array bound. A
    // mesh with no CPU copy left that this device never had draws nothing (indexCount 0, reported
    // once): its maker merges it again after a context loss before it is drawn.
    const GpuMesh& Upload(const Mesh& mesh, GlState& state);
    // As Upload, with the copy's instanced vertex array made and left bound.
    const GpuMesh& UploadInstanced(const Mesh& mesh, GlState& state);

private:
    SlotPool<GpuMesh> mMeshes;
    uint32_t mSerial = 0;
    bool mDropsCpuCopies = false;
    bool mDroppedAny = false;
};

}  // namespace engine
