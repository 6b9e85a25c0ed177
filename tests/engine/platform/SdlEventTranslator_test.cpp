// SDL's events, built by hand, and what the engine reads from each: the keys, the mouse and the
// fingers without SDL's copies of one as the other, the pad with its y turned up, and what the
// program must do about the window and the application.
#include "engine/platform/SdlEventTranslator.h"

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/PadAxis.h"
#include "engine/input/PadButton.h"

namespace {

using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::SdlEventTranslator;
using Action = SdlEventTranslator::Action;
using Kind = engine::PlatformInput::Event::Kind;
using Translation = SdlEventTranslator::Translation;

// The events, as SDL fills them.

SDL_Event Of(Uint32 type) {
    // Base of the other builders: they set the type here, then fill the member of the SDL_Event
    // union that belongs to that type.
    SDL_Event e{};
    e.type = type;
    return e;
}

// The key code and the scancode are set apart, so a row can leave one unknown. The back key is
// tested that way, by its scancode alone. A repeat other than 0 marks a key being held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
                   Uint8 repeat = 0) {
    SDL_Event e = Of(type);
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat;
    return e;
}

// Here which is the mouse's id; SDL_TOUCH_MOUSEID in it marks a motion that SDL made up from a
// touch.
SDL_Event Motion(Uint32 which, Sint32 x, Sint32 y) {
    SDL_Event e = Of(SDL_MOUSEMOTION);
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The default position 40, 30 turns up again in the wanted values of the rows that give none, so
// the two must change together.
SDL_Event MouseButton(Uint32 type, Uint8 button, Uint32 which = 0, Sint32 x = 40, Sint32 y = 30) {
    SDL_Event e = Of(type);
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The position is in fractions of the window, unlike the mouse's whole pixels. A touch id of
// SDL_MOUSE_TOUCHID marks a finger that SDL made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e = Of(type);
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event PadButtonEvent(Uint32 type, Uint8 button) {
    SDL_Event e = Of(type);
    e.cbutton.button = button;
    return e;
}

// The value runs from -32768 to 32767, one step further down than up, which is why the table tries
// both ends of a stick.
SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e = Of(SDL_CONTROLLERAXISMOTION);
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// For an added controller SDL puts a device index in which, for a removed one an instance id. The
// translation hands on either number unchanged.
SDL_Event Device(Uint32 type, Sint32 which) {
    SDL_Event e = Of(type);
    e.cdevice.which = which;
    return e;
}

// Window events share one SDL type and are told apart by this second field.
SDL_Event Window(Uint8 event) {
    SDL_Event e = Of(SDL_WINDOWEVENT);
    e.window.event = event;
    return e;
}

// What they should translate into.

Translation In(Kind kind, int64_t id, float x = 0.0f, float y = 0.0f) {
    // An input alone: no action for the program and device 0.
    return {engine::PlatformInput::Event{kind, id, {x, y}}, Action::None, 0};
}
Translation KeyIn(Kind kind, Key k) {
    // The key's number travels in the event's id, the same field that carries a finger's id, hence
    // the widening to 64 bits.
    return In(kind, static_cast<int64_t>(k));
}
Translation PadIn(Kind kind, PadButton b) {
    // Pad buttons use the id in the same way; the kind tells them from keys.
    return In(kind, static_cast<int64_t>(b));
}
Translation AxisIn(PadAxis a, float v) {
    // An axis has one value, carried in the position's x, while y stays 0.
    return In(Kind::PadAxis, static_cast<int64_t>(a), v);
}
// An action alone, with no input for the game. The device matters only to the controller rows and
// is 0 elsewhere.
Translation Do(Action a, int32_t device = 0) {
    return {std::nullopt, a, device};
}
// What an ignored event must give: no input, and nothing for the program to do.
const Translation kNothing{};
// Going away pauses and lets go of whatever was held.
Translation Away() {
    // One event gives both halves here: the FocusLost input for the game and the Pause action for
    // the program.
    return {engine::PlatformInput::Event{Kind::FocusLost, 0, {0.0f, 0.0f}}, Action::Pause, 0};
}

// The presence of an input is compared first. After that both have one or neither does, so testing
// a.input alone is enough before both are read.
bool Same(const Translation& a, const Translation& b) {
    if (a.action != b.action || a.device != b.device || a.input.has_value() != b.input.has_value())
        return false;
    return !a.input || (a.input->kind == b.input->kind && a.input->id == b.input->id &&
                        a.input->position == b.input->position);
}

// Used only in failure messages. Enums are printed as their numbers, so a failing row shows which
// field differs without needing names for the kinds and actions.
std::string Describe(const Translation& t) {
    std::string s =
        t.input ? fmt::format("input kind {} id {} at ({}, {})", static_cast<int>(t.input->kind),
                              t.input->id, t.input->position.x, t.input->position.y)
                : std::string("no input");
    return s + fmt::format(", action {} device {}", static_cast<int>(t.action), t.device);
}

// One row of the table; what names it in a failure.
struct Case {
    const char* what;
    SDL_Event event;
    Translation want;
};

// Each row is one event built by hand and translated by itself, so the test needs no window or
// device and rows can be added in any place.
TEST(SdlEventTranslatorTest, EachEventTranslatesToItsInputAndAction) {
    // Borrows the input from an ordinary key press and adds the action. Only the first press
    // switches the screen: the rows for release and for holding F11 ask for no action.
    const Translation f11 = {KeyIn(Kind::KeyDown, Key::F11).input, Action::ToggleFullscreen, 0};
    // The rows wanting kNothing matter as much as the others, since they keep one touch or click
    // from being counted twice. Mouse buttons are renumbered: left is 0, right 1 and middle 2,
    // though SDL puts middle before right. Stick values scale by 32767, so 32767 gives 1; -32768
    // would come out just below -1 and has to stop at -1. For a stick's y the sign is then turned,
    // so -32768, fully up, gives 1, while x and the triggers keep theirs.
    const std::vector<Case> cases = {
        // Keys: the ends of the letter, digit and F-key runs, and the keys named one by one.
        {"a down", KeyEvent(SDL_KEYDOWN, SDLK_a), KeyIn(Kind::KeyDown, Key::A)},
        {"z up", KeyEvent(SDL_KEYUP, SDLK_z), KeyIn(Kind::KeyUp, Key::Z)},
        {"0", KeyEvent(SDL_KEYDOWN, SDLK_0), KeyIn(Kind::KeyDown, Key::Digit0)},
        {"9", KeyEvent(SDL_KEYDOWN, SDLK_9), KeyIn(Kind::KeyDown, Key::Digit9)},
        {"F1", KeyEvent(SDL_KEYDOWN, SDLK_F1), KeyIn(Kind::KeyDown, Key::F1)},
        {"F12", KeyEvent(SDL_KEYUP, SDLK_F12), KeyIn(Kind::KeyUp, Key::F12)},
        {"F13 has no engine key", KeyEvent(SDL_KEYDOWN, SDLK_F13), kNothing},
        {"up arrow", KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyIn(Kind::KeyDown, Key::UpArrow)},
        {"right arrow", KeyEvent(SDL_KEYUP, SDLK_RIGHT), KeyIn(Kind::KeyUp, Key::RightArrow)},
        {"space", KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyIn(Kind::KeyDown, Key::Space)},
        {"return", KeyEvent(SDL_KEYDOWN, SDLK_RETURN), KeyIn(Kind::KeyDown, Key::Enter)},
        {"keypad enter", KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), KeyIn(Kind::KeyDown, Key::Enter)},
        {"escape", KeyEvent(SDL_KEYUP, SDLK_ESCAPE), KeyIn(Kind::KeyUp, Key::Escape)},
        {"page down", KeyEvent(SDL_KEYDOWN, SDLK_PAGEDOWN), KeyIn(Kind::KeyDown, Key::PageDown)},
        {"left shift", KeyEvent(SDL_KEYDOWN, SDLK_LSHIFT), KeyIn(Kind::KeyDown, Key::LeftShift)},
        {"right alt", KeyEvent(SDL_KEYUP, SDLK_RALT), KeyIn(Kind::KeyUp, Key::RightAlt)},
        {"back by key code", KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), KeyIn(Kind::KeyDown, Key::Back)},
        {"back by scancode alone", KeyEvent(SDL_KEYUP, SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK),
         KeyIn(Kind::KeyUp, Key::Back)},
        {"an unknown key", KeyEvent(SDL_KEYDOWN, SDLK_UNKNOWN, SDL_SCANCODE_AC_HOME), kNothing},
        {"a repeat", KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, 1), kNothing},
        // F11 is still a key to the game, besides the full screen.
        {"F11 down", KeyEvent(SDL_KEYDOWN, SDLK_F11), f11},
        {"F11 up", KeyEvent(SDL_KEYUP, SDLK_F11), KeyIn(Kind::KeyUp, Key::F11)},
        {"F11 held", KeyEvent(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11, 1), kNothing},

        // The mouse, in window coordinates; SDL's mouse copies of touches are left out.
        {"mouse move", Motion(0, 12, 34), In(Kind::MouseMove, 0, 12, 34)},
        {"touch's mouse move", Motion(SDL_TOUCH_MOUSEID, 12, 34), kNothing},
        {"left down", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT),
         In(Kind::MouseDown, 0, 40, 30)},
        {"right up", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 7, 9),
         In(Kind::MouseUp, 1, 7, 9)},
        {"middle down", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE),
         In(Kind::MouseDown, 2, 40, 30)},
        {"side button", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1), kNothing},
        {"touch's left down", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         kNothing},
        {"touch's left up", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         kNothing},

        // Fingers keep SDL's finger id and window fractions; SDL's touch copies of the mouse
        // are left out.
        {"finger down", Finger(SDL_FINGERDOWN, 3, 77, 0.25f, 0.5f),
         In(Kind::FingerDown, 77, 0.25f, 0.5f)},
        {"finger move", Finger(SDL_FINGERMOTION, 3, 77, 0.75f, 1.0f),
         In(Kind::FingerMove, 77, 0.75f, 1.0f)},
        {"finger up, a wide id", Finger(SDL_FINGERUP, 3, int64_t{1} << 40, 0.0f, 0.125f),
         In(Kind::FingerUp, int64_t{1} << 40, 0.0f, 0.125f)},
        {"mouse's finger down", Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), kNothing},
        {"mouse's finger up", Finger(SDL_FINGERUP, SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), kNothing},

        // The pad: SDL's button and axis order, sticks' y turned up, -32768 kept to -1.
        {"pad A down", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
         PadIn(Kind::PadButtonDown, PadButton::South)},
        {"pad Y up", PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_Y),
         PadIn(Kind::PadButtonUp, PadButton::North)},
        {"pad start", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
         PadIn(Kind::PadButtonDown, PadButton::Start)},
        {"pad d-pad right",
         PadButtonEvent(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT),
         PadIn(Kind::PadButtonUp, PadButton::DPadRight)},
        {"pad button past the d-pad",
         PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_MISC1), kNothing},
        {"pad paddle", PadButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_PADDLE4),
         kNothing},
        {"left x right", Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), AxisIn(PadAxis::LeftX, 1.0f)},
        {"left x fully left", Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768),
         AxisIn(PadAxis::LeftX, -1.0f)},
        {"left y fully up", Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768), AxisIn(PadAxis::LeftY, 1.0f)},
        {"left y fully down", Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767),
         AxisIn(PadAxis::LeftY, -1.0f)},
        {"right x centred", Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0), AxisIn(PadAxis::RightX, 0.0f)},
        {"right y down", Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767), AxisIn(PadAxis::RightY, -1.0f)},
        {"right y fully up", Axis(SDL_CONTROLLER_AXIS_RIGHTY, -32768),
         AxisIn(PadAxis::RightY, 1.0f)},
        {"left trigger", Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0),
         AxisIn(PadAxis::LeftTrigger, 0.0f)},
        {"right trigger", Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
         AxisIn(PadAxis::RightTrigger, 1.0f)},
        {"an axis past the triggers", Axis(SDL_CONTROLLER_AXIS_MAX, 32767), kNothing},
        {"pad added", Device(SDL_CONTROLLERDEVICEADDED, 2), Do(Action::ControllerAdded, 2)},
        {"pad removed", Device(SDL_CONTROLLERDEVICEREMOVED, 5), Do(Action::ControllerRemoved, 5)},

        // The window and the application.
        {"quit", Of(SDL_QUIT), Do(Action::Quit)},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), In(Kind::FocusLost, 0)},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), kNothing},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), Away()},
        {"restored", Window(SDL_WINDOWEVENT_RESTORED), Do(Action::Resume)},
        {"size changed", Window(SDL_WINDOWEVENT_SIZE_CHANGED), Do(Action::ScreenChanged)},
        {"display changed", Window(SDL_WINDOWEVENT_DISPLAY_CHANGED), Do(Action::ScreenChanged)},
        // A resize is always followed by its size change; reading the screen once is enough.
        {"resized", Window(SDL_WINDOWEVENT_RESIZED), kNothing},
        {"maximised", Window(SDL_WINDOWEVENT_MAXIMIZED), kNothing},
        {"to the background", Of(SDL_APP_WILLENTERBACKGROUND), Away()},
        {"ended by the system", Of(SDL_APP_TERMINATING), Do(Action::Quit)},
        {"in the background", Of(SDL_APP_DIDENTERBACKGROUND), kNothing},
        {"to the foreground", Of(SDL_APP_WILLENTERFOREGROUND), kNothing},
        {"back in the foreground", Of(SDL_APP_DIDENTERFOREGROUND), Do(Action::Resume)},
        {"typed text", Of(SDL_TEXTINPUT), kNothing},
        {"mouse wheel", Of(SDL_MOUSEWHEEL), kNothing},
    };
    // The loop uses EXPECT, so one wrong row does not hide the rows after it.
    for (const Case& c : cases) {
        const Translation got = SdlEventTranslator::Translate(c.event);
        // The text after the check is built only when a row fails, and gives both translations in
        // full because Same answers just yes or no.
        EXPECT_TRUE(Same(got, c.want))
            << c.what << ": got " << Describe(got) << "; want " << Describe(c.want);
    }
}

}  // namespace
