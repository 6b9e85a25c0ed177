// The follow camera's far distance under the render quality levels: the level's factor on the
// scene's distance, followed when the level steps down mid-lap, and met with the slow-device
// distance so that neither rule lengthens what the other shortened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"
#include "game/player/NinjaCamera.h"

namespace edo {
namespace {

using Level = engine::RenderQuality::Level;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSlowDt = 0.048f;  // 25 frames in 1.2 s: the slow-device rule's slow device

class NinjaCameraQualityTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* ninja = world().CreateGameObject("Ninja");
        engine::GameObject* go = world().CreateGameObject("NinjaCamera");
        lens = go->AddComponent<engine::Camera>();
        cam = go->AddComponent<NinjaCamera>();
        cam->SetTarget(ninja);
    }
    engine::Camera* lens = nullptr;
    NinjaCamera* cam = nullptr;
};

TEST_F(NinjaCameraQualityTest, TheFarDistanceFollowsTheLevelAndMeetsTheSlowDeviceRule) {
    struct Step {
        float dt;  // of 50 frames: two of the slow-device rule's batches
        Level level;
        float far;
    };
    struct Case {
        const char* what;
        float sceneFar;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"high keeps the scene's distance", 300.0f, {{kDt, Level::High, 300.0f}}},
        {"medium from the start", 300.0f, {{kDt, Level::Medium, 120.0f}}},
        {"low from the start", 300.0f, {{kDt, Level::Low, 42.0f}}},
        {"stepped down mid-lap, one level at a time",
         300.0f,
         {{kDt, Level::High, 300.0f}, {kDt, Level::Medium, 120.0f}, {kDt, Level::Low, 42.0f}}},
        {"a later run back at high",
         300.0f,
         {{kDt, Level::Low, 42.0f}, {kDt, Level::High, 300.0f}}},
        {"a slow device at high", 300.0f, {{kSlowDt, Level::High, 40.0f}}},
        {"a slow device, then a step down",
         300.0f,
         {{kSlowDt, Level::High, 40.0f}, {kDt, Level::Low, 40.0f}}},
        {"a short view at low is not lengthened by the slow-device rule",
         100.0f,
         {{kSlowDt, Level::Low, 14.0f}}},
        {"a step down under the slow-device distance",
         100.0f,
         {{kSlowDt, Level::High, 40.0f}, {kDt, Level::Low, 14.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        lens->farClipPlane = c.sceneFar;
        for (const Step& s : c.steps) {
            engine::RenderQuality::SetLevel(s.level);
            Frames(50, s.dt);
            EXPECT_FLOAT_EQ(lens->farClipPlane, s.far) << engine::RenderQuality::Name(s.level);
        }
    }
}

}  // namespace
}  // namespace edo
