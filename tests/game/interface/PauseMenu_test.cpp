// The pause panel's retry and retire windows, and the exit question the back key opens.
#include <gtest/gtest.h>

#include "InterfaceFixture.h"
#include "engine/input/Key.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/interface/ConfirmExit.h"
#include "game/interface/PauseMenu.h"

namespace edo::test {
namespace {

// Checks how the pause panel, its retry and retire windows and the exit question share the game's
// pause flag and time scale. The fixture puts a PauseMenu on the display's pause panel and a
// ConfirmExit on an object of its own, then runs one frame before a test begins. The tests send
// keys, clicks or messages and read back which windows are active. What the back key does depends
// on what is open: over plain play it opens the question, over the pause panel it closes one
// layer, and over the results or a focused window the question stays shut.
class PauseMenuTest : public InterfaceTest {
protected:
    void SetUp() override {
        InterfaceTest::SetUp();
        MakeDisplay();
        MakeResults();
        engine::GameObject* panel = display->pauseGUI.Get();
        // The panel stays inactive after set-up, so each test starts with the pause menu closed
        // and opens it itself if it needs it.
        panel->SetActive(false);
        menu = panel->AddComponent<PauseMenu>();
        menu->retryWindow = Obj("RetryWindow", panel, false);
        menu->retireWindow = Obj("RetireWindow", panel, false);
        // Built inactive and switched on only after confirmObj is set, so nothing that runs on
        // activation meets an empty reference.
        engine::GameObject* go = Obj("ConfirmExit", nullptr, false);
        confirm = go->AddComponent<ConfirmExit>();
        confirm->confirmObj = Obj("ConfirmWindow", go, false);
        go->SetActive(true);
        game->SetIsPause(false);
        Frames(1, kDt);
    }
    bool Asking() const { return confirm->IsOpenConfirmExit(); }

    PauseMenu* menu = nullptr;
    ConfirmExit* confirm = nullptr;
};

TEST_F(PauseMenuTest, TheWindowsOpenAndCloseByTheirButtonsMessages) {
    display->ShowPauseMenu();
    engine::GameObject* panel = display->pauseGUI.Get();
    panel->SendMessage("OpenRetryWindow");
    EXPECT_TRUE(Active(menu->retryWindow.Get()));
    panel->SendMessage("CloseRetryWindow");
    EXPECT_FALSE(Active(menu->retryWindow.Get()));
    panel->SendMessage("OpenRetireWindow");
    EXPECT_TRUE(Active(menu->retireWindow.Get()));
    panel->SendMessage("CloseRetireWindow");
    EXPECT_FALSE(Active(menu->retireWindow.Get()));
}

TEST_F(PauseMenuTest, EscapeAsksWhetherToQuitAndStopsGameTime) {
    Key(engine::Key::Escape);
    EXPECT_TRUE(Asking());
    EXPECT_TRUE(Active(confirm->confirmObj.Get()));
    EXPECT_TRUE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // A second press while the question is open changes nothing.
    Key(engine::Key::Escape);
    EXPECT_TRUE(Asking());
    // The key must not fall through to the pause panel behind the question either.
    EXPECT_FALSE(display->IsPauseMenuOpen());
    confirm->PressReturn();
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(Active(confirm->confirmObj.Get()));
    EXPECT_FALSE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), Game::kPlayTimeScale);
}

// PressReturn has to put back the flag and the scale it found, not just resume play. The third row
// tells the two apart: the game is paused at scale 1.0, so a return that only unpaused would fail
// on the flag, and one that paused in the usual way would leave 0.0.
TEST_F(PauseMenuTest, ReturnGivesBackThePauseTheQuestionFound) {
    struct Case {
        const char* what;
        bool paused;
        float scale;
    };
    const Case cases[] = {
        {"running", false, Game::kPlayTimeScale},
        {"paused by the tutorial", true, 0.0f},
        {"the retry banner's pause at full speed", true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->SetIsPause(c.paused);
        // Set after the flag, so that the row's scale is the one in force when the key comes,
        // whatever SetIsPause does to it.
        engine::Time::SetTimeScale(c.scale);
        // Key::Back here, Key::Escape in the other tests: both must open the question.
        Key(engine::Key::Back);
        ASSERT_TRUE(Asking());
        confirm->PressReturn();
        EXPECT_EQ(game->IsPause(), c.paused);
        EXPECT_EQ(engine::Time::timeScale(), c.scale);
    }
}

// The question opened over running play, so that is the state it found. Giving it back unchanged
// would set the game running behind the open panel, so the panel's pause has to win.
TEST_F(PauseMenuTest, APausePanelOpenedUnderTheQuestionStaysPausedAfterIt) {
    Key(engine::Key::Escape);
    display->gameObject()->SendMessage("ShowPauseMenu");
    confirm->PressReturn();
    EXPECT_TRUE(display->IsPauseMenuOpen());
    EXPECT_TRUE(game->IsPause());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(PauseMenuTest, TheQuestionsReturnButtonWorksWithTheMouse) {
    Key(engine::Key::Escape);
    // The button hangs under the question's window, so the click goes through the real button path
    // and not through a direct call.
    Button("Return", confirm->gameObject(), "PressReturn", confirm->confirmObj.Get());
    Click();
    EXPECT_FALSE(Asking());
    EXPECT_FALSE(game->IsPause());
}

TEST_F(PauseMenuTest, QuitSavesThePlayBeforeTheProgramEnds) {
    game->SetHighScore(2, 777);
    Key(engine::Key::Escape);
    // Rules out a request left over from before, which would let the check after PressQuit pass by
    // itself.
    ASSERT_FALSE(engine::Platform::quitRequested());
    confirm->gameObject()->SendMessage("PressQuit");
    EXPECT_TRUE(engine::Platform::quitRequested());
    // Clears the value in memory, so the 777 read after Load can only come from what PressQuit
    // saved.
    game->SetHighScore(2, 0);
    game->Load();
    EXPECT_EQ(game->GetHighScore(2), 777);
}

// Three presses take one layer each: the retire window, then the panel together with its pause,
// and at last, over plain play, the question opens.
TEST_F(PauseMenuTest, EscapeStepsBackOutOfThePausePanel) {
    display->ShowPauseMenu();
    menu->OpenRetireWindow();
    Key(engine::Key::Escape);
    EXPECT_FALSE(Active(menu->retireWindow.Get()));
    EXPECT_TRUE(display->IsPauseMenuOpen());
    EXPECT_TRUE(game->IsPause());
    EXPECT_FALSE(Asking());
    Key(engine::Key::Escape);
    EXPECT_FALSE(display->IsPauseMenuOpen());
    EXPECT_FALSE(game->IsPause());
    EXPECT_FALSE(Asking());
    Key(engine::Key::Escape);
    EXPECT_TRUE(Asking());
}

TEST_F(PauseMenuTest, EscapeOverTheResultsDoesNothing) {
    game->SetNowStage(1);
    results->Open(false);
    Key(engine::Key::Escape);
    EXPECT_FALSE(Asking());
    EXPECT_TRUE(results->IsOpen());
    EXPECT_FALSE(game->IsPause());
}

// A window that the keys drive takes the back key itself (its cancel), in the frame it is open
// and in the frame it closes on it; the question waits for plain play.
TEST_F(PauseMenuTest, AWindowThatTakesTheKeysKeepsTheBackKeyFromTheQuestion) {
    engine::GameObject* window = Obj("ServiceWindow", nullptr, true);
    auto* scope = window->AddComponent<engine::UIFocusScope>();
    scope->target = window;
    scope->cancelMessage = "Close";
    struct Closer : engine::Component {
        void Close() { gameObject()->SetActive(false); }
        static void Reflect(engine::TypeBuilder<Closer>& b) { b.Message("Close", &Closer::Close); }
    };
    // Registered before it is added, so that Reflect has bound Close by the time the scope sends
    // it.
    engine::Registry::Register<Closer>("PauseMenuTestCloser");
    window->AddComponent<Closer>();
    Frames(1, kDt);
    Key(engine::Key::Escape);
    EXPECT_FALSE(window->activeSelf()) << "the window closed on the key";
    EXPECT_FALSE(Asking()) << "and the question did not open with it";
    Key(engine::Key::Escape);
    EXPECT_TRUE(Asking()) << "the next press, over plain play, asks";
}

}  // namespace
}  // namespace edo::test
