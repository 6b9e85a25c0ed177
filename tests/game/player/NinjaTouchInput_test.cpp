// Flicks made on a touch screen, through the path the program's window events take: the first
// finger down flicks, the fingers that join it do not, and a touch the system takes back (a call
// coming in, the game sent to the background or losing the window) leaves nothing classified.
#include <SDL.h>

#include <vector>

#include "engine/platform/SdlEventPath.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

// Action() asks isMoving first because movingDirection keeps its last code once a move is over. A
// finished jump still reads 8 there, so the bare field could pass an old move off as a new flick.
class NinjaTouchInputTest : public NinjaTest {
protected:
    // What the ninja started doing, as a direction code (5 for nothing).
    int Action() const { return ninja->isMoving ? ninja->movingDirection : 5; }
};

// One frame's events: fingers by id at window pixels (origin top-left), the left mouse button,
// and what the window system says about the program.
struct Step {
    // Finger steps use finger, x and y, mouse steps use x and y, and the focus, background and
    // minimise steps use neither, so a table entry for those is just {Step::FocusLost}.
    enum Kind {
        Down,
        Move,
        Up,
        MouseDown,
        MouseMove,
        MouseUp,
        FocusLost,
        Away,
        Back,
        Minimise,
        Restore
    };
    // Has no initialiser, unlike the fields after it, so name it in each step: an empty {} would
    // silently become Down, the enumerator with value 0.
    Kind kind;
    // Ties a finger's Down, Move and Up together, so it must match across frames. Mouse steps
    // write 0 merely to reach x and y; EventOf does not read it for them.
    int finger = 0;
    float x = 0.0f, y = 0.0f;
};
using Frame = std::vector<Step>;

// Turns one step into the SDL event it stands for, without queuing it. Steps are in pixels while
// SDL's finger events carry normalised positions, so finger steps go through the path object; the
// mouse, window and app events need no instance.
SDL_Event EventOf(const SdlEventPath& path, const Step& s) {
    // SDL's mouse events hold whole pixels, so the fraction is cut off here. Finger steps keep the
    // float values.
    const auto x = static_cast<int>(s.x), y = static_cast<int>(s.y);
    switch (s.kind) {
        case Step::Down:
            return path.Finger(SDL_FINGERDOWN, s.finger, s.x, s.y);
        case Step::Move:
            return path.Finger(SDL_FINGERMOTION, s.finger, s.x, s.y);
        case Step::Up:
            return path.Finger(SDL_FINGERUP, s.finger, s.x, s.y);
        case Step::MouseDown:
            return SdlEventPath::Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        case Step::MouseMove:
            return SdlEventPath::Mouse(SDL_MOUSEMOTION, x, y);
        case Step::MouseUp:
            return SdlEventPath::Mouse(SDL_MOUSEBUTTONUP, x, y);
        case Step::FocusLost:
            return SdlEventPath::Window(SDL_WINDOWEVENT_FOCUS_LOST);
        case Step::Away:
            return SdlEventPath::App(SDL_APP_WILLENTERBACKGROUND);
        case Step::Back:
            return SdlEventPath::App(SDL_APP_DIDENTERFOREGROUND);
        // Sends the minimise event alone, with no focus loss beside it, so the minimise case has
        // to pass on this event by itself.
        case Step::Minimise:
            return SdlEventPath::Window(SDL_WINDOWEVENT_MINIMIZED);
        case Step::Restore:
            return SdlEventPath::Window(SDL_WINDOWEVENT_RESTORED);
    }
    // Reached only by a kind outside the enumerators. The switch has no default, which lets a
    // compiler warn about a newly added kind that has no case.
    return SdlEventPath::App(SDL_FIRSTEVENT);
}

TEST_F(NinjaTouchInputTest, OnlyTheFirstFingerFlicksAndATakenBackTouchClassifiesNothing) {
    MakeNinja();
    // A flick to the right is 60 window pixels along x; "up" on the screen is a smaller y.
    const float x0 = 400.0f, y0 = 300.0f, right = 460.0f, up = 240.0f;
    // The outer list is frames, the inner one the steps of a frame. The expected action is 6 for
    // right, 8 for up and 5 for nothing: a finger going from y 300 to 240 gives 8. The second
    // finger's swipes run 400 pixels up, so mistaking one for the flick would show as 8, not 5 or
    // 6.
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        int action;
    } cases[] = {
        {"one finger flicks right", {{{Step::Down, 1, x0, y0}}, {{Step::Up, 1, right, y0}}}, 6},
        {"the first finger flicks while a second rests",
         {{{Step::Down, 1, x0, y0}}, {{Step::Down, 2, 900, 500}}, {{Step::Up, 1, right, y0}}},
         6},
        {"the first finger flicks across a second that comes and goes",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Down, 2, 900, 500}, {Step::Move, 1, 430, y0}},
          {{Step::Up, 2, 900, 100}, {Step::Move, 1, right, y0}},
          {{Step::Up, 1, right, y0}}},
         6},
        {"a second finger's swipe is no flick while the first rests",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Down, 2, 900, 500}},
          {{Step::Move, 2, 900, 300}},
          {{Step::Up, 2, 900, 100}},
          {{Step::Up, 1, x0, y0}}},
         5},
        {"a second finger that outlasts the first does not take over its flick",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Down, 2, 900, 500}},
          {{Step::Up, 1, x0, y0}},
          {{Step::Up, 2, 900, 100}}},
         5},
        {"a third finger while the second is still down is no first finger",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Down, 2, 900, 500}},
          {{Step::Up, 1, x0, y0}},
          {{Step::Down, 3, x0, y0}},
          {{Step::Up, 3, right, y0}},
          {{Step::Up, 2, 900, 500}}},
         5},
        {"once every finger is up the next one flicks again",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Down, 2, 900, 500}},
          {{Step::Up, 1, x0, y0}, {Step::Up, 2, 900, 500}},
          {{Step::Down, 2, x0, y0}},
          {{Step::Up, 2, x0, up}}},
         8},
        {"the window losing the focus mid-flick",
         {{{Step::Down, 1, x0, y0}}, {{Step::Move, 1, right, y0}}, {{Step::FocusLost}}},
         5},
        {"a finger-up delivered after the focus loss",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Move, 1, right, y0}},
          {{Step::FocusLost}},
          {{Step::Up, 1, right, y0}}},
         5},
        {"the focus lost in the frame the finger went down",
         {{{Step::Down, 1, x0, y0}, {Step::Move, 1, right, y0}, {Step::FocusLost}},
          {{Step::Up, 1, right, y0}}},
         5},
        {"a call sends the game away mid-flick",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Move, 1, right, y0}},
          {{Step::Away}},
          {{Step::Back}},
          {{Step::Up, 1, right, y0}}},
         5},
        {"the window minimised mid-flick",
         {{{Step::Down, 1, x0, y0}},
          {{Step::Move, 1, right, y0}},
          {{Step::Minimise}},
          {{Step::Restore}},
          {{Step::Up, 1, right, y0}}},
         5},
        {"a new finger after a taken-back touch flicks again",
         {{{Step::Down, 1, x0, y0}},
          {{Step::FocusLost}},
          {{Step::Up, 1, x0, y0}},
          {{Step::Down, 1, x0, y0}},
          {{Step::Up, 1, right, y0}}},
         6},
        {"the mouse flicks as a finger",
         {{{Step::MouseMove, 0, x0, y0}, {Step::MouseDown, 0, x0, y0}},
          {{Step::MouseMove, 0, right, y0}},
          {{Step::MouseUp, 0, right, y0}}},
         6},
        {"a mouse drag cut by the focus loss",
         {{{Step::MouseMove, 0, x0, y0}, {Step::MouseDown, 0, x0, y0}},
          {{Step::MouseMove, 0, right, y0}},
          {{Step::FocusLost}},
          {{Step::MouseUp, 0, right, y0}}},
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left the ninja on its way to another lane. Starting again at x
        // -2 leaves a lane free on the right, at 2, for the flick to go to.
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        Frames(1, kDt);
        // Input is shared by the cases, and one of them ends on a focus loss with its finger never
        // lifted. Without the reset that touch could reach into the next case.
        engine::Input::Reset();
        SdlEventPath path;
        path.Install();
        for (const Frame& f : c.frames) {
            // A frame's steps are queued together before the game runs, so a press, a move and a
            // focus loss can meet in one frame. Running a frame per step would lose that case.
            for (const Step& s : f)
                path.Queue(EventOf(path, s));
            Frames(1, kDt);
        }
        Frames(1, kDt);  // a release held back from its press's frame
        // Read straight after the last steps, since Action() falls back to 5 when the move ends. A
        // street lane change is short: 4 units at 36 units/s take about 0.11 s.
        EXPECT_EQ(Action(), c.action);
    }
}

}  // namespace
}  // namespace edo::test
