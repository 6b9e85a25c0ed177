// The front end's paged texts: every help and story text is there in both languages, and page
// numbers the scene or a caller gets wrong are kept in range and logged, never read outside it.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/sprite/TextMesh.h"
#include "game/frontend/HelpWindow.h"
#include "game/interface/AutoTextSetter.h"

namespace edo::test {
namespace {

// Exercises page turning and page limits on two levels: AutoTextSetter, which puts one numbered
// text file at a time into a TextMesh, and HelpWindow, which works on parts and state handed in by
// its caller. Make builds a text object, and the tests then compare its mesh with the file
// expected for the page. Wrong counts and page numbers are seen in two places, the value kept and
// the line in the log, so each LogCapture is opened before the call that should write to it.
class PagedTextTest : public EngineTest {
protected:
    void SetUp() override { MakeEngine(EDO_CONTENT_DIR); }
    AutoTextSetter* Make(const std::string& name, int pages) {
        engine::GameObject* go = world().CreateGameObject("Text");
        // The object stays inactive until the file name and page count are set, so the setter
        // first becomes active with both in place. The mesh is added before the setter that writes
        // to it.
        go->SetActive(false);
        mesh = go->AddComponent<engine::TextMesh>();
        auto* t = go->AddComponent<AutoTextSetter>();
        t->textFileName = name;
        t->pageNum = pages;
        go->SetActive(true);
        Frames(1);
        return t;
    }
    // Each Make overwrites this, so it belongs to the text made last.
    engine::TextMesh* mesh = nullptr;
};

TEST_F(PagedTextTest, EveryFrontEndTextIsThereInBothLanguages) {
    const char* names[] = {
        "HelpText",        "HelpPicture_0", "HelpPicture_1",  "HelpPicture_2",   "HelpPicture_3",
        "HelpPicture_4",   "HelpPicture_5", "TutorialInvite", "ui/Tutorial",     "ui/SignIn",
        "ui/SignOut",      "ui/Help",       "ui/Options",     "ui/Leaderboard",  "ui/Achievements",
        "ui/Close",        "ui/OK",         "ui/Back",        "ui/HighScore",    "ui/HighLap",
        "ui/BGM",          "ui/SE",         "ui/HelpTitle",   "ui/OptionsTitle", "ui/TutorialTitle",
        "ui/PlayTutorial", "ui/Minus",      "ui/Plus"};
    for (const char* lang : {"jp/", "en/"})
        for (const char* name : names) {
            const auto text = AutoTextSetter::GetText(std::string("Text/") + lang + name);
            // The check below dereferences the optional, so a missing text must stop the test
            // here.
            ASSERT_TRUE(text.has_value()) << lang << name;
            EXPECT_FALSE(text->empty()) << lang << name;
        }
}

TEST_F(PagedTextTest, PageNumbersOutOfRangeAreKeptInRangeAndLogged) {
    engine::LogCapture log;
    AutoTextSetter* none = Make("HelpPicture", 0);
    EXPECT_EQ(none->PageNum(), 1) << "a count below one keeps one page";
    EXPECT_TRUE(log.Contains("pageNum 0"));
    // With a single page, index 0 is both first and last, so neither direction may move.
    none->NextPage();
    none->PrevPage();
    EXPECT_EQ(none->CurrentPage(), 0);

    AutoTextSetter* six = Make("HelpPicture", 6);
    // Drops what building the two texts logged, so the checks below see only the LoadText calls.
    log.Clear();
    // Six pages are numbered 0 to 5, so 9 falls back to 5 and -3, further down, to 0. The number
    // is limited before the file name is built; otherwise HelpPicture_9 would be looked for and
    // logged as missing.
    six->LoadText(9);
    EXPECT_TRUE(log.Contains("no page 9"));
    EXPECT_EQ(mesh->text(), *AutoTextSetter::GetText("Text/en/HelpPicture_5"));
    six->LoadText(-3);
    EXPECT_EQ(mesh->text(), *AutoTextSetter::GetText("Text/en/HelpPicture_0"));
    EXPECT_FALSE(log.Contains("Missing:"));
}

TEST_F(PagedTextTest, AMissingTextShowsNothingAndPagingGoesOn) {
    engine::LogCapture log;
    AutoTextSetter* t = Make("NoSuchText", 2);
    EXPECT_EQ(mesh->text(), "");
    EXPECT_TRUE(log.Contains("Missing:Text/en/NoSuchText_0"));
    // The page index moves from 0 to 1 even though neither page has a file.
    t->NextPage();
    EXPECT_EQ(t->CurrentPage(), 1);
    EXPECT_EQ(mesh->text(), "");
}

TEST_F(PagedTextTest, AHelpWithoutPicturePagesFromTheSceneKeepsOneAndLogsIt) {
    engine::LogCapture log;
    int now = 0, maxPage = -2;
    bool textPage = true;
    // Corrects the count in place, and has to run before the State below is made from it.
    HelpWindow::CheckPageCount(maxPage, "TitleManager");
    EXPECT_EQ(maxPage, 1);
    EXPECT_TRUE(log.Contains("helpMaxPage -2"));
    engine::GameObject* right = world().CreateGameObject("Right");
    engine::GameObject* ok = world().CreateGameObject("OK");
    // Four of the six parts are null, so Open and Next must also cope with a window that lacks
    // them.
    const HelpWindow::Parts parts{nullptr, right, nullptr, nullptr, ok, nullptr};
    const HelpWindow::State state{now, textPage, maxPage};
    HelpWindow::Open(parts, state);
    HelpWindow::Next(parts, state);
    // The first Next leaves the text page for picture 0; this one finds no further picture and
    // must change nothing.
    HelpWindow::Next(parts, state);
    EXPECT_EQ(now, 0);
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(ok->activeSelf()) << "the only picture is the last: OK shows";
}

}  // namespace
}  // namespace edo::test
