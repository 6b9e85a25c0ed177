#pragma once
// The stage-select screen, the hub between runs: one button per stage with its thumbnail, high
// score and high lap, the help pages, the options (volume sliders) and the game service's
// leaderboard and achievement screens. Choosing a stage starts a fresh play of it.
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"
#include "game/frontend/HelpWindow.h"
#include "game/interface/NumberCounter.h"

namespace edo {

class StageSelectManager : public engine::Component {
public:
    static constexpr int kStageNum = 4;
    static constexpr float kShadowDistance = 15.0f;

    std::array<engine::Ref<engine::GameObject>, kStageNum> thumObj;
    std::array<engine::Ref<NumberCounter>, kStageNum> scoreNumbersJp, scoreNumbersEn;
    std::array<engine::Ref<NumberCounter>, kStageNum> lapNumbersJp, lapNumbersEn;
    // The stage names ("fe_stage01_jp" …) and the tags that tell whether a stage's record has been
    // unlocked yet (every stage can be played either way).
    std::array<engine::Ref<engine::Sprite>, kStageNum> stageNames, unlockTags;
    engine::Ref<engine::GameObject> mapSelectGUI;
    engine::Ref<engine::GameObject> helpWindow;
    engine::Ref<engine::GameObject> helpLeftButton, helpRightButton;
    engine::Ref<engine::Sprite> helpPic;
    engine::Ref<engine::GameObject> helpText;
    engine::Ref<AutoTextSetter> helpPicCaption;
    engine::Ref<engine::GameObject> AndroidObj, iOSObj;
    // The options panel, shown in place of the stage buttons while open.
    engine::Ref<engine::GameObject> optionGUI;
    // Placed in the scene; the screen does not use them.
    engine::Ref<engine::GameObject> leaderboardButton, achievementButton, moregamesButton,
        logOutButton, logOutWindow, LoginWindow;

    int helpTextMaxPage = 1;
    int helpMaxPage = 6;
    int selectSocial = 0;  // not used
    // Where the back key leads from the stage buttons: the first scene, the title.
    std::string titleSceneName = "Title";

    // Stage N (1..4) from its button: a fresh play (lap index and score 0). Only the first
    // choice counts; later presses during the fade-out are ignored.
    void SelectStage(int stage);
    void SelectSt01() { SelectStage(1); }
    void SelectSt02() { SelectStage(2); }
    void SelectSt03() { SelectStage(3); }
    void SelectSt04() { SelectStage(4); }
    void PushLeaderboard();
    void PushAchievement();
    void OpenHelpWindow();
    void CloseHelpWindow();
    void nextHelpPage();
    void backHelpPage();
    void OpenOption();
    void CloseOption();
    void CompleteFadeIn();
    // The back key on the stage buttons: one screen back, to the title, as a phone's back key
    // goes. Like a stage choice, only the first press counts.
    void ReturnToTitle();
    void Nothing() {}

    void ChangeStageButton();
    int nowHelpPage() const { return mNowHelpPage; }
    bool isHelpTextPage() const { return mIsHelpTextPage; }
    bool isStarting() const { return mStarting; }

    void Start() override;

    static void Reflect(engine::TypeBuilder<StageSelectManager>& b);

private:
    HelpWindow::Parts Parts() const;
    HelpWindow::State State() { return {mNowHelpPage, mIsHelpTextPage, helpMaxPage}; }

    int mNowHelpPage = 0;
    bool mIsHelpTextPage = true;
    bool mStarting = false;
};

}  // namespace edo
