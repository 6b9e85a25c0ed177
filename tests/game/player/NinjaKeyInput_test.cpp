// The direction keys and the gamepad give the ninja the same codes a classified flick does, and
// go through the same gate: the start line, the busy ninja's pending input and its age. Keys
// pressed within a short window of each other make one move, so diagonals need no same-frame
// press.
#include <cmath>
#include <initializer_list>
#include <set>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/PadAxis.h"
#include "engine/input/PadButton.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;

class NinjaKeyInputTest : public NinjaTest {
protected:
    void SetUp() override {
        NinjaTest::SetUp();
        // The fixture's pointer feed knows no keys or pads: this one takes any event.
        engine::Frame::SetInputHook([this] {
            mFrame.BeginNext(engine::Time::frameCount());
            for (const InputEvent& e : mPending)
                mFrame.Add(e);
            mPending.clear();
            engine::Input::Apply(mFrame);
        });
    }

    void Keys(std::initializer_list<Key> keys, bool down) {
        for (Key k : keys)
            mPending.push_back(
                {down ? InputEventKind::KeyDown : InputEventKind::KeyUp, static_cast<int>(k), {}});
    }
    void Pads(std::initializer_list<PadButton> buttons, bool down) {
        for (PadButton b : buttons)
            mPending.push_back({down ? InputEventKind::PadButtonDown : InputEventKind::PadButtonUp,
                                static_cast<int>(b),
                                {}});
    }
    void Stick(float x, float y) {
        mPending.push_back({InputEventKind::PadAxis, static_cast<int>(PadAxis::LeftX), {x, 0}});
        mPending.push_back({InputEventKind::PadAxis, static_cast<int>(PadAxis::LeftY), {y, 0}});
    }
    // Pressed in one frame, released in the next.
    void Tap(std::initializer_list<Key> keys) {
        Keys(keys, true);
        Frames(1, kDt);
        Keys(keys, false);
        Frames(1, kDt);
    }

    // After a Tap at 60 fps: the frames until a lone key's wait for a partner (0.06 s of game
    // time) has run out and it becomes its straight move.
    void WaitOutTheChord() { Frames(3, kDt); }

    // What the ninja started doing, as a direction code (5 for nothing).
    int Action() const {
        if (ninja->isSlashLeft) return 1;
        if (ninja->isSlashFront) return 2;
        if (ninja->isSlashRight) return 3;
        return ninja->isMoving ? ninja->movingDirection : 5;
    }
    // A fresh, free ninja on the street, between the lanes' edges.
    void Reset() {
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        Frames(1, kDt);
    }

private:
    engine::InputFrame mFrame;
    std::vector<InputEvent> mPending;
};

TEST_F(NinjaKeyInputTest, EachKeyAndPairPressedTogetherMakesItsMove) {
    MakeNinja();
    struct Case {
        const char* what;
        std::initializer_list<Key> keys;
        int code;
        float targetX;  // where a lane change or side jump ends; unused otherwise
    } cases[] = {
        {"right arrow: lane change right", {Key::RightArrow}, 6, 2.0f},
        {"D: lane change right", {Key::D}, 6, 2.0f},
        {"left arrow: lane change left", {Key::LeftArrow}, 4, -6.0f},
        {"A: lane change left", {Key::A}, 4, -6.0f},
        {"up arrow: jump", {Key::UpArrow}, 8, 0.0f},
        {"W: jump", {Key::W}, 8, 0.0f},
        {"down arrow: front slash", {Key::DownArrow}, 2, 0.0f},
        {"S: front slash", {Key::S}, 2, 0.0f},
        {"up+left: jump left", {Key::UpArrow, Key::LeftArrow}, 7, -6.0f},
        {"W+D: jump right", {Key::W, Key::D}, 9, 2.0f},
        {"up arrow+D mixes the sets", {Key::UpArrow, Key::D}, 9, 2.0f},
        {"down+left: left slash", {Key::DownArrow, Key::LeftArrow}, 1, 0.0f},
        {"S+D: right slash", {Key::S, Key::D}, 3, 0.0f},
        {"left+right cancel out", {Key::LeftArrow, Key::RightArrow}, 5, 0.0f},
        {"up+down cancel out", {Key::W, Key::DownArrow}, 5, 0.0f},
        {"other keys do nothing", {Key::Space, Key::Q}, 5, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Tap(c.keys);
        WaitOutTheChord();
        EXPECT_EQ(Action(), c.code);
        if (c.code == 4 || c.code == 6 || c.code == 7 || c.code == 9) {
            EXPECT_FLOAT_EQ(ninja->targetPosition, c.targetX);
        }
        EXPECT_EQ(ninja->direction, 5);  // carried out, nothing left pending
    }
}

TEST_F(NinjaKeyInputTest, ThePadsDPadFaceButtonsAndStickMakeTheSameMoves) {
    MakeNinja();
    struct Case {
        const char* what;
        std::initializer_list<PadButton> buttons;
        glm::vec2 stick;
        int code;
    } cases[] = {
        {"d-pad right", {PadButton::DPadRight}, {0, 0}, 6},
        {"d-pad up and left together", {PadButton::DPadUp, PadButton::DPadLeft}, {0, 0}, 7},
        {"d-pad down", {PadButton::DPadDown}, {0, 0}, 2},
        {"south: jump", {PadButton::South}, {0, 0}, 8},
        {"west: front slash", {PadButton::West}, {0, 0}, 2},
        {"east does nothing", {PadButton::East}, {0, 0}, 5},
        {"stick right", {}, {1, 0}, 6},
        {"stick left", {}, {-0.8f, 0.1f}, 4},
        {"stick up", {}, {0, 0.7f}, 8},
        {"stick up-right", {}, {0.6f, 0.6f}, 9},
        {"stick down-left", {}, {-0.6f, -0.6f}, 1},
        {"stick down-right", {}, {0.6f, -0.6f}, 3},
        {"stick down", {}, {0.05f, -1.0f}, 2},
        {"stick short of the threshold", {}, {0.55f, 0}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Pads(c.buttons, true);
        Stick(c.stick.x, c.stick.y);
        Frames(1, kDt);
        EXPECT_EQ(Action(), c.code);
        Pads(c.buttons, false);
        Stick(0, 0);
        Frames(1, kDt);
    }
}

TEST_F(NinjaKeyInputTest, AStickHeldOutFlicksOnceUntilItComesBackToRest) {
    MakeNinja();
    Stick(1, 0);
    Frames(1, kDt);
    ASSERT_EQ(Action(), 6);
    Run(1.0f);  // the lane change is over; the stick is still out
    EXPECT_EQ(Action(), 5);
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);
    Stick(0.4f, 0);  // eased back, but not to rest
    Frames(1, kDt);
    Stick(1, 0);
    Frames(1, kDt);
    EXPECT_EQ(Action(), 5);
    Stick(0, 0);
    Frames(1, kDt);
    Stick(-1, 0);
    Frames(1, kDt);
    EXPECT_EQ(Action(), 4);
}

TEST_F(NinjaKeyInputTest, KeysBeforeTheStartLineAreIgnored) {
    MakeNinja({-2.0f, 0.0f, -20.0f});
    ASSERT_FALSE(ninja->isStart);
    Tap({Key::RightArrow});
    Pads({PadButton::South}, true);
    Frames(1, kDt);
    EXPECT_FALSE(ninja->isMoving);
    EXPECT_EQ(ninja->direction, 5);
}

TEST_F(NinjaKeyInputTest, KeysThatAWindowOverPlayTakesLeaveNoMoveBehind) {
    MakeNinja();
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "a modal window: its keys" : "a window that lets play through");
        Reset();
        engine::GameObject* window = world().CreateGameObject("PauseWindow");
        window->AddComponent<engine::UIFocusScope>()->modal = modal;
        Frames(1, kDt);
        Tap({Key::RightArrow});
        Pads({PadButton::DPadLeft}, true);
        Frames(1, kDt);
        Pads({PadButton::DPadLeft}, false);
        world().Destroy(window);
        Frames(3, kDt);
        EXPECT_EQ(Action() != 5, !modal);
        if (modal) {
            EXPECT_EQ(ninja->direction, 5) << "nothing waits for the window to close";
        }
    }
}

TEST_F(NinjaKeyInputTest, AHeldKeyMakesTheNextPressADiagonal) {
    MakeNinja();
    Keys({Key::UpArrow}, true);
    Frames(1, kDt);
    ASSERT_EQ(Action(), 5) << "a lone key waits for a partner";
    Frames(4, kDt);
    ASSERT_EQ(Action(), 8) << "and is a jump once the window has run out";
    Keys({Key::LeftArrow}, true);
    Frames(1, kDt);
    // The jump keeps the ninja busy: the diagonal waits as a pending code.
    EXPECT_EQ(ninja->direction, 7);
}

TEST_F(NinjaKeyInputTest, AKeyPressedWhileBusyWaitsAndAgesLikeAFlick) {
    MakeNinja();
    int landing = 0;
    Tap({Key::W});
    WaitOutTheChord();
    ASSERT_EQ(Action(), 8);
    while (ninja->isMoving && landing < 600) {  // a dry run finds the landing
        Frames(1, kDt);
        ++landing;
    }
    struct Case {
        float before;  // seconds before landing at which the key goes down
        bool runs;
    } cases[] = {{0.2f, true}, {0.45f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Reset();
        Tap({Key::W});
        WaitOutTheChord();
        Frames(landing - static_cast<int>(c.before / kDt) - 2, kDt);
        Tap({Key::RightArrow});
        WaitOutTheChord();
        EXPECT_EQ(ninja->direction, 6);
        Run(0.6f);
        EXPECT_EQ(Pos().x == 2.0f, c.runs);
    }
}

TEST_F(NinjaKeyInputTest, AKeyPressEndsTheAutomaticJumpExemption) {
    MakeNinja();
    Tap({Key::UpArrow});
    WaitOutTheChord();
    ASSERT_TRUE(ninja->isMoving);
    ninja->autoControlFlag = true;  // as the wall probe leaves it
    Tap({Key::D});
    WaitOutTheChord();
    EXPECT_FALSE(ninja->autoControlFlag);
    Run(2.0f);  // lands long after the press's 0.3 s
    EXPECT_FLOAT_EQ(Pos().x, -2.0f);
}

TEST_F(NinjaKeyInputTest, TwoKeysWithinTheChordWindowMakeOneDiagonalAtAnyFrameRate) {
    MakeNinja();
    struct Case {
        int fps;
        Key first, second;
        int gap;              // frames from the first key's press to the second's
        std::set<int> moves;  // every code the ninja took up, pending or started
    } cases[] = {
        // At the play speed of 0.75 a frame is 0.025, 0.0125 or 0.00625 s of game time; the
        // second key joins the first while less than 0.06 s of it have passed.
        {30, Key::UpArrow, Key::RightArrow, 0, {9}},
        {30, Key::UpArrow, Key::RightArrow, 2, {9}},
        {30, Key::RightArrow, Key::UpArrow, 2, {9}},
        {30, Key::UpArrow, Key::RightArrow, 3, {8, 6}},
        {30, Key::RightArrow, Key::UpArrow, 4, {6, 8}},
        {60, Key::UpArrow, Key::RightArrow, 0, {9}},
        {60, Key::W, Key::D, 2, {9}},
        {60, Key::UpArrow, Key::RightArrow, 4, {9}},
        {60, Key::RightArrow, Key::UpArrow, 4, {9}},
        {60, Key::S, Key::A, 4, {1}},
        {60, Key::UpArrow, Key::RightArrow, 5, {8, 6}},
        {60, Key::A, Key::S, 6, {4, 2}},
        {120, Key::UpArrow, Key::RightArrow, 0, {9}},
        {120, Key::UpArrow, Key::RightArrow, 2, {9}},
        {120, Key::RightArrow, Key::UpArrow, 4, {9}},
        {120, Key::UpArrow, Key::RightArrow, 9, {9}},
        {120, Key::UpArrow, Key::RightArrow, 10, {8, 6}},
        {120, Key::RightArrow, Key::W, 12, {6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.fps << " fps, gap " << c.gap << ", first " << static_cast<int>(c.first));
        Reset();
        engine::Time::SetTimeScale(0.75f);
        const float dt = 1.0f / static_cast<float>(c.fps);
        std::set<int> seen;
        for (int f = 0; f < c.fps * 3 / 10; ++f) {  // 0.3 s, long after both windows
            if (f == 0) Keys({c.first}, true);
            if (f == 1) Keys({c.first}, false);
            if (f == c.gap) Keys({c.second}, true);
            if (f == c.gap + 1) Keys({c.second}, false);
            Frames(1, dt);
            if (Action() != 5) seen.insert(Action());
            if (ninja->direction != 5) seen.insert(ninja->direction);
        }
        EXPECT_EQ(seen, c.moves);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST_F(NinjaKeyInputTest, AKeyWaitingForItsPartnerIsDroppedWhenAWindowTakesTheKeys) {
    MakeNinja();
    Keys({Key::UpArrow}, true);
    Frames(1, kDt);
    Keys({Key::UpArrow}, false);
    engine::GameObject* window = world().CreateGameObject("PauseWindow");
    window->AddComponent<engine::UIFocusScope>()->modal = true;
    Frames(2, kDt);
    world().Destroy(window);
    Frames(1, kDt);  // the window goes at the end of this frame
    Keys({Key::RightArrow}, true);
    Frames(1, kDt);
    Keys({Key::RightArrow}, false);
    Frames(6, kDt);
    EXPECT_EQ(Action(), 6) << "the key pressed before the window makes no jump with the next";
}

}  // namespace
}  // namespace edo::test
