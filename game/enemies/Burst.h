#pragma once
// A bomb's explosion: after a second it fades out, 0.05 of alpha a frame. It keeps fading while
// the game is paused; removing the object is left to its template.
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {
class Renderer;
}

namespace edo {

class Burst : public engine::Component {
public:
    float frameCnt = 0.0f;

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<Burst>& b) { b.Field("frameCnt", &Burst::frameCnt); }

private:
    engine::Ref<engine::Renderer> mRenderer;
};

}  // namespace edo
