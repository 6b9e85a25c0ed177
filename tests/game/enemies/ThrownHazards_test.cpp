// The thrown hazards: their aim, homing and removal, the sword batting them away for points,
// the bomb's arc and burst, the blinking and the burst's fade, the pause, and a dart made from
// its template hurting the real ninja through the physics step.
#include <gtest/gtest.h>

#include <string>

#include "EnemyFixture.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BombController.h"
#include "game/enemies/Burst.h"
#include "game/enemies/Dart.h"
#include "game/enemies/EnemySyariki.h"
#include "game/enemies/Tokuri.h"
#include "game/enemies/Yuoke.h"
#include "game/player/NinjaPlayer.h"

namespace {

using edo::ThrownObject;

// Each test gets freshly built templates and throws copies of them with Throw. Hits by the sword
// are made by calling OnTriggerEnter directly with SlashVolume, so those tests need no real
// overlap.
class ThrownHazardsTest : public edo::test::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        dart = HazardTemplate<edo::Dart>("Dart", "Dart");
        tokuri = HazardTemplate<edo::Tokuri>("Tokuri", "Dart");
        yuoke = HazardTemplate<edo::Yuoke>("Yuoke", "Dart");
        burst = Template("Burst", "Untagged");
        bomb = HazardTemplate<edo::Bomb>("Bomb", "Dart");
        // The burst is set on the bomb's template, not on a copy, so that bombs thrown later carry
        // it. The burst's template therefore has to be built first.
        bomb.root()->GetComponent<edo::Bomb>()->burstObj = burst;
    }
    // One frame has already run on the object when this returns, so the tests see it after its
    // first step and not exactly at the given place.
    engine::GameObject* Throw(const engine::PrefabRef& t, glm::vec3 at) {
        engine::GameObject* go = world().Instantiate(t, at, glm::quat(1, 0, 0, 0));
        Frames(1, kDt);
        return go;
    }
    // Made on first use and then shared by later slashes in the same test. It stands far off the
    // line of flight, since only the direct calls should make it count.
    engine::Collider& SlashVolume() {
        if (!mSlash) mSlash = Box("Slash", 8, {100, 100, 100}, {101, 101, 101}, "Slash");
        return *mSlash->GetComponent<engine::Collider>();
    }
    // Other objects may carry the "Untagged" tag too, so the copies are told apart by name. The
    // count covers the bursts still in the world, not those since the last call.
    int Bursts() const {
        int n = 0;
        for (engine::GameObject* go : const_cast<ThrownHazardsTest*>(this)->Tagged("Untagged"))
            n += go->name() == "Burst(Clone)" ? 1 : 0;
        return n;
    }
    engine::PrefabRef dart, tokuri, yuoke, bomb, burst;

private:
    engine::GameObject* mSlash = nullptr;
};

TEST_F(ThrownHazardsTest, TheAimPointLiesAheadOfThePlayerButAtLeastAUnitNearerThanTheThrower) {
    struct Case {
        glm::vec3 from;
        float offset;
        float aimZ;
    };
    const glm::vec3 player(0, 0, 0);
    // The aim's z is the smaller of the offset and the thrower's z less 1. From 7.5 with offset 7
    // that is 6.5, and from 20 it is the full 7. From 5.5 with offset 5 it is 4.5. The aim is at
    // height 1.2, level with the thrower.
    const Case cases[] = {{{0, 1.2f, 7.5f}, 7, 6.5f},
                          {{0, 1.2f, 20}, 7, 7},
                          {{0, 1.2f, 20}, 5, 5},
                          {{0, 1.2f, 5.5f}, 5, 4.5f}};
    for (const Case& c : cases) {
        const glm::vec3 d = ThrownObject::AimDirection(c.from, player, c.offset);
        const glm::vec3 expected = glm::normalize(glm::vec3(0, 1.2f, c.aimZ) - c.from);
        EXPECT_NEAR(d.z, expected.z, 1e-5f) << c.from.z;
        EXPECT_NEAR(d.y, expected.y, 1e-5f) << c.from.z;
    }
}

TEST_F(ThrownHazardsTest, HomingReAimsOnlyWhileMoreThanSixAhead) {
    engine::GameObject* target = Target({0, 0, 0});
    engine::GameObject* go = Throw(dart, {0, 1.5f, 20});
    auto* d = go->GetComponent<edo::Dart>();
    // The player steps a lane aside: the dart follows while far.
    target->transform().SetPosition({4, 0, 0});
    Frames(1, kDt);
    EXPECT_GT(d->direction.x, 0.0f);
    // Close in, a change of lane no longer turns it.
    target->transform().SetPosition({4, 0, go->transform().position().z - 5});
    // No frame runs between the two moves, so this is still the direction from the far stage,
    // turned towards positive x. The next frame finds the player at -8 but only about 5 ahead. A
    // dart that still homed would swing the other way, so exact equality is the test.
    const glm::vec3 before = d->direction;
    target->transform().SetPosition({-8, 0, go->transform().position().z - 5});
    Frames(1, kDt);
    EXPECT_EQ(d->direction, before);
}

TEST_F(ThrownHazardsTest, AnObjectIsRemovedAfterThirtyUnitsABombWithoutBursting) {
    // The player is put far down the course, so that reaching it cannot be what ends a flight.
    Target({0, 0, -1000});
    for (const engine::PrefabRef* t : {&dart, &tokuri, &yuoke}) {
        engine::GameObject* go = Throw(*t, {0, 50, 40});
        // A handle: the object is freed at the end of the frame that removes it.
        const engine::Ref<engine::GameObject> thrown(go);
        // Straight down the course, far above everything: nothing stops it but its range.
        go->GetComponent<ThrownObject>()->direction = {0, 0, -1};
        go->GetComponent<ThrownObject>()->isHorming = false;
        // The objects fly 10 units a second, so 170 frames of a sixtieth give 28.3 units, just
        // short of the limit. The 12 frames further down add 2 more and bring the flight to 30.3.
        Frames(170, kDt);  // 28.3 units
        ASSERT_TRUE(thrown) << t->name();
        EXPECT_FALSE(thrown->isDestroying()) << t->name();
        Frames(12, kDt);  // past 30
        EXPECT_TRUE(!thrown || thrown->isDestroying()) << t->name();
    }
    engine::GameObject* b = Throw(bomb, {0, 500, 40});
    b->GetComponent<edo::Bomb>()->direction = {0, 0, -1};
    // accelY drops by 33 a second, so 66 takes two seconds to run down to zero. Together with the
    // start at 500 this keeps the bomb far from the ground, where it would burst, until its range
    // runs out.
    b->GetComponent<edo::Bomb>()->accelY = 33.0f * 2.0f;
    FramesUntil([&] { return !world().Find("Bomb(Clone)"); }, 400);
    EXPECT_EQ(world().Find("Bomb(Clone)"), nullptr);
    // The missing burst is what tells removal by range from an ordinary landing, as the bomb is
    // gone in both.
    EXPECT_EQ(Bursts(), 0);
}

TEST_F(ThrownHazardsTest, ASlashBatsTheObjectAwayForTenPointsUpToTheCap) {
    struct Case {
        const engine::PrefabRef* t;
        const char* sound;
    };
    Target({0, 0, 0});
    const Case cases[] = {{&dart, "FlipDart"}, {&tokuri, "FlipPot"}, {&yuoke, "FlipOke"}};
    for (const Case& c : cases) {
        // Set for each kind of object, because the cap check below leaves the score at 9999.
        game->SetNowScore(100);
        engine::GameObject* go = Throw(*c.t, {0, 1.5f, 15});
        auto* h = go->GetComponent<ThrownObject>();
        h->OnTriggerEnter(SlashVolume());
        EXPECT_EQ(game->NowScore(), 110) << c.sound;
        EXPECT_FALSE(h->isHorming);
        // The new direction is exactly (1, 1, 1) and is not normalised. The object then climbs and
        // drifts to positive x, which the positions six frames later confirm.
        EXPECT_EQ(h->direction, glm::vec3(1, 1, 1));
        const glm::vec3 p0 = go->transform().position();
        Frames(6, kDt);
        EXPECT_GT(go->transform().position().y, p0.y);
        EXPECT_GT(go->transform().position().x, p0.x);
        // A second slash on the same object scores again: 9995 and 10 would make 10005, which is
        // held at 9999.
        game->SetNowScore(9995);
        h->OnTriggerEnter(SlashVolume());
        EXPECT_EQ(game->NowScore(), 9999);
        world().Destroy(go);
    }
}

TEST_F(ThrownHazardsTest, ABombBurstsAtGroundLevelAndSilentlyWhenSlashed) {
    Target({0, 0, 0});
    engine::GameObject* b = Throw(bomb, {0, 1.5f, 15});
    // The one frame run by Throw has already taken 33 * kDt from the starting 10.
    EXPECT_EQ(b->GetComponent<edo::Bomb>()->accelY, 10.0f - 33.0f * kDt);
    ASSERT_GE(FramesUntil([&] { return !world().Find("Bomb(Clone)"); }, 200), 0);
    EXPECT_EQ(Bursts(), 1);
    engine::GameObject* b2 = Throw(bomb, {0, 1.5f, 15});
    b2->GetComponent<edo::Bomb>()->OnTriggerEnter(SlashVolume());
    Frames(1, kDt);
    EXPECT_EQ(world().Find("Bomb(Clone)"), nullptr);
    // The first bomb's burst is still in the world, so the slashed one brings the count to 2.
    EXPECT_EQ(Bursts(), 2);
}

TEST_F(ThrownHazardsTest, ARaisedFloorAheadStopsADart) {
    Target({0, 0, 0});
    Raised(1, 0, 8, 12);
    engine::GameObject* go = Throw(dart, {0, 1.5f, 16});
    go->GetComponent<ThrownObject>()->isHorming = false;
    go->GetComponent<ThrownObject>()->direction = {0, 0, -1};
    // A handle, and the last place seen: the object is freed at the end of its last frame.
    const engine::Ref<engine::GameObject> thrown(go);
    float lastZ = go->transform().position().z;
    ASSERT_GE(FramesUntil(
                  [&] {
                      // Removal is checked before the position is read, so lastZ is only taken
                      // from an object that still exists and keeps its value once the dart is
                      // gone.
                      if (!thrown || thrown->isDestroying()) return true;
                      lastZ = thrown->transform().position().z;
                      return false;
                  },
                  60),
              0);
    // The dart comes from z 16 towards a floor that spans 8 to 12. A last position above 11 shows
    // that it stopped at the near edge and did not fly on through.
    EXPECT_GT(lastZ, 11.0f);
}

TEST_F(ThrownHazardsTest, WhilePausedNothingFliesButAnExplosionKeepsFading) {
    Target({0, 0, 0});
    engine::GameObject* go = Throw(dart, {0, 1.5f, 15});
    engine::GameObject* b = Throw(bomb, {4, 1.5f, 15});
    engine::GameObject* boom = world().CreateGameObject("Boom");
    auto* r = boom->AddComponent<engine::MeshRenderer>();
    auto* explosion = boom->AddComponent<edo::Burst>();
    // The fade is entered partway, at 1.5 on its own clock. Ten paused frames later the alpha must
    // be down to a half, so that clock has to run on through the pause.
    explosion->frameCnt = 1.5f;
    game->SetIsPause(true);
    const glm::vec3 p = go->transform().position(), pb = b->transform().position();
    Frames(10, kDt);
    EXPECT_EQ(go->transform().position(), p);
    EXPECT_EQ(b->transform().position(), pb);
    EXPECT_NEAR(r->material.color.a, 0.5f, 1e-4f);
    game->SetIsPause(false);
}

TEST_F(ThrownHazardsTest, TheBombBlinksThreeTimesASecondAndHidesWithItsBomb) {
    engine::GameObject* go = world().CreateGameObject("BombLook");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto* blink = go->AddComponent<edo::BombController>();
    engine::GameObject* held = world().CreateGameObject("Held");
    blink->texture1 = "bomb_a";
    blink->texture2 = "bomb_b";
    blink->BombObj = held;
    struct Step {
        float timer;
        const char* texture;
    };
    // Three blinks a second give each texture a sixth of a second, about 0.167. So 0.1 shows the
    // first and 0.2 the second, 0.34 is just into the next blink, and 0.5 is just where its second
    // half begins.
    const Step steps[] = {{0.1f, "bomb_a"}, {0.2f, "bomb_b"}, {0.34f, "bomb_a"}, {0.5f, "bomb_b"}};
    Frames(1, kDt);
    for (const Step& s : steps) {
        // The frame adds kDt to the timer before the texture is chosen, so it is set one step
        // short of the time wanted.
        blink->frameTimer = s.timer - kDt;
        Frames(1, kDt);
        EXPECT_EQ(r->material.mainTexture, s.texture) << s.timer;
        EXPECT_TRUE(r->enabled());
    }
    // Only the held object is switched off. The blinking object stays active and has to turn off
    // its own renderer.
    held->SetActive(false);
    Frames(1, kDt);
    EXPECT_FALSE(r->enabled());
}

TEST_F(ThrownHazardsTest, ADartFromItsTemplateCostsTheRealNinjaTwentyThroughThePhysicsStep) {
    struct Case {
        const engine::PrefabRef* t;
        int damage;
    };
    // The content's own templates as well as the small ones built here.
    const engine::PrefabRef contentDart = engine::PrefabCache::Get("Dart");
    const engine::PrefabRef contentTokuri = engine::PrefabCache::Get("Tokuri");
    ASSERT_TRUE(contentDart);
    ASSERT_TRUE(contentTokuri);
    const Case cases[] = {{&dart, 20}, {&tokuri, 10}, {&contentDart, 20}, {&contentTokuri, 10}};
    for (const Case& c : cases) {
        engine::GameObject* player = world().Instantiate(
            engine::PrefabCache::Get("Ninja"), glm::vec3(-2, 0, 0), glm::quat(1, 0, 0, 0));
        player->SetName("Ninja");
        auto* ninja = player->GetComponent<edo::NinjaPlayer>();
        Frames(1, kDt);
        // Set after the ninja's first frame, so that its start-up is over and the damage is
        // counted from a known 200.
        ninja->ninjaLife = 200;
        engine::GameObject* go = world().Instantiate(
            *c.t, player->transform().position() + glm::vec3(0, 1.5f, 8), glm::quat(1, 0, 0, 0));
        EXPECT_EQ(go->name(), c.t->name() + "(Clone)");
        // Waiting stops at the first loss of life, so the exact check below measures a single hit.
        ASSERT_GE(FramesUntil([&] { return ninja->ninjaLife < 200; }, 120), 0) << c.t->name();
        EXPECT_EQ(ninja->ninjaLife, 200 - c.damage) << c.t->name();
        world().Destroy(go);
        world().Destroy(player);
        Frames(1, kDt);
    }
}

class RickshawTest : public edo::test::EnemyTest {};

TEST_F(RickshawTest, RunsAcrossTheStreetByItsYawAndComesBackFromTheOtherSide) {
    struct Case {
        float yaw, x, dt;
        float expectedX;
    };
    // At 4 units a second, a quarter second moves it by 1. Yaws of 46 and 90 run towards positive
    // x, while 45, 135 and 270 run towards negative x, so both bounds fall on the negative side.
    // Position 24 is still allowed, but from 24 the step to 25 wraps by 48 to -23. From -23.5 the
    // step to -24.5 wraps to 23.5.
    const Case cases[] = {
        {90, 0, 0.25f, 1},    {45, 0, 0.25f, -1},
        {135, 0, 0.25f, -1},  {270, 0, 0.25f, -1},
        {46, 0, 0.25f, 1},    {90, 23, 0.25f, 24},
        {90, 24, 0.25f, -23}, {270, -23.5f, 0.25f, -24.5f + 48},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = world().CreateGameObject("Syariki");
        go->transform().SetPosition({c.x, 0, 50});
        go->transform().SetEulerAngles({0, c.yaw, 0});
        go->AddComponent<edo::EnemySyariki>();
        Frames(1, c.dt);
        EXPECT_NEAR(go->transform().position().x, c.expectedX, 1e-4f) << c.yaw << " " << c.x;
        EXPECT_EQ(go->transform().position().z, 50.0f);
        world().Destroy(go);
        Frames(1, kDt);
    }
}

TEST_F(RickshawTest, StandsStillWhileThePauseLasts) {
    engine::GameObject* go = world().CreateGameObject("Syariki");
    go->transform().SetPosition({3, 0, 50});
    go->AddComponent<edo::EnemySyariki>();
    game->SetIsPause(true);
    // Ten frames would carry a running rickshaw about 0.67 units, enough to show up in the exact
    // comparison.
    Frames(10, kDt);
    EXPECT_EQ(go->transform().position().x, 3.0f);
    game->SetIsPause(false);
}

}  // namespace
