// The bot on a tiny course of tagged volumes: it leaves a lane a high wall or water closes,
// jumps a pit, and the ninja comes through unhurt; without it the same course hurts the ninja.
// And against the game's own enemy templates: it bats away a dart and jumps a samurai's cut.
#include "game/player/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/core/Layers.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/InputInjector.h"
#include "engine/input/PlatformInput.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemySamurai.h"
#include "game/player/NinjaFixture.h"
#include "game/player/SlashCollision.h"

namespace edo::test {
namespace {

constexpr int kWallLayer = 13;
constexpr int kGroundLayer = 14;
constexpr int kDeepWaterLayer = 16;

class AutoPlayerTest : public NinjaTest {
protected:
    void SetUp() override {
        NinjaTest::SetUp();
        // The course's layer names, so that the ninja jumps by itself at low walls as in a stage.
        engine::Layers::SetName(kWallLayer, "Wall");
        RouteInjectedInput(platform);
    }

    // A trigger box of the course from `min` to `max`.
    void Box(const char* tag, int layer, glm::vec3 min, glm::vec3 max) {
        engine::GameObject* go = world().CreateGameObject(std::string(tag) + " volume");
        go->SetTag(tag);
        go->SetLayer(layer);
        go->transform().SetPosition((min + max) * 0.5f);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = max - min;
    }

    // The ninja as the stage has it: a trigger body that meets the course's volumes.
    void MakeBodiedNinja(bool withBot, glm::vec3 start = {-2.0f, 0.0f, 0.0f}) {
        MakeNinja(start);
        engine::GameObject* go = ninja->gameObject();
        go->SetLayer(8);
        go->AddComponent<engine::Rigidbody>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->center = {0.0f, 0.9f, 0.0f};
        box->size = {0.8f, 1.8f, 0.8f};
        ninja->mizugumoCount = 0;  // no shoes: water is deadly
        if (withBot) go->AddComponent<AutoPlayer>();
    }

    struct Outcome {
        bool hurt = false;
        float highest = 0.0f;
        float finalX = 0.0f;
    };
    Outcome RunPast(float z, float dt = kDt) {
        Outcome o;
        const int life = ninja->NinjaLife();
        const int frames = static_cast<int>(10.0f / dt);
        for (int i = 0; i < frames && Pos().z < z; ++i) {
            Frames(1, dt);
            o.hurt = o.hurt || ninja->IsDead() || ninja->NinjaLife() < life;
            o.highest = std::max(o.highest, Pos().y);
            o.finalX = Pos().x;
            if (o.hurt) return o;
        }
        EXPECT_GE(Pos().z, z) << "the ninja stopped running";
        return o;
    }

    engine::PlatformInput platform;
};

struct Course {
    const char* name;
    const char* tag;
    int layer;
    glm::vec3 min, max;  // over the ninja's lane (x -4 .. 0), some 20 units ahead
    bool changesLane;
    bool jumps;
};
const Course kCourses[] = {
    {"HighWall", "Wall", kWallLayer, {-4.0f, 0.0f, 20.5f}, {0.0f, 4.5f, 21.5f}, true, false},
    // Across the lanes beside too, so that jumping is the way through.
    {"Pit", "FallDead", kWallLayer, {-8.0f, -3.0f, 20.0f}, {4.0f, 0.2f, 24.0f}, false, true},
    {"Water",
     "WaterDead",
     kDeepWaterLayer,
     {-4.0f, -3.0f, 20.0f},
     {0.0f, 0.2f, 40.0f},
     true,
     false},
};

class AutoPlayerCourseTest : public AutoPlayerTest,
                             public ::testing::WithParamInterface<std::tuple<Course, bool>> {};

TEST_P(AutoPlayerCourseTest, PassesUnhurtWhereTheNinjaAloneIsHurt) {
    const auto& [course, withBot] = GetParam();
    Box(course.tag, course.layer, course.min, course.max);
    MakeBodiedNinja(withBot);
    const Outcome o = RunPast(course.max.z + 2.0f);
    if (!withBot) {
        EXPECT_TRUE(o.hurt);
        return;
    }
    EXPECT_FALSE(o.hurt) << "at z " << Pos().z << " y " << Pos().y << " highest " << o.highest;
    EXPECT_EQ(o.finalX != -2.0f, course.changesLane) << o.finalX;
    EXPECT_EQ(o.highest > 1.0f, course.jumps) << o.highest;
}

INSTANTIATE_TEST_SUITE_P(Hazards, AutoPlayerCourseTest,
                         ::testing::Combine(::testing::ValuesIn(kCourses), ::testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "WithBot" : "Alone");
                         });

// Courses where the way through depends on what the ninja does by itself: it refuses a lane
// change beside a walled side, jumps a low wall on its own and hops again as it lands, a lane
// two away is only reached in time through the lane between, a lane at its level beats a side
// jump up, and one lane change beats two.
struct CourseBox {
    const char* tag;
    int layer;
    glm::vec3 min, max;
};
struct Way {
    const char* name;
    std::array<CourseBox, 4> volumes;
    float finalX;  // the lane the bot must end in
};
constexpr int kHelperLayer = 2;
const Way kWays[] = {
    // Both sides are open ahead, but the course marks the left one as walled beside the ninja.
    {"RefusedSideChange",
     {{{"Wall", kWallLayer, {-4.0f, 0.0f, 20.5f}, {0.0f, 4.5f, 21.5f}},
       {"Left_Wall", kHelperLayer, {-4.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 30.0f}}}},
     2.0f},
    // The ninja's own jump clears the low wall; its second hop would land in the pit.
    // The lanes on the right have a pit to jump sooner, so only that second hop makes them better;
    // the lanes on the left are walled all along.
    {"OwnDoubleHop",
     {{{"Wall", kWallLayer, {-4.0f, 0.0f, 20.5f}, {0.0f, 1.2f, 21.5f}},
       {"FallDead", kWallLayer, {-4.0f, -3.0f, 29.0f}, {0.0f, 0.2f, 31.0f}},
       {"FallDead", kWallLayer, {0.0f, -3.0f, 18.0f}, {12.0f, 0.2f, 20.0f}},
       {"Wall", kWallLayer, {-12.0f, 0.0f, 0.0f}, {-4.0f, 4.5f, 40.0f}}}},
     2.0f},
    // Walled ahead and in both lanes on the left; the right lane turns to water just before the
    // wall.
    {"TwoLanesAway",
     {{{"Wall", kWallLayer, {-12.0f, 0.0f, 20.5f}, {0.0f, 4.5f, 21.5f}},
       {"WaterDead", kDeepWaterLayer, {0.0f, -3.0f, 20.0f}, {4.0f, 0.2f, 40.0f}}}},
     6.0f},
    // Walled ahead and in the lane on the left; the lane on the right is open, the one past the
    // left lane too.
    // Walled ahead; the lane on the left is a low roof the ninja would side-jump up onto, the
    // one on the right is open street.
    {"ClimbingComesLast",
     {{{"Wall", kWallLayer, {-4.0f, 0.0f, 20.5f}, {0.0f, 4.5f, 21.5f}},
       {"Map_one", kGroundLayer, {-8.0f, -0.5f, 0.0f}, {-4.0f, 3.0f, 40.0f}}}},
     2.0f},
    {"OneLaneChangeBeatsTwo",
     {{{"Wall", kWallLayer, {-8.0f, 0.0f, 20.5f}, {0.0f, 4.5f, 21.5f}}}},
     2.0f},
};

// A failing case is named by its course, not by its bytes.
void PrintTo(const Way& way, std::ostream* os) {
    *os << way.name;
}

class AutoPlayerWayTest : public AutoPlayerTest, public ::testing::WithParamInterface<Way> {};

TEST_P(AutoPlayerWayTest, FindsTheWayThrough) {
    const Way& way = GetParam();
    for (const CourseBox& v : way.volumes)
        if (v.tag) Box(v.tag, v.layer, v.min, v.max);
    MakeBodiedNinja(true);
    const Outcome o = RunPast(42.0f);
    EXPECT_FALSE(o.hurt) << "at x " << Pos().x << " z " << Pos().z << " y " << Pos().y;
    EXPECT_FLOAT_EQ(o.finalX, way.finalX);
}

INSTANTIATE_TEST_SUITE_P(Ways, AutoPlayerWayTest, ::testing::ValuesIn(kWays),
                         [](const auto& p) { return std::string(p.param.name); });

// The only lane to dodge into has a run-up face (the front of a level-one block, which the ninja
// jumps at by itself only once it stands still in a lane) just ahead: a lane change asked for at
// once would end against it, and the ninja slams into it. The flick arrives frames later and the
// ninja steps across by whole frames, so that reach is four times longer in frames at 120 frames
// per second than at 30, and in units longer at 30: the bot waits until the face is behind.
class AutoPlayerFrameRateTest : public AutoPlayerTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutoPlayerFrameRateTest, NeverEndsALaneChangeAgainstARunUpFace) {
    const float dt = 1.0f / static_cast<float>(GetParam());
    Box("Wall", kWallLayer, {-12.0f, 0.0f, 8.5f}, {-8.0f, 4.5f, 9.5f});  // lane 0 closed ahead
    Box("Wall", kWallLayer, {-8.0f, 0.0f, 1.0f}, {-4.0f, 3.0f, 1.2f});   // lane 1's face
    MakeBodiedNinja(true, {-10.0f, 0.0f, 0.0f});
    const Outcome o = RunPast(12.0f, dt);
    EXPECT_FALSE(o.hurt) << "at x " << Pos().x << " z " << Pos().z;
    EXPECT_FLOAT_EQ(o.finalX, -6.0f);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, AutoPlayerFrameRateTest, ::testing::Values(30, 60, 120),
                         [](const auto& p) { return std::to_string(p.param) + "fps"; });

// The ninja with its sword's volume and the game's clips, which end a slash; a copy of an enemy
// template ahead in its lane.
// The bot keeps its lane either way: the dart is batted away with a slash; the samurai's lane is
// walled on both sides, so his cut is jumped.
struct Foe {
    const char* name;
    const char* prefab;
    glm::vec3 at;
    bool jumps;
};
const Foe kFoes[] = {
    {"Dart", "Dart", {-2.0f, 1.2f, 16.0f}, false},
    {"Samurai", "EnemySamurai", {-2.0f, 0.0f, 24.0f}, true},
};

class AutoPlayerFightTest : public AutoPlayerTest,
                            public ::testing::WithParamInterface<std::tuple<Foe, bool>> {};

TEST_P(AutoPlayerFightTest, ComesThroughUnhurtWhereTheNinjaAloneIsHurt) {
    const auto& [foe, withBot] = GetParam();
    MakeNinja({-2.0f, 0.0f, 0.0f}, Clips::Content);
    engine::GameObject* go = ninja->gameObject();
    go->SetLayer(8);
    go->AddComponent<engine::Rigidbody>();
    auto* hull = go->AddComponent<engine::BoxCollider>();
    hull->isTrigger = true;
    hull->center = {0.0f, 0.9f, 0.0f};
    hull->size = {0.8f, 1.8f, 0.8f};
    engine::GameObject* sword = world().CreateGameObject("Slash");
    sword->SetTag("Slash");
    sword->SetLayer(kHelperLayer);
    sword->transform().SetParent(&go->transform(), false);
    auto* reach = sword->AddComponent<engine::BoxCollider>();
    reach->isTrigger = true;
    reach->center = {0.0f, 1.0f, 1.4f};
    reach->size = {3.0f, 2.0f, 2.6f};
    ninja->mSlashObj = sword->AddComponent<SlashCollision>();
    sword->SetActive(false);
    if (withBot) go->AddComponent<AutoPlayer>();
    if (foe.jumps) {
        Box("Left_Wall", kHelperLayer, {-4.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 40.0f});
        Box("Right_Wall", kHelperLayer, {-4.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 40.0f});
    }

    engine::PrefabRef ref = engine::PrefabCache::Get(foe.prefab);
    ASSERT_TRUE(ref);
    // Enemies are made turned to face the player, and a samurai stands where he is put.
    engine::GameObject* enemy = world().Instantiate(
        ref, foe.at, glm::angleAxis(glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)));
    if (auto* samurai = enemy->GetComponent<EnemySamurai>()) samurai->isPlacementMode = false;
    const Outcome o = RunPast(foe.at.z + 4.0f);
    EXPECT_EQ(o.hurt, !withBot) << "at z " << Pos().z << " y " << Pos().y << ", life "
                                << ninja->NinjaLife();
    if (!withBot) return;
    EXPECT_FLOAT_EQ(o.finalX, -2.0f);
    EXPECT_EQ(o.highest > 2.0f, foe.jumps) << o.highest;
}

INSTANTIATE_TEST_SUITE_P(Enemies, AutoPlayerFightTest,
                         ::testing::Combine(::testing::ValuesIn(kFoes), ::testing::Bool()),
                         [](const auto& p) {
                             return std::string(std::get<0>(p.param).name) +
                                    (std::get<1>(p.param) ? "WithBot" : "Alone");
                         });

}  // namespace
}  // namespace edo::test
