#pragma once
// A stretch of street built in code for the townsmen and the samurai: the ninja with its body
// (standing still unless told to run), tagged floor, water and obstacle volumes, and a townsman
// and a samurai made as their templates make them, each with a small animation controller whose
// clips send the throw's and the slash's events through the model's relay.
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/course/PickupFixture.h"
#include "game/enemies/EmCyouninMotionController.h"
#include "game/enemies/EmSamuraiMotionController.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyCyounin.h"
#include "game/enemies/EnemySamurai.h"
#include "game/player/MoveCheckCollision.h"

namespace edo::test {

class StreetTest : public PlayfieldTest {
protected:
    static constexpr int kEnemyLayer = 9;
    // The throw clip releases 0.3 s in and ends at 0.6 s; the slash clip's sword is live from
    // 0.1 s to 0.3 s of its 0.45 s.
    static constexpr float kReleaseAt = 0.3f;
    static constexpr float kThrowLength = 0.6f;

    void SetUp() override {
        PlayfieldTest::SetUp();
        bottle = Template("Tokuri", "Dart");
    }

    // The ninja at `at`, standing: its running speed is 0, so that its contacts still count.
    NinjaPlayer* MakeStandingNinja(glm::vec3 at) { return MakeBodyNinja(at, 0.0f); }
    // The ninja at `at` as a statue that the tests move by hand, also between lanes: its
    // component is off, so it neither runs nor snaps to a lane (nor hears contacts).
    NinjaPlayer* MakeStillNinja(glm::vec3 at) {
        MakeBodyNinja(at, 0.0f);
        ninja->SetEnabled(false);
        Place(at);
        return ninja;
    }

    // A static trigger box (what the course's floors, water and obstacles are to the rays).
    engine::GameObject* Box(const std::string& tag, int layer, glm::vec3 center, glm::vec3 size,
                            const std::string& name = "Box") {
        engine::GameObject* go = world().CreateGameObject(name);
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform().SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        return go;
    }
    // Raised floor of level one (top at 3) or two (top at 6) over a 2 x 2 spot, on layer 14.
    engine::GameObject* Raised(const std::string& tag, float x, float z) {
        const float top = tag == "Map_two" ? 6.0f : 3.0f;
        return Box(tag, EnemyBase::kLayerGround, {x, top * 0.5f, z}, {2.0f, top, 2.0f});
    }

    EnemyCyounin* MakeTownsman(glm::vec3 at, bool attacker = true, bool placed = true) {
        engine::GameObject* go = world().CreateGameObject("enemyCyouninF");
        go->SetActive(false);
        go->SetLayer(kEnemyLayer);
        go->transform().SetPosition(at);
        auto* t = go->AddComponent<EnemyCyounin>();
        t->SetAttacker(attacker);
        t->isPlacementMode = !placed;
        t->dartObj = bottle;
        engine::GameObject* model = world().CreateGameObject("model");
        model->transform().SetParent(&go->transform(), false);
        model->AddComponent<engine::Animator>()->SetController(TownsmanController());
        model->AddComponent<EmCyouninMotionController>();
        engine::GameObject* hand = world().CreateGameObject("tokuri");
        hand->transform().SetParent(&model->transform(), false);
        hand->transform().SetLocalPosition(glm::vec3(0.3f, 1.4f, 0.0f));
        t->dartTransform = engine::Ref<engine::GameObject>(hand);
        go->SetActive(true);
        return t;
    }

    // Neither has a contact volume of his own: nothing in their rules touches them.

    // Turned 180° as the placement creates him, with the ground probes one lane to each side
    // and the sword's volume in front, off until the slash clip switches it on: his own lane
    // only (the enemies' common half width), so a ninja one lane over (its body 0.4 wide to
    // each side, 4 away) is out of reach.
    EnemySamurai* MakeSamurai(glm::vec3 at, bool placed = true) {
        engine::GameObject* go = world().CreateGameObject("enemySamurai");
        go->SetActive(false);
        go->SetLayer(kEnemyLayer);
        go->transform().SetPosition(at);
        go->transform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
        go->AddComponent<engine::Rigidbody>();
        auto* s = go->AddComponent<EnemySamurai>();
        s->isPlacementMode = !placed;
        engine::GameObject* model = world().CreateGameObject("model");
        model->transform().SetParent(&go->transform(), false);
        model->AddComponent<engine::Animator>()->SetController(SamuraiController());
        model->AddComponent<EmSamuraiMotionController>();
        engine::GameObject* katana = world().CreateGameObject("Katana");
        katana->SetTag("Katana");
        katana->SetLayer(kEnemyLayer);
        katana->transform().SetParent(&go->transform(), false);
        auto* blade = katana->AddComponent<engine::BoxCollider>();
        blade->isTrigger = true;
        blade->center = glm::vec3(0.0f, 1.0f, 1.5f);
        blade->size = glm::vec3(2.0f * EnemyBase::kVolumeHalfWidth, 2.0f, 3.0f);
        katana->SetActive(false);
        s->katanaColObj = engine::Ref<engine::GameObject>(katana);
        // The samurai faces -z: his local -x is the world's +x.
        s->rightCheck = engine::Ref<MoveCheckCollision>(Probe(go, "CheckRight", -4.0f));
        s->leftCheck = engine::Ref<MoveCheckCollision>(Probe(go, "CheckLeft", 4.0f));
        go->SetActive(true);
        return s;
    }

    MoveCheckCollision* Probe(engine::GameObject* owner, const std::string& name, float localX) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->SetLayer(kEnemyLayer);
        go->transform().SetParent(&owner->transform(), false);
        go->transform().SetLocalPosition(glm::vec3(localX, 0.0f, 0.0f));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = glm::vec3(0.0f, 0.5f, 0.0f);
        box->size = glm::vec3(0.3f, 1.0f, 0.3f);
        return go->AddComponent<MoveCheckCollision>();
    }

    static bool Bool(const engine::Component* c, const char* name) {
        const auto* a = c->gameObject()->GetComponentInChildren<engine::Animator>();
        return a && a->GetBool(name);
    }

    static std::shared_ptr<const engine::AnimatorController> Parse(const char* text) {
        auto out = std::make_shared<engine::AnimatorController>();
        std::string error;
        EXPECT_TRUE(engine::AnimatorController::Parse(text, "street-test", *out, error)) << error;
        return out;
    }
    static std::shared_ptr<const engine::AnimatorController> TownsmanController() {
        static const auto c = Parse(R"({
  "parameters": {"ThrowFlag": false, "MoveFlag": false},
  "clips": {"still": {"length": 1.0, "loop": true, "tracks": {}},
            "throw": {"length": 0.6, "tracks": {}, "events": [
              {"time": 0.3, "function": "ReleaseDart"}, {"time": 0.6, "function": "EndThrow"}]}},
  "layers": [{"default": "Idle", "states": {
    "Idle": {"clip": "still"}, "Throw.throw": {"clip": "throw"}},
    "transitions": [{"from": "Throw.throw", "to": "Idle", "exitTime": 1.0}]}]
})");
        return c;
    }
    static std::shared_ptr<const engine::AnimatorController> SamuraiController() {
        static const auto c = Parse(R"({
  "parameters": {"SlashFlag": false, "RightMoveFlag": false, "LeftMoveFlag": false},
  "clips": {"still": {"length": 1.0, "loop": true, "tracks": {}},
            "slash": {"length": 0.45, "tracks": {}, "events": [
              {"time": 0.1, "function": "KatanaCollisionOn"},
              {"time": 0.3, "function": "KatanaCollisionOff"},
              {"time": 0.45, "function": "EndSlash"}]}},
  "layers": [{"default": "Idle", "states": {
    "Idle": {"clip": "still"}, "Slash.slash": {"clip": "slash"}},
    "transitions": [{"from": "Idle", "to": "Slash.slash", "conditions": {"SlashFlag": true}},
                    {"from": "Slash.slash", "to": "Idle", "exitTime": 1.0}]}]
})");
        return c;
    }

    engine::PrefabRef bottle;
};

}  // namespace edo::test
