#pragma once
// One frame of the engine, in a fixed order of phases, each timed.
#include <array>
#include <functional>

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

class Frame {
public:
    using Hook = std::function<void()>;
    // Systems that plug into their phase: input (platform events or replay), the physics step
    // run after each round of FixedUpdate, animators, and the renderer with its overlays.
    static void SetInputHook(Hook h);
    static void SetPhysicsStepHook(Hook h);
    static void SetAnimatorHook(Hook h);
    static void SetRenderHook(Hook h);  // none in headless runs: OnGUI and drawing are skipped

    // Advances everything by one frame of `realDelta` seconds.
    static void Run(float realDelta);
    // Milliseconds each phase took in the last frame.
    static const std::array<double, static_cast<size_t>(FramePhase::Count)>& PhaseTimes();
    static int FixedStepsLastFrame();
    static void Reset();
};

}  // namespace engine
