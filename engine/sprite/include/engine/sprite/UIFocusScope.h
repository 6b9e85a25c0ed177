#pragma once
// A panel that takes the keyboard and the gamepad while it is shown, so that every screen works
// without a pointer: the arrows or the d-pad move a visible focus to the nearest button in that
// direction, Tab and Shift+Tab step through the buttons in reading order, Enter, Space or the
// pad's south button press the focused one, and Escape, the back key or the pad's east button
// send the panel's cancel message. The scope shown last is the one that listens; while it is
// modal, pointer presses on buttons outside it are ignored, as a window over a screen would.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Registry.h"

namespace engine {

class UIButton;

class UIFocusScope : public Component {
public:
    // Receiver of the cancel message; when never set, the scope's own object.
    Ref<GameObject> target;
    std::string cancelMessage;
    // The button focused when the scope opens; when unset, the first in reading order.
    Ref<GameObject> firstFocus;
    // An interface sprite laid around the focused button (its sliced size follows the button),
    // hidden while nothing is focused.
    Ref<GameObject> focusFrame;
    glm::vec2 framePadding{10.0f, 10.0f};
    bool modal = true;
    // Whether the keys belong to it. A cover that only keeps touches off the buttons behind it
    // (while a lap's opening banners run) leaves the keys to play.
    bool takesKeys = true;

    // The listening scope: the last one enabled that takes the keys, or null.
    static UIFocusScope* top();
    // Whether a button may take input now: the newest modal scope, if any, holds it.
    static bool Admits(const UIButton& button);
    // Whether the back key of this frame belongs to a scope (one is open, or one closed on it),
    // so that a back-key watcher elsewhere leaves it alone.
    static bool BackKeyTaken();
    static void ResetState();

    UIButton* focused() const;
    void Focus(UIButton* button);
    bool Contains(const UIButton& button) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    static void Reflect(TypeBuilder<UIFocusScope>& b) {
        b.Field("target", &UIFocusScope::target)
            .Field("cancelMessage", &UIFocusScope::cancelMessage)
            .Field("firstFocus", &UIFocusScope::firstFocus)
            .Field("focusFrame", &UIFocusScope::focusFrame)
            .Field("framePadding", &UIFocusScope::framePadding)
            .Field("modal", &UIFocusScope::modal)
            .Field("takesKeys", &UIFocusScope::takesKeys);
    }

private:
    void CollectButtons();
    void Step(int direction);        // Tab order: +1 or -1
    void Move(glm::vec2 direction);  // spatial
    void PlaceFrame();

    size_t mEnabledSlot = EnabledList<UIFocusScope>::kNone;
    uint64_t mSerial = 0;
    int64_t mOpenedFrame = -1;
    Ref<UIButton> mFocused;
    bool mFocusChosen = false;
    std::vector<UIButton*> mButtons;  // scratch, refilled on each key
    MessageId mCancelId = 0;
    std::string mCancelInterned;
};

}  // namespace engine
