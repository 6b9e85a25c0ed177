// Every authored block of the four stages is passable: laid at the course's first place (the
// debug block choice), the bot runs it without a death at 30 and 60 frames per second (30 is where
// the bot's flicks arrive latest in units of run); and whole laps played by the bot reach the goal
// run and the clear, at 120 frames per second too. A failure names the stage, the block and where
// the ninja died, which is where a map or the bot needs looking at. The run is scaled by the frame
// time, so a lap ends at the same place, with the same score and in the same lap time at 30, 60
// and 120 frames per second.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <tuple>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Frame.h"
#include "game/core/Game.h"
#include "game/course/DebugStageBase.h"
#include "game/player/AutoPlayer.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace edo::test {
namespace {

// A block is 64 units long; a little past its end the next block has begun.
constexpr float kPastFirstBlock = 66.0f;

struct RunEnd {
    bool died = false;
    glm::vec3 death{0.0f};  // where the ninja died first
    float z = 0.0f;         // where the run stopped
    bool goalRun = false;
    bool cleared = false;
    int score = 0;         // the lap's score at the clear
    float lapTime = 0.0f;  // the stage flow's lap time, stopped by the clear
};

class CourseClearTest : public TitleStartedTest {
protected:
    void SetUp() override {
        TitleStartedTest::SetUp();
        // The bot's flicks arrive as a player's do.
        RouteInjectedInput(platform);
    }
    void TearDown() override {
        DebugStageBase::ResetChoiceForTesting();
        TitleStartedTest::TearDown();
    }

    // Loads `stage` (with `block` at place 0, as --block does, or as drawn when -1) and lets the
    // bot play until the ninja reaches `untilZ`, dies, or clears the lap.
    RunEnd Play(int stage, int block, uint64_t seed, float dt, float untilZ) {
        RunEnd end;
        engine::Random::Seed(seed);
        // The score carries from lap to lap; each run here counts from nothing.
        Game::Instance()->SetNowScore(0);
        const char* scene = DebugStageBase::StageSceneName(stage);
        if (block >= 0) {
            engine::Platform::SetDebugBuild(true);
            DebugStageBase::ChooseBlock(stage, block);
        } else {
            engine::Platform::SetDebugBuild(false);
            Game::Instance()->LoadNextScene(scene);
        }
        // About 80 s of frames make a lap at the stage's time scale; two minutes leave room for
        // the fades and the glides.
        const int frames = static_cast<int>(120.0f / dt);
        NinjaPlayer* ninja = nullptr;
        for (int i = 0; i < frames; ++i) {
            Frames(1, dt);
            if (!ninja) {
                // The ninja of the new scene, not the one of the lap before.
                if (engine::SceneManager::GetActiveSceneName() != scene) continue;
                engine::GameObject* go = world().Find("Ninja");
                NinjaPlayer* found = go ? go->GetComponent<NinjaPlayer>() : nullptr;
                if (!found || engine::Ref<NinjaPlayer>(found) == lastNinja) continue;
                ninja = found;
                lastNinja = found;
                go->AddComponent<AutoPlayer>();
                continue;
            }
            const glm::vec3 p = ninja->transform().position();
            end.z = p.z;
            end.goalRun = end.goalRun || ninja->isGoalArrival;
            if (ninja->IsDead()) {
                end.died = true;
                end.death = p;
                return end;
            }
            if (ninja->isGameClear) {
                end.cleared = true;
                end.score = Game::Instance()->NowScore();
                if (StageFlowBase* flow = StageFlowBase::Instance())
                    end.lapTime = flow->ElapsedTime();
                return end;
            }
            if (p.z >= untilZ) return end;
        }
        return end;
    }

    engine::PlatformInput platform;
    engine::Ref<NinjaPlayer> lastNinja;
};

// Stage 1..4, block 0..9, frames per second.
class CourseBlockClearTest : public CourseClearTest,
                             public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

TEST_P(CourseBlockClearTest, TheBotRunsTheBlockWithoutADeath) {
    const auto [stage, block, fps] = GetParam();
    const RunEnd end = Play(stage, block, 1, 1.0f / static_cast<float>(fps), kPastFirstBlock);
    EXPECT_FALSE(end.died) << DebugStageBase::BlockLabel(stage, block) << " at " << fps
                           << " fps: the ninja died at x " << end.death.x << " y " << end.death.y
                           << " z " << end.death.z;
    EXPECT_GE(end.z, kPastFirstBlock) << "the ninja stopped running";
}

INSTANTIATE_TEST_SUITE_P(Blocks, CourseBlockClearTest,
                         ::testing::Combine(::testing::Range(1, DebugStageBase::kStageCount + 1),
                                            ::testing::Range(0, DebugStageBase::kBlockCount),
                                            ::testing::Values(30, 60)),
                         [](const auto& p) {
                             const int stage = std::get<0>(p.param);
                             const int block = std::get<1>(p.param);
                             return std::string(DebugStageBase::BlockLabel(stage, block)) + "_" +
                                    std::to_string(std::get<2>(p.param)) + "fps";
                         });

TEST_F(CourseClearTest, WholeLapsReachTheGoalRunAndTheClear) {
    const struct {
        int stage;
        uint64_t seed;
        int fps;
    } laps[] = {{1, 1, 60}, {2, 2, 60}, {3, 5, 60}, {4, 4, 60}, {1, 1, 30}, {3, 2, 120}};
    for (const auto& lap : laps) {
        SCOPED_TRACE(::testing::Message()
                     << "St0" << lap.stage << " seed " << lap.seed << " at " << lap.fps << " fps");
        const RunEnd end = Play(lap.stage, -1, lap.seed, 1.0f / static_cast<float>(lap.fps), 1e9f);
        EXPECT_FALSE(end.died) << "the ninja died at x " << end.death.x << " y " << end.death.y
                               << " z " << end.death.z;
        EXPECT_TRUE(end.goalRun) << "stopped at z " << end.z;
        EXPECT_TRUE(end.cleared) << "stopped at z " << end.z;
    }
}

TEST_F(CourseClearTest, ALapEndsAlikeAt30And60And120FramesPerSecond) {
    const struct {
        int stage;
        uint64_t seed;
    } laps[] = {{2, 2}, {3, 3}};
    for (const auto& lap : laps) {
        SCOPED_TRACE(::testing::Message() << "St0" << lap.stage << " seed " << lap.seed);
        const RunEnd ref = Play(lap.stage, -1, lap.seed, 1.0f / 120.0f, 1e9f);
        ASSERT_TRUE(ref.cleared) << "stopped at z " << ref.z;
        for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
            SCOPED_TRACE(dt);
            const RunEnd e = Play(lap.stage, -1, lap.seed, dt, 1e9f);
            ASSERT_TRUE(e.cleared) << "stopped at z " << e.z;
            // The goal line is found crossed at the start of a frame's move, up to a frame's run
            // past it, and the move of that frame follows.
            const float step = 6.0f * 0.75f * dt;
            EXPECT_NEAR(e.z, ref.z, 2.0f * step);
            // The score counts half units of the distance run.
            EXPECT_NEAR(e.score, ref.score, 1);
            // The lap timer starts at the end of the fade-in and stops at the clear, each found
            // a frame late at most, and each of the bot's flicks and each move's end lands on a
            // whole frame: a few frames at 30 frames per second over the whole lap (0.15 s of
            // about 60).
            EXPECT_NEAR(e.lapTime, ref.lapTime, 6.0f * 0.75f / 30.0f);
        }
    }
}

}  // namespace
}  // namespace edo::test
