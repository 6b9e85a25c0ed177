// One frame of a lap as the phone runs it: the ninja (played by the bot), its probes and camera,
// the physics step, tweens, animators and the stage flow, at 120 frames a second, headless.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputInjector.h"
#include "engine/input/PlatformInput.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/Frame.h"
#include "game/GameTypes.h"
#include "game/player/AutoPlayer.h"
#include "game/player/NinjaPlayer.h"

namespace {

constexpr float kDt = 1.0f / 120.0f;

void BM_LapFrameWithAutoplay(benchmark::State& state) {
    engine::RegisterEngineTypes();
    edo::RegisterGameTypes();
    engine::Engine::Options o;
    o.contentRoot = EDO_CONTENT_DIR;
    o.seed = 7;
    o.dataPath = "/tmp/edo-bench-lap";
    engine::Engine eng(o);
    engine::PlatformInput platform;
    engine::Frame::SetInputHook([&platform] {
        platform.BeginFrame(engine::Time::frameCount());
        engine::InputInjector::Drain(platform);
        engine::Input::Apply(platform.frame());
    });
    auto startLap = [&] {
        engine::SceneManager::LoadSceneNow("St01");
        eng.Tick(kDt);
        engine::GameObject* ninja = engine::World::Get().Find("Ninja");
        if (ninja && !ninja->GetComponent<edo::AutoPlayer>())
            ninja->AddComponent<edo::AutoPlayer>();
        return ninja ? ninja->GetComponent<edo::NinjaPlayer>() : nullptr;
    };
    if (!engine::SceneManager::LoadSceneNow("Title") || !startLap()) {
        state.SkipWithError("the stage or its ninja is not built");
        engine::Frame::SetInputHook({});
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        eng.Tick(kDt);
        // A lap at 120 frames a second lasts about 10,000 frames; start the next one before the
        // goal so the measured frames are running frames.
        if (++frames == 9000) {
            state.PauseTiming();
            startLap();
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_LapFrameWithAutoplay)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
