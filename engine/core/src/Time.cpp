/*
 * Advances the shared frame clock; each real delta is clamped before it feeds both totals, so one
 * long stall moves time by at most kMaximumDeltaTime.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float realDelta) {
    realDelta = std::clamp(realDelta, 0.0f, kMaximumDeltaTime);
    sUnscaledDeltaTime = realDelta;
    sDeltaTime = realDelta * sTimeScale;
    sUnscaledTime += realDelta;
    sTime += sDeltaTime;
    ++sFrameCount;
}

void Time::Reset() {
    sDeltaTime = sUnscaledDeltaTime = 0.0f;
    sFixedDeltaTime = 0.02f;
    sTimeScale = 1.0f;
    sTime = sUnscaledTime = 0.0;
    sFrameCount = 0;
    sInFixedStep = false;
}

}  // namespace engine
