/*
 * Turns raw platform events into the input events and pointer position of the current frame,
 * mFrame. Add converts positions to pixels counted from the bottom left, drops events that change
 * no held state, and appends the rest through Emit. A pressed mouse also acts as a touch, and a
 * lone finger also acts as mouse button 0; mOwner records which of them holds that button. Held
 * state lives here rather than in the frame, so it carries over BeginFrame until a release or a
 * loss of focus.
 */
#include "engine/input/PlatformInput.h"

namespace engine {

void PlatformInput::SetScreen(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight,
                              float dpi) {
    // A size of zero or less becomes 1, so the last pixel row, height - 1, is never negative.
    mFrame.screen = {pixelWidth > 0 ? pixelWidth : 1, pixelHeight > 0 ? pixelHeight : 1,
                     dpi > 0.0f ? dpi : InputScreen{}.dpi};
    // Without a usable window size, mouse positions count as pixels already (scale 1). This reads
    // the screen size stored just above, so the order matters.
    mWindowWidth = windowWidth > 0 ? windowWidth : mFrame.screen.width;
    mWindowHeight = windowHeight > 0 ? windowHeight : mFrame.screen.height;
}

void PlatformInput::BeginFrame(int64_t number) {
    mFrame.BeginNext(number);
}

glm::vec2 PlatformInput::MouseToPixels(glm::vec2 p) const {
    // Window units may be larger than pixels: with an 800x600 window on 1600x1200 pixels the scale
    // is 2, and (100, 0) at the top becomes (200, 1199).
    const float sx = static_cast<float>(mFrame.screen.width) / static_cast<float>(mWindowWidth);
    const float sy = static_cast<float>(mFrame.screen.height) / static_cast<float>(mWindowHeight);
    // The row under the pointer, counted from the bottom.
    return {p.x * sx, static_cast<float>(mFrame.screen.height - 1) - p.y * sy};
}

glm::vec2 PlatformInput::FingerToPixels(glm::vec2 p) const {
    // Finger positions are fractions of the screen with y going down: (0.25, 0.25) on 1000x800
    // gives (250, 600).
    return {p.x * static_cast<float>(mFrame.screen.width),
            (1.0f - p.y) * static_cast<float>(mFrame.screen.height)};
}

int32_t PlatformInput::FreeFingerId() const {
    // Takes the lowest id held by neither the mouse nor a finger, so released ids are used again:
    // with 0 and 2 held the result is 1.
    for (int32_t id = 0; id < Input::kMaxTouches; ++id) {
        bool used = id == mMouseFinger;
        for (int i = 0; i < mFingerCount && !used; ++i)
            used = mFingers[static_cast<size_t>(i)].fingerId == id;
        if (!used) return id;
    }
    return -1;
}

// The result points into mFingers, so it stops naming this finger once FingerUp fills the slot
// with another.
PlatformInput::Finger* PlatformInput::FindFinger(int64_t platformId) {
    for (int i = 0; i < mFingerCount; ++i)
        if (mFingers[static_cast<size_t>(i)].platformId == platformId)
            return &mFingers[static_cast<size_t>(i)];
    return nullptr;
}

void PlatformInput::Emit(InputEventKind kind, int32_t code, glm::vec2 position) {
    mFrame.Add({kind, code, position});
}

void PlatformInput::MouseButton(int button, bool down, glm::vec2 position) {
    // The pointer moves even when the button number is out of range and the press itself is
    // ignored.
    mFrame.mousePosition = position;
    if (button < 0 || button >= Input::kMouseButtons) return;
    if (button != 0) {
        if (mButtons[static_cast<size_t>(button)] == down) return;
        mButtons[static_cast<size_t>(button)] = down;
        Emit(down ? InputEventKind::ButtonDown : InputEventKind::ButtonUp, button);
        return;
    }
    if (down) {
        // A repeated press finds the touch already begun and starts no second one. With no id free
        // the touch is left out, but button 0 can still go down.
        if (mMouseFinger < 0) {
            mMouseFinger = FreeFingerId();
            if (mMouseFinger >= 0) Emit(InputEventKind::TouchBegan, mMouseFinger, position);
        }
        // If a finger already holds button 0, the mouse adds its touch but no second ButtonDown.
        if (mOwner == Owner::None) {
            mOwner = Owner::Mouse;
            Emit(InputEventKind::ButtonDown, 0);
        }
    } else {
        if (mMouseFinger >= 0) Emit(InputEventKind::TouchEnded, mMouseFinger, position);
        mMouseFinger = -1;
        // Releasing the mouse must not lift a button that a finger holds.
        if (mOwner == Owner::Mouse) {
            mOwner = Owner::None;
            Emit(InputEventKind::ButtonUp, 0);
        }
    }
}

void PlatformInput::FingerDown(int64_t platformId, glm::vec2 position) {
    if (FindFinger(platformId)) return;
    const int32_t id = FreeFingerId();
    // The mouse's touch uses up an id too, so while it lasts there is room for one finger fewer.
    if (id < 0 || mFingerCount == Input::kMaxTouches) return;
    mFingers[static_cast<size_t>(mFingerCount++)] = {platformId, id, position};
    Emit(InputEventKind::TouchBegan, id, position);
    // A touch screen has no mouse: its first finger is the pointer that mouse-style code reads.
    if (mOwner == Owner::None && mFingerCount == 1 && mMouseFinger < 0) {
        // A finger gets the button only when it is the sole one down. If A and B are down, A lifts
        // and C lands, the count is 2 and C stays a plain touch.
        mOwner = Owner::Finger;
        mOwnerFinger = platformId;
        mFrame.mousePosition = position;
        Emit(InputEventKind::ButtonDown, 0);
    }
}

void PlatformInput::FingerUp(int64_t platformId, glm::vec2 position) {
    Finger* f = FindFinger(platformId);
    if (!f) return;
    // Must come before the slot is refilled with the last finger, after which f names a different
    // one. The owner test below therefore compares platformId, not f.
    Emit(InputEventKind::TouchEnded, f->fingerId, position);
    *f = mFingers[static_cast<size_t>(--mFingerCount)];
    if (mOwner == Owner::Finger && mOwnerFinger == platformId) {
        mOwner = Owner::None;
        mFrame.mousePosition = position;
        Emit(InputEventKind::ButtonUp, 0);
    }
}

// Reports the end of all that is held, then clears it. Each event is emitted before its state is
// reset, because the loops read that state. The real releases that may arrive later find nothing
// held and emit nothing.
void PlatformInput::ReleaseEverything() {
    for (int i = 0; i < mFingerCount; ++i)
        Emit(InputEventKind::TouchCanceled, mFingers[static_cast<size_t>(i)].fingerId,
             mFingers[static_cast<size_t>(i)].position);
    mFingerCount = 0;
    if (mMouseFinger >= 0) Emit(InputEventKind::TouchCanceled, mMouseFinger, mFrame.mousePosition);
    mMouseFinger = -1;
    // Button 0 is tracked by mOwner and not in mButtons, which is why the loop below starts at 1.
    if (mOwner != Owner::None) Emit(InputEventKind::ButtonUp, 0);
    mOwner = Owner::None;
    for (int b = 1; b < Input::kMouseButtons; ++b)
        if (mButtons[static_cast<size_t>(b)]) Emit(InputEventKind::ButtonUp, b);
    mButtons.reset();
    for (int k = 1; k < kKeyCount; ++k)
        if (mKeys[static_cast<size_t>(k)]) Emit(InputEventKind::KeyUp, k);
    mKeys.reset();
    for (int b = 0; b < kPadButtonCount; ++b)
        if (mPadButtons[static_cast<size_t>(b)]) Emit(InputEventKind::PadButtonUp, b);
    mPadButtons.reset();
    for (int a = 0; a < kPadAxisCount; ++a)
        if (mPadAxes[static_cast<size_t>(a)] != 0.0f) Emit(InputEventKind::PadAxis, a);
    mPadAxes.fill(0.0f);
}

void PlatformInput::Add(const Event& e) {
    using Kind = Event::Kind;
    switch (e.kind) {
        case Kind::MouseMove:
            mFrame.mousePosition = MouseToPixels(e.position);
            // The mouse's touch exists only between press and release; a plain hover moves just
            // the pointer.
            if (mMouseFinger >= 0)
                Emit(InputEventKind::TouchMoved, mMouseFinger, mFrame.mousePosition);
            break;
        case Kind::MouseDown:
        case Kind::MouseUp:
            MouseButton(static_cast<int>(e.id), e.kind == Kind::MouseDown,
                        MouseToPixels(e.position));
            break;
        case Kind::FingerDown:
            FingerDown(e.id, FingerToPixels(e.position));
            break;
        case Kind::FingerMove:
            if (Finger* f = FindFinger(e.id)) {
                // Kept so that ReleaseEverything can cancel the touch at its last known place.
                f->position = FingerToPixels(e.position);
                Emit(InputEventKind::TouchMoved, f->fingerId, f->position);
                if (mOwner == Owner::Finger && mOwnerFinger == e.id)
                    mFrame.mousePosition = f->position;
            }
            break;
        case Kind::FingerUp:
            FingerUp(e.id, FingerToPixels(e.position));
            break;
        case Kind::KeyDown:
        case Kind::KeyUp: {
            // Key 0 means no key and is refused, while pad buttons and axes count from 0.
            if (e.id <= 0 || e.id >= kKeyCount) break;
            auto k = static_cast<size_t>(e.id);
            const bool down = e.kind == Kind::KeyDown;
            // Held keys repeat on most platforms; a repeat is no new press.
            if (mKeys[k] == down) break;
            mKeys[k] = down;
            Emit(down ? InputEventKind::KeyDown : InputEventKind::KeyUp, static_cast<int32_t>(k));
            break;
        }
        case Kind::PadButtonDown:
        case Kind::PadButtonUp: {
            if (e.id < 0 || e.id >= kPadButtonCount) break;
            auto b = static_cast<size_t>(e.id);
            const bool down = e.kind == Kind::PadButtonDown;
            if (mPadButtons[b] == down) break;
            mPadButtons[b] = down;
            Emit(down ? InputEventKind::PadButtonDown : InputEventKind::PadButtonUp,
                 static_cast<int32_t>(b));
            break;
        }
        case Kind::PadAxis: {
            if (e.id < 0 || e.id >= kPadAxisCount) break;
            auto a = static_cast<size_t>(e.id);
            // Only a changed value is reported, and it travels in the x of the event's position.
            if (mPadAxes[a] == e.position.x) break;
            mPadAxes[a] = e.position.x;
            Emit(InputEventKind::PadAxis, static_cast<int32_t>(a), glm::vec2(e.position.x, 0.0f));
            break;
        }
        case Kind::FocusLost:
            ReleaseEverything();
            break;
        case Kind::Background:
            // Any nonzero id becomes code 1. Held input is not released here, only on FocusLost.
            Emit(InputEventKind::Background, e.id != 0 ? 1 : 0);
            break;
    }
}

}  // namespace engine
