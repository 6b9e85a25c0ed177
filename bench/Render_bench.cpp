// A 1280 x 720 frame of a long street scene (about 200 boxes, roofs, ramps, stairs and posts,
// fog and one light) drawn through the GL driver: each renderer on its own, and merged per block.
// Run with LP_NUM_THREADS=2 to see a two-core machine. EDO_BENCH_SHOT=file.png writes the frame.
// The same street's draw list alone, without GL, shows the culling and sorting apart from the
// driver's noise.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::GameObject;
using engine::GraphicsDevice;
using engine::World;

constexpr int kWidth = 1280, kHeight = 720;
// Blocks start this far apart and the street slab is as long, but the offsets of floors and houses
// inside a block are literals chosen for 40; a new length has to be matched there too.
constexpr float kBlockLength = 40.0f;

// Position and scale are local, so a part is laid out relative to its block's near edge and moves
// with it.
GameObject* Part(World& w, GameObject* parent, const char* mesh, const glm::vec3& pos,
                 const glm::vec3& scale, const glm::vec4& color) {
    GameObject* go = w.CreateGameObject(mesh);
    go->transform().SetParent(&parent->transform(), false);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    return go;
}

// Eight blocks of 40 units: a street, raised floors over some of the six tracks, ramps and
// stairs up to them, and a row of houses with roofs and posts on each side.
int BuildStreet(World& w, bool batched) {
    const glm::vec4 street{0.55f, 0.5f, 0.42f, 1}, wood{0.45f, 0.3f, 0.2f, 1},
        plaster{0.9f, 0.87f, 0.8f, 1}, tile{0.25f, 0.27f, 0.32f, 1},
        floorWood{0.6f, 0.45f, 0.3f, 1};
    const float tracks[] = {-10, -6, -2, 2, 6, 10};
    int parts = 0;
    // Each block makes 1 slab, 2 floors with 2 ways up, and 8 houses of 3 parts: 29 parts, so 232
    // in all, batched or not.
    for (int b = 0; b < 8; ++b) {
        GameObject* block = w.CreateGameObject("block");
        const float z0 = kBlockLength * static_cast<float>(b);
        block->transform().SetPosition({0, 0, z0});
        if (batched) block->AddComponent<engine::StaticBatch>();
        // The slab is 0.5 thick and centred at -0.25, which puts its top at y = 0, where the
        // floors and houses stand.
        Part(w, block, "box", {0, -0.25f, kBlockLength / 2}, {26, 0.5f, kBlockLength}, street);
        ++parts;
        for (int k = 0; k < 2; ++k) {
            // The two floors of a block never share a track, since 2b is even and k * 3 adds an
            // odd step. Block 1 gives indices 2 and 5, so x = -2 and 10; the pattern repeats every
            // three blocks.
            const float x = tracks[(b * 2 + k * 3) % 6];
            const float height = (b + k) % 2 ? 3.0f : 6.0f;
            // With k = 0, z is 8: the floor covers 8 to 20 and the ramp 4 to 8, so they meet at z.
            // With k = 1 they cover 26 to 38 and 22 to 26, still inside the block.
            const float z = 8.0f + 18.0f * static_cast<float>(k);
            Part(w, block, "box", {x, height / 2, z + 6}, {3.8f, height, 12}, floorWood);
            Part(w, block, k ? "stairs" : "ramp", {x, height / 2, z - 2}, {3.8f, height, 4}, wood);
            parts += 2;
        }
        for (int side = -1; side <= 1; side += 2) {
            for (int h = 0; h < 4; ++h) {
                const float z = 5.0f + 10.0f * static_cast<float>(h);
                const float x = 16.5f * static_cast<float>(side);
                Part(w, block, "box", {x, 2.5f, z}, {6, 5, 8}, plaster);
                Part(w, block, "roof", {x, 6.0f, z}, {6.5f, 2.5f, 8.5f}, tile);
                // Subtracting 3.2 times the side moves the post towards the street on both sides:
                // x = 13.3 on the right, -13.3 on the left.
                Part(w, block, "cylinder", {x - 3.2f * static_cast<float>(side), 1.5f, z - 4},
                     {0.4f, 1.5f, 0.4f}, wood);
                parts += 3;
            }
        }
    }
    return parts;
}

struct Scene {
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GraphicsDevice> device;
    int parts = 0;
};

// The street's world without a device.
engine::Camera* MakeWorld(Scene& s, bool batched) {
    s.engine = std::make_unique<engine::Engine>(engine::Engine::Options{});
    World& w = s.engine->world();
    GameObject* cam = w.CreateGameObject("camera");
    cam->transform().SetPosition({0, 5, -8});
    cam->transform().LookAt({0, 1, 12});
    auto* c = cam->AddComponent<engine::Camera>();
    c->farClipPlane = 150.0f;
    c->backgroundColor = {0.55f, 0.5f, 0.6f, 1};
    auto* rs = w.CreateGameObject("settings")->AddComponent<engine::RenderSettings>();
    rs->fog = true;
    rs->fogColor = c->backgroundColor;
    rs->fogStartDistance = 20.0f;
    rs->fogEndDistance = 120.0f;
    rs->ambientLight = {0.45f, 0.42f, 0.5f, 1};
    rs->lightColor = {0.75f, 0.7f, 0.6f, 1};
    rs->lightDirection = {-0.4f, -1.0f, 0.6f};
    s.parts = BuildStreet(w, batched);
    return c;
}

bool MakeScene(Scene& s, bool batched, std::string& error) {
    MakeWorld(s, batched);
    s.device = GraphicsDevice::CreateHidden(kWidth, kHeight, GraphicsDevice::Options{}, error);
    return s.device != nullptr;
}

// Every texture plain white, as in the street.
class WhiteTextures final : public engine::DrawList::Textures {
public:
    uint32_t owner() const override { return 1; }
    int32_t Slot(const std::string&) override { return 0; }
    uint32_t Handle(int32_t) const override { return 1; }
};

void BM_RenderStreetDrawList(benchmark::State& state) {
    const bool batched = state.range(0) != 0;
    Scene s;
    engine::Camera* camera = MakeWorld(s, batched);
    WhiteTextures textures;
    engine::DrawList list;
    engine::DrawList::Prepare(textures);
    const float aspect = static_cast<float>(kWidth) / static_cast<float>(kHeight);
    for (auto _ : state) {
        list.Collect(*camera, aspect, textures);
        benchmark::DoNotOptimize(list.size());
    }
    state.counters["draws"] = static_cast<double>(list.size());
    state.counters["culled"] = list.culled();
}
BENCHMARK(BM_RenderStreetDrawList)->ArgName("batched")->Arg(0)->Arg(1);

void BM_RenderStreetFrame(benchmark::State& state) {
    const bool batched = state.range(0) != 0;
    Scene s;
    std::string error;
    if (!MakeScene(s, batched, error)) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    for (int i = 0; i < 3; ++i)  // uploads and the driver's first-use work
        s.device->RenderFrame();
    // Drains the warm-up frames so that their queued work is not counted in the first timed one.
    s.device->Finish();
    for (auto _ : state) {
        s.device->RenderFrame();
        s.device->Finish();
    }
    // Nothing ticks the engine, so the view stays the same and the last frame's figures stand for
    // the measured ones.
    const auto& st = s.device->lastFrameStats();
    state.counters["renderers"] = s.parts;
    state.counters["draws"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    // Reading back and encoding come after the loop, outside the measured time. Each batched run
    // writes to the same path.
    if (const char* shot = std::getenv("EDO_BENCH_SHOT"); shot && batched) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (s.device->ReadPixels(rgba, w, h)) GraphicsDevice::WritePng(shot, rgba, w, h, error);
    }
}
BENCHMARK(BM_RenderStreetFrame)
    ->ArgName("batched")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the driver draws on threads of its own
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Making the context and compiling the shaders, then the first frame with its uploads.
void BM_DeviceStartAndFirstFrame(benchmark::State& state) {
    // The time also covers making the engine and building the street, since MakeScene does both
    // before it creates the device.
    for (auto _ : state) {
        Scene s;
        std::string error;
        if (!MakeScene(s, false, error)) {
            state.SkipWithError(("no GL context: " + error).c_str());
            return;
        }
        s.device->RenderFrame();
        s.device->Finish();
        state.PauseTiming();
        // Tears the engine and device down while the clock is stopped; the empty scene left behind
        // costs nothing to destroy once timing resumes.
        s = Scene{};
        state.ResumeTiming();
    }
}
// A fixed count of five keeps the library from repeating this slow start-up until it reaches its
// minimum time.
BENCHMARK(BM_DeviceStartAndFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
