/*
 * Settles a finished lap and then shows its results. Open clears the flags of the previous
 * opening, lets SettleRecords compare, report and save, and only then activates the screen and
 * lays it out in the display language. That order matters, since the unlock notice depends on
 * mUnlockedNow, which SettleRecords sets. The buttons that leave the screen share mLeaving: the
 * first press takes it and hands control to the stage flow or the scene loader, and the next Open
 * frees it again.
 */
#include "game/interface/ResultGUIManager.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Game.h"
#include "game/interface/DisplayLanguage.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/PanelVisibility.h"
#include "game/interface/ResultIds.h"
#include "game/services/Analytics.h"
#include "game/services/GameService.h"

namespace edo {

namespace {

// The stage number as two digits padded with "0": 1 → "01".
std::string TwoDigits(int n) {
    // Sixteen characters hold any 32-bit int, whose longest form has 11 characters and a
    // terminator. Two digits are a minimum and not a limit: 7 gives "07", 123 gives "123".
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%02d", n);
    return buf.data();
}

}  // namespace

void ResultGUIManager::Reflect(engine::TypeBuilder<ResultGUIManager>& b) {
    using R = ResultGUIManager;
    b.Field("gameoverSet", &R::gameoverSet)
        .Field("clearSet", &R::clearSet)
        .Field("scoreNumbersJp", &R::scoreNumbersJp)
        .Field("scoreNumbersEn", &R::scoreNumbersEn)
        .Field("lapNumbersJp", &R::lapNumbersJp)
        .Field("lapNumbersEn", &R::lapNumbersEn)
        .Field("scoreFontSprite", &R::scoreFontSprite)
        .Field("lapFontSprite", &R::lapFontSprite)
        .Field("titleSprite", &R::titleSprite)
        .Field("unlockSprite", &R::unlockSprite)
        .Field("newScoreSprite", &R::newScoreSprite)
        .Field("newLapSprite", &R::newLapSprite)
        .Field("classSpriteNames", &R::classSpriteNames)
        .Field("classSprite", &R::classSprite)
        .Field("limitNumbers", &R::limitNumbers)
        .Field("clearNumbers", &R::clearNumbers)
        .Field("starts", &R::starts)
        .Field("okButton", &R::okButton)
        .Message("Open", &R::Open)
        .Message("Close", &R::Close)
        .Message("NextRound", &R::NextRound)
        .Message("ReturnStageSelect", &R::ReturnStageSelect)
        .Message("RetryStage", &R::RetryStage)
        .Message("PressedOK", &R::PressedOK)
        .Message("CloseUnlock", &R::CloseUnlock)
        .Message("CloseBonus", &R::CloseBonus)
        .Message("OpenUnlock", &R::OpenUnlock)
        .Message("OpenBonus", &R::OpenBonus);
}

void ResultGUIManager::Awake() {
    // The screen hides its own object before its first frame; the stage flow still finds it.
    RegisterInstance();
}

void ResultGUIManager::Start() {
    // A screen that starts inactive starts only when it opens, and then stays open.
    if (!mOpened) Close();
}

void ResultGUIManager::Close() {
    gameObject()->SetActive(false);
}

// Both tests are needed. Before the first Open the object may be active without showing results,
// and Close leaves mOpened true, so after a Close only the active flag tells that the screen is
// gone.
bool ResultGUIManager::IsOpen() const {
    return gameObject()->activeInHierarchy() && mOpened;
}

void ResultGUIManager::Open(bool isGameClear) {
    Game* game = Game::Instance();
    if (!game) return;
    mLeaving = false;
    // Must be set before the object is activated further down: if that activation is what runs
    // Start, Start has to find it true or it would close the screen again.
    mOpened = true;
    mUnlockedNow = false;
    const int stage = game->NowStage();
    // A tutorial lap is no play of a stage: it shows its panel and settles nothing.
    const bool tutorial = game->IsTutorial();
    if (tutorial) {
        SetShown(newScoreSprite.Get(), false);
        SetShown(newLapSprite.Get(), false);
    } else {
        SettleRecords(isGameClear, stage);
    }

    if (InGameGUIManager* display = InGameGUIManager::Instance()) {
        display->SetVisibleIdle(false);
        // The ended play must not be retried or paused from under the results.
        display->SetVisiblePauseButton(false);
    }
    gameObject()->SetActive(true);
    SetShown(isGameClear ? clearSet.Get() : gameoverSet.Get(), true);
    LayOutLanguage(isGameClear, stage, !tutorial);

    // Stays false for a tutorial lap, for a lost lap and for a stage whose successor was already
    // open, and the notice is then hidden.
    const bool unlocked = mUnlockedNow;
    if (engine::Sprite* notice = unlockSprite.Get()) {
        notice->gameObject()->SetActive(unlocked);
        if (unlocked)
            notice->SetSprite(IsJapaneseDisplay() ? "stage_unlock_jp" : "stage_unlock_en");
    }
}

// Open calls this only after it has found a game, so the pointer is used here without a test.
void ResultGUIManager::SettleRecords(bool isGameClear, int stage) {
    Game* game = Game::Instance();
    // Stages count from 1 and their records from 0: stage 3 has its records at index 2.
    const int s = stage - 1;
    const int score = game->NowScore();

    // A record must be beaten, not just equalled: with a high score of 10, a score of 10 shows no
    // new-record mark and 11 does.
    const bool newScore = game->GetHighScore(s) < score;
    if (newScore) game->SetHighScore(s, score);
    SetShown(newScoreSprite.Get(), newScore);

    const StageServiceIds ids = ResultIdsFor(stage);
    GameService& service = GameService::Current();
    // The score is reported whether or not it is a record and whether the lap was cleared or lost.
    // A stage without a leaderboard identifier reports nothing.
    if (!ids.leaderboard.empty())
        service.ReportScore(static_cast<int64_t>(score), std::string(ids.leaderboard));

    // Counts finished laps. NowRound does not yet include the lap that has just ended, so a clear
    // adds one below: ending in round 2 counts 3 laps when cleared and 2 when lost.
    int lap = game->NowRound();
    if (isGameClear) {
        const std::string digits = TwoDigits(stage);
        Analytics::Current().LogEvent("Stage_" + digits, "Clear_St" + digits, "", 0);
        // Round 0 is the first lap and round 2 the third. The test is for equality, so clearing
        // the second or the fourth lap reports no achievement.
        if (game->NowRound() == 0 && !ids.oneLapAchievement.empty())
            service.ReportProgress(std::string(ids.oneLapAchievement), 100.0);
        else if (game->NowRound() == 2 && !ids.threeLapAchievement.empty())
            service.ReportProgress(std::string(ids.threeLapAchievement), 100.0);
        lap = game->NowRound() + 1;
    }

    const bool newLap = game->GetHighLap(s) < lap;
    if (newLap) game->SetHighLap(s, lap);
    SetShown(newLapSprite.Get(), newLap);

    // The next stage's unlock goes into the same save: one set of writes on the frame the
    // results open (each save syncs five files), and no moment where the records on disk hold
    // the lap without its unlock.
    if (isGameClear && stage >= 1 && stage <= 3) {
        // The stage number itself is the index of the next stage, since the records count from 0:
        // clearing stage 1 looks up index 1, which is stage 2. The range above ends at 3 because
        // stage 4 has no successor to unlock.
        SaveData::StageClearInfo* next = game->GetStageClearInfo(stage);
        if (next && !next->IsUnlock()) {
            next->SetIsUnlock(true);
            mUnlockedNow = true;
        }
    }
    // Comes after the score, the lap and the unlock have been set, so that one save holds all
    // three.
    game->Save();
}

void ResultGUIManager::LayOutLanguage(bool isGameClear, int stage, bool showTitle) {
    Game* game = Game::Instance();
    const bool japanese = IsJapaneseDisplay();
    NumberCounter* score = (japanese ? scoreNumbersJp : scoreNumbersEn).Get();
    NumberCounter* lap = (japanese ? lapNumbersJp : lapNumbersEn).Get();
    NumberCounter* otherScore = (japanese ? scoreNumbersEn : scoreNumbersJp).Get();
    NumberCounter* otherLap = (japanese ? lapNumbersEn : lapNumbersJp).Get();
    if (score) score->SetActive(true);
    if (lap) lap->SetActive(true);
    if (otherScore) otherScore->SetActive(false);
    if (otherLap) otherLap->SetActive(false);
    if (score) score->SetNum(game->NowScore());
    // Follows the same count as SettleRecords, so the lap shown is the lap compared with the
    // record: a clear in round 0 shows 1, a loss in round 0 shows 0.
    if (lap) lap->SetNum(isGameClear ? game->NowRound() + 1 : game->NowRound());
    const char* suffix = LanguageSuffix();
    if (engine::Sprite* s = scoreFontSprite.Get()) s->SetSprite(std::string("re_score") + suffix);
    if (engine::Sprite* s = lapFontSprite.Get()) s->SetSprite(std::string("re_lap") + suffix);
    // For stage 1 the sprite name is "Stage01" followed by the language suffix. A tutorial lap
    // passes false for showTitle and keeps the sprite the scene gave it.
    if (engine::Sprite* s = titleSprite.Get(); s && showTitle)
        s->SetSprite("Stage" + TwoDigits(stage) + suffix);
}

bool ResultGUIManager::TakeLeavingPress() {
    if (mLeaving) return false;
    mLeaving = true;
    return true;
}

void ResultGUIManager::NextRound() {
    if (!TakeLeavingPress()) return;
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->LoadNextRound();
}

// Score and round are cleared before the scene changes, so the next stage chosen does not start
// with the totals of this play.
void ResultGUIManager::ReturnStageSelect() {
    if (!TakeLeavingPress()) return;
    if (Game* game = Game::Instance()) {
        game->SetNowScore(0);
        game->SetNowRound(0);
        game->LoadNextScene("StageSelect");
    }
}

void ResultGUIManager::RetryStage() {
    if (!TakeLeavingPress()) return;
    // A new play of the stage: the ended one's score and laps are not carried into it.
    if (Game* game = Game::Instance()) {
        game->SetNowScore(0);
        game->SetNowRound(0);
    }
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->Restart();
}

bool ResultGUIManager::IsBonus() const {
    const StageFlowBase* flow = StageFlowBase::Instance();
    return flow && flow->Reward().BonusCoin() > 0;
}

void ResultGUIManager::CloseUnlock() {
    // The bonus is tested first on purpose: a press refused because of a bonus must not use up the
    // one leaving press, or CloseBonus could no longer leave the screen.
    if (IsBonus() || !TakeLeavingPress()) return;
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->GotoTitle();
}

void ResultGUIManager::CloseBonus() {
    if (!TakeLeavingPress()) return;
    if (Game* game = Game::Instance()) game->Save();
    if (StageFlowBase* flow = StageFlowBase::Instance()) flow->GotoTitle();
}

}  // namespace edo
