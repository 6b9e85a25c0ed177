// The back key on every screen of the built game, as a phone's back key goes: one press, one
// step back. An open window closes; stage select goes back to the title; the title and the play
// ask whether to quit; the question's own back closes it; the results wait for their buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Key.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/core/Fade.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/interface/ConfirmExit.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/ResultGUIManager.h"
#include "game/player/NinjaPlayer.h"
#include "game/services/ServiceScreen.h"

namespace edo::test {
namespace {

// The fixture's helpers are made public because the rows of the test below call them through a
// reference to this class, from outside it.
class BackKeyTest : public FrontEndTest {
public:
    using FrontEndTest::Click;
    using FrontEndTest::Frames;
    using FrontEndTest::Key;
    using FrontEndTest::ToStageSelect;

    using FrontEndTest::Shown;
    static bool Asking() {
        const ConfirmExit* c = FindComponent<ConfirmExit>();
        // A scene without the component counts as not asking, so this can be called on any screen.
        return c && c->IsOpenConfirmExit();
    }
    static std::string Scene() { return engine::SceneManager::GetActiveSceneName(); }
    static InGameGUIManager* display() { return FindComponent<InGameGUIManager>(); }
    void ToPlay() {
        Game::Instance()->LoadNextScene("St01");
        // Play begins once the opening banners have run and the touch cover is gone.
        for (int i = 0; i < 1200; ++i) {
            // Looked up again on each frame, because loading a scene replaces its objects and
            // there may be no display for a while. The wait ends when the display exists, its
            // cover is gone and the scene is St01.
            const InGameGUIManager* d = display();
            if (d && !d->touchCover.Get()->activeInHierarchy() && Scene() == "St01") break;
            Frames(1);
        }
        // A failed assertion here leaves only this helper, not the test that called it. The loop
        // over the rows therefore asks for fatal failures after reaching a screen.
        ASSERT_EQ(Scene(), "St01");
        ASSERT_FALSE(display()->touchCover.Get()->activeInHierarchy());
        Frames(30);
    }
    // A tutorial panel that takes the keys, under whatever window is over it.
    static bool TipShown() {
        std::vector<engine::UIFocusScope*> scopes;
        engine::World::Get().FindObjectsOfType(scopes);
        // rfind with position 0 matches only at the start of the name, so this accepts names that
        // begin with "Tutorial". The title's TutorialWindow begins that way too, so a caller
        // waiting for a tip must also check the scene.
        for (engine::UIFocusScope* scope : scopes)
            if (scope->gameObject()->name().rfind("Tutorial", 0) == 0 &&
                scope->gameObject()->activeInHierarchy() && scope->takesKeys)
                return true;
        return false;
    }
    void OpenTitleHelp() {
        Key(engine::Key::Enter);  // the start button
        ASSERT_TRUE(Shown("HelpSet"));
    }
};

TEST_F(BackKeyTest, OnePressStepsBackOneScreen) {
    using Fixture = BackKeyTest;
    // reach brings a freshly started game to the screen, then the loop presses the key once, and
    // check looks at what is left. A new screen needs only a new row, and both keys are then tried
    // on it.
    struct Row {
        const char* screen;
        std::function<void(Fixture&)> reach;
        std::function<void(Fixture&)> check;
    };
    const Row rows[] = {
        {"the title", [](Fixture&) {},
         [](Fixture&) {
             EXPECT_TRUE(Asking());
             EXPECT_TRUE(Shown("TitleSet"));
             EXPECT_EQ(Scene(), "Title");
         }},
        {"the title's exit question",
         [](Fixture& f) {
             // Opened with Escape whichever key is being tested, while the question over the play
             // is opened with Back. Between them the rows also cover opening with one key and
             // closing with the other.
             f.Key(engine::Key::Escape);
             ASSERT_TRUE(Asking());
         },
         [](Fixture&) {
             EXPECT_FALSE(Asking());
             EXPECT_TRUE(Shown("TitleSet"));
         }},
        {"the title's help", [](Fixture& f) { f.OpenTitleHelp(); },
         [](Fixture&) {
             EXPECT_FALSE(Shown("HelpSet"));
             EXPECT_TRUE(Shown("TitleSet"));
             EXPECT_FALSE(Asking());
             EXPECT_EQ(Scene(), "Title") << "the help's back is no start";
             EXPECT_FALSE(Game::Instance()->FlagTutorial1()) << "nor is it the help confirmed";
         }},
        {"the title's help on a picture page",
         [](Fixture& f) {
             f.OpenTitleHelp();
             // Two pages in, one press must still close the whole help and not turn back a page.
             f.Click("nextHelpPage");
             f.Click("nextHelpPage");
         },
         [](Fixture&) {
             EXPECT_FALSE(Shown("HelpSet"));
             EXPECT_TRUE(Shown("TitleSet"));
         }},
        {"the tutorial window", [](Fixture& f) { f.Click("OpenTutorial"); },
         [](Fixture&) {
             EXPECT_FALSE(Shown("TutorialWindow"));
             EXPECT_TRUE(Shown("TitleSet"));
             EXPECT_FALSE(Asking());
             EXPECT_EQ(Scene(), "Title");
         }},
        {"stage select", [](Fixture& f) { f.ToStageSelect(); },
         [](Fixture&) {
             EXPECT_EQ(Scene(), "Title");
             EXPECT_TRUE(Shown("TitleSet"));
             EXPECT_FALSE(Asking());
             // By now the fade must have finished, so the title is not left behind a dark filter.
             EXPECT_EQ(Fade::Instance()->FilterAlpha(), 0.0f) << "the title fades in";
         }},
        {"stage select's help",
         [](Fixture& f) {
             f.ToStageSelect();
             f.Click("OpenHelpWindow");
         },
         [](Fixture&) {
             EXPECT_FALSE(Shown("helpWindow"));
             EXPECT_TRUE(Shown("mapSelectGUI"));
             EXPECT_EQ(Scene(), "StageSelect");
         }},
        {"the options",
         [](Fixture& f) {
             f.ToStageSelect();
             f.Click("OpenOption");
         },
         [](Fixture&) {
             EXPECT_FALSE(Shown("optionGUI"));
             EXPECT_TRUE(Shown("mapSelectGUI"));
             EXPECT_EQ(Scene(), "StageSelect");
         }},
        {"the leaderboard screen",
         [](Fixture& f) {
             f.ToStageSelect();
             f.Click("PushLeaderboard");
             f.Frames(2);
             ASSERT_NE(ServiceScreen::current(), nullptr);
         },
         [](Fixture&) {
             EXPECT_EQ(ServiceScreen::current(), nullptr);
             EXPECT_TRUE(Shown("mapSelectGUI"));
             EXPECT_EQ(Scene(), "StageSelect");
             EXPECT_FALSE(Asking());
         }},
        {"the play", [](Fixture& f) { f.ToPlay(); },
         [](Fixture&) {
             EXPECT_TRUE(Asking());
             // The question pauses the play by itself: the game is paused while the pause panel
             // stays closed.
             EXPECT_TRUE(Game::Instance()->IsPause());
             EXPECT_FALSE(display()->IsPauseMenuOpen());
         }},
        {"the exit question over the play",
         [](Fixture& f) {
             f.ToPlay();
             f.Key(engine::Key::Back);
             ASSERT_TRUE(Asking());
         },
         [](Fixture&) {
             EXPECT_FALSE(Asking());
             // Closing the question must also lift the pause it brought, or the play would stand
             // still with no window open.
             EXPECT_FALSE(Game::Instance()->IsPause());
         }},
        {"the pause panel",
         [](Fixture& f) {
             f.ToPlay();
             f.Click("ShowPauseMenu");
             ASSERT_TRUE(display()->IsPauseMenuOpen());
         },
         [](Fixture&) {
             EXPECT_FALSE(display()->IsPauseMenuOpen());
             EXPECT_FALSE(Game::Instance()->IsPause());
             EXPECT_FALSE(Asking());
         }},
        {"the pause panel's retry window",
         [](Fixture& f) {
             f.ToPlay();
             f.Click("ShowPauseMenu");
             f.Click("OpenRetryWindow");
             ASSERT_TRUE(Shown("retryWindow"));
         },
         [](Fixture&) {
             EXPECT_FALSE(Shown("retryWindow"));
             // Only the topmost window closes. The panel beneath it stays open, and the game stays
             // paused with it.
             EXPECT_TRUE(display()->IsPauseMenuOpen());
             EXPECT_TRUE(Game::Instance()->IsPause());
             EXPECT_EQ(Scene(), "St01");
         }},
        {"a tip over the tutorial's play",
         [](Fixture& f) {
             f.Click("OpenTutorial");
             f.Click("CloseTutorial");
             // Closing the tutorial window leads into the tutorial's play. The wait covers the
             // change of scene and the time until the first tip, and gives up after 1500 frames.
             for (int i = 0; i < 1500 && !(Scene() == "Tutorial" && f.TipShown()); ++i)
                 f.Frames(1);
             ASSERT_TRUE(f.TipShown()) << "no tip came up";
         },
         [](Fixture& f) {
             EXPECT_TRUE(Asking());
             EXPECT_TRUE(f.TipShown()) << "the tip waits under the question";
             EXPECT_EQ(Scene(), "Tutorial");
         }},
        {"the results",
         [](Fixture& f) {
             f.ToPlay();
             // The results are opened directly over a running play, which saves finishing the
             // course first.
             ResultGUIManager::Instance()->Open(false);
             f.Frames(2);
         },
         [](Fixture&) {
             // The one screen where the key does nothing: the results stay open and no question
             // comes up.
             EXPECT_TRUE(ResultGUIManager::Instance()->IsOpen());
             EXPECT_FALSE(Asking());
             EXPECT_EQ(Scene(), "St01");
         }},
    };
    for (const engine::Key key : {engine::Key::Back, engine::Key::Escape}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.screen) +
                         (key == engine::Key::Back ? " (back key)" : " (Escape)"));
            // The game is started and stopped for each row, so an open window, a pause or a
            // changed scene cannot carry over into the next one.
            Start();
            r.reach(*this);
            // An assertion that fails inside reach returns only from its lambda. Without this
            // check the key would be pressed on the wrong screen and the checks would report
            // misleading failures.
            if (HasFatalFailure()) return;
            Key(key);
            // Long enough for a switch of scenes and its fade-in, and for any second step.
            Frames(150);
            r.check(*this);
            Stop();
        }
    }
}

}  // namespace
}  // namespace edo::test
