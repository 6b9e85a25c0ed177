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
    // The program's side of the frame: input (platform events or a replay) and the renderer with
    // its overlays. The engine's own systems are called in their phases directly.
    static void SetInputHook(Hook h);
    static void SetRenderHook(Hook h);  // none in headless runs: OnGUI and drawing are skipped

    // Advances everything by one frame of `realDelta` seconds.
    static void Run(float realDelta);
    // Milliseconds each phase took in the last frame.
    static const std::array<double, static_cast<size_t>(FramePhase::Count)>& PhaseTimes();
    static int FixedStepsLastFrame();
    static void Reset();
};

}  // namespace engine
