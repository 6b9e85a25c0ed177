/*
 * Lets keys and a pad move focus between the buttons under a scope's object, click the focused one
 * and send a cancel message. Enabled scopes share a list and a rising serial, and the newest one
 * that takes keys is the one whose Update acts. Update picks or moves the focus using a freshly
 * collected, sorted button list, and LateUpdate then lays the frame sprite over the result. A
 * shared frame stamp records that the back key was used, so other listeners can leave it alone.
 */
#include "engine/sprite/UIFocusScope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UIButton.h"

namespace engine {
namespace {

EnabledList<UIFocusScope>& List() {
    static auto* list = new EnabledList<UIFocusScope>();
    return *list;
}
// Raised each time a scope is enabled, so the highest serial belongs to the one opened last;
// re-enabling an old scope brings it to the top.
uint64_t sNextSerial = 0;
int64_t sBackTakenFrame = -1;

glm::vec2 Centre(UIButton& b) {
    glm::vec2 c{0.0f}, s{0.0f};
    b.Rect(c, s);
    return c;
}

bool KeyOrPad(Key k, PadButton p) {
    return Input::GetKeyDown(k) || Input::GetPadButtonDown(p);
}

}  // namespace

void UIFocusScope::ResetState() {
    sNextSerial = 0;
    sBackTakenFrame = -1;
}

UIFocusScope* UIFocusScope::top() {
    UIFocusScope* best = nullptr;
    for (UIFocusScope* s : List().items())
        if (s->takesKeys && (!best || s->mSerial > best->mSerial)) best = s;
    return best;
}

// Looks at modal scopes whether or not they take keys, so a modal scope still shuts out other
// buttons when a newer non-modal one lies over it. With no modal scope enabled, every button is
// admitted.
bool UIFocusScope::Admits(const UIButton& button) {
    const UIFocusScope* newest = nullptr;
    for (const UIFocusScope* s : List().items())
        if (s->modal && (!newest || s->mSerial > newest->mSerial)) newest = s;
    return !newest || newest->Contains(button);
}

// True for as long as a scope that takes keys is open, even before it has handled the key; the
// stamp covers the rest of the frame in which it closed.
bool UIFocusScope::BackKeyTaken() {
    return top() != nullptr || sBackTakenFrame == Time::frameCount();
}

bool UIFocusScope::Contains(const UIButton& button) const {
    for (const Transform* t = &button.transform(); t; t = t->parent())
        if (t == &transform()) return true;
    return false;
}

UIButton* UIFocusScope::focused() const {
    UIButton* b = mFocused.Get();
    return b && b->Navigable() ? b : nullptr;
}

// A null button also counts as a choice, which keeps Update from picking a first focus until a
// navigation or press key arrives.
void UIFocusScope::Focus(UIButton* button) {
    mFocused = Ref<UIButton>(button);
    mFocusChosen = true;
}

void UIFocusScope::OnEnable() {
    List().Add(this, mEnabledSlot);
    mSerial = ++sNextSerial;
    mOpenedFrame = Time::frameCount();
    mFocusChosen = false;
    mFocused.Reset();
}

void UIFocusScope::OnDisable() {
    List().Remove(mEnabledSlot);
    // A scope that closes on the back key (whoever closed it) keeps that key from the rest of
    // the frame's listeners.
    if (Input::GetBackKeyDown() || Input::GetPadButtonDown(PadButton::East))
        sBackTakenFrame = Time::frameCount();
    if (GameObject* f = focusFrame.Get())
        if (Sprite* s = f->GetComponent<Sprite>()) s->visible = false;
}

void UIFocusScope::CollectButtons() {
    mButtons.clear();
    gameObject()->GetComponentsInChildren(mButtons);
    mButtons.erase(std::remove_if(mButtons.begin(), mButtons.end(),
                                  [](UIButton* b) { return !b->focusable || !b->Navigable(); }),
                   mButtons.end());
    // Reading order: rows from the top (y points up), then left to right; buttons within a few
    // pixels of height count as one row.
    std::stable_sort(mButtons.begin(), mButtons.end(), [](UIButton* a, UIButton* b) {
        const glm::vec2 ca = Centre(*a), cb = Centre(*b);
        if (std::abs(ca.y - cb.y) > 8.0f) return ca.y > cb.y;
        return ca.x < cb.x;
    });
}

void UIFocusScope::Step(int direction) {
    if (mButtons.empty()) return;
    const auto it = std::find(mButtons.begin(), mButtons.end(), focused());
    // With nothing focused the search looks for null and fails, so stepping enters the list at its
    // near end.
    if (it == mButtons.end()) {
        Focus(direction > 0 ? mButtons.front() : mButtons.back());
        return;
    }
    const int n = static_cast<int>(mButtons.size());
    const int i = static_cast<int>(it - mButtons.begin());
    // Adding n before the second remainder keeps the index from going negative: with 4 buttons,
    // stepping -1 from 0 gives (-1 + 4) % 4 = 3.
    Focus(mButtons[static_cast<size_t>(((i + direction) % n + n) % n)]);
}

void UIFocusScope::Move(glm::vec2 direction) {
    UIButton* from = focused();
    if (!from) {
        Step(1);
        return;
    }
    const glm::vec2 c0 = Centre(*from);
    UIButton* best = nullptr;
    float bestScore = 0.0f;
    for (UIButton* b : mButtons) {
        if (b == from) continue;
        const glm::vec2 d = Centre(*b) - c0;
        const float along = glm::dot(d, direction);
        // Drops buttons that lie behind or level with the current one; the direction must have
        // unit length for this to be a distance.
        if (along <= 1.0f) continue;
        // Nearest along the direction, and well off the line counts as farther.
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // A button 100 straight ahead scores 100, while one 60 ahead and 30 to the side scores 120
        // and loses.
        const float score = along + 2.0f * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) Focus(best);
}

void UIFocusScope::Update() {
    if (top() != this) return;
    // The key that opened the scope does not act inside it.
    if (Time::frameCount() == mOpenedFrame) return;
    const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
    const bool tab = Input::GetKeyDown(Key::Tab);
    const bool up = KeyOrPad(Key::UpArrow, PadButton::DPadUp);
    const bool down = KeyOrPad(Key::DownArrow, PadButton::DPadDown);
    const bool left = KeyOrPad(Key::LeftArrow, PadButton::DPadLeft);
    const bool right = KeyOrPad(Key::RightArrow, PadButton::DPadRight);
    const bool press = Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space) ||
                       Input::GetPadButtonDown(PadButton::South);
    const bool back = Input::GetBackKeyDown() || Input::GetPadButtonDown(PadButton::East);
    const bool anyKey = tab || up || down || left || right || press;

    // Before the first choice this runs without a key, and repeats each frame until some button
    // can take focus. Once a choice was made, a lost focus is replaced only when a key asks for
    // it.
    if ((!mFocusChosen || !focused()) && (anyKey || !mFocusChosen)) {
        CollectButtons();
        UIButton* first = nullptr;
        if (GameObject* f = firstFocus.Get()) first = f->GetComponent<UIButton>();
        if (first && first->Navigable() && first->focusable)
            Focus(first);
        else if (!mButtons.empty())
            Focus(mButtons.front());
        // Choosing the first focus takes no key: the arrow that finds nothing focused lands on
        // the first button rather than skipping past it.
        if (anyKey && !press) return;
    }
    if (tab || up || down || left || right) {
        CollectButtons();
        if (tab)
            Step(shift ? -1 : 1);
        else
            Move(up     ? glm::vec2(0, 1)
                 : down ? glm::vec2(0, -1)
                 : left ? glm::vec2(-1, 0)
                        : glm::vec2(1, 0));
    }
    if (press) {
        if (UIButton* b = focused()) b->Click();
    }
    if (back && !cancelMessage.empty()) {
        // Stamped before the message goes out, so anything the receiver runs already sees the key
        // as taken.
        sBackTakenFrame = Time::frameCount();
        if (mCancelInterned != cancelMessage) {
            mCancelInterned = cancelMessage;
            mCancelId = InternMessage(cancelMessage);
        }
        // A target that was set but no longer exists gets nothing; the message does not fall back
        // to this object.
        GameObject* to = target.isSet() ? target.Get() : gameObject();
        if (to) to->SendMessage(mCancelId);
    } else if (back) {
        // Without a cancel message the key is still used up here.
        sBackTakenFrame = Time::frameCount();
    }
}

void UIFocusScope::LateUpdate() {
    PlaceFrame();
}

void UIFocusScope::PlaceFrame() {
    GameObject* f = focusFrame.Get();
    Sprite* s = f ? f->GetComponent<Sprite>() : nullptr;
    if (!s) return;
    UIButton* b = top() == this ? focused() : nullptr;
    s->visible = b != nullptr;
    if (!b) return;
    glm::vec2 c{0.0f}, size{0.0f};
    b->Rect(c, size);
    // Just in front of the button (a lower z draws later) and behind its label.
    const glm::vec3 lossy = f->transform().lossyScale() * s->scale;
    f->transform().SetPosition({c.x, c.y, b->transform().position().z - 0.05f});
    // The sprite size is in its own units, so the scale is divided out: a button 200 wide under a
    // scale of 2, with padding 4, gives 200 / 2 + 8 = 108. The padding is therefore scaled along
    // with the frame.
    s->slicedSize = glm::vec2(std::abs(size.x) / (lossy.x != 0.0f ? std::abs(lossy.x) : 1.0f),
                              std::abs(size.y) / (lossy.y != 0.0f ? std::abs(lossy.y) : 1.0f)) +
                    2.0f * framePadding;
}

}  // namespace engine
