// The in-stage interface's costs: the heads-up display's per-frame logic with every counter, the
// life bar, the progress bar and the running icon changing each frame; and the results opening.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UICamera.h"
#include "game/core/Game.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/NumberCounter.h"
#include "game/interface/ResultGUIManager.h"
#include "game/services/DesktopServices.h"
#include "game/services/GameService.h"

namespace {

engine::GameObject* Child(engine::World& w, const std::string& name, engine::GameObject* parent) {
    engine::GameObject* go = w.CreateGameObject(name);
    go->transform().SetParent(&parent->transform(), false);
    return go;
}

edo::NumberCounter* Counter(engine::World& w, const std::string& name, int positions,
                            engine::GameObject* parent) {
    engine::GameObject* go = Child(w, name, parent);
    go->SetActive(false);
    auto* c = go->AddComponent<edo::NumberCounter>();
    c->baseSpriteName = "num_";
    for (int i = 0; i < positions; ++i)
        c->numbers.emplace_back(
            Child(w, name + std::to_string(i), go)->AddComponent<engine::Sprite>());
    go->SetActive(true);
    return c;
}

void BM_HudFrameAllChanging(benchmark::State& state) {
    engine::Engine eng({.contentRoot = EDO_CONTENT_DIR});
    engine::World& w = eng.world();
    w.CreateGameObject("GUICamera")->AddComponent<engine::UICamera>();
    engine::GameObject* root = w.CreateGameObject("InGameGUI");
    root->SetActive(false);
    auto* hud = root->AddComponent<edo::InGameGUIManager>();
    hud->kaginawaNumbers = Counter(w, "Kaginawa", 2, root);
    hud->hurosikiNumbers = Counter(w, "Hurosiki", 2, root);
    hud->mizugumoNumbers = Counter(w, "Mizugumo", 2, root);
    hud->scoreNumbers = Counter(w, "Score", 4, root);
    hud->LifeGageLeft = Child(w, "LifeLeft", root);
    hud->LifeGageCenter = Child(w, "LifeCenter", root);
    hud->LifeGageRight = Child(w, "LifeRight", root);
    hud->RunningProgress = Child(w, "Progress", root);
    engine::GameObject* icon = Child(w, "RunningIcon", root);
    icon->AddComponent<engine::Sprite>();
    hud->RunningIcon = icon;
    root->SetActive(true);
    eng.Run(1, 1.0f / 60.0f);

    edo::InGameGUIManager::Readout r;
    int i = 0;
    for (auto _ : state) {
        ++i;
        r.kaginawa = i % 100;
        r.hurosiki = (i + 33) % 100;
        r.mizugumo = (i + 66) % 100;
        r.life = 1 + i % 200;
        r.score = (i * 7) % 10000;
        r.progress = static_cast<float>(i % 100);
        // A frame long enough that the running icon turns every frame.
        hud->Mirror(r, 0.11f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HudFrameAllChanging);

}  // namespace

namespace {

// The results opening at a lap's end, on the frame that opens them: the records settled, all five
// save files written (each synced), the score and the achievement handed to the local game
// service (which writes on its own thread) and the analytics event queued.
void BM_ResultsOpenSavesAndReports(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "edo-results-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot create a temporary folder");
        return;
    }
    {
        engine::Engine eng({.contentRoot = EDO_CONTENT_DIR, .dataPath = folder});
        edo::DesktopServices services(folder);
        if (!engine::SceneManager::LoadSceneNow("Title")) {
            state.SkipWithError("no title scene");
            return;
        }
        eng.Run(1, 1.0f / 60.0f);
        edo::GameService::Current().Authenticate({});
        edo::Game* game = edo::Game::Instance();
        auto* results =
            eng.world().CreateGameObject("ResultGUI")->AddComponent<edo::ResultGUIManager>();
        int i = 0;
        for (auto _ : state) {
            game->SetNowStage(1);
            game->SetNowRound(0);
            game->SetNowScore(100 + (++i % 9000));
            // With 1: the first clear of the stage, which unlocks the next and saves again.
            if (state.range(0) == 1) game->GetStageClearInfo(1)->SetIsUnlock(false);
            results->Open(true);
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
}
// Wall time: the save's syncs wait on the disk, which the process's CPU time does not show.
BENCHMARK(BM_ResultsOpenSavesAndReports)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
