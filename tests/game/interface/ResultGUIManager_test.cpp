// The results screen: the records it settles, what it reports, and its leaving buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "engine/platform/Platform.h"
#include "game/interface/ResultIds.h"
#include "game/services/Analytics.h"
#include "game/services/GameService.h"

namespace edo::test {
namespace {

// Checks what opening the results does with a finished play: the records it raises and saves, the
// score, achievement and event it sends out, the sprites it shows, and the buttons that leave the
// screen. Two recorders take the place of the game service and the analytics and keep what they
// are sent as strings, so that a test can compare a whole list at once. A test describes the play
// with Lap and then calls Open, with true for a clear and false for a game over. The fixture
// installs the recorders before it makes the results.
struct RecordingService : GameService {
    std::vector<std::string> scores;    // "leaderboard:score"
    std::vector<std::string> progress;  // "achievement:progress"
    void Activate(bool) override {}
    void Authenticate(Completion) override {}
    void SignOut() override {}
    // Answers that nobody is signed in, and the table below still expects every report, so the
    // results must report without regard to sign-in.
    bool IsAuthenticated() const override { return false; }
    // The Completion is dropped without a call, so the results cannot depend on an answer to
    // finish their work.
    void ReportScore(int64_t score, const std::string& id, Completion) override {
        scores.push_back(id + ":" + std::to_string(score));
    }
    void ReportProgress(const std::string& id, double p, Completion) override {
        // The cast drops any fraction, so a full achievement reads as its id followed by ":100".
        progress.push_back(id + ":" + std::to_string(static_cast<int>(p)));
    }
    void ShowLeaderboardUI() override {}
    void ShowAchievementsUI() override {}
};

// Joins the four fields with slashes. An empty label leaves two slashes in a row, as in
// "Stage_01/Clear_St01//0".
struct RecordingAnalytics : Analytics {
    std::vector<std::string> events;  // "category/action/label/value"
    void LogEvent(std::string_view c, std::string_view a, std::string_view l, int64_t v) override {
        events.push_back(std::string(c) + "/" + std::string(a) + "/" + std::string(l) + "/" +
                         std::to_string(v));
    }
};

class ResultGUIManagerTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        GameService::Install(&service);
        Analytics::Install(&analytics);
        MakeDisplay();
        MakeResults();
        game->SetNextSceneName("St01");
        // Records can be loaded from disk, so all four stages are reset here, or an older record
        // could hide a new one. Only the first stage, index 0, starts unlocked.
        for (int s = 0; s < 4; ++s) {
            game->SetHighScore(s, 0);
            game->SetHighLap(s, 0);
            game->GetStageClearInfo(s)->SetIsUnlock(s == 0);
        }
        Frames(1, kDt);
    }
    void TearDown() override {
        // The recorders are members of this fixture, so the installed pointers must be cleared
        // before it is destroyed, or a later report would go to a dead object.
        GameService::Install(nullptr);
        Analytics::Install(nullptr);
        InterfaceTest::TearDown();
    }
    // The stage counts from 1 and the round from 0, so Lap(2, 3, 4567) is the fourth lap of stage
    // 2 with 4567 points.
    void Lap(int stage, int round, int score) {
        game->SetNowStage(stage);
        game->SetNowRound(round);
        game->SetNowScore(score);
    }

    RecordingService service;
    RecordingAnalytics analytics;
};

// Each row stores old records, plays one result over them and names all that Open must do about
// it. A record falls only to a higher value: 700 against a stored 700 is not new, and a first
// clear with 0 points sets a lap record but no score record.
TEST_F(ResultGUIManagerTest, OpeningSettlesTheStagesRecords) {
    using I = GPGSIds;
    struct Case {
        const char* what;
        // The laps done are round + 1 on a clear and round on a game over: round 2 cleared shows
        // "_3", round 5 lost shows "_5".
        int stage, round, score;
        bool clear;
        int storedScore, storedLap;
        bool nextUnlocked;
        // Expected.
        int highScore, highLap;
        // The unlock notice is due only when this clear opens the next stage. It stays off if that
        // stage was open already, after a game over, and for stage 4, which has no next one.
        bool newScore, newLap, unlockNotice;
        const char* lapShown;
        // In these rows a clear of the first or third lap earns one, and the second lap none. The
        // stage 4 row earns it although its lap record already stood at 1, so the report does not
        // hang on a new record.
        std::string achievement;  // "" for none
    };
    const Case cases[] = {
        {"first clear of stage 1", 1, 0, 120, true, 0, 0, false, 120, 1, true, true, true, "_1",
         std::string(I::achievement_castle_town__1_lap_clear_) + ":100"},
        {"clear of stage 4", 4, 0, 50, true, 80, 1, false, 80, 1, false, false, false, "_1",
         std::string(I::achievement_night_festival___1_lap_clear_) + ":100"},
        {"game over in the first lap", 2, 0, 30, false, 10, 3, false, 30, 3, true, false, false,
         "_0", ""},
        {"clear of the second lap", 3, 1, 400, true, 500, 1, true, 500, 2, false, true, false, "_2",
         ""},
        {"clear of the third lap", 3, 2, 900, true, 500, 2, true, 900, 3, true, true, false, "_3",
         std::string(I::achievement_post_town__3_lap_clear_) + ":100"},
        {"a score equal to the record", 2, 5, 700, false, 700, 5, false, 700, 5, false, false,
         false, "_5", ""},
        {"a first clear with no score", 1, 0, 0, true, 0, 0, true, 0, 1, false, true, false, "_1",
         std::string(I::achievement_castle_town__1_lap_clear_) + ":100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for each row, destroyed at the end of the pass, so that sprites switched on
        // by one row cannot show in the next.
        MakeResults();
        Frames(1, kDt);
        service.scores.clear();
        service.progress.clear();
        analytics.events.clear();
        const int s = c.stage - 1;
        game->SetHighScore(s, c.storedScore);
        game->SetHighLap(s, c.storedLap);
        // Clear info is indexed from 0, so index c.stage is the stage after the one played.
        if (c.stage < 4) game->GetStageClearInfo(c.stage)->SetIsUnlock(c.nextUnlocked);
        Lap(c.stage, c.round, c.score);

        results->Open(c.clear);

        EXPECT_EQ(game->GetHighScore(s), c.highScore);
        EXPECT_EQ(game->GetHighLap(s), c.highLap);
        EXPECT_EQ(Active(results->newScoreSprite.Get()), c.newScore);
        EXPECT_EQ(Active(results->newLapSprite.Get()), c.newLap);
        EXPECT_EQ(Active(results->unlockSprite.Get()), c.unlockNotice);
        if (c.unlockNotice) {
            EXPECT_TRUE(game->GetStageClearInfo(c.stage)->IsUnlock());
            EXPECT_EQ(results->unlockSprite->currentSpriteName(), "stage_unlock_en");
        }
        EXPECT_EQ(Shown(results->lapNumbersEn.Get()), c.lapShown);
        EXPECT_EQ(Active(results->clearSet.Get()), c.clear);
        EXPECT_EQ(Active(results->gameoverSet.Get()), !c.clear);
        const std::string board(ResultIdsFor(c.stage).leaderboard);
        // The play's own score is sent, record or not: the stage 4 row reports 50 while the record
        // stays at 80.
        EXPECT_EQ(service.scores, std::vector<std::string>{board + ":" + std::to_string(c.score)});
        EXPECT_EQ(service.progress, c.achievement.empty()
                                        ? std::vector<std::string>{}
                                        : std::vector<std::string>{c.achievement});
        const std::string two = "0" + std::to_string(c.stage);
        EXPECT_EQ(analytics.events,
                  c.clear ? std::vector<std::string>{"Stage_" + two + "/Clear_St" + two + "//0"}
                          : std::vector<std::string>{});
        world().Destroy(results->gameObject());
    }
}

TEST_F(ResultGUIManagerTest, TheRecordsAreOnDiskBeforeAnyButtonIsPressed) {
    Lap(1, 0, 321);
    results->Open(true);
    // Memory is wiped before Load, so the values read back can only come from a save that Open
    // itself made.
    game->SetHighScore(0, 0);
    game->SetHighLap(0, 0);
    game->GetStageClearInfo(1)->SetIsUnlock(false);
    game->Load();
    EXPECT_EQ(game->GetHighScore(0), 321);
    EXPECT_EQ(game->GetHighLap(0), 1);
    EXPECT_TRUE(game->GetStageClearInfo(1)->IsUnlock());
}

TEST_F(ResultGUIManagerTest, TheLayoutFollowsTheDisplayLanguage) {
    engine::Platform::SetSystemLanguage(engine::Platform::Language::Japanese);
    Lap(2, 3, 4567);
    results->Open(true);
    EXPECT_EQ(Shown(results->scoreNumbersJp.Get()), "4567");
    EXPECT_EQ(Shown(results->lapNumbersJp.Get()), "_4");
    // Four blank places: the counter of the other language is left without a value.
    EXPECT_EQ(Shown(results->scoreNumbersEn.Get()), "____");
    EXPECT_EQ(results->scoreFontSprite->currentSpriteName(), "re_score_jp");
    EXPECT_EQ(results->lapFontSprite->currentSpriteName(), "re_lap_jp");
    EXPECT_EQ(results->titleSprite->currentSpriteName(), "Stage02_jp");
    EXPECT_FALSE(Active(display->idleGUI.Get()));
}

TEST_F(ResultGUIManagerTest, ADoubleTapOnNextLapRaisesTheLapOnce) {
    Lap(1, 0, 100);
    results->Open(true);
    Button("NextLap", results->gameObject(), "NextRound", results->clearSet.Get());
    Click();
    // The second click comes with a scene switch already pending and must not raise the round to
    // 2. The score of 100 stays, because the next lap goes on from it.
    Click();
    EXPECT_EQ(game->NowRound(), 1);
    EXPECT_EQ(game->NowScore(), 100);
    EXPECT_TRUE(game->IsSceneSwitchPending());
}

// Choosing stage select ends the play, so the round falls from 2 to 0 and the score from 100 to 0.
// A NextRound that still acted would bring the round to 1.
TEST_F(ResultGUIManagerTest, AfterStageSelectIsChosenNoOtherButtonActs) {
    Lap(1, 2, 100);
    results->Open(true);
    results->gameObject()->SendMessage("ReturnStageSelect");
    EXPECT_EQ(game->NowRound(), 0);
    EXPECT_EQ(game->NowScore(), 0);
    results->gameObject()->SendMessage("NextRound");
    EXPECT_EQ(game->NowRound(), 0);
}

// After a game over, a retry is a new play of the stage: the ended play's laps and score do not
// carry on into it (and so reach no leaderboard or lap achievement a second time).
TEST_F(ResultGUIManagerTest, AGameOversRetryStartsTheStageAfreshOnce) {
    Lap(2, 4, 730);
    results->Open(false);
    results->gameObject()->SendMessage("RetryStage");
    EXPECT_EQ(game->NowRound(), 0);
    EXPECT_EQ(game->NowScore(), 0);
    EXPECT_TRUE(game->IsSceneSwitchPending());
    // The 5 marks the state after the first press: a second RetryStage that acted would set it
    // back to 0, and NextRound would raise the round.
    game->SetNowScore(5);
    results->gameObject()->SendMessage("RetryStage");
    results->gameObject()->SendMessage("NextRound");
    EXPECT_EQ(game->NowScore(), 5) << "only the first leaving press acts";
    EXPECT_EQ(game->NowRound(), 0);
}

// The block on further presses lasts for one opening. Two calls raise the round from 0 to 1, and
// only after Open has run again does the next call bring it to 2.
TEST_F(ResultGUIManagerTest, EachOpeningTakesOneLeavingPress) {
    Lap(1, 0, 100);
    results->Open(false);
    results->NextRound();
    results->NextRound();
    EXPECT_EQ(game->NowRound(), 1);
    results->Open(true);
    results->NextRound();
    EXPECT_EQ(game->NowRound(), 2);
}

TEST_F(ResultGUIManagerTest, ATutorialClearShowsItsPanelAndSettlesNothing) {
    game->SetIsTutorial(true);
    // A stored 10 against a play of 500 would be a new record outside the tutorial, so the
    // unchanged 10 proves that nothing was settled, though the 500 is shown.
    game->SetHighScore(0, 10);
    Lap(1, 0, 500);
    results->Open(true);
    EXPECT_TRUE(Active(results->clearSet.Get()));
    EXPECT_EQ(Shown(results->scoreNumbersEn.Get()), "_500");
    EXPECT_EQ(game->GetHighScore(0), 10);
    EXPECT_EQ(game->GetHighLap(0), 0);
    EXPECT_FALSE(game->GetStageClearInfo(1)->IsUnlock());
    EXPECT_FALSE(Active(results->unlockSprite.Get()));
    EXPECT_FALSE(Active(results->newScoreSprite.Get()));
    EXPECT_FALSE(Active(results->newLapSprite.Get()));
    EXPECT_TRUE(service.scores.empty());
    EXPECT_TRUE(service.progress.empty());
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(ResultGUIManagerTest, TheResultsTakeThePauseButtonAway) {
    Lap(1, 0, 0);
    // The button has to be up first, or its absence after Open would prove nothing.
    ASSERT_TRUE(Active(display->pauseButton.Get()));
    results->Open(false);
    EXPECT_FALSE(Active(display->pauseButton.Get()));
    EXPECT_TRUE(results->IsOpen());
}

TEST_F(ResultGUIManagerTest, TheScreenStartsClosedAndTheStageFlowStillFindsIt) {
    EXPECT_FALSE(results->gameObject()->activeSelf());
    EXPECT_FALSE(results->IsOpen());
    EXPECT_EQ(ResultGUIManager::Instance(), results) << "closed before anyone asked for it";
}

}  // namespace
}  // namespace edo::test
