/*
 * Shows and hides the retry and retire confirmation windows through their objects' active flags,
 * so whether a window is open is read back from the scene and not kept in a second flag.
 */
#include "game/interface/PauseMenu.h"

#include "game/interface/InGameGUIManager.h"
#include "game/interface/PanelVisibility.h"

namespace edo {

void PauseMenu::Reflect(engine::TypeBuilder<PauseMenu>& b) {
    b.Field("retryWindow", &PauseMenu::retryWindow)
        .Field("retireWindow", &PauseMenu::retireWindow)
        .Message("OpenRetryWindow", &PauseMenu::OpenRetryWindow)
        .Message("CloseRetryWindow", &PauseMenu::CloseRetryWindow)
        .Message("OpenRetireWindow", &PauseMenu::OpenRetireWindow)
        .Message("CloseRetireWindow", &PauseMenu::CloseRetireWindow)
        .Message("Back", &PauseMenu::Back);
}

void PauseMenu::OpenRetryWindow() {
    SetShown(retryWindow.Get(), true);
}

void PauseMenu::CloseRetryWindow() {
    SetShown(retryWindow.Get(), false);
}

void PauseMenu::OpenRetireWindow() {
    SetShown(retireWindow.Get(), true);
}

void PauseMenu::CloseRetireWindow() {
    SetShown(retireWindow.Get(), false);
}

bool PauseMenu::IsWindowOpen() const {
    return Shown(retryWindow.Get()) || Shown(retireWindow.Get());
}

// One press closes one thing. With both windows open the first press closes the retry window, the
// second the retire window, and only a third reaches the display and closes the pause panel.
void PauseMenu::Back() {
    if (Shown(retryWindow.Get())) {
        CloseRetryWindow();
        return;
    }
    if (Shown(retireWindow.Get())) {
        CloseRetireWindow();
        return;
    }
    if (InGameGUIManager* display = InGameGUIManager::Instance()) display->ClosePauseMenu();
}

}  // namespace edo
