#include <benchmark/benchmark.h>

#include <functional>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"

namespace {

// Receives the value of every tween each frame, as a fading label, a meter or a tinted sprite
// would.
class ValueSink : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<ValueSink>& b) {
        b.Message("OnBenchValue", &ValueSink::OnValue).Message("OnBenchColor", &ValueSink::OnColor);
    }
    float sum = 0.0f;
    glm::vec4 color{0.0f};

private:
    void OnValue(float v) { sum += v; }
    void OnColor(glm::vec4 c) { color = c; }
};

// One frame's tween phase over objects × perObject tweens, started with their running number. The
// tweens ping-pong (or start again as they end), so as many run at the end as at the start, and
// every one is stepped in every iteration.
void RunTweens(benchmark::State& state, int objects, int perObject,
               const std::function<void(engine::GameObject*, int)>& start) {
    engine::Engine eng({.contentRoot = EDO_CONTENT_DIR});
    engine::Registry::Register<ValueSink>("ValueSink");
    for (int o = 0; o < objects; ++o) {
        engine::GameObject* go = eng.world().CreateGameObject("tweened");
        go->AddComponent<ValueSink>();
        for (int i = 0; i < perObject; ++i)
            start(go, o * perObject + i);
    }
    // The deltas stay as this frame set them, so each Update below advances every tween.
    engine::Time::BeginFrame(1.0f / 60.0f);
    engine::TweenSystem::Update();  // warm: nothing left to allocate, paths laid out
    for (auto _ : state)
        engine::TweenSystem::Update();
    const size_t want = static_cast<size_t>(objects * perObject);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(want));
    if (engine::TweenSystem::activeCount() != want) state.SkipWithError("tweens ended");
}

engine::TweenArgs Looping(int i) {
    engine::TweenArgs args;
    args.Set("time", 1.0f + 0.01f * static_cast<float>(i % 10))
        .Set("easetype", i % 2 ? "easeInOutSine" : "easeOutExpo")
        .Set("looptype", "pingPong");
    return args;
}

void RunValueTweens(benchmark::State& state, bool withMessages) {
    RunTweens(state, 100, 10, [withMessages](engine::GameObject* go, int i) {
        engine::TweenArgs args = Looping(i);
        args.Set("from", 0.0f).Set("to", 100.0f);
        if (withMessages) args.Set("onupdate", "OnBenchValue");
        engine::Tween::ValueTo(go, args);
    });
}

void BM_TweenUpdate1000Values(benchmark::State& state) {
    RunValueTweens(state, false);
}
void BM_TweenUpdate1000ValuesWithOnUpdate(benchmark::State& state) {
    RunValueTweens(state, true);
}

void BM_TweenUpdate1000ColorsWithOnUpdate(benchmark::State& state) {
    RunTweens(state, 100, 10, [](engine::GameObject* go, int i) {
        engine::Tween::ValueTo(go, Looping(i)
                                       .Set("from", glm::vec4(1, 1, 1, 0))
                                       .Set("to", glm::vec4(0.2f, 0.4f, 0.8f, 1))
                                       .Set("onupdate", "OnBenchColor"));
    });
}

// A path of six points (the start included) per object, turning the object along it.
void BM_TweenUpdate1000PathMoves(benchmark::State& state) {
    RunTweens(state, 1000, 1, [](engine::GameObject* go, int i) {
        const float s = 1.0f + 0.001f * static_cast<float>(i);
        engine::Tween::MoveTo(
            go, Looping(i)
                    .Set("path",
                         {glm::vec3(2, 0, 0) * s, glm::vec3(2, 1, 3) * s, glm::vec3(-1, 0, 4) * s,
                          glm::vec3(-1, 2, 8) * s, glm::vec3(3, 0, 9) * s})
                    .Set("orienttopath", true));
    });
}

// Straight moves, scales and rotations, for comparison with the paths.
void BM_TweenUpdate1000TransformTweens(benchmark::State& state) {
    RunTweens(state, 1000, 1, [](engine::GameObject* go, int i) {
        switch (i % 3) {
            case 0:
                engine::Tween::MoveTo(go, Looping(i).Set("position", glm::vec3(3, 1, 2)));
                break;
            case 1:
                engine::Tween::ScaleBy(go, Looping(i).Set("amount", glm::vec3(2)));
                break;
            default:
                engine::Tween::RotateBy(go, Looping(i).Set("amount", glm::vec3(0, 1, 0)));
                break;
        }
    });
}

// Short tweens that end in every frame and are started again from their completion, as one-frame
// effects are: each step gives its slot back and takes one again while the pass is under way.
class Restarter : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Restarter>& b) {
        b.Message("OnBenchDone", &Restarter::OnDone);
    }
    engine::TweenArgs args;

private:
    void OnDone() { engine::Tween::ValueTo(gameObject(), args); }
};

void BM_TweenRestart1000ValuesEveryFrame(benchmark::State& state) {
    engine::Registry::Register<Restarter>("Restarter");
    RunTweens(state, 1000, 1, [](engine::GameObject* go, int) {
        Restarter* r = go->AddComponent<Restarter>();
        r->args.Set("from", 0.0f)
            .Set("to", 1.0f)
            .Set("time", 0.0f)
            .Set("oncomplete", "OnBenchDone");
        engine::Tween::ValueTo(go, r->args);
    });
}

#define TWEEN_BENCH(fn) \
    BENCHMARK(fn)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true)
TWEEN_BENCH(BM_TweenUpdate1000Values);
TWEEN_BENCH(BM_TweenUpdate1000ValuesWithOnUpdate);
TWEEN_BENCH(BM_TweenUpdate1000ColorsWithOnUpdate);
TWEEN_BENCH(BM_TweenUpdate1000PathMoves);
TWEEN_BENCH(BM_TweenUpdate1000TransformTweens);
TWEEN_BENCH(BM_TweenRestart1000ValuesEveryFrame);

}  // namespace
