// The bot on a tiny course of tagged volumes: it leaves a lane a high wall or water closes,
// jumps a pit, and the ninja comes through unhurt; without it the same course hurts the ninja.
#include "game/player/AutoPlayer.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "engine/input/InputInjector.h"
#include "engine/input/PlatformInput.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

constexpr int kWallLayer = 13;
constexpr int kDeepWaterLayer = 16;

class AutoPlayerTest : public NinjaTest {
protected:
    void SetUp() override {
        NinjaTest::SetUp();
        engine::InputInjector::Reset();
        platform.SetScreen(1280, 720, 1280, 720, 96.0f);
        // The program's path: injected gestures through the platform input into Input.
        engine::Frame::SetInputHook([this] {
            platform.BeginFrame(engine::Time::frameCount());
            engine::InputInjector::Drain(platform);
            engine::Input::Apply(platform.frame());
        });
    }
    void TearDown() override {
        engine::InputInjector::Reset();
        NinjaTest::TearDown();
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
    void MakeBodiedNinja(bool withBot) {
        MakeNinja({-2.0f, 0.0f, 0.0f});
        engine::GameObject* go = ninja->gameObject();
        go->SetLayer(8);
        go->AddComponent<engine::Rigidbody>();
        auto* body = go->AddComponent<engine::BoxCollider>();
        body->isTrigger = true;
        body->center = {0.0f, 0.9f, 0.0f};
        body->size = {0.8f, 1.8f, 0.8f};
        ninja->mizugumoCount = 0;  // no shoes: water is deadly
        if (withBot) go->AddComponent<AutoPlayer>();
    }

    struct Outcome {
        bool hurt = false;
        float highest = 0.0f;
        float finalX = 0.0f;
    };
    Outcome RunPast(float z) {
        Outcome o;
        const int life = ninja->NinjaLife();
        for (int i = 0; i < 600 && Pos().z < z; ++i) {
            Frames(1, kDt);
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
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBot" : "Alone");
                         });

}  // namespace
}  // namespace edo::test
