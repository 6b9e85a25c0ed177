/*
 * Picks a texture from the running time and ties the renderer's visibility to the bomb object,
 * which may be gone or inactive.
 */
#include "game/enemies/BombController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace edo {

void BombController::Reflect(engine::TypeBuilder<BombController>& b) {
    b.Field("texture1", &BombController::texture1)
        .Field("texture2", &BombController::texture2)
        .Field("BombObj", &BombController::BombObj)
        .Field("frameTimer", &BombController::frameTimer);
}

void BombController::Start() {
    mRenderer = gameObject()->GetComponent<engine::Renderer>();
}

void BombController::Update() {
    frameTimer += engine::Time::deltaTime();
    engine::Renderer* r = mRenderer.Get();
    if (!r) return;
    // Each texture holds for a sixth of a second: at 0.1 s the product 0.6 truncates to 0 and
    // gives texture1, at 0.2 s 1.2 truncates to 1 and gives texture2.
    const int which = (static_cast<int>(frameTimer * 6.0f) % 2 != 0) ? 2 : 1;
    // Assigned only on a change, so the blinking copies no string in the frames between.
    if (which != mShown) {
        r->material.mainTexture = which == 2 ? texture2 : texture1;
        mShown = which;
    }
    const engine::GameObject* bomb = BombObj.Get();
    r->SetEnabled(bomb && bomb->activeInHierarchy());
}

}  // namespace edo
