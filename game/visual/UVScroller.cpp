/*
 * Keeps one time counter per axis, advanced each physics step and turned into the texture offset
 * of the renderer's material.
 */
#include "game/visual/UVScroller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace edo {

float UVScroller::Scroll(float& counter, float period, float step) {
    if (period == 0.0f) return 0.0f;
    // The offset uses the counter from before this step, so scrolling starts at the counter's
    // reset value.
    const float a = counter;
    counter += step;
    if (period < 0.0f) {
        if (counter > -period) counter = 0.0f;
        // With period -4, a counter of 1 gives 0.75.
        return a / period + 1.0f;
    }
    if (counter > period) counter = 0.0f;
    return a / period;
}

void UVScroller::Start() {
    mNowFrameU = 0.0f;
    mNowFrameV = 0.0f;
}

void UVScroller::FixedUpdate() {
    const float step = engine::Time::deltaTime();
    const float u = Scroll(mNowFrameU, scrollFrameU, step);
    const float v = Scroll(mNowFrameV, scrollFrameV, step);
    if (auto* r = gameObject()->GetComponent<engine::Renderer>())
        r->material.mainTextureOffset = {u, v};
}

}  // namespace edo
