// The built-in shapes: well formed, closed where they should be, facing outward.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshLibrary.h"

namespace {

using engine::Mesh;
using engine::MeshLibrary;

// By the divergence theorem; positive when every triangle winds clockwise seen from outside
// (in this left-handed frame the cross product of the first two edges then points outward).
float SignedVolume(const Mesh& m) {
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::dvec3 a = m.vertices[m.indices[i]].position;
        const glm::dvec3 b = m.vertices[m.indices[i + 1]].position;
        const glm::dvec3 c = m.vertices[m.indices[i + 2]].position;
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

TEST(MeshLibraryTest, EveryBuiltInShapeIsWellFormed) {
    for (const std::string& name : MeshLibrary::builtInNames()) {
        SCOPED_TRACE(name);
        const Mesh* m = MeshLibrary::Find(name);
        ASSERT_NE(m, nullptr);
        ASSERT_GT(m->triangleCount(), 0u);
        ASSERT_EQ(m->indices.size() % 3, 0u);
        for (uint32_t i : m->indices)
            ASSERT_LT(i, m->vertices.size());
        for (const engine::Vertex& v : m->vertices) {
            EXPECT_TRUE(m->bounds.Contains(v.position, 1e-5f));
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        }
        // A vertex's normal leans the way its triangle faces, so light and culling agree.
        for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
            const auto& a = m->vertices[m->indices[i]];
            const auto& b = m->vertices[m->indices[i + 1]];
            const auto& c = m->vertices[m->indices[i + 2]];
            const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            for (const engine::Vertex* v : {&a, &b, &c})
                EXPECT_GT(glm::dot(face, v->normal), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(MeshLibraryTest, ClosedShapesEncloseTheirVolumeFacingOut) {
    const float pi = 3.14159265f;
    const float polygon24 = 0.5f * 24 * 0.25f * std::sin(2 * pi / 24);  // cylinder's cross cut
    struct Case {
        const char* name;
        float volume;
    } cases[] = {
        {"box", 1.0f},
        {"ramp", 0.5f},
        {"stairs", (1 + 2 + 3 + 4) / 16.0f},
        {"cylinder", polygon24 * 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SignedVolume(*MeshLibrary::Find(c.name)), c.volume, 1e-4f) << c.name;
    // The roof: a solid under the slopes, roughly a third to a half of its box.
    const Mesh& roof = *MeshLibrary::Find("roof");
    const glm::vec3 s = roof.bounds.size();
    const float v = SignedVolume(roof);
    EXPECT_GT(v, 0.3f * s.x * s.y * s.z);
    EXPECT_LT(v, 0.6f * s.x * s.y * s.z);
}

TEST(MeshLibraryTest, ShapesSitWhereTheirNamesSay) {
    const Mesh& roof = *MeshLibrary::Find("roof");
    EXPECT_GT(roof.bounds.min.x, -0.7f);
    EXPECT_LT(roof.bounds.min.x, -0.5f);  // the eaves overhang a 1 x 1 footprint
    EXPECT_LT(roof.bounds.min.z, -0.5f);
    EXPECT_NEAR(roof.bounds.max.y, 0.5f, 1e-5f);
    EXPECT_NEAR(roof.bounds.min.y, -0.5f, 1e-5f);

    const Mesh& plane = *MeshLibrary::Find("plane");
    EXPECT_NEAR(plane.bounds.size().x, 10.0f, 1e-5f);
    EXPECT_NEAR(plane.bounds.size().z, 10.0f, 1e-5f);
    EXPECT_EQ(plane.vertices[0].normal, glm::vec3(0, 1, 0));

    const Mesh& quad = *MeshLibrary::Find("quad");
    EXPECT_EQ(quad.vertices[0].normal, glm::vec3(0, 0, -1));  // faces a camera looking along +z

    const Mesh& ramp = *MeshLibrary::Find("ramp");
    float highestFront = -1.0f;  // the ramp rises toward +z: the front edge is at the bottom
    for (const auto& v : ramp.vertices)
        if (v.position.z < -0.49f) highestFront = std::max(highestFront, v.position.y);
    EXPECT_NEAR(highestFront, -0.5f, 1e-5f);

    const Mesh& screen = *MeshLibrary::Find("screen");
    EXPECT_TRUE(screen.screenSpace);
    EXPECT_EQ(screen.bounds.min, glm::vec3(-1, -1, 0));
    EXPECT_EQ(screen.bounds.max, glm::vec3(1, 1, 0));
}

TEST(MeshLibraryTest, UnknownNamesAreLoggedOnceAndTakenNamesRefused) {
    engine::LogCapture log;
    EXPECT_EQ(MeshLibrary::Find("no-such-mesh"), nullptr);
    EXPECT_EQ(MeshLibrary::Find("no-such-mesh"), nullptr);
    EXPECT_EQ(log.Count("no-such-mesh"), 1);

    Mesh tri;
    tri.AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    EXPECT_FALSE(MeshLibrary::Add("box", tri));
    EXPECT_EQ(MeshLibrary::Find("box")->triangleCount(), 12u);
    const std::string name = "test-triangle-" + std::to_string(reinterpret_cast<uintptr_t>(&log));
    EXPECT_TRUE(MeshLibrary::Add(name, tri));
    ASSERT_NE(MeshLibrary::Find(name), nullptr);
    EXPECT_EQ(MeshLibrary::Find(name)->bounds.max, glm::vec3(1, 1, 0));
}

}  // namespace
