/*
 * Turns each frame's events into state that game code can poll: touches, switches with their held,
 * down and up bits, pad axes and the pointer. Input::Apply ages the last frame's state, replays
 * the events held back then, and takes the new ones; the getters read gState until the next Apply.
 * Process refuses an event that would hide an edge already set this frame, and Handle keeps it for
 * the next one, so a tap that starts and ends within one frame is still seen as two steps. Nothing
 * here locks gState, so callers have to keep Apply, Reset and the getters from overlapping.
 */
#include "engine/input/Input.h"

#include <array>
#include <bitset>

namespace engine {
namespace {

bool Finished(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Held/down/up of a set of keys or buttons. `blocked` marks the ones with an event held back to
// the next frame, so their later events of this frame wait behind it in order.
template <size_t N>
struct Switches {
    // `held` lasts across frames, while the other three describe one frame only and are cleared by
    // BeginFrame.
    std::bitset<N> held, down, up, blocked;

    void BeginFrame() {
        down.reset();
        up.reset();
        blocked.reset();
    }
    // False when the event has to wait for the next frame.
    bool Press(size_t i) {
        // A press after a release in the same frame waits, since taking both would leave `up` set
        // on a switch that is held again.
        if (blocked[i] || up[i]) return false;
        // A repeated press of a held switch is accepted but sets no new down edge.
        if (!held[i]) held[i] = down[i] = true;
        return true;
    }
    bool Release(size_t i) {
        if (blocked[i] || down[i]) return false;
        // Releasing a switch that is not held is accepted and leaves no up edge.
        if (held[i]) {
            held[i] = false;
            up[i] = true;
        }
        return true;
    }
    // Reads of a switch by its index; an index outside the set reads as not pressed.
    bool IsHeld(size_t i) const { return i < N && held[i]; }
    bool IsDown(size_t i) const { return i < N && down[i]; }
    bool IsUp(size_t i) const { return i < N && up[i]; }
};

// Events held back can come from the previous frame's leftovers as well as from the new frame.
constexpr int kMaxCarried = 2 * InputFrame::kMaxEvents;

struct State {
    // Only the first touchCount entries are live, in the order the fingers began.
    std::array<InputTouch, Input::kMaxTouches> touches{};
    int touchCount = 0;
    int32_t primaryFinger = -1;
    bool pointerCanceled = false;
    std::array<int32_t, kMaxCarried> blockedFingers{};
    int blockedFingerCount = 0;

    Switches<kKeyCount> keys;
    Switches<Input::kMouseButtons> buttons;
    Switches<kPadButtonCount> padButtons;
    std::array<float, kPadAxisCount> padAxes{};

    // Two buffers: one is read back at the start of a frame while the other collects what that
    // frame holds back.
    std::array<std::array<InputEvent, kMaxCarried>, 2> carried{};
    std::array<int, 2> carriedCount{};
    // Index of the buffer now collecting; Apply flips it between 0 and 1.
    int carryInto = 0;

    glm::vec2 mouse{0.0f};
    InputScreen screen;
    int64_t frame = 0;
};

State gState;
// What GetTouch returns for a bad index; its phase counts as finished and its finger id is -1.
const InputTouch kNoTouch{-1, TouchPhase::Canceled, glm::vec2(0.0f), glm::vec2(0.0f)};

bool FingerBlocked(int32_t id) {
    for (int i = 0; i < gState.blockedFingerCount; ++i)
        if (gState.blockedFingers[static_cast<size_t>(i)] == id) return true;
    return false;
}

InputTouch* FindTouch(int32_t id) {
    for (int i = 0; i < gState.touchCount; ++i)
        if (gState.touches[static_cast<size_t>(i)].fingerId == id)
            return &gState.touches[static_cast<size_t>(i)];
    return nullptr;
}

bool AnyTouchHeld() {
    for (int i = 0; i < gState.touchCount; ++i)
        if (!Finished(gState.touches[static_cast<size_t>(i)].phase)) return true;
    return false;
}

// False means the event has to wait for the next frame. Events that are ignored return true, so
// that they are not carried along.
bool ProcessTouch(const InputEvent& e) {
    State& s = gState;
    if (FingerBlocked(e.code)) return false;
    InputTouch* t = FindTouch(e.code);
    switch (e.kind) {
        case InputEventKind::TouchBegan:
            if (!t) {
                // A finger past the last slot is not seen at all, nor are its later events.
                if (s.touchCount < Input::kMaxTouches) {
                    // The primary finger is the one that lands while no other is down. Touches
                    // that finished this frame do not count, but while a second finger stays down
                    // after the primary lifts, a third one does not take the role.
                    if (!AnyTouchHeld()) {
                        s.primaryFinger = e.code;
                        s.pointerCanceled = false;
                    }
                    s.touches[static_cast<size_t>(s.touchCount++)] = {e.code, TouchPhase::Began,
                                                                      e.position, glm::vec2(0.0f)};
                }
                return true;
            }
            // The same finger's next touch begins once the finished one has been seen.
            if (Finished(t->phase)) return false;
            // A press repeated while down is only a move.
            [[fallthrough]];
        case InputEventKind::TouchMoved:
            // A move to the same spot leaves the phase as it is, so a resting finger stays
            // Stationary.
            if (!t || Finished(t->phase) || t->position == e.position) return true;
            // A new touch keeps Began and a zero delta for its first frame; only its position
            // follows. Began at x 10 and moved to 14 reads as Began at 14, and the next frame's
            // delta counts from 14.
            if (t->phase != TouchPhase::Began) {
                // Several moves in a frame add up: 10 to 13 to 18 gives a delta of 3 + 5 = 8.
                t->deltaPosition += e.position - t->position;
                t->phase = TouchPhase::Moved;
            }
            t->position = e.position;
            return true;
        case InputEventKind::TouchEnded:
        case InputEventKind::TouchCanceled:
            if (!t || Finished(t->phase)) return true;
            // Ending now would overwrite Began before anyone could read it, so the end waits one
            // frame.
            if (t->phase == TouchPhase::Began) return false;
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            t->phase =
                e.kind == InputEventKind::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled;
            if (t->fingerId == s.primaryFinger)
                s.pointerCanceled = e.kind == InputEventKind::TouchCanceled;
            return true;
        default:
            return true;
    }
}

// False means the caller must hold the event back. Codes out of range are dropped with true, which
// lets HoldBack use the code as an index without checking it again.
bool Process(const InputEvent& e) {
    State& s = gState;
    switch (e.kind) {
        case InputEventKind::TouchBegan:
        case InputEventKind::TouchMoved:
        case InputEventKind::TouchEnded:
        case InputEventKind::TouchCanceled:
            return ProcessTouch(e);
        case InputEventKind::ButtonDown:
        case InputEventKind::ButtonUp: {
            if (e.code < 0 || e.code >= Input::kMouseButtons) return true;
            auto b = static_cast<size_t>(e.code);
            if (e.kind == InputEventKind::ButtonUp) return s.buttons.Release(b);
            // Read before Press, which sets the bit itself.
            const bool wasHeld = s.buttons.held[b];
            if (!s.buttons.Press(b)) return false;
            // A new press of the primary pointer is a new gesture, whatever ended the last.
            if (b == 0 && !wasHeld) s.pointerCanceled = false;
            return true;
        }
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp: {
            if (e.code <= 0 || e.code >= kKeyCount) return true;
            auto k = static_cast<size_t>(e.code);
            return e.kind == InputEventKind::KeyDown ? s.keys.Press(k) : s.keys.Release(k);
        }
        case InputEventKind::PadButtonDown:
        case InputEventKind::PadButtonUp: {
            if (e.code < 0 || e.code >= kPadButtonCount) return true;
            auto b = static_cast<size_t>(e.code);
            return e.kind == InputEventKind::PadButtonDown ? s.padButtons.Press(b)
                                                           : s.padButtons.Release(b);
        }
        case InputEventKind::Background:
            // The world is told by the program (AppLifecycle); Input keeps nothing of it.
            return true;
        case InputEventKind::PadAxis:
            // An axis is a level, not an edge: nothing of it needs holding back.
            if (e.code >= 0 && e.code < kPadAxisCount)
                s.padAxes[static_cast<size_t>(e.code)] = e.position.x;
            return true;
    }
    return true;
}

// Takes only events that Process refused. Axis and Background events are never refused, so the
// default branch sees touches alone.
void HoldBack(const InputEvent& e) {
    State& s = gState;
    switch (e.kind) {
        case InputEventKind::ButtonDown:
        case InputEventKind::ButtonUp:
            s.buttons.blocked[static_cast<size_t>(e.code)] = true;
            break;
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            s.keys.blocked[static_cast<size_t>(e.code)] = true;
            break;
        case InputEventKind::PadButtonDown:
        case InputEventKind::PadButtonUp:
            s.padButtons.blocked[static_cast<size_t>(e.code)] = true;
            break;
        default:
            if (!FingerBlocked(e.code) && s.blockedFingerCount < kMaxCarried)
                s.blockedFingers[static_cast<size_t>(s.blockedFingerCount++)] = e.code;
            break;
    }
    int& n = s.carriedCount[static_cast<size_t>(s.carryInto)];
    if (n < kMaxCarried) s.carried[static_cast<size_t>(s.carryInto)][static_cast<size_t>(n++)] = e;
}

// Press, release and press of one key in a single frame spread over three: the first frame takes
// the press, the second the release, the third the last press.
void Handle(const InputEvent& e) {
    if (!Process(e)) HoldBack(e);
}

}  // namespace

int Input::touchCount() {
    return gState.touchCount;
}

int Input::primaryFinger() {
    return gState.primaryFinger;
}

bool Input::pointerCanceled() {
    return gState.pointerCanceled;
}

// The reference points into gState, so the next Apply or Reset changes what it shows; copy the
// touch to keep it longer.
const InputTouch& Input::GetTouch(int i) {
    if (i < 0 || i >= gState.touchCount) return kNoTouch;
    return gState.touches[static_cast<size_t>(i)];
}

glm::vec3 Input::mousePosition() {
    return {gState.mouse.x, gState.mouse.y, 0.0f};
}

bool Input::GetMouseButton(int b) {
    // A negative button turns into a huge size_t and fails the range check, so it reads as not
    // pressed.
    return gState.buttons.IsHeld(static_cast<size_t>(b));
}
bool Input::GetMouseButtonDown(int b) {
    return gState.buttons.IsDown(static_cast<size_t>(b));
}
bool Input::GetMouseButtonUp(int b) {
    return gState.buttons.IsUp(static_cast<size_t>(b));
}

bool Input::GetKey(Key k) {
    return gState.keys.IsHeld(static_cast<size_t>(k));
}
bool Input::GetKeyDown(Key k) {
    return gState.keys.IsDown(static_cast<size_t>(k));
}
bool Input::GetKeyUp(Key k) {
    return gState.keys.IsUp(static_cast<size_t>(k));
}
bool Input::GetBackKeyDown() {
    return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back);
}

bool Input::GetPadButton(PadButton b) {
    return gState.padButtons.IsHeld(static_cast<size_t>(b));
}
bool Input::GetPadButtonDown(PadButton b) {
    return gState.padButtons.IsDown(static_cast<size_t>(b));
}
bool Input::GetPadButtonUp(PadButton b) {
    return gState.padButtons.IsUp(static_cast<size_t>(b));
}
float Input::GetPadAxis(PadAxis a) {
    auto i = static_cast<size_t>(a);
    return i < static_cast<size_t>(kPadAxisCount) ? gState.padAxes[i] : 0.0f;
}

int Input::screenWidth() {
    return gState.screen.width;
}
int Input::screenHeight() {
    return gState.screen.height;
}
float Input::dpi() {
    return gState.screen.dpi;
}
int64_t Input::frameNumber() {
    return gState.frame;
}

// Call once per frame, before the getters are read: a second call would clear the edges of the
// first.
void Input::Apply(const InputFrame& frame) {
    State& s = gState;
    int kept = 0;
    for (int i = 0; i < s.touchCount; ++i) {
        InputTouch t = s.touches[static_cast<size_t>(i)];
        // A finished touch stays readable for the frame it ended in and leaves the list here. The
        // primary finger's id goes with it, while pointerCanceled stays until the next gesture
        // starts.
        if (Finished(t.phase)) {
            if (t.fingerId == s.primaryFinger) s.primaryFinger = -1;
            continue;
        }
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
        // `kept` never passes `i`, so closing the gaps in place overwrites no touch still to be
        // read.
        s.touches[static_cast<size_t>(kept++)] = t;
    }
    s.touchCount = kept;
    // The blocks are lifted before the replay below; otherwise the carried events would be refused
    // again by their own marks.
    s.blockedFingerCount = 0;
    s.keys.BeginFrame();
    s.buttons.BeginFrame();
    s.padButtons.BeginFrame();

    const auto from = static_cast<size_t>(s.carryInto);
    // After the flip, an event refused again goes to the other buffer, not the one being read.
    s.carryInto ^= 1;
    s.carriedCount[static_cast<size_t>(s.carryInto)] = 0;
    // Carried events go before the new ones because they are older. One that is refused again
    // blocks its finger or switch, so the new events queue up behind it.
    for (int i = 0; i < s.carriedCount[from]; ++i)
        Handle(s.carried[from][static_cast<size_t>(i)]);
    s.carriedCount[from] = 0;
    for (const InputEvent& e : frame.events())
        Handle(e);

    // The pointer is a plain value and is never held back: a button event carried over is seen
    // with the pointer position of the frame that finally takes it.
    s.mouse = frame.mousePosition;
    s.screen = frame.screen;
    s.frame = frame.number;
}

// Held switches are simply forgotten, without an up edge.
void Input::Reset() {
    gState = State{};
}

}  // namespace engine
