// A device's textures come from their content files: once per file whatever names lead to it
// ("four", "textures/four.png"), and again from the file after the context was lost, since the
// CPU side keeps no copy of the pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshRenderer.h"

namespace {

using edo::test::Near;
using edo::test::PixelProbe;
using engine::GraphicsDevice;

constexpr int kW = 120, kH = 90;

class TextureCacheTest : public edo::test::EngineTest,
                         public ::testing::WithParamInterface<GraphicsDevice::Api> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // All red.
        const std::vector<uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255,
                                          255, 0, 0, 255, 255, 0, 0, 255};
        std::filesystem::create_directories(dir.path() / "textures");
        std::string error;
        ASSERT_TRUE(GraphicsDevice::WritePng(file().string(), red, 2, 2, error)) << error;
        MakeEngine(dir.str());
        device = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        auto* cam = world().CreateGameObject("camera");
        cam->transform().SetPosition({0, 0, -2});
        cam->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        eng.reset();
        device.reset();
    }
    std::filesystem::path file() const { return dir.path() / "textures/red.png"; }
    // A quad across the left or right half of the view.
    void AddQuad(float x, const char* texture) {
        auto* go = world().CreateGameObject("quad");
        go->transform().SetPosition({x, 0, 0});
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = "quad";
        r->material.shader = "Unlit/Texture";
        r->material.mainTexture = texture;
    }
    PixelProbe Frame() {
        Frames(1);
        device->RenderFrame();
        PixelProbe frame;
        EXPECT_TRUE(frame.Read(*device));
        return frame;
    }
    edo::test::TempDir dir;
    std::unique_ptr<GraphicsDevice> device;
};

TEST_P(TextureCacheTest, NamesOfOneFileShareItsTextureUntilTheContextGoes) {
    engine::LogCapture log;
    AddQuad(-0.6f, "red");
    EXPECT_TRUE(Near(Frame().FromCentre(-30, 0), {255, 0, 0}, 12));
    // Gone from the disk: a second name of the file is served from the texture already made.
    std::filesystem::remove(file());
    AddQuad(0.6f, "textures/red.png");
    PixelProbe shared = Frame();
    EXPECT_TRUE(Near(shared.FromCentre(-30, 0), {255, 0, 0}, 12));
    EXPECT_TRUE(Near(shared.FromCentre(30, 0), {255, 0, 0}, 12));
    EXPECT_EQ(log.Count("cannot be loaded"), 0);

    // A new context reads the file again, which is gone now: both draw white, said once.
    device->ReleaseContext();
    std::string error;
    ASSERT_TRUE(device->RestoreContext(error)) << error;
    PixelProbe again = Frame();
    EXPECT_TRUE(Near(again.FromCentre(-30, 0), {255, 255, 255}, 12));
    EXPECT_TRUE(Near(again.FromCentre(30, 0), {255, 255, 255}, 12));
    EXPECT_EQ(log.Count("cannot be loaded"), 1);
}

INSTANTIATE_TEST_SUITE_P(Apis, TextureCacheTest,
                         ::testing::Values(GraphicsDevice::Api::GLES3,
                                           GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             return kind.param == GraphicsDevice::Api::GLES3 ? "GLES3" : "GL33Core";
                         });

}  // namespace
