/*
 * Declares the single object that holds the tutorial's state: references to the panels, their
 * texts and icons, the buttons it holds back, and an icon number others may read. Each panel has
 * its own open method and a close or next-page method as the way onward, while private helpers
 * deal with the arrows, the play buttons and a sequence.
 */
#pragma once
// The tutorial's chain of explanation panels over the play screen, stepped through with the
// panels' buttons; the play buttons stay off and the pause button hidden while the chain runs.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "engine/sprite/UIButton.h"
#include "game/core/Singleton.h"
#include "game/interface/AutoTextSetter.h"
#include "game/visual/FallBouncingAnimation.h"

namespace edo {

class TutorialGUIManager : public Singleton<TutorialGUIManager> {
public:
    static constexpr float kClearTargetWait = 2.0f;

    engine::Ref<engine::GameObject> TutorialStart;
    engine::Ref<AutoTextSetter> AutoTextTutorialStart;
    engine::Ref<engine::GameObject> TutorialTelescope, TutorialCamera, TutorialClub;
    engine::Ref<engine::GameObject> TutorialShot;
    engine::Ref<AutoTextSetter> AutoTextTutorialShot;
    std::vector<engine::Ref<FallBouncingAnimation>> TutorialShotArrowIcon;
    engine::Ref<engine::GameObject> TutorialClearTarget;
    std::array<engine::Ref<engine::GameObject>, 2> TutorialClearTargetText;
    engine::Ref<engine::GameObject> TutorialSpinController;
    std::array<engine::Ref<engine::GameObject>, 2> SpinControllerIcon;
    engine::Ref<AutoTextSetter> AutoTextTutorialSpinController;
    std::vector<engine::Ref<engine::UIButton>> ButtonEnabled;
    engine::Ref<engine::UIButton> PauseButton;

    void OpenTutorialStart();
    void OpenTutorialTelescope();
    void OpenTutorialCamera();
    void OpenTutorialClub();
    void OpenTutorialShot();
    void OpenTutorialClearTarget();
    void OpenTutorialSpinController();
    // AutoMenuPlayer lists this name and the eight other next-page and close methods as button
    // messages and compares them letter by letter, so a spelling changes in both places or in
    // neither.
    void NextPageTutorilStart();
    void CloseTutorialStart();
    void CloseTutorialTelescope();
    void CloseTutorialCamera();
    void CloseTutorialClub();
    // The shot panel has no close method: in the bot's list of steps CloseTutorialClearTarget
    // comes straight after this one.
    void NextPageTutorilShot();
    void CloseTutorialClearTarget();
    void NextPageTutorialSpinController();
    void CloseTutorialSpinController();

    int IconNo() const { return mIconNo; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<TutorialGUIManager>& b);

private:
    void StartArrow(size_t i);
    void HideArrow(size_t i);
    void SetPlayButtonsEnabled(bool on);
    engine::Sequence ClearTargetStopTime();

    int mIconNo = 0;
};

}  // namespace edo
