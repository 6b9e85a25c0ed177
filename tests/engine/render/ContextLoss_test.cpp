// The GL context taken away and given back mid-run, as a phone does in the background: the
// device lets go of every GPU object and makes it again from what the CPU side keeps, so the
// next frame is the same picture with nothing reloaded: a textured mesh, a static batch, a prop
// set and an interface sprite. A device that keeps the only copy of each merged mesh (the
// program's) has the batch and the set merged again.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuResourceOwner.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropSet.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"
#include "tests/engine/sprite/SpriteFixture.h"

namespace {

using edo::test::PixelProbe;
using engine::GraphicsDevice;

constexpr int kW = 160, kH = 120;

// What an owner outside the device was told, in order.
class RecordingOwner final : public engine::GpuResourceOwner {
public:
    void ReleaseGpuResources(GraphicsDevice& device, bool contextLost) override {
        calls.push_back(std::string(contextLost ? "lost " : "release ") +
                        (device.hasContext() ? "with context" : "without context"));
    }
    void CreateGpuResources(GraphicsDevice& device) override {
        calls.push_back(std::string("create ") +
                        (device.hasContext() ? "with context" : "without context"));
    }
    std::vector<std::string> calls;
};

struct Case {
    const char* name;
    bool contextLost;   // the platform lost it (names forgotten) rather than the device let go
    bool drawnBetween;  // frames asked for while there is no context
    bool oneMeshCopy;   // merged meshes keep no CPU copy once uploaded
};
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ContextLossTest
    : public edo::test::EngineTest,
      public ::testing::WithParamInterface<std::tuple<GraphicsDevice::Api, Case>> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Top left red, top right blue, bottom left green, bottom right white.
        const std::vector<uint8_t> four = {255, 0,   0, 255, 0,   0,   255, 255,
                                           0,   255, 0, 255, 255, 255, 255, 255};
        std::filesystem::create_directories(dir.path() / "textures");
        std::string error;
        ASSERT_TRUE(GraphicsDevice::WritePng((dir.path() / "textures/four.png").string(), four, 2,
                                             2, error))
            << error;
        edo::test::WriteFixtureAtlas(dir);
        MakeEngine(dir.str());
        StartDevice(error);
        if (!device) GTEST_SKIP() << "no GL context: " << error;
        Scene();
    }
    void StartDevice(std::string& error) {
        device.reset();
        GraphicsDevice::Options o;
        o.api = std::get<0>(GetParam());
        o.oneMeshCopy = std::get<1>(GetParam()).oneMeshCopy;
        device = edo::test::CreateTestDevice(kW, kH, o, error);
        if (!device) return;
        engine::UICamera::SetScreenSize({kW, kH});
        device->SetOverlayCallback([this] { engine::SpriteRenderer::Draw(*device); });
    }
    // The merged meshes: the batch's group and the set's.
    std::vector<const engine::Mesh*> Merged() {
        std::vector<const engine::Mesh*> out;
        for (const auto& g : world().Find("block")->GetComponent<engine::StaticBatch>()->groups())
            out.push_back(g.mesh.get());
        for (const auto& g : world().Find("props")->GetComponent<engine::PropSet>()->groups())
            out.push_back(g.mesh.get());
        return out;
    }
    void TearDown() override {
        eng.reset();
        device.reset();
    }

    engine::MeshRenderer* AddMesh(engine::GameObject* parent, const char* mesh, glm::vec3 pos,
                                  glm::vec3 scale, glm::vec4 color, const char* shader) {
        auto* go = world().CreateGameObject(mesh);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(pos);
        go->transform().SetLocalScale(scale);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->material.color = color;
        r->material.shader = shader;
        return r;
    }
    void Scene() {
        auto* cam = world().CreateGameObject("camera");
        cam->transform().SetPosition({0, 0, -6});
        cam->AddComponent<engine::Camera>()->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
        world().CreateGameObject("light")->AddComponent<engine::RenderSettings>();
        // Left: the textured quad's four colours.
        AddMesh(nullptr, "quad", {-2.2f, 0.8f, 0}, {1.6f, 1.6f, 1}, {1, 1, 1, 1}, "Unlit/Texture")
            ->material.mainTexture = "four";
        // Right: two boxes merged into one draw.
        auto* block = world().CreateGameObject("block");
        block->AddComponent<engine::StaticBatch>();
        AddMesh(block, "box", {1.6f, 1.0f, 0}, {1, 1, 1}, {1, 0.5f, 0, 1}, "Diffuse");
        AddMesh(block, "box", {2.8f, 1.0f, 0}, {1, 1, 1}, {1, 0.5f, 0, 1}, "Diffuse");
        // Below: a prop set of three parts of two colours, merged into one vertex-coloured mesh.
        auto* props = world().CreateGameObject("props")->AddComponent<engine::PropSet>();
        props->mesh = "box";
        props->parts.Add({-1.5f, -1.3f, 0}, {0.9f, 0.9f, 0.9f}, {0, 30, 0}, {0, 1, 0, 1});
        props->parts.Add({0, -1.3f, 0}, {0.9f, 0.9f, 0.9f}, {0, 0, 0}, {1, 1, 0, 1});
        props->parts.Add({1.5f, -1.3f, 0}, {0.9f, 0.9f, 0.9f}, {0, -30, 0}, {0, 1, 0, 1});
        // Over it all, a red interface sprite at the centre.
        auto* s = world().CreateGameObject("sprite")->AddComponent<engine::Sprite>();
        s->collection = "Fixture";
        s->spriteName = "red";
        s->scale = {4, 2, 1};
    }
    PixelProbe Frame() {
        Frames(1);
        device->RenderFrame();
        PixelProbe frame;
        EXPECT_TRUE(frame.Read(*device));
        EXPECT_EQ(device->lastFrameStats().glErrors, 0);
        device->Present();
        return frame;
    }

    edo::test::TempDir dir;
    std::unique_ptr<GraphicsDevice> device;
};

TEST_P(ContextLossTest, TheFrameAfterANewContextIsTheSamePicture) {
    const Case& c = std::get<1>(GetParam());
    engine::LogCapture log;
    RecordingOwner owner;
    device->AddResourceOwner(owner);
    device->AddResourceOwner(owner);  // once is enough
    const PixelProbe before = Frame();
    const GraphicsDevice::FrameStats drawn = device->lastFrameStats();
    // The parts are there to be lost: the textured quad on the left, the sprite's red in the
    // middle, the batch's orange on the right, the set's green and yellow below.
    EXPECT_TRUE(edo::test::Near(before.At(kW / 2, kH / 2), {255, 0, 0}, 12));
    const uint32_t serial = device->serial();
    const std::vector<const engine::Mesh*> merged = Merged();
    ASSERT_EQ(merged.size(), 2u);
    for (const engine::Mesh* m : merged) {
        EXPECT_EQ(m->cpuCopyDropped(), c.oneMeshCopy);
        EXPECT_EQ(m->vertices.empty(), c.oneMeshCopy);
        EXPECT_FALSE(m->bounds.empty());
    }

    device->ReleaseContext(c.contextLost);
    EXPECT_FALSE(device->hasContext());
    if (c.drawnBetween) {
        Frames(1);
        device->RenderFrame();  // draws nothing, and touches no GL
        device->Present();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_FALSE(device->ReadPixels(rgba, w, h));
        EXPECT_EQ(device->lastFrameStats().drawCalls, 0);
    }
    std::string error;
    ASSERT_TRUE(device->RestoreContext(error)) << error;
    EXPECT_TRUE(device->hasContext());
    EXPECT_NE(device->serial(), serial);

    const PixelProbe after = Frame();
    EXPECT_EQ(device->lastFrameStats().drawCalls, drawn.drawCalls);
    EXPECT_EQ(device->lastFrameStats().triangles, drawn.triangles);
    ASSERT_EQ(after.rgba().size(), before.rgba().size());
    EXPECT_TRUE(after.rgba() == before.rgba()) << "the picture changed with the new context";
    // A merged mesh found with neither copy would have drawn nothing, and said so.
    EXPECT_EQ(log.Count("no copy left"), 0);
    const std::string release = c.contextLost ? "lost with context" : "release with context";
    EXPECT_EQ(owner.calls, (std::vector<std::string>{release, "create with context"}));

    // A removed owner is told nothing more; the device goes on drawing the same.
    device->RemoveResourceOwner(owner);
    device->ReleaseContext();
    ASSERT_TRUE(device->RestoreContext(error)) << error;
    EXPECT_EQ(owner.calls.size(), 2u);
    EXPECT_TRUE(Frame().rgba() == before.rgba());
}

// The device going with the only copies: the next device's first frame has them merged again.
TEST_P(ContextLossTest, ANewDeviceDrawsWhatTheLastOneHeld) {
    engine::LogCapture log;
    const PixelProbe before = Frame();
    std::string error;
    StartDevice(error);
    ASSERT_TRUE(device) << error;
    EXPECT_TRUE(Frame().rgba() == before.rgba());
    EXPECT_EQ(log.Count("no copy left"), 0);
}

const Case kCases[] = {
    {"Released", false, false, false},         {"ReleasedAndAskedToDraw", false, true, false},
    {"LostByThePlatform", true, false, false}, {"ReleasedWithOneMeshCopy", false, false, true},
    {"LostWithOneMeshCopy", true, true, true},
};

INSTANTIATE_TEST_SUITE_P(
    Apis, ContextLossTest,
    ::testing::Combine(::testing::Values(GraphicsDevice::Api::GLES3, GraphicsDevice::Api::GL33Core),
                       ::testing::ValuesIn(kCases)),
    [](const auto& kind) {
        return std::string(std::get<0>(kind.param) == GraphicsDevice::Api::GLES3 ? "GLES3_"
                                                                                 : "GL33Core_") +
               std::get<1>(kind.param).name;
    });

}  // namespace
