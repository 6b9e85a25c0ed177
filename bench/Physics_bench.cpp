// Costs of the trigger physics on a long scene: 600 static trigger boxes along 320 units of z in
// six columns across x (children of five group roots), 500 moving shapes with Rigidbodies that
// move every step, and ray casts and overlap queries against it.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <chrono>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Engine.h"

namespace {

using engine::Physics;
using glm::vec3;

constexpr int kVolumeLayer = 14, kSideLayer = 13, kMovingLayer = 9;

// Counts contacts the way a per-tag counter does.
class ContactCounter : public engine::Component {
public:
    int inside = 0;
    long stays = 0;
    void OnTriggerEnter(engine::Collider&) override { ++inside; }
    void OnTriggerStay(engine::Collider&) override { ++stays; }
    void OnTriggerExit(engine::Collider&) override { --inside; }
};

struct Mover {
    engine::Transform* transform;
    vec3 velocity;
};

class StripScene {
public:
    StripScene() : mEngine(engine::Engine::Options{}) {
        std::mt19937 rng(42);
        auto uniform = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        engine::World& w = mEngine.world();
        std::vector<engine::GameObject*> groups;
        for (int b = 0; b < 5; ++b) {
            engine::GameObject* group = w.CreateGameObject("group");
            group->transform().SetPosition({0, 0, 64.0f * static_cast<float>(b)});
            groups.push_back(group);
        }
        for (int column = 0; column < 6; ++column) {
            for (int i = 0; i < 100; ++i) {
                const float z = 3.2f * static_cast<float>(i) + 1.6f;
                engine::GameObject* go = w.CreateGameObject("volume");
                go->SetLayer(i % 3 == 0 ? kSideLayer : kVolumeLayer);
                engine::GameObject* group = groups[static_cast<size_t>(z / 64.0f)];
                go->transform().SetParent(&group->transform());
                go->transform().SetPosition(
                    {-10.0f + 4.0f * static_cast<float>(column), uniform(0.0f, 3.0f), z});
                auto* box = go->AddComponent<engine::BoxCollider>();
                box->size = {3.6f, uniform(1.0f, 3.0f), uniform(1.5f, 3.0f)};
                box->isTrigger = true;
            }
        }
        for (int i = 0; i < 500; ++i) {
            engine::GameObject* go = w.CreateGameObject("mover");
            go->SetLayer(kMovingLayer);
            go->transform().SetPosition({uniform(-12, 12), uniform(0, 4), uniform(0, 320)});
            go->AddComponent<engine::Rigidbody>();
            go->AddComponent<ContactCounter>();
            engine::Collider* c = nullptr;
            switch (i % 3) {
                case 0:
                    c = go->AddComponent<engine::SphereCollider>();
                    break;
                case 1:
                    c = go->AddComponent<engine::CapsuleCollider>();
                    break;
                default:
                    c = go->AddComponent<engine::BoxCollider>();
                    break;
            }
            c->isTrigger = i % 10 == 0;
            mMovers.push_back({&go->transform(), {uniform(-0.05f, 0.05f), 0, uniform(0.1f, 0.3f)}});
        }
        for (int i = 0; i < 10; ++i)
            StepOnce();
    }

    void Move() {
        // Forward along z, weaving across x within the scene, so that every step has the same
        // kind of work however many steps the benchmark runs.
        for (Mover& m : mMovers) {
            vec3 p = m.transform->localPosition() + m.velocity;
            if (p.z > 320.0f) p.z -= 320.0f;
            if (p.x < -12.0f || p.x > 12.0f) m.velocity.x = -m.velocity.x;
            m.transform->SetLocalPosition(p);
        }
    }
    void StepOnce() {
        Move();
        Physics::Step();
    }
    engine::Transform& mover(size_t i) { return *mMovers[i % mMovers.size()].transform; }

private:
    engine::Engine mEngine;
    std::vector<Mover> mMovers;
};

void BM_PhysicsStepOfALongScene(benchmark::State& state) {
    StripScene scene;
    for (auto _ : state) {
        scene.Move();  // the caller's own work, left out of the time
        const auto start = std::chrono::steady_clock::now();
        Physics::Step();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const Physics::Stats s = Physics::stats();
    state.counters["contacts"] = s.contacts;
    state.counters["pairTests"] = s.pairTests;
}
BENCHMARK(BM_PhysicsStepOfALongScene)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::vector<vec3> Spots(int n) {
    std::mt19937 rng(5);
    std::vector<vec3> v;
    for (int i = 0; i < n; ++i)
        v.push_back({std::uniform_real_distribution<float>(-11, 11)(rng), 10,
                     std::uniform_real_distribution<float>(0, 320)(rng)});
    return v;
}

// Probes straight down, 20 long, on the static volumes' layers only.
void BM_RaycastDownOnVolumeLayers(benchmark::State& state) {
    StripScene scene;
    const std::vector<vec3> spots = Spots(64);
    const uint32_t mask = (1u << kVolumeLayer) | (1u << kSideLayer);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        hits += Physics::Raycast(spots[i++ & 63], {0, -1, 0}, 20, mask, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hitRate"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastDownOnVolumeLayers)->Unit(benchmark::kNanosecond);

// The default layers include the 500 moving shapes, which every query reads where they are now.
void BM_RaycastDownOnDefaultLayers(benchmark::State& state) {
    StripScene scene;
    const std::vector<vec3> spots = Spots(64);
    size_t i = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            Physics::Raycast(spots[i++ & 63], {0, -1, 0}, 20, Physics::kDefaultRaycastLayers, hit));
    }
}
BENCHMARK(BM_RaycastDownOnDefaultLayers)->Unit(benchmark::kNanosecond);

// The same with queries that see moving colliders as of the last step.
void BM_RaycastDownOnDefaultLayersWithoutSync(benchmark::State& state) {
    StripScene scene;
    Physics::SetAutoSyncTransforms(false);
    const std::vector<vec3> spots = Spots(64);
    size_t i = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            Physics::Raycast(spots[i++ & 63], {0, -1, 0}, 20, Physics::kDefaultRaycastLayers, hit));
    }
}
BENCHMARK(BM_RaycastDownOnDefaultLayersWithoutSync)->Unit(benchmark::kNanosecond);

// The same with one moving shape nudged before each ray, as when one mover moves in Update and
// then probes: the ray checks every moving shape's transform again.
void BM_RaycastDownOnDefaultLayersAfterOneMove(benchmark::State& state) {
    StripScene scene;
    const std::vector<vec3> spots = Spots(64);
    size_t i = 0;
    for (auto _ : state) {
        engine::Transform& t = scene.mover(i * 7);
        t.SetLocalPosition(t.localPosition() + vec3(0, ((i / 500) & 1) ? -0.01f : 0.01f, 0));
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            Physics::Raycast(spots[i++ & 63], {0, -1, 0}, 20, Physics::kDefaultRaycastLayers, hit));
    }
}
BENCHMARK(BM_RaycastDownOnDefaultLayersAfterOneMove)->Unit(benchmark::kNanosecond);

// A probe forward along z, 8 long, on one layer.
void BM_RaycastForwardOnOneLayer(benchmark::State& state) {
    StripScene scene;
    std::vector<vec3> spots = Spots(64);
    for (vec3& s : spots)
        s.y = 0.5f;
    size_t i = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            Physics::Raycast(spots[i++ & 63], {0, 0, 1}, 8, 1u << kSideLayer, hit));
    }
}
BENCHMARK(BM_RaycastForwardOnOneLayer)->Unit(benchmark::kNanosecond);

// Across the whole scene along x, every hit.
void BM_RaycastAllAcrossTheScene(benchmark::State& state) {
    StripScene scene;
    const std::vector<vec3> spots = Spots(64);
    std::vector<engine::RaycastHit> hits;
    size_t i = 0;
    for (auto _ : state) {
        const vec3 s = spots[i++ & 63];
        benchmark::DoNotOptimize(
            Physics::RaycastAll({-30, 1, s.z}, {1, 0, 0}, 60, 1u << kVolumeLayer, hits));
    }
}
BENCHMARK(BM_RaycastAllAcrossTheScene)->Unit(benchmark::kNanosecond);

// A sphere at body height on the static volumes' layers, as a pickup or an enemy looks around.
void BM_OverlapSphereOnVolumeLayers(benchmark::State& state) {
    StripScene scene;
    std::vector<vec3> spots = Spots(64);
    for (vec3& s : spots)
        s.y = 1.0f;
    const uint32_t mask = (1u << kVolumeLayer) | (1u << kSideLayer);
    std::vector<engine::Collider*> found;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::OverlapSphere(spots[i++ & 63], 1.5f, mask, found));
}
BENCHMARK(BM_OverlapSphereOnVolumeLayers)->Unit(benchmark::kNanosecond);

// A turned box on the default layers, which take in the moving shapes too.
void BM_OverlapBoxOnDefaultLayers(benchmark::State& state) {
    StripScene scene;
    std::vector<vec3> spots = Spots(64);
    for (vec3& s : spots)
        s.y = 1.0f;
    const glm::quat turn = glm::angleAxis(0.4f, vec3(0, 1, 0));
    std::vector<engine::Collider*> found;
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::OverlapBox(spots[i++ & 63], {1.0f, 1.0f, 2.0f}, turn,
                                                     Physics::kDefaultRaycastLayers, found));
}
BENCHMARK(BM_OverlapBoxOnDefaultLayers)->Unit(benchmark::kNanosecond);

}  // namespace
