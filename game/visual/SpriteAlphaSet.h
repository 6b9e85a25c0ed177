#pragma once
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"

namespace edo {

// Pulses its sprite's alpha 0 → 1 → 0 with game time, each way taking 1 / AlphaRate seconds.
class SpriteAlphaSet : public engine::Component {
public:
    float AlphaRate = 1.0f;

    static float PingPong(float t, float length);

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<SpriteAlphaSet>& b) {
        b.Field("AlphaRate", &SpriteAlphaSet::AlphaRate);
    }

private:
    engine::Ref<engine::Sprite> mSprite;
};

}  // namespace edo
