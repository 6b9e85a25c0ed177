// The stage flow controller: its start-up, the music, the lap timer, the lap's end, the
// transitions and the debug lap buttons, on a stage built in code.
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "StageFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "game/course/GoalPoint.h"
#include "game/course/StartPoint.h"

namespace {

using edo::Game;
using edo::SoundManager;
using edo::StageFlowBase;

// Each test calls MakeStage and then runs at least one frame, because the controller's start-up
// happens in that frame and not in MakeStage. Tests of the timer also wait for the fade-in. The
// fixture's flow pointer is raw, so a test that changes scene must not use it after the controller
// has gone.
class StageFlowTest : public edo::test::StageTest {
protected:
    const std::string& Music() const { return sound->BGMName(SoundManager::BGMType::Primary); }
    // Runs until the start-up fade-in has reached the controller.
    void UntilFadedIn() {
        // FramesUntil gives 0 when the fade-in is already complete and -1 after 600 frames, ten
        // seconds at 1/60, so a stuck fade fails here instead of hanging. A failed ASSERT returns
        // from this helper alone; the calling test carries on.
        ASSERT_GE(FramesUntil([&] { return flow->IsCompleteFadeIn(); }), 0);
    }
};

TEST_F(StageFlowTest, MusicStartsAtStartUpOnTheFirstLapAndAfterTheFadeInLater) {
    // Round 0 must have music after one frame, while round 3 must still be silent then and get the
    // same music once the fade-in completes.
    for (int round : {0, 3}) {
        SCOPED_TRACE(round);
        // The first pass leaves GameBGM playing. Without this stop, round 3 would find that name
        // after its first frame and the check for silence would fail.
        sound->StopBGM(SoundManager::BGMType::Primary);
        game->SetNowRound(round);
        MakeStage();
        Frames(1);
        EXPECT_EQ(Music(), round == 0 ? "GameBGM" : "");
        EXPECT_FALSE(flow->IsCompleteFadeIn());
        UntilFadedIn();
        EXPECT_EQ(Music(), "GameBGM");
        world().Destroy(flow->gameObject());
        Frames(1);
    }
}

TEST_F(StageFlowTest, StartUpSetsShadowsKeepsSceneEnemiesAndClearsTheLaneTables) {
    engine::GameObject* standing = world().CreateGameObject("Bystander");
    standing->SetTag("EmOther");
    MakeStage();
    // Set before the first frame, so that start-up has a flag to clear. Set after it, the flag
    // would still be there and the check below would fail.
    flow->NinjaLineSetFlag({2, 0, 10}, true);
    EXPECT_TRUE(respawn->IsDuringExecution()) << "not idle until the start-up says so";
    Frames(1);
    EXPECT_FLOAT_EQ(engine::RenderSettings::shadowDistance(), 30.0f);
    EXPECT_FALSE(flow->IsNinjaLineSet({2, 0, 10}));
    EXPECT_FALSE(flow->RespawnIsDuringExecution());
    // The one tagged object in the world gives one copy, kept inactive under a marked name. It has
    // to exist before the frame that runs the start-up.
    ASSERT_EQ(enemyRestore->copies.size(), 1u);
    engine::GameObject* copy = enemyRestore->copies[0].Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Bystander(ForRestore)");
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FLOAT_EQ(fade->FilterAlpha(), 0.0f) << "no filter in this fixture";
}

TEST_F(StageFlowTest, TheLapTimerRunsInGameTimeAfterTheFadeInAndStopsWhilePaused) {
    MakeStage();
    Frames(5);
    EXPECT_EQ(flow->ElapsedTime(), 0.0f) << "nothing counts before the fade-in ends";
    UntilFadedIn();
    // The timer may already have moved by the time the wait returns, so the test measures a
    // difference: 12 frames of 1/60 s are 0.2 s, multiplied by the play time scale.
    const float start = flow->ElapsedTime();
    Frames(12, kDt);
    EXPECT_NEAR(flow->ElapsedTime() - start, 12 * kDt * Game::kPlayTimeScale, 1e-4f);

    struct Step {
        bool pause;
        float timeScale;  // forced after the pause is set, as the retry banner does
        bool counts;
    };
    // The second row is the telling one: time runs at full scale, yet the timer must stand still,
    // so the pause flag itself has to stop it and not just a zero time scale. The third row shows
    // that it resumes once the pause is lifted.
    const Step steps[] = {{true, 0.0f, false}, {true, 1.0f, false}, {false, 0.75f, true}};
    for (const Step& s : steps) {
        game->SetIsPause(s.pause);
        engine::Time::SetTimeScale(s.timeScale);
        const float before = flow->ElapsedTime();
        Frames(6, kDt);
        EXPECT_EQ(flow->ElapsedTime() > before, s.counts) << s.pause << " " << s.timeScale;
    }
}

TEST_F(StageFlowTest, GameOverLeavesTheTimerRunningAndAClearStopsItAndCountsAPlay) {
    MakeStage();
    UntilFadedIn();
    flow->GameOver();
    EXPECT_TRUE(flow->IsGameOver());
    float before = flow->ElapsedTime();
    Frames(6);
    EXPECT_GT(flow->ElapsedTime(), before);
    EXPECT_TRUE(flow->IsSequenceRunning("UpdateTime"));

    // Read after GameOver, so the one added play can come from StageClear alone.
    const int plays = game->PlayerData().playCount;
    flow->StageClear();
    EXPECT_FALSE(flow->IsGameOver());
    EXPECT_EQ(game->PlayerData().playCount, plays + 1);
    before = flow->ElapsedTime();
    Frames(6);
    EXPECT_EQ(flow->ElapsedTime(), before);
    EXPECT_FALSE(flow->IsSequenceRunning("UpdateTime"));
}

TEST_F(StageFlowTest, ASecondFadeInMessageStartsNoSecondTimer) {
    MakeStage();
    UntilFadedIn();
    flow->gameObject()->SendMessage("CompleteFadeIn");
    // One timer adds 4/60 s, about 0.067 s, times the play time scale. A second one running beside
    // it would double that, far outside the tolerance.
    const float before = flow->ElapsedTime();
    Frames(4, kDt);
    EXPECT_NEAR(flow->ElapsedTime() - before, 4 * kDt * Game::kPlayTimeScale, 1e-4f);
}

TEST_F(StageFlowTest, TransitionsReloadTheRunningStage) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("St01"));
    struct Case {
        const char* message;
        int roundBefore;
        int roundAfter;
        const char* scene;
    };
    // The round rises from 3 to 4 but stays at 98, its upper limit. Restart and GotoTitle leave it
    // alone.
    const Case cases[] = {{"LoadNextRound", 3, 4, "St01"},
                          {"LoadNextRound", 98, 98, "St01"},
                          {"Restart", 5, 5, "St01"},
                          {"GotoTitle", 5, 5, "StageSelect"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        if (engine::SceneManager::GetActiveSceneName() != "St01") {
            ASSERT_TRUE(engine::SceneManager::LoadSceneNow("St01"));
        }
        game->SetNowRound(c.roundBefore);
        // Restarting St01 loads a scene of the same name, so the name can't prove that a reload
        // took place. This reference turning false does, and it can be tested after the object is
        // destroyed, unlike the raw flow pointer.
        const engine::Ref<StageFlowBase> mine(MakeStage());
        EXPECT_EQ(game->NextSceneName(), "St01") << "the controller names the running scene";
        Frames(1);
        engine::LogCapture log;
        flow->gameObject()->SendMessage(c.message);
        EXPECT_EQ(game->NowRound(), c.roundAfter);
        EXPECT_TRUE(game->IsSceneSwitchPending());
        ASSERT_GE(FramesUntil([&] { return !game->IsSceneSwitchPending(); }), 0);
        EXPECT_TRUE(log.Contains(std::string("LoadNextScene:") + c.scene));
        // The switch stops being pending before the test looks at the active scene, so one more
        // frame runs in between.
        Frames(1);
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), c.scene);
        EXPECT_FALSE(mine) << "the lap's controller went with its scene";
    }
}

// A switch waits for the end of its fade-out; a fade started by anyone else during it takes
// the screen and that end never comes. The switch is then dropped, so that the next one (the
// next lap, a retry, a retire) is not ignored for the rest of the run.
TEST_F(StageFlowTest, AFadeThatTakesOverASwitchDropsItAndTheNextSwitchIsTaken) {
    struct Case {
        const char* what;
        std::function<void(StageFlowBase*)> takeOver;
    };
    const Case cases[] = {
        {"a respawn during a restart's fade", [](StageFlowBase* f) { f->Respawn(); }},
        {"a stage loaded directly, fading itself in",
         [](StageFlowBase*) { ASSERT_TRUE(engine::SceneManager::LoadSceneNow("St02")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("St01"));
        MakeStage();
        Frames(1);
        flow->Restart();
        ASSERT_TRUE(game->IsSceneSwitchPending());
        // The takeover has to land while the restart's fade-out is still running. Waiting too long
        // here would let the switch finish, and nothing would be left to drop.
        Frames(10);
        c.takeOver(flow);
        Frames(60);
        EXPECT_FALSE(game->IsSceneSwitchPending());
        engine::LogCapture log;
        // Asked of the persistent game and not of flow, since loading St02 replaces the scene that
        // held the controller.
        game->LoadNextScene("St03");
        ASSERT_GE(FramesUntil([&] { return log.Contains("LoadNextScene:St03"); }), 0);
        Frames(1);
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "St03");
    }
}

TEST_F(StageFlowTest, TheDebugLapButtonsKeepTheRoundInRange) {
    struct Case {
        int before;
        bool up;
        int after;
    };
    // Both ends of the range hold: down from 0 stays 0 and up from 98 stays 98. The buttons are
    // static and work on the game's round, so no stage is built.
    const Case cases[] = {{0, false, 0}, {5, false, 4}, {0, true, 1}, {98, true, 98}};
    for (const Case& c : cases) {
        game->SetNowRound(c.before);
        if (c.up)
            StageFlowBase::DebugRoundUp();
        else
            StageFlowBase::DebugRoundDown();
        EXPECT_EQ(game->NowRound(), c.after) << c.before << (c.up ? " +" : " -");
    }
}

TEST_F(StageFlowTest, RespawnRunsTheRespawnSequence) {
    MakeStage();
    // The respawn command reports itself as running until the controller's start-up, so without
    // this frame the idle check below would fail.
    Frames(1);
    EXPECT_FALSE(flow->RespawnIsDuringExecution());
    flow->Respawn();
    EXPECT_TRUE(flow->RespawnIsDuringExecution());
    ASSERT_GE(FramesUntil([&] { return !flow->RespawnIsDuringExecution(); }), 0);
}

TEST_F(StageFlowTest, StartAndGoalMarkersRegisterBeforeTheFirstFrame) {
    engine::GameObject* start = world().CreateGameObject("StartPoint");
    start->transform().SetPosition({-2, 0, -10});
    start->AddComponent<edo::StartPoint>();
    engine::GameObject* goal = world().CreateGameObject("GoalPoint");
    goal->transform().SetPosition({0, 0, 336});
    goal->AddComponent<edo::GoalPoint>();
    MakeStage();
    Frames(1);
    EXPECT_EQ(flow->StartPosition(), glm::vec3(-2, 0, -10));
    EXPECT_EQ(flow->GoalPosition(), glm::vec3(0, 0, 336));
    EXPECT_EQ(flow->StartPointObject(), start);
    EXPECT_EQ(flow->GoalPointObject(), goal);
}

TEST_F(StageFlowTest, ScenesSetTheLimitTypeByNameAndTheRewardAsARecord) {
    struct Case {
        const char* json;
        bool ok;
        StageFlowBase::LimitType type;
    };
    // A limit type may be given by name or by number, 1 being Stroke. An unknown name must fail
    // the whole parse, so the type in the last row is not compared.
    const Case cases[] = {
        {R"({"limitType": "Unlimited"})", true, StageFlowBase::LimitType::Unlimited},
        {R"({"limitType": "Time", "timeLimit": 90})", true, StageFlowBase::LimitType::Time},
        {R"({"limitType": 1})", true, StageFlowBase::LimitType::Stroke},
        {R"({"limitType": "Forever"})", false, StageFlowBase::LimitType::Unlimited},
    };
    for (const Case& c : cases) {
        nlohmann::json component = nlohmann::json::parse(c.json);
        component["type"] = "StageFlowBase";
        component["clearReward"] = {{"bonusCoin", 7}};
        // The nested braces build an objects array holding one object, whose components array
        // holds the one component.
        nlohmann::json scene = {{"objects", {{{"name", "Flow"}, {"components", {component}}}}}};
        std::vector<engine::GameObject*> roots;
        std::string error;
        const bool ok = engine::SceneLoader::ParseScene(scene.dump(), "test.json", roots, error);
        EXPECT_EQ(ok, c.ok) << c.json << " " << error;
        if (!ok) continue;
        auto* parsed = roots[0]->GetComponent<StageFlowBase>();
        ASSERT_NE(parsed, nullptr);
        EXPECT_EQ(parsed->limitType, c.type) << c.json;
        EXPECT_EQ(parsed->Reward().BonusCoin(), 7);
        // The record gives bonusCoin alone, so the stage to unlock keeps its default of -1.
        EXPECT_EQ(parsed->Reward().UnlockStageID(), -1);
        // The parsed objects were not added to a world, so the test has to delete them itself.
        for (engine::GameObject* r : roots)
            engine::World::DeleteDetached(r);
    }
}

}  // namespace
