/*
 * Turns touches, the mouse and hotkeys into press, release and repeat messages to a game object.
 * Update works as a small state machine: while no source holds the button it looks for a new
 * press, and from the next frame on it follows that one finger or mouse button until release or
 * cancellation. The hit test, the pressed look and the message cache serve both phases. End brings
 * the button back to rest, and disabling it runs End too.
 */
#include "engine/sprite/UIButton.h"

#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"

namespace engine {
namespace {

// What is needed to carry screen pixels into the camera's space and to pick the page scale, read
// afresh on each call.
struct Space {
    glm::vec2 native, screen;
    int pageScale;
};
Space CurrentSpace() {
    const UICamera* cam = UICamera::current();
    const glm::vec2 native = cam ? cam->nativeResolution : UICamera::kDefaultNative;
    return {native,
            {static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())},
            SpriteCollection::ScaleFor(UICamera::TargetFor(native), native)};
}

// The pad's buttons by the names a scene gives them.
int PadButtonFromName(const std::string& name) {
    static constexpr std::pair<const char*, PadButton> kNames[] = {
        {"south", PadButton::South},
        {"east", PadButton::East},
        {"west", PadButton::West},
        {"north", PadButton::North},
        {"back", PadButton::Back},
        {"start", PadButton::Start},
        {"leftshoulder", PadButton::LeftShoulder},
        {"rightshoulder", PadButton::RightShoulder},
        {"dpadup", PadButton::DPadUp},
        {"dpaddown", PadButton::DPadDown},
        {"dpadleft", PadButton::DPadLeft},
        {"dpadright", PadButton::DPadRight}};
    for (const auto& [n, b] : kNames)
        if (name == n) return static_cast<int>(b);
    // Stands for no button, and HotkeyDown then skips the pad.
    return -1;
}

}  // namespace

// A button without a sprite counts as navigable, since it may be only a touch area.
bool UIButton::Navigable() const {
    if (!isActiveAndEnabled()) return false;
    const Sprite* sprite = gameObject()->GetComponent<Sprite>();
    return !sprite || sprite->visible;
}

// A whole click at once, without the pressed look or a hold.
void UIButton::Click() {
    Send(pressMessage, mPress);
    Send(releaseMessage, mRelease);
}

// The names are parsed again only when their text changes, so polling each frame costs two string
// comparisons.
bool UIButton::HotkeyDown() {
    if (mKeyText != key) {
        mKeyText = key;
        mKey = static_cast<int>(key.empty() ? Key::None : KeyFromName(key));
    }
    if (mPadText != padButton) {
        mPadText = padButton;
        mPad = padButton.empty() ? -1 : PadButtonFromName(padButton);
    }
    return (mKey != static_cast<int>(Key::None) && Input::GetKeyDown(static_cast<Key>(mKey))) ||
           (mPad >= 0 && Input::GetPadButtonDown(static_cast<PadButton>(mPad)));
}

bool UIButton::Contains(glm::vec2 point) {
    glm::vec2 c{0.0f}, s{0.0f};
    if (!Rect(c, s)) return false;
    // The extents are made positive because a mirrored object has a negative scale. The edges
    // count as inside.
    return std::abs(point.x - c.x) <= 0.5f * std::abs(s.x) &&
           std::abs(point.y - c.y) <= 0.5f * std::abs(s.y);
}

// Gives an axis-aligned rectangle in the camera's space, or false when it has no area. With size
// 100 by 50, unit scale, pivot (0, 0) and position (10, 20), the centre is (60, -5).
bool UIButton::Rect(glm::vec2& centre, glm::vec2& extentOut) {
    Sprite* sprite = gameObject()->GetComponent<Sprite>();
    glm::vec2 extent = size;
    glm::vec2 pivot{0.5f};
    glm::vec2 spriteScale{1.0f};
    if (sprite) {
        pivot = sprite->pivot;
        // The held look scales the sprite; the rectangle keeps its resting size.
        spriteScale = mLookApplied ? glm::vec2(mSavedScale) : glm::vec2(sprite->scale);
        // Both components of size must be positive to be used; otherwise the sprite's current
        // frame sets the extent.
        if (extent.x <= 0.0f || extent.y <= 0.0f) {
            const SpriteFrame* f = sprite->Resolve(CurrentSpace().pageScale);
            extent = f ? sprite->DesignSize(*f) : glm::vec2(0.0f);
        }
    }
    const glm::vec3 lossy = transform().lossyScale();
    const glm::vec2 s = extent * spriteScale * glm::vec2(lossy);
    if (s.x == 0.0f || s.y == 0.0f) return false;
    const glm::vec3 c = transform().position();
    // Pivot from the top-left corner; y up in the camera's space.
    centre = {c.x + (0.5f - pivot.x) * s.x, c.y - (0.5f - pivot.y) * s.y};
    extentOut = s;
    return true;
}

void UIButton::Send(const std::string& message, Name& cache) {
    if (message.empty()) return;
    // Interning happens once per text; a message changed at run time is noticed by the comparison.
    if (!cache.set || cache.interned != message) {
        cache.interned = message;
        cache.id = InternMessage(message);
        cache.set = true;
    }
    // The button's own object is the fallback only when no target is set. A set target that yields
    // null gets no message.
    GameObject* to = target.isSet() ? target.Get() : gameObject();
    if (to) to->SendMessage(cache.id);
}

void UIButton::SetLook(bool pressed) {
    Sprite* sprite = gameObject()->GetComponent<Sprite>();
    // The second test is essential: a repeated press would save the already pressed look as the
    // resting one, and a pressedScale of 0.9 would shrink to 0.81.
    if (!sprite || pressed == mLookApplied) return;
    if (pressed) {
        mSavedColor = sprite->color;
        mSavedScale = sprite->scale;
        sprite->color = mSavedColor * pressedColor;
        sprite->scale = mSavedScale * pressedScale;
    } else {
        // Puts back the values saved at the press, so changes made to the sprite's colour or scale
        // during the hold are overwritten.
        sprite->color = mSavedColor;
        sprite->scale = mSavedScale;
    }
    mLookApplied = pressed;
}

void UIButton::End() {
    SetLook(false);
    mSource = Source::None;
    mOver = false;
}

static EnabledList<UIButton>& EnabledButtons() {
    static auto* list = new EnabledList<UIButton>();
    return *list;
}

void UIButton::OnEnable() {
    EnabledButtons().Add(this, mEnabledSlot);
}

// A press under way ends without a release message.
void UIButton::OnDisable() {
    EnabledButtons().Remove(mEnabledSlot);
    End();
}

const std::vector<UIButton*>& UIButton::allEnabled() {
    return EnabledButtons().items();
}

void UIButton::Update() {
    const Space sp = CurrentSpace();
    auto toSpace = [&](glm::vec2 px) { return UICamera::ScreenToSpace(px, sp.screen, sp.native); };

    // The focus scope and the hotkeys are checked only here, so a press already held goes on when
    // a modal scope opens.
    if (mSource == Source::None) {
        // A window over the screen (a modal focus scope) keeps the buttons behind it quiet.
        if (!UIFocusScope::Admits(*this)) return;
        if (HotkeyDown()) {
            Click();
            return;
        }
        // The desktop's left button also arrives as finger 0, so a touch takes the press first.
        // Only the first finger down presses: a finger that joins it (the thumb of the hand
        // that flicks, a palm on the screen's edge) is no aim at a button.
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Input::Touch& t = Input::GetTouch(i);
            if (t.phase == TouchPhase::Began && t.fingerId == Input::primaryFinger() &&
                Contains(toSpace(t.position))) {
                mSource = Source::Touch;
                mFinger = t.fingerId;
                break;
            }
        }
        // The touch count test keeps a touch that missed the button, or was not the primary
        // finger, from pressing it as a mouse click.
        if (mSource == Source::None && Input::touchCount() == 0 && Input::GetMouseButtonDown(0) &&
            Contains(toSpace(glm::vec2(Input::mousePosition()))))
            mSource = Source::Mouse;
        if (mSource == Source::None) return;
        mOver = true;
        mHeldTime = 0.0f;
        mNextRepeat = repeatDelay;
        SetLook(true);
        Send(pressMessage, mPress);
        return;
    }

    bool released = false, cancelled = false;
    glm::vec2 where{0.0f};
    if (mSource == Source::Touch) {
        const Input::Touch* found = nullptr;
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == mFinger) found = &Input::GetTouch(i);
        // A finger that has vanished from the list is treated like a cancelled one, so no release
        // is sent.
        if (!found || found->phase == TouchPhase::Canceled) {
            cancelled = true;
        } else {
            where = found->position;
            released = found->phase == TouchPhase::Ended;
        }
    } else {
        where = glm::vec2(Input::mousePosition());
        // The second test ends the hold even if the frame with the button's up event was missed.
        released = Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0);
    }
    if (cancelled) {
        End();
        return;
    }
    mOver = Contains(toSpace(where));
    if (released) {
        // End clears mOver, so it is copied first. The message goes out last and its handler finds
        // the button at rest.
        const bool over = mOver;
        End();
        if (over) Send(releaseMessage, mRelease);
        return;
    }
    // Sliding off restores the resting look and sliding back applies the pressed one, while the
    // hold itself continues.
    SetLook(mOver);
    // Unscaled time keeps repeats running when the game's time scale is zero. The hold also counts
    // while the pointer is off the button.
    mHeldTime += Time::unscaledDeltaTime();
    if (mOver && !repeatMessage.empty() && mHeldTime >= mNextRepeat) {
        // At most one repeat a frame: a long frame does not burst.
        const float step = repeatInterval > 0.0f ? repeatInterval : 0.0f;
        // Skips the repeats that were missed: held for 0.95 with the next due at 0.5 and a step of
        // 0.2, it moves to 0.7, 0.9 and 1.1, and one message is sent.
        while (mNextRepeat <= mHeldTime && step > 0.0f)
            mNextRepeat += step;
        // Without an interval the next repeat is due at once, so one goes out each frame.
        if (step <= 0.0f) mNextRepeat = mHeldTime;
        Send(repeatMessage, mRepeat);
    }
}

}  // namespace engine
