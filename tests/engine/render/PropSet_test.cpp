// Sets of still parts: read from scene JSON (bad rows fail the load), and drawn through the GL
// driver (GL ES 3.0 held to 3.0, and GL 3.3 core) into a small hidden window, with coarse checks
// on where the parts show and how many draws they take.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PropSet.h"
#include "engine/render/RenderSettings.h"

namespace {

using edo::test::EngineTest;
using engine::GameObject;
using engine::GraphicsDevice;
using engine::PropSet;

// ---- Reading ------------------------------------------------------------------------------

using PropSetLoadTest = EngineTest;

// The rows text is pasted in raw as the value of "parts", so a test can pass any JSON value there,
// including one of the wrong kind, and have the loader itself judge it.
std::string SceneWithParts(const std::string& parts) {
    return R"({"objects": [{"name": "props", "layer": 3, "components": [
        {"type": "PropSet", "mesh": "cylinder",
         "material": {"shader": "Sprite", "color": [1, 0.5, 1, 1], "renderQueue": 2600},
         "parts": )" +
           parts + "}]}]}";
}

TEST_F(PropSetLoadTest, ASceneReadsTheRowsAndKeepsOnlyTheNumbersWithoutADevice) {
    const std::string scene = SceneWithParts(R"([
        [1, 2, 3, 4, 5, 6, 90, 0, -10, 1, 0.5, 0.25, 0.75],
        [-1, 0, 0, 1, 1, 1, 0, 45, 0, 1, 1, 1, 1]])");
    std::vector<GameObject*> roots;
    std::string error;
    ASSERT_TRUE(engine::SceneLoader::ParseScene(scene, "props.json", roots, error)) << error;
    world().Adopt(roots, world().BeginScene());
    auto* set = world().Find("props")->GetComponent<PropSet>();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->mesh, "cylinder");
    EXPECT_EQ(set->material.shader, "Sprite");
    EXPECT_EQ(set->material.renderQueue, 2600);
    ASSERT_EQ(set->parts.count(), 2u);
    const std::vector<float> first(set->parts.row(0), set->parts.row(0) + 13);
    EXPECT_EQ(first, (std::vector<float>{1, 2, 3, 4, 5, 6, 90, 0, -10, 1, 0.5f, 0.25f, 0.75f}));
    EXPECT_FLOAT_EQ(set->parts.row(1)[7], 45.0f);
    ASSERT_EQ(PropSet::allEnabled().size(), 1u);
    Frames(3);
    EXPECT_TRUE(set->groups().empty());  // nothing is merged until a device draws it
}

TEST_F(PropSetLoadTest, ABadRowFailsTheLoadNamingTheRow) {
    const std::string good = "[0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1]";
    const struct {
        const char* what;
        std::string parts;
        const char* says;
    } cases[] = {
        {"too short", "[" + good + ", [0, 0, 0, 1, 1, 1, 0, 1, 1, 1]]", "row 1 is not 13"},
        {"too long", "[" + good + ", " + good + ", [0,0,0,1,1,1,0,0,0,1,1,1,1,1]]",
         "row 2 is not 13"},
        {"not a number", "[[0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, \"red\", 1]]",
         "row 0 holds something not a number"},
        {"beyond a float", "[[0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1e39, 1]]",
         "row 0: the number is out of range"},
        {"a row not an array", "[" + good + ", 7]", "row 1 is not 13"},
        {"not rows at all", "{}", "expected an array of rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GameObject*> roots;
        std::string error;
        EXPECT_FALSE(
            engine::SceneLoader::ParseScene(SceneWithParts(c.parts), "props.json", roots, error));
        EXPECT_TRUE(roots.empty());
        EXPECT_NE(error.find("object 'props', component 'PropSet', field 'parts'"),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST_F(PropSetLoadTest, ACopyHasTheRowsOfTheOriginal) {
    auto* go = world().CreateGameObject("props");
    auto* set = go->AddComponent<PropSet>();
    set->parts.Add({1, 2, 3}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0, 1});
    set->parts.Add({4, 5, 6}, {2, 2, 2}, {0, 30, 0}, {0, 1, 0, 1});
    // The rows are added in code and never pass through JSON, so this covers copying the
    // component's own data rather than reading it a second time.
    GameObject* copy = world().Instantiate(go);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<PropSet>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->parts.values, set->parts.values);
}

// Sets of the same mesh, shader and rows share one merge (without any device); a set whose rows
// or mesh differ merges its own (and its shape's far version, if it has one), and a merge goes
// with the last set holding it.
TEST_F(PropSetLoadTest, CopiesShareTheirMergeAndADifferentSetMergesItsOwn) {
    const size_t before = PropSet::sharedMergeCount();
    auto* go = world().CreateGameObject("props");
    auto* set = go->AddComponent<PropSet>();
    set->parts.Add({1, 2, 3}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0, 1});
    set->parts.Add({4, 5, 6}, {2, 2, 2}, {0, 30, 0}, {0, 1, 0, 1});
    auto* copy = world().Instantiate(go)->GetComponent<PropSet>();
    auto* other = world().Instantiate(go)->GetComponent<PropSet>();
    other->parts.values[0] = 1.5f;
    auto* cylinders = world().Instantiate(go)->GetComponent<PropSet>();
    cylinders->mesh = "cylinder";
    for (PropSet* s : {set, copy, other, cylinders})
        s->Build();
    ASSERT_EQ(set->groups().size(), 1u);
    EXPECT_EQ(set->groups()[0].mesh, copy->groups()[0].mesh);
    EXPECT_NE(set->groups()[0].mesh, other->groups()[0].mesh);
    EXPECT_NE(set->groups()[0].mesh, cylinders->groups()[0].mesh);
    // The cylinders merge their shape's far version as well; boxes have none.
    EXPECT_EQ(set->groups()[0].farMesh, nullptr);
    ASSERT_NE(cylinders->groups()[0].farMesh, nullptr);
    EXPECT_LE(cylinders->groups()[0].farMesh->triangleCount(),
              cylinders->groups()[0].mesh->triangleCount() / 2);
    EXPECT_EQ(PropSet::sharedMergeCount(), before + 4);
    // Each copy keeps its own material: one fading does not fade the other.
    copy->material.color = {1, 1, 1, 0.5f};
    copy->Prepare();
    EXPECT_EQ(set->groups()[0].material.color, glm::vec4(1.0f));

    for (PropSet* s : {set, copy, other, cylinders})
        world().Destroy(s->gameObject());
    Frames(1);
    EXPECT_EQ(PropSet::sharedMergeCount(), before);
}

// ---- Drawing ------------------------------------------------------------------------------

using edo::test::Near;
using edo::test::Rgb;

constexpr int kW = 320, kH = 240;
constexpr int kTolerance = 6;  // per channel, unless a check asks for closer

class PropSetDrawTest : public EngineTest,
                        public ::testing::WithParamInterface<GraphicsDevice::Api> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        device = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        // Looking along +z from 5 units before the parts: one unit at their depth is ~42 pixels.
        auto* cam = world().CreateGameObject("camera");
        cam->transform().SetPosition({0, 1, -5});
        camera = cam->AddComponent<engine::Camera>();
        camera->backgroundColor = {0, 1, 0, 1};
    }
    void TearDown() override {
        eng.reset();
        device.reset();
    }
    PropSet* AddSet(const char* shader) {
        auto* set = world().CreateGameObject("props")->AddComponent<PropSet>();
        set->material.shader = shader;
        return set;
    }
    void Render() {
        Frames(1);
        device->RenderFrame();
        ASSERT_TRUE(frame.Read(*device));
        EXPECT_EQ(device->lastFrameStats().glErrors, 0);
    }
    Rgb At(int x, int y) const { return frame.At(x, y); }  // from the top left
    int draws() const { return device->lastFrameStats().drawCalls; }

    std::unique_ptr<GraphicsDevice> device;
    engine::Camera* camera = nullptr;
    edo::test::PixelProbe frame;
};

constexpr Rgb kBackground{0, 255, 0};
// These are the columns where parts at x = -1.5 and x = 1.5 have their centres: 1.5 units at about
// 42 pixels each is 63 pixels from the middle, giving 97 and 223. They go with the camera place
// and window size above and must change with them.
constexpr int kLeft = kW / 2 - 63, kRight = kW / 2 + 63, kMid = kH / 2;

TEST_P(PropSetDrawTest, PartsShowWhereTheirRowsPutThemInOneDrawPerColourTheShaderNeeds) {
    const glm::vec4 red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    const struct {
        const char* shader;
        glm::vec4 left, right;
        int draws;
    } cases[] = {
        {"Unlit/Texture", red, red, 1},
        {"Unlit/Texture", red, blue, 2},  // no vertex colours: one mesh per colour
        {"Sprite", red, blue, 1},         // the colours ride in the vertices
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + ", " + std::to_string(c.draws) + " draws");
        PropSet* set = AddSet(c.shader);
        set->material.color = {1, 1, 1, 1};
        set->parts.Add({-1.5f, 1, 0}, {1, 1, 1}, {0, 0, 0}, c.left);
        set->parts.Add({1.5f, 1, 0}, {1, 1, 1}, {0, 0, 0}, c.right);
        Render();
        const auto want = [](glm::vec4 v) {
            return Rgb{static_cast<int>(v.r * 255), static_cast<int>(v.g * 255),
                       static_cast<int>(v.b * 255)};
        };
        EXPECT_TRUE(Near(At(kLeft, kMid), want(c.left), kTolerance));
        EXPECT_TRUE(Near(At(kRight, kMid), want(c.right), kTolerance));
        EXPECT_TRUE(Near(At(kW / 2, kMid), kBackground, kTolerance));
        EXPECT_EQ(draws(), c.draws);
        world().Destroy(set->gameObject());
    }
}

// Under plain white ambient light a Diffuse part shows its colour as it is.
TEST_P(PropSetDrawTest, PlainDiffuseRowsOfManyColoursShareOneDrawWhileOpaque) {
    auto* look = world().CreateGameObject("look")->AddComponent<engine::RenderSettings>();
    look->ambientLight = {1, 1, 1, 1};
    look->lightColor = {0, 0, 0, 1};
    const glm::vec4 red{1, 0, 0, 1}, teal{0, 0.6f, 0.8f, 1};
    const struct {
        const char* what;
        glm::vec4 material, left, right;
        int queue;
        Rgb wantLeft, wantRight;
        int draws;
    } cases[] = {
        {"plain", {1, 1, 1, 1}, red, teal, 2000, {255, 0, 0}, {0, 153, 204}, 1},
        {"tinted", {1, 1, 0.5f, 1}, {1, 0, 1, 1}, teal, 2000, {255, 0, 128}, {0, 153, 102}, 1},
        {"see-through material", {1, 1, 1, 0.5f}, red, teal, 2000, {255, 0, 0}, {0, 153, 204}, 2},
        {"see-through row",
         {1, 1, 1, 1},
         {1, 0, 0, 0.5f},
         teal,
         2000,
         {255, 0, 0},
         {0, 153, 204},
         2},
        {"blended queue", {1, 1, 1, 1}, red, teal, 3000, {255, 0, 0}, {0, 153, 204}, 2},
        // A vertex holds no colour over one: that row keeps a mesh of its own.
        {"bright row", {1, 1, 1, 1}, {2, 0, 0, 1}, teal, 2000, {255, 0, 0}, {0, 153, 204}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PropSet* set = AddSet("Diffuse");
        set->material.color = c.material;
        set->material.renderQueue = c.queue;
        set->parts.Add({-1.5f, 1, 0}, {1, 1, 1}, {0, 0, 0}, c.left);
        set->parts.Add({1.5f, 1, 0}, {1, 1, 1}, {0, 0, 0}, c.right);
        set->parts.Add({1.5f, 3, 0}, {1, 1, 1}, {0, 0, 0}, c.left);
        Render();
        EXPECT_TRUE(Near(At(kLeft, kMid), c.wantLeft, 2));
        EXPECT_TRUE(Near(At(kRight, kMid), c.wantRight, 2));
        EXPECT_TRUE(Near(At(kW / 2, kMid), kBackground, kTolerance));
        EXPECT_EQ(draws(), c.draws);
        world().Destroy(set->gameObject());
    }

    // A fade recolours the shared mesh; a colour no longer opaque splits it again, and back.
    PropSet* set = AddSet("Diffuse");
    set->parts.Add({-1.5f, 1, 0}, {1, 1, 1}, {0, 0, 0}, red);
    set->parts.Add({1.5f, 1, 0}, {1, 1, 1}, {0, 0, 0}, teal);
    const struct {
        glm::vec4 material;
        Rgb wantLeft, wantRight;
        int draws;
    } fades[] = {
        {{0.5f, 0.5f, 0.5f, 1}, {128, 0, 0}, {0, 77, 102}, 1},
        {{0.5f, 0.5f, 0.5f, 0.5f}, {128, 0, 0}, {0, 77, 102}, 2},
        {{1, 1, 1, 1}, {255, 0, 0}, {0, 153, 204}, 1},
    };
    for (const auto& f : fades) {
        SCOPED_TRACE(f.wantLeft);
        set->material.color = f.material;
        Render();
        EXPECT_TRUE(Near(At(kLeft, kMid), f.wantLeft, 2));
        EXPECT_TRUE(Near(At(kRight, kMid), f.wantRight, 2));
        EXPECT_EQ(draws(), f.draws);
    }
}

TEST_P(PropSetDrawTest, ARowTurnsAndScalesItsPartAndTheColourMultipliesTheMaterial) {
    PropSet* set = AddSet("Unlit/Texture");
    set->material.color = {1, 1, 0.5f, 1};
    // A tall thin post rolled a quarter turn lies across the view.
    set->parts.Add({0, 1, 0}, {0.3f, 2.4f, 0.3f}, {0, 0, 90}, {1, 0, 1, 1});
    Render();
    EXPECT_TRUE(Near(At(kW / 2 + 40, kMid), {255, 0, 128}, kTolerance));
    EXPECT_TRUE(Near(At(kW / 2, kMid - 30), kBackground, kTolerance));

    // A new material colour (a fade) and a new shader are both seen at the next draw.
    set->material.color = {0, 1, 1, 1};
    Render();
    EXPECT_TRUE(Near(At(kW / 2 + 40, kMid), {0, 0, 255}, kTolerance));
    set->material.shader = "Sprite";
    set->material.color = {1, 1, 1, 1};
    Render();
    EXPECT_TRUE(Near(At(kW / 2 + 40, kMid), {255, 0, 255}, kTolerance));
    EXPECT_EQ(draws(), 1);
}

TEST_P(PropSetDrawTest, TheSetFollowsItsObjectLayerActiveStateAndVisibility) {
    PropSet* set = AddSet("Unlit/Texture");
    set->parts.Add({0, 1, 0}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0, 1});
    GameObject* go = set->gameObject();
    go->transform().SetPosition({1.5f, 0, 0});
    go->SetLayer(4);
    Render();
    EXPECT_TRUE(Near(At(kRight, kMid), {255, 0, 0}, kTolerance));
    EXPECT_TRUE(Near(At(kW / 2, kMid), kBackground, kTolerance));
    EXPECT_EQ(draws(), 1);

    const struct {
        const char* what;
        void (*hide)(PropSet&, engine::Camera&);
        void (*show)(PropSet&, engine::Camera&);
    } hiders[] = {
        {"layer not drawn", [](PropSet&, engine::Camera& c) { c.cullingMask = ~(1 << 4); },
         [](PropSet&, engine::Camera& c) { c.cullingMask = -1; }},
        {"inactive", [](PropSet& s, engine::Camera&) { s.gameObject()->SetActive(false); },
         [](PropSet& s, engine::Camera&) { s.gameObject()->SetActive(true); }},
        {"disabled", [](PropSet& s, engine::Camera&) { s.SetEnabled(false); },
         [](PropSet& s, engine::Camera&) { s.SetEnabled(true); }},
        {"not visible", [](PropSet& s, engine::Camera&) { s.visible = false; },
         [](PropSet& s, engine::Camera&) { s.visible = true; }},
        {"behind the camera",
         [](PropSet& s, engine::Camera&) {
             s.transform().SetPosition({0, 0, -20});
         },
         [](PropSet& s, engine::Camera&) {
             s.transform().SetPosition({1.5f, 0, 0});
         }},
    };
    for (const auto& h : hiders) {
        SCOPED_TRACE(h.what);
        h.hide(*set, *camera);
        Render();
        EXPECT_EQ(draws(), 0);
        EXPECT_TRUE(Near(At(kRight, kMid), kBackground, kTolerance));
        h.show(*set, *camera);
        Render();
        EXPECT_EQ(draws(), 1);
    }
}

// A small crowd of copies of one lit, fogged, many-coloured figure, turned, moved and one of them
// mirrored: drawn as instances of the shared meshes it is the same frame, byte for byte, as with
// every copy drawn on its own (each in a queue of its own, which only changes the order).
TEST_P(PropSetDrawTest, CopiesOfOneSetDrawAsInstancesPixelForPixelAsTheyWouldOneByOne) {
    auto* look = world().CreateGameObject("look")->AddComponent<engine::RenderSettings>();
    look->lightDirection = {-0.4f, -1.0f, 0.6f};
    look->fog = true;
    look->fogStartDistance = 2.0f;
    look->fogEndDistance = 14.0f;
    look->fogColor = {0.7f, 0.8f, 0.9f, 1};
    PropSet* figure = AddSet("Diffuse");
    figure->parts.Add({0, 0.5f, 0}, {0.6f, 1, 0.4f}, {0, 0, 0}, {0.8f, 0.2f, 0.1f, 1});
    figure->parts.Add({0, 1.25f, 0}, {0.4f, 0.4f, 0.4f}, {0, 20, 0}, {0.95f, 0.8f, 0.6f, 1});
    figure->parts.Add({0.45f, 0.7f, 0}, {0.2f, 0.7f, 0.2f}, {0, 0, 30}, {0.1f, 0.3f, 0.7f, 1});
    std::vector<PropSet*> copies{figure};
    const struct {
        glm::vec3 at, turn, scale;
    } poses[] = {
        {{-2, 0, 0}, {0, 0, 0}, {1, 1, 1}},      {{0, 0, 2}, {0, 60, 0}, {1, 1, 1}},
        {{2, 0.2f, 1}, {10, -40, 5}, {1, 1, 1}}, {{-1, 0, 5}, {0, 150, 0}, {1.2f, 1.2f, 1.2f}},
        {{1, 0, 4}, {0, 30, 0}, {-1, 1, 1}},  // mirrored: drawn with the other winding
    };
    figure->transform().SetPosition(poses[0].at);
    for (size_t i = 1; i < std::size(poses); ++i) {
        GameObject* copy = world().Instantiate(figure->gameObject());
        copy->transform().SetPosition(poses[i].at);
        copy->transform().SetEulerAngles(poses[i].turn);
        copy->transform().SetLocalScale(poses[i].scale);
        copies.push_back(copy->GetComponent<PropSet>());
    }
    Render();
    const std::vector<uint8_t> joined = frame.rgba();
    EXPECT_EQ(draws(), 2);  // the four of one winding, and the mirrored one
    EXPECT_EQ(device->lastFrameStats().triangles, 5 * 3 * 12);
    EXPECT_EQ(copies[0]->groups()[0].mesh, copies[3]->groups()[0].mesh);

    for (size_t i = 0; i < copies.size(); ++i)
        copies[i]->material.renderQueue = 2000 + static_cast<int>(i);
    Render();
    EXPECT_EQ(draws(), 5);
    const std::vector<uint8_t> single = frame.rgba();
    ASSERT_EQ(joined.size(), single.size());
    size_t differing = 0;
    for (size_t i = 0; i < joined.size(); ++i)
        differing += joined[i] != single[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    // The crowd is in the picture (a few per cent of it), not just the sky twice.
    size_t sky = 0;
    const size_t pixels = single.size() / 4;
    for (size_t i = 0; i < single.size(); i += 4)
        sky += Rgb{single[i], single[i + 1], single[i + 2]} == kBackground ? 1 : 0;
    EXPECT_LT(sky, pixels - pixels / 25);
}

// A crowd of copies walking about, joined into instanced draws, takes no heap allocation a frame
// once warm: the list's tables and the instance values keep their room.
TEST_P(PropSetDrawTest, AWarmFrameOfMovingCopiesMakesNoHeapAllocation) {
    PropSet* figure = AddSet("Diffuse");
    figure->parts.Add({0, 0.5f, 0}, {0.6f, 1, 0.4f}, {0, 0, 0}, {0.8f, 0.2f, 0.1f, 1});
    figure->parts.Add({0, 1.25f, 0}, {0.4f, 0.4f, 0.4f}, {0, 0, 0}, {0.9f, 0.8f, 0.6f, 1});
    std::vector<GameObject*> crowd{figure->gameObject()};
    for (int i = 1; i < 12; ++i)
        crowd.push_back(world().Instantiate(figure->gameObject()));
    int frameNumber = 0;
    const auto walk = [&] {
        ++frameNumber;
        for (size_t i = 0; i < crowd.size(); ++i) {
            const float t = static_cast<float>(frameNumber) * 0.05f + static_cast<float>(i);
            crowd[i]->transform().SetPosition(
                {std::sin(t) * 2.5f, 0, 1.0f + static_cast<float>(i % 4) * 1.5f});
            crowd[i]->transform().SetEulerAngles({0, t * 40.0f, 0});
        }
        Frames(1);
        device->RenderFrame();
    };
    EXPECT_EQ(edo::test::AllocationsAfterWarming(5, 40, walk), 0);
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(device->lastFrameStats().triangles, 12 * 2 * 12);
}

INSTANTIATE_TEST_SUITE_P(BothGlKinds, PropSetDrawTest,
                         ::testing::Values(GraphicsDevice::Api::GLES3,
                                           GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             return kind.param == GraphicsDevice::Api::GLES3 ? "GLES3" : "GL33";
                         });

}  // namespace
