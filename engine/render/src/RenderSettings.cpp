/*
 * Keeps track of the enabled settings objects and hands out one of them as current, normally the
 * one enabled last. With none enabled, readers get a fixed object of defaults. Shadow distance is
 * separate global state, capped by the quality level whenever it is read.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/EnabledList.h"
#include "engine/render/RenderQuality.h"

namespace engine {
namespace {
EnabledList<RenderSettings>& All() {
    static EnabledList<RenderSettings> list;
    return list;
}
RenderSettings* gLatest = nullptr;
float gShadowDistance = RenderSettings::kDefaultShadowDistance;
}  // namespace

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& b) {
    b.Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("lightDirection", &RenderSettings::lightDirection)
        .Field("lightColor", &RenderSettings::lightColor)
        .Field("clearColor", &RenderSettings::clearColor);
}

void RenderSettings::OnEnable() {
    All().Add(this, mSlot);
    gLatest = this;
}

void RenderSettings::OnDisable() {
    All().Remove(mSlot);
    // The removal above must come first, or the list could offer this same object as its own
    // successor.
    if (gLatest == this) gLatest = All().items().empty() ? nullptr : All().items().back();
}

const RenderSettings& RenderSettings::current() {
    if (gLatest) return *gLatest;
    // A plain object, never in the world, holding the defaults.
    static const RenderSettings* defaults = new RenderSettings();
    return *defaults;
}

float RenderSettings::shadowDistance() {
    const float limit = RenderQuality::values().shadowDistance;
    // Below every distance, so that not even a shadow at the camera's eye is drawn.
    if (limit <= 0.0f) return -1.0f;
    // With a limit of 15, a set distance of 40 gives 15 and one of 10 stays 10.
    return std::min(gShadowDistance, limit);
}

// Stored uncapped, so raising the quality level later brings the longer distance back.
void RenderSettings::SetShadowDistance(float distance) {
    gShadowDistance = distance;
}

}  // namespace engine
