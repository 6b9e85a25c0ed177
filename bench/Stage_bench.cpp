// Loading a stage as a lap does: the scene with its ten blocks, then the first frame, in which
// the course is laid and filled and the stage flow starts. The next lap reloads the scene it is
// in; the first lap comes from stage select, so the file is parsed anew.
#include <benchmark/benchmark.h>

#include "engine/core/SceneManager.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineTypes.h"
#include "game/GameTypes.h"

namespace {

const char* const kScenes[] = {"St01", "St02", "St03", "St04", "Tutorial"};

void StageLoad(benchmark::State& state, bool fromAnotherScene) {
    const char* scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    engine::RegisterEngineTypes();
    edo::RegisterGameTypes();
    engine::Engine::Options o;
    o.contentRoot = EDO_CONTENT_DIR;
    engine::Engine eng(o);
    if (!engine::SceneManager::SceneExists(scene)) {
        state.SkipWithError("the stage scene is not built");
        return;
    }
    for (auto _ : state) {
        if (fromAnotherScene) {
            state.PauseTiming();
            engine::SceneManager::LoadSceneNow("StageSelect");
            state.ResumeTiming();
        }
        if (!engine::SceneManager::LoadSceneNow(scene)) {
            state.SkipWithError("scene did not load");
            break;
        }
        eng.Tick(1.0f / 60.0f);
    }
}

void BM_StageLoadNextLap(benchmark::State& state) {
    StageLoad(state, false);
}
void BM_StageLoadFromStageSelect(benchmark::State& state) {
    StageLoad(state, true);
}
BENCHMARK(BM_StageLoadNextLap)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StageLoadFromStageSelect)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
