/*
 * Each frame turns game time into a triangle wave and writes it to the sprite's alpha.
 */
#include "game/visual/SpriteAlphaSet.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace edo {

float SpriteAlphaSet::PingPong(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    float m = std::fmod(t, 2.0f * length);
    // fmod keeps the sign of t: with length 1, -0.5 becomes 1.5, which folds to 0.5.
    if (m < 0.0f) m += 2.0f * length;
    return length - std::abs(m - length);
}

void SpriteAlphaSet::Start() {
    mSprite = gameObject()->GetComponent<engine::Sprite>();
}

void SpriteAlphaSet::Update() {
    engine::Sprite* sprite = mSprite.Get();
    if (!sprite) return;
    sprite->color.a = PingPong(static_cast<float>(engine::Time::time()) * AlphaRate, 1.0f);
}

}  // namespace edo
