// The development-build stage menu: its layout, its buttons' actions, the block choice that
// outlives scene loads, and that a release build shows none of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DebugOverlayDriver.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Frame.h"
#include "game/core/Game.h"
#include "game/course/DebugStageBase.h"

namespace {

using edo::DebugStageBase;
using edo::Game;
using Rect = DebugStageBase::Rect;

// The sign comes on top of the two digits, so block -1 reads "bl-01", where a plain %02d would
// give "bl-1". ChoiceLabel takes any scene name, even an empty one, while BlockLabel works from
// the stage number.
TEST(DebugStageLayout, LabelsNameTheStageAndTheBlockInTwoDigits) {
    struct Case {
        const char* scene;
        int block;
        const char* want;
    };
    const Case cases[] = {{"St01", -1, "St01_bl-01"},
                          {"St02", 7, "St02_bl07"},
                          {"St04", 0, "St04_bl00"},
                          {"", -1, "_bl-01"}};
    for (const Case& c : cases)
        EXPECT_EQ(DebugStageBase::ChoiceLabel(c.scene, c.block), c.want) << c.scene << c.block;
    EXPECT_STREQ(DebugStageBase::BlockLabel(1, 0), "St01_bl00");
    EXPECT_STREQ(DebugStageBase::BlockLabel(3, 4), "St03_bl04");
    EXPECT_STREQ(DebugStageBase::BlockLabel(4, 9), "St04_bl09");
    // Stages count from 1 and blocks from 0, so stage 5 and block 10 are the first past the end.
    // The answer must be an empty string, not null, because EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(DebugStageBase::BlockLabel(5, 0), "");
    EXPECT_STREQ(DebugStageBase::BlockLabel(1, 10), "");
}

TEST(DebugStageLayout, BlockButtonsLieInTwoRowsOfFivePerStage) {
    struct Case {
        int stage, block;
        Rect want;
    };
    // The rectangles follow x = 10 + 190 * (block % 5) and y = 138 * (stage - 1) + 64 * (block /
    // 5). Stage 2, block 7 gives x = 10 + 380 = 390 and y = 138 + 64 = 202.
    const Case cases[] = {{1, 0, {10, 0, 180, 54}},    {1, 4, {770, 0, 180, 54}},
                          {1, 5, {10, 64, 180, 54}},   {2, 7, {390, 202, 180, 54}},
                          {3, 3, {580, 276, 180, 54}}, {4, 9, {770, 478, 180, 54}}};
    for (const Case& c : cases)
        EXPECT_EQ(DebugStageBase::BlockButtonRect(c.stage, c.block), c.want)
            << c.stage << "/" << c.block;
}

TEST(DebugStageLayout, RectanglesScaleFromTheReferenceScreen) {
    // 1920 x 1080 against 960 x 640.
    EXPECT_EQ(DebugStageBase::Scale(DebugStageBase::kPauseRect, 2.0f, 1.6875f),
              (Rect{1620.0f, 0.0f, 300.0f, 168.75f}));
    // Unequal factors show that the first scales x and width and the second y and height; swapped
    // axes would pass with equal ones. Stage 2, block 7 at (390, 202, 180, 54) becomes (195, 404,
    // 90, 108) under 0.5 and 2.
    EXPECT_EQ(DebugStageBase::Scale(DebugStageBase::kChoiceLabelRect, 0.5f, 0.25f),
              (Rect{0.0f, 137.5f, 50.0f, 10.0f}));
    EXPECT_EQ(DebugStageBase::Scale(DebugStageBase::BlockButtonRect(2, 7), 0.5f, 2.0f),
              (Rect{195.0f, 404.0f, 90.0f, 108.0f}));
}

// Tiny stage scenes, each with the menu, and a first scene with the persistent game object.
class DebugStageMenuTest : public edo::test::EngineTest {
protected:
    // The choice is static and outlives the engine, so it is cleared both here and in TearDown;
    // otherwise a block forced by one test would still hold in the next.
    void SetUp() override {
        DebugStageBase::ResetChoiceForTesting();
        const std::string menu = R"({"objects": [{"name": "DebugStage", "components": )"
                                 R"([{"type": "DebugStageBase"}]}]})";
        for (const char* scene : {"St01", "St02", "St03", "St04", "StageSelect"})
            content.Write(std::string("scenes/") + scene + ".json", menu);
        // Only Boot creates the Game object. It persists through the later loads, which is why the
        // raw `game` pointer stays usable after every LoadStage.
        content.Write("scenes/Boot.json",
                      R"({"objects": [{"name": "Game", "components": [{"type": "Game"}]}]})");
        MakeEngine(content.str(), data.str());
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Boot"));
        Frames(1);
        game = Game::Instance();
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        DebugStageBase::ResetChoiceForTesting();
    }
    // The scenes hold nothing but the menu, so the name of the next scene is set by hand here. A
    // failed ASSERT leaves only this helper, and the calling test runs on.
    void LoadStage(const char* scene) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(scene));
        game->SetNextSceneName(scene);  // what the stage's course builder does
        Frames(1);
    }
    static const std::string& Active() { return engine::SceneManager::GetActiveSceneName(); }

    edo::test::TempDir content, data;
    Game* game = nullptr;
};

TEST_F(DebugStageMenuTest, ABlockButtonForcesTheBlockAndLoadsItsStageAtOnce) {
    LoadStage("St01");
    DebugStageBase::OpenMenu();
    ASSERT_TRUE(DebugStageBase::IsOpened());
    DebugStageBase::ChooseBlock(2, 7);
    EXPECT_FALSE(DebugStageBase::IsOpened());
    EXPECT_EQ(DebugStageBase::CallBlock(), 7);
    // ChooseBlock goes past the game's scene switch, so nothing is pending there. The load itself
    // is carried out by the next frame, and the active scene may only be checked after it.
    EXPECT_FALSE(game->IsSceneSwitchPending()) << "no fade";
    Frames(1);
    EXPECT_EQ(Active(), "St02");
}

TEST_F(DebugStageMenuTest, TheChoiceOutlivesSceneLoadsAndHoldsInEveryStage) {
    EXPECT_EQ(DebugStageBase::CallBlock(), -1);
    LoadStage("St02");
    DebugStageBase::ChooseBlock(2, 7);
    // This frame carries out the load that ChooseBlock asked for, so it is done before the loop
    // loads other scenes by hand.
    Frames(1);
    for (const char* scene : {"St02", "StageSelect", "St04", "St01"}) {
        LoadStage(scene);
        EXPECT_EQ(DebugStageBase::CallBlock(), 7) << scene;
    }
    // The button of the running stage's forced block is the marked one, and only that one.
    LoadStage("St04");
    // The block was chosen through stage 2's button, yet the mark follows the active scene: in
    // St04 the pair (4, 7) matches and (2, 7) no longer does.
    EXPECT_TRUE(DebugStageBase::IsForcedBlock(Active(), 4, 7));
    EXPECT_FALSE(DebugStageBase::IsForcedBlock(Active(), 2, 7));
    EXPECT_FALSE(DebugStageBase::IsForcedBlock(Active(), 4, 6));
}

TEST_F(DebugStageMenuTest, RestartReloadsTheRunningStageThroughTheGameAndClosesTheMenu) {
    LoadStage("St03");
    engine::LogCapture log;
    DebugStageBase::OpenMenu();
    DebugStageBase::RestartStage();
    EXPECT_FALSE(DebugStageBase::IsOpened());
    Frames(2);
    // The stage is St03 before and after, so the active scene alone could not prove a reload; the
    // log line does.
    EXPECT_TRUE(log.Contains("LoadNextScene:St03"));
    EXPECT_EQ(Active(), "St03");
}

TEST_F(DebugStageMenuTest, StageSelectIsLoadedDirectly) {
    LoadStage("St01");
    // The capture starts after LoadStage, so only lines written from the menu action onwards can
    // break the check below.
    engine::LogCapture log;
    DebugStageBase::OpenMenu();
    DebugStageBase::GoToStageSelect();
    EXPECT_FALSE(DebugStageBase::IsOpened());
    Frames(1);
    EXPECT_EQ(Active(), "StageSelect");
    EXPECT_FALSE(log.Contains("LoadNextScene")) << "not through the game's fade";
}

TEST_F(DebugStageMenuTest, PauseTogglesTheGameAndItsTimeScale) {
    LoadStage("St01");
    DebugStageBase::TogglePause();
    EXPECT_TRUE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    DebugStageBase::TogglePause();
    EXPECT_FALSE(game->IsPause());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), Game::kPlayTimeScale);
}

// The menu drawn for real into a hidden window, clicked with SDL events the way the program
// feeds them. The screen is half the reference size, so every rectangle is scaled by 0.5.
class DebugStageOverlayTest : public DebugStageMenuTest,
                              public ::testing::WithParamInterface<bool> {
protected:
    static constexpr int kW = 480, kH = 320;

    void SetUp() override {
        DebugStageMenuTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the overlay would be started on a fixture that is half set up.
        if (HasFatalFailure()) return;
        std::string error;
        // A debug build draws the menu; the parameter says whether this run is one.
        if (!overlay.Start(kW, kH, GetParam(), error)) GTEST_SKIP() << "no GL context: " << error;
        LoadStage("St01");
    }
    // This runs after a skipped SetUp as well. The engine is destroyed between Stop and Release,
    // while the driver still holds what Release gives up, and the base TearDown then finds `eng`
    // already empty.
    void TearDown() override {
        overlay.Stop();
        eng.reset();
        overlay.Release();
        DebugStageMenuTest::TearDown();
    }
    // A click in the middle of a reference rectangle.
    void Click(const Rect& reference) {
        // Stage 3, block 6 lies at (200, 340, 180, 54) on the reference screen, so it becomes
        // (100, 170, 90, 27) here and the click lands at (145, 183.5).
        const Rect r = DebugStageBase::Scale(reference, 0.5f, 0.5f);
        overlay.Click(r.x + r.w / 2, r.y + r.h / 2, [this](int n) { Frames(n); });
    }

    edo::test::DebugOverlayDriver overlay;
};

// Both builds get the same two clicks. In a release build the second lands where the button would
// be and must change nothing. The menu is closed at the end either way: by the choice in a debug
// build, and because it never opened in a release build.
TEST_P(DebugStageOverlayTest, OnlyADebugBuildOpensTheMenuAndChoosesABlock) {
    const bool debug = GetParam();
    Frames(2);
    Click(DebugStageBase::kOpenRect);
    EXPECT_EQ(DebugStageBase::IsOpened(), debug);
    Click(DebugStageBase::BlockButtonRect(3, 6));
    EXPECT_EQ(DebugStageBase::CallBlock(), debug ? 6 : -1);
    EXPECT_FALSE(DebugStageBase::IsOpened());
    EXPECT_EQ(Active(), debug ? "St03" : "St01");
}

// The generator ends the test names in Debug and Release instead of the default indices 0 and 1.
INSTANTIATE_TEST_SUITE_P(Builds, DebugStageOverlayTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("Debug") : std::string("Release");
                         });

}  // namespace
