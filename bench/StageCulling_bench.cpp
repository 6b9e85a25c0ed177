// What culling by occlusion saves in the mid-lap 720p frame of each stage, and what it costs: the
// follow camera draws with and without it, frame by frame in turn, so that the machine's drift
// falls on both alike; and the follow camera's draw list is collected alone (no GL), with and
// without it, to time the CPU's share (drawing the occluding faces and testing the boxes).
// Run with LP_NUM_THREADS=2 to see a two-core machine.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "StagePlay.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "engine/sprite/UICamera.h"

namespace {

using edo::bench::kMidLapFrames;
using edo::bench::kStages;
using edo::bench::Median;

// The list's view of textures: every name the plain white one, looked up once.
class PlainTextures final : public engine::DrawList::Textures {
public:
    uint32_t owner() const override { return 0xC011EC7u; }
    int32_t Slot(const std::string&) override { return 0; }
    uint32_t Handle(int32_t) const override { return 1; }
};

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// range(0): the stage. Counters: on_ms / off_ms (the whole frame's median with the culling and
// without it), on/off, the triangles and the boxes left out, and collect_on_us / collect_off_us
// (the median time to collect the follow camera's list).
void BM_StageOcclusion(benchmark::State& state) {
    const char* scene = kStages[state.range(0)];
    state.SetLabel(std::string(scene) + " mid-lap");
    edo::bench::StageRig rig;
    if (!rig.Open(state, 1280, 720)) return;
    engine::Engine& eng = *rig.eng;
    engine::GraphicsDevice& dev = *rig.device;
    dev.SetOverlayCallback([&dev] { engine::SpriteRenderer::Draw(dev); });
    engine::UICamera::SetScreenSize({1280.0f, 720.0f});
    edo::bench::StagePlay play(1280, 720);
    const bool started = play.Start(eng, scene);
    if (started) play.PlayOn(eng, kMidLapFrames);
    play.Stop();
    engine::Camera* camera = started ? engine::Camera::main() : nullptr;
    if (!camera || !camera->occlusionCulling) {
        state.SkipWithError("the stage did not start with a follow camera that culls");
        return;
    }
    for (int i = 0; i < 3; ++i)  // merges, uploads and the driver's first-use work
        dev.RenderFrame();
    dev.Finish();

    std::array<std::vector<double>, 2> frameMs, collectUs;
    std::array<engine::GraphicsDevice::FrameStats, 2> stats{};
    PlainTextures textures;
    engine::DrawList list;
    for (auto _ : state) {
        for (int on = 0; on < 2; ++on) {
            camera->occlusionCulling = on != 0;
            auto start = std::chrono::steady_clock::now();
            dev.RenderFrame();
            dev.Finish();
            frameMs[on].push_back(MsSince(start));
            stats[on] = dev.lastFrameStats();
            start = std::chrono::steady_clock::now();
            list.Collect(*camera, 1280.0f / 720.0f, textures);
            collectUs[on].push_back(MsSince(start) * 1000.0);
        }
    }
    camera->occlusionCulling = true;
    const double on = Median(frameMs[1]), off = Median(frameMs[0]);
    state.counters["on_ms"] = on;
    state.counters["off_ms"] = off;
    state.counters["on/off"] = off > 0.0 ? on / off : 0.0;
    state.counters["tris_on"] = stats[1].triangles;
    state.counters["tris_off"] = stats[0].triangles;
    state.counters["draws_on"] = stats[1].drawCalls;
    state.counters["draws_off"] = stats[0].drawCalls;
    state.counters["occluded"] = stats[1].occluded;
    state.counters["collect_on_us"] = Median(collectUs[1]);
    state.counters["collect_off_us"] = Median(collectUs[0]);
    state.counters["occluder_faces"] = list.occlusion().faces();
}
BENCHMARK(BM_StageOcclusion)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the driver draws on threads of its own
    ->Iterations(31);

}  // namespace
