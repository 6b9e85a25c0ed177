// Costs of the engine core: a frame of many updating objects, copying a prefab, loading a scene.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"

namespace {

class Mover : public engine::Component {
public:
    float speed = 1.0f;
    glm::vec3 offset{0.0f};
    // The step is a fixed 0.016 rather than the tick's delta, so each call costs the same: at the
    // default speed of 1, offset.z grows by 0.016.
    void Update() override { offset.z += speed * 0.016f; }
    // These names are the keys that the prefab and scene JSON below use for the component's
    // values, so a rename has to be made in both places.
    static void Reflect(engine::TypeBuilder<Mover>& b) {
        b.Field("speed", &Mover::speed).Field("offset", &Mover::offset);
    }
};

// Each benchmark calls this first, and the library may enter a benchmark function several times,
// so the static flag keeps the registration to one per process.
void RegisterBenchTypes() {
    static bool done = false;
    if (done) return;
    engine::Registry::Register<Mover>("BenchMover");
    done = true;
}

void BM_FrameOf1000UpdatingObjects(benchmark::State& state) {
    RegisterBenchTypes();
    engine::Engine eng(engine::Engine::Options{});
    for (int i = 0; i < 1000; ++i)
        eng.world().CreateGameObject("o")->AddComponent<Mover>();
    // Five frames run before the timed loop, which keeps the objects' first-frame work out of the
    // measurement.
    eng.Run(5, 1.0f / 120.0f);
    for (auto _ : state)
        eng.Tick(1.0f / 120.0f);
}
BENCHMARK(BM_FrameOf1000UpdatingObjects);

std::string PrefabOf20() {
    // A root with 19 descendants, two levels deep, each with a component and a transform.
    std::string s =
        R"({"name": "Enemy", "components": [{"type": "BenchMover", "speed": 2}], "children": [)";
    for (int i = 0; i < 4; ++i) {
        if (i) s += ",";
        s += R"({"name": "Part)" + std::to_string(i) +
             R"(", "position": [0, 1, 0], "components": [{"type": "BenchMover"}], "children": [)";
        // The last part gets three children instead of four: 1 root + 4 parts + (4 + 4 + 4 + 3)
        // subs = 20 objects.
        for (int j = 0; j < 4 - (i == 3); ++j) {
            if (j) s += ",";
            s +=
                R"({"name": "Sub", "rotation": [0, 90, 0], "components": [{"type": "BenchMover"}]})";
        }
        s += "]}";
    }
    return s + "]}";
}

void BM_InstantiatePrefabOf20Objects(benchmark::State& state) {
    RegisterBenchTypes();
    // Declared before the engine, so it is destroyed after it and the folder outlasts the engine
    // that reads from it.
    edo::bench::ScratchDir dir;
    dir.Write("prefabs/Enemy.json", PrefabOf20());
    engine::Engine::Options o;
    o.contentRoot = dir.str();
    engine::Engine eng(o);
    engine::PrefabRef p = engine::PrefabCache::Get("Enemy");
    if (!p) {
        state.SkipWithError("prefab did not load");
        return;
    }
    for (auto _ : state) {
        engine::GameObject* go = eng.world().Instantiate(p, {0, 0, 10}, glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(go);
        // Removal is untimed, and flushing it here keeps copies from piling up in the world across
        // iterations.
        state.PauseTiming();
        eng.world().Destroy(go);
        eng.world().FlushDestroys();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiatePrefabOf20Objects);

void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    RegisterBenchTypes();
    edo::bench::ScratchDir dir;
    std::string s = R"({"objects": [)";
    for (int i = 0; i < 2000; ++i) {
        if (i) s += ",";
        // Positions cycle through six columns while z keeps rising: object 8 sits at (2, 0, 8).
        s += R"({"name": "Obj)" + std::to_string(i) +
             R"(", "tag": "Map_one", "layer": 9, "position": [)" + std::to_string(i % 6) + ", 0, " +
             std::to_string(i) +
             R"(], "components": [{"type": "BenchMover", "speed": 1.5, "offset": [1, 2, 3]}]})";
    }
    dir.Write("scenes/Big.json", s + "]}");
    engine::Engine::Options o;
    o.contentRoot = dir.str();
    engine::Engine eng(o);
    // Nothing is paused here, so whatever a load does about the previous scene's objects counts
    // towards its time.
    for (auto _ : state) {
        bool ok = engine::SceneManager::LoadSceneNow("Big");
        if (!ok) state.SkipWithError("scene did not load");
    }
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
