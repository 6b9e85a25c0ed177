// The follow camera leaves out what the street's houses hide: on every stage, at the start and
// further along the lap the bot plays, the frame drawn with that culling is the same, byte for
// byte, as the frame drawn without it, and it sets up fewer triangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "PixelProbe.h"
#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/PlatformInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"
#include "game/core/Game.h"
#include "game/player/AutoPlayer.h"
#include "game/player/NinjaPlayer.h"

namespace edo::test {
namespace {

class StageOcclusionTest : public EngineTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MakeEngine(EDO_CONTENT_DIR, data.str());
        RouteInjectedInput(platform);  // the bot flicks through the injector
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
        Frames(1, kDt);
    }
    void TearDown() override {
        device.reset();
        EngineTest::TearDown();
        engine::UICamera::SetScreenSize({0.0f, 0.0f});
    }
    struct Shot {
        std::vector<uint8_t> rgba;
        engine::GraphicsDevice::FrameStats stats;
    };
    Shot Draw(engine::Camera& camera, bool occlusion) {
        camera.occlusionCulling = occlusion;
        device->RenderFrame();
        Shot s;
        s.stats = device->lastFrameStats();
        PixelProbe p;
        EXPECT_TRUE(p.Read(*device));
        s.rgba = p.rgba();
        return s;
    }

    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr glm::ivec2 kScreen{640, 360};
    TempDir data;
    engine::PlatformInput platform;
    std::unique_ptr<engine::GraphicsDevice> device;
};

TEST_P(StageOcclusionTest, TheFrameIsTheSameWithFewerTrianglesSetUp) {
    const std::string stage = GetParam();
    KeepGlDriverLoaded();
    std::string error;
    device = CreateTestDevice(kScreen.x, kScreen.y, engine::GraphicsDevice::Api::GLES3, error);
    if (!device) GTEST_SKIP() << "no GL context: " << error;
    device->SetOverlayCallback([this] { engine::SpriteRenderer::Draw(*device); });
    engine::UICamera::SetScreenSize(glm::vec2(kScreen));

    engine::Random::Seed(1);
    Game::Instance()->LoadNextScene(stage);
    NinjaPlayer* ninja = nullptr;
    for (int f = 0; f < 300 && !ninja; ++f) {
        Frames(1, kDt);
        if (engine::SceneManager::GetActiveSceneName() != stage) continue;
        if (engine::GameObject* go = world().Find("Ninja"))
            if ((ninja = go->GetComponent<NinjaPlayer>())) go->AddComponent<AutoPlayer>();
    }
    ASSERT_NE(ninja, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->occlusionCulling) << "the stage's follow camera culls by occlusion";

    int played = 0, moments = 0, occluded = 0;
    long trianglesWith = 0, trianglesWithout = 0;
    // Two seconds in, then every twenty seconds of the lap while the ninja lives.
    for (const int at : {60, 600, 1200, 1800}) {
        // The bot does not fight: its life is filled again each frame, so that it gets along the
        // course whatever hits it.
        for (; played < at && !ninja->IsDead() && !ninja->isGameClear; ++played) {
            ninja->SetNinjaLife(ninja->NinjaLifeMax());
            Frames(1, kDt);
        }
        if (ninja->IsDead() || ninja->isGameClear) break;
        SCOPED_TRACE(stage + " at frame " + std::to_string(at));
        const Shot with = Draw(*camera, true);
        const Shot without = Draw(*camera, false);
        camera->occlusionCulling = true;
        ASSERT_EQ(with.rgba.size(), without.rgba.size());
        EXPECT_TRUE(with.rgba == without.rgba) << "culling by occlusion changed the picture";
        EXPECT_EQ(without.stats.occluded, 0);
        EXPECT_LE(with.stats.triangles, without.stats.triangles);
        occluded += with.stats.occluded;
        trianglesWith += with.stats.triangles;
        trianglesWithout += without.stats.triangles;
        ++moments;
    }
    EXPECT_GE(moments, 2) << "the ninja fell or finished before a second moment";
    EXPECT_GT(occluded, 0);
    EXPECT_LT(trianglesWith, trianglesWithout);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageOcclusionTest,
                         ::testing::Values("St01", "St02", "St03", "St04", "Tutorial"));

}  // namespace
}  // namespace edo::test
