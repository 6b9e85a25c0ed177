// Ray casts and overlap queries against a small scene: nearest hit, all hits in order, layer
// masks, triggers, origins inside volumes, and colliders that moved, came or went since the step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::QueryTriggers;
using engine::RaycastHit;
using glm::vec3;

// Rays and overlap shapes are sent at a few fixed volumes, and the names, distances, points and
// normals that come back are compared with values worked out by hand. SetUp places the volumes and
// steps once. The table tests query that scene as it stands, while the others move, add, disable
// or destroy objects to pin down when a query notices. The expected numbers follow from the
// positions and sizes in SetUp, so changing a volume there means working them out again.
constexpr uint32_t Layer(int l) {
    return 1u << l;
}

class RaycastTest : public edo::test::EngineTest {
protected:
    // A floor (layer 14), a raised plinth on it (layer 13), a mist trigger (layer 16), a
    // post on the ignore-raycast layer, a ramp turned 45 degrees and a capsule pillar.
    void SetUp() override {
        EngineTest::SetUp();
        // The top lies at y = 0, so a ray straight down travels exactly its starting height to
        // reach the floor. It spans x from -12 to 12 and z from 0 to 100.
        Box("Floor", {0, -0.5f, 50}, {24, 1, 100}, 14);
        Box("Plinth", {-6, 1.5f, 10}, {4, 3, 4}, 13);  // top at y = 3
        // Its top is at y = 1, and it shares z from 8 to 12 with the plinth, so one ray along x at
        // z = 10 can cross both.
        Box("Mist", {6, 0.5f, 10}, {4, 1, 4}, 16)->GetComponent<engine::Collider>()->isTrigger =
            true;
        // Spans y from 4 to 6 straight above the plinth, so a ray from higher up shows whether its
        // layer was skipped.
        Box("Post", {-6, 5, 10}, {1, 2, 1}, Physics::kIgnoreRaycastLayer);
        // Turned about x, the box stands on an edge: its highest line is at y = 1.414, half the
        // diagonal of its 2 by 2 side.
        Box("Ramp", {2, 0, 30}, {2, 2, 2}, 0)->transform().SetEulerAngles({45, 0, 0});
        GameObject* pillar = world().CreateGameObject("Pillar");
        pillar->transform().SetPosition({-2, 2, 40});
        // The radius keeps its default, and the expected distances below rely on it being 0.5.
        pillar->AddComponent<engine::CapsuleCollider>()->height = 4;  // y from 0 to 4
        Physics::Step();
    }
    // The size is the full extent, not half of it. The object is static unless the caller adds a
    // Rigidbody.
    GameObject* Box(const std::string& name, vec3 position, vec3 size, int layer) {
        GameObject* go = world().CreateGameObject(name);
        go->SetLayer(layer);
        go->transform().SetPosition(position);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    }
    static std::string Name(const RaycastHit& h) {
        // A hit that was never filled in has no collider, so this check keeps the name lookup from
        // following a null pointer.
        return h.collider ? h.collider->gameObject()->name() : "nothing";
    }
};

TEST_F(RaycastTest, TheNearestHitWithItsPointNormalAndDistance) {
    const vec3 down(0, -1, 0);
    struct Case {
        std::string name;
        vec3 origin, direction;
        float length;
        uint32_t mask;
        QueryTriggers triggers;
        std::string hit;
        // Cases that expect no hit leave this and the normal at their defaults, as neither is read
        // for them.
        float distance = 0;
        vec3 normal{0.0f};
    };
    const float inf = Physics::kInfinity;
    // Unlike kAllLayers, this leaves out the ignore-raycast layer, which is why rays with this
    // mask pass the post.
    const uint32_t all = Physics::kDefaultRaycastLayers;
    // Ramp: at y = 0.5 the slanted face lies 1.414 - 0.5 = 0.914 before the centre at z = 30, so
    // from z = 25 the ray travels 4.086. Pillar: its side is at x = -2.5, 7.5 from x = -10. Within
    // its bounds: the ray is 0.45 off the axis in both x and z, inside the box of half width 0.5,
    // but 0.636 from the axis and so outside the round capsule. A volume that contains the origin
    // is not reported, so the ray from inside the plinth reaches the floor.
    const std::vector<Case> cases = {
        {"down onto the plinth",
         {-6, 3.5f, 10},
         down,
         1,
         all,
         QueryTriggers::Hit,
         "Plinth",
         0.5f,
         {0, 1, 0}},
        {"down beside the plinth onto the floor",
         {-2, 3.5f, 10},
         down,
         10,
         all,
         QueryTriggers::Hit,
         "Floor",
         3.5f,
         {0, 1, 0}},
        {"just short of the plinth",
         {-6, 3.5f, 10},
         down,
         0.499f,
         all,
         QueryTriggers::Hit,
         "nothing"},
        {"a mask without the plinth's layer",
         {-6, 3.5f, 10},
         down,
         10,
         Layer(14),
         QueryTriggers::Hit,
         "Floor",
         3.5f,
         {0, 1, 0}},
        {"a mask with neither", {-6, 3.5f, 10}, down, 10, Layer(15), QueryTriggers::Hit, "nothing"},
        {"from inside the plinth, the floor below",
         {-6, 1, 10},
         down,
         10,
         all,
         QueryTriggers::Hit,
         "Floor",
         1,
         {0, 1, 0}},
        {"into the mist trigger",
         {6, 3, 10},
         down,
         10,
         all,
         QueryTriggers::Hit,
         "Mist",
         2,
         {0, 1, 0}},
        {"through the mist when triggers are skipped",
         {6, 3, 10},
         down,
         10,
         all,
         QueryTriggers::Ignore,
         "Floor",
         3,
         {0, 1, 0}},
        {"past the post on the ignore-raycast layer",
         {-6, 8, 10},
         down,
         10,
         all,
         QueryTriggers::Hit,
         "Plinth",
         5,
         {0, 1, 0}},
        {"the post when asked for every layer",
         {-6, 8, 10},
         down,
         10,
         Physics::kAllLayers,
         QueryTriggers::Hit,
         "Post",
         2,
         {0, 1, 0}},
        {"along z into the plinth's face",
         {-6, 1, 0},
         {0, 0, 1},
         inf,
         all,
         QueryTriggers::Hit,
         "Plinth",
         8,
         {0, 0, -1}},
        {"up the ramp's turned face",
         {2, 0.5f, 25},
         {0, 0, 1},
         10,
         all,
         QueryTriggers::Hit,
         "Ramp",
         5 - (1.41421356f - 0.5f),
         glm::normalize(vec3(0, 1, -1))},
        {"across x into the pillar",
         {-10, 1, 40},
         {1, 0, 0},
         20,
         all,
         QueryTriggers::Hit,
         "Pillar",
         7.5f,
         {-1, 0, 0}},
        {"a direction of any length",
         {-2, 3.5f, 10},
         {0, -7, 0},
         10,
         all,
         QueryTriggers::Hit,
         "Floor",
         3.5f,
         {0, 1, 0}},
        {"of infinite length down beside the pillar, within its bounds",
         {-1.55f, 10, 40.45f},
         down,
         inf,
         Layer(0),
         QueryTriggers::Hit,
         "nothing"},
        {"past the far end of the floor",
         {0, 3, 200},
         down,
         10,
         all,
         QueryTriggers::Hit,
         "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool any = Physics::Raycast(c.origin, c.direction, c.length, c.mask, hit, c.triggers);
        // Stops the test on a wrong hit, since comparing distances and normals of another volume
        // would only add noise.
        ASSERT_EQ(any ? Name(hit) : "nothing", c.hit);
        // The overload without a hit result must give the same yes or no.
        EXPECT_EQ(Physics::Raycast(c.origin, c.direction, c.length, c.mask, c.triggers), any);
        if (!any) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // The direction is normalised because distance is in world units: with (0, -7, 0) the
        // floor is still 3.5 away, not 0.5.
        const vec3 expected = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit.point - expected), 0, 1e-4f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, 1e-4f);
        EXPECT_EQ(hit.gameObject(), hit.collider->gameObject());
    }
}

TEST_F(RaycastTest, AllHitsNearestFirst) {
    struct Case {
        std::string name;
        vec3 origin, direction;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> hits;
    };
    const uint32_t all = Physics::kAllLayers;
    // Down from y = 10 the tops are met after 4, 7 and 10. Along x from -30 at y = 0.5 the plinth
    // begins after 22 and the mist after 34, both within the length of 60 used below. At y = -0.2
    // the ray runs beneath the plinth and the mist, whose undersides are at y = 0, and meets only
    // the floor.
    const std::vector<Case> cases = {
        {"down through the post and the plinth to the floor",
         {-6, 10, 10},
         {0, -1, 0},
         all,
         QueryTriggers::Hit,
         {"Post", "Plinth", "Floor"}},
        {"the same with the default layers",
         {-6, 10, 10},
         {0, -1, 0},
         Physics::kDefaultRaycastLayers,
         QueryTriggers::Hit,
         {"Plinth", "Floor"}},
        {"starting inside the plinth", {-6, 2, 10}, {0, -1, 0}, all, QueryTriggers::Hit, {"Floor"}},
        {"a row across x under the floor's surface",
         {-30, -0.2f, 10},
         {1, 0, 0},
         all,
         QueryTriggers::Hit,
         {"Floor"}},
        {"a row across x at plinth height",
         {-30, 0.5f, 10},
         {1, 0, 0},
         all,
         QueryTriggers::Hit,
         {"Plinth", "Mist"}},
        {"the same without triggers",
         {-30, 0.5f, 10},
         {1, 0, 0},
         all,
         QueryTriggers::Ignore,
         {"Plinth"}},
    };
    // One vector serves every case, so a query that added to old hits instead of replacing them
    // would fail from the second case on.
    std::vector<RaycastHit> hits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = Physics::RaycastAll(c.origin, c.direction, 60, c.mask, hits, c.triggers);
        ASSERT_EQ(n, static_cast<int>(hits.size()));
        std::vector<std::string> names;
        for (const RaycastHit& h : hits)
            names.push_back(Name(h));
        EXPECT_EQ(names, c.hits);
        // Starts at 1 to compare neighbours; an empty list or a single hit needs no comparison.
        for (size_t i = 1; i < hits.size(); ++i)
            EXPECT_LE(hits[i - 1].distance, hits[i].distance);
    }
}

TEST_F(RaycastTest, RepeatedRaycastAllKeepsItsVector) {
    std::vector<RaycastHit> hits;
    hits.reserve(8);
    // Taken after the reserve. Three hits fit in eight places, so the address changes only if a
    // query replaces the storage.
    const RaycastHit* storage = hits.data();
    for (int i = 0; i < 50; ++i)
        Physics::RaycastAll({-6, 10, 10}, {0, -1, 0}, 20, Physics::kAllLayers, hits);
    EXPECT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits.data(), storage);
}

TEST_F(RaycastTest, RaysSeeCollidersWhereTheyAreNowWithoutAStep) {
    // A moving probe cast down from inside itself finds the floor, not itself, after a move.
    GameObject* probe = world().CreateGameObject("Probe");
    // The Rigidbody makes the probe a moving collider, whose new pose queries pick up without a
    // step or an explicit sync.
    probe->AddComponent<engine::Rigidbody>();
    probe->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    probe->transform().SetPosition({0, 1, 60});
    Physics::Step();
    probe->transform().SetPosition({0, 6, 70});
    RaycastHit hit;
    // The origin is the probe's new centre. Had the query used the old pose, the result would be
    // the same, so the next ray, from outside, proves the move was seen.
    ASSERT_TRUE(Physics::Raycast({0, 6, 70}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Floor");
    ASSERT_TRUE(Physics::Raycast({0, 10, 70}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Probe");
    // The probe's top is at 6 + 0.5 = 6.5, which is 3.5 below y = 10.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);

    // Made and moved since the step.
    GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, 0);
    // The crate has no Rigidbody, so this covers a static collider that did not exist at the last
    // step.
    crate->transform().SetPosition({8, 0.5f, 80});
    ASSERT_TRUE(Physics::Raycast({8, 5, 80}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Crate");

    // Gone since the step: destroyed (still in the world until the frame ends) or disabled.
    world().Destroy(world().Find("Plinth"));
    ASSERT_TRUE(Physics::Raycast({-6, 3.5f, 10}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Floor");
    world().Find("Pillar")->GetComponent<engine::Collider>()->SetEnabled(false);
    // At y = 1 the ray runs above the floor, so with the pillar disabled there is nothing left to
    // hit.
    EXPECT_FALSE(Physics::Raycast({-10, 1, 40}, {1, 0, 0}, 20, Physics::kAllLayers, hit));
}

TEST_F(RaycastTest, OneThatCameWhereAnotherWentSinceTheStepIsFoundOnce) {
    // The moving list still names the slot of the one that went until the next sync, so the
    // newcomer must not be given that slot before then.
    for (bool moving : {true, false}) {
        SCOPED_TRACE(moving ? "moving" : "static");
        auto make = [&](const std::string& name) {
            // Both objects take the same place, so a leftover entry for the first would lie right
            // under the ray.
            GameObject* go = Box(name, {8, 1, 70}, {1, 1, 1}, 0);
            if (moving) go->AddComponent<engine::Rigidbody>();
            return go;
        };
        GameObject* gone = make("Gone");
        Physics::Step();
        gone->GetComponent<engine::Collider>()->SetEnabled(false);
        GameObject* came = make("Came");
        std::vector<RaycastHit> hits;
        // The newcomer and the floor make two; a third hit would mean a stale or doubled entry.
        // The assert also guards hits[1] below.
        ASSERT_EQ(Physics::RaycastAll({8, 5, 70}, {0, -1, 0}, 10, Physics::kAllLayers, hits), 2);
        EXPECT_EQ(Name(hits[0]), "Came");
        EXPECT_EQ(Name(hits[1]), "Floor");
        // Clears the spot and steps, so the static round does not find the newcomer of the moving
        // round.
        world().Destroy(came);
        Physics::Step();
    }
}

TEST_F(RaycastTest, WithoutAutoSyncQueriesSeeMovingCollidersAsOfTheLastSync) {
    GameObject* probe = world().CreateGameObject("Probe");
    probe->AddComponent<engine::Rigidbody>();
    probe->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    probe->transform().SetPosition({0, 1, 60});
    Physics::Step();
    // From here a changed transform reaches the queries only through a sync, so the move to z = 70
    // stays unseen at first.
    Physics::SetAutoSyncTransforms(false);
    probe->transform().SetPosition({0, 1, 70});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 60}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Probe") << "still where the step saw it";
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 5, 70}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Probe");
    // The old place must be empty after the sync, or the probe would be found in two places.
    ASSERT_TRUE(Physics::Raycast({0, 5, 60}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Floor");
}

TEST_F(RaycastTest, SyncTransformsBringsMovedStaticCollidersUpToDate) {
    // The ramp is static, and the test syncs explicitly before asking where it is.
    world().Find("Ramp")->transform().SetPosition({2, 0, 90});
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 90}, {0, -1, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(Name(hit), "Ramp");
    // A length of 4 ends at y = 1, above the floor but below the ramp's old top edge at 1.414, so
    // only a ramp left behind could be hit.
    EXPECT_FALSE(Physics::Raycast({2, 5, 30}, {0, -1, 0}, 4, Physics::kAllLayers, hit));
}

TEST_F(RaycastTest, OverlapQueriesListWhatTheShapeTouches) {
    struct Case {
        std::string name;
        bool sphere;
        vec3 center, size;  // radius in size.x for a sphere, half extents for a box
        glm::quat rotation;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<std::string> found;
    };
    // The w component comes first in this constructor, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    const uint32_t all = Physics::kAllLayers;
    // A sphere of radius 0.4 at y = 3.4 just meets the plinth's top at 3, which counts as
    // touching; at 3.41 a gap of 0.01 remains. The turned box reaches 1.414 along x and z, so its
    // bounds pass the corner at (-4, 8) by 0.014. Along the diagonal, though, the corner is 1.98
    // from its centre and its face only 1, so the shapes stay apart.
    const std::vector<Case> cases = {
        {"a sphere on the plinth's top",
         true,
         {-6, 3.4f, 10},
         {0.4f, 0, 0},
         none,
         all,
         QueryTriggers::Hit,
         {"Plinth"}},
        {"a sphere just above it",
         true,
         {-6, 3.41f, 10},
         {0.4f, 0, 0},
         none,
         all,
         QueryTriggers::Hit,
         {}},
        {"a box over plinth and mist",
         false,
         {0, 1, 10},
         {8, 0.5f, 1},
         none,
         all,
         QueryTriggers::Hit,
         {"Mist", "Plinth"}},
        {"the same without triggers",
         false,
         {0, 1, 10},
         {8, 0.5f, 1},
         none,
         all,
         QueryTriggers::Ignore,
         {"Plinth"}},
        {"a turned box by the plinth's corner, bounds overlapping",
         false,
         {-2.6f, 1, 6.6f},
         {1, 0.5f, 1},
         glm::angleAxis(glm::radians(45.0f), vec3(0, 1, 0)),
         Layer(13),
         QueryTriggers::Hit,
         {}},
    };
    // Reused on purpose: the second case expects nothing right after one that found the plinth, so
    // old results must be dropped.
    std::vector<engine::Collider*> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.sphere)
            Physics::OverlapSphere(c.center, c.size.x, c.mask, out, c.triggers);
        else
            Physics::OverlapBox(c.center, c.size, c.rotation, c.mask, out, c.triggers);
        std::vector<std::string> names;
        for (engine::Collider* col : out)
            names.push_back(col->gameObject()->name());
        // The expected lists are alphabetical, so the order in which the query lists its finds
        // does not matter.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.found);
    }
}

}  // namespace
