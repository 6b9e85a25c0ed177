// The mid-lap frame of each stage scene at each render quality level, drawn through the GL driver
// into a hidden window: the levels take turns, frame by frame (low, medium, high, low ...), so that
// the driver's and the machine's drift falls on all of them alike, and each level's median and
// its ratio to high's are reported as counters. High draws straight into the window, as every
// frame did before the levels existed, so its median is also the frame of before. range(0): the
// stage; range(1): 0 for a 1280 x 720 window, 1 for a 2400 x 1080 phone's; range(2), where
// given, draws only that level (0 low, 1 medium, 2 high): for instruction counts under
// callgrind (LP_NUM_THREADS=0, --toggle-collect=DrawMeasuredFrame*), one level a process. Run with
// LP_NUM_THREADS=2 to see a two-core machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "StagePlay.h"
#include "engine/core/World.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderQuality.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"

namespace {

using Level = engine::RenderQuality::Level;

using edo::bench::kMidLapFrames;
using edo::bench::kStages;
constexpr float kDt = edo::bench::kStageDt;
constexpr std::array<Level, 3> kLevels = {Level::Low, Level::Medium, Level::High};

// Apart, and never inlined, so that callgrind can count the measured frames alone.
[[gnu::noinline]] void DrawMeasuredFrame(engine::GraphicsDevice& dev) {
    dev.RenderFrame();
    dev.Finish();
}

using edo::bench::Median;

void BM_StageQuality(benchmark::State& state) {
    const char* scene = kStages[state.range(0)];
    const bool phone = state.range(1) != 0;
    const int width = phone ? 2400 : 1280, height = phone ? 1080 : 720;
    state.SetLabel(std::string(scene) + " mid-lap " + std::to_string(width) + "x" +
                   std::to_string(height));
    edo::bench::StageRig rig;
    if (!rig.Open(state, width, height)) return;
    engine::Engine& eng = *rig.eng;
    engine::GraphicsDevice& dev = *rig.device;
    dev.SetOverlayCallback([&dev] { engine::SpriteRenderer::Draw(dev); });
    engine::UICamera::SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    edo::bench::StagePlay play(width, height);
    const bool started = play.Start(eng, scene);
    if (started) play.PlayOn(eng, kMidLapFrames);
    engine::GameObject* runner = started ? eng.world().Find("Ninja") : nullptr;
    if (!started || !runner) {
        state.SkipWithError("the stage did not start");
        return;
    }
    // A level takes hold in the follow camera's next frame (its far distance): one frame of no
    // time carries it there without moving the lap on.
    const auto setLevel = [&eng](Level l) {
        engine::RenderQuality::SetLevel(l);
        eng.Tick(0.0f);
    };
    for (Level l : kLevels) {  // offscreen targets, uploads and the driver's first-use work
        setLevel(l);
        for (int i = 0; i < 3; ++i)
            dev.RenderFrame();
        dev.Finish();
    }
    const bool one = state.range(2) >= 0;
    std::array<std::vector<double>, kLevels.size()> ms;
    std::array<int, kLevels.size()> draws{}, viewWidth{};
    for (auto _ : state) {
        for (size_t k = 0; k < kLevels.size(); ++k) {
            if (one && static_cast<int64_t>(k) != state.range(2)) continue;
            setLevel(kLevels[k]);
            const auto start = std::chrono::steady_clock::now();
            DrawMeasuredFrame(dev);
            ms[k].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            draws[k] = dev.lastFrameStats().drawCalls;
            viewWidth[k] = dev.viewWidth();
        }
    }
    play.Stop();
    const double high = Median(ms[2]);
    for (size_t k = 0; k < kLevels.size(); ++k) {
        const std::string n = engine::RenderQuality::Name(kLevels[k]);
        const double m = Median(ms[k]);
        if (ms[k].empty()) continue;
        state.counters[n + "_ms"] = m;
        state.counters[n + "_draws"] = draws[k];
        state.counters[n + "_view_w"] = viewWidth[k];
        if (ms[k].empty()) continue;
        if (k != 2 && high > 0.0) state.counters[n + "/high"] = m / high;
    }
    state.counters["ninja_z"] = runner->transform().position().z;
}
BENCHMARK(BM_StageQuality)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0}, {-1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the driver draws on threads of its own
    ->Iterations(31);
BENCHMARK(BM_StageQuality)
    ->Args({0, 1, -1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(15);
BENCHMARK(BM_StageQuality)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_StageQuality)
    ->ArgsProduct({{0}, {1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
