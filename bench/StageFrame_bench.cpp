// A 1280 x 720 frame of each stage scene drawn through the GL driver into a hidden window, with
// both of the scene's cameras: the background camera's backdrop, then the follow camera's course
// over it. Two moments: 90 frames after the scene loaded (the screenshots' start), and in the
// middle of a lap that the bot plays, where the course ahead and its scenery fill the view; each
// also with the follow camera's far plane cut short as its slow-device rule does. The stages
// mid-lap also at lap index 20, whose placement puts many more enemies along the course than
// the first lap's: compare its medians with lap index 0's. Run with LP_NUM_THREADS=2 to see a
// two-core machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "StagePlay.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/SpriteRenderer.h"
#include "game/player/NinjaCamera.h"

namespace {

using edo::bench::kMidLapFrames;
using edo::bench::kStages;
constexpr float kDt = edo::bench::kStageDt;

// The placed enemies still in the scene, of every kind.
int CountEnemies(engine::World& world) {
    std::vector<engine::GameObject*> found;
    int n = 0;
    for (const char* tag : {"EmNinja", "EmCyounin", "EmOther"}) {
        found.clear();
        world.FindGameObjectsWithTag(tag, found);
        for (const engine::GameObject* go : found)
            n += go->activeInHierarchy() ? 1 : 0;
    }
    return n;
}

// range(0): the stage; range(1): 0 at the start, 1 mid-lap; range(2): 1 for the slow-device far
// plane; range(3): the lap index.
void BM_RenderStageFrame(benchmark::State& state) {
    const char* scene = kStages[state.range(0)];
    const bool midLap = state.range(1) != 0;
    const bool slowFar = state.range(2) != 0;
    const int lapIndex = static_cast<int>(state.range(3));
    state.SetLabel(std::string(scene) + (midLap ? " mid-lap" : " start") +
                   (slowFar ? " far40" : "") + " lap " + std::to_string(lapIndex));
    edo::bench::StageRig rig;
    if (!rig.Open(state, 1280, 720)) return;
    engine::Engine& eng = *rig.eng;
    auto& device = rig.device;
    edo::bench::StagePlay play(1280, 720);
    const bool started = play.Start(eng, scene, midLap, lapIndex);
    if (started) play.PlayOn(eng, midLap ? kMidLapFrames : 90);
    play.Stop();
    engine::GameObject* runner = started ? eng.world().Find("Ninja") : nullptr;
    if (!started) {
        state.SkipWithError("the stage did not start");
        return;
    }
    engine::Camera* main = engine::Camera::main();
    engine::GameObject* bgObject = eng.world().Find("BGCamera");
    engine::Camera* bg = bgObject ? bgObject->GetComponent<engine::Camera>() : nullptr;
    if (!main) {
        state.SkipWithError("no main camera");
        return;
    }
    if (slowFar) {
        const auto* follow = main->gameObject()->GetComponent<edo::NinjaCamera>();
        main->farClipPlane = follow ? follow->lowTerminalFar : 40.0f;
    }
    // The first frame merges the static parts and uploads everything: timed on its own.
    const auto start = std::chrono::steady_clock::now();
    device->RenderFrame();
    device->Finish();
    const std::chrono::duration<double, std::milli> first =
        std::chrono::steady_clock::now() - start;
    // The background camera's own share, drawn alone once.
    int bgDraws = 0;
    if (bg) {
        main->SetEnabled(false);
        device->RenderFrame();
        bgDraws = device->lastFrameStats().drawCalls;
        main->SetEnabled(true);
    }
    // The enemies' share: the frame drawn once without their layer.
    constexpr int kEnemyLayer = 9;
    const int mask = main->cullingMask;
    main->cullingMask = mask & ~(1 << kEnemyLayer);
    device->RenderFrame();
    const int withoutEnemies = device->lastFrameStats().drawCalls;
    main->cullingMask = mask;
    for (int i = 0; i < 2; ++i)  // the driver's first-use work
        device->RenderFrame();
    device->Finish();
    for (auto _ : state) {
        device->RenderFrame();
        device->Finish();
    }
    const auto& st = device->lastFrameStats();
    state.counters["cameras"] = st.cameras;
    state.counters["draws"] = st.drawCalls;
    state.counters["bg_draws"] = bgDraws;
    state.counters["enemy_draws"] = st.drawCalls - withoutEnemies;
    state.counters["triangles"] = st.triangles;
    state.counters["first_ms"] = first.count();
    state.counters["enemies"] = CountEnemies(eng.world());
    if (runner) state.counters["ninja_z"] = runner->transform().position().z;
}
BENCHMARK(BM_RenderStageFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {0, 1}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the driver draws on threads of its own
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderStageFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {1}, {0, 1}, {20}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the driver draws on threads of its own
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The median of a pass's frame time over a few frames, in milliseconds.
double MedianMs(engine::GraphicsDevice& device, int frames) {
    std::vector<double> ms;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        device.RenderFrame();
        device.Finish();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return edo::bench::Median(std::move(ms));
}

// The frame split into its passes, each drawn alone: the background camera's backdrop, the
// follow camera's course and scenery (every layer but the characters'), both of these together
// (the backdrop's share under the course is scene less course), the characters (the runner's
// and the enemies' layers), and the interface (the sprite overlay, no camera). For
// each: draws, triangles, the median time of a few frames, and how often each pixel is written
// on average (the device's overdraw count). The iterations time the whole frame with the
// interface. range(0): the stage; range(1): 0 at the start, 1 mid-lap.
void BM_StageFramePasses(benchmark::State& state) {
    const char* scene = kStages[state.range(0)];
    const bool midLap = state.range(1) != 0;
    state.SetLabel(std::string(scene) + (midLap ? " mid-lap" : " start"));
    // GL 3.3 core, whose stencil can be read back for the overdraw count.
    engine::GraphicsDevice::Options deviceOptions;
    deviceOptions.api = engine::GraphicsDevice::Api::GL33Core;
    edo::bench::StageRig rig;
    if (!rig.Open(state, 1280, 720, deviceOptions)) return;
    engine::Engine& eng = *rig.eng;
    edo::bench::StagePlay play(1280, 720);
    const bool started = play.Start(eng, scene, midLap);
    if (started) play.PlayOn(eng, midLap ? kMidLapFrames : 90);
    play.Stop();
    engine::GameObject* runner = started ? eng.world().Find("Ninja") : nullptr;
    engine::Camera* main = engine::Camera::main();
    engine::GameObject* bgObject = started ? eng.world().Find("BGCamera") : nullptr;
    engine::Camera* bg = bgObject ? bgObject->GetComponent<engine::Camera>() : nullptr;
    if (!started || !main || !bg || !runner) {
        state.SkipWithError("the stage did not start with both cameras and the runner");
        return;
    }
    engine::GraphicsDevice& dev = *rig.device;
    dev.SetOverlayCallback([&dev] { engine::SpriteRenderer::Draw(dev); });
    constexpr int kEnemyLayer = 9;
    const int mask = main->cullingMask;
    const int characters = (1 << kEnemyLayer) | (1 << runner->layer());
    struct Pass {
        const char* name;
        std::function<void()> set;
    };
    const Pass passes[] = {
        {"bg", [&] { main->SetEnabled(false); }},
        {"course",
         [&] {
             bg->SetEnabled(false);
             main->cullingMask = mask & ~characters;
         }},
        {"scene", [&] { main->cullingMask = mask & ~characters; }},
        {"chars",
         [&] {
             bg->SetEnabled(false);
             main->cullingMask = mask & characters;
         }},
        {"ui",
         [&] {
             bg->SetEnabled(false);
             main->SetEnabled(false);
         }},
    };
    const auto restore = [&] {
        bg->SetEnabled(true);
        main->SetEnabled(true);
        main->cullingMask = mask;
    };
    for (int i = 0; i < 3; ++i)  // merges, uploads and the driver's first-use work
        dev.RenderFrame();
    dev.Finish();
    for (const Pass& pass : passes) {
        pass.set();
        const bool isUi = std::string(pass.name) == "ui";
        dev.SetOverlayCallback(
            isUi ? std::function<void()>([&dev] { engine::SpriteRenderer::Draw(dev); })
                 : std::function<void()>());
        dev.RenderFrame();
        const auto stats = dev.lastFrameStats();
        const auto& ui = engine::SpriteRenderer::lastStats();
        const std::string n = pass.name;
        state.counters[n + "_draws"] = isUi ? ui.drawCalls : stats.drawCalls;
        state.counters[n + "_tris"] = isUi ? ui.quads * 2 : stats.triangles;
        state.counters[n + "_ms"] = MedianMs(dev, 9);
        dev.SetCountOverdraw(true);
        dev.RenderFrame();
        double overdraw = 0.0;
        if (dev.ReadOverdraw(overdraw)) state.counters[n + "_overdraw"] = overdraw;
        dev.SetCountOverdraw(false);
        restore();
    }
    dev.SetOverlayCallback([&dev] { engine::SpriteRenderer::Draw(dev); });
    dev.SetCountOverdraw(true);
    dev.RenderFrame();
    double overdraw = 0.0;
    if (dev.ReadOverdraw(overdraw)) state.counters["overdraw"] = overdraw;
    dev.SetCountOverdraw(false);
    for (auto _ : state) {
        dev.RenderFrame();
        dev.Finish();
    }
    state.counters["draws"] = dev.lastFrameStats().drawCalls;
    state.counters["tris"] = dev.lastFrameStats().triangles;
    state.counters["culled"] = dev.lastFrameStats().culled;
    state.counters["ninja_z"] = runner->transform().position().z;
}
BENCHMARK(BM_StageFramePasses)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
