#pragma once
// A blob shadow that lies on the ground under its parent, tilted to the ground's slope.
#include "engine/core/Registry.h"
#include "engine/render/MeshRenderer.h"

namespace edo {

class RoundShadow : public engine::Component {
public:
    float raycastOffsetHeight = 0.0f;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<RoundShadow>& b) {
        b.Field("raycastOffsetHeight", &RoundShadow::raycastOffsetHeight);
    }

private:
    engine::Ref<engine::MeshRenderer> mMeshRenderer;
    uint32_t mLayerMask = 0;
};

}  // namespace edo
