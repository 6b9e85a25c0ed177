// The heads-up display's per-frame logic with every counter, the life bar, the progress bar and
// the running icon changing each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/UICamera.h"
#include "game/interface/InGameGUIManager.h"
#include "game/interface/NumberCounter.h"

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
