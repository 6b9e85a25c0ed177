#pragma once
// An effect that removes its object once its animation has played out.
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/Sequence.h"

namespace edo {

class SimpleEffect : public engine::Component {
public:
    engine::Ref<engine::Animator> targetAnimation;

    void Start() override;
    static void Reflect(engine::TypeBuilder<SimpleEffect>& b) {
        b.Field("targetAnimation", &SimpleEffect::targetAnimation);
    }

private:
    engine::Sequence WaitAnimationEnd();
    static bool IsPlaying(engine::Animator* a);
};

}  // namespace edo
