// Whole laps of the built stages played by the bot at 30, 60 and 120 frames per second: the
// run is scaled by the frame time, so each lap ends at the same place, with the same score and
// in the same lap time whatever the frame rate.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <string>

#include "TestSupport.h"
#include "engine/core/Frame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/PlatformInput.h"
#include "game/core/Game.h"
#include "game/player/AutoPlayer.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace edo::test {
namespace {

struct LapEnd {
    bool cleared = false;
    int deaths = 0;
    float z = 0.0f;        // where the ninja stood when it crossed the goal line
    int score = 0;         // the lap's score at the clear
    float lapTime = 0.0f;  // the stage flow's lap time, stopped by the clear
};

class LapFrameRateTest : public TitleStartedTest {
protected:
    void SetUp() override {
        TitleStartedTest::SetUp();
        engine::InputInjector::Reset();
        platform.SetScreen(1280, 720, 1280, 720, 96.0f);
        // The program's input path, so that the bot's flicks arrive as a player's do.
        engine::Frame::SetInputHook([this] {
            platform.BeginFrame(engine::Time::frameCount());
            engine::InputInjector::Drain(platform);
            engine::Input::Apply(platform.frame());
        });
    }
    void TearDown() override {
        engine::Frame::SetInputHook(nullptr);
        engine::InputInjector::Reset();
        engine::Input::Reset();
        TitleStartedTest::TearDown();
    }

    LapEnd Play(const char* stage, uint64_t seed, float dt) {
        LapEnd end;
        engine::Random::Seed(seed);
        // The score carries from lap to lap; each lap here counts from nothing.
        Game::Instance()->SetNowScore(0);
        Game::Instance()->LoadNextScene(stage);
        NinjaPlayer* ninja = nullptr;
        // A lap is about 80 s of frames at the stage's time scale; two minutes leave room for
        // the fades and the glides.
        const int frames = static_cast<int>(120.0f / dt);
        bool wasDead = false;
        for (int i = 0; i < frames; ++i) {
            Frames(1, dt);
            if (!ninja) {
                if (engine::SceneManager::GetActiveSceneName() != stage) continue;
                // The lap before stays on screen until the fade-out has ended; the new lap's
                // ninja stands behind the start.
                engine::GameObject* go = world().Find("Ninja");
                if (!go || go->transform().position().z > -20.0f) continue;
                ninja = go->GetComponent<NinjaPlayer>();
                if (!ninja) return end;
                go->AddComponent<AutoPlayer>();
                continue;
            }
            if (ninja->IsDead() && !wasDead) ++end.deaths;
            wasDead = ninja->IsDead();
            if (ninja->isGameClear) {
                end.cleared = true;
                end.z = ninja->transform().position().z;
                end.score = Game::Instance()->NowScore();
                if (StageFlowBase* flow = StageFlowBase::Instance())
                    end.lapTime = flow->ElapsedTime();
                return end;
            }
        }
        return end;
    }

    engine::PlatformInput platform;
};

TEST_F(LapFrameRateTest, ALapEndsAlikeAt30And60And120FramesPerSecond) {
    const struct {
        const char* stage;
        uint64_t seed;
    } laps[] = {{"St02", 2}, {"St03", 3}};
    for (const auto& lap : laps) {
        SCOPED_TRACE(lap.stage);
        const LapEnd ref = Play(lap.stage, lap.seed, 1.0f / 120.0f);
        ASSERT_TRUE(ref.cleared);
        EXPECT_EQ(ref.deaths, 0);
        for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
            SCOPED_TRACE(dt);
            const LapEnd e = Play(lap.stage, lap.seed, dt);
            ASSERT_TRUE(e.cleared);
            EXPECT_EQ(e.deaths, 0);
            // The goal line is found crossed at the start of a frame's move, up to a frame's run
            // past it, and the move of that frame follows.
            const float step = 6.0f * 0.75f * dt;
            EXPECT_NEAR(e.z, ref.z, 2.0f * step);
            // The score counts half units of the distance run.
            EXPECT_NEAR(e.score, ref.score, 1);
            // The lap timer starts at the end of the fade-in and stops at the clear, each found
            // a frame late at most, and each of the bot's flicks lands up to a frame later than
            // at 120 frames per second: a few frames of game time over the whole lap.
            EXPECT_NEAR(e.lapTime, ref.lapTime, 6.0f * 0.75f * dt);
        }
    }
}

}  // namespace
}  // namespace edo::test
