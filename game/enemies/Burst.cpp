/*
 * Counts elapsed time, then lowers the material's alpha frame by frame.
 */
#include "game/enemies/Burst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace edo {

void Burst::Start() {
    mRenderer = gameObject()->GetComponent<engine::Renderer>();
}

void Burst::Update() {
    frameCnt += engine::Time::deltaTime();
    if (frameCnt <= 1.0f) return;
    engine::Renderer* r = mRenderer.Get();
    // Alpha is tested before the subtraction, so it stops just below zero.
    if (r && r->material.color.a >= 0.0f) r->material.color.a -= 0.05f;
}

}  // namespace edo
