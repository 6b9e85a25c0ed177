#pragma once
// The heads-up display of a stage scene: mirrors the ninja's tool counts, life and progress and
// the running score into counters and bars every frame, and shows or hides its panels (pause,
// overview, clear target, touch cover) for the stage flow, the banners and its buttons.
#include <array>
#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UIButton.h"
#include "engine/sprite/UICamera.h"
#include "game/core/Singleton.h"
#include "game/interface/NumberCounter.h"
#include "game/interface/ShotAreaButton.h"
#include "game/stage/StageFlowBase.h"
#include "game/visual/FallBouncingAnimation.h"

namespace edo {

class NinjaPlayer;

class InGameGUIManager : public Singleton<InGameGUIManager> {
public:
    enum class LanguageType { Japanese = 0, English = 1 };
    enum class LimitLanguage { Japanese = 0, English = 1 };

    // What no count, life or score can be, so that the first frame of a lap draws every value.
    static constexpr int kNotShown = INT_MIN;
    static constexpr int kLifeBarSteps = 38;
    static constexpr float kClearTargetWait = 2.0f;

    // One frame's values read from the ninja and the game.
    struct Readout {
        int kaginawa = 0, hurosiki = 0, mizugumo = 0;
        int life = 0;
        int score = 0;
        float progress = 0.0f;  // share of the course run, 0 to 100
        bool dead = false;
    };

    engine::Ref<engine::GameObject> resultGUI;
    engine::Ref<engine::GameObject> idleGUI;
    engine::Ref<engine::GameObject> pauseGUI;
    engine::Ref<engine::GameObject> lookdownGUI;
    engine::Ref<ShotAreaButton> shotArea;
    engine::Ref<engine::Sprite> lockButton;
    engine::Ref<engine::UIButton> retryOKButton, retireOKButton;
    engine::Ref<NumberCounter> shotsNumbers;
    engine::Ref<NumberCounter> kaginawaNumbers, hurosikiNumbers, mizugumoNumbers;
    engine::Ref<NumberCounter> scoreNumbers;
    engine::Ref<engine::GameObject> LifeGageLeft, LifeGageCenter, LifeGageRight;
    engine::Ref<engine::Sprite> LifeFrameSprite;
    engine::Ref<engine::GameObject> RunningProgress;
    engine::Ref<engine::GameObject> RunningIcon;
    engine::Ref<engine::Sprite> equipClubInfoButton;
    engine::Ref<NumberCounter> equipClubLife;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> mainGUI;
    engine::Ref<engine::GameObject> touchCover;
    engine::Ref<engine::GameObject> clearTarget;
    std::array<engine::Ref<engine::GameObject>, 2> LimitNum;

    // Called by the stage flow, the banners and the results screen.
    void SetCanTouch(bool val);
    void SetVisibleMainGUI(bool visible);
    void SetVisibleIdle(bool visible);
    void SetGameLimitType(StageFlowBase::LimitType) {}
    void SetGameLimitTime(float) {}
    void SetGameLimitStroke(int) {}

    // Press messages and completion messages.
    void ShowPauseMenu();
    void ClosePauseMenu();
    void ChangePlayerCamera();
    void ShowLookdown();
    void CloseLookdown();
    void CloseClearTarget();

    void OpenClearTarget(StageFlowBase::LimitType limitType, int limitNum);
    void SetVisibleShotArea(bool visible);
    void SetVisibleLockButton(bool visible);
    void ChangeLockButton(bool lockSprite);
    void SetVisiblePauseButton(bool visible);
    void SetShotsNum(int num);
    void SetKaginawaNum(int num);
    void SetHurosikiNum(int num);
    void SetMizugumoNum(int num);
    void SetScoreNum(int num);
    void SetCoinNum(int) {}
    void SetVisibleSpinControlle(bool) {}
    ShotAreaButton* ShotArea() const { return shotArea.Get(); }
    engine::Sprite* LockButton() const { return lockButton.Get(); }

    bool IsPauseMenuOpen() const;
    int RunningIconNum() const { return runningIconNum; }

    // Draws one frame's values: what the per-frame update does with what it read.
    void Mirror(const Readout& r, float deltaTime);

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<InGameGUIManager>& b);

private:
    void LayOutLifeBar(int life);
    engine::Sequence ClearTargetSequence();

    engine::Ref<NinjaPlayer> playerObj;
    engine::Ref<engine::Sprite> mRunningIconSprite;
    engine::Ref<engine::UICamera> mCamera;
    int mNinjaLife = kNotShown;
    int mKaginawaCount = kNotShown, mHurosikiCount = kNotShown, mMizugumoCount = kNotShown;
    int mScore = kNotShown;
    int runningIconNum = 0;
    float runningTimer = 0.0f;
    std::array<std::string, 4> mIconNames;
};

}  // namespace edo
