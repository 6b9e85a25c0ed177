#pragma once
// The title's direct way in: a start button that goes straight to stage select, and the
// tutorial window whose button plays the tutorial stage.
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace edo {

class TitleGUIManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> tutorialWindow;
    engine::Ref<engine::GameObject> gameStartButton;

    void TouchGameStart();
    void OpenTutorial();
    void CloseTutorial();
    // The tutorial window's way back to the title, for the back key and its close button.
    void CancelTutorial();

    static void Reflect(engine::TypeBuilder<TitleGUIManager>& b) {
        b.Field("tutorialWindow", &TitleGUIManager::tutorialWindow)
            .Field("gameStartButton", &TitleGUIManager::gameStartButton)
            .Message("TouchGameStart", &TitleGUIManager::TouchGameStart)
            .Message("OpenTutorial", &TitleGUIManager::OpenTutorial)
            .Message("CloseTutorial", &TitleGUIManager::CloseTutorial)
            .Message("CancelTutorial", &TitleGUIManager::CancelTutorial);
    }

private:
    bool mLeaving = false;
};

}  // namespace edo
