#pragma once
// A coin that turns endlessly about its vertical axis and is taken once.
#include "engine/core/Registry.h"
#include "engine/tween/TweenFields.h"

namespace edo {

class Coin : public engine::Component {
public:
    float rotateAngle = 360.0f;
    float rotateTime = 1.0f;
    engine::LoopType loopType = engine::LoopType::loop;
    engine::EaseType easeType = engine::EaseType::linear;

    void Start() override;
    // Plays "Coin" and removes the coin, the first time only.
    void GetCoin();

    bool IsGeted() const { return mIsGeted; }

    static void Reflect(engine::TypeBuilder<Coin>& b) {
        b.Field("rotateAngle", &Coin::rotateAngle)
            .Field("rotateTime", &Coin::rotateTime)
            .Field("loopType", &Coin::loopType)
            .Field("easeType", &Coin::easeType)
            .Message("GetCoin", &Coin::GetCoin);
    }

private:
    bool mIsGeted = false;
};

}  // namespace edo
