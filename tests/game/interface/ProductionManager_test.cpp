// The banners: drop-in and grow animations, their waits, and the chain that opens play.
#include <gtest/gtest.h>

#include "InterfaceFixture.h"
#include "engine/core/Registry.h"
#include "engine/platform/Platform.h"

namespace edo::test {
namespace {

// Counts the completion messages it hears.
struct CompletionRecorder : engine::Component {
    int heard = 0;
    void Done() { ++heard; }
    static void Reflect(engine::TypeBuilder<CompletionRecorder>& b) {
        b.Message("Done", &CompletionRecorder::Done);
    }
};

// The tests start a banner, move the clock on with Run and read which objects are active. The
// touch cover tells whether play is open: covered means that touches are still held off.
class ProductionManagerTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        engine::Registry::Register<CompletionRecorder>("InterfaceTestCompletionRecorder");
        MakeDisplay();
        MakeBanners();
        Frames(1, kDt);
    }
    // What the stage flow does when a lap starts outside the tutorial.
    void StartLap() {
        // Both are set before the banner starts: the flag says that a game start is still due, and
        // the cover stays on until the game-start banner has ended.
        banners->SetGameStartExist(true);
        display->SetCanTouch(false);
        if (engine::Platform::systemLanguage() == engine::Platform::Language::Japanese)
            banners->StartLapJpAnimation();
        else
            banners->StartLapEnAnimation();
    }
    bool Covered() const { return Active(display->touchCover.Get()); }
};

// Counted from the start, the drop-in ends at 0.25 s, the game-start banner comes at 2.25 s, play
// opens at 3.5 s and the lap banner goes at 5.25 s. The checks stand on either side of these
// points, at 2.15, 2.35, 3.35 and 3.65 s, with the last at 5.35 s.
TEST_F(ProductionManagerTest, TheLapBannerLeadsThroughTheGameStartBannerToPlay) {
    StartLap();
    EXPECT_TRUE(Active(banners->lapEnAnimation.Get()));
    EXPECT_EQ(Shown(banners->lapEnNumbers.Get()), "_1");
    EXPECT_TRUE(Covered());

    // The drop-in ends at 0.25 s; the clear target closes 2 s later with the game-start banner.
    Run(0.25f + 1.9f);
    EXPECT_FALSE(Active(banners->gameStart.Get()));
    EXPECT_TRUE(banners->GameStartExist());
    Run(0.2f);
    EXPECT_TRUE(Active(banners->gameStart.Get()));
    EXPECT_FALSE(Active(display->clearTarget.Get()));

    // Its grow ends 0.25 s later; play opens 1 s after that.
    Run(0.25f + 0.75f);
    EXPECT_TRUE(Covered());
    EXPECT_TRUE(banners->GameStartExist());
    Run(0.3f);
    EXPECT_FALSE(Covered());
    EXPECT_FALSE(banners->GameStartExist());
    EXPECT_FALSE(Active(banners->gameStart.Get()));
    EXPECT_EQ(banners->gameStart->transform().localScale(), glm::vec3(2.0f, 2.0f, 1.0f));

    // The lap banner goes 5 s after its drop-in ended.
    EXPECT_TRUE(Active(banners->lapEnAnimation.Get()));
    // This is 1.7 s more, from 3.65 s to 5.35 s, 0.1 s past the banner's end.
    Run(5.25f - 3.65f + 0.1f);
    EXPECT_FALSE(Active(banners->lapEnAnimation.Get()));
}

TEST_F(ProductionManagerTest, ALapBannerOfSeveralMovesOpensPlayOnce) {
    // Three moves of 0.25 s each, so the animation reports more than once, and only the first
    // report may start the chain to play.
    banners->lapEnAnimation->targetPositions = {{0, 0}, {0, 10}, {0, 0}};
    banners->lapEnAnimation->moveTimes = {0.25f, 0.25f, 0.25f};
    StartLap();
    Run(0.3f);
    // At 0.3 s only the first move is over, and that is already enough to request the game start.
    EXPECT_TRUE(banners->IsGameStartRequested());
    Run(3.5f);
    EXPECT_FALSE(Covered());
    EXPECT_FALSE(banners->GameStartExist());
    // A second game-start banner would have come back up with the later moves' reports.
    Run(2.0f);
    EXPECT_FALSE(Active(banners->gameStart.Get()));
}

TEST_F(ProductionManagerTest, TheJapaneseLapBannerCountsLapsFromOne) {
    engine::Platform::SetSystemLanguage(engine::Platform::Language::Japanese);
    // Rounds count from zero, so round 4 is the fifth lap.
    game->SetNowRound(4);
    StartLap();
    EXPECT_TRUE(Active(banners->lapJpAnimation.Get()));
    EXPECT_FALSE(Active(banners->lapEnAnimation.Get()));
    EXPECT_EQ(Shown(banners->lapJpNumbers.Get()), "_5");
}

// The flag and the cover are set as in StartLap, but this banner has no game start behind it. At
// 4.0 s, later than the 3.5 s at which the lap banner's chain opens play, the cover is still on;
// at 5.5 s the banner itself is gone.
TEST_F(ProductionManagerTest, TheLapRestartBannerDoesNotReopenPlay) {
    banners->SetGameStartExist(true);
    display->SetCanTouch(false);
    banners->StartLapRestartEnAnimation();
    EXPECT_TRUE(Active(banners->lapRestartEnAnimation.Get()));
    Run(4.0f);
    EXPECT_FALSE(Active(banners->gameStart.Get()));
    EXPECT_TRUE(Covered());
    Run(1.5f);
    EXPECT_FALSE(Active(banners->lapRestartEnAnimation.Get()));
}

TEST_F(ProductionManagerTest, APauseDuringTheBannersWaitDelaysItsEnd) {
    banners->StartLapRestartEnAnimation();
    // The drop-in plus 2.0 s of the 5 s wait, which leaves 3.0 s. The 10 s under pause must not
    // count, so after 2.9 s more the banner is still up and after another 0.2 s it is gone.
    Run(0.25f + 2.0f);
    game->SetIsPause(true);
    Run(10.0f);
    EXPECT_TRUE(Active(banners->lapRestartEnAnimation.Get()));
    game->SetIsPause(false);
    // Set once the pause is lifted, so that the seconds below count one for one.
    engine::Time::SetTimeScale(1.0f);
    Run(2.9f);
    EXPECT_TRUE(Active(banners->lapRestartEnAnimation.Get()));
    Run(0.2f);
    EXPECT_FALSE(Active(banners->lapRestartEnAnimation.Get()));
}

// This banner sets the pause flag itself but keeps time at 1.0, so the animation moves while code
// that asks IsPause holds still. By 1.6 s it has undone both and hidden itself.
TEST_F(ProductionManagerTest, TheRetryBannerRunsWhileGameLogicStandsStill) {
    banners->StartRetryAnimation();
    EXPECT_TRUE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Run(0.25f + 1.35f);
    EXPECT_FALSE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), Game::kPlayTimeScale);
    EXPECT_FALSE(Active(banners->retryAnimation.Get()));
}

TEST_F(ProductionManagerTest, AGrowWithoutAReceiverEndsAndTellsNobody) {
    ScaleBouncingAnimation* grow = ScaleBanner("Grow", nullptr, "Done");
    // A recorder on the animation's own object would hear Done if an empty target fell back to
    // that object, as it does for a button's message.
    auto* own = grow->gameObject()->AddComponent<CompletionRecorder>();
    engine::GameObject* other = Obj("Receiver");
    auto* elsewhere = other->AddComponent<CompletionRecorder>();
    grow->gameObject()->SetActive(true);
    grow->StartAnimation();
    Run(0.5f);
    EXPECT_EQ(grow->transform().localScale(), glm::vec3(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(own->heard, 0);

    // The same animation is started again, now with a receiver: the message goes there once and
    // still not to its own object.
    grow->targetObject = other;
    grow->StartAnimation();
    Run(0.5f);
    EXPECT_EQ(elsewhere->heard, 1);
    EXPECT_EQ(own->heard, 0);
}

}  // namespace
}  // namespace edo::test
