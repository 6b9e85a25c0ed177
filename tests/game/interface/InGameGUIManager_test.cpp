// The heads-up display: counters and bars that mirror the ninja and the score, and its panels.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "InterfaceFixture.h"
#include "engine/sprite/UICamera.h"

namespace edo::test {
namespace {

// Sets life, tools, score or pause state on the ninja and the game, runs a frame where one is
// needed, and reads what the counters, bar pieces and panels then show. MakeLap has to come first
// in a test, as it builds both the ninja and the display. It leaves the game paused, so a test
// that needs movement or a change of the pause state lifts the pause itself.
class InGameGUIManagerTest : public InterfaceTest {
protected:
    // A ninja carried in from an earlier lap with these tools, and the display, both started;
    // the game stands paused so the ninja stays where it is.
    void MakeLap(int hook, int hurosiki, int mizugumo) {
        Obj("GUICamera")->AddComponent<engine::UICamera>();
        // The round and the tool counts go in before the ninja is made, because the ninja takes
        // them over from the game as it starts.
        game->SetNowRound(1);
        game->SetNextHook(hook);
        game->SetNextHurosiki(hurosiki);
        game->SetNextMizugumo(mizugumo);
        MakeNinja();
        game->SetIsPause(true);
        game->SetNowScore(0);
        MakeDisplay();
        Frames(1, kDt);
    }
    // Shown pieces of the life bar as "LMR", '-' for a hidden one, and the middle's width.
    std::string LifeBar() const {
        std::string s;
        s += Active(display->LifeGageLeft.Get()) ? 'L' : '-';
        s += Active(display->LifeGageCenter.Get()) ? 'M' : '-';
        s += Active(display->LifeGageRight.Get()) ? 'R' : '-';
        return s;
    }
    // Reads the scale even while the piece is hidden, which lets a test see a width that was kept.
    float MiddleWidth() const { return display->LifeGageCenter->transform().localScale().x; }
};

TEST_F(InGameGUIManagerTest, TheLapsFirstFrameDrawsEveryCountEvenAZero) {
    MakeLap(0, 7, 0);
    EXPECT_EQ(Shown(display->kaginawaNumbers.Get()), "_0");
    EXPECT_EQ(Shown(display->hurosikiNumbers.Get()), "_7");
    EXPECT_EQ(Shown(display->mizugumoNumbers.Get()), "_0");
    EXPECT_EQ(Shown(display->scoreNumbers.Get()), "___0");
    EXPECT_EQ(LifeBar(), "LMR");
    EXPECT_EQ(display->LifeFrameSprite->currentSpriteName(), "life_bar_up");
    EXPECT_EQ(display->LifeGageRight->transform().localPosition(), glm::vec3(-88, -212, 0));
}

TEST_F(InGameGUIManagerTest, TheCountersFollowTheToolsAndTheScore) {
    MakeLap(3, 3, 3);
    game->SetNowScore(1205);
    ninja->AddHurosiki();
    Frames(1, kDt);
    EXPECT_EQ(Shown(display->hurosikiNumbers.Get()), "_4");
    EXPECT_EQ(Shown(display->kaginawaNumbers.Get()), "_3");
    EXPECT_EQ(Shown(display->scoreNumbers.Get()), "1205");
}

TEST_F(InGameGUIManagerTest, TheLifeBarGrowsInStepsOfFiveLifePoints) {
    MakeLap(5, 5, 5);
    struct Case {
        int life;
        const char* pieces;
        float width;  // the middle's width, kept from the row before when it is hidden
    };
    // The left piece needs more than 0 life, the middle more than 5 and the right more than 195.
    // The middle's width is life / 5 rounded down, less 1, and at most 38: 100 gives 20 - 1 = 19,
    // 11 gives 2 - 1 = 1, and 200 would give 39 but stays at 38. The rows share one display, so
    // their order counts: 0, 3 and -20 keep the 9 that 50 left behind.
    const Case cases[] = {
        {200, "LMR", 38.0f}, {196, "LMR", 38.0f}, {195, "LM-", 38.0f}, {100, "LM-", 19.0f},
        {10, "LM-", 1.0f},   {6, "LM-", 0.0f},    {5, "L--", 0.0f},    {1, "L--", 0.0f},
        {50, "LM-", 9.0f},   {0, "---", 9.0f},    {3, "L--", 9.0f},    {-20, "---", 9.0f},
        {11, "LM-", 1.0f},
    };
    for (const Case& c : cases) {
        ninja->SetNinjaLife(c.life);
        Frames(1, kDt);
        EXPECT_EQ(LifeBar(), c.pieces) << "life " << c.life;
        EXPECT_FLOAT_EQ(MiddleWidth(), c.width) << "life " << c.life;
    }
}

TEST_F(InGameGUIManagerTest, TheRunningIconStopsWhenTheNinjaDiesWhileTheBarsMoveOn) {
    MakeLap(5, 5, 5);
    game->SetIsPause(false);
    engine::Time::SetTimeScale(1.0f);
    const int before = display->RunningIconNum();
    Run(0.25f);
    EXPECT_NE(display->RunningIconNum(), before);
    EXPECT_EQ(display->RunningIcon->GetComponent<engine::Sprite>()->currentSpriteName(),
              "kyori_anime0" + std::to_string(display->RunningIconNum()));

    // One frame lets the display see the death before the icon's number is taken as the frozen
    // one.
    ninja->isDead = true;
    Frames(1, kDt);
    const int frozen = display->RunningIconNum();
    Place({-2.0f, 0.0f, 156.0f});  // half way: (156 + 24) / 360
    Run(0.5f);
    EXPECT_EQ(display->RunningIconNum(), frozen);
    const float p = ninja->RunningProgress();
    // Bar and icon follow the same percentage: at 50 the bar's scale is 50 * 0.15 = 7.5 and the
    // icon stands at 50 * 2.4 - 415 = -295.
    EXPECT_NEAR(display->RunningProgress->transform().localScale().x, p * 0.15f, 1e-4f);
    EXPECT_NEAR(display->RunningIcon->transform().position().x, p * 2.4f - 415.0f, 1e-3f);
    // Rules out a progress that stayed near the start, with which the two checks above could hold
    // without the ninja having moved.
    EXPECT_GT(p, 45.0f);
}

TEST_F(InGameGUIManagerTest, ThePausePanelStopsAndRestartsGameTime) {
    MakeLap(5, 5, 5);
    // MakeLap leaves the game paused; unless that is lifted, IsPause would be true below even if
    // ShowPauseMenu did nothing.
    game->SetIsPause(false);
    display->gameObject()->SendMessage("ShowPauseMenu");
    EXPECT_TRUE(Active(display->pauseGUI.Get()));
    EXPECT_TRUE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    display->gameObject()->SendMessage("ClosePauseMenu");
    EXPECT_FALSE(Active(display->pauseGUI.Get()));
    EXPECT_FALSE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), Game::kPlayTimeScale);
}

TEST_F(InGameGUIManagerTest, ClosingTheOverviewThatIsNotOpenChangesNothing) {
    MakeLap(5, 5, 5);
    // With the idle panel hidden, a close that did its full work would show it again. The second
    // close, after a real opening, does just that.
    display->SetVisibleIdle(false);
    display->gameObject()->SendMessage("CloseLookdown");
    EXPECT_FALSE(Active(display->idleGUI.Get()));
    display->gameObject()->SendMessage("ShowLookdown");
    EXPECT_TRUE(Active(display->lookdownGUI.Get()));
    display->gameObject()->SendMessage("CloseLookdown");
    EXPECT_FALSE(Active(display->lookdownGUI.Get()));
    EXPECT_TRUE(Active(display->idleGUI.Get()));
}

TEST_F(InGameGUIManagerTest, TheTouchCoverAndPanelsFollowTheStageFlowsCalls) {
    MakeLap(5, 5, 5);
    display->SetCanTouch(false);
    EXPECT_TRUE(Active(display->touchCover.Get()));
    display->SetCanTouch(true);
    EXPECT_FALSE(Active(display->touchCover.Get()));
    display->SetVisibleMainGUI(false);
    EXPECT_FALSE(Active(display->mainGUI.Get()));
    display->SetVisiblePauseButton(false);
    EXPECT_FALSE(Active(display->pauseButton.Get()));
}

TEST_F(InGameGUIManagerTest, TheRetryButtonsClickReachesTheStageFlow) {
    MakeLap(5, 5, 5);
    // MakeDisplay gives both buttons a null target; the display points them at the flow's object
    // when it starts.
    EXPECT_EQ(display->retryOKButton->target.Get(), flow->gameObject());
    EXPECT_EQ(display->retireOKButton->target.Get(), flow->gameObject());
    // Both buttons cover the whole screen, so the panel is opened and the other button hidden to
    // leave the click a single receiver.
    display->pauseGUI->SetActive(true);
    display->retireOKButton->gameObject()->SetActive(false);
    game->SetNextSceneName("St01");
    ASSERT_FALSE(game->IsSceneSwitchPending());
    Click();
    EXPECT_TRUE(game->IsSceneSwitchPending());
}

TEST_F(InGameGUIManagerTest, TheClearTargetPanelShowsTheMissionInTheDisplayLanguage) {
    MakeLap(5, 5, 5);
    engine::GameObject* panel = display->clearTarget.Get();
    panel->AddComponent<FallBouncingAnimation>()->targetPositions = {{0.0f, 100.0f}};
    panel->GetComponent<FallBouncingAnimation>()->moveTimes = {0.5f};
    NumberCounter* limitEn = Counter("LimitNum_en", 2, panel);
    NumberCounter* limitJp = Counter("LimitNum_jp", 2, panel);
    engine::GameObject* jp = Obj("LimitJp", panel, false);
    engine::GameObject* en = Obj("LimitEn", panel, false);
    engine::Sprite* text = SpriteObj("MissionText", en);
    // Index 0 holds the Japanese group and index 1 the English one; swapped, the wrong group would
    // come up.
    display->LimitNum = {engine::Ref<engine::GameObject>(jp), engine::Ref<engine::GameObject>(en)};

    display->OpenClearTarget(StageFlowBase::LimitType::Stroke, 12);
    EXPECT_TRUE(Active(panel));
    EXPECT_TRUE(Active(en));
    EXPECT_FALSE(Active(jp));
    EXPECT_EQ(text->currentSpriteName(), "game_moji_stroke_en");
    EXPECT_EQ(Shown(limitEn), "12");
    // A counter that was never given a number has visible positions without a sprite, hence the
    // question marks.
    EXPECT_EQ(Shown(limitJp), "??");
    display->OpenClearTarget(StageFlowBase::LimitType::Unlimited, 3);
    EXPECT_EQ(text->currentSpriteName(), "game_moji_time_en");
}

TEST_F(InGameGUIManagerTest, TheLockButtonShowsUnlockedWhenItAppears) {
    MakeLap(5, 5, 5);
    display->lockButton = SpriteObj("Lock", nullptr, false);
    // Switched on while still hidden, so that the off sprite checked below must come from the
    // showing itself.
    display->ChangeLockButton(true);
    EXPECT_EQ(display->lockButton->currentSpriteName(), "button_cameralock_on");
    display->SetVisibleLockButton(true);
    EXPECT_TRUE(Active(display->lockButton.Get()));
    EXPECT_EQ(display->lockButton->currentSpriteName(), "button_cameralock_off");
}

TEST_F(InGameGUIManagerTest, AFrameWithEveryValueChangingAllocatesNothing) {
    MakeLap(5, 5, 5);
    game->SetIsPause(false);
    int i = 0;
    // The count lives outside the lambda so that successive calls bring new values: life runs 2, 3
    // and on to 200, then back to 1, while the score follows the count itself.
    const long allocations = AllocationsAfterWarming(20, 200, [&] {
        ++i;
        ninja->SetNinjaLife(1 + i % 200);
        game->SetNowScore(i % 10000);
        ninja->AddHurosiki();
        Frames(1, kDt);
    });
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace edo::test
