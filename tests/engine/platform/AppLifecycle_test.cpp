// The program's going away and coming back, told to the world once each however the window
// system reports it, and carried in the frame's input so a replay tells it at the same frame.
#include "engine/platform/AppLifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/input/InputReplay.h"

namespace {

using Action = engine::SdlEventTranslator::Action;

// Keeps every pause call in the order it came, so a test can check the number of calls as well as
// their values.
struct PauseLog : engine::Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
    static void Reflect(engine::TypeBuilder<PauseLog>&) {}
};

class AppLifecycleTest : public edo::test::EngineTest {
protected:
    void SetUp() override {
        engine::Registry::Register<PauseLog>("AppLifecyclePauseLog");
        EngineTest::SetUp();
        log = world().CreateGameObject("log")->AddComponent<PauseLog>();
        // A frame runs here before the test body, which is why the tests clear the log before they
        // count.
        Frames(1);
    }
    // Borrowed from the object made in SetUp; the fixture never deletes it.
    PauseLog* log = nullptr;
};

// One lifecycle sees all the actions of a case, while each action gets a frame of its own. Pause,
// Pause, Resume therefore runs three deliveries and must log only true, false.
TEST_F(AppLifecycleTest, EachMoveReachesTheWorldOnce) {
    struct Case {
        const char* what;
        std::vector<Action> actions;
        std::vector<bool> calls;
    } cases[] = {
        {"away and back", {Action::Pause, Action::Resume}, {true, false}},
        {"two reports of going away",
         {Action::Pause, Action::Pause, Action::Resume},
         {true, false}},
        {"a restore that only ends a maximise", {Action::Resume}, {}},
        {"away, back, away again",
         {Action::Pause, Action::Resume, Action::Pause},
         {true, false, true}},
        {"other actions", {Action::ScreenChanged, Action::ToggleFullscreen, Action::Quit}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->calls.clear();
        // Made anew for each case, because a case may end while still away, as the fourth does,
        // and the next must not start from that.
        engine::AppLifecycle lifecycle;
        for (Action a : c.actions) {
            // A fresh input for each action keeps an earlier pause or resume out of this delivery.
            engine::PlatformInput input;
            input.BeginFrame(1);
            lifecycle.Handle(a, input);
            engine::AppLifecycle::Deliver(input.frame(), world());
        }
        EXPECT_EQ(log->calls, c.calls);
    }
}

TEST_F(AppLifecycleTest, AReplayTellsTheWorldAtTheRecordedFrame) {
    engine::InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Parse("edo-input 1\nf 3 app background\nf 7 app foreground\nend 9\n", error))
        << error;
    std::vector<std::pair<int, bool>> told;
    engine::InputFrame f;
    // The same InputFrame is filled again for each n. A pause left over from frame 3 would show up
    // as an extra pair at frame 4.
    for (int n = 0; n <= 9; ++n) {
        log->calls.clear();
        replay.Fill(n, f);
        engine::AppLifecycle::Deliver(f, world());
        for (bool p : log->calls)
            told.emplace_back(n, p);
    }
    EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{3, true}, {7, false}}));
}

}  // namespace
