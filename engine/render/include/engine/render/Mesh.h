#pragma once
// Triangle geometry kept on the CPU: the vertices, the triangles (clockwise seen from the front)
// and the box around them. The graphics device uploads a mesh the first time it draws it; a mesh
// is not changed after that.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Bounds.h"

namespace engine {

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
    std::array<uint8_t, 4> color{255, 255, 255, 255};
};

// A colour as a vertex holds it, a byte a channel; false where a channel is outside 0..1.
bool VertexColorBytes(const glm::vec4& color, std::array<uint8_t, 4>& out);

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    // A copy gets no GPU copy of its own until it is drawn; a move takes the source's along.
    Mesh(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(const Mesh& other);
    Mesh& operator=(Mesh&& other) noexcept;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Bounds bounds;
    // Positions are already in clip space (the full-screen quad): drawn without any transform.
    bool screenSpace = false;
    // False for a mesh its maker can make again (a merge): a device that keeps one copy of each
    // mesh then lets go of the vertices and indices once they are uploaded, so the only copy is
    // the driver's. The bounds stay.
    bool keepCpuCopy = true;

    void RecalculateBounds();
    size_t triangleCount() const { return indices.size() / 3; }
    // Whether a device has let go of the vertices and indices (see keepCpuCopy).
    bool cpuCopyDropped() const { return mCpuCopyDropped; }

    // Advances whenever meshes whose CPU copies were dropped lose their GPU copies too (their
    // device's context went, or the device): whoever made such meshes makes them again before
    // they are drawn next.
    static uint32_t remakeEpoch();
    static void AdvanceRemakeEpoch();

    // Appends a flat face; the corners go clockwise as seen from the side the normal points to.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                 const glm::vec2& uvA = {0, 1}, const glm::vec2& uvB = {1, 1},
                 const glm::vec2& uvC = {1, 0}, const glm::vec2& uvD = {0, 0});
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                     const glm::vec2& uvA = {0, 0}, const glm::vec2& uvB = {0.5f, 1},
                     const glm::vec2& uvC = {1, 0});

private:
    friend class GpuMeshCache;
    void ReleaseGpuCopy();
    // Which device holds a copy of this mesh, and where; a copy dies with its mesh.
    mutable uint32_t mGpuOwner = 0;
    mutable int32_t mGpuSlot = -1;
    bool mCpuCopyDropped = false;
};

// GPU copies whose meshes are gone, for the device that made them to free at its next frame.
struct ReleasedGpuMesh {
    uint32_t owner;
    int32_t slot;
};
std::vector<ReleasedGpuMesh>& ReleasedGpuMeshes();

}  // namespace engine
