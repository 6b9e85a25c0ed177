#pragma once
// What the last frame cost, phase by phase: written by the frame script, read by whoever shows or
// measures it (the debug overlay's panel, benchmarks) without depending on the frame script.
#include <array>
#include <cstddef>

namespace engine {

enum class FramePhase {
    Input,
    SceneLoad,
    Start,
    FixedSteps,
    Update,
    Sequences,
    Tweens,
    Animators,
    LateUpdate,
    Destroys,
    Render,
    Count
};
const char* FramePhaseName(FramePhase p);

class FrameTimes {
public:
    using Phases = std::array<double, static_cast<size_t>(FramePhase::Count)>;
    // Milliseconds each phase took in the last frame.
    static const Phases& phaseTimes();
    static int fixedStepsLastFrame();

    static void SetPhaseTime(FramePhase p, double milliseconds);
    static void SetFixedStepsLastFrame(int steps);
    static void Reset();
};

}  // namespace engine
