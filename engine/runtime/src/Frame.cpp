/*
 * Runs one frame as a fixed sequence of phases and records how long each took. Time moves on
 * first, because the later phases read their deltas from it. The hooks and the unspent fixed-step
 * time are file-level state that lasts from frame to frame until Reset clears it.
 */
#include "engine/runtime/Frame.h"

#include <chrono>

#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {
struct Hooks {
    Frame::Hook input, render;
};
Hooks gHooks;
// Seconds not yet used up by fixed steps; what is left below one step carries over to the next
// frame.
double gFixedAccumulator = 0.0;

// Measures its own lifetime and reports it in milliseconds on destruction, which is why each phase
// in Run sits in its own braces.
class PhaseTimer {
public:
    explicit PhaseTimer(FramePhase p) : mPhase(p), mStart(std::chrono::steady_clock::now()) {}
    ~PhaseTimer() {
        auto d = std::chrono::steady_clock::now() - mStart;
        FrameTimes::SetPhaseTime(mPhase, std::chrono::duration<double, std::milli>(d).count());
    }

private:
    FramePhase mPhase;
    std::chrono::steady_clock::time_point mStart;
};
}  // namespace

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
        int steps = 0;
        gFixedAccumulator += Time::deltaTime();
        const double step = Time::fixedDeltaTime();
        Time::SetInFixedStep(true);
        // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01. The small tolerance
        // lets a remainder that rounding left just short count as a whole step, and the test for a
        // positive step prevents an endless loop.
        while (step > 0.0 && gFixedAccumulator >= step - 1e-9) {
            gFixedAccumulator -= step;
            ++steps;
            world.RunFixedUpdate();
            Physics::Step();
        }
        Time::SetInFixedStep(false);
        FrameTimes::SetFixedStepsLastFrame(steps);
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
        // Runs after the last update phase and before drawing, so objects queued for destruction
        // by then are not drawn.
        world.FlushDestroys();
    }
    {
        PhaseTimer t(FramePhase::Render);
        // Sound runs on unscaled time and outside the hook test, so it is updated in headless runs
        // too.
        Audio::Update(Time::unscaledDeltaTime());
        if (gHooks.render) {
            world.RunGUI();
            gHooks.render();
        }
    }
}

void Frame::Reset() {
    gHooks = {};
    gFixedAccumulator = 0.0;
    FrameTimes::Reset();
}

}  // namespace engine
