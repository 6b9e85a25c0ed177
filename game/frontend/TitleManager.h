#pragma once
// The title screen: plays the title music, waits for the first touch (or the start button, which
// the keys and the pad reach), then shows the help pages; confirming the last page records that
// the help has been seen and moves on to stage select. Its buttons sign the player in to and out
// of the game service.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"
#include "game/frontend/HelpWindow.h"
#include "game/interface/ConfirmExit.h"

namespace edo {

class TitleManager : public engine::Component {
public:
    static constexpr float kShadowDistance = 15.0f;

    engine::Ref<engine::GameObject> TitleSet;
    engine::Ref<engine::GameObject> HelpSet;
    engine::Ref<engine::GameObject> helpLeftButton;
    engine::Ref<engine::GameObject> helpRightButton;
    engine::Ref<engine::Sprite> helpPic;
    engine::Ref<engine::GameObject> helpText;
    engine::Ref<AutoTextSetter> helpPicCaption;
    engine::Ref<engine::GameObject> helpOk;
    engine::Ref<ConfirmExit> confirmObj;

    int helpTextMaxPage = 1;  // not used
    int helpMaxPage = 6;

    void TouchGameStart();
    void TouchOK();
    void TouchCancel();
    void OpenHelp();
    void nextHelpPage();
    void backHelpPage();
    void CloseHelpWindow();
    // The back key in the help: one screen back, to the title, which the next touch leaves for
    // the help again. Nothing is recorded as seen.
    void ReturnToTitle();

    bool isTouchTitle() const { return mIsTouchTitle; }
    int nowHelpPage() const { return mNowHelpPage; }
    bool isHelpTextPage() const { return mIsHelpTextPage; }

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<TitleManager>& b);

private:
    HelpWindow::Parts Parts() const;
    HelpWindow::State State() { return {mNowHelpPage, mIsHelpTextPage, helpMaxPage}; }
    // Leaves the title once: a second press while the fade runs does nothing.
    void Begin();

    bool mIsTouchTitle = false;
    int mNowHelpPage = 0;
    bool mIsHelpTextPage = true;
    bool mLeaving = false;
};

}  // namespace edo
