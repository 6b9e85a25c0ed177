// Input's view of a frame: touch phases, held/down/up of keys and buttons, the back key, and
// the input of a replay reaching the frame its number names.
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/input/InputReplay.h"
#include "engine/runtime/Frame.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::InputEventKind;
using engine::InputFrame;
using engine::Key;
using engine::TouchPhase;

// The finger's id goes in the event's code, the same field that holds the key or button number in
// other kinds of event.
InputEvent Touch(InputEventKind k, int finger, float x, float y) {
    return {k, finger, {x, y}};
}
InputEvent Began(int f, float x, float y) {
    return Touch(InputEventKind::TouchBegan, f, x, y);
}
InputEvent Moved(int f, float x, float y) {
    return Touch(InputEventKind::TouchMoved, f, x, y);
}
InputEvent Ended(int f, float x, float y) {
    return Touch(InputEventKind::TouchEnded, f, x, y);
}
InputEvent Canceled(int f, float x, float y) {
    return Touch(InputEventKind::TouchCanceled, f, x, y);
}

// Applies one frame made of `events`, numbered after the last.
void Step(const std::vector<InputEvent>& events) {
    // The frame is new each time, so pointer and screen are back at their defaults in every step.
    // Tests that look at those build their own frame.
    InputFrame f;
    // Numbering follows Input's own count, which Reset sets to 0, so the first step after a reset
    // is frame 1.
    f.BeginNext(Input::frameNumber() + 1);
    // Add reports whether the event was taken, so a test that puts too many into one frame fails
    // here and not in some later check.
    for (const InputEvent& e : events)
        EXPECT_TRUE(f.Add(e));
    Input::Apply(f);
}

// Input's state is static, so each test starts and ends with a reset to keep held keys and touches
// from reaching the next one.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

// What a test expects of one touch in one frame. The delta is the way moved since the frame
// before, and is zero in the frame the touch began.
struct SeenTouch {
    int finger;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

struct TouchCase {
    const char* name;
    // Per frame: the events given, then the touches Input shows.
    std::vector<std::pair<std::vector<InputEvent>, std::vector<SeenTouch>>> frames;
};

// Short names for the phases, so that a row of the table fits on a line.
constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto S = TouchPhase::Stationary;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Canceled;
const glm::vec2 kZero(0.0f);

// A touch shows one phase per frame, so events that would need two phases at once are spread over
// the following frames. A release is shown for one frame, and the touch is gone in the next.
TEST_F(InputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
    // Several moves in a frame add up: from 10 20 through 15 20 to 18 24 is one Moved with delta 8
    // 4. In the tap that moves and ends within a frame, Began already shows the moved place, 7 5,
    // with no delta. Touches are listed by when they began, not by id: finger 3 stays ahead of
    // finger 1, which moves up to index 0 once 3 is gone.
    const TouchCase cases[] = {
        {"press, hold, move, release",
         {{{Began(0, 10, 20)}, {{0, B, {10, 20}, kZero}}},
          {{}, {{0, S, {10, 20}, kZero}}},
          {{Moved(0, 15, 20), Moved(0, 18, 24)}, {{0, M, {18, 24}, {8, 4}}}},
          {{}, {{0, S, {18, 24}, kZero}}},
          {{Ended(0, 20, 24)}, {{0, E, {20, 24}, {2, 0}}}},
          {{}, {}}}},
        {"a tap inside one frame is Began in it and Ended in the next",
         {{{Began(0, 5, 5), Moved(0, 7, 5), Ended(0, 7, 5)}, {{0, B, {7, 5}, kZero}}},
          {{}, {{0, E, {7, 5}, kZero}}},
          {{}, {}}}},
        {"two taps of one finger inside one frame are four frames of phases",
         {{{Began(0, 1, 1), Ended(0, 1, 1), Began(0, 9, 9), Ended(0, 9, 9)},
           {{0, B, {1, 1}, kZero}}},
          {{}, {{0, E, {1, 1}, kZero}}},
          {{}, {{0, B, {9, 9}, kZero}}},
          {{}, {{0, E, {9, 9}, kZero}}},
          {{}, {}}}},
        {"a release and the next press in one frame: the press waits a frame",
         {{{Began(0, 1, 1)}, {{0, B, {1, 1}, kZero}}},
          {{Ended(0, 2, 1), Began(0, 50, 50)}, {{0, E, {2, 1}, {1, 0}}}},
          {{}, {{0, B, {50, 50}, kZero}}},
          {{}, {{0, S, {50, 50}, kZero}}}}},
        {"two fingers keep the order they began in",
         {{{Began(3, 1, 1)}, {{3, B, {1, 1}, kZero}}},
          {{Began(1, 2, 2), Moved(3, 4, 1)}, {{3, M, {4, 1}, {3, 0}}, {1, B, {2, 2}, kZero}}},
          {{Ended(3, 4, 1)}, {{3, E, {4, 1}, kZero}, {1, S, {2, 2}, kZero}}},
          {{}, {{1, S, {2, 2}, kZero}}},
          {{Canceled(1, 2, 3)}, {{1, C, {2, 3}, {0, 1}}}},
          {{}, {}}}},
        {"a move to the same spot leaves the touch stationary",
         {{{Began(0, 1, 1)}, {{0, B, {1, 1}, kZero}}},
          {{Moved(0, 1, 1)}, {{0, S, {1, 1}, kZero}}}}},
        {"events of a finger that never began are ignored",
         {{{Moved(4, 1, 1), Ended(4, 1, 1)}, {}}, {{}, {}}}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one test and so one Input; without this reset a finger still down in one row
        // would show up in the next.
        Input::Reset();
        int frame = 0;
        for (const auto& [events, seen] : c.frames) {
            SCOPED_TRACE("frame " + std::to_string(++frame));
            Step(events);
            // ASSERT and not EXPECT, because the loop below indexes the expected touches by
            // Input's count and would run past their end if there were more.
            ASSERT_EQ(Input::touchCount(), static_cast<int>(seen.size()));
            for (int i = 0; i < Input::touchCount(); ++i) {
                const auto& t = Input::GetTouch(i);
                const SeenTouch& want = seen[static_cast<size_t>(i)];
                EXPECT_EQ(t.fingerId, want.finger) << "touch " << i;
                EXPECT_EQ(t.phase, want.phase) << "touch " << i;
                // Exact comparison is fine here, as the coordinates are small whole numbers that a
                // float holds without rounding.
                EXPECT_EQ(t.position, want.position) << "touch " << i;
                EXPECT_EQ(t.deltaPosition, want.delta) << "touch " << i;
            }
        }
    }
}

TEST_F(InputTest, FingersPastTheLastSlotAreNotSeenAndOutOfRangeReadsAreEmpty) {
    std::vector<InputEvent> many;
    // One finger more than there are slots, with ids from 0 to kMaxTouches; the last one finds no
    // slot.
    for (int f = 0; f <= Input::kMaxTouches; ++f)
        many.push_back(Began(f, static_cast<float>(f), 0));
    Step(many);
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    // The release of the finger that got no slot has no touch to end, so the count stays as it
    // was.
    Step({Ended(Input::kMaxTouches, 0, 0)});
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    // Reads just past the end and below zero give an empty touch, marked by finger id -1.
    EXPECT_EQ(Input::GetTouch(Input::kMaxTouches).fingerId, -1);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
}

// Keys and mouse buttons share the held/down/up rules; each row runs for both.
struct SwitchCase {
    const char* name;
    // May be shorter than the frames in seen; frames beyond its end get no events.
    std::vector<std::vector<bool>> presses;  // per frame, in order: true down, false up
    std::vector<const char*> seen;           // per frame: "h" held, "d" down, "u" up
};

TEST_F(InputTest, KeysAndButtonsAreHeldDownAndUpInTheRightFrames) {
    // Down and up are never expected in the same frame. A press and release in one frame gives
    // "hd" and then "u", the release waiting a frame. A release and press in one frame gives "u"
    // and then "hd", so here the press waits.
    const SwitchCase cases[] = {
        {"press, hold, release", {{true}, {}, {false}, {}}, {"hd", "h", "u", ""}},
        {"press and release in one frame", {{true, false}, {}, {}}, {"hd", "u", ""}},
        {"release and press in one frame", {{true}, {false, true}, {}, {}}, {"hd", "u", "hd", "h"}},
        {"a second press while held is nothing", {{true}, {true}, {}}, {"hd", "h", "h"}},
        {"a release of what is not held is nothing", {{false}, {}}, {"", ""}},
    };
    // The three readers are plain function pointers. Lambdas that capture nothing convert to them,
    // which lets one loop test keys, mouse buttons and pad buttons alike.
    struct Target {
        const char* name;
        InputEventKind down, up;
        int code;
        bool (*held)();
        bool (*wentDown)();
        bool (*wentUp)();
    };
    const Target targets[] = {
        {"key", InputEventKind::KeyDown, InputEventKind::KeyUp, static_cast<int>(Key::Space),
         [] { return Input::GetKey(Key::Space); }, [] { return Input::GetKeyDown(Key::Space); },
         [] { return Input::GetKeyUp(Key::Space); }},
        {"button", InputEventKind::ButtonDown, InputEventKind::ButtonUp, 1,
         [] { return Input::GetMouseButton(1); }, [] { return Input::GetMouseButtonDown(1); },
         [] { return Input::GetMouseButtonUp(1); }},
        {"pad button", InputEventKind::PadButtonDown, InputEventKind::PadButtonUp,
         static_cast<int>(engine::PadButton::West),
         [] { return Input::GetPadButton(engine::PadButton::West); },
         [] { return Input::GetPadButtonDown(engine::PadButton::West); },
         [] { return Input::GetPadButtonUp(engine::PadButton::West); }},
    };
    for (const Target& t : targets) {
        for (const SwitchCase& c : cases) {
            SCOPED_TRACE(std::string(t.name) + ": " + c.name);
            Input::Reset();
            // The length of seen decides how many frames run, so a row can go on through quiet
            // frames to check that nothing lingers.
            for (size_t i = 0; i < c.seen.size(); ++i) {
                std::vector<InputEvent> events;
                if (i < c.presses.size())
                    for (bool down : c.presses[i])
                        events.push_back({down ? t.down : t.up, t.code, kZero});
                Step(events);
                const std::string want = c.seen[i];
                // Each letter is looked for by itself, so a missing letter demands false; an empty
                // string means neither held, down nor up.
                EXPECT_EQ(t.held(), want.find('h') != std::string::npos) << "frame " << i + 1;
                EXPECT_EQ(t.wentDown(), want.find('d') != std::string::npos) << "frame " << i + 1;
                EXPECT_EQ(t.wentUp(), want.find('u') != std::string::npos) << "frame " << i + 1;
            }
        }
    }
}

TEST_F(InputTest, PadAxesHoldTheirLastValueAndPadButtonsAreTheirOwn) {
    using engine::PadAxis;
    using engine::PadButton;
    const int south = static_cast<int>(PadButton::South);
    // Two moves of one axis in a frame: the last one counts, so LeftY ends at -0.75. The final
    // event names an axis one past the last and must change nothing.
    Step({{InputEventKind::PadAxis, static_cast<int>(PadAxis::LeftY), {0.25f, 0.0f}},
          {InputEventKind::PadAxis, static_cast<int>(PadAxis::LeftY), {-0.75f, 0.0f}},
          {InputEventKind::PadButtonDown, south, kZero},
          {InputEventKind::PadButtonUp, south, kZero},
          {InputEventKind::PadAxis, engine::kPadAxisCount, {1.0f, 0.0f}}});
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), -0.75f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::Count), 0.0f);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::South));
    // The same number is asked for as a mouse button, to show that a pad press does not land in
    // the mouse's state.
    EXPECT_FALSE(Input::GetMouseButtonDown(south));
    EXPECT_FALSE(Input::GetPadButton(PadButton::Count));
    Step({});  // an axis keeps its value through frames without a move
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::LeftY), -0.75f);
    // South was pressed and released in the first step; as with keys, the release shows one frame
    // later.
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::South));
}

TEST_F(InputTest, KeysAndButtonsDoNotShareState) {
    Step({{InputEventKind::KeyDown, static_cast<int>(Key::A), kZero},
          {InputEventKind::ButtonDown, 0, kZero}});
    EXPECT_TRUE(Input::GetKeyDown(Key::A));
    EXPECT_FALSE(Input::GetKeyDown(Key::B));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    // The counts are one past the last valid button and key. Asking for them reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(Input::kMouseButtons));
    EXPECT_FALSE(Input::GetKey(Key::Count));
}

TEST_F(InputTest, TheBackKeyIsDownInTheFrameEscapeOrTheDeviceBackKeyWentDown) {
    struct Row {
        Key key;
        bool back;
    };
    // Enter is the counterexample: an ordinary key going down must not count as back.
    for (Row r : {Row{Key::Escape, true}, Row{Key::Back, true}, Row{Key::Enter, false}}) {
        SCOPED_TRACE(std::string(engine::KeyName(r.key)));
        Input::Reset();
        Step({{InputEventKind::KeyDown, static_cast<int>(r.key), kZero}});
        EXPECT_EQ(Input::GetBackKeyDown(), r.back);
        // No KeyUp was sent, so the key is still held, but back is reported only in the frame of
        // the press.
        Step({});  // still held
        EXPECT_FALSE(Input::GetBackKeyDown());
    }
}

TEST_F(InputTest, TheFrameSetsPointerScreenAndNumber) {
    InputFrame f;
    // The number is taken from the frame itself, so Input can jump straight to 42 without the
    // frames before it.
    f.BeginNext(42);
    f.mousePosition = {12.5f, 30.0f};
    f.screen = {2400, 1080, 420.0f};
    Input::Apply(f);
    // The pointer is read as a vec3 whose z is 0, though the frame holds only x and y.
    EXPECT_EQ(Input::mousePosition(), glm::vec3(12.5f, 30.0f, 0.0f));
    EXPECT_EQ(Input::screenWidth(), 2400);
    EXPECT_EQ(Input::screenHeight(), 1080);
    EXPECT_EQ(Input::dpi(), 420.0f);
    EXPECT_EQ(Input::frameNumber(), 42);
    Input::Reset();
    // Reset goes back to the screen a default InputScreen describes and to frame 0.
    EXPECT_EQ(Input::screenWidth(), engine::InputScreen{}.width);
    EXPECT_EQ(Input::frameNumber(), 0);
}

// Writes down, in its Update, the frames in which input arrived.
struct InputProbe : engine::Component {
    // Holds one entry per key press or touch seen, so two touches beginning in one frame would
    // list its number twice.
    std::vector<int64_t> spaceDown, touchBegan, touchEnded;
    void Update() override {
        // The number comes from the engine's clock and not from Input, so the test compares the
        // recording's numbers with the frames Update really runs in.
        const int64_t n = engine::Time::frameCount();
        if (Input::GetKeyDown(Key::Space)) spaceDown.push_back(n);
        for (int i = 0; i < Input::touchCount(); ++i) {
            if (Input::GetTouch(i).phase == TouchPhase::Began) touchBegan.push_back(n);
            if (Input::GetTouch(i).phase == TouchPhase::Ended) touchEnded.push_back(n);
        }
    }
};

// Needs a world and running frames, which InputTest does not have. It does not derive from
// InputTest, so the test resets Input itself.
class InputReplayFrameTest : public edo::test::EngineTest {};

TEST_F(InputReplayFrameTest, ReplayedInputReachesUpdateInTheFrameItsNumberNames) {
    engine::Registry::Register<InputProbe>("InputProbe");
    Input::Reset();
    engine::InputReplay replay;
    std::string error;
    ASSERT_TRUE(
        replay.Parse("edo-input 1\n"
                     "f 3 key space down\n"
                     "f 4 key space up\n"
                     "f 7 touch 0 began 10 10 touch 0 ended 10 12\n"
                     "f 12 touch 1 began 5 5\n"
                     "f 13 touch 1 ended 5 5 key space down\n",
                     error))
        << error;
    engine::InputFrame frame;
    engine::Frame::SetInputHook([&] {
        replay.Fill(engine::Time::frameCount(), frame);
        Input::Apply(frame);
    });
    auto* probe = world().CreateGameObject("probe")->AddComponent<InputProbe>();
    // Runs on past the last recorded frame, 13, so input repeated after the end would show up in
    // the lists.
    Frames(15);
    EXPECT_EQ(probe->spaceDown, (std::vector<int64_t>{3, 13}));
    EXPECT_EQ(probe->touchBegan, (std::vector<int64_t>{7, 12}));
    // Touch 0 begins and ends within frame 7 of the recording, so its end is seen in frame 8.
    // Touch 1 has a frame for each, and both keep their numbers, 12 and 13.
    EXPECT_EQ(probe->touchEnded, (std::vector<int64_t>{8, 13}));
    Input::Reset();
}

}  // namespace
