#pragma once
// The lap's limit display: a title sprite over either a minutes-and-seconds counter or a stroke
// counter, chosen by the stage's limit type.
#include <string>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"
#include "game/interface/NumberCounter.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

class GameLimitNumbers : public engine::Component {
public:
    engine::Ref<engine::Sprite> titleSprite;
    engine::Ref<NumberCounter> timeNumbers;
    engine::Ref<NumberCounter> strokeNumbers;
    std::string timeTitleSpriteName;
    std::string strokeTitleSpriteName;
    engine::Ref<engine::GameObject> timeComma;

    void SetLimitType(StageFlowBase::LimitType limitType);
    void SetTime(float time);
    void SetClearTime(float time, float timeLimit);
    void SetStroke(int num);

    // Seconds as the four-digit number MMSS that the time counter shows.
    static int MinutesSeconds(float seconds);

    static void Reflect(engine::TypeBuilder<GameLimitNumbers>& b);
};

}  // namespace edo
