// The platform's raw events turned into a frame's input: the mouse's left button as finger 0,
// fingers scaled to pixels and driving the primary pointer, key repeats, and a lost focus.
#include "engine/input/PlatformInput.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::InputEvent;
using engine::InputEventKind;
using engine::Key;
using engine::PlatformInput;
using Kind = PlatformInput::Event::Kind;

// Copies the frame's events into a vector, so that a test can compare the whole list, order
// included, in one step.
std::vector<InputEvent> Events(const PlatformInput& p) {
    auto e = p.frame().events();
    return {e.begin(), e.end()};
}

// Key and button events have no position, so the coordinates may be left out. For a pad axis, x is
// the value.
InputEvent Ev(InputEventKind k, int code, float x = 0.0f, float y = 0.0f) {
    return {k, code, {x, y}};
}

class PlatformInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first pair is the size in pixels and the second the size of the window. Here they
        // are equal, so mouse positions are only flipped: pixel y is 719 less the row.
        input.SetScreen(1280, 720, 1280, 720, 96.0f);
        input.BeginFrame(1);
    }
    // What the id means depends on the kind: a mouse or pad button, the platform's id for a
    // finger, a key, or an axis.
    void Add(Kind k, int64_t id, float x = 0.0f, float y = 0.0f) { input.Add({k, id, {x, y}}); }
    PlatformInput input;
};

TEST_F(PlatformInputTest, ALeftButtonDragIsFingerZeroAndThePrimaryButton) {
    // No button is down yet, so this moves the pointer and makes no touch event.
    Add(Kind::MouseMove, 0, 100, 700);
    Add(Kind::MouseDown, 0, 100, 700);
    Add(Kind::MouseMove, 0, 140, 690);
    // The release is at x 150 and the last move was at 140. The end of the touch carries the new
    // position itself, with no extra move before it. The touch event comes before the button
    // event, on the press as on the release.
    Add(Kind::MouseUp, 0, 150, 690);
    // Window rows count down from the top; pixels count up from the bottom row.
    EXPECT_EQ(Events(input), (std::vector<InputEvent>{
                                 Ev(InputEventKind::TouchBegan, 0, 100, 19),
                                 Ev(InputEventKind::ButtonDown, 0),
                                 Ev(InputEventKind::TouchMoved, 0, 140, 29),
                                 Ev(InputEventKind::TouchEnded, 0, 150, 29),
                                 Ev(InputEventKind::ButtonUp, 0),
                             }));
    EXPECT_EQ(input.frame().mousePosition, glm::vec2(150, 29));
}

TEST_F(PlatformInputTest, OtherButtonsAndPlainMovesMakeNoTouch) {
    Add(Kind::MouseMove, 0, 10, 10);
    Add(Kind::MouseDown, 1, 10, 10);
    Add(Kind::MouseDown, 2, 10, 10);
    Add(Kind::MouseUp, 1, 10, 10);
    Add(Kind::MouseDown, 7, 10, 10);  // a button Input has no slot for
    EXPECT_EQ(Events(input), (std::vector<InputEvent>{Ev(InputEventKind::ButtonDown, 1),
                                                      Ev(InputEventKind::ButtonDown, 2),
                                                      Ev(InputEventKind::ButtonUp, 1)}));
}

TEST_F(PlatformInputTest, AHighDensityScreenScalesWindowCoordinatesToPixels) {
    // The pixels are now twice the window's size, and the change takes effect within the frame
    // already begun. Column 100 becomes 200, and row 100 becomes pixel row 200, which counted from
    // the bottom is 1439 - 200 = 1239.
    input.SetScreen(2560, 1440, 1280, 720, 192.0f);
    Add(Kind::MouseDown, 0, 100, 100);
    EXPECT_EQ(Events(input).front(), Ev(InputEventKind::TouchBegan, 0, 200, 1239));
    EXPECT_EQ(input.frame().screen, (engine::InputScreen{2560, 1440, 192.0f}));
}

TEST_F(PlatformInputTest, FingersAreScaledToPixelsAndTheFirstDrivesThePointer) {
    // Fingers come as fractions of the screen, counted from the top. (0.25, 0.5) gives x = 0.25 *
    // 1280 = 320 and y = 720 - 360 = 360. The platform's ids, such as 901, are replaced by the
    // lowest free number from 0.
    Add(Kind::FingerDown, 901, 0.25f, 0.5f);
    Add(Kind::FingerDown, 902, 0.5f, 0.25f);
    Add(Kind::FingerMove, 901, 0.25f, 0.75f);
    Add(Kind::FingerMove, 902, 1.0f, 0.0f);
    EXPECT_EQ(input.frame().mousePosition, glm::vec2(320, 180));  // the first finger's
    // Lifting the first finger releases the primary button. Neither 902, which is still down, nor
    // 903 presses it again, so the list below has a single pair of button events.
    Add(Kind::FingerUp, 901, 0.25f, 0.75f);
    Add(Kind::FingerDown, 903, 0.0f, 1.0f);  // takes the free id 0, but not the pointer
    Add(Kind::FingerUp, 902, 1.0f, 0.0f);
    EXPECT_EQ(Events(input), (std::vector<InputEvent>{
                                 Ev(InputEventKind::TouchBegan, 0, 320, 360),
                                 Ev(InputEventKind::ButtonDown, 0),
                                 Ev(InputEventKind::TouchBegan, 1, 640, 540),
                                 Ev(InputEventKind::TouchMoved, 0, 320, 180),
                                 Ev(InputEventKind::TouchMoved, 1, 1280, 720),
                                 Ev(InputEventKind::TouchEnded, 0, 320, 180),
                                 Ev(InputEventKind::ButtonUp, 0),
                                 Ev(InputEventKind::TouchBegan, 0, 0, 0),
                                 Ev(InputEventKind::TouchEnded, 1, 1280, 720),
                             }));
}

TEST_F(PlatformInputTest, AMouseDragWhileAFingerIsDownTakesTheNextFreeFinger) {
    Add(Kind::FingerDown, 5, 0.5f, 0.5f);
    // The finger already holds id 0 and the primary button. The drag therefore becomes touch 1 and
    // adds no button event on its press or release. Row 719 is the bottom row, so y is 0.
    Add(Kind::MouseDown, 0, 0, 719);
    Add(Kind::MouseUp, 0, 0, 719);
    Add(Kind::FingerUp, 5, 0.5f, 0.5f);
    EXPECT_EQ(Events(input), (std::vector<InputEvent>{
                                 Ev(InputEventKind::TouchBegan, 0, 640, 360),
                                 Ev(InputEventKind::ButtonDown, 0),
                                 Ev(InputEventKind::TouchBegan, 1, 0, 0),
                                 Ev(InputEventKind::TouchEnded, 1, 0, 0),
                                 Ev(InputEventKind::TouchEnded, 0, 640, 360),
                                 Ev(InputEventKind::ButtonUp, 0),
                             }));
}

TEST_F(PlatformInputTest, KeyRepeatsAreNoNewPressAndUnknownKeysAreDropped) {
    Add(Kind::KeyDown, static_cast<int64_t>(Key::A));
    // The key is already held, so a second press is a repeat and adds no event. In the same way
    // the second release below finds nothing held.
    Add(Kind::KeyDown, static_cast<int64_t>(Key::A));
    Add(Kind::KeyDown, static_cast<int64_t>(Key::None));
    Add(Kind::KeyDown, static_cast<int64_t>(Key::Count));
    Add(Kind::KeyUp, static_cast<int64_t>(Key::A));
    Add(Kind::KeyUp, static_cast<int64_t>(Key::A));
    EXPECT_EQ(Events(input),
              (std::vector<InputEvent>{Ev(InputEventKind::KeyDown, static_cast<int>(Key::A)),
                                       Ev(InputEventKind::KeyUp, static_cast<int>(Key::A))}));
}

TEST_F(PlatformInputTest, LosingTheFocusCancelsTouchesAndReleasesWhatIsHeld) {
    Add(Kind::MouseDown, 0, 10, 710);
    Add(Kind::MouseDown, 1, 10, 710);
    // The mouse drag has id 0, so this finger becomes touch 1.
    Add(Kind::FingerDown, 3, 0.5f, 0.5f);
    Add(Kind::KeyDown, static_cast<int64_t>(Key::Escape));
    // The new frame drops the events of the presses but not the knowledge of what is held, so the
    // list below holds only what the lost focus makes.
    input.BeginFrame(2);
    Add(Kind::FocusLost, 0);
    // The finger's touch is canceled first, then the drag, each at its last position: row 710
    // gives y = 719 - 710 = 9. After the touches come the buttons, then the key.
    EXPECT_EQ(Events(input), (std::vector<InputEvent>{
                                 Ev(InputEventKind::TouchCanceled, 1, 640, 360),
                                 Ev(InputEventKind::TouchCanceled, 0, 10, 9),
                                 Ev(InputEventKind::ButtonUp, 0), Ev(InputEventKind::ButtonUp, 1),
                                 Ev(InputEventKind::KeyUp, static_cast<int>(Key::Escape))}));
    input.BeginFrame(3);
    Add(Kind::MouseUp, 0, 10, 710);  // the late release of the drag that was canceled
    EXPECT_TRUE(Events(input).empty());
}

TEST_F(PlatformInputTest, GamepadRepeatsAndStillAxesAreDroppedAndALostFocusReleasesThePad) {
    using engine::PadAxis;
    using engine::PadButton;
    const auto south = static_cast<int64_t>(PadButton::South);
    const auto leftX = static_cast<int64_t>(PadAxis::LeftX);
    Add(Kind::PadButtonDown, south);
    Add(Kind::PadButtonDown, south);
    // An index one past the last button, dropped like the axis index below.
    Add(Kind::PadButtonDown, engine::kPadButtonCount);
    Add(Kind::PadAxis, leftX, 0.5f);
    // The axis is already at 0.5, and a value that does not change makes no event.
    Add(Kind::PadAxis, leftX, 0.5f);
    Add(Kind::PadAxis, engine::kPadAxisCount, 1.0f);
    EXPECT_EQ(Events(input), (std::vector<InputEvent>{Ev(InputEventKind::PadButtonDown, 0),
                                                      Ev(InputEventKind::PadAxis, 0, 0.5f)}));
    input.BeginFrame(2);
    Add(Kind::FocusLost, 0);
    // The axis goes back to rest, as nothing is pushing it any more.
    EXPECT_EQ(Events(input), (std::vector<InputEvent>{Ev(InputEventKind::PadButtonUp, 0),
                                                      Ev(InputEventKind::PadAxis, 0, 0.0f)}));
    input.BeginFrame(3);
    // The button was released when the focus went, so its real release arrives too late to be an
    // event.
    Add(Kind::PadButtonUp, south);
    EXPECT_TRUE(Events(input).empty());
}

TEST_F(PlatformInputTest, EachFrameStartsEmptyAndKeepsPointerAndScreen) {
    Add(Kind::MouseMove, 0, 5, 5);
    Add(Kind::KeyDown, static_cast<int64_t>(Key::B));
    input.BeginFrame(2);
    EXPECT_EQ(input.frame().number, 2);
    EXPECT_TRUE(input.frame().empty());
    // The move of the frame before still counts: window row 5 is 719 - 5 = 714 in pixels.
    EXPECT_EQ(input.frame().mousePosition, glm::vec2(5, 714));
    EXPECT_EQ(input.frame().screen.width, 1280);
}

}  // namespace
