#pragma once
// The results screen of a stage scene: opened when a lap ends (cleared or lost), it settles the
// stage's high score and high lap, unlocks the next stage, reports to the game service, logs a
// clear and saves; its buttons lead to the next lap or back to stage select.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UIButton.h"
#include "game/core/Singleton.h"
#include "game/interface/GameLimitNumbers.h"
#include "game/interface/NumberCounter.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

class ResultGUIManager : public Singleton<ResultGUIManager> {
public:
    static constexpr int LightCourseNum = 54;
    static constexpr int MiddleCourseNum = 51;
    static constexpr int HeavyCourseNum = 54;

    struct ResultInfo {
        int stageNo = 0;
        StageFlowBase::LimitType limitType = StageFlowBase::LimitType::Unlimited;
        float timeLimit = 0.0f;
        int strokeLimit = 0;
        float clearTime = 0.0f;
        int clearStroke = 0;
        int64_t necessaryTime = 0;
    };

    engine::Ref<engine::GameObject> gameoverSet, clearSet;
    engine::Ref<NumberCounter> scoreNumbersJp, scoreNumbersEn;
    engine::Ref<NumberCounter> lapNumbersJp, lapNumbersEn;
    engine::Ref<engine::Sprite> scoreFontSprite, lapFontSprite;
    engine::Ref<engine::Sprite> titleSprite;
    engine::Ref<engine::Sprite> unlockSprite;
    engine::Ref<engine::Sprite> newScoreSprite, newLapSprite;
    // Laid out in the scenes; the screen does not use them.
    std::vector<std::string> classSpriteNames;
    engine::Ref<engine::Sprite> classSprite;
    engine::Ref<GameLimitNumbers> limitNumbers, clearNumbers;
    std::vector<engine::Ref<engine::GameObject>> starts;
    engine::Ref<engine::UIButton> okButton;

    void Open(bool isGameClear);
    void Close();
    bool IsOpen() const;

    // Press messages of the screen's buttons.
    void NextRound();
    void ReturnStageSelect();
    // The game-over panel's retry: the stage again from its first lap, with no score.
    void RetryStage();
    void PressedOK() {}
    void CloseUnlock();
    void CloseBonus();
    void OpenUnlock() {}
    void OpenBonus() {}
    bool IsUnlock() const { return true; }
    bool IsBonus() const;

    int GetResultStarNum(const ResultInfo&) const { return 3; }

    void Awake() override;
    void Start() override;

    static void Reflect(engine::TypeBuilder<ResultGUIManager>& b);

private:
    void SettleRecords(bool isGameClear, int stage);
    void LayOutLanguage(bool isGameClear, int stage, bool showTitle);
    // The first of the screen's leaving presses since it opened; later ones are ignored, so a
    // double tap during the fade neither raises the lap twice nor leaves twice.
    bool TakeLeavingPress();

    int mStarNum = 0;
    bool mLeaving = false;
    bool mOpened = false;
    bool mUnlockedNow = false;  // this opening unlocked the next stage
};

}  // namespace edo
