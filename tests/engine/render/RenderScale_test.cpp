// The 3D view drawn below the window's size at the lower quality levels, then scaled up under an
// interface drawn at the window's own size: the view's size per level and window, and pixels of a
// box's edge (soft once scaled) and a sprite's edge (sharp at every level).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQuality.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"
#include "tests/engine/sprite/SpriteFixture.h"

namespace {

using engine::GraphicsDevice;
using engine::RenderQuality;
using Level = RenderQuality::Level;
using edo::test::Rgb;

constexpr int kW = 160, kH = 120;

class RenderScaleTest : public edo::test::EngineTest,
                        public ::testing::WithParamInterface<GraphicsDevice::Api> {
protected:
    void SetUp() override {
        engine::SpriteCollection::ClearCache();
        edo::test::WriteFixtureAtlas(dir);
        MakeEngine(dir.str());
        std::string error;
        device = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        engine::UICamera::SetScreenSize({kW, kH});
        device->SetOverlayCallback([this] { engine::SpriteRenderer::Draw(*device); });
        world().CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
    }
    void TearDown() override {
        eng.reset();
        device.reset();
        engine::SpriteCollection::ClearCache();
    }
    // A camera clearing to green, looking at a dark red box on the screen's right, and a red
    // sprite of 40 x 40 pixels around the centre.
    void Scene() {
        auto* camObject = world().CreateGameObject("camera");
        camObject->transform().SetPosition({0, 0, -10});
        auto* cam = camObject->AddComponent<engine::Camera>();
        cam->backgroundColor = {0, 1, 0, 1};
        cam->farClipPlane = 100.0f;
        auto* box = world().CreateGameObject("box");
        box->transform().SetPosition({4.5f, 0, 0});
        box->transform().SetLocalScale({3, 3, 3});
        auto* r = box->AddComponent<engine::MeshRenderer>();
        r->mesh = "box";
        r->material.color = {1, 0, 0, 1};
        auto* s = world().CreateGameObject("white")->AddComponent<engine::Sprite>();
        s->collection = "Fixture";
        s->spriteName = "red";
        s->scale = {20, 10, 1};
    }
    edo::test::PixelProbe Frame() {
        device->RenderFrame();
        edo::test::PixelProbe frame;
        EXPECT_TRUE(frame.Read(*device));
        return frame;
    }
    edo::test::TempDir dir;
    std::unique_ptr<GraphicsDevice> device;
};

TEST_P(RenderScaleTest, TheViewIsTheWindowScaledByTheLevel) {
    struct Case {
        int width, height;
        Level level;
        int viewWidth, viewHeight;
    };
    const std::vector<Case> cases = {
        {kW, kH, Level::High, 160, 120},
        {kW, kH, Level::Medium, 160, 120},
        {kW, kH, Level::Low, 80, 60},
        {2400, 1080, Level::High, 2400, 1080},
        {2400, 1080, Level::Medium, 2400, 1080},
        {2400, 1080, Level::Low, 1200, 540},
        {1280, 720, Level::Low, 640, 360},
        {7, 5, Level::Low, 4, 3},
        {1, 1, Level::Low, 1, 1},
        {kW, kH, Level::Low, 80, 60},
    };
    Scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     RenderQuality::Name(c.level));
        device->Resize(c.width, c.height);
        RenderQuality::SetLevel(c.level);
        device->RenderFrame();
        EXPECT_EQ(device->viewWidth(), c.viewWidth);
        EXPECT_EQ(device->viewHeight(), c.viewHeight);
        EXPECT_EQ(device->lastFrameStats().glErrors, 0);
        EXPECT_EQ(device->lastFrameStats().cameras, 1);
    }
}

// Pixels like neither of their neighbours along row y from x0 to x1: where a scaled-up view's
// flat colours meet in a ramp rather than a step.
int Between(const edo::test::PixelProbe& f, int x0, int x1, int y) {
    int between = 0;
    for (int x = x0; x < x1; ++x) {
        const Rgb c = f.At(x, y);
        between += Near(c, f.At(x - 1, y), 4) || Near(c, f.At(x + 1, y), 4) ? 0 : 1;
    }
    return between;
}

TEST_P(RenderScaleTest, TheViewCoversTheWindowAndScalesUpWhileTheInterfaceStaysSharp) {
    Scene();
    for (Level level : {Level::High, Level::Medium, Level::Low}) {
        SCOPED_TRACE(RenderQuality::Name(level));
        RenderQuality::SetLevel(level);
        const edo::test::PixelProbe f = Frame();
        // The view reaches every corner of the window.
        for (const auto& [x, y] : {std::pair{0, 0}, {kW - 1, 0}, {0, kH - 1}, {kW - 1, kH - 1}})
            EXPECT_TRUE(Near(f.At(x, y), {0, 255, 0}, 2)) << x << "," << y;
        // The sprite's left and top edges are a pixel's step at every level: the interface is
        // drawn at the window's size, over the view.
        EXPECT_TRUE(Near(f.At(59, 60), {0, 255, 0}, 2));
        EXPECT_TRUE(Near(f.At(60, 60), {255, 0, 0}, 2));
        EXPECT_TRUE(Near(f.At(80, 39), {0, 255, 0}, 2));
        EXPECT_TRUE(Near(f.At(80, 40), {255, 0, 0}, 2));
        // Along a row through the box's faces, flat colours meet in a sharp step: each pixel is
        // like one of its neighbours, at full size and at low's whole half size alike.
        const Rgb face = f.At(130, 70);
        ASSERT_GT(face.r, 60);
        ASSERT_LT(face.g, 30);
        EXPECT_EQ(Between(f, 100, 130, 70), 0);
        if (level != Level::Low) continue;
        // At half size each view pixel is a square of two by two window pixels.
        int unlike = 0;
        for (int y = 60; y < 80; y += 2)
            for (int x = 100; x < 140; x += 2) {
                const Rgb c = f.At(x, y);
                unlike +=
                    c == f.At(x + 1, y) && c == f.At(x, y + 1) && c == f.At(x + 1, y + 1) ? 0 : 1;
            }
        EXPECT_EQ(unlike, 0);
    }
    // A view that is not a whole fraction of the window is filtered: a step becomes a ramp whose
    // inner pixels are like neither side.
    device->Resize(kW + 1, kH + 1);
    RenderQuality::SetLevel(Level::Low);
    const edo::test::PixelProbe f = Frame();
    ASSERT_NE((kW + 1) % device->viewWidth(), 0);
    EXPECT_GE(Between(f, 100, 130, 70), 1);
}

TEST_P(RenderScaleTest, AReleasedTargetIsMadeAgainAtTheNextScaledFrame) {
    Scene();
    RenderQuality::SetLevel(Level::Low);
    const std::vector<uint8_t> first = Frame().rgba();
    RenderQuality::SetLevel(Level::High);  // full size: the target goes
    Frame();
    RenderQuality::SetLevel(Level::Low);
    EXPECT_EQ(Frame().rgba(), first);
    EXPECT_EQ(device->viewWidth(), 80);
}

INSTANTIATE_TEST_SUITE_P(Apis, RenderScaleTest,
                         ::testing::Values(GraphicsDevice::Api::GLES3,
                                           GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             return kind.param == GraphicsDevice::Api::GLES3 ? "GLES3" : "GL33Core";
                         });

}  // namespace
