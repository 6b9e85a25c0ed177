/*
 * Leads the player through a chain of tutorial panels: start, telescope, camera, club, shot and
 * clear target, where finishing one panel shows the next. Start switches the play buttons off and
 * hides the pause button. The play buttons come back after the clear-target panel's wait, the
 * pause button when the spin-controller text has reached its end. The spin-controller panel stands
 * outside the chain: it has its own open message and pauses the game while it is up. During the
 * shot text mIconNo tracks which arrow is showing.
 */
#include "game/interface/TutorialGUIManager.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Game.h"
#include "game/interface/DisplayLanguage.h"
#include "game/interface/PanelVisibility.h"
#include "game/visual/AutoScaleSprite.h"

namespace edo {

namespace {

void SetPause(bool pause) {
    if (Game* game = Game::Instance()) game->SetIsPause(pause);
}

}  // namespace

void TutorialGUIManager::Reflect(engine::TypeBuilder<TutorialGUIManager>& b) {
    using T = TutorialGUIManager;
    b.Field("TutorialStart", &T::TutorialStart)
        .Field("AutoTextTutorialStart", &T::AutoTextTutorialStart)
        .Field("TutorialTelescope", &T::TutorialTelescope)
        .Field("TutorialCamera", &T::TutorialCamera)
        .Field("TutorialClub", &T::TutorialClub)
        .Field("TutorialShot", &T::TutorialShot)
        .Field("AutoTextTutorialShot", &T::AutoTextTutorialShot)
        .Field("TutorialShotArrowIcon", &T::TutorialShotArrowIcon)
        .Field("TutorialClearTarget", &T::TutorialClearTarget)
        .Field("TutorialClearTargetText", &T::TutorialClearTargetText)
        .Field("TutorialSpinController", &T::TutorialSpinController)
        .Field("SpinControllerIcon", &T::SpinControllerIcon)
        .Field("AutoTextTutorialSpinController", &T::AutoTextTutorialSpinController)
        .Field("ButtonEnabled", &T::ButtonEnabled)
        .Field("PauseButton", &T::PauseButton)
        .Message("OpenTutorialStart", &T::OpenTutorialStart)
        .Message("OpenTutorialTelescope", &T::OpenTutorialTelescope)
        .Message("OpenTutorialCamera", &T::OpenTutorialCamera)
        .Message("OpenTutorialClub", &T::OpenTutorialClub)
        .Message("OpenTutorialShot", &T::OpenTutorialShot)
        .Message("OpenTutorialClearTarget", &T::OpenTutorialClearTarget)
        .Message("OpenTutorialSpinController", &T::OpenTutorialSpinController)
        .Message("NextPageTutorilStart", &T::NextPageTutorilStart)
        .Message("CloseTutorialStart", &T::CloseTutorialStart)
        .Message("CloseTutorialTelescope", &T::CloseTutorialTelescope)
        .Message("CloseTutorialCamera", &T::CloseTutorialCamera)
        .Message("CloseTutorialClub", &T::CloseTutorialClub)
        .Message("NextPageTutorilShot", &T::NextPageTutorilShot)
        .Message("CloseTutorialClearTarget", &T::CloseTutorialClearTarget)
        .Message("NextPageTutorialSpinController", &T::NextPageTutorialSpinController)
        .Message("CloseTutorialSpinController", &T::CloseTutorialSpinController);
}

void TutorialGUIManager::Start() {
    // The play buttons stay off through the whole chain of panels until ClearTargetStopTime
    // switches them on.
    SetPlayButtonsEnabled(false);
    engine::Log::Debug("ボタンの数: {}", ButtonEnabled.size());
    if (engine::UIButton* pause = PauseButton.Get()) pause->gameObject()->SetActive(false);
}

void TutorialGUIManager::SetPlayButtonsEnabled(bool on) {
    // Switched off, a button stays in sight but ignores touches and clicks.
    for (auto& b : ButtonEnabled)
        if (engine::UIButton* button = b.Get()) button->SetEnabled(on);
}

void TutorialGUIManager::OpenTutorialStart() {
    SetShown(TutorialStart.Get(), true);
}

void TutorialGUIManager::OpenTutorialTelescope() {
    SetShown(TutorialTelescope.Get(), true);
}

void TutorialGUIManager::OpenTutorialCamera() {
    SetShown(TutorialCamera.Get(), true);
}

void TutorialGUIManager::OpenTutorialClub() {
    SetShown(TutorialClub.Get(), true);
}

void TutorialGUIManager::OpenTutorialShot() {
    SetShown(TutorialShot.Get(), true);
}

void TutorialGUIManager::OpenTutorialClearTarget() {
    SetShown(TutorialClearTarget.Get(), true);
}

void TutorialGUIManager::OpenTutorialSpinController() {
    SetShown(TutorialSpinController.Get(), true);
    // Icon 0 goes with the first page of the text; NextPageTutorialSpinController swaps it for
    // icon 1 when the page turns.
    SetShown(SpinControllerIcon[0].Get(), true);
    // Lifted again either by the press on the last page or by CloseTutorialSpinController.
    SetPause(true);
}

// A missing text counts as its own last page, so the press still closes the panel and the tutorial
// moves on to the telescope.
void TutorialGUIManager::NextPageTutorilStart() {
    AutoTextSetter* text = AutoTextTutorialStart.Get();
    if (!text || text->IsLasPage()) {
        CloseTutorialStart();
        return;
    }
    text->NextPage();
}

void TutorialGUIManager::CloseTutorialStart() {
    SetShown(TutorialStart.Get(), false);
    SetShown(TutorialTelescope.Get(), true);
}

void TutorialGUIManager::CloseTutorialTelescope() {
    SetShown(TutorialTelescope.Get(), false);
    SetShown(TutorialCamera.Get(), true);
}

void TutorialGUIManager::CloseTutorialCamera() {
    SetShown(TutorialCamera.Get(), false);
    SetShown(TutorialClub.Get(), true);
}

// Does more than the other closing steps: besides showing the shot panel it starts the first arrow
// and readies the clear-target panel that follows the shot text.
void TutorialGUIManager::CloseTutorialClub() {
    SetShown(TutorialClub.Get(), false);
    SetShown(TutorialShot.Get(), true);
    // Reset together with the first arrow, since NextPageTutorilShot hides the arrow this number
    // points at.
    mIconNo = 0;
    StartArrow(0);
    // Entry 0 is the Japanese text and entry 1 the one for any other display language.
    SetShown(TutorialClearTargetText[IsJapaneseDisplay() ? 0 : 1].Get(), true);
    // Prepared here; the panel itself shows at the end of the shot text.
    engine::GameObject* target = TutorialClearTarget.Get();
    if (FallBouncingAnimation* fall =
            target ? target->GetComponent<FallBouncingAnimation>() : nullptr)
        fall->StartAnimation({1.0f, 1.0f});
}

// An index past the end and an empty entry are both ignored, so a scene may have fewer arrows than
// the text has pages, or none.
void TutorialGUIManager::StartArrow(size_t i) {
    if (i >= TutorialShotArrowIcon.size()) return;
    FallBouncingAnimation* arrow = TutorialShotArrowIcon[i].Get();
    if (!arrow) return;
    engine::GameObject* go = arrow->gameObject();
    glm::vec2 scale{1.0f, 1.0f};
    if (AutoScaleSprite* scaler = go->GetComponent<AutoScaleSprite>()) {
        scaler->Scaling();
        scale = scaler->Scale();
    }
    go->SetActive(true);
    // Any tween left on the arrow is stopped before the new one starts, so that two do not move
    // the same object at once. The new one swings back and forth and has no last step of its own;
    // HideArrow ends its showing by deactivating the object.
    engine::Tween::Stop(go);
    arrow->StartAnimation(engine::LoopType::pingPong, scale);
}

void TutorialGUIManager::HideArrow(size_t i) {
    if (i >= TutorialShotArrowIcon.size()) return;
    if (FallBouncingAnimation* arrow = TutorialShotArrowIcon[i].Get())
        arrow->gameObject()->SetActive(false);
}

// The press on the last page ends the shot step: the panel and the current arrow go and the
// clear-target panel appears. On earlier pages the arrow moves on together with the text. With two
// arrows and four pages, the first turn goes from arrow 0 to arrow 1; on the second turn 1 + 1 is
// not below 2, so arrow 1 stays until the end.
void TutorialGUIManager::NextPageTutorilShot() {
    AutoTextSetter* text = AutoTextTutorialShot.Get();
    const auto icon = static_cast<size_t>(mIconNo);
    if (!text || text->IsLasPage()) {
        SetShown(TutorialShot.Get(), false);
        HideArrow(icon);
        SetShown(TutorialClearTarget.Get(), true);
        return;
    }
    // With fewer arrows than pages the last arrow stays for the remaining pages.
    if (icon + 1 < TutorialShotArrowIcon.size()) {
        HideArrow(icon);
        ++mIconNo;
        StartArrow(icon + 1);
    }
    text->NextPage();
}

// The press only starts the wait; the panel stays up until the sequence below has finished.
void TutorialGUIManager::CloseTutorialClearTarget() {
    StartSequence("ClearTargetStopTime", ClearTargetStopTime());
}

// The buttons are switched on and the panel hidden in the same step after the wait, so a touch on
// a play button has no effect while the panel is still showing.
engine::Sequence TutorialGUIManager::ClearTargetStopTime() {
    co_await engine::WaitSeconds(kClearTargetWait);
    SetPlayButtonsEnabled(true);
    SetShown(TutorialClearTarget.Get(), false);
}

// On the last page, or without a text, this puts away the panel and icon 1, brings back the pause
// button that Start hid and lets the game run on.
void TutorialGUIManager::NextPageTutorialSpinController() {
    AutoTextSetter* text = AutoTextTutorialSpinController.Get();
    if (!text || text->IsLasPage()) {
        SetShown(TutorialSpinController.Get(), false);
        SetShown(SpinControllerIcon[1].Get(), false);
        if (engine::UIButton* pause = PauseButton.Get()) pause->gameObject()->SetActive(true);
        SetPause(false);
        return;
    }
    text->NextPage();
    // Repeated on each page turn, but only the first one changes anything: from the second page on
    // icon 1 is already the one showing.
    SetShown(SpinControllerIcon[0].Get(), false);
    SetShown(SpinControllerIcon[1].Get(), true);
}

// Lifts the pause that opening the panel set, so closing it before the last page does not leave
// the game standing still.
void TutorialGUIManager::CloseTutorialSpinController() {
    SetShown(TutorialSpinController.Get(), false);
    SetPause(false);
}

}  // namespace edo
