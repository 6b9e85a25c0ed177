/*
 * Runs one frame as a fixed sequence of timed phases, from input and pending scene loads through
 * updates to destruction and rendering. Hooks, phase times and the fixed-step remainder are
 * file-level state shared by all calls, and Reset clears them.
 */
#include "engine/core/Frame.h"

#include <chrono>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
struct Hooks {
    Frame::Hook input, render;
};
Hooks gHooks;
std::array<double, static_cast<size_t>(FramePhase::Count)> gTimes{};
// Time not yet consumed by fixed steps, carried from one frame to the next.
double gFixedAccumulator = 0.0;
int gFixedSteps = 0;

// Times the enclosing scope and stores the milliseconds in its destructor, overwriting the
// previous frame's value for that phase.
class PhaseTimer {
public:
    explicit PhaseTimer(FramePhase p) : mPhase(p), mStart(std::chrono::steady_clock::now()) {}
    ~PhaseTimer() {
        auto d = std::chrono::steady_clock::now() - mStart;
        gTimes[static_cast<size_t>(mPhase)] = std::chrono::duration<double, std::milli>(d).count();
    }

private:
    FramePhase mPhase;
    std::chrono::steady_clock::time_point mStart;
};
}  // namespace

const char* FramePhaseName(FramePhase p) {
    // Indexed by the enum value, so the order must match FramePhase.
    static const char* names[] = {"input",       "scene load", "start",  "fixed steps",
                                  "update",      "sequences",  "tweens", "animators",
                                  "late update", "destroys",   "render"};
    return names[static_cast<size_t>(p)];
}

void Frame::SetInputHook(Hook h) {
    gHooks.input = std::move(h);
}
void Frame::SetRenderHook(Hook h) {
    gHooks.render = std::move(h);
}

void Frame::Run(float realDelta) {
    World& world = World::Get();
    Time::BeginFrame(realDelta);
    {
        PhaseTimer t(FramePhase::Input);
        if (gHooks.input) gHooks.input();
    }
    {
        PhaseTimer t(FramePhase::SceneLoad);
        SceneManager::ProcessPendingLoad();
    }
    {
        PhaseTimer t(FramePhase::Start);
        world.RunStart();
    }
    {
        PhaseTimer t(FramePhase::FixedSteps);
        gFixedSteps = 0;
        // With a step of 0.02 and a delta of 0.05, two steps run and about 0.01 is left for the
        // next frame. A short frame may run none.
        gFixedAccumulator += Time::deltaTime();
        const double step = Time::fixedDeltaTime();
        Time::SetInFixedStep(true);
        // The small tolerance lets a remainder that rounding left just under a full step still
        // count as one. The test for a positive step prevents an endless loop.
        while (step > 0.0 && gFixedAccumulator >= step - 1e-9) {
            gFixedAccumulator -= step;
            ++gFixedSteps;
            world.RunFixedUpdate();
            Physics::Step();
        }
        Time::SetInFixedStep(false);
    }
    {
        PhaseTimer t(FramePhase::Update);
        world.RunUpdate();
    }
    {
        PhaseTimer t(FramePhase::Sequences);
        SequenceScheduler::StepAll();
    }
    {
        PhaseTimer t(FramePhase::Tweens);
        TweenSystem::Update();
    }
    {
        PhaseTimer t(FramePhase::Animators);
        AnimatorSystem::Update();
    }
    {
        PhaseTimer t(FramePhase::LateUpdate);
        world.RunLateUpdate();
    }
    {
        PhaseTimer t(FramePhase::Destroys);
        // Objects destroyed in any earlier phase go here, ahead of the GUI and render calls.
        world.FlushDestroys();
    }
    {
        PhaseTimer t(FramePhase::Render);
        // Audio advances on unscaled time and without a render hook too, so headless runs still
        // see clips end. Its cost is counted in the render phase.
        Audio::Update(Time::unscaledDeltaTime());
        if (gHooks.render) {
            // GUI callbacks run only when there is a render hook, and before it.
            world.RunGUI();
            gHooks.render();
        }
    }
}

const std::array<double, static_cast<size_t>(FramePhase::Count)>& Frame::PhaseTimes() {
    return gTimes;
}
int Frame::FixedStepsLastFrame() {
    return gFixedSteps;
}

void Frame::Reset() {
    gHooks = {};
    gTimes = {};
    gFixedAccumulator = 0.0;
    gFixedSteps = 0;
}

}  // namespace engine
