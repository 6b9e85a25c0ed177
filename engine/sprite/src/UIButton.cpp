#include "engine/sprite/UIButton.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/sprite/UICamera.h"

namespace engine {
namespace {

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

}  // namespace

bool UIButton::Contains(glm::vec2 point) {
    Sprite* sprite = gameObject()->GetComponent<Sprite>();
    glm::vec2 extent = size;
    glm::vec2 pivot{0.5f};
    glm::vec2 spriteScale{1.0f};
    if (sprite) {
        pivot = sprite->pivot;
        // The held look scales the sprite; the rectangle keeps its resting size.
        spriteScale = mLookApplied ? glm::vec2(mSavedScale) : glm::vec2(sprite->scale);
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
    const float x0 = c.x - pivot.x * s.x, y1 = c.y + pivot.y * s.y;
    const float x1 = x0 + s.x, y0 = y1 - s.y;
    return point.x >= std::min(x0, x1) && point.x <= std::max(x0, x1) &&
           point.y >= std::min(y0, y1) && point.y <= std::max(y0, y1);
}

void UIButton::Send(const std::string& message, Name& cache) {
    if (message.empty()) return;
    if (!cache.set || cache.interned != message) {
        cache.interned = message;
        cache.id = InternMessage(message);
        cache.set = true;
    }
    GameObject* to = target.isSet() ? target.Get() : gameObject();
    if (to) to->SendMessage(cache.id);
}

void UIButton::SetLook(bool pressed) {
    Sprite* sprite = gameObject()->GetComponent<Sprite>();
    if (!sprite || pressed == mLookApplied) return;
    if (pressed) {
        mSavedColor = sprite->color;
        mSavedScale = sprite->scale;
        sprite->color = mSavedColor * pressedColor;
        sprite->scale = mSavedScale * pressedScale;
    } else {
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

void UIButton::OnDisable() {
    End();
}

void UIButton::Update() {
    const Space sp = CurrentSpace();
    auto toSpace = [&](glm::vec2 px) { return UICamera::ScreenToSpace(px, sp.screen, sp.native); };

    if (mSource == Source::None) {
        // The desktop's left button also arrives as finger 0, so a touch takes the press first.
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Input::Touch& t = Input::GetTouch(i);
            if (t.phase == TouchPhase::Began && Contains(toSpace(t.position))) {
                mSource = Source::Touch;
                mFinger = t.fingerId;
                break;
            }
        }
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
        if (!found || found->phase == TouchPhase::Canceled) {
            cancelled = true;
        } else {
            where = found->position;
            released = found->phase == TouchPhase::Ended;
        }
    } else {
        where = glm::vec2(Input::mousePosition());
        released = Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0);
    }
    if (cancelled) {
        End();
        return;
    }
    mOver = Contains(toSpace(where));
    if (released) {
        const bool over = mOver;
        End();
        if (over) Send(releaseMessage, mRelease);
        return;
    }
    SetLook(mOver);
    mHeldTime += Time::unscaledDeltaTime();
    if (mOver && !repeatMessage.empty() && mHeldTime >= mNextRepeat) {
        // At most one repeat a frame: a long frame does not burst.
        const float step = repeatInterval > 0.0f ? repeatInterval : 0.0f;
        while (mNextRepeat <= mHeldTime && step > 0.0f)
            mNextRepeat += step;
        if (step <= 0.0f) mNextRepeat = mHeldTime;
        Send(repeatMessage, mRepeat);
    }
}

}  // namespace engine
