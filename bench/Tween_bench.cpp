#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/tween/Tween.h"

namespace {

// Receives the value of every tween each frame, as a fading label or a meter would.
class ValueSink : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<ValueSink>& b) {
        b.Message("OnBenchValue", &ValueSink::OnValue);
    }
    float sum = 0.0f;

private:
    void OnValue(float v) { sum += v; }
};

// One frame's tween phase over 1000 value tweens spread across 100 objects. The tweens loop, so
// none finishes during the run, and every one is stepped in every iteration.
void RunValueTweens(benchmark::State& state, bool withMessages) {
    engine::Engine eng({.contentRoot = EDO_CONTENT_DIR});
    engine::Registry::Register<ValueSink>("ValueSink");
    constexpr int kObjects = 100, kTweensPerObject = 10;
    for (int o = 0; o < kObjects; ++o) {
        engine::GameObject* go = eng.world().CreateGameObject("tweened");
        go->AddComponent<ValueSink>();
        for (int i = 0; i < kTweensPerObject; ++i) {
            engine::TweenArgs args;
            args.Set("from", 0.0f)
                .Set("to", 100.0f)
                .Set("time", 1.0f + 0.01f * static_cast<float>(i))
                .Set("easetype", i % 2 ? "easeInOutSine" : "easeOutExpo")
                .Set("looptype", "pingPong");
            if (withMessages) args.Set("onupdate", "OnBenchValue");
            engine::Tween::ValueTo(go, args);
        }
    }
    // The deltas stay as this frame set them, so each Update below advances every tween.
    engine::Time::BeginFrame(1.0f / 60.0f);
    engine::TweenSystem::Update();  // warm: nothing left to allocate
    for (auto _ : state)
        engine::TweenSystem::Update();
    state.SetItemsProcessed(state.iterations() *
                            static_cast<int64_t>(engine::TweenSystem::ActiveCount()));
    if (engine::TweenSystem::ActiveCount() != kObjects * kTweensPerObject)
        state.SkipWithError("tweens ended during the run");
}

void BM_TweenUpdate1000Values(benchmark::State& state) {
    RunValueTweens(state, false);
}
void BM_TweenUpdate1000ValuesWithOnUpdate(benchmark::State& state) {
    RunValueTweens(state, true);
}

BENCHMARK(BM_TweenUpdate1000Values)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TweenUpdate1000ValuesWithOnUpdate)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace
