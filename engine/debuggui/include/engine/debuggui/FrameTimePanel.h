#pragma once
// The debug overlay's frame-time panel: the last frame's time in each phase, the frame rate and a
// history of whole-frame times, kept in a fixed ring so that recording never allocates.
#include <array>
#include <cstddef>

#include "engine/core/FrameTimes.h"

namespace engine {

class FrameTimePanel {
public:
    static constexpr int kHistory = 120;
    static constexpr size_t kPhases = static_cast<size_t>(FramePhase::Count);

    // One finished frame: its phases' milliseconds and the real seconds it lasted.
    void Record(const std::array<double, kPhases>& phaseMs, float realDelta);
    void Clear();

    // Frames per second over the recorded frames' real time; 0 before any.
    float fps() const;
    int count() const { return mCount; }
    // The ring of whole-frame milliseconds (the phases added up) and where its oldest entry is,
    // as a plot reads it.
    const float* history() const { return mHistory.data(); }
    int oldest() const { return mCount < kHistory ? 0 : mNext; }
    float latestMs() const;
    const std::array<double, kPhases>& phases() const { return mPhases; }

    // Draws the panel as a window at the top right; needs a debug overlay frame under way.
    void Draw(float screenWidth) const;

private:
    std::array<float, kHistory> mHistory{};
    std::array<float, kHistory> mDeltas{};
    std::array<double, kPhases> mPhases{};
    int mNext = 0, mCount = 0;
    double mDeltaSum = 0.0;
};

}  // namespace engine
