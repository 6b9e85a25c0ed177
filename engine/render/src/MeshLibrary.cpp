#include "engine/render/MeshLibrary.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Report.h"

namespace engine {
namespace {

constexpr float kHalf = 0.5f;

// A rectangle of half sizes (w, h) centred on c, facing n, whose top edge points along u.
void Face(Mesh& m, const glm::vec3& c, const glm::vec3& n, const glm::vec3& u, float w, float h) {
    const glm::vec3 r = glm::cross(n, u);  // screen right for someone looking at the face
    m.AddQuad(c - r * w + u * h, c + r * w + u * h, c + r * w - u * h, c - r * w - u * h);
}

// A quad that may have collapsed to a triangle (two equal corners, as where a slope meets a
// ridge point).
void Facet(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
           const glm::vec3& d) {
    auto same = [](const glm::vec3& p, const glm::vec3& q) { return glm::distance(p, q) < 1e-6f; };
    if (same(a, b))
        m.AddTriangle(a, c, d);
    else if (same(c, d))
        m.AddTriangle(a, b, c);
    else
        m.AddQuad(a, b, c, d);
}

Mesh Box() {
    Mesh m;
    const float h = kHalf;
    Face(m, {0, 0, -h}, {0, 0, -1}, {0, 1, 0}, h, h);
    Face(m, {0, 0, h}, {0, 0, 1}, {0, 1, 0}, h, h);
    Face(m, {h, 0, 0}, {1, 0, 0}, {0, 1, 0}, h, h);
    Face(m, {-h, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h, h);
    Face(m, {0, h, 0}, {0, 1, 0}, {0, 0, 1}, h, h);
    Face(m, {0, -h, 0}, {0, -1, 0}, {0, 0, 1}, h, h);
    return m;
}

Mesh Plane() {
    Mesh m;
    Face(m, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5.0f, 5.0f);
    return m;
}

Mesh Quad() {
    Mesh m;
    Face(m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, kHalf, kHalf);
    return m;
}

Mesh Screen() {
    Mesh m;
    Face(m, {0, 0, 0}, {0, 0, -1}, {0, 1, 0}, 1.0f, 1.0f);
    m.screenSpace = true;
    return m;
}

Mesh Ramp() {
    Mesh m;
    const float h = kHalf;
    m.AddQuad({-h, h, h}, {h, h, h}, {h, -h, -h}, {-h, -h, -h});  // the slope
    Face(m, {0, 0, h}, {0, 0, 1}, {0, 1, 0}, h, h);
    Face(m, {0, -h, 0}, {0, -1, 0}, {0, 0, 1}, h, h);
    m.AddTriangle({h, -h, -h}, {h, h, h}, {h, -h, h}, {0, 0}, {1, 1}, {1, 0});
    m.AddTriangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {1, 0}, {0, 0}, {0, 1});
    return m;
}

Mesh Stairs() {
    constexpr int kSteps = 4;
    const float h = kHalf;
    const float depth = 1.0f / kSteps;
    Mesh m;
    for (int i = 0; i < kSteps; ++i) {
        const float z0 = -h + depth * static_cast<float>(i);
        const float zc = z0 + depth * 0.5f;
        const float yLow = -h + depth * static_cast<float>(i);
        const float yTop = yLow + depth;
        Face(m, {0, yTop, zc}, {0, 1, 0}, {0, 0, 1}, h, depth * 0.5f);  // tread
        Face(m, {0, (yLow + yTop) * 0.5f, z0}, {0, 0, -1}, {0, 1, 0}, h, depth * 0.5f);
        const float sideHalf = (yTop + h) * 0.5f;
        Face(m, {h, -h + sideHalf, zc}, {1, 0, 0}, {0, 1, 0}, depth * 0.5f, sideHalf);
        Face(m, {-h, -h + sideHalf, zc}, {-1, 0, 0}, {0, 1, 0}, depth * 0.5f, sideHalf);
    }
    Face(m, {0, 0, h}, {0, 0, 1}, {0, 1, 0}, h, h);
    Face(m, {0, -h, 0}, {0, -1, 0}, {0, 0, 1}, h, h);
    return m;
}

Mesh CylinderOf(int kSegments) {
    const float r = kHalf;
    const float pi = 3.14159265358979f;
    Mesh m;
    auto at = [&](int i, float y) {
        const float a = 2.0f * pi * static_cast<float>(i) / kSegments;
        return glm::vec3(r * std::sin(a), y, r * std::cos(a));
    };
    for (int i = 0; i < kSegments; ++i) {
        // Side: smooth normals, so the round reads as round under the light.
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        const glm::vec3 corners[4] = {at(i + 1, 1), at(i, 1), at(i, -1), at(i + 1, -1)};
        const float u0 = static_cast<float>(i) / kSegments;
        const float u1 = static_cast<float>(i + 1) / kSegments;
        const glm::vec2 uvs[4] = {{u1, 1}, {u0, 1}, {u0, 0}, {u1, 0}};
        for (int k = 0; k < 4; ++k) {
            Vertex v;
            v.position = corners[k];
            v.normal = glm::normalize(glm::vec3(corners[k].x, 0, corners[k].z));
            v.uv = uvs[k];
            m.vertices.push_back(v);
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            m.indices.push_back(base + k);
        auto capUv = [&](const glm::vec3& p) { return glm::vec2(p.x + 0.5f, p.z + 0.5f); };
        const glm::vec3 t0 = at(i, 1), t1 = at(i + 1, 1);
        m.AddTriangle({0, 1, 0}, t0, t1, {0.5f, 0.5f}, capUv(t0), capUv(t1));
        const glm::vec3 b0 = at(i, -1), b1 = at(i + 1, -1);
        m.AddTriangle({0, -1, 0}, b1, b0, {0.5f, 0.5f}, capUv(b1), capUv(b0));
    }
    return m;
}

Mesh Cylinder() {
    return CylinderOf(24);
}

// A round of twelve sides differs from one of 24 by under a fiftieth of its width: under half a
// pixel where it is drawn (DrawList::kFarSize), with half the triangles.
Mesh FarCylinder() {
    return CylinderOf(12);
}

// A hipped roof with a concave profile: steep near the ridge, flatter toward the eaves, which
// overhang the unit footprint on every side; a thin fascia and a flat soffit close it below.
Mesh Roof() {
    struct Ring {
        float x, z, y;
    };
    const Ring ridge{0.0f, 0.25f, 0.5f};
    const Ring kink{0.38f, 0.5f, -0.2f};
    const Ring eave{0.65f, 0.72f, -0.42f};
    const Ring soffit{eave.x, eave.z, -0.5f};
    Mesh m;
    auto band = [&](const Ring& a, const Ring& b) {
        auto p = [](const Ring& r, float sx, float sz) {
            return glm::vec3(sx * r.x, r.y, sz * r.z);
        };
        Facet(m, p(a, 1, -1), p(a, 1, 1), p(b, 1, 1), p(b, 1, -1));      // +x side
        Facet(m, p(a, -1, 1), p(a, -1, -1), p(b, -1, -1), p(b, -1, 1));  // -x side
        Facet(m, p(a, -1, -1), p(a, 1, -1), p(b, 1, -1), p(b, -1, -1));  // -z end
        Facet(m, p(a, 1, 1), p(a, -1, 1), p(b, -1, 1), p(b, 1, 1));      // +z end
    };
    band(ridge, kink);
    band(kink, eave);
    band(eave, soffit);
    Face(m, {0, soffit.y, 0}, {0, -1, 0}, {0, 0, 1}, soffit.x, soffit.z);
    return m;
}

struct Library {
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes;
};

Library& Lib() {
    // Never destroyed: renderers may still point at a mesh during static destruction.
    static auto* lib = new Library();
    return *lib;
}

using Builder = Mesh (*)();
const std::map<std::string, Builder, std::less<>>& Builders() {
    static const std::map<std::string, Builder, std::less<>> b = {
        {"box", Box},   {"plane", Plane},   {"quad", Quad},         {"screen", Screen},
        {"ramp", Ramp}, {"stairs", Stairs}, {"cylinder", Cylinder}, {"roof", Roof},
    };
    return b;
}

}  // namespace

const Mesh* MeshLibrary::Find(std::string_view name) {
    Library& lib = Lib();
    if (auto it = lib.meshes.find(name); it != lib.meshes.end()) return it->second.get();
    const auto& builders = Builders();
    if (auto b = builders.find(name); b != builders.end()) {
        auto mesh = std::make_unique<Mesh>(b->second());
        mesh->RecalculateBounds();
        return lib.meshes.emplace(std::string(name), std::move(mesh)).first->second.get();
    }
    Report::ErrorOnce("no mesh named '" + std::string(name) + "'",
                      "no mesh named '{}'; its renderers draw nothing", name);
    return nullptr;
}

bool MeshLibrary::Add(const std::string& name, Mesh mesh) {
    Library& lib = Lib();
    if (lib.meshes.count(name) || Builders().count(name)) {
        Log::Error("a mesh named '{}' exists already", name);
        return false;
    }
    auto m = std::make_unique<Mesh>(std::move(mesh));
    m->RecalculateBounds();
    lib.meshes.emplace(name, std::move(m));
    return true;
}

const Mesh* MeshLibrary::FarVersion(std::string_view name) {
    if (name != "cylinder") return nullptr;
    static const Mesh* far = [] {
        auto* m = new Mesh(FarCylinder());  // never destroyed, as the library's meshes
        m->RecalculateBounds();
        return m;
    }();
    return far;
}

const std::vector<std::string>& MeshLibrary::builtInNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [k, v] : Builders())
            n.push_back(k);
        return n;
    }();
    return names;
}

}  // namespace engine
