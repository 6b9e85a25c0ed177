/*
 * Keeps the latest time of each frame phase and the number of fixed steps, as written by the
 * setters, until they are overwritten or reset.
 */
#include "engine/core/FrameTimes.h"

namespace engine {
namespace {
FrameTimes::Phases gTimes{};
int gFixedSteps = 0;
}  // namespace

const char* FramePhaseName(FramePhase p) {
    // Indexed by the value of the phase, so the order must follow FramePhase; a phase added there
    // needs its name at the same place here.
    static const char* names[] = {"input",       "scene load", "start",  "fixed steps",
                                  "update",      "sequences",  "tweens", "animators",
                                  "late update", "destroys",   "render"};
    return names[static_cast<size_t>(p)];
}

const FrameTimes::Phases& FrameTimes::phaseTimes() {
    return gTimes;
}
int FrameTimes::fixedStepsLastFrame() {
    return gFixedSteps;
}
void FrameTimes::SetPhaseTime(FramePhase p, double milliseconds) {
    gTimes[static_cast<size_t>(p)] = milliseconds;
}
void FrameTimes::SetFixedStepsLastFrame(int steps) {
    gFixedSteps = steps;
}
void FrameTimes::Reset() {
    gTimes = {};
    gFixedSteps = 0;
}

}  // namespace engine
