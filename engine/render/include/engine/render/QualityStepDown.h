#pragma once
// Lowers the render quality level one step when real frames run long: fed each frame's time, it
// takes the median of every few seconds of frames and, above the budget, drops the level by one
// (logged once per step), down to low at most. Only for frames timed by the clock: a run with a
// fixed frame time (tests, recordings, screenshots) never makes one, so it looks the same each
// time. The median lets a scene load or a moment in the background pass without a step.
#include <array>
#include <cstddef>

namespace engine {

class QualityStepDown {
public:
    static constexpr float kWindowSeconds = 3.0f;
    // Above 22 ms a frame: a 60 Hz display that waits for its refresh shows every other one.
    static constexpr float kDefaultBudgetSeconds = 1.0f / 45.0f;

    explicit QualityStepDown(float budgetSeconds = kDefaultBudgetSeconds)
        : mBudget(budgetSeconds) {}

    // One frame's time in seconds; true when this frame stepped the level down.
    bool AddFrame(float seconds);

    float budget() const { return mBudget; }

private:
    // Room for three seconds at 340 frames a second; faster frames are judged sooner.
    static constexpr size_t kMaxFrames = 1024;
    float mBudget;
    std::array<float, kMaxFrames> mTimes{};
    size_t mCount = 0;
    float mSpan = 0.0f;
};

}  // namespace engine
