// A 1280 x 720 frame of each stage scene as built, 90 frames after it loaded (the screenshots'
// moment), drawn through the GL driver into a hidden window. Run with LP_NUM_THREADS=2 to see a
// two-core machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/GraphicsDevice.h"
#include "game/GameTypes.h"

namespace {

const char* const kStages[] = {"St01", "St02", "St03", "St04", "Tutorial"};

void BM_RenderStageFrame(benchmark::State& state) {
    const char* scene = kStages[state.range(0)];
    state.SetLabel(scene);
    edo::RegisterGameTypes();
    engine::Engine::Options o;
    o.contentRoot = EDO_CONTENT_DIR;
    engine::Engine eng(o);
    std::string error;
    auto device = engine::GraphicsDevice::CreateHidden(1280, 720, {}, error);
    if (!device) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    if (!engine::SceneManager::LoadSceneNow(scene)) {
        state.SkipWithError("scene did not load");
        return;
    }
    for (int i = 0; i < 90; ++i)
        eng.Tick(1.0f / 60.0f);
    // The first frame merges the static parts and uploads everything: timed on its own.
    const auto start = std::chrono::steady_clock::now();
    device->RenderFrame();
    device->Finish();
    const std::chrono::duration<double, std::milli> first =
        std::chrono::steady_clock::now() - start;
    for (int i = 0; i < 2; ++i)  // the driver's first-use work
        device->RenderFrame();
    device->Finish();
    for (auto _ : state) {
        device->RenderFrame();
        device->Finish();
    }
    const auto& st = device->lastFrameStats();
    state.counters["draws"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["first_ms"] = first.count();
}
BENCHMARK(BM_RenderStageFrame)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the driver draws on threads of its own
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
