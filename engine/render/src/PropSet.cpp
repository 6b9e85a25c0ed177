#include "engine/render/PropSet.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "Shader.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshLibrary.h"

namespace engine {
namespace {
EnabledList<PropSet>& Sets() {
    static EnabledList<PropSet> list;
    return list;
}

uint8_t ScaleByte(uint8_t v, float f) {
    const float x = std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f);
    return static_cast<uint8_t>(std::lround(x));
}
}  // namespace

// What a set's rows merged into, and what it was merged from. Every set with the same source
// mesh, shader, merge rule and rows shares one, so the copies of a template hold one mesh per
// group between them.
struct MergedProps {
    const Mesh* source = nullptr;
    ShaderKind shader = ShaderKind::Diffuse;
    bool plain = false;
    bool split = false;   // into cells of kCellSize, by the parts' positions
    bool bySize = false;  // and within a cell, narrow parts apart from wide ones
    std::vector<float> rows;
    uint32_t epoch = 0;  // Mesh::remakeEpoch() when merged: an older merge may have lost its copy

    struct Shape {
        std::shared_ptr<const Mesh> mesh;
        glm::vec4 partColor{1.0f};
        bool colorsInVertices = false;
        std::vector<PropCell> cells;
        float width = 0.0f;
    };
    std::vector<Shape> shapes;
    Bounds bounds;
};

namespace {

// Merges still held by a set, by a hash of what they were made from. An entry whose merge died
// is dropped when another of its hash is looked up, and all of them when the table has doubled.
std::unordered_multimap<uint64_t, std::weak_ptr<const MergedProps>>& Merges() {
    static std::unordered_multimap<uint64_t, std::weak_ptr<const MergedProps>> table;
    return table;
}

uint64_t HashOf(const Mesh* source, ShaderKind shader, bool plain, bool split, bool bySize,
                const std::vector<float>& rows) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t size) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&source, sizeof source);
    mix(&shader, sizeof shader);
    mix(&plain, sizeof plain);
    mix(&split, sizeof split);
    mix(&bySize, sizeof bySize);
    mix(rows.data(), rows.size() * sizeof(float));
    return h;
}

// A row's part placed in the set's space: its position, then its turn, then its scale.
glm::mat4 PartMatrix(const float* r) {
    return glm::translate(glm::mat4(1.0f), glm::vec3(r[0], r[1], r[2])) *
           glm::mat4_cast(Transform::EulerToQuat(glm::vec3(r[6], r[7], r[8]))) *
           glm::scale(glm::mat4(1.0f), glm::vec3(r[3], r[4], r[5]));
}

// The cell of a part on a grid of kCellSize squares over x and z, counted from the set's lowest
// part; a set no longer than a cell either way is not split, so a small set (a character's joint)
// stays whole. Cells are numbered across the shorter side first: the cells of one line along the
// longer side follow one another, so that the cells a view takes in along that line are one run
// of indices. A view down a course (the town spread across it, or houses along both sides) takes
// in a contiguous stretch of each line, and there are few lines across the shorter side.
struct Cells {
    glm::vec2 origin{0.0f};
    int lines = 1;    // across the shorter side
    int perLine = 1;  // along the longer side
    bool longerIsX = false;

    Cells(const PropRows& parts, bool split) {
        if (!split || parts.count() == 0) return;
        glm::vec2 lo(parts.row(0)[0], parts.row(0)[2]), hi = lo;
        for (size_t i = 1; i < parts.count(); ++i) {
            const glm::vec2 p(parts.row(i)[0], parts.row(i)[2]);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        origin = lo;
        const glm::vec2 extent = hi - lo;
        if (extent.x <= PropSet::kCellSize && extent.y <= PropSet::kCellSize) return;
        longerIsX = extent.x > extent.y;
        const auto count = [](float e) {
            return static_cast<int>(std::floor(e / PropSet::kCellSize)) + 1;
        };
        lines = count(longerIsX ? extent.y : extent.x);
        perLine = count(longerIsX ? extent.x : extent.y);
    }
    int Of(const float* row) const {
        const auto at = [](float v, float o, int n) {
            return std::clamp(static_cast<int>(std::floor((v - o) / PropSet::kCellSize)), 0, n - 1);
        };
        const int x = at(row[0], origin.x, longerIsX ? perLine : lines);
        const int z = at(row[2], origin.y, longerIsX ? lines : perLine);
        return longerIsX ? z * perLine + x : x * perLine + z;
    }
};

// Parts wider than this (across the shape's x and z) keep to runs of their own within a cell,
// so that one wide part (a tree's canopy) does not keep the narrow ones beside it (its trunk,
// a lantern) from their far version where they are small on screen and it is not.
constexpr float kWidePart = 2.0f;

float PartWidth(const Mesh& src, const float* r) {
    const glm::vec3 extent = src.bounds.size();
    return std::max(std::abs(r[3]) * extent.x, std::abs(r[5]) * extent.z);
}

std::shared_ptr<const MergedProps> Merge(const Mesh& src, ShaderKind shader, bool plain, bool split,
                                         bool bySize, const PropRows& parts) {
    auto merged = std::make_shared<MergedProps>();
    merged->epoch = Mesh::remakeEpoch();
    merged->source = &src;
    merged->shader = shader;
    merged->plain = plain;
    merged->split = split;
    merged->bySize = bySize;
    merged->rows = parts.values;
    const Cells cells(parts, split);
    const auto cellOf = [&](const float* r) {
        return bySize ? cells.Of(r) * 2 + (PartWidth(src, r) > kWidePart ? 1 : 0) : cells.Of(r);
    };
    // Rows cell by cell (in row order within a cell), so that each cell is one run of indices
    // in each mesh and a run of neighbouring cells in view draws as one range.
    std::vector<size_t> order(parts.count());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return cellOf(parts.row(a)) < cellOf(parts.row(b));
    });
    std::vector<int> lastCell;  // per shape
    std::vector<std::shared_ptr<Mesh>> meshes;
    // The unlit shader ignores vertex colours, so its parts are split by colour; so are plain
    // Diffuse rows whose colour a vertex cannot hold.
    const bool vertexColors =
        shader == ShaderKind::Sprite || shader == ShaderKind::VertexColorCutout;
    auto& shapes = merged->shapes;
    for (const size_t i : order) {
        const float* r = parts.row(i);
        const glm::vec4 color(r[9], r[10], r[11], r[12]);
        std::array<uint8_t, 4> bytes{};
        const bool inVertices = plain && color.a == 1.0f && VertexColorBytes(color, bytes);
        const int cell = cellOf(r);
        size_t gi = 0;
        while (gi < shapes.size() && !vertexColors &&
               !(shapes[gi].colorsInVertices == inVertices &&
                 (inVertices || shapes[gi].partColor == color)))
            ++gi;
        if (gi == shapes.size()) {
            lastCell.push_back(cell);
            MergedProps::Shape g;
            if (!vertexColors && !inVertices) g.partColor = color;
            g.colorsInVertices = inVertices;
            meshes.push_back(std::make_shared<Mesh>());
            meshes.back()->keepCpuCopy = false;  // the rows make it again
            g.mesh = meshes.back();
            shapes.push_back(std::move(g));
        }
        Mesh& dst = *meshes[gi];
        std::vector<PropCell>& runs = shapes[gi].cells;
        if (runs.empty() || lastCell[gi] != cell) {
            runs.push_back({static_cast<uint32_t>(dst.indices.size()), 0, Bounds{}});
            lastCell[gi] = cell;
        }
        PropCell& run = runs.back();
        const float width = PartWidth(src, r);
        run.width = std::max(run.width, width);
        shapes[gi].width = std::max(shapes[gi].width, width);

        const glm::mat4 m = PartMatrix(r);
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        // A mirroring scale turns the triangles inside out; reversing them keeps fronts in front.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
        for (Vertex v : src.vertices) {
            v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
            const glm::vec3 nn = n * v.normal;
            v.normal = glm::dot(nn, nn) > 0.0f ? glm::normalize(nn) : v.normal;
            if (inVertices) {
                v.color = bytes;  // Diffuse reads no vertex colour of its own
            } else if (vertexColors) {
                for (int c = 0; c < 4; ++c)
                    v.color[static_cast<size_t>(c)] =
                        ScaleByte(v.color[static_cast<size_t>(c)], color[c]);
            }
            run.bounds.Encapsulate(v.position);
            dst.vertices.push_back(v);
        }
        for (size_t k = 0; k + 2 < src.indices.size(); k += 3) {
            dst.indices.push_back(base + src.indices[k]);
            dst.indices.push_back(base + src.indices[mirrored ? k + 2 : k + 1]);
            dst.indices.push_back(base + src.indices[mirrored ? k + 1 : k + 2]);
        }
        run.indexCount = static_cast<uint32_t>(dst.indices.size()) - run.firstIndex;
    }
    for (const auto& mesh : meshes) {
        mesh->RecalculateBounds();
        merged->bounds.Encapsulate(mesh->bounds);
    }
    return merged;
}

std::shared_ptr<const MergedProps> FindOrMerge(const Mesh& src, ShaderKind shader, bool plain,
                                               bool split, bool bySize, const PropRows& parts) {
    auto& table = Merges();
    static size_t sweepAt = 64;
    if (table.size() >= sweepAt) {
        std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
        sweepAt = std::max<size_t>(64, table.size() * 2);
    }
    const uint64_t hash = HashOf(&src, shader, plain, split, bySize, parts.values);
    auto [it, end] = table.equal_range(hash);
    while (it != end) {
        std::shared_ptr<const MergedProps> m = it->second.lock();
        if (!m) {
            it = table.erase(it);
            continue;
        }
        if (m->source == &src && m->shader == shader && m->plain == plain && m->split == split &&
            m->bySize == bySize && m->epoch == Mesh::remakeEpoch() && m->rows == parts.values)
            return m;
        ++it;
    }
    std::shared_ptr<const MergedProps> made = Merge(src, shader, plain, split, bySize, parts);
    table.emplace(hash, made);
    return made;
}

}  // namespace

void PropRows::Add(const glm::vec3& position, const glm::vec3& scale, const glm::vec3& eulerDegrees,
                   const glm::vec4& color) {
    const float row[kSize] = {position.x, position.y,     position.z,     scale.x,        scale.y,
                              scale.z,    eulerDegrees.x, eulerDegrees.y, eulerDegrees.z, color.r,
                              color.g,    color.b,        color.a};
    values.resize(values.size() + kSize);
    std::copy(row, row + kSize, values.end() - static_cast<std::ptrdiff_t>(kSize));
}

bool FieldTraits<PropRows>::Read(PropRows& out, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected an array of rows");
    std::vector<float> values;
    values.reserve(j.size() * PropRows::kSize);
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& row = j[i];
        if (!row.is_array() || row.size() != PropRows::kSize)
            return ctx.Fail("row " + std::to_string(i) +
                            " is not 13 numbers (x y z, sx sy sz, rx ry rz, r g b a)");
        for (const nlohmann::json& v : row) {
            if (!v.is_number())
                return ctx.Fail("row " + std::to_string(i) + " holds something not a number");
            float f = 0.0f;
            if (const char* why = NumberFits(v, f))
                return ctx.Fail("row " + std::to_string(i) + ": " + why);
            values.push_back(f);
        }
    }
    out.values = std::move(values);
    return true;
}

PropSet::~PropSet() = default;

void PropSet::OnEnable() {
    Sets().Add(this, mSlot);
}

void PropSet::OnDisable() {
    Sets().Remove(mSlot);
}

const std::vector<PropSet*>& PropSet::allEnabled() {
    return Sets().items();
}

void PropSet::Prepare() {
    const Material& m = material;
    const Material& b = mBuiltMaterial;
    if (!mBuilt || mBuiltEpoch != Mesh::remakeEpoch() || mBuiltMesh != mesh ||
        m.shader != b.shader || m.mainTexture != b.mainTexture ||
        m.mainTextureOffset != b.mainTextureOffset || m.renderQueue != b.renderQueue) {
        Build();
        return;
    }
    if (m.color == b.color) return;
    if (Shader::MergesByVertexColor(mBuiltShader, m) != mBuiltPlain) {
        Build();
        return;
    }
    mBuiltMaterial.color = m.color;
    for (Group& g : mGroups)
        g.material.color = m.color * g.partColor;
}

namespace {

// The occluding faces of a set's rows: each face of the shape (a quad, or a box's six), where the
// row is opaque and the face wide enough both ways.
void MakeOccluderFaces(const Mesh& shape, const PropRows& parts,
                       std::vector<PropSet::OccluderFace>& out) {
    out.clear();
    const size_t faces = shape.vertices.size() / 4;
    for (size_t i = 0; i < parts.count(); ++i) {
        const float* r = parts.row(i);
        if (r[12] != 1.0f) continue;
        const glm::mat4 m = PartMatrix(r);
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        for (size_t f = 0; f < faces; ++f) {
            PropSet::OccluderFace face{};
            for (size_t k = 0; k < 4; ++k) {
                // A mirroring scale turns the corners' order around; the merge reverses its
                // triangles likewise, so the drawn front stays the front.
                const size_t src = mirrored ? (4 - k) % 4 : k;
                face.corners[k] =
                    glm::vec3(m * glm::vec4(shape.vertices[f * 4 + src].position, 1.0f));
            }
            const glm::vec3* c = face.corners;
            if (glm::length(c[1] - c[0]) < PropSet::kMinOccluderSide ||
                glm::length(c[3] - c[0]) < PropSet::kMinOccluderSide)
                continue;
            face.centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
            face.radius = 0.0f;
            for (const glm::vec3& p : face.corners)
                face.radius = std::max(face.radius, glm::length(p - face.centre));
            out.push_back(face);
        }
    }
}

}  // namespace

void PropSet::Build() {
    mGroups.clear();
    mOccluderFaces.clear();
    mMerged.reset();
    mFarMerged.reset();
    mBounds = Bounds{};
    mBuiltMesh = mesh;
    mBuiltMaterial = material;
    mBuilt = true;
    mBuiltEpoch = Mesh::remakeEpoch();
    const Mesh* src = MeshLibrary::Find(mesh);
    if (!src || src->screenSpace || parts.count() == 0) return;

    const ShaderKind shader = Shader::Resolve(material.shader);
    mBuiltShader = shader;
    mBuiltPlain = Shader::MergesByVertexColor(shader, material);
    // Opaque parts draw in any order, so a set longer than a cell is laid out cell by cell for
    // the view to cull; blended parts keep their row order.
    const bool split =
        shader != ShaderKind::Sprite && material.renderQueue < DrawList::kFirstBlendedQueue;
    // Opaque parts of a shape with a far version merge it too, laid out as the full one.
    const Mesh* farSrc = split ? MeshLibrary::FarVersion(mesh) : nullptr;
    const bool bySize = farSrc != nullptr;
    mMerged = FindOrMerge(*src, shader, mBuiltPlain, split, bySize, parts);
    mFarMerged = farSrc ? FindOrMerge(*farSrc, shader, mBuiltPlain, split, bySize, parts) : nullptr;
    // Faces that hide what is behind them: shapes made of whole quads, drawn solid.
    const bool solidShape = mesh == "quad" || mesh == "box";
    const bool solidLook = split && shader != ShaderKind::VertexColorCutout;
    if (occluder && solidShape && solidLook) MakeOccluderFaces(*src, parts, mOccluderFaces);
    for (const MergedProps::Shape& shape : mMerged->shapes) {
        Group g;
        g.material = material;
        g.partColor = shape.partColor;
        g.material.color *= g.partColor;
        g.shader = shader;
        if (shape.colorsInVertices) {
            g.material.shader = Shader::Name(ShaderKind::DiffuseVertexColor);
            g.shader = ShaderKind::DiffuseVertexColor;
            g.colorsInVertices = true;
        }
        g.mesh = shape.mesh;
        if (shape.cells.size() > 1) g.cells = shape.cells;
        g.width = shape.width;
        if (mFarMerged) {
            const MergedProps::Shape& far = mFarMerged->shapes[mGroups.size()];
            g.farMesh = far.mesh;
            if (shape.cells.size() > 1) g.farCells = far.cells;
        }
        mGroups.push_back(std::move(g));
    }
    mBounds = mMerged->bounds;
}

size_t PropSet::sharedMergeCount() {
    size_t n = 0;
    for (const auto& [hash, merged] : Merges())
        n += merged.expired() ? 0 : 1;
    return n;
}

}  // namespace engine
