#include "game/cameras/BallCamera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "game/stage/StageFlowBase.h"

namespace edo {

void BallCamera::Reflect(engine::TypeBuilder<BallCamera>& b) {
    b.Field("distance", &BallCamera::distance)
        .Field("height", &BallCamera::height)
        .Field("mTarget", &BallCamera::mTarget)
        // After the target has moved in the same frame.
        .ExecutionOrder(100);
}

void BallCamera::SetMoveDirection(const glm::vec3& direction) {
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (length < 1e-6f) return;
    mMoveDirection = {direction.x / length, 0.0f, direction.z / length};
}

void BallCamera::Start() {
    StageFlowBase* flow = StageFlowBase::Instance();
    mStageFlow = flow;
    if (flow) flow->RegisterBallCamera(this);
}

void BallCamera::LateUpdate() {
    engine::GameObject* target = mTarget.Get();
    if (!target) return;
    if (const StageFlowBase* flow = mStageFlow.Get(); flow && flow->IsGameOver()) return;
    const glm::vec3 t = target->transform().position();
    // Behind along the travel itself: the heading's side comes from the direction's x, so a
    // target moving to the left is followed from its right, not watched from ahead.
    const glm::vec3 back = -mMoveDirection * distance;
    transform().SetPosition(t + back + glm::vec3(0.0f, height, 0.0f));
    LookAtKeepingHeading(t);
}

}  // namespace edo
