#pragma once
// A camera that follows a moving target from behind its direction of travel, above it, until the
// stage is over. The runner gives it no target.
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/cameras/CameraBase.h"

namespace edo {

class StageFlowBase;

class BallCamera : public CameraBase {
public:
    float distance = 10.0f;
    float height = 5.0f;

    engine::GameObject* Target() const { return mTarget.Get(); }
    void SetTarget(engine::GameObject* t) { mTarget = t; }
    const glm::vec3& MoveDirection() const { return mMoveDirection; }
    // Kept flat and of unit length; a direction with no horizontal part leaves the last one.
    void SetMoveDirection(const glm::vec3& direction);

    void Start() override;
    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<BallCamera>& b);

private:
    engine::Ref<engine::GameObject> mTarget;
    glm::vec3 mMoveDirection{0.0f, 0.0f, 1.0f};
    engine::Ref<StageFlowBase> mStageFlow;
};

}  // namespace edo
