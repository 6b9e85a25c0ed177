// Merging static scenery, and the renderer lists kept without any graphics device.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace {

using edo::test::EngineTest;
using engine::GameObject;
using engine::MeshRenderer;
using engine::StaticBatch;

// Compares pointers only and never looks through r, so a renderer that has left the list can be
// asked about as long as the pointer value is kept.
bool Listed(const MeshRenderer* r) {
    const auto& all = MeshRenderer::allEnabled();
    return std::find(all.begin(), all.end(), r) != all.end();
}

class StaticBatchTest : public EngineTest {
protected:
    // The mesh keeps its default, which the first test counts on being the library's "box". The
    // parent is set before the local position, so pos is an offset from the parent and the root's
    // own position carries into world space.
    MeshRenderer* AddBox(GameObject* parent, const glm::vec3& pos, const glm::vec4& color) {
        auto* go = world().CreateGameObject("box");
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(pos);
        auto* r = go->AddComponent<MeshRenderer>();
        r->material.color = color;
        return r;
    }
    // Sums the signed volumes of the tetrahedra between the origin and each triangle, a · (b × c)
    // / 6. For a closed mesh wound outward the sum is the enclosed volume wherever the mesh
    // stands, 1 for a unit box; a part wound inward subtracts its volume instead, so a wrong
    // winding shows in the total.
    float SignedVolume(const engine::Mesh& m) {
        float v = 0.0f;
        // Comparing i + 2 avoids the unsigned underflow that size() - 2 would give on an empty
        // index list.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
            v += glm::dot(m.vertices[m.indices[i]].position,
                          glm::cross(m.vertices[m.indices[i + 1]].position,
                                     m.vertices[m.indices[i + 2]].position)) /
                 6.0f;
        return v;
    }
};

TEST_F(StaticBatchTest, RenderersSharingAMaterialMergeIntoOneMeshInWorldSpace) {
    auto* root = world().CreateGameObject("block");
    // The offset along z makes world and local space differ, so the z bound checked below fails if
    // the vertices are merged in the root's space.
    root->transform().SetPosition({0, 0, 100});
    auto* batch = root->AddComponent<StaticBatch>();
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 10; ++i)
        boxes.push_back(AddBox(root, {static_cast<float>(i) * 2.0f, 0, 0}, {1, 0, 0, 1}));
    // Differs from the others only in colour, which is enough to need a group of its own.
    AddBox(root, {0, 3, 0}, {0, 0, 1, 1});
    batch->Build();

    ASSERT_EQ(batch->groups().size(), 2u);
    // Group 0 is taken to be the red one because its boxes were added first; the checks depend on
    // that order.
    const StaticBatch::Group& red = batch->groups()[0];
    EXPECT_EQ(red.members, 10u);
    EXPECT_EQ(red.mesh->vertices.size(), 10 * engine::MeshLibrary::Find("box")->vertices.size());
    EXPECT_EQ(red.mesh->triangleCount(), 10 * 12u);
    // The box centres run from x = 0 to 9 * 2 = 18 and each box reaches 0.5 to either side, giving
    // -0.5 and 18.5; along z it is 100 - 0.5 = 99.5.
    EXPECT_NEAR(red.bounds.min.x, -0.5f, 1e-4f);
    EXPECT_NEAR(red.bounds.max.x, 18.5f, 1e-4f);
    EXPECT_NEAR(red.bounds.min.z, 99.5f, 1e-4f);
    // Ten unit boxes make 10. The tolerance is wider than for the bounds because the vertices lie
    // near z = 100, where large terms have to cancel in floats.
    EXPECT_NEAR(SignedVolume(*red.mesh), 10.0f, 1e-2f);
    EXPECT_EQ(batch->groups()[1].members, 1u);
    for (MeshRenderer* b : boxes)
        EXPECT_TRUE(b->isBatched());
    EXPECT_FALSE(batch->needsRebuild());
}

TEST_F(StaticBatchTest, MirroredAndTurnedPartsStillFaceOutward) {
    auto* root = world().CreateGameObject("block");
    auto* batch = root->AddComponent<StaticBatch>();
    // A negative scale on one axis reverses the winding of every triangle, so the merge has to
    // turn the index order back for this part.
    AddBox(root, {0, 0, 0}, {1, 1, 1, 1})->transform().SetLocalScale({-1, 2, 1});
    AddBox(root, {4, 0, 0}, {1, 1, 1, 1})->transform().SetLocalEulerAngles({30, 60, 10});
    batch->Build();
    ASSERT_EQ(batch->groups().size(), 1u);
    // The mirrored box holds |-1 * 2 * 1| = 2 and the turned one still 1. With the mirrored
    // winding left as it was, the sum would be -2 + 1 = -1.
    EXPECT_NEAR(SignedVolume(*batch->groups()[0].mesh), 2.0f + 1.0f, 1e-3f);
    // The uneven scale of the first box stretches its normals, so they have unit length only if
    // normalised after the transform.
    for (const engine::Vertex& v : batch->groups()[0].mesh->vertices)
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

TEST_F(StaticBatchTest, HidingDisablingOrDestroyingAMemberMergesTheRestAgain) {
    auto* root = world().CreateGameObject("block");
    auto* batch = root->AddComponent<StaticBatch>();
    MeshRenderer* a = AddBox(root, {0, 0, 0}, {1, 1, 1, 1});
    MeshRenderer* b = AddBox(root, {2, 0, 0}, {1, 1, 1, 1});
    MeshRenderer* c = AddBox(root, {4, 0, 0}, {1, 1, 1, 1});
    // Hidden before the first build, so the group starts with two members and not three.
    c->visible = false;
    batch->Build();
    ASSERT_EQ(batch->groups().size(), 1u);
    EXPECT_EQ(batch->groups()[0].members, 2u);

    // Only the member variable is written here, with no call to the batch, yet needsRebuild() must
    // still see the difference.
    c->visible = true;  // shown again: it joins
    EXPECT_TRUE(batch->needsRebuild());
    batch->Build();
    EXPECT_EQ(batch->groups()[0].members, 3u);

    a->SetEnabled(false);
    // The renderer is released by the disabling itself, before the batch is built again.
    EXPECT_FALSE(a->isBatched());
    EXPECT_TRUE(batch->needsRebuild());
    batch->Build();
    EXPECT_EQ(batch->groups()[0].members, 2u);

    world().Destroy(b->gameObject());
    // The frame lets the destruction take effect before the batch is asked; b must not be used
    // from here on.
    Frames(1);
    ASSERT_TRUE(batch->needsRebuild());
    batch->Build();
    EXPECT_EQ(batch->groups()[0].members, 1u);

    // No Build() follows: deactivation alone has to empty the groups and release c, the last
    // member.
    root->SetActive(false);  // the batch lets go of everything
    EXPECT_FALSE(c->isBatched());
    EXPECT_TRUE(batch->groups().empty());
}

TEST_F(StaticBatchTest, ScreenMeshesBlobShadowsAndUnknownMeshesStayOut) {
    auto* root = world().CreateGameObject("block");
    auto* batch = root->AddComponent<StaticBatch>();
    AddBox(root, {0, 0, 0}, {1, 1, 1, 1})->mesh = "screen";
    AddBox(root, {0, 0, 0}, {1, 1, 1, 1})->blobShadow = true;
    AddBox(root, {0, 0, 0}, {1, 1, 1, 1})->mesh = "no-such-shape";
    batch->Build();
    // Each box above has a different reason to be left out, so a single one let in would create a
    // group and fail this.
    EXPECT_TRUE(batch->groups().empty());
}

// The game drives renderers headless (fades, blinking); the lists follow their state.
TEST_F(StaticBatchTest, TheEnabledListFollowsActivationAndDestruction) {
    auto* parent = world().CreateGameObject("p");
    MeshRenderer* rs[4];
    // The reference to a pointer lets the loop fill the array itself.
    for (MeshRenderer*& r : rs)
        r = AddBox(parent, {0, 0, 0}, {1, 1, 1, 1});
    // An exact count on a static list, so it also needs the list to hold no renderer from an
    // earlier test.
    EXPECT_EQ(MeshRenderer::allEnabled().size(), 4u);

    // Two ways of leaving the list: the component switched off, and its object made inactive.
    rs[0]->SetEnabled(false);
    rs[2]->gameObject()->SetActive(false);
    EXPECT_FALSE(Listed(rs[0]));
    EXPECT_TRUE(Listed(rs[1]));
    EXPECT_FALSE(Listed(rs[2]));
    EXPECT_TRUE(Listed(rs[3]));

    world().Destroy(rs[3]->gameObject());
    Frames(1);
    // Only rs[1] remains: 0 is disabled, 2 inactive and 3 destroyed. rs[3] dangles now and is not
    // touched again.
    EXPECT_EQ(MeshRenderer::allEnabled().size(), 1u);
    EXPECT_TRUE(Listed(rs[1]));

    rs[0]->SetEnabled(true);
    rs[2]->gameObject()->SetActive(true);
    EXPECT_EQ(MeshRenderer::allEnabled().size(), 3u);
    // Only the parent is switched off; the three renderers must leave the list because they are
    // its children.
    parent->SetActive(false);
    EXPECT_TRUE(MeshRenderer::allEnabled().empty());
    rs[1]->material.color.a = 0.25f;  // plain data all the same
    Frames(2);
    EXPECT_FLOAT_EQ(rs[1]->material.color.a, 0.25f);
}

TEST_F(StaticBatchTest, RenderComponentsLoadFromSceneFiles) {
    const std::string scene = R"({"objects": [
        {"name": "cam", "components": [{"type": "Camera", "fieldOfView": 45, "farClipPlane": 90,
            "depth": 2, "clearFlags": 3, "rect": [0, 0, 0.5, 1], "cullingMask": 5,
            "orthographic": true, "orthographicSize": 4, "backgroundColor": [1, 0, 0, 1]}]},
        {"name": "look", "components": [{"type": "RenderSettings", "fog": true,
            "fogStartDistance": 5, "fogEndDistance": 50, "lightDirection": [0, -1, 0]}]},
        {"name": "block", "components": [{"type": "StaticBatch"}], "children": [
            {"name": "shadow", "components": [{"type": "MeshRenderer", "mesh": "quad",
                "blobShadow": true, "material": {"shader": "Sprite", "renderQueue": 3000}}]}]}
    ]})";
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(engine::SceneLoader::ParseScene(scene, "render.json", roots, error)) << error;
    // ParseScene only fills roots; the objects are handed to the world here, before the Find calls
    // below look them up by name and path.
    world().Adopt(roots, world().BeginScene());
    auto* cam = world().Find("cam")->GetComponent<engine::Camera>();
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    EXPECT_EQ(cam->clearFlags, engine::Camera::Depth);
    // The mask 5 is binary 101, so layers 0 and 2 are drawn and layer 1 is not.
    EXPECT_TRUE(cam->DrawsLayer(2));
    EXPECT_FALSE(cam->DrawsLayer(1));
    EXPECT_EQ(cam->rect, glm::vec4(0, 0, 0.5f, 1));
    const engine::RenderSettings& rs = engine::RenderSettings::current();
    // Compares addresses: current() gives the loaded component itself and not a copy of its
    // values.
    EXPECT_EQ(&rs, world().Find("look")->GetComponent<engine::RenderSettings>());
    EXPECT_TRUE(rs.fog);
    EXPECT_FLOAT_EQ(rs.fogEndDistance, 50.0f);
    auto* shadow = world().Find("block/shadow")->GetComponent<MeshRenderer>();
    EXPECT_TRUE(shadow->blobShadow);
    EXPECT_EQ(shadow->material.renderQueue, 3000);
    ASSERT_EQ(StaticBatch::allEnabled().size(), 1u);

    world().Destroy(world().Find("look"));
    Frames(1);
    // rs referred to the component just destroyed, so current() is called afresh instead of
    // reading through it.
    EXPECT_FALSE(engine::RenderSettings::current().fog);  // the defaults again
}

}  // namespace
