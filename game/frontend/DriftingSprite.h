#pragma once
// Gentle motion of the title's painted sky: a cloud that drifts across and comes round again, a
// bird that crosses now and then with a slow bob. Moves its object's local x at a steady speed,
// wraps from `wrapMax` back to `wrapMin`, and bobs its y by a sine; in design pixels, so the
// object's scaler carries it to the screen.
#include "engine/core/Registry.h"

namespace edo {

class DriftingSprite : public engine::Component {
public:
    float speed = 8.0f;  // design pixels a second, + to the right
    float wrapMin = -600.0f;
    float wrapMax = 600.0f;
    float bobHeight = 0.0f;
    float bobPeriod = 2.0f;  // seconds
    // Seconds spent off screen past `wrapMax` before coming round, so a bird passes now and then.
    float pause = 0.0f;

    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<DriftingSprite>& b) {
        b.Field("speed", &DriftingSprite::speed)
            .Field("wrapMin", &DriftingSprite::wrapMin)
            .Field("wrapMax", &DriftingSprite::wrapMax)
            .Field("bobHeight", &DriftingSprite::bobHeight)
            .Field("bobPeriod", &DriftingSprite::bobPeriod)
            .Field("pause", &DriftingSprite::pause);
    }

private:
    float mBaseY = 0.0f;
    float mTime = 0.0f;
    float mWaited = 0.0f;
};

}  // namespace edo
