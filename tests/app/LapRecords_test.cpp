// What a lap's end leaves behind, as the program runs it: the save files' records, the local game
// service's leaderboard and achievement, and the analytics events; and the results that a game
// over opens.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/core/Game.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/ResultGUIManager.h"
#include "game/services/GPGSIds.h"
#include "game/services/LocalGameService.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class LapRecordsTest : public edo::test::EngineTest {
protected:
    // A headless run with the bot; the log goes to the data folder.
    int Run(const std::string& args) {
        const std::string cmd =
            "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " + std::string(EDO_RUNNER_EXE) +
            " --headless --fixed-dt 0.016667 --data-dir " + data.str() + " --log-file " +
            (data.path() / "log.txt").string() + " " + args + " >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    std::string Log() const { return ReadAll(data.path() / "log.txt"); }
    edo::test::TempDir data;
};

TEST_F(LapRecordsTest, AClearIsSavedReportedAndCounted) {
    // Long enough for the clear and the bot's tap on "next lap", not for the second lap's end.
    ASSERT_EQ(Run("--scene St01 --autoplay --seed 1 --frames 5600"), 0);
    const std::string log = Log();
    ASSERT_NE(log.find("stage clear: lap index 0"), std::string::npos) << log;
    EXPECT_NE(log.find("bot: taps NextRound"), std::string::npos);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    // The save files, as the next start of the game reads them.
    MakeEngine(EDO_CONTENT_DIR, data.str());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
    Frames(1);
    edo::Game* game = edo::Game::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->PlayerData().playCount, 1);
    EXPECT_EQ(game->GetHighScore(0), 176);
    EXPECT_EQ(game->GetHighLap(0), 1);
    ASSERT_NE(game->GetStageClearInfo(1), nullptr);
    EXPECT_TRUE(game->GetStageClearInfo(1)->isUnlock) << "the next stage opened";
    eng.reset();

    // The local game service's file.
    edo::LocalGameService service({data.str(), {}, {}, {}, {}});
    ASSERT_TRUE(service.ok());
    const auto scores = service.TopScores(edo::GPGSIds::leaderboard_castle_town, 5);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].score, 176);
    const auto oneLap =
        service.FindAchievement(edo::GPGSIds::achievement_castle_town__1_lap_clear_);
    ASSERT_TRUE(oneLap.has_value());
    EXPECT_TRUE(oneLap->unlockedAt.has_value());
    const auto threeLaps =
        service.FindAchievement(edo::GPGSIds::achievement_castle_town__3_lap_clear_);
    EXPECT_FALSE(threeLaps && threeLaps->unlockedAt) << "one lap is not three";

    // The analytics events, one JSON line each.
    std::istringstream lines(ReadAll(data.path() / "analytics.jsonl"));
    int clears = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event.at("action") == "Clear_St01") {
            EXPECT_EQ(event.at("category"), "Stage_01");
            EXPECT_EQ(event.at("value"), 0);
            ++clears;
        }
    }
    EXPECT_EQ(clears, 1);
}

// With no one playing, the ninja runs into the course until its life is gone; the results open
// on the game-over panel, with the pause button gone, report the score and count no lap; the
// panel's retry starts the stage afresh.
TEST_F(LapRecordsTest, AGameOverWithNoInputOpensItsPanelAndTheRetryStartsAfresh) {
    MakeEngine(EDO_CONTENT_DIR, data.str());
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Title"));
    Frames(1);
    edo::Game* game = edo::Game::Instance();
    ASSERT_NE(game, nullptr);
    game->LoadNextScene("St02");
    edo::ResultGUIManager* results = nullptr;
    for (int i = 0; i < 8000 && !(results && results->IsOpen()); ++i) {
        Frames(1, 1.0f / 60.0f);
        if (!results && engine::SceneManager::GetActiveSceneName() == "St02")
            results = edo::ResultGUIManager::Instance();
    }
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->IsOpen());
    EXPECT_TRUE(results->gameoverSet->activeSelf());
    EXPECT_FALSE(results->clearSet->activeSelf());
    EXPECT_FALSE(edo::InGameGUIManager::Instance()->pauseButton->activeInHierarchy());
    EXPECT_EQ(game->GetHighLap(1), 0);
    EXPECT_FALSE(game->GetStageClearInfo(2)->isUnlock);
    EXPECT_GT(game->NowScore(), 0);

    engine::LogCapture log;
    results->gameObject()->SendMessage("RetryStage");
    for (int i = 0; i < 200 && !log.Contains("LoadNextScene:St02"); ++i)
        Frames(1, 1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("LoadNextScene:St02"));
    EXPECT_EQ(game->NowRound(), 0);
    EXPECT_EQ(game->NowScore(), 0);
}

}  // namespace
