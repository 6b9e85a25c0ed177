#pragma once
// Frame time: scaled and unscaled deltas, the fixed step and the global time scale.
#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of the current frame, scaled; inside a fixed step, the fixed step.
    static float deltaTime() { return sInFixedStep ? sFixedDeltaTime : sDeltaTime; }
    static float unscaledDeltaTime() { return sUnscaledDeltaTime; }
    static float fixedDeltaTime() { return sFixedDeltaTime; }
    static void SetFixedDeltaTime(float s) { sFixedDeltaTime = s; }
    static float timeScale() { return sTimeScale; }
    static void SetTimeScale(float s) { sTimeScale = s < 0.0f ? 0.0f : s; }
    // Game time (scaled) and real time since start, in seconds.
    static double time() { return sTime; }
    static double unscaledTime() { return sUnscaledTime; }
    static int64_t frameCount() { return sFrameCount; }
    static bool inFixedStep() { return sInFixedStep; }
    // A frame longer than this counts as this long, so a stall never runs away.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Frame driver only.
    static void BeginFrame(float realDelta);
    static void SetInFixedStep(bool on) { sInFixedStep = on; }
    static void Reset();

private:
    static inline float sDeltaTime = 0.0f;
    static inline float sUnscaledDeltaTime = 0.0f;
    static inline float sFixedDeltaTime = 0.02f;
    static inline float sTimeScale = 1.0f;
    static inline double sTime = 0.0;
    static inline double sUnscaledTime = 0.0;
    static inline int64_t sFrameCount = 0;
    static inline bool sInFixedStep = false;
};

}  // namespace engine
