// The sign-in wrapper: its flag follows the service's answers, reports and screens pass only
// while signed in, one copy survives, and the start-up sign-in is logged by its real result.
#include "game/services/SocialManager.h"

#include <gtest/gtest.h>

#include "FakeGameService.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/AchievementInfo.h"
#include "game/services/GPGSIds.h"
#include "game/services/GameServiceActivator.h"

namespace edo::test {
namespace {

using engine::LogCapture;

// Drives the wrapper against a fake service that records calls and holds each completion until the
// test answers it. This lets a test look at the time between a request and its answer, and choose
// success or failure. The fake is installed before SetUp() adds the wrapper to the world. The
// start-up tests further down use the same fake, with the sign-in begun by the activator component
// instead of the wrapper.
class SocialManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        social = world().CreateGameObject("SocialManager")->AddComponent<SocialManager>();
    }
    // Signs in through the wrapper, the service agreeing.
    void SignIn() {
        social->LogIn();
        service.AnswerSignIn(true);
        // An ASSERT in a helper leaves only the helper, so a failure here is recorded but the
        // calling test carries on.
        ASSERT_TRUE(social->Authenticated());
    }
    FakeGameService service;
    // Declared after the service it refers to, so it is destroyed first, while the service still
    // exists.
    InstalledService installed{service};
    // Owned by the world through its game object. It dangles once that object is destroyed.
    SocialManager* social = nullptr;
};

TEST_F(SocialManagerTest, TheServiceScreensOpenOnlyAfterASuccessfulSignIn) {
    social->ShowLeaderboardUI();
    social->ShowAchievementsUI();
    EXPECT_EQ(service.leaderboardScreens, 0);
    EXPECT_EQ(service.achievementScreens, 0);

    social->LogIn();
    service.AnswerSignIn(false);
    social->ShowLeaderboardUI();
    EXPECT_EQ(service.leaderboardScreens, 0) << "a failed sign-in opens nothing";

    SignIn();
    social->ShowLeaderboardUI();
    social->ShowAchievementsUI();
    // Exactly one each: the calls refused earlier were dropped, not kept and replayed after the
    // sign-in.
    EXPECT_EQ(service.leaderboardScreens, 1);
    EXPECT_EQ(service.achievementScreens, 1);
}

TEST_F(SocialManagerTest, ASecondLogInClearsTheFlagUntilItsOwnAnswer) {
    LogCapture log;
    SignIn();
    EXPECT_TRUE(log.Contains("complete login to social."));

    social->LogIn();
    // The flag falls when the request is made, not when the answer comes, so screens are refused
    // in between even though the earlier sign-in succeeded.
    EXPECT_FALSE(social->Authenticated()) << "waiting for the answer";
    social->ShowLeaderboardUI();
    EXPECT_EQ(service.leaderboardScreens, 0);
    // Each LogIn() activates the service again, also when already signed in.
    ASSERT_EQ(service.activations.size(), 2u);
    service.AnswerSignIn(false);
    // A refused second sign-in does not bring the first one's flag back.
    EXPECT_FALSE(social->Authenticated());
    EXPECT_TRUE(log.Contains("failed login."));

    social->LogIn();
    service.AnswerSignIn(true);
    EXPECT_TRUE(social->Authenticated());
}

TEST_F(SocialManagerTest, LogOutSignsTheClientOutAndLogsEvenWhenSignedOut) {
    LogCapture log;
    social->LogOut();
    // Signing out is not guarded by the flag: the service is told although nobody had signed in.
    EXPECT_EQ(service.signOuts, 1);
    EXPECT_FALSE(social->Authenticated());
    EXPECT_TRUE(log.Contains("ログアウトボタンがタッチされました。"));

    SignIn();
    social->LogOut();
    EXPECT_EQ(service.signOuts, 2);
    EXPECT_FALSE(social->Authenticated());
}

TEST_F(SocialManagerTest, ScoresAreReportedOnlyWhileSignedInAndTheAnswerIsLogged) {
    social->ReportScore(GPGSIds::leaderboard_post_town, 120);
    EXPECT_TRUE(service.scores.empty());

    SignIn();
    // Capture starts after the sign-in so that it holds only the messages about reports.
    LogCapture log;
    social->ReportScore(GPGSIds::leaderboard_post_town, 120);
    social->ReportScore(GPGSIds::leaderboard_castle_town, 9999);
    ASSERT_EQ(service.scores.size(), 2u);
    // The wrapper takes the id first and then the score, while the service's own ReportScore takes
    // the score first. Checking both fields catches a swap.
    EXPECT_EQ(service.scores[0].id, GPGSIds::leaderboard_post_town);
    EXPECT_EQ(service.scores[0].value, 120.0);
    ASSERT_EQ(service.pendingReports.size(), 2u);
    // Each report has its own completion. Answering only the first must log a success and no
    // failure yet.
    service.pendingReports[0](true);
    EXPECT_TRUE(log.Contains("success report score."));
    EXPECT_FALSE(log.Contains("failed report score."));
    service.pendingReports[1](false);
    EXPECT_TRUE(log.Contains("failed report score."));

    LogCapture progress;
    // Called directly, since ReportAchievement() sends nothing to the service whose answer could
    // lead here.
    social->OnReportedProgress(true);
    social->OnReportedProgress(false);
    EXPECT_TRUE(progress.Contains("success report progress."));
    EXPECT_TRUE(progress.Contains("failed report progress."));
}

TEST_F(SocialManagerTest, ReportAchievementReportsNothing) {
    // Signed in first, so the empty lists below come from the method itself and not from the
    // sign-in check.
    SignIn();
    social->ReportAchievement("Repeater");
    social->ReportAchievement(GPGSIds::achievement_post_town__1_lap_clear_, 100.0f);
    EXPECT_TRUE(service.progress.empty());
    EXPECT_TRUE(service.scores.empty());
}

TEST_F(SocialManagerTest, AnAnswerAfterTheWrapperIsGoneIsDropped) {
    social->LogIn();
    // Destroyed while the answer is still pending. The service keeps the completion, which must
    // then do nothing instead of reaching a dead wrapper.
    world().Destroy(social->gameObject());
    Frames(1);
    LogCapture log;
    service.AnswerSignIn(true);
    EXPECT_FALSE(log.Contains("complete login to social."));
}

TEST_F(SocialManagerTest, ASecondCopyRemovesItsOwnObjectAndTheFirstOutlivesItsScene) {
    SignIn();
    engine::GameObject* second = world().CreateGameObject("SocialManager (2)");
    second->AddComponent<SocialManager>();
    // The copy's object is gone only after a frame has run.
    Frames(1);
    EXPECT_EQ(world().Find("SocialManager (2)"), nullptr);
    EXPECT_EQ(SocialManager::Instance(), social);
    // Living in the persistent scene is what carries the first wrapper, and its flag, across scene
    // changes.
    EXPECT_EQ(social->gameObject()->sceneHandle(), engine::World::kPersistentScene);
    EXPECT_TRUE(social->Authenticated());
}

TEST(AchievementInfoTest, OffAndroidTheIdIsTheOtherPlatformsOne) {
    AchievementInfo info{"first lap", "ios.lap1", "CgkI5eDoRunNEAIQBQ", 100.0f};
    // The id is chosen by the platform at run time, so the expected value below holds only off
    // Android.
    ASSERT_NE(engine::Platform::kind(), engine::Platform::Kind::Android);
    EXPECT_EQ(info.ID(), "ios.lap1");
    EXPECT_EQ(info.Name(), "first lap");
    EXPECT_EQ(info.Num(), 100.0f);
}

// The start-up sign-in, with and without a wrapper in the scene.
class GameServiceActivatorTest : public EngineTest {
protected:
    void Start() {
        world().CreateGameObject("Activator")->AddComponent<GameServiceActivator>();
        Frames(1);
        // Exactly one request, also in the test that has a wrapper in the scene: the wrapper does
        // not sign in by itself.
        ASSERT_EQ(service.pendingSignIns.size(), 1u);
        ASSERT_EQ(service.activations, std::vector<bool>{true}) << "with debug logging";
    }
    FakeGameService service;
    InstalledService installed{service};
};

TEST_F(GameServiceActivatorTest, TheStartUpSignInIsLoggedByItsResultAndMarksTheWrapper) {
    const struct {
        bool success;
        const char* logged;
        const char* notLogged;
    } cases[] = {{true, "Success!", "Failed!"}, {false, "Failed!", "Success!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new engine for each case, because the wrapper from the case before would otherwise
        // survive and the new one would remove itself as a second copy.
        MakeEngine(EDO_FIXTURES_DIR);
        // Assigned in place, so the installed reference stays valid while the recorded calls start
        // from none. Otherwise the count of one in Start() would fail on the second case.
        service = FakeGameService();
        SocialManager* social =
            world().CreateGameObject("SocialManager")->AddComponent<SocialManager>();
        Start();
        LogCapture log;
        service.AnswerSignIn(c.success);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(log.Contains(c.notLogged));
        // LogIn() was never called on this wrapper; its flag comes from the activator's sign-in
        // alone.
        EXPECT_EQ(social->Authenticated(), c.success);
        social->ShowLeaderboardUI();
        EXPECT_EQ(service.leaderboardScreens, c.success ? 1 : 0);
    }
}

TEST_F(GameServiceActivatorTest, WithoutAWrapperTheSignInIsOnlyLogged) {
    // No wrapper exists, so the activator must handle the answer without one to mark.
    Start();
    LogCapture log;
    service.AnswerSignIn(true);
    EXPECT_TRUE(log.Contains("Success!"));
}

}  // namespace
}  // namespace edo::test
