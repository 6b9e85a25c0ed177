#pragma once
// Keeps its object facing away from a camera along the line from the camera through it,
// optionally holding it just in front of the camera.
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"

namespace edo {

class CameraBillboard : public engine::Component {
public:
    bool positionInFrontOfCamera = false;
    float offset = 0.001f;

    engine::Camera* TargetCamera() const { return mTargetCamera.Get(); }
    void SetTargetCamera(engine::Camera* c) { mTargetCamera = c; }

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<CameraBillboard>& b) {
        b.Field("positionInFrontOfCamera", &CameraBillboard::positionInFrontOfCamera)
            .Field("offset", &CameraBillboard::offset);
    }

private:
    engine::Ref<engine::Camera> mTargetCamera;
};

}  // namespace edo
