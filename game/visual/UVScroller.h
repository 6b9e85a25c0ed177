#pragma once
// Scrolls its renderer's main texture: one full scroll every `scrollFrameU`/`scrollFrameV`
// seconds of physics time (negative scrolls the other way, 0 holds still).
#include "engine/core/Registry.h"

namespace edo {

class UVScroller : public engine::Component {
public:
    float scrollFrameU = 0.0f;
    float scrollFrameV = 0.0f;

    // One step of a scroll counter: the offset for this step, advancing the counter.
    static float Scroll(float& counter, float period, float step);

    void Start() override;
    void FixedUpdate() override;
    static void Reflect(engine::TypeBuilder<UVScroller>& b) {
        b.Field("scrollFrameU", &UVScroller::scrollFrameU)
            .Field("scrollFrameV", &UVScroller::scrollFrameV);
    }

private:
    float mNowFrameU = 0.0f;
    float mNowFrameV = 0.0f;
};

}  // namespace edo
