/*
 * Keeps mesh geometry on the CPU and ties each mesh to at most one GPU copy, named by an owner and
 * a slot, where a slot of -1 means none. Nothing is freed here: a mesh that dies or is overwritten
 * appends its pair to one shared list. Copying a mesh duplicates the geometry but not the GPU
 * copy, while moving hands that over. Adding quads or triangles leaves the bounds as they were, so
 * they must be recalculated afterwards.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace engine {

// The negated range test also rejects NaN. Channels are written as they pass, so a false return
// can leave `out` partly filled: (0.5, 2, 0, 1) stores 128 first, then fails.
bool VertexColorBytes(const glm::vec4& color, std::array<uint8_t, 4>& out) {
    for (int i = 0; i < 4; ++i) {
        if (!(color[i] >= 0.0f && color[i] <= 1.0f)) return false;
        out[static_cast<size_t>(i)] = static_cast<uint8_t>(std::lround(color[i] * 255.0f));
    }
    return true;
}

std::vector<ReleasedGpuMesh>& ReleasedGpuMeshes() {
    // Never destroyed, so meshes that die during static destruction can still report.
    static auto* list = new std::vector<ReleasedGpuMesh>();
    return *list;
}

namespace {
uint32_t gRemakeEpoch = 0;
}  // namespace

uint32_t Mesh::remakeEpoch() {
    return gRemakeEpoch;
}

void Mesh::AdvanceRemakeEpoch() {
    ++gRemakeEpoch;
}

Mesh::~Mesh() {
    ReleaseGpuCopy();
}

// The GPU owner and slot must stay out of this list: two meshes holding one slot would both report
// it for release.
Mesh::Mesh(const Mesh& other)
    : vertices(other.vertices),
      indices(other.indices),
      bounds(other.bounds),
      screenSpace(other.screenSpace),
      keepCpuCopy(other.keepCpuCopy),
      mCpuCopyDropped(other.mCpuCopyDropped) {}

Mesh::Mesh(Mesh&& other) noexcept
    : vertices(std::move(other.vertices)),
      indices(std::move(other.indices)),
      bounds(other.bounds),
      screenSpace(other.screenSpace),
      keepCpuCopy(other.keepCpuCopy),
      mGpuOwner(other.mGpuOwner),
      mGpuSlot(other.mGpuSlot),
      mCpuCopyDropped(other.mCpuCopyDropped) {
    // Without this the source's destructor would report the slot that now belongs to this mesh.
    other.mGpuSlot = -1;
}

void Mesh::ReleaseGpuCopy() {
    if (mGpuSlot >= 0) ReleasedGpuMeshes().push_back({mGpuOwner, mGpuSlot});
    // Clearing the slot makes a second call add nothing.
    mGpuSlot = -1;
    mGpuOwner = 0;
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    ReleaseGpuCopy();
    vertices = other.vertices;
    indices = other.indices;
    bounds = other.bounds;
    screenSpace = other.screenSpace;
    keepCpuCopy = other.keepCpuCopy;
    mCpuCopyDropped = other.mCpuCopyDropped;
    return *this;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this == &other) return *this;
    // Has to come before the slot is overwritten below, or the old GPU copy would never be
    // reported.
    ReleaseGpuCopy();
    vertices = std::move(other.vertices);
    indices = std::move(other.indices);
    bounds = other.bounds;
    screenSpace = other.screenSpace;
    keepCpuCopy = other.keepCpuCopy;
    mCpuCopyDropped = other.mCpuCopyDropped;
    mGpuOwner = other.mGpuOwner;
    mGpuSlot = other.mGpuSlot;
    other.mGpuSlot = -1;
    return *this;
}

void Mesh::RecalculateBounds() {
    bounds = Bounds{};
    for (const Vertex& v : vertices)
        bounds.Encapsulate(v.position);
}

void Mesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                   const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC,
                   const glm::vec2& uvD) {
    // In this left-handed frame, corners that run clockwise seen from the front give a cross
    // product pointing out of the front.
    glm::vec3 n = glm::cross(b - a, c - a);
    // When a, b and c are nearly in line, the triangle a, c, d supplies the normal instead.
    if (glm::dot(n, n) < 1e-12f) n = glm::cross(c - a, d - a);
    n = glm::normalize(n);
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const glm::vec3 p[4] = {a, b, c, d};
    const glm::vec2 t[4] = {uvA, uvB, uvC, uvD};
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        v.position = p[i];
        v.normal = n;
        v.uv = t[i];
        vertices.push_back(v);
    }
    // Two triangles share the diagonal a-c; with 8 vertices already present the indices are 8, 9,
    // 10, 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
}

void Mesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec2& uvA, const glm::vec2& uvB, const glm::vec2& uvC) {
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const glm::vec3 p[3] = {a, b, c};
    const glm::vec2 t[3] = {uvA, uvB, uvC};
    for (int i = 0; i < 3; ++i) {
        Vertex v;
        v.position = p[i];
        v.normal = n;
        v.uv = t[i];
        vertices.push_back(v);
    }
    for (uint32_t i : {0u, 1u, 2u})
        indices.push_back(base + i);
}

}  // namespace engine
