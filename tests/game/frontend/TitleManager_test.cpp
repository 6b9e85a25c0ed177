// The title scene as it is built: the first touch opens the help, the exit question holds touches
// off, the help pages through in both languages and its OK records the visit, sign-out, and the
// tutorial window.
#include "game/frontend/TitleManager.h"

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/TextMesh.h"
#include "game/core/Fade.h"
#include "game/core/SoundManager.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/frontend/TitleGUIManager.h"
#include "game/interface/ConfirmExit.h"
#include "game/services/SocialManager.h"

namespace edo::test {
namespace {

using Language = engine::Platform::Language;

// Plays the title scene from its first frame, which SetUp reaches through Start. A touch on the
// sky or the start key swaps the title for the help, whose OK leads to stage select; the tutorial
// window, the sign-in buttons and the exit question branch off the title. The same touch or Escape
// means something different depending on what is open, so most tests check both the window that
// should react and the one that should not. State is read from TitleManager, Game, the log and the
// saved flags.
class TitleTest : public FrontEndTest {
protected:
    void SetUp() override { Start(); }
    TitleManager* title() { return FindComponent<TitleManager>(); }
    using FrontEndTest::Shown;
    // A click on the painted sky, away from every button.
    void TouchTheSky() { ClickAt({640.0f, 420.0f}); }
};

TEST_F(TitleTest, TheFirstTouchOpensTheHelpOnItsTextPageAndALaterTouchLeavesIt) {
    EXPECT_TRUE(Shown("TitleSet"));
    TouchTheSky();
    ASSERT_TRUE(title()->isTouchTitle());
    EXPECT_FALSE(Shown("TitleSet"));
    EXPECT_TRUE(Shown("HelpSet"));
    EXPECT_TRUE(title()->isHelpTextPage());
    EXPECT_FALSE(Shown("HelpLeft"));
    EXPECT_TRUE(Shown("HelpRight"));
    EXPECT_FALSE(Shown("HelpOK"));
    Click("nextHelpPage");
    ASSERT_FALSE(title()->isHelpTextPage());
    // Had this touch opened the help anew, it would be back on its text page; staying on picture 0
    // shows that it was ignored.
    TouchTheSky();
    EXPECT_FALSE(title()->isHelpTextPage());
    EXPECT_EQ(title()->nowHelpPage(), 0);
}

TEST_F(TitleTest, ATouchWhileTheExitQuestionIsOpenDoesNotOpenTheHelp) {
    Key(engine::Key::Escape);
    ASSERT_TRUE(FindComponent<ConfirmExit>()->IsOpenConfirmExit());
    TouchTheSky();
    EXPECT_FALSE(title()->isTouchTitle());
    Key(engine::Key::Escape);  // the question's own back: return
    ASSERT_FALSE(FindComponent<ConfirmExit>()->IsOpenConfirmExit());
    // The same point now works, so it was the open question, not the place touched, that held the
    // first touch off.
    TouchTheSky();
    EXPECT_TRUE(title()->isTouchTitle());
}

TEST_F(TitleTest, ATouchOnTheSignInButtonSignsInWithoutOpeningTheHelp) {
    engine::LogCapture log;
    Click("TouchOK");
    Frames(2);
    // The press lands on the title as well as on the button, and only the button may act on it.
    EXPECT_FALSE(title()->isTouchTitle());
    EXPECT_TRUE(log.Contains("complete login to social.")) << "the local service signs in";
    log.Clear();
    Click("TouchCancel");
    EXPECT_TRUE(log.Contains("ログアウトボタンがタッチされました。"));
    // Signed out now: a second sign-out does nothing.
    log.Clear();
    Click("TouchCancel");
    // The text says that the logout button was touched. It is logged only while signed in, though
    // the button itself can still be pressed, since Click found it.
    EXPECT_FALSE(log.Contains("ログアウトボタンがタッチされました。"));
}

TEST_F(TitleTest, TheStartKeyOpensTheHelpAndTheArrowsPageThroughIt) {
    ASSERT_EQ(Focused(), "TouchGameStart");
    Key(engine::Key::Enter);
    ASSERT_TRUE(Shown("HelpSet"));
    EXPECT_EQ(Focused(), "nextHelpPage");
    Key(engine::Key::Enter);
    EXPECT_FALSE(title()->isHelpTextPage());
    // The arrow only moves the focus to the back button; the page turns with the Enter after it.
    Key(engine::Key::LeftArrow);
    ASSERT_EQ(Focused(), "backHelpPage");
    Key(engine::Key::Enter);
    EXPECT_TRUE(title()->isHelpTextPage()) << title()->nowHelpPage() << Focused();
    EXPECT_FALSE(Shown("HelpLeft"));
    Key(engine::Key::Escape);  // one screen back: the title
    EXPECT_TRUE(Shown("TitleSet"));
    EXPECT_FALSE(Shown("HelpSet"));
    // Escape opens the exit question on the bare title, so the press that closed the help must not
    // reach it as well.
    EXPECT_FALSE(FindComponent<ConfirmExit>()->IsOpenConfirmExit());
}

// The help's pages in order, in both languages: which page, which arrows and which picture.
TEST_F(TitleTest, TheHelpPagesThroughItsPicturesInBothLanguages) {
    // One step through the help: the message to press and what must hold afterwards. The page
    // number is 0 on both the text page and the first picture, so textPage is needed to tell them
    // apart.
    struct Row {
        const char* press;
        bool textPage;
        int page;
        bool left, right, ok;
    };
    // OK first appears on picture 5 and then stays: the last row steps back to 4, where the right
    // arrow returns and OK is still shown.
    const Row rows[] = {
        {"", true, 0, false, true, false},
        {"nextHelpPage", false, 0, true, true, false},
        {"nextHelpPage", false, 1, true, true, false},
        {"backHelpPage", false, 0, true, true, false},
        {"backHelpPage", true, 0, false, true, false},
        {"nextHelpPage", false, 0, true, true, false},
        {"nextHelpPage", false, 1, true, true, false},
        {"nextHelpPage", false, 2, true, true, false},
        {"nextHelpPage", false, 3, true, true, false},
        {"nextHelpPage", false, 4, true, true, false},
        {"nextHelpPage", false, 5, true, false, true},
        {"backHelpPage", false, 4, true, true, true},
    };
    for (Language lang : {Language::English, Language::Japanese}) {
        const std::string ending = lang == Language::Japanese ? "_jp" : "_en";
        SCOPED_TRACE(ending);
        Start(lang);
        TouchTheSky();
        std::vector<std::string> captions;
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.press) + " to page " + std::to_string(r.page));
            if (*r.press) Click(r.press);
            EXPECT_EQ(title()->isHelpTextPage(), r.textPage);
            EXPECT_EQ(title()->nowHelpPage(), r.page);
            EXPECT_EQ(Shown("HelpLeft"), r.left);
            EXPECT_EQ(Shown("HelpRight"), r.right);
            EXPECT_EQ(Shown("HelpOK"), r.ok);
            EXPECT_EQ(Shown("HelpPic"), !r.textPage);
            EXPECT_EQ(Shown("HelpText"), r.textPage);
            ASSERT_NE(Find("HelpPic"), nullptr);
            const auto* pic = Find("HelpPic")->GetComponent<engine::Sprite>();
            // Checked on the text page too, where the picture is hidden but already set to page 0:
            // help00_en or help00_jp.
            EXPECT_EQ(pic->spriteName, "help0" + std::to_string(r.page) + ending);
            EXPECT_EQ(Shown("HelpPicCaption"), !r.textPage);
            const auto* caption = Find("HelpPicCaption")->GetComponent<engine::TextMesh>();
            if (!r.textPage) {
                EXPECT_FALSE(caption->text().empty());
            }
            // Kept for every row, text page included, so that indexes match the rows: captions[1]
            // belongs to picture 0 and captions[2] to picture 1.
            captions.push_back(caption->text());
        }
        // The last row leaves the text page hidden, but Find returns hidden objects too.
        const auto* page = Find("HelpText")->GetComponent<engine::TextMesh>();
        EXPECT_GT(page->text().size(), 100u);
        // Each picture has its own words (pages 1 and 0 differ).
        EXPECT_NE(captions[1], captions[2]);
    }
}

TEST_F(TitleTest, ConfirmingTheLastPageRecordsTheHelpAndGoesToStageSelectOnce) {
    TouchTheSky();
    for (int i = 0; i < 6; ++i)
        Click("nextHelpPage");
    engine::LogCapture log;
    Click("CloseHelpWindow");
    EXPECT_TRUE(Game::Instance()->FlagTutorial1());
    // Read before the fade has run, so the flag must reach the file at the press and not with the
    // scene change.
    const std::vector<uint8_t> flags = data.ReadBytes("flags.dat");
    // The size is settled first, as the byte read below would lie outside a shorter file.
    ASSERT_EQ(flags.size(), 72u);
    EXPECT_EQ(flags[8], 1);
    Frames(120);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "StageSelect");
    EXPECT_EQ(log.Count("LoadNextScene:StageSelect"), 1);
}

TEST_F(TitleTest, TheTutorialWindowPlaysTheTutorialOrStepsBack) {
    Click("OpenTutorial");
    EXPECT_TRUE(Shown("TutorialWindow"));
    EXPECT_FALSE(title()->isTouchTitle()) << "the button's touch is not the title's";
    Key(engine::Key::Escape);
    EXPECT_FALSE(Shown("TutorialWindow"));
    EXPECT_FALSE(FindComponent<ConfirmExit>()->IsOpenConfirmExit());
    Click("OpenTutorial");
    // In spite of its name, this message is the one that starts the tutorial; stepping back is
    // done with Escape above.
    Click("CloseTutorial");
    EXPECT_TRUE(Game::Instance()->IsTutorial());
    Frames(120);
    EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Tutorial");
}

TEST_F(TitleTest, TheRunsObjectsLiveOnInStageSelectOnce) {
    ToStageSelect();
    // The argument is a null pointer that only carries the type to search for; it is never
    // dereferenced.
    auto count = [](auto* typeTag) {
        std::vector<std::remove_pointer_t<decltype(typeTag)>*> found;
        engine::World::Get().FindObjectsOfType(found);
        return found.size();
    };
    // These objects were already there on the title. A count of 0 would mean the scene change
    // destroyed one, and 2 that stage select brought a second.
    EXPECT_EQ(count(static_cast<Game*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<SoundManager*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<Fade*>(nullptr)), 1u);
    EXPECT_EQ(count(static_cast<SocialManager*>(nullptr)), 1u);
}

}  // namespace
}  // namespace edo::test
