/*
 * Start begins a sequence that waits until the target animator is no longer playing, then destroys
 * the object.
 */
#include "game/visual/SimpleEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace edo {

void SimpleEffect::Start() {
    StartSequence("WaitAnimationEnd", WaitAnimationEnd());
}

bool SimpleEffect::IsPlaying(engine::Animator* a) {
    if (!a || !a->isActiveAndEnabled()) return false;
    auto info = a->GetCurrentAnimatorStateInfo(0);
    // A looping state counts as playing whatever its time, so it keeps the object alive.
    return info.loop || info.normalizedTime < 1.0f;
}

engine::Sequence SimpleEffect::WaitAnimationEnd() {
    // Checked at once, then once a frame.
    while (IsPlaying(targetAnimation.Get()))
        co_await engine::NextFrame();
    engine::World::Get().Destroy(gameObject());
}

}  // namespace edo
