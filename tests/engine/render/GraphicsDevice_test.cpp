// Frames drawn through the GL driver (GL ES 3.0 held to 3.0, and GL 3.3 core) into a small hidden
// window and read back: coarse facts about pixels, never exact images.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"

namespace {

using edo::test::EngineTest;
using edo::test::Near;
using edo::test::PixelProbe;
using edo::test::Rgb;
using engine::Camera;
using engine::GameObject;
using engine::GraphicsDevice;
using engine::MeshRenderer;

// A 4:3 picture. At() uses kW as its row length, so it fits only frames of exactly this size.
constexpr int kW = 320, kH = 240;

class RenderTest : public EngineTest, public ::testing::WithParamInterface<GraphicsDevice::Api> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartDevice();
    }
    // The engine and its world are released while the device still exists.
    void TearDown() override {
        eng.reset();
        device.reset();
    }
    // The old device goes before the new one is created, so two never coexist. GTEST_SKIP returns
    // only from this function; because SetUp calls it last, a skip there also keeps the test body
    // from running.
    void StartDevice() {
        device.reset();
        std::string error;
        device = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
    }

    Camera* AddCamera(const glm::vec3& pos = {0, 1, -5}, const glm::vec4& bg = {0, 1, 0, 1}) {
        auto* go = world().CreateGameObject("camera");
        go->transform().SetPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->backgroundColor = bg;
        cam->farClipPlane = 200.0f;
        return cam;
    }
    MeshRenderer* AddMesh(const char* mesh, const glm::vec3& pos, const glm::vec3& scale,
                          const glm::vec4& color, const char* shader = "Diffuse",
                          int queue = 2000) {
        auto* go = world().CreateGameObject(mesh);
        go->transform().SetPosition(pos);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material.color = color;
        r->material.shader = shader;
        r->material.renderQueue = queue;
        return r;
    }
    // A camera, a light, a red box in front and a blue ground below.
    void TinyScene() {
        AddCamera();
        world().CreateGameObject("light")->AddComponent<engine::RenderSettings>();
        AddMesh("box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {1, 0, 0, 1});
        AddMesh("plane", {0, 0, 10}, {4, 1, 4}, {0, 0, 1, 1});
    }
    void Render() {
        Frames(1);
        device->RenderFrame();
        ASSERT_TRUE(frame.Read(*device));
        ASSERT_EQ(frame.width(), kW);
        ASSERT_EQ(frame.height(), kH);
        EXPECT_EQ(device->lastFrameStats().glErrors, 0);
    }
    // From the top left.
    Rgb At(int x, int y) const { return frame.At(x, y); }
    static bool Reddish(Rgb c) { return c.r > 120 && c.g < 40 && c.b < 40; }
    static bool Bluish(Rgb c) { return c.b > 120 && c.r < 40 && c.g < 40; }

    std::unique_ptr<GraphicsDevice> device;
    PixelProbe frame;
};

TEST_P(RenderTest, TheContextIsTheOneAskedFor) {
    const std::string v = device->version();
    if (GetParam() == GraphicsDevice::Api::GLES3) {
        EXPECT_EQ(device->api(), GraphicsDevice::Api::GLES3);
        // A context of a later ES version fails here too, which keeps the ES runs from leaning on
        // features beyond 3.0.
        EXPECT_NE(v.find("OpenGL ES 3.0"), std::string::npos) << v;
    } else {
        EXPECT_EQ(device->api(), GraphicsDevice::Api::GL33Core);
        EXPECT_EQ(v.find("OpenGL ES"), std::string::npos) << v;
    }
}

TEST_P(RenderTest, ATinySceneShowsItsPartsWhereTheyAre) {
    TinyScene();
    AddMesh("box", {2.5f, 1, 0}, {1, 1, 1}, {1, 1, 1, 1});  // to the right: never mirrored
    Render();
    EXPECT_TRUE(Reddish(At(kW / 2, kH / 2))) << At(kW / 2, kH / 2);
    EXPECT_TRUE(Bluish(At(kW / 2, kH - 3))) << At(kW / 2, kH - 3);
    EXPECT_TRUE(Near(At(1, 1), {0, 255, 0}));
    EXPECT_TRUE(Near(At(kW - 2, 1), {0, 255, 0}));
    const Rgb right = At(kW / 2 + 110, kH / 2), left = At(kW / 2 - 110, kH / 2);
    EXPECT_GT(right.g, 100) << right;
    EXPECT_TRUE(Near(left, {0, 255, 0}));
    const auto& stats = device->lastFrameStats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.triangles, 12 + 2 + 12);
}

TEST_P(RenderTest, LightFallsOnTheFacesTurnedToIt) {
    AddCamera({0, 4, -4});
    GameObject* cam = world().Find("camera");
    cam->transform().LookAt({0, 0, 0});
    auto* s = world().CreateGameObject("light")->AddComponent<engine::RenderSettings>();
    s->lightDirection = {0, -1, 0};
    s->lightColor = {1, 1, 1, 1};
    s->ambientLight = {0.2f, 0.2f, 0.2f, 1};
    AddMesh("box", {0, 0, 0}, {2, 2, 2}, {1, 1, 1, 1});
    Render();
    // The top of the box is in the upper half of the view, its front face in the lower.
    const Rgb top = At(kW / 2, kH / 2 - 20), front = At(kW / 2, kH / 2 + 30);
    EXPECT_GT(top.r, 240) << top;
    EXPECT_TRUE(Near(front, {51, 51, 51}, 4));
}

TEST_P(RenderTest, FogTurnsFarThingsToTheFogColour) {
    AddCamera({0, 1, -5}, {0, 0, 0, 1});
    auto* s = world().CreateGameObject("fog")->AddComponent<engine::RenderSettings>();
    s->fogColor = {1, 1, 0, 1};
    s->fogStartDistance = 10.0f;
    s->fogEndDistance = 60.0f;
    s->ambientLight = {1, 1, 1, 1};
    s->lightColor = {0, 0, 0, 1};
    AddMesh("box", {0, 1, 85.5f}, {60, 60, 1}, {0, 0, 1, 1});  // its face 90 units away
    AddMesh("box", {-1.5f, 1, 0}, {1, 1, 1}, {0, 0, 1, 1});    // near: before the fog starts

    Render();
    const Rgb far = At(kW / 2 + 40, kH / 2);
    const Rgb nearBox = At(kW / 2 - 48, kH / 2);
    s->fog = true;
    Render();
    const Rgb farFogged = At(kW / 2 + 40, kH / 2);
    const Rgb nearFogged = At(kW / 2 - 48, kH / 2);
    s->fogEndDistance = 170.0f;  // the far box is now half way into the fog
    Render();
    const Rgb farHalf = At(kW / 2 + 40, kH / 2);

    EXPECT_TRUE(Near(far, {0, 0, 255}));
    EXPECT_TRUE(Near(farFogged, {255, 255, 0}));
    EXPECT_TRUE(Near(nearFogged, nearBox));
    EXPECT_TRUE(Near(farHalf, {128, 128, 128}, 4));
}

TEST_P(RenderTest, TheScreenMeshCoversEverythingByItsAlpha) {
    struct Case {
        float alpha;
        int maxRed, minRed;
    } cases[] = {{0.0f, 255, 120}, {0.5f, 120, 55}, {1.0f, 0, 0}};
    TinyScene();
    Render();
    const Rgb plain = At(kW / 2, kH / 2);
    MeshRenderer* filter = AddMesh("screen", {0, 0, 0}, {1, 1, 1}, {0, 0, 0, 0}, "Sprite", 5000);
    filter->gameObject()->transform().SetPosition({0, 0, -100});  // wherever it is
    for (const Case& c : cases) {
        filter->material.color.a = c.alpha;
        Render();
        const Rgb centre = At(kW / 2, kH / 2), corner = At(1, 1);
        EXPECT_LE(centre.r, c.maxRed) << c.alpha << ": " << centre;
        EXPECT_GE(centre.r, c.minRed) << c.alpha << ": " << centre;
        EXPECT_NEAR(centre.r, plain.r * (1.0f - c.alpha), 2) << c.alpha;
        EXPECT_NEAR(corner.g, 255 * (1.0f - c.alpha), 2) << c.alpha;
    }
}

// Bit n of the mask stands for layer n. With the box on layer 8, -1 and 1 << 8 include it, while
// the complement of that bit and layer 0 alone don't.
TEST_P(RenderTest, ACameraDrawsOnlyTheLayersOfItsMask) {
    struct Case {
        int mask;
        bool shown;
    } cases[] = {{-1, true}, {~(1 << 8), false}, {1 << 8, true}, {1 << 0, false}};
    Camera* cam = AddCamera();
    MeshRenderer* box = AddMesh("box", {0, 1, 0}, {1.5f, 1.5f, 1.5f}, {1, 0, 0, 1});
    box->gameObject()->SetLayer(8);
    for (const Case& c : cases) {
        cam->cullingMask = c.mask;
        Render();
        EXPECT_EQ(Reddish(At(kW / 2, kH / 2)), c.shown) << c.mask;
        // The draw count shows that a masked object is skipped outright, not drawn and then
        // hidden.
        EXPECT_EQ(device->lastFrameStats().drawCalls, c.shown ? 1 : 0) << c.mask;
    }
}

TEST_P(RenderTest, HiddenAndOutOfViewRenderersAreNotDrawn) {
    AddCamera();
    MeshRenderer* box = AddMesh("box", {0, 1, 0}, {1, 1, 1}, {1, 0, 0, 1});
    AddMesh("box", {0, 1, -20}, {1, 1, 1}, {1, 0, 0, 1});  // behind the camera
    // Ten units ahead of the camera the view reaches only 10 * tan 30 * 4 / 3 = 7.7 units to the
    // side, so x = 40 is well outside.
    AddMesh("box", {40, 1, 5}, {1, 1, 1}, {1, 0, 0, 1});   // far off to the right
    Render();
    EXPECT_EQ(device->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(device->lastFrameStats().culled, 2);
    box->visible = false;
    Render();
    EXPECT_EQ(device->lastFrameStats().drawCalls, 0);
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 255, 0}));
    // The visible flag and the component's enabled state are separate switches, and either one
    // alone stops the draw. The first is turned back on so that only the second is tested.
    box->visible = true;
    box->SetEnabled(false);
    Render();
    EXPECT_EQ(device->lastFrameStats().drawCalls, 0);
}

TEST_P(RenderTest, BlendedQuadsFollowTheirQueueThenDistance) {
    // Two half-covering quads over the same pixels; the one drawn last dominates.
    struct Case {
        int nearQueue, farQueue;
        bool redOnTop;  // red is the near quad
    } cases[] = {{3000, 3000, true}, {3000, 3100, false}, {3100, 3000, true}, {2000, 3000, false}};
    AddCamera({0, 1, -5}, {0, 0, 0, 1});
    MeshRenderer* red = AddMesh("quad", {0, 1, 0}, {3, 3, 1}, {1, 0, 0, 0.6f}, "Sprite");
    MeshRenderer* blue = AddMesh("quad", {0, 1, 2}, {6, 6, 1}, {0, 0, 1, 0.6f}, "Sprite");
    for (const Case& c : cases) {
        red->material.renderQueue = c.nearQueue;
        blue->material.renderQueue = c.farQueue;
        Render();
        const Rgb mid = At(kW / 2, kH / 2);
        EXPECT_EQ(mid.r > mid.b, c.redOnTop) << c.nearQueue << "/" << c.farQueue << ": " << mid;
    }
}

TEST_P(RenderTest, CutoutDropsFragmentsUnderHalfAlpha) {
    struct Case {
        float alpha;
        bool drawn;
    } cases[] = {{0.4f, false}, {0.6f, true}, {1.0f, true}};
    AddCamera();
    MeshRenderer* q =
        AddMesh("quad", {0, 1, 0}, {2, 2, 1}, {1, 0, 0, 1}, "Custom/VertexColor TransparentCutout");
    for (const Case& c : cases) {
        q->material.color.a = c.alpha;
        Render();
        EXPECT_EQ(Reddish(At(kW / 2, kH / 2)), c.drawn) << c.alpha;
    }
    // Both faces: seen from behind too (in the shade: the light falls on its front).
    q->gameObject()->transform().SetEulerAngles({0, 180, 0});
    Render();
    const Rgb back = At(kW / 2, kH / 2);
    EXPECT_TRUE(back.r > 60 && back.g < 20 && back.b < 20) << back;
}

TEST_P(RenderTest, CamerasDrawByDepthIntoTheirRects) {
    struct Case {
        float secondDepth;
        int secondClear;
        Rgb left, right;
    } cases[] = {
        {1.0f, Camera::SolidColor, {0, 255, 0}, {255, 0, 255}},
        {-1.0f, Camera::SolidColor, {0, 255, 0}, {0, 255, 0}},  // drawn first, then covered
        {1.0f, Camera::Depth, {0, 255, 0}, {0, 255, 0}},
        {1.0f, Camera::Nothing, {0, 255, 0}, {0, 255, 0}},
    };
    AddCamera();
    Camera* second = AddCamera({0, 1, -5}, {1, 0, 1, 1});
    second->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    second->cullingMask = 1 << 3;
    MeshRenderer* box = AddMesh("box", {0, 1, 0}, {1, 1, 1}, {1, 0, 0, 1});
    box->gameObject()->SetLayer(3);  // only the second camera draws it
    for (const Case& c : cases) {
        second->depth = c.secondDepth;
        second->clearFlags = c.secondClear;
        Render();
        EXPECT_TRUE(Near(At(5, kH / 2), c.left)) << c.secondDepth;
        EXPECT_TRUE(Near(At(kW - 5, kH / 2), c.right)) << c.secondDepth << "/" << c.secondClear;
        EXPECT_EQ(device->lastFrameStats().cameras, 2);
    }
    // The second camera's view is centred in its own rect.
    second->depth = 1.0f;
    second->clearFlags = Camera::SolidColor;
    Render();
    EXPECT_TRUE(Reddish(At(kW * 3 / 4, kH / 2))) << At(kW * 3 / 4, kH / 2);
}

// A backdrop camera under a camera that keeps its colours draws after that camera's opaque
// draws; the frame must be the one drawn camera after camera. A camera between them that draws
// and clears nothing keeps them apart, so the device draws them one after the other.
TEST_P(RenderTest, ABackdropUnderACameraGivesTheFrameOfOneCameraAfterTheOther) {
    world().CreateGameObject("light")->AddComponent<engine::RenderSettings>();
    Camera* under = AddCamera({0, 1, -5}, {0.1f, 0.1f, 0.1f, 1});
    under->depth = -1.0f;
    under->cullingMask = 1 << 3;
    Camera* over = AddCamera();
    over->clearFlags = Camera::Depth;
    over->cullingMask = ~(1 << 3);
    // The backdrop: a yellow box before a blue wall (listed first, so depth must hide it) and a
    // half-clear cloud over both.
    for (MeshRenderer* r : {AddMesh("box", {1.5f, 1, 40}, {60, 60, 1}, {0, 0, 1, 1}),
                            AddMesh("box", {1.5f, 1, 30}, {6, 6, 1}, {1, 1, 0, 1}),
                            AddMesh("quad", {-2, 1, 20}, {6, 6, 1}, {1, 1, 1, 0.5f}, "Sprite")})
        r->gameObject()->SetLayer(3);
    // Over it: a red box, a cut-out, and a half-clear green pane across the left.
    AddMesh("box", {0, 1, 0}, {1, 1, 1}, {1, 0, 0, 1});
    AddMesh("quad", {1, 0, 1}, {1, 1, 1}, {1, 1, 1, 1}, "Custom/VertexColor TransparentCutout");
    AddMesh("quad", {-2, 1, -1}, {3, 6, 1}, {0, 1, 0, 0.5f}, "Sprite", 3000);
    Render();
    EXPECT_EQ(device->lastFrameStats().cameras, 2);
    const std::vector<uint8_t> paired = frame.rgba();
    EXPECT_TRUE(Reddish(At(kW / 2, kH / 2))) << At(kW / 2, kH / 2);

    auto* between = AddCamera();
    between->depth = -0.5f;
    between->clearFlags = Camera::Nothing;
    between->cullingMask = 0;
    Render();
    EXPECT_EQ(device->lastFrameStats().cameras, 3);
    size_t differing = 0;
    for (size_t i = 0; i < paired.size(); ++i)
        differing += paired[i] != frame.rgba()[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

// Scenery between the eye and the camera's focus leaves out every other pixel near the line of
// sight, so what is behind it shows through; away from that line it is whole.
TEST_P(RenderTest, SceneryInTheWayOfTheFocusIsThinnedNearTheLineOfSight) {
    Camera* cam = AddCamera({0, 1, -5}, {0, 0, 0, 1});
    AddMesh("box", {0, 1, 0}, {20, 20, 0.2f}, {1, 0, 0, 1}, "Unlit/Texture");
    AddMesh("box", {0, 1, 5}, {2, 2, 2}, {0, 0, 1, 1}, "Unlit/Texture");
    Render();
    EXPECT_TRUE(Reddish(At(kW / 2, kH / 2)));
    EXPECT_TRUE(Reddish(At(kW / 2 + 1, kH / 2)));

    cam->SetFocus({0, 1, 3.5f});  // just before the blue box
    Render();
    const Rgb a = At(kW / 2, kH / 2), b = At(kW / 2 + 1, kH / 2);
    EXPECT_NE(Reddish(a), Reddish(b)) << a << " " << b;
    EXPECT_TRUE(Reddish(a) || Bluish(a)) << a;
    EXPECT_TRUE(Reddish(b) || Bluish(b)) << b;
    // Far from the line the wall is whole.
    EXPECT_TRUE(Reddish(At(3, 3)));
    EXPECT_TRUE(Reddish(At(4, 3)));
}

TEST_P(RenderTest, VertexColoursShowThroughTheShadersThatUseThem) {
    struct Case {
        const char* shader;
        bool tinted;
    } cases[] = {{"Sprite", true},
                 {"Custom/VertexColor TransparentCutout", true},
                 {"Diffuse", false},
                 {"Unlit/Texture", false}};
    engine::Mesh green = *engine::MeshLibrary::Find("quad");
    for (engine::Vertex& v : green.vertices)
        v.color = {0, 255, 0, 255};
    engine::MeshLibrary::Add("test-green-quad", green);  // already there on the second run
    AddCamera({0, 1, -5}, {0, 0, 0, 1});
    MeshRenderer* q = AddMesh("test-green-quad", {0, 1, 0}, {2, 2, 1}, {1, 1, 1, 1});
    for (const Case& c : cases) {
        q->material.shader = c.shader;
        Render();
        const Rgb mid = At(kW / 2, kH / 2);
        EXPECT_GT(mid.g, 100) << c.shader << ": " << mid;
        EXPECT_EQ(mid.r < 10, c.tinted) << c.shader << ": " << mid;
    }
}

TEST_P(RenderTest, OutsideEveryCameraTheScreenHasTheClearColour) {
    Camera* cam = AddCamera();
    cam->rect = {0.0f, 0.0f, 0.5f, 1.0f};
    auto* s = world().CreateGameObject("look")->AddComponent<engine::RenderSettings>();
    s->clearColor = {0, 0, 1, 1};
    Render();
    EXPECT_TRUE(Near(At(kW / 4, kH / 2), {0, 255, 0}));
    EXPECT_TRUE(Near(At(kW * 3 / 4, kH / 2), {0, 0, 255}));
}

TEST_P(RenderTest, AResizedDrawableIsWhatCamerasFillAndWhatIsRead) {
    TinyScene();
    device->Resize(kW / 2, kH / 2);
    Frames(1);
    device->RenderFrame();
    ASSERT_TRUE(frame.Read(*device));
    ASSERT_EQ(frame.width(), kW / 2);
    ASSERT_EQ(frame.height(), kH / 2);
    EXPECT_TRUE(Reddish(At(kW / 4, kH / 4))) << At(kW / 4, kH / 4);
    EXPECT_TRUE(Near(At(1, 0), {0, 255, 0}));
}

TEST_P(RenderTest, StaticBatchingDrawsManyBoxesInOneCall) {
    AddCamera({0, 3, -12});
    auto* root = world().CreateGameObject("block");
    for (int i = 0; i < 12; ++i) {
        MeshRenderer* r =
            AddMesh("box", {static_cast<float>(i % 4) * 2 - 3, 1, static_cast<float>(i / 4) * 2},
                    {1, 1 + 0.2f * static_cast<float>(i), 1}, {0.8f, 0.5f, 0.2f, 1});
        r->gameObject()->transform().SetParent(&root->transform(), true);
        r->gameObject()->transform().SetLocalEulerAngles({0, 15.0f * static_cast<float>(i), 0});
    }
    Render();
    EXPECT_EQ(device->lastFrameStats().drawCalls, 12);
    const std::vector<uint8_t> separate = frame.rgba();

    root->AddComponent<engine::StaticBatch>();
    Render();
    EXPECT_EQ(device->lastFrameStats().drawCalls, 1);
    EXPECT_EQ(device->lastFrameStats().triangles, 12 * 12);
    // Baked and matrix transforms round differently: edge pixels may flip, nothing more.
    const std::vector<uint8_t>& merged = frame.rgba();
    int differing = 0;
    for (size_t i = 0; i < merged.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(merged[i + k] - separate[i + k]) > 8) {
                ++differing;
                break;
            }
    EXPECT_LT(differing, kW * kH / 200) << "the merged boxes look like the separate ones";
}

TEST_P(RenderTest, TexturesComeFromContentWithTheirOffset) {
    edo::test::TempDir dir;
    // Top left red, top right blue, bottom left green, bottom right white.
    const std::vector<uint8_t> png = {255, 0,   0, 255, 0,   0,   255, 255,
                                      0,   255, 0, 255, 255, 255, 255, 255};
    std::filesystem::create_directories(dir.path() / "textures");
    std::string error;
    ASSERT_TRUE(
        GraphicsDevice::WritePng((dir.path() / "textures/four.png").string(), png, 2, 2, error))
        << error;
    MakeEngine(dir.str());
    AddCamera({0, 0, -1});
    MeshRenderer* q = AddMesh("quad", {0, 0, 0}, {1.5f, 1.5f, 1}, {1, 1, 1, 1}, "Unlit/Texture");
    q->material.mainTexture = "four";
    Render();
    // The texel centres (u, v = 0.25 or 0.75) are 0.375 units off the middle of the quad, one
    // unit away: 78 pixels across and up at a 60 degree view 240 pixels high.
    const int x0 = kW / 2 - 78, x1 = kW / 2 + 78, y0 = kH / 2 - 78, y1 = kH / 2 + 78;
    EXPECT_TRUE(Near(At(x0, y0), {255, 0, 0}, 12));
    EXPECT_TRUE(Near(At(x1, y0), {0, 0, 255}, 12));
    EXPECT_TRUE(Near(At(x0, y1), {0, 255, 0}, 12));
    EXPECT_TRUE(Near(At(x1, y1), {255, 255, 255}, 12));
    q->material.mainTextureOffset = {0.5f, 0.0f};  // scrolled half a turn: left and right swap
    Render();
    EXPECT_TRUE(Near(At(x0, y0), {0, 0, 255}, 12));
    EXPECT_TRUE(Near(At(x1, y1), {0, 255, 0}, 12));

    engine::LogCapture log;
    q->material.mainTexture = "textures/missing.png";
    Render();
    Render();
    EXPECT_TRUE(Near(At(x0, y0), {255, 255, 255}));
    EXPECT_EQ(log.Count("textures/missing.png"), 1);
}

TEST_P(RenderTest, TheOverlayRunsAfterTheCamerasAndUnderTheScreenMeshes) {
    TinyScene();
    AddMesh("screen", {0, 0, 0}, {1, 1, 1}, {0, 0, 0, 1}, "Sprite", 5000);
    int calls = 0;
    Rgb seen{};
    device->SetOverlayCallback([&] {
        ++calls;
        PixelProbe mid;
        ASSERT_TRUE(mid.Read(*device));
        seen = mid.FromCentre(0, 0);
    });
    Render();
    Render();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Reddish(seen)) << seen;
    EXPECT_TRUE(Near(At(kW / 2, kH / 2), {0, 0, 0}));
}

TEST_P(RenderTest, AFrameReadBackSurvivesAPngRoundTrip) {
    TinyScene();
    Render();
    edo::test::TempDir dir;
    const std::string path = (dir.path() / "shot.png").string();
    std::string error;
    const std::vector<uint8_t>& pixels = frame.rgba();
    ASSERT_TRUE(GraphicsDevice::WritePng(path, pixels, kW, kH, error)) << error;
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(GraphicsDevice::ReadPng(path, back, w, h, error)) << error;
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    EXPECT_EQ(back, pixels);
    EXPECT_FALSE(GraphicsDevice::WritePng(path, pixels, kW + 1, kH, error));
    EXPECT_FALSE(GraphicsDevice::ReadPng((dir.path() / "none.png").string(), back, w, h, error));
}

TEST_P(RenderTest, ASecondDeviceDrawsTheSameFrame) {
    // Meshes and textures uploaded by the first device are uploaded again for the second.
    TinyScene();
    Render();
    const std::vector<uint8_t> first = frame.rgba();
    StartDevice();
    Render();
    EXPECT_EQ(frame.rgba(), first);
}

// The first two numbers in statm are total and resident pages. With 4096-byte pages, 1000 resident
// pages give 4000. A file that is absent or can't be parsed yields 0, which the caller takes as
// "unknown" and skips.
long ResidentKilobytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST_P(RenderTest, PresentedFramesDoNotPileUpInTheDriver) {
    // An offscreen surface's swap waits for nothing; without a wait of our own the software
    // driver queued every frame and the program grew by the frame.
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer holds freed memory back, so the size says nothing";
#endif
    TinyScene();
    // Warm-up frames let one-time allocations, such as uploads and driver buffers, happen before
    // the starting size is taken.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        device->RenderFrame();
        device->Present();
    }
    const long before = ResidentKilobytes();
    if (before == 0) GTEST_SKIP() << "no /proc/self/statm";
    for (int i = 0; i < 600; ++i) {
        Frames(1);
        device->RenderFrame();
        device->Present();
    }
    // One frame is 320 * 240 * 4 bytes = 300 KB, so 600 queued frames would add about 175 MB. The
    // limit of 16 MB lies far below that and still leaves room for ordinary allocator noise.
    EXPECT_LT(ResidentKilobytes() - before, 16 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Apis, RenderTest,
                         ::testing::Values(GraphicsDevice::Api::GLES3,
                                           GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             return kind.param == GraphicsDevice::Api::GLES3 ? "GLES3" : "GL33Core";
                         });

}  // namespace
