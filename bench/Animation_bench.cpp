#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "BenchSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

namespace {

constexpr int kAnimators = 100, kParts = 10;

// A character-sized controller: ten parts, each with a position and a rotation track of three
// keys in a looping run, a jump played once, and a bool between them.
std::string Controller(bool withEvents) {
    std::string tracks;
    for (int p = 0; p < kParts; ++p)
        tracks += fmt::format(
            R"({}"Part{}": {{"position": {{"keys": [{{"time": 0, "value": [0, {y}, 0]}},
                {{"time": 0.5, "value": [0.2, {y}, 0.1]}}, {{"time": 1, "value": [0, {y}, 0]}}]}},
              "rotation": {{"keys": [{{"time": 0, "value": [0, 0, 0]}},
                {{"time": 0.5, "value": [20, 35, 5]}}, {{"time": 1, "value": [0, 0, 0]}}]}}}})",
            p ? "," : "", p, fmt::arg("y", 0.1 * p));
    const char* events = withEvents
                             ? R"(, "events": [{"time": 0.25, "function": "OnBenchStep", "arg": 1},
                                    {"time": 0.75, "function": "OnBenchStep", "arg": 2}])"
                             : "";
    return fmt::format(R"({{"parameters": {{"Jump": false}},
      "clips": {{"run": {{"length": 1.0, "loop": true, "tracks": {{{}}}{}}}}},
      "layers": [{{"default": "Run",
        "states": {{"Run": {{"clip": "run"}},
                   "Jump": {{"clip": {{"length": 0.5, "tracks": {{"Part0": {{"position":
                            {{"keys": [{{"time": 0, "value": [0, 1, 0]}}]}}}}}}}}}}}},
        "transitions": [{{"from": "Run", "to": "Jump", "conditions": {{"Jump": true}}}},
                        {{"from": "Jump", "to": "Run", "exitTime": 1.0}}]}}]}})",
                       tracks, events);
}

// Receives the clips' events, as a character's motion relay would.
class StepSink : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<StepSink>& b) {
        b.Message("OnBenchStep", &StepSink::OnStep);
    }
    int steps = 0;

private:
    void OnStep(int n) { steps += n; }
};

// One frame's animators phase over 100 animated objects of 10 parts each, at 60 frames per
// second of clip time, so events fall due every few frames.
void RunAnimators(benchmark::State& state, bool withEvents) {
    edo::bench::ScratchDir dir;
    dir.Write("anim/Bench.json", Controller(withEvents));
    engine::Engine eng({.contentRoot = dir.str()});
    engine::Registry::Register<StepSink>("StepSink");
    for (int a = 0; a < kAnimators; ++a) {
        engine::GameObject* go = eng.world().CreateGameObject("animated");
        for (int p = 0; p < kParts; ++p)
            eng.world()
                .CreateGameObject("Part" + std::to_string(p))
                ->transform()
                .SetParent(&go->transform(), false);
        go->AddComponent<StepSink>();
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController("Bench");
        animator->speed = 1.0f + 0.01f * static_cast<float>(a);  // out of step with each other
    }
    engine::Time::BeginFrame(1.0f / 60.0f);
    engine::AnimatorSystem::Update();  // binds the parts: nothing left to look up
    for (auto _ : state)
        engine::AnimatorSystem::Update();
    state.SetItemsProcessed(state.iterations() * kAnimators);
    if (engine::AnimatorSystem::activeCount() != kAnimators)
        state.SkipWithError("animators went missing");
}

void BM_Animators100x10Parts(benchmark::State& state) {
    RunAnimators(state, false);
}
void BM_Animators100x10PartsWithEvents(benchmark::State& state) {
    RunAnimators(state, true);
}

BENCHMARK(BM_Animators100x10Parts)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Animators100x10PartsWithEvents)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
