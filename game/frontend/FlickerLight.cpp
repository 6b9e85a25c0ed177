/*
 * Sets the sprite's alpha each frame from three sines summed over unscaled time.
 */
#include "game/frontend/FlickerLight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/sprite/Sprite.h"

namespace edo {

void FlickerLight::Start() {
    mSprite = engine::Ref<engine::Sprite>(gameObject()->GetComponent<engine::Sprite>());
}

void FlickerLight::Update() {
    mTime += engine::Time::unscaledDeltaTime();
    const float t = mTime + phase;
    // 0..1, mostly high with short dips.
    const float w = 0.5f + 0.25f * std::sin(t * 2.1f) + 0.15f * std::sin(t * 5.3f + 1.3f) +
                    0.1f * std::sin(t * 13.7f + 0.4f);
    // The sine weights 0.25, 0.15 and 0.1 add up to 0.5, so w stays within 0..1 and the alpha
    // between low and high.
    const float a = low + (high - low) * w;
    if (engine::Sprite* sprite = mSprite.Get()) sprite->color.a = a;
}

}  // namespace edo
