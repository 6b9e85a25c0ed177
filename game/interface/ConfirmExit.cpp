#include "game/interface/ConfirmExit.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/sprite/UIFocusScope.h"
#include "game/core/Game.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/PauseMenu.h"
#include "game/interface/ResultGUIManager.h"

namespace edo {

namespace {

// The scene's one component of that type without the missing-instance log: the title scene has
// no display and no results screen. Only looked for when the back key goes down.
template <typename T>
T* FindQuietly() {
    if (T::IsAlive()) return T::Instance();
    return engine::World::Get().FindObjectOfType<T>();
}

}  // namespace

void ConfirmExit::Reflect(engine::TypeBuilder<ConfirmExit>& b) {
    b.Field("confirmObj", &ConfirmExit::confirmObj)
        .Field("isOpenConfirmExit", &ConfirmExit::isOpenConfirmExit)
        .Message("PressQuit", &ConfirmExit::PressQuit)
        .Message("PressReturn", &ConfirmExit::PressReturn)
        .Message("OpenConfirmExit", &ConfirmExit::OpenConfirmExit);
}

void ConfirmExit::Update() {
    if (isOpenConfirmExit || !engine::Input::GetBackKeyDown()) return;
    // A window that the keys drive (the pause menu, the results) takes the back key itself.
    if (engine::UIFocusScope::BackKeyTaken()) return;
    if (const ResultGUIManager* results = FindQuietly<ResultGUIManager>();
        results && results->IsOpen())
        return;
    if (InGameGUIManager* display = FindQuietly<InGameGUIManager>();
        display && display->IsPauseMenuOpen()) {
        engine::GameObject* panel = display->pauseGUI.Get();
        if (PauseMenu* menu = panel ? panel->GetComponentInChildren<PauseMenu>() : nullptr)
            menu->Back();
        else
            display->ClosePauseMenu();
        return;
    }
    OpenQuestion();
}

void ConfirmExit::OnApplicationPause(bool paused) {
    if (!paused || isOpenConfirmExit) return;
    Game* game = Game::IsAlive() ? Game::Instance() : nullptr;
    // Already paused, or on the way out of the scene (whose switch unpauses anyway).
    if (!game || game->IsPause() || game->IsSceneSwitchPending()) return;
    InGameGUIManager* display = FindQuietly<InGameGUIManager>();
    if (!display || display->IsPauseMenuOpen()) return;
    if (const ResultGUIManager* results = FindQuietly<ResultGUIManager>();
        results && results->IsOpen())
        return;
    display->ShowPauseMenu();
}

void ConfirmExit::OpenConfirmExit() {
    if (!isOpenConfirmExit) OpenQuestion();
}

void ConfirmExit::OpenQuestion() {
    Game* game = Game::Instance();
    mPausedBefore = game && game->IsPause();
    mTimeScaleBefore = engine::Time::timeScale();
    isOpenConfirmExit = true;
    if (game) game->SetIsPause(true);
    engine::Time::SetTimeScale(0.0f);
    if (engine::GameObject* go = confirmObj.Get()) go->SetActive(true);
}

void ConfirmExit::PressReturn() {
    if (!isOpenConfirmExit) return;
    isOpenConfirmExit = false;
    if (engine::GameObject* go = confirmObj.Get()) go->SetActive(false);
    // A pause panel opened from under the question keeps the game paused behind it.
    const InGameGUIManager* display = FindQuietly<InGameGUIManager>();
    if (display && display->IsPauseMenuOpen() && !mPausedBefore) {
        if (Game* game = Game::Instance()) game->SetIsPause(true);
        return;
    }
    if (Game* game = Game::Instance()) game->SetIsPause(mPausedBefore);
    engine::Time::SetTimeScale(mTimeScaleBefore);
}

void ConfirmExit::PressQuit() {
    // The records the play has reached so far are kept before the program ends.
    if (Game* game = Game::Instance()) game->Save();
    engine::Platform::Quit();
}

}  // namespace edo
