#pragma once
// One frame of the engine, in a fixed order of phases, each timed.
#include <functional>

#include "engine/core/FrameTimes.h"

namespace engine {

class Frame {
public:
    using Hook = std::function<void()>;
    // The program's side of the frame: input (platform events or a replay) and the renderer with
    // its overlays. The engine's own systems are called in their phases directly.
    static void SetInputHook(Hook h);
    static void SetRenderHook(Hook h);  // none in headless runs: OnGUI and drawing are skipped

    // Advances everything by one frame of `realDelta` seconds.
    static void Run(float realDelta);
    static void Reset();
};

}  // namespace engine
