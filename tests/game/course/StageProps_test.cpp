// The tween-driven mover of platforms and pickups, and the marker components.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

#include "TestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/course/MoveIsland.h"

namespace {

using edo::MoveIsland;
using engine::LoopType;

constexpr float kDt = 0.05f;
constexpr float kStepTime = 0.5f;  // ten frames
// Must equal kStepTime / kDt, 0.5 / 0.05 = 10. The tests read positions after whole multiples of
// it, so changing one of the three constants alone would sample the mover in mid-flight.
constexpr int kStepFrames = 10;

struct Target {
    glm::vec3 position;
    float yaw;
};

class MoveIslandTest : public edo::test::EngineTest {
protected:
    // A mover under `parent` (the world when null) touring targets that are its siblings. The
    // object starts inactive so that the targets are in place before its Awake.
    MoveIsland* MakeMover(const std::vector<Target>& targets, LoopType loop,
                          engine::GameObject* parent = nullptr) {
        engine::GameObject* go = world().CreateGameObject("Mover");
        go->SetActive(false);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        auto* mover = go->AddComponent<MoveIsland>();
        for (const Target& t : targets) {
            engine::GameObject* point = world().CreateGameObject("Point");
            if (parent) point->transform().SetParent(&parent->transform(), false);
            // Targets are given in the parent's space, the same space the mover lives in, so
            // moving the parent later shifts both together.
            point->transform().SetLocalPosition(t.position);
            point->transform().SetLocalEulerAngles({0.0f, t.yaw, 0.0f});
            MoveIsland::MoveInfo info;
            info.position = engine::Ref<engine::GameObject>(point);
            info.time = kStepTime;
            info.loopType = loop;
            // The order of the list is the order of the tour, and IslandIndex() counts along it.
            mover->moveTargets.push_back(info);
        }
        go->SetActive(true);
        return mover;
    }
    // Reads the world position, so the motion of a parent group is included in what the tests
    // compare.
    static glm::vec3 Pos(const MoveIsland* m) { return m->gameObject()->transform().position(); }
    static float Yaw(const MoveIsland* m) { return m->gameObject()->transform().eulerAngles().y; }
};

// An eps of 0 asks for exact equality in each coordinate, which the stop test uses to show that
// not even a tiny step was taken.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(MoveIslandTest, WithoutTargetsItStartsNoTweenAndStays) {
    MoveIsland* mover = MakeMover({}, LoopType::none);
    mover->gameObject()->transform().SetPosition({1.0f, 2.0f, 3.0f});
    Frames(30, kDt);
    EXPECT_EQ(engine::Tween::Count(mover->gameObject()), 0);
    ExpectNear(Pos(mover), {1.0f, 2.0f, 3.0f});
    // Calls the completion by hand although no tween ran. With an empty list there is no next
    // entry to start, so the handler must leave the tween count at 0.
    mover->MoveCompleteHandler();  // a stray message changes nothing either
    EXPECT_EQ(engine::Tween::Count(mover->gameObject()), 0);
}

TEST_F(MoveIslandTest, ASingleEntryMovesOnceThenRestartsTheSameTweenOnEveryCompletion) {
    MoveIsland* mover = MakeMover({{{0.0f, 0.5f, 4.0f}, 90.0f}}, LoopType::none);
    Frames(kStepFrames, kDt);
    ExpectNear(Pos(mover), {0.0f, 0.5f, 4.0f});
    EXPECT_NEAR(Yaw(mover), 90.0f, 0.01f);
    // The first ten frames made the real move. Each later cycle wraps from entry 0 to entry 0, and
    // counts of exactly one move and one turn show that finished tweens do not pile up.
    for (int cycle = 0; cycle < 3; ++cycle) {
        Frames(kStepFrames, kDt);
        EXPECT_EQ(mover->IslandIndex(), 0);
        // A move and a turn to where it already is, started again by the completion.
        EXPECT_EQ(engine::Tween::Count(mover->gameObject(), engine::TweenKind::Move), 1);
        EXPECT_EQ(engine::Tween::Count(mover->gameObject(), engine::TweenKind::Rotate), 1);
        ExpectNear(Pos(mover), {0.0f, 0.5f, 4.0f});
    }
}

TEST_F(MoveIslandTest, EntriesWithoutLoopAreTouredInOrderAndTheTourStartsAgain) {
    const std::vector<Target> targets = {
        {{0.0f, 1.0f, 0.0f}, 90.0f}, {{2.0f, 1.0f, 0.0f}, 180.0f}, {{2.0f, 0.0f, 3.0f}, 270.0f}};
    MoveIsland* mover = MakeMover(targets, LoopType::none);
    // Seven steps go twice round the three targets and one beyond: step 3 is at target 0 again,
    // and so is step 6.
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step);
        Frames(kStepFrames, kDt);
        const Target& t = targets[static_cast<size_t>(step) % targets.size()];
        ExpectNear(Pos(mover), t.position);
        EXPECT_NEAR(Yaw(mover), t.yaw, 0.01f);
        // The index has already moved on in the frame of arrival. After step 2 the mover stands at
        // target 2 while the index is (2 + 1) % 3 = 0.
        EXPECT_EQ(mover->IslandIndex(), (step + 1) % 3);
    }
}

TEST_F(MoveIslandTest, ALoopingEntryRepeatsByItselfWithoutAdvancing) {
    const std::vector<Target> targets = {{{0.0f, 1.0f, 0.0f}, 0.0f}, {{5.0f, 0.0f, 0.0f}, 0.0f}};
    MoveIsland* mover = MakeMover(targets, LoopType::pingPong);
    Frames(kStepFrames, kDt);
    ExpectNear(Pos(mover), targets[0].position);
    Frames(kStepFrames, kDt);
    ExpectNear(Pos(mover), {0.0f, 0.0f, 0.0f});  // back where it began
    // Half of the third leg, again toward the first target. That one differs from the start only
    // in y and the second lies at x = 5, so x alone tells whether the mover advanced.
    Frames(kStepFrames / 2, kDt);
    EXPECT_EQ(mover->IslandIndex(), 0);
    EXPECT_NEAR(Pos(mover).x, 0.0f, 1e-4f);  // never toward the second target
}

TEST_F(MoveIslandTest, AfterStopItStaysWhereItWasAndDoesNotResume) {
    MoveIsland* mover =
        MakeMover({{{0.0f, 2.0f, 0.0f}, 0.0f}, {{0.0f, 0.0f, 0.0f}, 0.0f}}, LoopType::none);
    Frames(kStepFrames / 2, kDt);
    mover->Stop();
    const glm::vec3 stopped = Pos(mover);
    // The wide bounds only prove that the stop came between start and target, so they hold for
    // different easing curves.
    EXPECT_GT(stopped.y, 0.1f);
    EXPECT_LT(stopped.y, 1.9f);
    Frames(4 * kStepFrames, kDt);
    ExpectNear(Pos(mover), stopped, 0.0f);
    EXPECT_EQ(engine::Tween::Count(mover->gameObject()), 0);
}

TEST_F(MoveIslandTest, AGroupMovedAfterTheStartCarriesTheMotionAlong) {
    // As a pickup put on its marker, or a block laid by the course builder, after Awake.
    engine::GameObject* group = world().CreateGameObject("Group");
    MoveIsland* mover =
        MakeMover({{{0.0f, 0.3f, 0.0f}, 0.0f}, {{0.0f, -0.3f, 0.0f}, 0.0f}}, LoopType::none, group);
    // The targets were read while the group stood at the origin. The height must come out as 1.0 +
    // 0.3 = 1.3 and then 1.0 - 0.3 = 0.7; end points fixed in world space at Awake would leave the
    // mover near the origin.
    group->transform().SetPosition({-2.0f, 1.0f, 130.0f});
    Frames(kStepFrames, kDt);
    ExpectNear(Pos(mover), {-2.0f, 1.3f, 130.0f});
    Frames(kStepFrames, kDt);
    ExpectNear(Pos(mover), {-2.0f, 0.7f, 130.0f});
}

}  // namespace
