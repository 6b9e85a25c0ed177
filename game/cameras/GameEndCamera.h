#pragma once
// A camera that looks at its target from in front, along the target's own heading, from above.
// The runner gives it no target.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/cameras/CameraBase.h"

namespace edo {

class GameEndCamera : public CameraBase {
public:
    float distance = 10.0f;
    float height = 5.0f;
    float lookHeight = 5.0f;

    engine::GameObject* Target() const { return mTarget.Get(); }
    void SetTarget(engine::GameObject* t) { mTarget = t; }

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<GameEndCamera>& b);

private:
    engine::Ref<engine::GameObject> mTarget;
};

}  // namespace edo
