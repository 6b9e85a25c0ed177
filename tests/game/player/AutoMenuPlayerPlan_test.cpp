// The menu bot with a plan, over the real front end: from the title (its help pages or its
// tutorial window) to stage select and the plan's stages; after a game over back to stage
// select and on to the next stage, or a retry; the pause menu's retire; a limit of laps in all
// that repeats the plan's stages; the program's end once the plan is played. And the plans the
// option takes or refuses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/Platform.h"
#include "game/core/Game.h"
#include "game/player/AutoMenuPlayer.h"
#include "game/services/DesktopServices.h"
#include "game/stage/StageFlowBase.h"

namespace {

using edo::AutoMenuPlayer;
using Entry = AutoMenuPlayer::PlanEntry;

TEST(AutoMenuPlayerPlanTest, ReadsPlansAndRefusesWhatIsNone) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<Entry> plan;
    };
    const Case cases[] = {
        {"St01", true, {{"St01", 1, false}}},
        {"Tutorial,St01x3,St02+retire,St04x99+retire",
         true,
         {{"Tutorial", 1, false}, {"St01", 3, false}, {"St02", 1, true}, {"St04", 99, true}}},
        {"St03x999", true, {{"St03", 999, false}}},
        {"", false, {}},
        {"St01,", false, {}},
        {"St05", false, {}},
        {"st01", false, {}},
        {"St01x0", false, {}},
        {"St01x1000", false, {}},
        {"St01x", false, {}},
        {"St01x2y", false, {}},
        {"St01x-1", false, {}},
        {"St01+retry", false, {}},
        {"+retire", false, {}},
        {"St01,Tutorial", false, {}},
        {"Title", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<Entry> plan;
        std::string error;
        EXPECT_EQ(AutoMenuPlayer::ParsePlan(c.text, plan, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(plan, c.plan);
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error, "") << "a refusal says why";
        }
    }
}

// The game as the program starts it, in a fresh data folder, with the planned bot added as
// --autoplay-plan adds it.
class AutoMenuPlayerFrontEndTest : public edo::test::EngineTest {
protected:
    void SetUp() override { Start(); }
    void TearDown() override {
        services.reset();
        EngineTest::TearDown();
    }
    // A fresh start of the game at its title; each case of a table makes its own.
    void Start() {
        services.reset();
        data = std::make_unique<edo::test::TempDir>();
        MakeEngine(EDO_CONTENT_DIR, data->str());
        services = std::make_unique<edo::DesktopServices>(data->str());
        edo::test::RouteInjectedInput(platform);
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
        log.Clear();
    }
    AutoMenuPlayer* AddBot(const char* planText) {
        std::vector<Entry> plan;
        std::string error;
        EXPECT_TRUE(AutoMenuPlayer::ParsePlan(planText, plan, error)) << error;
        engine::GameObject* go = world().CreateGameObject("AutoMenuPlayer");
        world().DontDestroyOnLoad(go);
        AutoMenuPlayer* bot = go->AddComponent<AutoMenuPlayer>();
        bot->wait = 0.5f;
        bot->retireAfter = 3.0f;
        bot->SetPlan(std::move(plan));
        return bot;
    }
    // The scenes loaded through the fade, in order.
    std::vector<std::string> Loads() const {
        std::vector<std::string> out;
        const std::string prefix = "LoadNextScene:";
        for (const auto& l : log.lines())
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text.substr(prefix.size()));
        return out;
    }
    std::vector<std::string> Taps() const {
        std::vector<std::string> out;
        const std::string prefix = "bot: taps ";
        for (const auto& l : log.lines())
            if (l.text.rfind(prefix, 0) == 0) out.push_back(l.text.substr(prefix.size()));
        return out;
    }
    // Runs frames until the program is asked to end or `limit` frames have passed; with
    // `gameOverAfter` > 0 each stage scene ends in a game over that many frames after it
    // started, as a ninja that loses its last life would end it.
    int RunUntilQuit(int limit, int gameOverAfter = 0) {
        engine::Ref<edo::StageFlowBase> flow;
        int inStage = 0;
        for (int i = 0; i < limit; ++i) {
            Frames(1);
            if (engine::Platform::quitRequested()) return i + 1;
            const std::string& scene = engine::SceneManager::GetActiveSceneName();
            edo::StageFlowBase* now = scene.rfind("St0", 0) == 0 || scene == "Tutorial"
                                          ? edo::StageFlowBase::Instance()
                                          : nullptr;
            if (now != flow.Get()) {
                flow = engine::Ref<edo::StageFlowBase>(now);
                inStage = 0;
            }
            if (now && gameOverAfter > 0 && ++inStage == gameOverAfter) now->GameOver();
        }
        return limit;
    }

    engine::LogCapture log;
    engine::PlatformInput platform;
    std::unique_ptr<edo::test::TempDir> data;
    std::unique_ptr<edo::DesktopServices> services;
};

TEST_F(AutoMenuPlayerFrontEndTest, FromTheTitleTheBotStartsThePlansFirstStage) {
    struct Case {
        const char* plan;
        std::vector<std::string> taps;
        const char* scene;
        bool tutorial;
    };
    const std::vector<std::string> help = {"TouchGameStart", "nextHelpPage",    "nextHelpPage",
                                           "nextHelpPage",   "nextHelpPage",    "nextHelpPage",
                                           "nextHelpPage",   "CloseHelpWindow", "SelectSt03"};
    const Case cases[] = {
        {"St03", help, "St03", false},
        {"Tutorial,St02", {"OpenTutorial", "CloseTutorial"}, "Tutorial", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        Start();
        AddBot(c.plan);
        int frames = 0;
        while (engine::SceneManager::GetActiveSceneName() != c.scene && frames < 1500) {
            Frames(1);
            ++frames;
        }
        EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), c.scene) << "within 1500 frames";
        EXPECT_EQ(Taps(), c.taps);
        edo::Game* game = edo::Game::Instance();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->IsTutorial(), c.tutorial);
        EXPECT_EQ(game->NowRound(), 0);
    }
}

TEST_F(AutoMenuPlayerFrontEndTest, AfterAGameOverTheBotGoesOnByThePlanAndEndsTheProgram) {
    struct Case {
        const char* what;
        const char* plan;
        const char* gameOverChoice;
        int lapLimit;
        std::vector<std::string> loads;
    };
    const Case cases[] = {
        {"stage select, then the next stage",
         "St01,St02",
         "ReturnStageSelect",
         0,
         {"StageSelect", "St01", "StageSelect", "St02", "StageSelect"}},
        {"a retry while the entry has laps left",
         "St04x2,St03",
         "RetryStage",
         0,
         {"StageSelect", "St04", "St04", "StageSelect", "St03", "StageSelect"}},
        {"the stages again until the laps in all are played",
         "St01,St02",
         "ReturnStageSelect",
         3,
         {"StageSelect", "St01", "StageSelect", "St02", "StageSelect", "St01", "StageSelect"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        AutoMenuPlayer* bot = AddBot(c.plan);
        bot->gameOverChoice = c.gameOverChoice;
        bot->lapLimit = c.lapLimit;
        const int frames = RunUntilQuit(12000, 400);
        EXPECT_LT(frames, 12000) << "the program is asked to end";
        EXPECT_EQ(Loads(), c.loads);
        EXPECT_TRUE(bot->isPlanDone());
        EXPECT_FALSE(bot->gaveUp());
        EXPECT_TRUE(log.Contains("bot: the plan is played"));
    }
}

TEST_F(AutoMenuPlayerFrontEndTest, ARetireLeavesThroughThePauseMenuAndStartsAFreshPlay) {
    AutoMenuPlayer* bot = AddBot("St02+retire,St01");
    int frames = 0;
    while (engine::SceneManager::GetActiveSceneName() != "St01" && frames < 6000) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(engine::SceneManager::GetActiveSceneName(), "St01");
    const std::vector<std::string> taps = Taps();
    const std::vector<std::string> tail(taps.end() - std::min<size_t>(taps.size(), 4), taps.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ShowPauseMenu", "OpenRetireWindow", "GotoTitle",
                                              "SelectSt01"}));
    EXPECT_EQ(Loads(), (std::vector<std::string>{"StageSelect", "St02", "StageSelect", "St01"}));
    edo::Game* game = edo::Game::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->IsPause()) << "the retire's pause does not outlive its scene";
    EXPECT_EQ(game->NowRound(), 0);
    EXPECT_EQ(bot->entry(), 1u);
    EXPECT_EQ(bot->lapsBegun(), 1);
}

TEST_F(AutoMenuPlayerFrontEndTest, ABotThatIsOfferedNothingItNeedsGivesUpAndEndsTheProgram) {
    AutoMenuPlayer* bot = AddBot("St01");
    bot->giveUpAfter = 5.0f;
    // A player who only looks: the title's start stands there, never tapped.
    bot->wait = 1.0e6f;
    const int frames = RunUntilQuit(1000);
    EXPECT_LT(frames, 1000);
    EXPECT_TRUE(bot->gaveUp());
    EXPECT_FALSE(bot->isPlanDone());
}

}  // namespace
