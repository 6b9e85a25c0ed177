#pragma once
// A lantern's glow on the title: its sprite's brightness wavers like a candle behind paper, from
// two slow sines and a faster one, each lantern with its own phase.
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"

namespace edo {

class FlickerLight : public engine::Component {
public:
    float low = 0.75f;  // the alpha the glow sinks to
    float high = 1.0f;
    float phase = 0.0f;  // seconds

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<FlickerLight>& b) {
        b.Field("low", &FlickerLight::low)
            .Field("high", &FlickerLight::high)
            .Field("phase", &FlickerLight::phase);
    }

private:
    engine::Ref<engine::Sprite> mSprite;
    float mTime = 0.0f;
};

}  // namespace edo
