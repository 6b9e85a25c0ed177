#pragma once
// The background camera: it takes the main camera's height, side position and viewing
// direction but stays at z = 0, so the distant scenery never comes closer as the ninja runs.
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/cameras/CameraBase.h"

namespace edo {

class NinjaCamera;

class BGCamera : public CameraBase {
public:
    static constexpr float SIDE_LIMIT = 8.0f;

    engine::Ref<NinjaCamera> mParentObj;

    void LateUpdate() override;
    static void Reflect(engine::TypeBuilder<BGCamera>& b);
};

}  // namespace edo
