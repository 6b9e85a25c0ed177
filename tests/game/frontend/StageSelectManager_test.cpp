// Stage select as it is built: the cards' records and languages, a fresh play for the chosen
// stage taken once, the options, the help and the game service's screens.
#include "game/frontend/StageSelectManager.h"

#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/sprite/Sprite.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/services/ServiceScreen.h"

namespace edo::test {
namespace {

using Language = engine::Platform::Language;

// Drives the stage select scene through the window's input, from the title onwards. Open starts
// the program and goes through the fade to the scene; tests that need records beforehand call
// Start, write them to Game, and only then ToStageSelect. Presses are fed as mouse, key or pad
// events, and the results are read from the scene's objects, the focused button's message, Game,
// the kept analytics events and the save files. The StageSelectManager is looked up again by each
// select() call, because it lives only as long as its scene.
class StageSelectTest : public FrontEndTest {
protected:
    void Open(Language lang = Language::English) {
        Start(lang);
        ToStageSelect();
    }
    StageSelectManager* select() { return FindComponent<StageSelectManager>(); }
    using FrontEndTest::Shown;
    // Digits shown by a counter, '_' for a hidden place: "___0".
    static std::string Digits(const NumberCounter* c) {
        std::string s;
        // A place's digit is the last character of its sprite's name, and the places run from the
        // highest down. A score of 0 leaves three of the four places hidden and reads "___0",
        // while 1234 fills them all.
        for (auto& r : c->numbers)
            s += r->visible ? r->currentSpriteName().back() : '_';
        return s;
    }
};

TEST_F(StageSelectTest, WithoutRecordsEveryCardShowsZeroInTheDisplayLanguageOnly) {
    for (Language lang : {Language::English, Language::Japanese}) {
        const bool jp = lang == Language::Japanese;
        SCOPED_TRACE(jp ? "jp" : "en");
        // Starts the whole program again for each language, so the manager has to be fetched after
        // this and not kept from the round before.
        Open(lang);
        StageSelectManager* s = select();
        for (int i = 0; i < StageSelectManager::kStageNum; ++i) {
            // The fixed zero suits stage numbers up to 9: index 0 gives "01", while a tenth stage
            // would give "010".
            const std::string nn = "0" + std::to_string(i + 1);
            EXPECT_EQ(s->thumObj[i]->GetComponent<engine::Sprite>()->spriteName,
                      "thum" + nn + (jp ? "_jp" : "_en"));
            EXPECT_EQ(s->stageNames[i]->spriteName, "fe_stage" + nn + (jp ? "_jp" : "_en"));
            // Each card has a counter for both languages. The one for the display language must be
            // active and its twin inactive, or two numbers would show on the same card.
            NumberCounter* shown = (jp ? s->scoreNumbersJp : s->scoreNumbersEn)[i].Get();
            NumberCounter* hidden = (jp ? s->scoreNumbersEn : s->scoreNumbersJp)[i].Get();
            EXPECT_TRUE(shown->gameObject()->activeInHierarchy());
            EXPECT_FALSE(hidden->gameObject()->activeInHierarchy());
            EXPECT_EQ(Digits(shown), "___0");
            NumberCounter* lap = (jp ? s->lapNumbersJp : s->lapNumbersEn)[i].Get();
            EXPECT_TRUE(lap->gameObject()->activeInHierarchy());
            EXPECT_FALSE(
                (jp ? s->lapNumbersEn : s->lapNumbersJp)[i]->gameObject()->activeInHierarchy());
            EXPECT_EQ(Digits(lap), "_0");
        }
        // Only the first stage's record is unlocked on a first run.
        EXPECT_EQ(s->unlockTags[0]->spriteName, jp ? "fe_tag_unlocked_jp" : "fe_tag_unlocked_en");
        EXPECT_EQ(s->unlockTags[1]->spriteName, jp ? "fe_tag_locked_jp" : "fe_tag_locked_en");
        EXPECT_TRUE(Shown("AndroidObj"));
        EXPECT_FALSE(Shown("iOSObj"));
    }
}

TEST_F(StageSelectTest, TheCardsShowTheRecordsAndTheUnlocksKept) {
    Start();
    Game* game = Game::Instance();
    // Records are set while the title is still up, so the scene loaded below builds its cards from
    // them. Stage indexes count from 0 here as in the card arrays: 2 is the third card.
    game->SetHighScore(2, 1234);
    game->SetHighLap(2, 7);
    game->StageUnlock(3);
    ToStageSelect();
    EXPECT_EQ(Digits(select()->scoreNumbersEn[2].Get()), "1234");
    EXPECT_EQ(Digits(select()->lapNumbersEn[2].Get()), "_7");
    EXPECT_EQ(select()->unlockTags[3]->spriteName, "fe_tag_unlocked_en");
}

TEST_F(StageSelectTest, ChoosingAStageStartsAFreshPlayOfItOnceWhateverIsPressedDuringTheFade) {
    Open();
    ASSERT_TRUE(Game::Instance()->IsFirstStageSelect() == false);
    // What an earlier play left behind (a retire keeps both).
    Game::Instance()->SetNowRound(4);
    Game::Instance()->SetNowScore(2500);
    // Events from the start and from entering the scene are dropped, and the log capture begins
    // only now, so the counts of one below cover the choice alone.
    analytics.events.clear();
    engine::LogCapture log;
    Click("SelectSt02");
    // The reset is done by the press itself, within the click's two frames and before the new
    // scene is up.
    EXPECT_EQ(Game::Instance()->NowRound(), 0);
    EXPECT_EQ(Game::Instance()->NowScore(), 0);
    EXPECT_EQ(Game::Instance()->NextSceneName(), "St02");
    // A double tap, and another stage, while the screen fades out.
    Click("SelectSt02");
    // Click fails the test if no shown button sends the message, so the cards must stay up during
    // the fade and the repeated presses really arrive.
    Click("SelectSt04");
    Key(engine::Key::Enter);
    Frames(120);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "St02");
    EXPECT_EQ(log.Count("LoadNextScene:"), 1);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0],
              std::make_tuple(std::string("Stage_02"), std::string("Start_St02"), std::string(),
                              int64_t{0}));
}

TEST_F(StageSelectTest, TheKeysReachEveryStageAndTheButtonsBelow) {
    Open();
    EXPECT_EQ(Focused(), "SelectSt01");
    Key(engine::Key::RightArrow);
    EXPECT_EQ(Focused(), "SelectSt02");
    Key(engine::Key::RightArrow);
    Key(engine::Key::RightArrow);
    EXPECT_EQ(Focused(), "SelectSt04");
    // Where Down leads depends on the column: from the fourth stage it is PushAchievement, from
    // the second, in the gamepad test, OpenOption.
    Key(engine::Key::DownArrow);
    EXPECT_EQ(Focused(), "PushAchievement");
    Key(engine::Key::LeftArrow);
    Key(engine::Key::LeftArrow);
    EXPECT_EQ(Focused(), "OpenOption");
    Key(engine::Key::Enter);
    EXPECT_TRUE(Shown("optionGUI"));
    EXPECT_FALSE(Shown("mapSelectGUI"));
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown("optionGUI"));
    EXPECT_TRUE(Shown("mapSelectGUI"));
    EXPECT_EQ(Focused(), "SelectSt01") << "the stage buttons take the keys again";
}

TEST_F(StageSelectTest, TheGamepadMovesWithTheDPadPressesWithAAndStepsBackWithB) {
    Open();
    Pad(engine::PadButton::DPadRight);
    EXPECT_EQ(Focused(), "SelectSt02");
    Pad(engine::PadButton::DPadDown);
    EXPECT_EQ(Focused(), "OpenOption");
    Pad(engine::PadButton::DPadLeft);
    ASSERT_EQ(Focused(), "OpenHelpWindow");
    Pad(engine::PadButton::South);
    EXPECT_TRUE(Shown("helpWindow"));
    Pad(engine::PadButton::South);  // the first focus is the next page
    EXPECT_FALSE(select()->isHelpTextPage());
    Pad(engine::PadButton::East);
    EXPECT_FALSE(Shown("helpWindow"));
    EXPECT_TRUE(Shown("mapSelectGUI"));
}

TEST_F(StageSelectTest, TheHelpOpensInPlaceOfTheStagesAndClosesBack) {
    Open();
    Click("OpenHelpWindow");
    EXPECT_TRUE(Shown("helpWindow"));
    EXPECT_FALSE(Shown("mapSelectGUI"));
    EXPECT_TRUE(select()->isHelpTextPage());
    // The first press leaves the text page for picture 0 and the other five reach picture 5, the
    // last. The right arrow is hidden then, so a seventh press can only be made by calling the
    // method.
    for (int i = 0; i < 6; ++i)
        Click("nextHelpPage");
    EXPECT_EQ(select()->nowHelpPage(), 5);
    EXPECT_FALSE(Shown("HelpRight"));
    select()->nextHelpPage();  // a seventh, as a message: the last page stays
    EXPECT_EQ(select()->nowHelpPage(), 5);
    EXPECT_EQ(Find("HelpPic")->GetComponent<engine::Sprite>()->spriteName, "help05_en");
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown("helpWindow"));
    EXPECT_TRUE(Shown("mapSelectGUI"));
}

TEST_F(StageSelectTest, TheServiceButtonsOpenItsScreensOverTheStages) {
    Open();
    Click("PushLeaderboard");
    Frames(2);
    ASSERT_NE(ServiceScreen::current(), nullptr);
    ServiceScreen::current()->Close();
    // The closed screen gets two frames to go, so the next press reaches the stage buttons' window
    // and the screen found at the end is a new one.
    Frames(2);
    Click("PushAchievement");
    Frames(2);
    EXPECT_NE(ServiceScreen::current(), nullptr);
}

// The stage buttons' window holds the pointer for itself; a screen opened over it must take it.
TEST_F(StageSelectTest, ATapOnTheServiceScreensCloseButtonClosesIt) {
    Open();
    Click("PushLeaderboard");
    Frames(2);
    ASSERT_NE(ServiceScreen::current(), nullptr);
    engine::GameObject* close = Find("CloseButton");
    ASSERT_NE(close, nullptr);
    glm::vec2 centre, extent;
    ASSERT_TRUE(close->GetComponent<engine::UIButton>()->Rect(centre, extent));
    // Rect answers in interface space, while ClickAt takes input pixels. Going through the
    // pointer, rather than calling Close(), is what shows which window receives the tap.
    ClickAt(AutoMenuPlayer::SpaceToPixels(centre));
    Frames(2);
    EXPECT_EQ(ServiceScreen::current(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "StageSelect");
}

TEST_F(StageSelectTest, ClosingTheOptionsSavesTheVolumes) {
    Open();
    Click("OpenOption");
    Click("VolumeDown");  // the music, from 100 to 90
    // The step down has already been pressed, yet the file still holds 100: the volume is written
    // when the options close, not at each step.
    EXPECT_EQ(data.ReadBytes("system.dat")[8], 100);
    Click("CloseOption");
    const std::vector<uint8_t> system = data.ReadBytes("system.dat");
    EXPECT_EQ(system[8], 90);
    // The volume that was not touched is saved unchanged beside the new one.
    EXPECT_EQ(system[12], 100);
}

}  // namespace
}  // namespace edo::test
