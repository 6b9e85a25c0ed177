/*
 * Turns one SDL event into an engine input, an action for the program, both, or nothing. Translate
 * picks the case by event type and hands keys, pad axes and window events to helpers, which build
 * their results through ToInput, ToAction and ToBackground. No state is kept between events, so a
 * repeated Pause or Resume passes through here and is left to AppLifecycle to drop. An empty
 * Translation is the common answer for whatever the engine has no use for.
 */
#include "engine/platform/SdlEventTranslator.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Key.h"
#include "engine/input/PadAxis.h"
#include "engine/input/PadButton.h"

namespace engine {
namespace {

using Action = SdlEventTranslator::Action;
using Event = PlatformInput::Event;
using Kind = Event::Kind;
using Translation = SdlEventTranslator::Translation;

Key MapKey(const SDL_Keysym& k) {
    const SDL_Keycode s = k.sym;
    // SDL's letter codes are consecutive, so the distance from 'a' is added to Key::A: SDLK_c is 2
    // further on and gives Key::A + 2. This holds only while Key lists its letters in one unbroken
    // run, and likewise its digits and function keys below.
    if (s >= SDLK_a && s <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDLK_a));
    // Counted from 0 up to 9, so Digit0 has to come first in Key, not after Digit9.
    if (s >= SDLK_0 && s <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (s - SDLK_0));
    if (s >= SDLK_F1 && s <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDLK_F1));
    switch (s) {
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_SPACE:
            return Key::Space;
        // Both Enter keys become one Key, so the game cannot tell the keypad's from the main one.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_INSERT:
            return Key::Insert;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            break;
    }
    // Some devices send their back button with no key code of its own.
    return k.scancode == SDL_SCANCODE_AC_BACK ? Key::Back : Key::None;
}

// SDL numbers the buttons left, middle, right, while the engine's order is left, right, middle, so
// subtracting one would swap the last two. The -1 for side buttons makes Translate drop the event.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// The default position is for kinds that have no place on the screen, such as keys and pad
// buttons.
Translation ToInput(Kind kind, int64_t id, glm::vec2 position = glm::vec2(0.0f)) {
    return {Event{kind, id, position}, Action::None, 0};
}

Translation ToAction(Action action, int32_t device = 0) {
    return {std::nullopt, action, device};
}

// Going away takes back every finger and key: the system delivers no release for them, or a
// late one that must not count as the player's.
Translation ToBackground() {
    return {Event{Kind::FocusLost, 0, glm::vec2(0.0f)}, Action::Pause, 0};
}

Translation FromKey(const SDL_KeyboardEvent& key, bool down) {
    // Besides sparing the game repeated presses, this keeps a held F11 from switching the screen
    // back and forth.
    if (key.repeat) return {};
    Translation t;
    if (const Key k = MapKey(key.keysym); k != Key::None)
        t = ToInput(down ? Kind::KeyDown : Kind::KeyUp, static_cast<int64_t>(k));
    // Set on top of the input rather than instead of it: F11 is also a named key, so its press
    // carries both a KeyDown and the action. Its release carries only the KeyUp.
    if (down && key.keysym.sym == SDLK_F11) t.action = Action::ToggleFullscreen;
    return t;
}

Translation FromPadAxis(const SDL_ControllerAxisEvent& axis) {
    // SDL's axis order is engine::PadAxis's.
    if (axis.axis >= kPadAxisCount) return {};
    // -32768 would reach a little past -1.
    float v = std::max(static_cast<float>(axis.value) / 32767.0f, -1.0f);
    // SDL's sticks point y down, the engine's up.
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY || axis.axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    // The value travels in the position's x, and y is unused. A stick pushed fully up arrives as
    // -32768, is clamped to -1 and leaves as +1; the triggers are not flipped and run from 0 to 1.
    return ToInput(Kind::PadAxis, static_cast<int64_t>(axis.axis), glm::vec2(v, 0.0f));
}

Translation FromWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            return ToBackground();
        // This also comes when a maximise ends, with no minimise before it; AppLifecycle then
        // finds the program already in front and ignores the Resume.
        case SDL_WINDOWEVENT_RESTORED:
            return ToAction(Action::Resume);
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return ToAction(Action::ScreenChanged);
        // Unlike a minimise this asks for no Pause, so a desktop window that merely loses the
        // focus goes on running.
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // No release will come for what was held when the focus went.
            return ToInput(Kind::FocusLost, 0);
        default:
            return {};
    }
}

}  // namespace

SdlEventTranslator::Translation SdlEventTranslator::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return ToAction(Action::Quit);
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return FromKey(e.key, e.type == SDL_KEYDOWN);
        case SDL_MOUSEMOTION:
            // The finger behind this copy sends its own finger event, so passing both on would
            // count one touch twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return {};
            return ToInput(Kind::MouseMove, 0,
                           {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = MouseButtonIndex(e.button.button);
            if (e.button.which == SDL_TOUCH_MOUSEID || b < 0) return {};
            return ToInput(e.type == SDL_MOUSEBUTTONDOWN ? Kind::MouseDown : Kind::MouseUp, b,
                           {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return {};
            const Kind k = e.type == SDL_FINGERDOWN
                               ? Kind::FingerDown
                               : (e.type == SDL_FINGERUP ? Kind::FingerUp : Kind::FingerMove);
            // SDL gives a finger's place as a fraction of the window, 0 to 1, but the mouse's in
            // window coordinates. Neither is scaled here, so the unit of a position depends on the
            // event's kind. The finger's id goes along so that several touches can be told apart.
            return ToInput(k, static_cast<int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y});
        }
        case SDL_CONTROLLERDEVICEADDED:
            return ToAction(Action::ControllerAdded, e.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED:
            // Device indexes shift as pads come and go, so a removal has to name the pad by its
            // instance id, which stays the same while it is connected.
            return ToAction(Action::ControllerRemoved, e.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // SDL's button order (A, B, X, Y, back, guide, start, sticks, shoulders, d-pad) is
            // engine::PadButton's; the buttons after the d-pad have no engine name.
            if (e.cbutton.button >= kPadButtonCount) return {};
            // Which controller sent the button is left out, as it is for the axes, so several pads
            // act as one.
            return ToInput(
                e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadButtonDown : Kind::PadButtonUp,
                static_cast<int64_t>(e.cbutton.button));
        case SDL_CONTROLLERAXISMOTION:
            return FromPadAxis(e.caxis);
        // Taken at the first notice of leaving, because a mobile system may stop the program soon
        // after. If a minimise reports the same move, its Pause changes nothing.
        case SDL_APP_WILLENTERBACKGROUND:
            return ToBackground();
        case SDL_APP_TERMINATING:
            // The system ends the program; what it does on the way out is a quit's.
            return ToAction(Action::Quit);
        case SDL_APP_DIDENTERFOREGROUND:
            return ToAction(Action::Resume);
        case SDL_WINDOWEVENT:
            return FromWindow(e.window);
        default:
            return {};
    }
}

}  // namespace engine
