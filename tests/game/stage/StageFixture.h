#pragma once
// A stage built in code: the persistent game, sound player and fade, a stage flow controller
// with its respawn command and two restore commands, and item templates as tiny prefabs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Prefab.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"
#include "game/stage/ItemRestoreCommand.h"
#include "game/stage/RespawnCommand.h"
#include "game/stage/StageFlowBase.h"

namespace edo::test {

// Counts the start-up callbacks of every copy that carries it.
struct StartupCount : engine::Component {
    static inline int awakes = 0;
    static inline int enables = 0;
    static inline int starts = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    static void Reset() { awakes = enables = starts = 0; }
};

class StageTest : public EngineTest {
protected:
    static constexpr float kFadeTime = 0.25f;
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        engine::Registry::Register<StartupCount>("StageTestStartupCount");
        StartupCount::Reset();
        MakeEngine(EDO_CONTENT_DIR, data.str());
        game = MakeInactive<Game>("Game", [](Game*) {});
        sound = MakeInactive<SoundManager>("SoundManager", [](SoundManager* s) {
            s->names = {"GameBGM"};
            s->fileNames = {"GameBGM"};
        });
        fade = MakeInactive<Fade>("Fade", [](Fade* f) { f->defaultFadeTime = kFadeTime; });
        Frames(1);
    }
    void TearDown() override {
        EngineTest::TearDown();
        for (auto& a : assets)
            engine::World::DeleteDetached(a->root);
        assets.clear();
    }

    // Adds a component to a new object while it is inactive, so `configure` runs before Awake.
    template <typename T>
    T* MakeInactive(const std::string& name, const std::function<void(T*)>& configure) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        configure(c);
        go->SetActive(true);
        return c;
    }

    // The controller, its respawn command and both restore commands; started by the next frame.
    StageFlowBase* MakeStage() {
        auto* items = world().CreateGameObject("ItemRestore")->AddComponent<ItemRestoreCommand>();
        auto* enemies =
            world().CreateGameObject("EnemyRestore")->AddComponent<ItemRestoreCommand>();
        engine::GameObject* go = world().CreateGameObject("StageFlow");
        go->SetActive(false);
        respawn = go->AddComponent<RespawnCommand>();
        respawn->itemRestoreCommand = items;
        respawn->enemyRestoreCommand = enemies;
        flow = go->AddComponent<StageFlowBase>();
        flow->respawnCommand = respawn;
        flow->itemHurosiki = Template("ItemHurosiki", "ItemHurosiki");
        flow->itemHook = Template("ItemHook", "ItemHook");
        flow->itemMizugumo = Template("ItemMizugumo", "ItemMizugumo");
        flow->itemOnigiri = Template("ItemOnigiri", "ItemOnigiri");
        flow->itemHyorou = Template("ItemHyorou", "ItemHyorou");
        go->SetActive(true);
        itemRestore = items;
        enemyRestore = enemies;
        return flow;
    }

    // A detached template (a tiny prefab) carrying a start-up counter.
    engine::PrefabRef Template(const std::string& name, const std::string& tag) {
        auto* root = new engine::GameObject(name);
        root->SetTag(tag);
        root->AddComponent<StartupCount>();
        auto asset = std::make_unique<engine::PrefabAsset>();
        asset->name = name;
        asset->root = root;
        assets.push_back(std::move(asset));
        return engine::PrefabRef(assets.back().get());
    }

    // Frames until `done` holds; the number of frames run, or -1 after `limit`.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1, kDt);
        }
        return done() ? limit : -1;
    }

    std::vector<engine::GameObject*> Tagged(const std::string& tag) {
        std::vector<engine::GameObject*> out;
        world().FindGameObjectsWithTag(tag, out);
        return out;
    }

    TempDir data;
    Game* game = nullptr;
    SoundManager* sound = nullptr;
    Fade* fade = nullptr;
    StageFlowBase* flow = nullptr;
    RespawnCommand* respawn = nullptr;
    ItemRestoreCommand* itemRestore = nullptr;
    ItemRestoreCommand* enemyRestore = nullptr;
    std::vector<std::unique_ptr<engine::PrefabAsset>> assets;
};

}  // namespace edo::test
