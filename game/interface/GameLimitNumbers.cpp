/*
 * Shows a lap's limit through sprites and counters. SetLimitType picks the title and shows the
 * matching counter, or switches off the whole object when there is no limit; the other setters
 * then feed numbers to the counters. A reference that yields no object is skipped, so a layout may
 * leave parts out. SetLimitType only turns parts on and does not hide those of the other limit
 * type.
 */
#include "game/interface/GameLimitNumbers.h"

#include <cmath>

namespace edo {

void GameLimitNumbers::Reflect(engine::TypeBuilder<GameLimitNumbers>& b) {
    b.Field("titleSprite", &GameLimitNumbers::titleSprite)
        .Field("timeNumbers", &GameLimitNumbers::timeNumbers)
        .Field("strokeNumbers", &GameLimitNumbers::strokeNumbers)
        .Field("timeTitleSpriteName", &GameLimitNumbers::timeTitleSpriteName)
        .Field("strokeTitleSpriteName", &GameLimitNumbers::strokeTitleSpriteName)
        .Field("timeComma", &GameLimitNumbers::timeComma);
}

int GameLimitNumbers::MinutesSeconds(float seconds) {
    // Minutes move up two decimal places: 125.7 seconds gives 2 * 100 + 5 = 205, read as 2:05,
    // with the fraction cut off.
    return static_cast<int>(std::trunc(seconds / 60.0f)) * 100 +
           static_cast<int>(std::trunc(std::fmod(seconds, 60.0f)));
}

void GameLimitNumbers::SetLimitType(StageFlowBase::LimitType limitType) {
    switch (limitType) {
        case StageFlowBase::LimitType::Time:
            if (auto* s = titleSprite.Get()) s->SetSprite(timeTitleSpriteName);
            if (auto* n = timeNumbers.Get()) n->SetActive(true);
            if (auto* c = timeComma.Get()) c->SetActive(true);
            break;
        case StageFlowBase::LimitType::Stroke:
            if (auto* s = titleSprite.Get()) s->SetSprite(strokeTitleSpriteName);
            if (auto* n = strokeNumbers.Get()) n->SetActive(true);
            break;
        case StageFlowBase::LimitType::Unlimited:
            gameObject()->SetActive(false);
            break;
    }
}

void GameLimitNumbers::SetTime(float time) {
    if (auto* n = timeNumbers.Get()) n->SetNum(MinutesSeconds(time));
}

void GameLimitNumbers::SetClearTime(float time, float timeLimit) {
    // The remaining time is shown rounded up by a whole second, so it reads 1 until it is over.
    if (auto* n = timeNumbers.Get()) n->SetNum(MinutesSeconds(timeLimit - time) + 1);
}

void GameLimitNumbers::SetStroke(int num) {
    if (auto* n = strokeNumbers.Get()) n->SetNum(num);
}

}  // namespace edo
