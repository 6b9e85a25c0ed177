/*
 * Plays a list of moves one after another. StartTween launches the move at mAnimCount and names
 * OnAnimationCompleted as its callback, which advances the count and starts the next move until
 * the positions run out. With a loop type other than none the count stays at the first move. Each
 * completion also messages the target object, if one is set.
 */
#include "game/visual/FallBouncingAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenFields.h"

namespace edo {

void FallBouncingAnimation::Reflect(engine::TypeBuilder<FallBouncingAnimation>& b) {
    b.Field("targetPositions", &FallBouncingAnimation::targetPositions)
        .Field("moveTimes", &FallBouncingAnimation::moveTimes)
        .Field("easeType", &FallBouncingAnimation::easeType)
        .Field("loopType", &FallBouncingAnimation::loopType)
        .Field("targetObject", &FallBouncingAnimation::targetObject)
        .Field("methodName", &FallBouncingAnimation::methodName)
        .Message("OnAnimationCompleted", &FallBouncingAnimation::OnAnimationCompleted);
}

void FallBouncingAnimation::Awake() {
    mPositionScale = {1.0f, 1.0f};
    // ResetPosition returns to this point, so it must be recorded before the first animation moves
    // the object.
    mInitialPosition = transform().localPosition();
}

void FallBouncingAnimation::ResetPosition() {
    transform().SetLocalPosition(mInitialPosition);
}

void FallBouncingAnimation::StartAnimation(glm::vec2 scale) {
    ResetPosition();
    mAnimCount = 0;
    mPositionScale = scale;
    StartTween();
}

void FallBouncingAnimation::StartAnimation(engine::LoopType type, glm::vec2 scale) {
    // Stopped before the count is reset, so that the old tween does not run on beside the new one.
    // The new move starts from wherever the object stands.
    engine::Tween::Stop(gameObject());
    loopType = type;
    mAnimCount = 0;
    mPositionScale = scale;
    StartTween();
}

void FallBouncingAnimation::StartTween() {
    const size_t i = static_cast<size_t>(mAnimCount);
    // Both lists need an entry for each move; if moveTimes is shorter, the sequence ends here with
    // an error.
    if (i >= targetPositions.size() || i >= moveTimes.size()) {
        engine::Log::Error("{}: move {} has no target position or time", gameObject()->name(),
                           mAnimCount);
        return;
    }
    engine::TweenArgs args;
    args.Set("x", targetPositions[i].x * mPositionScale.x)
        .Set("y", targetPositions[i].y * mPositionScale.y)
        .Set("time", moveTimes[i])
        .Set("easetype", easeType)
        .Set("looptype", loopType)
        .Set("oncomplete", "OnAnimationCompleted");
    engine::Tween::MoveTo(gameObject(), args);
}

void FallBouncingAnimation::OnAnimationCompleted() {
    if (loopType == engine::LoopType::none) {
        ++mAnimCount;
        if (static_cast<size_t>(mAnimCount) < targetPositions.size()) StartTween();
    }
    engine::GameObject* target = targetObject.Get();
    // Sent after the count has advanced, so a receiver that reads AnimCount after the first
    // unlooped move gets 1.
    if (target && !methodName.empty()) target->SendMessage(methodName);
}

}  // namespace edo
