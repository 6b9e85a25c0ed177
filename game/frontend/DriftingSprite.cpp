/*
 * Drifts an object's local x on unscaled time, wraps it round after a wait, and bobs its y about
 * the height read in Start.
 */
#include "game/frontend/DriftingSprite.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace edo {

void DriftingSprite::Start() {
    mBaseY = transform().localPosition().y;
}

void DriftingSprite::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    mTime += dt;
    glm::vec3 p = transform().localPosition();
    // During the wait the early return leaves the position untouched, bob included, while mTime
    // runs on.
    if (p.x > wrapMax || p.x < wrapMin) {
        mWaited += dt;
        if (mWaited < pause) return;
        mWaited = 0.0f;
        p.x = speed >= 0.0f ? wrapMin : wrapMax;
    }
    p.x += speed * dt;
    if (bobHeight != 0.0f && bobPeriod > 0.0f)
        p.y = mBaseY + bobHeight * std::sin(mTime * 6.2831853f / bobPeriod);
    transform().SetLocalPosition(p);
}

}  // namespace edo
