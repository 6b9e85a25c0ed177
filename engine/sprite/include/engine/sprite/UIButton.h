#pragma once
// An interface button: a rectangle in the interface camera's space that a touch or the mouse
// presses. It sends named messages to a target object on press, repeatedly while held, and on a
// release over it, and shows a pressed look on its sprite while held over it. A key or a pad
// button may press it too, and a focus scope (UIFocusScope) around it lets the keyboard reach it.
#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Message.h"
#include "engine/core/Registry.h"

namespace engine {

class Sprite;

class UIButton : public Component {
public:
    // The receiver; when never set, the button's own object.
    Ref<GameObject> target;
    std::string pressMessage;
    std::string repeatMessage;   // while held over the button, after repeatDelay
    std::string releaseMessage;  // only for a release over the button
    float repeatDelay = 0.5f;    // seconds of real time
    float repeatInterval = 0.1f;
    // Multiplies the sprite's colour and scale while held over the button.
    glm::vec4 pressedColor{1.0f};
    glm::vec3 pressedScale{1.0f};
    // An explicit rectangle size in design pixels; zero takes the sprite's size.
    glm::vec2 size{0.0f};
    // Whether a focus scope's arrows and Tab stop on it.
    bool focusable = true;
    // A key ("p", "escape", …, as recordings name keys) and a pad button ("start", "north", …)
    // that press it while it takes input; empty for none.
    std::string key;
    std::string padButton;

    bool isHeld() const { return mSource != Source::None; }
    // Held and over the button now.
    bool isPressedOver() const { return mSource != Source::None && mOver; }

    // Whether a point of the interface camera's space lies on the button.
    bool Contains(glm::vec2 point);
    // The button's rectangle in the interface camera's space; false when it has no size.
    bool Rect(glm::vec2& centre, glm::vec2& extent);
    // Enabled on an active object, and its sprite (if any) is shown.
    bool Navigable() const;
    // A whole press and release over the button, as a tap makes: the keyboard's way in.
    void Click();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    // The buttons enabled on active objects, in no particular order.
    static const std::vector<UIButton*>& allEnabled();

    static void Reflect(TypeBuilder<UIButton>& b) {
        b.Field("target", &UIButton::target)
            .Field("pressMessage", &UIButton::pressMessage)
            .Field("repeatMessage", &UIButton::repeatMessage)
            .Field("releaseMessage", &UIButton::releaseMessage)
            .Field("repeatDelay", &UIButton::repeatDelay)
            .Field("repeatInterval", &UIButton::repeatInterval)
            .Field("pressedColor", &UIButton::pressedColor)
            .Field("pressedScale", &UIButton::pressedScale)
            .Field("size", &UIButton::size)
            .Field("focusable", &UIButton::focusable)
            .Field("key", &UIButton::key)
            .Field("padButton", &UIButton::padButton);
    }

private:
    enum class Source { None, Touch, Mouse };
    struct Name {
        std::string interned;
        MessageId id = 0;
        bool set = false;
    };
    void Send(const std::string& message, Name& cache);
    void SetLook(bool pressed);
    void End();
    bool HotkeyDown();

    size_t mEnabledSlot = EnabledList<UIButton>::kNone;
    Source mSource = Source::None;
    int mFinger = 0;
    bool mOver = false;
    bool mLookApplied = false;
    float mHeldTime = 0.0f, mNextRepeat = 0.0f;
    glm::vec4 mSavedColor{1.0f};
    glm::vec3 mSavedScale{1.0f};
    Name mPress, mRepeat, mRelease;
    // The parsed key and pad button, and the texts they were parsed from.
    std::string mKeyText = "\x01", mPadText = "\x01";
    int mKey = 0, mPad = -1;
};

}  // namespace engine
