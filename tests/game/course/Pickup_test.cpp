// The pickups' show and what touching one gives, through the physics step.
#include "engine/core/SceneLoader.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "game/course/Coin.h"
#include "game/course/Item.h"
#include "game/course/MoveIsland.h"
#include "game/course/PickupFixture.h"

namespace edo::test {
namespace {

// Builds pickups by hand in front of the ninja and lets the physics step find the contact. The
// tests follow a pickup through an engine::Ref, which reads null once the object is destroyed,
// where a raw pointer would dangle.
class PickupTest : public PlayfieldTest {
protected:
    // A pickup as the templates lay it out: the tagged root with the touch volume and the show,
    // a model that bobs, and an untagged spot marker for the enemies' rays.
    engine::GameObject* MakePickup(const std::string& tag, glm::vec3 at) {
        engine::GameObject* root = world().CreateGameObject(tag);
        // The root stays inactive until tag, volume, model and bob target are all in place, so its
        // components do not start on a half-built pickup.
        root->SetActive(false);
        root->SetTag(tag);
        root->transform().SetPosition(at);
        root->AddComponent<engine::SphereCollider>()->isTrigger = true;
        root->GetComponent<engine::SphereCollider>()->radius = 0.6f;
        root->AddComponent<Item>();
        engine::GameObject* top = world().CreateGameObject("Bob");
        top->transform().SetParent(&root->transform(), false);
        top->transform().SetLocalPosition(glm::vec3(0.0f, 0.1f, 0.0f));
        engine::GameObject* model = world().CreateGameObject("Model");
        model->transform().SetParent(&root->transform(), false);
        auto* bob = model->AddComponent<MoveIsland>();
        // The model's target is a sibling under the same root, 0.1 above it, so the bob moves the
        // model alone and the root's height stays put. The tween is counted on the model, which is
        // where the tests look for it.
        bob->moveTargets.push_back({engine::Ref<engine::GameObject>(top), 0.9f, 0.0f,
                                    engine::LoopType::pingPong, engine::EaseType::easeInOutSine});
        root->SetActive(true);
        return root;
    }
    // Needs a child named "Model"; the result of Find is used unchecked.
    static engine::GameObject* ModelOf(engine::GameObject* pickup) {
        return pickup->transform().Find("Model")->gameObject();
    }
};

// The rows hold the limits as well: ItemOnigiri adds 20 life but stops at 200 (190 gives 200, 100
// gives 120), and a tool count stops at 99. At life 0 nothing is given, though the pickup still
// vanishes and sounds.
TEST_F(PickupTest, TouchingGivesThePickupsEffectOnceAndThePickupVanishes) {
    struct Case {
        const char* tag;
        int life;
        int tools;  // each of the three counts before
        int lifeAfter;
        int hurosiki, hook, mizugumo;
    } cases[] = {
        {"ItemOnigiri", 190, 3, 200, 3, 3, 3},  {"ItemOnigiri", 100, 3, 120, 3, 3, 3},
        {"ItemOnigiri", 0, 3, 0, 3, 3, 3},      {"ItemHyorou", 50, 3, 200, 3, 3, 3},
        {"ItemHurosiki", 200, 3, 200, 4, 3, 3}, {"ItemHook", 200, 3, 200, 3, 4, 3},
        {"ItemMizugumo", 200, 3, 200, 3, 3, 4}, {"ItemHook", 200, 99, 200, 99, 99, 99},
        {"ItemHook", 0, 3, 0, 3, 3, 3},
    };
    MakeBodyNinja();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at life " + std::to_string(c.life));
        ninja->ninjaLife = c.life;
        ninja->hurosikiCount = ninja->hookCount = ninja->mizugumoCount = c.tools;
        // One ninja serves all the rows and keeps running, so each pickup is laid 1.5 ahead of
        // where it is now.
        engine::GameObject* pickup = MakePickup(c.tag, Pos() + glm::vec3(0.0f, 0.3f, 1.5f));
        const engine::Ref<engine::GameObject> alive(pickup);
        const int frames = FramesUntil([&] { return !alive.Get(); }, 240);
        // FramesUntil gives a negative number when the condition has not come true within the
        // limit.
        ASSERT_GE(frames, 0) << "the pickup is still there";
        EXPECT_EQ(ninja->ninjaLife, c.lifeAfter);
        EXPECT_EQ(ninja->hurosikiCount, c.hurosiki);
        EXPECT_EQ(ninja->hookCount, c.hook);
        EXPECT_EQ(ninja->mizugumoCount, c.mizugumo);
        EXPECT_EQ(Sounding("GetItem"), 1) << "the sound plays even when nothing is given";
        // Without this wait a sound still playing from the last row would be counted too, and
        // Sounding would give 2.
        Frames(120, kDt);  // the sound ends before the next case
    }
}

TEST_F(PickupTest, ABodyThatLeavesAndTouchesAgainDuringTheShowGetsNothingMore) {
    MakeBodyNinja();
    ninja->hookCount = 3;
    engine::GameObject* pickup = MakePickup("ItemHook", Pos() + glm::vec3(0.0f, 0.3f, 1.0f));
    const engine::Ref<engine::GameObject> alive(pickup);
    // The tool is counted at the touch, while the pickup is still in its show. That leaves time
    // for a second touch.
    ASSERT_GE(FramesUntil([&] { return ninja->hookCount == 4; }, 60), 0);
    // The ninja steps out of the riding pickup's volume and back in while it is still in the air.
    const glm::vec3 at = Pos();
    Place(at + glm::vec3(8.0f, 0.0f, 0.0f));
    Frames(2, kDt);
    // Only x and y are put back. The ninja has run on in the meantime, so z is read afresh. The
    // two frames after each move let the physics step see the body leave and enter.
    Place(glm::vec3(at.x, at.y, Pos().z));
    Frames(2, kDt);
    ASSERT_NE(alive.Get(), nullptr) << "still in its show";
    ASSERT_GE(FramesUntil([&] { return !alive.Get(); }, 120), 0);
    EXPECT_EQ(ninja->hookCount, 4);
}

TEST_F(PickupTest, AnythingButThePlayersBodyLeavesThePickupLying) {
    // The ninja starts far behind the pickup, z -100 against 40, so it cannot touch it during the
    // test.
    MakeBodyNinja(glm::vec3(-2.0f, 0.0f, -100.0f));
    engine::GameObject* pickup = MakePickup("ItemOnigiri", glm::vec3(6.0f, 0.3f, 40.0f));
    Frames(2, kDt);
    for (const char* tag : {"Slash", "Untagged", "Dart"}) {
        SCOPED_TRACE(tag);
        engine::GameObject* other = world().CreateGameObject("Other");
        other->SetTag(tag);
        // The body sits right on the pickup, with a Rigidbody and a trigger volume as the ninja
        // has, so an overlap is certain.
        other->transform().SetPosition(glm::vec3(6.0f, 0.3f, 40.0f));
        other->AddComponent<engine::Rigidbody>();
        other->AddComponent<engine::BoxCollider>()->isTrigger = true;
        Frames(3, kDt);
        EXPECT_FLOAT_EQ(pickup->transform().position().y, 0.3f);
        EXPECT_EQ(pickup->GetComponent<Item>()->parentObj.Get(), nullptr);
        EXPECT_GT(engine::Tween::Count(ModelOf(pickup)), 0) << "it still bobs";
        // Each body is gone before the next comes, so a failure belongs to the tag named in the
        // trace.
        world().Destroy(other);
        Frames(1, kDt);
    }
}

TEST_F(PickupTest, ADeadNinjaSweepsNoPickupAway) {
    MakeBodyNinja();
    ninja->isDead = true;
    ninja->isMoving = true;
    // At 0.2 ahead the pickup overlaps the body at once: the box reaches 0.4 forward and the
    // sphere has radius 0.6. Unlike the rows with life 0 above, where the pickup vanishes,
    // `isDead` must keep the show from starting at all.
    engine::GameObject* pickup = MakePickup("ItemHurosiki", Pos() + glm::vec3(0.0f, 0.3f, 0.2f));
    Frames(30, kDt);
    EXPECT_EQ(pickup->GetComponent<Item>()->parentObj.Get(), nullptr);
    EXPECT_FLOAT_EQ(pickup->transform().position().y, 0.3f);
}

// The jump at either frame rate: up by the game's gravity step (a little lower in coarse frames),
// shrinking while it rises, riding 0.5 ahead of the ninja, gone 0.6 s after the touch once it is
// back at its height; the bob stops at once.
TEST_F(PickupTest, TheShowJumpsShrinksRidesAheadAndEndsAtTheStartHeight) {
    // The two peaks lie 0.124 apart, well beyond the 0.03 allowed below, so each frame rate needs
    // its own value.
    const struct {
        float dt;
        float peak;
    } cases[] = {{1.0f / 30.0f, 1.35f}, {1.0f / 120.0f, 1.474f}};
    for (const auto& c : cases) {
        const float dt = c.dt;
        SCOPED_TRACE(dt);
        MakeBodyNinja(glm::vec3(-2.0f, 0.0f, 20.0f));
        engine::GameObject* pickup = MakePickup("ItemOnigiri", Pos() + glm::vec3(0, 0.3f, 0.2f));
        const engine::Ref<engine::GameObject> alive(pickup);
        Item* item = pickup->GetComponent<Item>();
        ASSERT_GE(FramesUntil([&] { return item->parentObj.Get() != nullptr; }, 10), 0);
        EXPECT_EQ(item->parentObj.Get(), ninja->gameObject());
        EXPECT_FLOAT_EQ(item->stdPos.y, 0.3f);
        EXPECT_EQ(engine::Tween::Count(ModelOf(pickup)), 0) << "the bob stopped";
        float peak = 0.0f, smallest = 1.0f, time = 0.0f;
        bool ahead = true;
        // The time limit ends the loop if the pickup never vanishes; the check after it then fails
        // instead of the test hanging.
        while (alive.Get() && time < 2.0f) {
            const float before = pickup->transform().localScale().x;
            // Read before the frame runs, because the sign at the frame's start decides whether
            // that frame shrinks the pickup. While falling, the scale must stay exactly as it was.
            const bool rising = item->itemAccelY > 0.0f;
            eng->Run(1, dt);
            time += dt;
            // The frame just run may have destroyed the pickup, and `pickup` must not be touched
            // after that. Its time is already counted, so `time` includes the frame in which the
            // pickup vanished.
            if (!alive.Get()) break;
            const glm::vec3 p = pickup->transform().position();
            peak = std::max(peak, p.y - 0.3f);
            smallest = std::min(smallest, pickup->transform().localScale().x);
            if (std::abs(p.z - (Pos().z + 0.5f)) > 1e-4f) ahead = false;
            if (rising) {
                EXPECT_LT(pickup->transform().localScale().x, before);
            } else {
                EXPECT_FLOAT_EQ(pickup->transform().localScale().x, before);
            }
        }
        EXPECT_EQ(alive.Get(), nullptr);
        EXPECT_TRUE(ahead);
        EXPECT_NEAR(peak, c.peak, 0.03f);
        // The margin covers one coarse frame, 1/30 s or about 0.033.
        EXPECT_NEAR(time, 0.6f, 0.04f);
        // 1.6 a second over the 0.3 s of the rise.
        EXPECT_NEAR(smallest, 1.0f - 1.6f * 0.3f, 0.06f);
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

TEST_F(PickupTest, TheShowGoesOnWhileTheGameIsPaused) {
    MakeBodyNinja();
    engine::GameObject* pickup = MakePickup("ItemHook", Pos() + glm::vec3(0.0f, 0.3f, 0.2f));
    const engine::Ref<engine::GameObject> alive(pickup);
    Item* item = pickup->GetComponent<Item>();
    // The touch has to come before the pause, since a ninja standing still would not bring it
    // about.
    ASSERT_GE(FramesUntil([&] { return item->parentObj.Get() != nullptr; }, 10), 0);
    game->SetIsPause(true);
    const glm::vec3 ninjaAt = Pos();
    Frames(5, kDt);
    EXPECT_EQ(Pos(), ninjaAt) << "the ninja stands still";
    // The start height is 0.3, so the pickup must have risen by more than 0.05 in the five paused
    // frames.
    EXPECT_GT(pickup->transform().position().y, 0.35f) << "the pickup jumps on";
    EXPECT_GE(FramesUntil([&] { return !alive.Get(); }, 120), 0);
    game->SetIsPause(false);
}

TEST_F(PickupTest, ThePickupTemplatesPlayTheShow) {
    MakeBodyNinja();
    ninja->mizugumoCount = 1;
    // Here the tag, the touch volume and the show come from the template itself, not from
    // MakePickup, so this covers the authored data. The quaternion is the identity, as glm takes w
    // first.
    engine::GameObject* pickup =
        world().Instantiate(engine::PrefabCache::Get("ItemMizugumo"),
                            Pos() + glm::vec3(0.0f, 0.5f, 1.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(pickup, nullptr);
    const engine::Ref<engine::GameObject> alive(pickup);
    EXPECT_GE(FramesUntil([&] { return !alive.Get(); }, 120), 0);
    EXPECT_EQ(ninja->mizugumoCount, 2);
}

TEST_F(PickupTest, ACoinTurnsAndIsTakenOnce) {
    engine::GameObject* go = world().CreateGameObject("Coin");
    Coin* coin = go->AddComponent<Coin>();
    coin->rotateTime = 1.0f;
    Frames(15, kDt);
    // A full turn takes 1 s, so 15 frames make 90 degrees. One frame turns 6 degrees, and the
    // margin of 8 allows for one more or less.
    EXPECT_NEAR(go->transform().eulerAngles().y, 90.0f, 8.0f) << "a quarter turn in 0.25 s";
    coin->GetCoin();
    // Destruction is deferred: the coin still exists after the first call, so a second one can
    // reach it and must neither sound nor count again.
    coin->GetCoin();
    EXPECT_TRUE(coin->IsGeted());
    EXPECT_EQ(Sounding("Coin"), 1);
    EXPECT_TRUE(go->isDestroying());
}

}  // namespace
}  // namespace edo::test
