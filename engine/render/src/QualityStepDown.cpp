#include "engine/render/QualityStepDown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderQuality.h"

namespace engine {

bool QualityStepDown::AddFrame(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) return false;
    mTimes[mCount++] = seconds;
    mSpan += seconds;
    // A millisecond's slack: ninety frames of 1/30 s are three seconds, whatever the rounding.
    if (mSpan < kWindowSeconds - 0.001f && mCount < kMaxFrames) return false;
    // Each window is judged once, then a new one starts: after a step the next judgement sees
    // only frames drawn at the new level.
    const size_t count = mCount;
    const float span = mSpan;
    mCount = 0;
    mSpan = 0.0f;
    const auto middle = mTimes.begin() + static_cast<std::ptrdiff_t>(count / 2);
    std::nth_element(mTimes.begin(), middle, mTimes.begin() + static_cast<std::ptrdiff_t>(count));
    const float median = *middle;
    const RenderQuality::Level now = RenderQuality::level();
    if (median <= mBudget || now == RenderQuality::Level::Low) return false;
    const RenderQuality::Level lower = RenderQuality::Lower(now);
    RenderQuality::SetLevel(lower);
    Log::Info(
        "render quality stepped down to {}: the median frame of the last {:.1f} s took {:.1f} ms "
        "(budget {:.1f} ms)",
        RenderQuality::Name(lower), span, median * 1000.0f, mBudget * 1000.0f);
    return true;
}

}  // namespace engine
