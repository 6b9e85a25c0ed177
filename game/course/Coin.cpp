#include "game/course/Coin.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/core/SoundManager.h"

namespace edo {

void Coin::Start() {
    mIsGeted = false;
    // Degrees added about the vertical axis each cycle: a turn of 360 brings the coin round
    // once, where a rotation to 360 would not move it at all.
    engine::Tween::RotateAdd(gameObject(), engine::TweenArgs()
                                               .Set("y", rotateAngle)
                                               .Set("time", rotateTime)
                                               .Set("looptype", loopType)
                                               .Set("easetype", easeType));
}

void Coin::GetCoin() {
    if (mIsGeted) return;
    mIsGeted = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlaySE("Coin");
    engine::World::Get().Destroy(gameObject());
}

}  // namespace edo
