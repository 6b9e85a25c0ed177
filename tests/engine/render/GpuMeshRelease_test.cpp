// GPU copies of meshes that die (a static batch merged again drops its old meshes): each is freed
// by the device that made it at that device's next frame, a freed slot is reused for the next
// upload, and the copies of a device that is gone are forgotten.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

namespace {

using edo::test::PixelProbe;
using engine::GraphicsDevice;

constexpr int kW = 64, kH = 48;

long ReleasedBy(const GraphicsDevice& d) {
    const auto& released = engine::ReleasedGpuMeshes();
    return std::count_if(released.begin(), released.end(),
                         [&](const engine::ReleasedGpuMesh& r) { return r.owner == d.serial(); });
}

class GpuMeshReleaseTest : public edo::test::EngineTest,
                           public ::testing::WithParamInterface<GraphicsDevice::Api> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        first = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (first) second = edo::test::CreateTestDevice(kW, kH, GetParam(), error);
        if (!second) GTEST_SKIP() << "no GL context: " << error;

        auto* cam = world().CreateGameObject("camera");
        cam->transform().SetPosition({0, 0, -6});
        cam->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};
        auto* block = world().CreateGameObject("block");
        block->AddComponent<engine::StaticBatch>();
        // Across the quarter and three quarter marks of the screen.
        for (float x : {-2.3f, 2.3f}) {
            auto* go = world().CreateGameObject("box");
            go->transform().SetParent(&block->transform(), false);
            go->transform().SetLocalPosition({x, 0, 0});
            go->transform().SetLocalScale({2, 2, 2});
            auto* r = go->AddComponent<engine::MeshRenderer>();
            r->material.shader = "Unlit/Texture";
            r->material.color = {1, 0, 0, 1};
            boxes.push_back(r);
        }
    }
    void TearDown() override {
        eng.reset();
        second.reset();
        first.reset();
    }
    // Draws a frame on the device; whether the left and right boxes show.
    std::pair<bool, bool> Draw(GraphicsDevice& d) {
        Frames(1);
        d.RenderFrame();
        PixelProbe frame;
        EXPECT_TRUE(frame.Read(d));
        EXPECT_EQ(d.lastFrameStats().glErrors, 0);
        const int w = frame.width(), h = frame.height();
        auto red = [&](int x) { return frame.At(x, h / 2).r > 128; };
        return {red(w / 4), red(w * 3 / 4)};
    }

    std::unique_ptr<GraphicsDevice> first, second;
    std::vector<engine::MeshRenderer*> boxes;
};

TEST_P(GpuMeshReleaseTest, ADeadMeshsCopyIsFreedByItsOwnDeviceAtItsNextFrame) {
    using Shown = std::pair<bool, bool>;
    EXPECT_EQ(Draw(*first), Shown(true, true));

    // The second device merges again: the first device's copy of the old mesh waits for it.
    boxes[1]->visible = false;
    EXPECT_EQ(Draw(*second), Shown(true, false));
    EXPECT_EQ(ReleasedBy(*first), 1);
    EXPECT_EQ(Draw(*second), Shown(true, false));
    EXPECT_EQ(ReleasedBy(*first), 1) << "not the second device's to free";
    EXPECT_EQ(Draw(*first), Shown(true, false));
    EXPECT_EQ(ReleasedBy(*first), 0);

    // Merging again and again on one device reuses the freed slots for the new meshes, and
    // each frame shows the mesh of its own merge.
    for (int i = 0; i < 4; ++i) {
        boxes[0]->visible = i % 2 == 1;
        boxes[1]->visible = i % 2 == 0;
        EXPECT_EQ(Draw(*first), Shown(i % 2 == 1, i % 2 == 0)) << i;
    }
    EXPECT_EQ(ReleasedBy(*first), 1) << "the last merge's old mesh, until the next frame";
    EXPECT_EQ(Draw(*first), Shown(true, false));
    EXPECT_EQ(ReleasedBy(*first), 0);

    // A copy whose device is gone is dropped by whichever device draws next.
    boxes[1]->visible = true;
    EXPECT_EQ(Draw(*second), Shown(true, true));
    ASSERT_EQ(ReleasedBy(*first), 1);
    const uint32_t gone = first->serial();
    first.reset();
    EXPECT_EQ(Draw(*second), Shown(true, true));
    const auto& released = engine::ReleasedGpuMeshes();
    EXPECT_TRUE(std::none_of(released.begin(), released.end(),
                             [&](const engine::ReleasedGpuMesh& r) { return r.owner == gone; }));
}

INSTANTIATE_TEST_SUITE_P(BothGlKinds, GpuMeshReleaseTest,
                         ::testing::Values(GraphicsDevice::Api::GLES3,
                                           GraphicsDevice::Api::GL33Core),
                         [](const auto& kind) {
                             return kind.param == GraphicsDevice::Api::GLES3 ? "GLES3" : "GL33";
                         });

}  // namespace
