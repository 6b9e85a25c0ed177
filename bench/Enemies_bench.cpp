// The enemies of a lap of stage 1 at lap index 0 and 98: placing the lap (the start-up's share:
// creating every enemy from its template, settling it on the course and keeping its restore
// copy), one frame of the enemies' own updates with every enemy active while the player runs
// the course, and one whole frame of the stage around them. Run with LP_NUM_THREADS=1 for one
// core; compare the lap-98 medians with lap 0's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "game/core/Game.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPlacement.h"
#include "game/player/NinjaPlayer.h"
#include "game/stage/StageFlowBase.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* const kStage = "St01";

// A stage scene running at a lap index with the enemies' templates set on its flow controller,
// emptied of the enemies its own load placed, so that each case measures one lap's enemies.
class Lap {
public:
    Lap() : mEng(Options(mData)) {}

    bool Start(int round) {
        if (!engine::SceneManager::LoadSceneNow("Title")) return false;
        mEng.Tick(kDt);
        edo::Game* game = edo::Game::Instance();
        if (!game) return false;
        game->SetNowRound(round);
        game->LoadNextScene(kStage);
        for (int i = 0; i < 600; ++i) {
            mEng.Tick(kDt);
            if (engine::SceneManager::GetActiveSceneName() == kStage && mEng.world().Find("Ninja"))
                break;
        }
        flow = edo::StageFlowBase::Instance();
        if (!flow || !flow->respawnCommand.Get()) return false;
        restore = flow->respawnCommand.Get()->EnemyRestoreCommand();
        using engine::PrefabCache;
        flow->enemyNinja = PrefabCache::Get("EnemyNinja");
        flow->enemyNinja_ao = PrefabCache::Get("EnemyNinjaAo");
        flow->enemyNinja_ki = PrefabCache::Get("EnemyNinjaKi");
        flow->enemyCyouninM = PrefabCache::Get("EnemyCyouninM");
        flow->enemyCyouninM1 = PrefabCache::Get("EnemyCyouninM1");
        flow->enemyCyouninF = PrefabCache::Get("EnemyCyouninF");
        flow->enemyCyouninF1 = PrefabCache::Get("EnemyCyouninF1");
        flow->enemySamurai = PrefabCache::Get("EnemySamurai");
        flow->enemyKoshimotoA = PrefabCache::Get("EnemyKoshimotoA");
        flow->enemyKoshimotoB = PrefabCache::Get("EnemyKoshimotoB");
        Clear();
        return static_cast<bool>(flow->enemyNinja);
    }

    int Place() {
        flow->ClearLineSetTables();
        return edo::EnemyPlacement::PlaceLap(*flow, restore);
    }

    // Removes the placed enemies and their copies, as a fresh load of the scene would.
    void Clear() {
        std::vector<engine::GameObject*> found;
        for (const char* tag : {"EmNinja", "EmCyounin", "EmOther"}) {
            found.clear();
            mEng.world().FindGameObjectsWithTag(tag, found);
            for (engine::GameObject* go : found)
                mEng.world().Destroy(go);
        }
        if (restore) {
            for (const auto& ref : restore->copies)
                if (engine::GameObject* go = ref.Get()) mEng.world().Destroy(go);
            restore->copies.clear();
        }
        mEng.Tick(kDt);
    }

    void Enemies(std::vector<edo::EnemyBase*>& out) {
        out.clear();
        mEng.world().FindObjectsOfType<edo::EnemyBase>(out);
    }

    engine::Engine& eng() { return mEng; }
    edo::StageFlowBase* flow = nullptr;
    edo::ItemRestoreCommand* restore = nullptr;

private:
    static engine::Engine::Options Options(const edo::bench::ScratchDir& data) {
        engine::Engine::Options o;
        o.contentRoot = EDO_CONTENT_DIR;
        o.dataPath = data.str();
        return o;
    }
    edo::bench::ScratchDir mData;
    engine::Engine mEng;
};

// range(0): the lap index.
void BM_EnemyPlacementLap(benchmark::State& state) {
    Lap lap;
    if (!lap.Start(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the stage did not start with its enemy templates");
        return;
    }
    int placed = 0;
    for (auto _ : state) {
        placed = lap.Place();
        state.PauseTiming();
        lap.Clear();
        state.ResumeTiming();
    }
    state.counters["enemies"] = placed;
}
BENCHMARK(BM_EnemyPlacementLap)
    ->Arg(0)
    ->Arg(98)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Moves the player along the course, a few frames' run at a time, wrapping at the goal, so that the
// enemies see it come near, decide, move and throw.
void RunPlayer(engine::GameObject* player, float& z) {
    z += 0.5f;
    if (z > 330.0f) z = -20.0f;
    glm::vec3 p = player->transform().position();
    p.z = z;
    player->transform().SetPosition(p);
}

// range(0): the lap index; range(1): 1 for the whole frame of the stage, 0 for the enemies'
// updates alone.
void BM_EnemyFrame(benchmark::State& state) {
    Lap lap;
    if (!lap.Start(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the stage did not start with its enemy templates");
        return;
    }
    const bool wholeFrame = state.range(1) != 0;
    state.SetLabel(std::string("lap ") + std::to_string(state.range(0)) +
                   (wholeFrame ? " whole frame" : " enemies"));
    const int placed = lap.Place();
    engine::GameObject* player = lap.eng().world().Find("Ninja");
    // The enemies' start-up, and a first pass of the player so that every enemy has acted.
    float z = -20.0f;
    // The player is only watched: it neither runs nor touches anyone, so every enemy stays.
    if (auto* ninja = player->GetComponent<edo::NinjaPlayer>()) ninja->SetEnabled(false);
    std::vector<engine::Collider*> volumes;
    player->GetComponentsInChildren(volumes, true);
    for (engine::Collider* c : volumes)
        c->SetEnabled(false);
    for (int i = 0; i < 700; ++i) {
        RunPlayer(player, z);
        lap.eng().Tick(kDt);
    }
    std::vector<edo::EnemyBase*> enemies;
    lap.Enemies(enemies);
    for (auto _ : state) {
        RunPlayer(player, z);
        if (wholeFrame) {
            lap.eng().Tick(kDt);
        } else {
            for (edo::EnemyBase* e : enemies)
                e->Update();
        }
    }
    state.counters["enemies"] = placed;
    state.counters["active"] = static_cast<double>(enemies.size());
}
BENCHMARK(BM_EnemyFrame)
    ->ArgsProduct({{0, 98}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
