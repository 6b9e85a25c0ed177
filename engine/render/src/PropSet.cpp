#include "engine/render/PropSet.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "Shader.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Transform.h"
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
            values.push_back(v.get<float>());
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
    if (!mBuilt || mBuiltMesh != mesh || m.shader != b.shader || m.mainTexture != b.mainTexture ||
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

void PropSet::Build() {
    mGroups.clear();
    mBounds = Bounds{};
    mBuiltMesh = mesh;
    mBuiltMaterial = material;
    mBuilt = true;
    const Mesh* src = MeshLibrary::Find(mesh);
    if (!src || src->screenSpace || parts.count() == 0) return;

    const ShaderKind shader = Shader::Resolve(material.shader);
    mBuiltShader = shader;
    mBuiltPlain = Shader::MergesByVertexColor(shader, material);
    // The unlit shader ignores vertex colours, so its parts are split by colour; so are plain
    // Diffuse rows whose colour a vertex cannot hold.
    const bool vertexColors =
        shader == ShaderKind::Sprite || shader == ShaderKind::VertexColorCutout;
    for (size_t i = 0; i < parts.count(); ++i) {
        const float* r = parts.row(i);
        const glm::vec4 color(r[9], r[10], r[11], r[12]);
        std::array<uint8_t, 4> bytes{};
        const bool inVertices = mBuiltPlain && color.a == 1.0f && VertexColorBytes(color, bytes);
        size_t gi = 0;
        if (!vertexColors) {
            gi = static_cast<size_t>(std::find_if(mGroups.begin(), mGroups.end(),
                                                  [&](const Group& g) {
                                                      return g.colorsInVertices == inVertices &&
                                                             (inVertices || g.partColor == color);
                                                  }) -
                                     mGroups.begin());
        }
        if (gi == mGroups.size()) {
            Group g;
            g.material = material;
            if (!vertexColors && !inVertices) g.partColor = color;
            g.material.color *= g.partColor;
            g.shader = shader;
            if (inVertices) {
                g.material.shader = Shader::Name(ShaderKind::DiffuseVertexColor);
                g.shader = ShaderKind::DiffuseVertexColor;
                g.colorsInVertices = true;
            }
            g.mesh = std::make_unique<Mesh>();
            mGroups.push_back(std::move(g));
        }
        Mesh& dst = *mGroups[gi].mesh;

        const glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(r[0], r[1], r[2])) *
                            glm::mat4_cast(Transform::EulerToQuat(glm::vec3(r[6], r[7], r[8]))) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(r[3], r[4], r[5]));
        const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
        // A mirroring scale turns the triangles inside out; reversing them keeps fronts in front.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
        const uint32_t base = static_cast<uint32_t>(dst.vertices.size());
        for (Vertex v : src->vertices) {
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
            dst.vertices.push_back(v);
        }
        for (size_t k = 0; k + 2 < src->indices.size(); k += 3) {
            dst.indices.push_back(base + src->indices[k]);
            dst.indices.push_back(base + src->indices[mirrored ? k + 2 : k + 1]);
            dst.indices.push_back(base + src->indices[mirrored ? k + 1 : k + 2]);
        }
    }
    for (Group& g : mGroups) {
        g.mesh->RecalculateBounds();
        mBounds.Encapsulate(g.mesh->bounds);
    }
}

}  // namespace engine
