#pragma once
// A tiny stage for the enemies: the stage fixture's game, sound, fade and flow, floor and
// obstacle volumes laid as the course lays them (tag, layer, box), a plain "Ninja" object for
// the enemies to watch, enemy ninja built in code with their probes, hand items and a small
// animation controller, and templates built as tiny prefabs.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyNinja.h"
#include "game/player/MoveCheckCollision.h"
#include "game/stage/StageFixture.h"

namespace edo::test {

struct NinjaParts {
    bool probes = true;
    bool items = true;
    bool animator = true;
    bool bombAnimator = false;
    bool ki = false;
    bool ao = false;
};

class EnemyTest : public StageTest {
protected:
    static constexpr int kWall = EnemyBase::kLayerInvalid;
    static constexpr int kGround = EnemyBase::kLayerGround;
    static constexpr int kWater = EnemyBase::kLayerWater;

    void SetUp() override {
        StageTest::SetUp();
        MakeStage();
        Frames(1, kDt);
        // Whole seconds of game time per second of frames keep the timings readable.
        engine::Time::SetTimeScale(1.0f);
        engine::Random::Seed(7);
    }

    // A trigger box from `min` to `max` with a tag on a layer, as the course's volumes are.
    engine::GameObject* Box(const std::string& tag, int layer, glm::vec3 min, glm::vec3 max,
                            const std::string& name = "Volume") {
        engine::GameObject* go = world().CreateGameObject(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform().SetPosition((min + max) * 0.5f);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = max - min;
        return go;
    }
    // Street floor under a lane cell range: x of a lane ± 2, z from `z0` to `z1`.
    engine::GameObject* Street(float x, float z0, float z1) {
        return Box("Untagged", kGround, {x - 2, -0.5f, z0}, {x + 2, 0, z1});
    }
    engine::GameObject* Raised(int level, float x, float z0, float z1) {
        const float top = level == 2 ? 6.0f : 3.0f;
        return Box(level == 2 ? "Map_two" : "Map_one", kGround, {x - 2, -0.5f, z0},
                   {x + 2, top, z1});
    }
    engine::GameObject* Bridge(float x, float z0, float z1) {
        return Box("Bridge", kGround, {x - 2, -0.5f, z0}, {x + 2, 1, z1});
    }
    engine::GameObject* Water(float x, float z0, float z1) {
        return Box("WaterDead", kWater, {x - 2, -3, z0}, {x + 2, 0.2f, z1});
    }
    // A pickup's spot volume on layer 13 under a root that carries the item tag.
    engine::GameObject* ItemSpot(const std::string& tag, glm::vec3 at) {
        engine::GameObject* root = world().CreateGameObject(tag);
        root->SetTag(tag);
        root->transform().SetPosition(at);
        engine::GameObject* spot = Box("Untagged", kWall, at - 0.25f, at + 0.25f, "ItemSpot");
        spot->transform().SetParent(&root->transform(), true);
        return root;
    }

    // What the enemies watch: a plain object named "Ninja" (no player component).
    engine::GameObject* Target(glm::vec3 at) {
        engine::GameObject* go = world().CreateGameObject("Ninja");
        go->transform().SetPosition(at);
        return go;
    }

    // An enemy ninja as its template builds one: a contact volume on the root under a
    // Rigidbody, the model "EM_ninjya" with the controller, the hidden tool children and "dango",
    // the six probes at the neighbouring spots, and a release point. Not placed yet.
    EnemyNinja* MakeEnemyNinja(glm::vec3 at, NinjaParts parts = NinjaParts{}) {
        engine::GameObject* go = world().CreateGameObject("EnemyNinja");
        go->SetActive(false);
        go->SetTag("EmNinja");
        go->SetLayer(9);
        go->transform().SetPosition(at);
        go->AddComponent<engine::Rigidbody>();
        auto* body = go->AddComponent<engine::BoxCollider>();
        body->isTrigger = true;
        body->center = {0, 1, 0};
        body->size = {2 * EnemyBase::kVolumeHalfWidth, 2, 1.5f};
        engine::GameObject* model = Child(go, "EM_ninjya", {0, 0, 0});
        if (parts.animator) model->AddComponent<engine::Animator>()->SetController(Controller());
        if (parts.items)
            for (const char* name : {"hurosiki", "hook", "mizugumo", "dango"})
                Child(go, name, {0, 1.5f, 0})->SetActive(false);
        auto* ninja = go->AddComponent<EnemyNinja>();
        if (parts.probes) {
            ninja->rightCheck = Probe(go, {4, 0, 0});
            ninja->leftCheck = Probe(go, {-4, 0, 0});
            ninja->frontCheck = Probe(go, {0, 0, -4});
            ninja->frontrightCheck = Probe(go, {4, 0, -4});
            ninja->frontleftCheck = Probe(go, {-4, 0, -4});
            ninja->backCheck = Probe(go, {0, 0, 2});
        }
        engine::GameObject* hand = Child(go, "dart", {0.3f, 1.4f, -0.3f});
        ninja->dartTransform = hand;
        if (parts.ki) {
            engine::GameObject* bomb = Child(go, "bomb", {0.3f, 1.4f, -0.3f});
            bomb->SetActive(false);
            ninja->bombTransform = bomb;
            if (parts.bombAnimator) {
                auto* a = bomb->AddComponent<engine::Animator>();
                a->SetController(BombController());
                ninja->mAnimatorBomb = a;
            }
        }
        ninja->SetIsKi(parts.ki);
        ninja->SetIsAo(parts.ao);
        go->SetActive(true);
        return ninja;
    }
    engine::GameObject* Child(engine::GameObject* parent, const std::string& name, glm::vec3 at) {
        engine::GameObject* c = world().CreateGameObject(name);
        c->transform().SetParent(&parent->transform(), false);
        c->transform().SetLocalPosition(at);
        return c;
    }
    MoveCheckCollision* Probe(engine::GameObject* parent, glm::vec3 at) {
        engine::GameObject* c = Child(parent, "Probe", at);
        auto* box = c->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0, -0.7f, 0};
        box->size = {0.3f, 1.6f, 0.3f};
        return c->AddComponent<MoveCheckCollision>();
    }

    // A detached template: a root with a component of type T, a tagged contact volume under a
    // Rigidbody, and a model child.
    template <typename T>
    engine::PrefabRef HazardTemplate(const std::string& name, const std::string& tag) {
        auto* root = new engine::GameObject(name);
        root->SetTag(tag);
        root->AddComponent<engine::Rigidbody>();
        auto* box = root->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.6f, 0.6f, 0.6f};
        auto* model = new engine::GameObject("Model");
        model->transform().SetParent(&root->transform(), false);
        root->AddComponent<T>();
        auto asset = std::make_unique<engine::PrefabAsset>();
        asset->name = name;
        asset->root = root;
        assets.push_back(std::move(asset));
        return engine::PrefabRef(assets.back().get());
    }

    // Every parameter the enemy ninja sets and every state it plays.
    static std::shared_ptr<const engine::AnimatorController> Controller() {
        static const std::shared_ptr<const engine::AnimatorController> c = Parse(R"({
  "parameters": {"ThrowFlag": false, "JumpFlag": false, "RightMoveFlag": false,
    "LeftMoveFlag": false, "BackMoveFlag": false, "EscapeFlag": false, "DeathFlag": false},
  "clips": {"still": {"length": 5.0, "loop": true, "tracks": {}}},
  "layers": [{"default": "Idle", "states": {
    "Idle": {"clip": "still"}, "Jump.jump_00": {"clip": "still"},
    "RightMove.yokoidou_right": {"clip": "still"}, "LeftMove.yokoidou_left": {"clip": "still"},
    "BackMove.run": {"clip": "still"}, "Escape.Take 001": {"clip": "still"},
    "Throw.Take 001": {"clip": "still"}, "Throw.throw": {"clip": "still"},
    "Death.death": {"clip": "still"}, "Death.Take 001": {"clip": "still"}}}]
})");
        return c;
    }
    static std::shared_ptr<const engine::AnimatorController> BombController() {
        static const std::shared_ptr<const engine::AnimatorController> c = Parse(R"({
  "parameters": {"ThrowFlag": false},
  "clips": {"still": {"length": 5.0, "loop": true, "tracks": {}}},
  "layers": [{"default": "Idle", "states": {
    "Idle": {"clip": "still"}, "Throw.bomb_throw": {"clip": "still"}}}]
})");
        return c;
    }
    static std::shared_ptr<const engine::AnimatorController> Parse(const char* text) {
        auto out = std::make_shared<engine::AnimatorController>();
        std::string error;
        const bool ok = engine::AnimatorController::Parse(text, "enemy-test", *out, error);
        EXPECT_TRUE(ok) << error;
        return out;
    }

    int NinjaCells() const {
        int n = 0;
        for (int z = 0; z < 320; ++z)
            for (int lane = 0; lane < 6; ++lane)
                n += flow->IsNinjaLineSet(glm::vec3(4.0f * lane - 10.0f, 0.0f, z)) ? 1 : 0;
        return n;
    }
};

}  // namespace edo::test
