/*
 * Tweens its object to lastScale within scalingTime and, when the tween reports back through
 * OnAnimationCompleted, passes the news on by sending methodName to targetObject.
 */
#include "game/interface/ScaleBouncingAnimation.h"

#include "engine/tween/Tween.h"

namespace edo {

void ScaleBouncingAnimation::Reflect(engine::TypeBuilder<ScaleBouncingAnimation>& b) {
    b.Field("lastScale", &ScaleBouncingAnimation::lastScale)
        .Field("scalingTime", &ScaleBouncingAnimation::scalingTime)
        .Field("targetObject", &ScaleBouncingAnimation::targetObject)
        .Field("methodName", &ScaleBouncingAnimation::methodName)
        .Message("StartAnimation", &ScaleBouncingAnimation::StartAnimation)
        .Message("OnAnimationCompleted", &ScaleBouncingAnimation::OnAnimationCompleted);
}

void ScaleBouncingAnimation::StartAnimation() {
    engine::TweenArgs args;
    // The tween is given its completion method as text, so that text must match the message name
    // registered in Reflect.
    args.Set("x", lastScale.x)
        .Set("y", lastScale.y)
        .Set("time", scalingTime)
        .Set("oncomplete", "OnAnimationCompleted");
    engine::Tween::ScaleTo(gameObject(), args);
}

// Needs both a receiver and a method name; with either one missing the animation simply ends.
void ScaleBouncingAnimation::OnAnimationCompleted() {
    engine::GameObject* target = targetObject.Get();
    if (target && !methodName.empty()) target->SendMessage(methodName);
}

}  // namespace edo
