// The game sent to the background and brought back, as the window system reports it (a call
// coming in on a phone, a minimised window on a desktop), through the program's event path into
// the built scenes: every save file is written both ways, a running play comes back paused with
// its pause panel open, and the sounds that were playing are held and then go on.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SdlEventPath.h"
#include "game/core/SaveData.h"
#include "game/core/SoundManager.h"
#include "game/frontend/FrontEndFixture.h"
#include "game/interface/ConfirmExit.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/ResultGUIManager.h"
#include "game/player/NinjaPlayer.h"

namespace edo::test {
namespace {

namespace fs = std::filesystem;

// Plays the built scenes while feeding them window-system events, one per frame, and judges the
// outcome from outside: which save files exist, the pause flag, the open panels, the ninja's
// position and the state of the music source. A test starts either on the title or with a lap
// under way, sends events that take the game away and bring it back, and checks after each stage.
// Because files from earlier saves would hide a missing write, the save files are deleted before
// the event that has to write them.
constexpr std::array<const char*, 5> kSaveFiles = {"system.dat", "player.dat", "stage.dat",
                                                   "click.dat", "flags.dat"};

class GameBackgroundTest : public FrontEndTest {
protected:
    // Tests that send events must start through here, since Start alone does not install the event
    // path.
    void StartWithEvents() {
        Start();
        path.Install();
    }
    // A lap of the castle town under way: the opening banners over and the ninja running.
    void StartPlay() {
        StartWithEvents();
        Game::Instance()->LoadNextScene("St01");
        // The order of the tests matters: while the title is still active there is no ninja and
        // perhaps no display, and the short circuit keeps the later terms from touching a null
        // pointer.
        auto playing = [] {
            return ninja() && ninja()->isStart && display() &&
                   !display()->touchCover.Get()->activeInHierarchy();
        };
        // The wait is capped at 1200 frames, twenty seconds at 60 frames a second, so a lap that
        // never starts fails the assertion below instead of hanging the run.
        for (int i = 0; i < 1200 && !playing(); ++i)
            Frames(1);
        ASSERT_TRUE(playing()) << "the lap never started";
        // Half a second more gets the lap well under way before a test interrupts it.
        Frames(30);
        ASSERT_FALSE(Game::Instance()->IsPause());
    }
    // Looked up afresh on every call, because a scene load replaces the ninja; a pointer kept from
    // one case would be stale in the next. Null in a scene without one.
    static NinjaPlayer* ninja() {
        engine::GameObject* go = engine::World::Get().Find("Ninja");
        return go ? go->GetComponent<NinjaPlayer>() : nullptr;
    }
    static InGameGUIManager* display() { return FindComponent<InGameGUIManager>(); }
    static engine::AudioSource* music() {
        SoundManager* sm = FindComponent<SoundManager>();
        return sm ? sm->BGMSource(SoundManager::BGMType::Primary) : nullptr;
    }
    // A file that is already missing is no error to fs::remove, so this works whatever the folder
    // holds.
    void RemoveSaves() {
        for (const char* f : kSaveFiles)
            fs::remove(fs::path(data.str()) / f);
    }
    // Counts presence only, not contents or age, so the number proves a fresh save only after
    // RemoveSaves.
    int SavesOnDisk() const {
        int n = 0;
        for (const char* f : kSaveFiles)
            n += fs::exists(fs::path(data.str()) / f) ? 1 : 0;
        return n;
    }
    // The stage records as a fresh start would read them from the folder.
    SaveData ReadBack() const {
        // A separate SaveData, so the values come from the files and not from the running game's
        // memory.
        SaveData d;
        d.SetFolder(data.str() + "/");
        d.Load();
        return d;
    }
    // The event is queued and one frame is run to take it in, so its effects can be checked as
    // soon as this returns. Two calls put their events in two different frames.
    void Send(const SDL_Event& e) {
        path.Queue(e);
        Frames(1);
    }

    // A left click on the shown button that sends `message`, as the window reports it.
    void ClickButton(const std::string& message) {
        engine::UIButton* b = ButtonFor(message);
        ASSERT_NE(b, nullptr) << "no button shown for " << message;
        glm::vec2 centre, extent;
        ASSERT_TRUE(b->Rect(centre, extent));
        const glm::vec2 px = AutoMenuPlayer::SpaceToPixels(centre);
        // Window rows count down from the top while the menu's pixels count up from the bottom.
        // With 720 rows the last is 719, so a height of 100.6 is cut to 100 and becomes row 619.
        const int x = static_cast<int>(px.x), y = 719 - static_cast<int>(px.y);
        // The pointer is moved over the button before the press, and press and release fall in
        // separate frames, so the button meets a whole click.
        Send(SdlEventPath::Mouse(SDL_MOUSEMOTION, x, y));
        Send(SdlEventPath::Mouse(SDL_MOUSEBUTTONDOWN, x, y));
        Send(SdlEventPath::Mouse(SDL_MOUSEBUTTONUP, x, y));
    }

    SdlEventPath path;
};

TEST_F(GameBackgroundTest, APlaySentAwayIsSavedAndComesBackPausedWithItsMusicGoingOn) {
    StartPlay();
    // Set before the files are removed, so 4321 can be read back only if going away writes it.
    Game::Instance()->SetHighScore(2, 4321);
    ASSERT_NE(music(), nullptr);
    ASSERT_TRUE(music()->isPlaying());
    RemoveSaves();

    Send(SdlEventPath::App(SDL_APP_WILLENTERBACKGROUND));
    EXPECT_EQ(SavesOnDisk(), 5);
    EXPECT_EQ(ReadBack().ninjaStageInfo[2].highScore, 4321);
    EXPECT_TRUE(Game::Instance()->IsPause());
    EXPECT_TRUE(display()->IsPauseMenuOpen());
    EXPECT_TRUE(music()->isPaused());
    // The position is compared exactly, not within a tolerance: a paused ninja must not move at
    // all.
    const float z = ninja()->transform().position().z;
    Frames(60);
    EXPECT_EQ(ninja()->transform().position().z, z) << "nothing runs while the game is away";

    // Without this second removal the files written on going away would satisfy the count for
    // coming back.
    RemoveSaves();
    Send(SdlEventPath::App(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_EQ(SavesOnDisk(), 5) << "coming back saves again";
    EXPECT_TRUE(Game::Instance()->IsPause()) << "the player finds the game paused";
    EXPECT_TRUE(display()->IsPauseMenuOpen());
    // Holding the sounds and pausing the play are separate: the music goes on here while the game
    // itself stays paused.
    EXPECT_TRUE(music()->isPlaying());
    Frames(30);
    EXPECT_EQ(ninja()->transform().position().z, z);

    ClickButton("ClosePauseMenu");
    Frames(30);
    EXPECT_FALSE(Game::Instance()->IsPause());
    EXPECT_GT(ninja()->transform().position().z, z) << "the resume button runs the lap on";
}

// Each case sends two events that both mean going away, then two that both mean coming back. A
// handler that toggled on every event would undo the pause with the second one. The third case
// mixes window and application events, so either kind has to recognise what the other already did.
TEST_F(GameBackgroundTest, EveryWayOfGoingAwayPausesOnceAndComingBackLeavesThePause) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> away, back;
    } cases[] = {
        {"a call on a phone",
         {SdlEventPath::App(SDL_APP_WILLENTERBACKGROUND),
          SdlEventPath::App(SDL_APP_DIDENTERBACKGROUND)},
         {SdlEventPath::App(SDL_APP_WILLENTERFOREGROUND),
          SdlEventPath::App(SDL_APP_DIDENTERFOREGROUND)}},
        {"a minimised window",
         {SdlEventPath::Window(SDL_WINDOWEVENT_FOCUS_LOST),
          SdlEventPath::Window(SDL_WINDOWEVENT_MINIMIZED)},
         {SdlEventPath::Window(SDL_WINDOWEVENT_RESTORED),
          SdlEventPath::Window(SDL_WINDOWEVENT_FOCUS_GAINED)}},
        {"minimised, then sent to the background",
         {SdlEventPath::Window(SDL_WINDOWEVENT_MINIMIZED),
          SdlEventPath::App(SDL_APP_WILLENTERBACKGROUND)},
         {SdlEventPath::App(SDL_APP_DIDENTERFOREGROUND),
          SdlEventPath::Window(SDL_WINDOWEVENT_RESTORED)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a game of its own, ended by Stop below, so the pause left by one case
        // cannot pass for the work of the next.
        StartPlay();
        RemoveSaves();
        for (const SDL_Event& e : c.away)
            Send(e);
        EXPECT_EQ(SavesOnDisk(), 5);
        EXPECT_TRUE(display()->IsPauseMenuOpen());
        EXPECT_TRUE(music()->isPaused());
        for (const SDL_Event& e : c.back)
            Send(e);
        EXPECT_TRUE(display()->IsPauseMenuOpen());
        EXPECT_TRUE(music()->isPlaying());
        // After both returning events the path must count the game as present again, whichever
        // kind of event took it away.
        EXPECT_FALSE(path.lifecycle().inBackground());
        Stop();
    }
}

// Going away from a screen that already holds the play changes nothing on it.
TEST_F(GameBackgroundTest, AScreenAlreadyOverThePlayStaysAsItWas) {
    // The three flags are the screens expected to be open after the round trip. For the exit
    // question and the results the first flag is false: going away must not open the pause panel
    // over them.
    struct Case {
        const char* what;
        void (*open)();
        bool pausePanel, question, results;
    } cases[] = {
        {"the pause panel", [] { display()->ShowPauseMenu(); }, true, false, false},
        {"the exit question", [] { FindComponent<ConfirmExit>()->OpenConfirmExit(); }, false, true,
         false},
        {"the results", [] { ResultGUIManager::Instance()->Open(true); }, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartPlay();
        c.open();
        // Two frames let the screen open before the event arrives.
        Frames(2);
        Send(SdlEventPath::App(SDL_APP_WILLENTERBACKGROUND));
        Send(SdlEventPath::App(SDL_APP_DIDENTERFOREGROUND));
        EXPECT_EQ(display()->IsPauseMenuOpen(), c.pausePanel);
        EXPECT_EQ(FindComponent<ConfirmExit>()->IsOpenConfirmExit(), c.question);
        EXPECT_EQ(ResultGUIManager::Instance()->IsOpen(), c.results);
        Stop();
    }
}

TEST_F(GameBackgroundTest, TheTitlesMusicIsHeldAwayAndGoesOnWhenBack) {
    // No stage is loaded, so the title stays active and only the saving and the sound can react.
    StartWithEvents();
    Frames(10);
    ASSERT_TRUE(music()->isPlaying());
    RemoveSaves();
    Send(SdlEventPath::Window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(music()->isPaused());
    EXPECT_EQ(SavesOnDisk(), 5);
    EXPECT_FALSE(Game::Instance()->IsPause()) << "no play to pause on the title";
    // A restore that only ends a maximise is no coming back.
    Send(SdlEventPath::Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(music()->isPlaying());
    Send(SdlEventPath::Window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(music()->isPlaying());
}

}  // namespace
}  // namespace edo::test
