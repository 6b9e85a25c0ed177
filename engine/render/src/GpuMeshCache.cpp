/*
 * Keeps one device's GL copies of meshes in slots, with the owner's serial and the slot number
 * written into the mesh itself. Start registers the serial and must come before uploads, which
 * compare it with the mesh's owner. Upload fills a slot on first use and UploadInstanced adds a
 * second vertex array over the same buffers. Copies given up elsewhere wait in a list shared by
 * all devices until FreeReleased deletes this device's share.
 */
#include "GpuMeshCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "GlProgram.h"
#include "GlState.h"
#include "engine/core/Report.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Three floats of position, three of normal, two of uv and four colour bytes: 12 + 12 + 8 + 4 =
// 36.
static_assert(sizeof(Vertex) == 36, "the vertex layout below assumes packed floats and bytes");

// Devices whose copies are still wanted. Never destroyed, like the list of released copies, so
// meshes dying during static destruction find it.
std::vector<uint32_t>& LiveDevices() {
    static auto* live = new std::vector<uint32_t>();
    return *live;
}

// The mesh's own attributes, from the bound array buffer.
void PointVertexAttributes() {
    // The vertex array must be bound as well, since it records these pointers along with the
    // buffer bound at the time. Locations 0 to 3 match the vertex shader; colour bytes are
    // normalised, so 255 reads as 1.0.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
}

void DeleteCopy(GpuMesh& m) {
    if (m.instancedVao) glDeleteVertexArrays(1, &m.instancedVao);
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
}

}  // namespace

void GpuMeshCache::Start(uint32_t deviceSerial) {
    mSerial = deviceSerial;
    LiveDevices().push_back(deviceSerial);
}

// With a lost context the GL names are already gone, so only the bookkeeping is cleared. Taking
// the serial off the live list lets other devices discard releases still addressed to this one.
void GpuMeshCache::Destroy(bool contextLost) {
    if (!contextLost) mMeshes.ForEachLive([](uint32_t, GpuMesh& m) { DeleteCopy(m); });
    mMeshes.Clear();
    mDroppedAny = false;
    auto& live = LiveDevices();
    live.erase(std::remove(live.begin(), live.end(), mSerial), live.end());
}

void GpuMeshCache::FreeReleased() {
    auto& released = ReleasedGpuMeshes();
    if (released.empty()) return;
    const auto& live = LiveDevices();
    size_t kept = 0;
    // Compacts the list in place; kept never passes the entry being read. With serial 1, live
    // devices 1 and 2 and owners 1, 2, 3, the first is deleted, the second moves to index 0 and
    // the third is dropped.
    for (const ReleasedGpuMesh& r : released) {
        if (r.owner == mSerial) {
            const auto slot = static_cast<uint32_t>(r.slot);
            DeleteCopy(mMeshes[slot]);
            mMeshes.Release(slot);
        } else if (std::find(live.begin(), live.end(), r.owner) != live.end()) {
            released[kept++] = r;
        }
    }
    released.resize(kept);
}

const GpuMesh& GpuMeshCache::Upload(const Mesh& mesh, GlState& state) {
    // A hit binds nothing and doesn't compare contents, so later edits to the arrays go unnoticed
    // here.
    if (mesh.mGpuOwner == mSerial && mesh.mGpuSlot >= 0)
        return mMeshes[static_cast<uint32_t>(mesh.mGpuSlot)];
    if (mesh.mCpuCopyDropped) {
        Report::ErrorOnce("a merged mesh without a copy",
                          "a merged mesh has no copy left on this device; drawn as nothing");
        static const GpuMesh kNone;
        return kNone;
    }
    const uint32_t slot = mMeshes.Acquire();
    GpuMesh& g = mMeshes[slot];
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    state.NoteVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so that must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    PointVertexAttributes();
    // Taken before the arrays may be emptied below; glBufferData has already copied their
    // contents.
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    mesh.mGpuOwner = mSerial;
    mesh.mGpuSlot = static_cast<int32_t>(slot);
    if (mDropsCpuCopies && !mesh.keepCpuCopy) {
        // Made non-const by its maker (a merge); only the arrays go, the bounds stay. Swapped
        // with empty ones, since clearing keeps the capacity.
        Mesh& m = const_cast<Mesh&>(mesh);
        std::vector<Vertex>().swap(m.vertices);
        std::vector<uint32_t>().swap(m.indices);
        m.mCpuCopyDropped = true;
        mDroppedAny = true;
    }
    return g;
}

const GpuMesh& GpuMeshCache::UploadInstanced(const Mesh& mesh, GlState& state) {
    const GpuMesh& uploaded = Upload(mesh, state);
    // There are no buffers to build on, and no vertex array is bound in this case.
    if (!uploaded.vao) return uploaded;
    // The same entry as uploaded, reached again for write access. From here on, both paths leave
    // the instanced vertex array bound.
    GpuMesh& g = mMeshes[static_cast<uint32_t>(mesh.mGpuSlot)];
    if (g.instancedVao) {
        state.BindVertexArray(g.instancedVao);
        return uploaded;
    }
    glGenVertexArrays(1, &g.instancedVao);
    glBindVertexArray(g.instancedVao);
    state.NoteVertexArray(g.instancedVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    PointVertexAttributes();
    // A mat4 takes four locations (4 to 7), a mat3 three (8 to 10) and the vec4 one (11), eight in
    // all. Divisor 1 advances them once per instance; their pointers are not set here.
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    return uploaded;
}

}  // namespace engine
