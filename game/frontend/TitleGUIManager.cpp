/*
 * Leaves the title for stage select or for the tutorial stage. Both exits set mLeaving just before
 * loading, and it is not cleared again, so only the first one counts.
 */
#include "game/frontend/TitleGUIManager.h"

#include "game/core/Game.h"
#include "game/core/SoundManager.h"

namespace edo {

void TitleGUIManager::TouchGameStart() {
    if (mLeaving) return;
    Game* game = Game::Instance();
    if (!game) return;
    mLeaving = true;
    game->LoadNextScene("StageSelect");
}

void TitleGUIManager::OpenTutorial() {
    if (mLeaving) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE("Decide");
    if (engine::GameObject* w = tutorialWindow.Get()) w->SetActive(true);
}

void TitleGUIManager::CancelTutorial() {
    if (engine::GameObject* w = tutorialWindow.Get()) w->SetActive(false);
}

// Despite its name this is the tutorial window's way forward; CancelTutorial is the one that
// merely closes it.
void TitleGUIManager::CloseTutorial() {
    if (mLeaving) return;
    if (engine::GameObject* w = tutorialWindow.Get()) w->SetActive(false);
    if (engine::GameObject* b = gameStartButton.Get()) b->SetActive(false);
    Game* game = Game::Instance();
    if (!game) return;
    mLeaving = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE("Decide");
    // Set before the load, so that the tutorial scene finds the flag already in place when it
    // starts.
    game->SetIsTutorial(true);
    game->LoadNextScene("Tutorial");
}

}  // namespace edo
