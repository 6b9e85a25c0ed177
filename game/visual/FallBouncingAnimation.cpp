/*
 * Plays a list of moves one at a time, each as a tween that reports its end back here. Both
 * StartAnimation overloads set the move index to 0 and call StartTween, which reads the target and
 * time at that index. OnAnimationCompleted then steps the index on and starts the next move,
 * unless a loop type is set, and messages the chosen object.
 */
#include "game/visual/FallBouncingAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UICamera.h"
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
    // Taken once, before any move, so ResetPosition returns here however far the tweens have
    // carried the object.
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

// Stops the object's tweens first and, unlike the other overload, moves on from where the object
// stands.
void FallBouncingAnimation::StartAnimation(engine::LoopType type, glm::vec2 scale) {
    engine::Tween::Stop(gameObject());
    loopType = type;
    mAnimCount = 0;
    mPositionScale = scale;
    StartTween();
}

void FallBouncingAnimation::StartTween() {
    const size_t i = static_cast<size_t>(mAnimCount);
    if (i >= targetPositions.size() || i >= moveTimes.size()) {
        engine::Log::Error("{}: move {} has no target position or time", gameObject()->name(),
                           mAnimCount);
        return;
    }
    // Laid out like the interface around it: in the part of the screen the device's insets
    // leave, unless a scaled sprite above carries it there already.
    glm::vec2 centre{0.0f};
    if (const engine::UICamera* cam = engine::UICamera::current();
        cam && engine::UICamera::safeArea() != engine::UICamera::SafeArea{} && !UnderASprite())
        centre = engine::UICamera::SafeCentreFor(cam->targetResolution());
    engine::TweenArgs args;
    // The scale applies to the target but not to the centre: centre 20, target 100 and scale 1.5
    // give x = 170.
    args.Set("x", centre.x + targetPositions[i].x * mPositionScale.x)
        .Set("y", centre.y + targetPositions[i].y * mPositionScale.y)
        .Set("time", moveTimes[i])
        .Set("easetype", easeType)
        .Set("looptype", loopType)
        .Set("oncomplete", "OnAnimationCompleted");
    engine::Tween::MoveTo(gameObject(), args);
}

// The search begins at the parent, so a sprite on the object itself does not count.
bool FallBouncingAnimation::UnderASprite() const {
    for (const engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<engine::Sprite>()) return true;
    return false;
}

// With three targets and no looping the index goes to 1, 2, then 3, where no tween starts but the
// message is still sent.
void FallBouncingAnimation::OnAnimationCompleted() {
    if (loopType == engine::LoopType::none) {
        ++mAnimCount;
        if (static_cast<size_t>(mAnimCount) < targetPositions.size()) StartTween();
    }
    engine::GameObject* target = targetObject.Get();
    if (target && !methodName.empty()) target->SendMessage(methodName);
}

}  // namespace edo
