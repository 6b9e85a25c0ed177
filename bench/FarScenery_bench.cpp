// How much of a mid-lap stage frame lies far from the camera: the frame drawn with the follow
// camera's far plane cut at 100, 200 and 400 units and at the scene's own (700), taking turns
// frame by frame in one run so that the driver's noise falls alike on each. Counters per cut:
// the triangles the frame submits, the median frame time, and its ratio to the whole frame's.
// What a cut saves bounds what a simpler version of the scenery beyond it could save. Run with
// LP_NUM_THREADS=2 to see a two-core machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "StagePlay.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PropSet.h"
#include "engine/render/StaticBatch.h"
#include "engine/runtime/Engine.h"

namespace {

using edo::bench::kMidLapFrames;
using edo::bench::kStages;
constexpr float kDt = edo::bench::kStageDt;
constexpr std::array<float, 5> kCuts = {100.0f, 200.0f, 300.0f, 400.0f,
                                        0.0f};  // 0: the scene's own

// Where the triangles in view lie: those of prop-set cells (or whole small sets) and of merged
// batches whose boxes lie wholly beyond `far` in view depth, against all of each in view. What
// lies in neither is drawn by single renderers (characters, pickups, effects).
struct Where {
    double propsIn = 0, propsFar = 0, batchIn = 0, batchFar = 0;
};

Where Sources(const engine::Camera& camera, float aspect, float far) {
    const glm::mat4 view = camera.ViewMatrix();
    const engine::Frustum frustum(camera.ProjectionMatrix(aspect) * view);
    const glm::vec4 row(view[0][2], view[1][2], view[2][2], view[3][2]);
    // View depth of the box's nearest point, as the draw list sorts by it.
    const auto nearest = [&row](const engine::Bounds& b) {
        const glm::vec3 size = b.size();
        const float reach =
            0.5f * (std::abs(row.x) * size.x + std::abs(row.y) * size.y + std::abs(row.z) * size.z);
        return glm::dot(row, glm::vec4(b.center(), 1.0f)) - reach;
    };
    Where w;
    for (engine::PropSet* s : engine::PropSet::allEnabled()) {
        if (!s->visible || !camera.DrawsLayer(s->gameObject()->layer())) continue;
        const glm::mat4 model = s->transform().localToWorldMatrix();
        for (const engine::PropSet::Group& g : s->groups()) {
            if (g.cells.empty()) {
                const engine::Bounds b = g.mesh->bounds.Transformed(model);
                if (!frustum.Intersects(b)) continue;
                const double t = static_cast<double>(g.mesh->indices.size() / 3);
                w.propsIn += t;
                if (nearest(b) > far) w.propsFar += t;
                continue;
            }
            for (const engine::PropCell& c : g.cells) {
                const engine::Bounds b = c.bounds.Transformed(model);
                if (!frustum.Intersects(b)) continue;
                w.propsIn += c.indexCount / 3;
                if (nearest(b) > far) w.propsFar += c.indexCount / 3;
            }
        }
    }
    for (engine::StaticBatch* sb : engine::StaticBatch::allEnabled())
        for (const engine::StaticBatch::Group& g : sb->groups()) {
            if (!camera.DrawsLayer(g.layer) || !frustum.Intersects(g.bounds)) continue;
            const double t = static_cast<double>(g.mesh->indices.size() / 3);
            w.batchIn += t;
            if (nearest(g.bounds) > far) w.batchFar += t;
        }
    return w;
}

using edo::bench::Median;

// range(0): the stage; range(1): 0 for a 1280 x 720 frame, 1 for 320 x 180, where the pixels
// cost a sixteenth and what a cut saves is mostly the triangles' set-up. The iterations draw
// whole frames; the counters come from the turns.
void BM_FarShare(benchmark::State& state) {
    const char* scene = kStages[state.range(0)];
    const bool small = state.range(1) != 0;
    const int width = small ? 320 : 1280, height = small ? 180 : 720;
    state.SetLabel(std::string(scene) + " mid-lap " + std::to_string(width) + "x" +
                   std::to_string(height));
    edo::bench::StageRig rig;
    if (!rig.Open(state, width, height)) return;
    engine::Engine& eng = *rig.eng;
    auto& device = rig.device;
    edo::bench::StagePlay play(width, height);
    const bool started = play.Start(eng, scene);
    if (started) play.PlayOn(eng, kMidLapFrames);
    play.Stop();
    engine::Camera* main = started ? engine::Camera::main() : nullptr;
    if (!main) {
        state.SkipWithError("the stage did not start with its camera");
        return;
    }
    const float ownFar = main->farClipPlane;
    // Counted before the first frame uploads the merged meshes, which may let go of their CPU
    // copies then.
    for (engine::StaticBatch* sb : engine::StaticBatch::allEnabled())
        if (sb->needsRebuild() || !sb->isBuilt()) sb->Build();
    for (engine::PropSet* s : engine::PropSet::allEnabled())
        s->Prepare();
    const Where w = Sources(*main, static_cast<float>(width) / static_cast<float>(height), 200.0f);
    for (int i = 0; i < 3; ++i)  // merges, uploads and the driver's first-use work
        device->RenderFrame();
    device->Finish();
    std::array<std::vector<double>, kCuts.size()> ms;
    std::array<int, kCuts.size()> tris{};
    for (int turn = 0; turn < 15; ++turn)
        for (size_t c = 0; c < kCuts.size(); ++c) {
            main->farClipPlane = kCuts[c] > 0.0f ? std::min(kCuts[c], ownFar) : ownFar;
            device->RenderFrame();  // the cut's first frame after another's
            device->Finish();
            const auto start = std::chrono::steady_clock::now();
            device->RenderFrame();
            device->Finish();
            ms[c].push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            tris[c] = device->lastFrameStats().triangles;
        }
    main->farClipPlane = ownFar;
    const double whole = Median(ms.back());
    for (size_t c = 0; c < kCuts.size(); ++c) {
        const std::string n = kCuts[c] > 0.0f ? std::to_string(static_cast<int>(kCuts[c])) : "all";
        state.counters["tris_" + n] = tris[c];
        state.counters["ms_" + n] = Median(ms[c]);
        state.counters["ratio_" + n] = Median(ms[c]) / whole;
    }
    state.counters["own_far"] = ownFar;
    state.counters["props_in"] = w.propsIn;
    state.counters["props_200"] = w.propsFar;
    state.counters["batch_in"] = w.batchIn;
    state.counters["batch_200"] = w.batchFar;
    for (auto _ : state) {
        device->RenderFrame();
        device->Finish();
    }
}
BENCHMARK(BM_FarShare)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the driver draws on threads of its own
    ->Iterations(5);

}  // namespace
