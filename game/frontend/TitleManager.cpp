/*
 * Takes the player from the first touch through the help pages to stage select. Update looks for a
 * touch that no other button or window claims and passes it to TouchGameStart, which the start
 * button's message also reaches. mIsTouchTitle marks that the help has replaced the title, and
 * ReturnToTitle clears it so that the next touch counts again. Closing the help runs Begin, which
 * sets mLeaving for good, saves and loads the next scene.
 */
#include "game/frontend/TitleManager.h"

#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/services/SocialManager.h"

namespace edo {

void TitleManager::Reflect(engine::TypeBuilder<TitleManager>& b) {
    using T = TitleManager;
    b.Field("TitleSet", &T::TitleSet)
        .Field("HelpSet", &T::HelpSet)
        .Field("helpLeftButton", &T::helpLeftButton)
        .Field("helpRightButton", &T::helpRightButton)
        .Field("helpPic", &T::helpPic)
        .Field("helpText", &T::helpText)
        .Field("helpPicCaption", &T::helpPicCaption)
        .Field("helpOk", &T::helpOk)
        .Field("confirmObj", &T::confirmObj)
        .Field("helpTextMaxPage", &T::helpTextMaxPage)
        .Field("helpMaxPage", &T::helpMaxPage)
        .Message("TouchGameStart", &T::TouchGameStart)
        .Message("TouchOK", &T::TouchOK)
        .Message("TouchCancel", &T::TouchCancel)
        .Message("OpenHelp", &T::OpenHelp)
        .Message("nextHelpPage", &T::nextHelpPage)
        .Message("backHelpPage", &T::backHelpPage)
        .Message("CloseHelpWindow", &T::CloseHelpWindow)
        .Message("ReturnToTitle", &T::ReturnToTitle);
}

// Unlike stage select, the title fills in the confirm button, since its help ends by moving on.
HelpWindow::Parts TitleManager::Parts() const {
    return {helpLeftButton.Get(), helpRightButton.Get(), helpPic.Get(),
            helpText.Get(),       helpOk.Get(),          helpPicCaption.Get()};
}

void TitleManager::Start() {
    HelpWindow::CheckPageCount(helpMaxPage, "TitleManager");
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlayBGM("TitleBGM", SoundManager::BGMType::Primary);
    engine::RenderSettings::SetShadowDistance(kShadowDistance);
    // Come back to from stage select, the title opens on the black of that scene's fade-out;
    // at launch the screen is clear and stays so.
    if (Fade* fade = Fade::IsAlive() ? Fade::Instance() : nullptr;
        fade && fade->FilterAlpha() > 0.0f)
        fade->FadeIn();
}

// Decides whether a touch anywhere on the screen starts the game. Once the help is up
// mIsTouchTitle ends it at once, so touches on the help pages are not taken for a start.
void TitleManager::Update() {
    if (mIsTouchTitle || !engine::Input::GetMouseButtonDown(0)) return;
    // While the exit question is open, touches belong to it and must not open the help behind it.
    if (const ConfirmExit* confirm = confirmObj.Get(); confirm && confirm->IsOpenConfirmExit())
        return;
    // Buttons are tested in the interface camera's space while touches come in screen pixels, so
    // the point is converted first. Without a current camera the default design size stands in.
    const glm::vec3 p = Game::GetTouchPosition();
    const engine::UICamera* cam = engine::UICamera::current();
    const glm::vec2 native = cam ? cam->nativeResolution : engine::UICamera::kDefaultNative;
    const glm::vec2 screen(static_cast<float>(engine::Input::screenWidth()),
                           static_cast<float>(engine::Input::screenHeight()));
    const glm::vec2 point = engine::UICamera::ScreenToSpace(glm::vec2(p.x, p.y), screen, native);
    // A touch on one of the title's own buttons (sign-in, tutorial) is that button's, and one
    // while a window covers the title (the tutorial's, the exit question) is the window's.
    bool sawStart = false, startAdmitted = false;
    // Start buttons are not hit-tested, because a touch outside them starts the game too; they
    // only tell whether the title is open to input. Any other button that is admitted and lies
    // under the touch ends the search, and its own message does the work.
    for (engine::UIButton* button : engine::UIButton::allEnabled()) {
        if (button->pressMessage == "TouchGameStart") {
            sawStart = true;
            startAdmitted = startAdmitted || engine::UIFocusScope::Admits(*button);
            continue;
        }
        if (engine::UIFocusScope::Admits(*button) && button->Contains(point)) return;
    }
    // A start button that exists but is not admitted means a window has the focus, so the touch is
    // dropped. With no enabled start button at all, the touch still starts the game.
    if (sawStart && !startAdmitted) return;
    TouchGameStart();
}

// A touch on the start button can arrive both as its message and through Update. The flag lets
// only the first through, so the sound plays once and the help opens once.
void TitleManager::TouchGameStart() {
    if (mIsTouchTitle) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE("Decide");
    mIsTouchTitle = true;
    OpenHelp();
}

void TitleManager::TouchOK() {
    if (SocialManager* social = SocialManager::Instance()) social->LogIn();
}

// Signing out is asked for only when a player is signed in; otherwise the press does nothing.
void TitleManager::TouchCancel() {
    SocialManager* social = SocialManager::Instance();
    if (social && social->Authenticated()) social->LogOut();
}

void TitleManager::OpenHelp() {
    if (engine::GameObject* t = TitleSet.Get()) t->SetActive(false);
    if (engine::GameObject* h = HelpSet.Get()) h->SetActive(true);
    HelpWindow::Open(Parts(), State());
}

void TitleManager::nextHelpPage() {
    HelpWindow::Next(Parts(), State());
}

void TitleManager::backHelpPage() {
    HelpWindow::Back(Parts(), State());
}

// The help's confirm: it goes on to stage select, while ReturnToTitle is the way back.
void TitleManager::CloseHelpWindow() {
    if (mLeaving) return;
    Begin();
}

// Ignored when the help is not open or the title is already being left. Clearing mIsTouchTitle
// last lets Update and the start button work again.
void TitleManager::ReturnToTitle() {
    if (mLeaving || !mIsTouchTitle) return;
    if (engine::GameObject* h = HelpSet.Get()) h->SetActive(false);
    if (engine::GameObject* t = TitleSet.Get()) t->SetActive(true);
    mIsTouchTitle = false;
}

// The seen flag is saved before the scene load begins, so it is kept even if the game is closed
// during the change.
void TitleManager::Begin() {
    mLeaving = true;
    Game* game = Game::Instance();
    if (game) {
        game->SetFlagTutorial1(true);
        game->Save();
    }
    if (engine::GameObject* h = HelpSet.Get()) h->SetActive(false);
    if (game) game->LoadNextScene("StageSelect");
}

}  // namespace edo
