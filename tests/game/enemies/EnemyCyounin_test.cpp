// The townsman: where he settles, when he steps aside, walks and throws, at two frame rates.
#include <set>

#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/enemies/StreetFixture.h"

namespace edo::test {
namespace {

using EnemyCyouninTest = StreetTest;

// Cases looped over these two steps run at 30 and at 120 frames a second, so a speed or delay
// counted in frames instead of seconds would come out four times off in one of them.
constexpr float kFrameRates[] = {1.0f / 30.0f, 1.0f / 120.0f};

// Draws 60 townsmen per lane and collects where they land. The spots are the lane centre plus 0, 1
// or 1.5 to either side; in the outer lanes, -10 and 10, just the inward ones remain, so lane 10
// gives 8.5, 9 and 10.
TEST_F(EnemyCyouninTest, SettlesNearTheLaneCentreAndMarksItsCell) {
    struct Case {
        float lane;
        // Exact float keys work here because each spot is a multiple of 0.5, which binary floats
        // hold without rounding.
        std::set<float> spots;
    } cases[] = {
        {-10.0f, {-10.0f, -9.0f, -8.5f}},
        {10.0f, {8.5f, 9.0f, 10.0f}},
        {2.0f, {0.5f, 1.0f, 2.0f, 3.0f, 3.5f}},
        {-6.0f, {-7.5f, -7.0f, -6.0f, -5.0f, -4.5f}},
    };
    MakeStillNinja({-2.0f, 0.0f, -50.0f});
    // A fixed seed makes the 60 draws the same on each run, so the check that all spots turn up
    // cannot fail by chance from one run to the next.
    engine::Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        std::set<float> seen;
        for (int i = 0; i < 60; ++i) {
            // The townsman of the round before marked his cell. Left set, the mark would make the
            // cell count as taken and send this one to another lane.
            flow->ClearLineSetTables();
            // The last argument leaves him still to settle, so that PlacementOnStart has a search
            // to do.
            EnemyCyounin* t = MakeTownsman({c.lane, 0.0f, 40.0f}, true, false);
            t->PlacementOnStart();
            EXPECT_FALSE(t->IsPlacementMode());
            const glm::vec3 p = t->transform().position();
            EXPECT_EQ(p.z, 40.0f);
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_TRUE(c.spots.count(p.x)) << p.x;
            // The cell is looked up from his real position, up to 1.5 off the lane centre, so the
            // mark has to cover the whole lane width and not just its middle.
            EXPECT_TRUE(flow->IsChouninLineSet(p));
            seen.insert(p.x);
            world().Destroy(t->gameObject());
        }
        EXPECT_EQ(seen, c.spots) << "every spot is drawn";
        Frames(1, kDt);
    }
}

// Where the first candidate (lane 2 at z 40, or lane 10 for the wrap) cannot be used, the search
// goes on in the next lane (toward -x when reversed), or 2 further along in the same lane past
// water and rows blocked under the street.
TEST_F(EnemyCyouninTest, PlacementSkipsRaisedFloorWaterObstaclesAndTakenCells) {
    enum Blocker { None, MapOne, MapTwo, MapOneInFront, Water, Row, Obstacle, Taken };
    struct Case {
        const char* name;
        Blocker blocker;
        float lane;
        bool reverse;
        float lane2, z2;  // the lane centre and z he settles at
    } cases[] = {
        {"free", None, 2.0f, false, 2.0f, 40.0f},
        {"level one", MapOne, 2.0f, false, 6.0f, 40.0f},
        {"level two", MapTwo, 2.0f, false, 6.0f, 40.0f},
        {"level one reversed", MapOne, 2.0f, true, -2.0f, 40.0f},
        {"level one 2 in front", MapOneInFront, 2.0f, false, 6.0f, 40.0f},
        {"water", Water, 2.0f, false, 2.0f, 42.0f},
        {"row under the street", Row, 2.0f, false, 2.0f, 42.0f},
        {"obstacle", Obstacle, 2.0f, false, 6.0f, 40.0f},
        {"taken", Taken, 2.0f, false, 6.0f, 40.0f},
        {"wrap past the last lane", Obstacle, 10.0f, false, -10.0f, 42.0f},
    };
    MakeStillNinja({-2.0f, 0.0f, -50.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow->ClearLineSetTables();
        engine::GameObject* blocker = nullptr;
        const float x = c.lane;
        // Each blocker spoils the first candidate in one way alone, so a wrong landing place
        // points at the check that failed.
        switch (c.blocker) {
            case None:
                break;
            case MapOne:
                blocker = Raised("Map_one", x, 40.0f);
                break;
            case MapTwo:
                blocker = Raised("Map_two", x, 40.0f);
                break;
            case MapOneInFront:
                blocker = Raised("Map_one", x, 38.0f);
                // Cut to 1 deep, the block lies around z 38 and stays clear of the candidate at z
                // 40. He is refused for what stands 2 in front of him, not for what he stands on.
                blocker->GetComponent<engine::BoxCollider>()->size.z = 1.0f;
                break;
            case Water:
                blocker = Box("WaterDead", 4, {x, 0.2f, 40.0f}, {2.0f, 0.4f, 1.0f});
                break;
            case Row:
                // The slab is 40 wide and so runs under all lanes from -10 to 10, with its top at
                // -0.75, below the street. A sideways move could not escape it, which fits the
                // expected answer of the same lane at z 42.
                blocker = Box("Untagged", EnemyBase::kLayerInvalid, {0.0f, -1.0f, 40.0f},
                              {40.0f, 0.5f, 1.0f});
                break;
            case Obstacle:
                blocker =
                    Box("Untagged", EnemyBase::kLayerInvalid, {x, 1.0f, 40.0f}, {1.0f, 2.0f, 1.0f});
                break;
            case Taken:
                // The mark alone is enough to refuse the cell; no second townsman or collider is
                // there.
                flow->ChouninLineSetFlag({x, 0.0f, 40.0f}, true);
                break;
        }
        EnemyCyounin* t = MakeTownsman({x, 0.0f, 40.0f}, true, false);
        // The direction has to be set before PlacementOnStart, which runs the whole search in one
        // call. From lane 2 it decides between 6 and -2.
        t->SetCheckPlacementReverse(c.reverse);
        t->PlacementOnStart();
        const glm::vec3 p = t->transform().position();
        EXPECT_EQ(p.z, c.z2);
        // The offset within the lane is random, so x is checked to within 1.5. Lanes are 4 apart,
        // so the ranges cannot overlap: lane 2 ends at 3.5 and lane 6 begins at 4.5.
        EXPECT_LE(std::abs(p.x - c.lane2), 1.5f) << p.x;
        world().Destroy(t->gameObject());
        if (blocker) world().Destroy(blocker);
        Frames(1, kDt);
    }
}

// The search must have an end. When it finds nothing he stays where he was made and still leaves
// placement mode, otherwise his next frame would start the same hopeless search again.
TEST_F(EnemyCyouninTest, AStreetWithNoRoomEndsThePlacementSearch) {
    MakeStillNinja({-2.0f, 0.0f, -50.0f});
    // Centred on z 500 and 2000 long, the obstacle fills all lanes from z -500 to 1500, so neither
    // changing lane nor going further along finds a free cell.
    Box("Untagged", EnemyBase::kLayerInvalid, {0.0f, 1.0f, 500.0f}, {40.0f, 2.0f, 2000.0f});
    EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 40.0f}, true, false);
    engine::LogCapture log;
    t->PlacementOnStart();
    EXPECT_TRUE(log.Contains("no spot for a townsman"));
    EXPECT_EQ(t->transform().position(), glm::vec3(2.0f, 0.0f, 40.0f));
    EXPECT_FALSE(t->IsPlacementMode());
}

// Covers a townsman whose PlacementOnStart nobody called. Level one at his spot pushes him from
// lane 2 to lane 6, which shows that a real search ran in that frame. The ninja is 15 ahead, near
// enough for a throw, yet the throw flag must stay down.
TEST_F(EnemyCyouninTest, ATownsmanStillToSettlePlacesHimselfInHisFirstFrameAndDoesNothingElse) {
    MakeStillNinja({2.0f, 0.0f, 25.0f});
    Raised("Map_one", 2.0f, 40.0f);
    EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 40.0f}, true, false);
    Frames(1, kDt);
    EXPECT_FALSE(t->IsPlacementMode());
    EXPECT_LE(std::abs(t->transform().position().x - 6.0f), 1.5f);
    EXPECT_FALSE(Bool(t, "ThrowFlag"));
    t->PlacementOnStart();  // already settled: nothing more
    EXPECT_LE(std::abs(t->transform().position().x - 6.0f), 1.5f);
}

// The ninja approaches at running speed; an attacker in reach across the street throws one
// bottle, released by the clip's event, whatever the frame rate.
TEST_F(EnemyCyouninTest, AnAttackerInFrontThrowsExactlyOnce) {
    struct Case {
        const char* name;
        bool attacker;
        // The reach across is 5 with the limit included: against a ninja at 2, a townsman at 7
        // throws and one at 7.5 does not.
        float townsmanX;
        int thrown;
    } cases[] = {
        {"attacker in the lane", true, 2.0f, 1},
        {"attacker 5 across", true, 7.0f, 1},
        {"attacker beyond reach", true, 7.5f, 0},
        {"passer-by", false, 2.0f, 0},
    };
    for (const float dt : kFrameRates) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dt));
            MakeBodyNinja({2.0f, 0.0f, 0.0f});
            EnemyCyounin* t = MakeTownsman({c.townsmanX, 0.0f, 30.0f}, c.attacker);
            // Set both before and after the first frame, so the long wait holds however that frame
            // leaves the timer.
            t->waitTimer = 100.0f;  // he stands where he is
            Frames(1, dt);
            t->waitTimer = 100.0f;
            t->throwAdjust = 2.0f;
            int frames = 0;
            float releasedAt = -1.0f;  // how far ahead the ninja was at the release
            // Stops when the ninja is 1 short of the townsman. The frame limit ends the loop if
            // the ninja gets stuck; at 120 frames a second it still allows over 16 seconds.
            while (Pos().z < 29.0f && ++frames < 2000) {
                eng->Run(1, dt);
                // Taken in the first frame that shows the count at 1; the -1 start value marks
                // that no release has been seen yet.
                if (t->throwCount == 1 && releasedAt < 0.0f) releasedAt = 30.0f - Pos().z;
            }
            // From 18 down to 15 leaves the ninja 3 units for the 0.3 s between start and release,
            // room for speeds up to 10 units a second.
            if (c.thrown) {
                // Started at most 18 ahead (20 less the adjust), released 0.3 s later: the ninja
                // is still well in front.
                EXPECT_GT(releasedAt, 15.0f);
                EXPECT_LT(releasedAt, 18.0f);
            }
            EXPECT_EQ(t->throwCount, c.thrown);
            EXPECT_EQ(static_cast<int>(Tagged("Dart").size()), c.thrown);
            for (engine::GameObject* b : Tagged("Dart")) {
                EXPECT_EQ(b->name(), "Tokuri(Clone)");
                // A bottle left in the world would be counted under the same tag in the next case.
                world().Destroy(b);
            }
            EXPECT_TRUE(t->dartTransform.Get()->activeSelf()) << "shown again after the throw";
            world().Destroy(t->gameObject());
            world().Destroy(ninja->gameObject());
            Frames(1, kDt);
        }
    }
}

// Reach is tested twice, when the throw starts and again at the release. A throw that fails the
// second test does not use up his one bottle; a release does.
TEST_F(EnemyCyouninTest, AThrowThatReleasedNothingMayBeTriedAgain) {
    MakeStillNinja({2.0f, 0.0f, 15.0f});
    EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 28.0f});
    Frames(1, kDt);
    t->throwAdjust = 0.0f;
    t->waitTimer = 100.0f;
    Frames(2, kDt);
    // The throw has to be under way before the ninja is moved, or the part below would test a
    // throw that was never begun.
    ASSERT_TRUE(Bool(t, "ThrowFlag"));
    EXPECT_EQ(t->dartTransform.Get()->activeSelf(), true);
    Place({8.0f, 0.0f, 15.0f});  // 6 across when the release comes
    // Runs just past the end of the clip, so the flag has had time to drop. At 6 across the ninja
    // is also out of reach for a new start.
    Run(kThrowLength + 0.05f);
    EXPECT_EQ(t->throwCount, 0);
    EXPECT_FALSE(Bool(t, "ThrowFlag"));
    Place({2.0f, 0.0f, 15.0f});
    Run(kThrowLength + 0.05f);
    EXPECT_EQ(t->throwCount, 1);
    // The ninja is still in front and in reach, so nothing but the earlier release keeps him from
    // throwing again.
    Run(kThrowLength + 0.05f);
    EXPECT_FALSE(Bool(t, "ThrowFlag")) << "after one release he never throws again";
    EXPECT_EQ(t->throwCount, 1);
}

TEST_F(EnemyCyouninTest, NeitherWalkingNorSteppingAsideWhileThrowing) {
    MakeStillNinja({2.0f, 0.0f, 15.0f});
    EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 28.0f});
    Frames(1, kDt);
    t->throwAdjust = 0.0f;
    // A walk and a sidestep are both pending, each with a target he has not reached, so the throw
    // is the one thing that can hold him still.
    t->isWalking = true;
    t->moveTargetPosition = glm::vec3(2.0f, 0.0f, 26.0f);
    t->isDodge = true;
    t->dodgePosX = 3.5f;
    Frames(1, kDt);
    ASSERT_TRUE(Bool(t, "ThrowFlag"));
    // Read after the frame that raised the flag, so the exact comparison below covers just the
    // time in which he is throwing.
    const glm::vec3 at = t->transform().position();
    Run(kReleaseAt - 0.05f);
    EXPECT_EQ(t->transform().position(), at);
    Run(kThrowLength);
    EXPECT_NE(t->transform().position(), at) << "on his way again after the throw";
}

// Stepping aside when the ninja comes straight at him between 0 and 10 ahead.
TEST_F(EnemyCyouninTest, StepsAsideFromTheNinjasLine) {
    struct Case {
        float townsmanX, ninjaX, diff;
        std::set<float> to;  // empty: he stays
        const char* log;
    } cases[] = {
        {2.0f, 2.0f, 8.0f, {0.5f, 3.5f}, nullptr}, {3.0f, 2.5f, 8.0f, {3.5f}, "Dodge right"},
        {1.0f, 1.5f, 8.0f, {0.5f}, "Dodge left"},  {2.0f, 1.0f, 8.0f, {3.5f}, nullptr},
        {-10.0f, -10.0f, 8.0f, {-8.5f}, nullptr},  {10.0f, 10.0f, 8.0f, {8.5f}, nullptr},
        {9.0f, 10.0f, 8.0f, {8.5f}, "Dodge left"}, {3.5f, 2.0f, 8.0f, {}, nullptr},
        {2.0f, 2.0f, 10.5f, {}, nullptr},          {2.0f, 2.0f, -0.5f, {}, nullptr},
    };
    for (const float dt : kFrameRates) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.townsmanX) + " / " + std::to_string(c.ninjaX) + " at " +
                         std::to_string(dt));
            // diff is how far the ninja is in front of him along z: 8 puts it at z 12, and -0.5
            // puts it just past him.
            MakeStillNinja({c.ninjaX, 0.0f, 20.0f - c.diff});
            EnemyCyounin* t = MakeTownsman({c.townsmanX, 0.0f, 20.0f}, false);
            t->waitTimer = 100.0f;
            engine::LogCapture log;
            eng->Run(1, dt);
            t->waitTimer = 100.0f;
            eng->Run(1, dt);
            if (c.to.empty()) {
                EXPECT_FALSE(t->isDodge) << Pos().x << " " << Pos().z;
            } else {
                ASSERT_TRUE(t->isDodge) << Pos().x << " " << Pos().z;
                EXPECT_TRUE(c.to.count(t->dodgePosX)) << t->dodgePosX;
                if (c.log) {
                    EXPECT_TRUE(log.Contains(c.log));
                }
                EXPECT_TRUE(Bool(t, "MoveFlag"));
                // 1.2 units a second.
                const float start = t->transform().position().x;
                // A quarter second is 7.5 frames at 30 a second, so the expected distance is
                // worked out from the whole frames run, n * dt. At 120 a second that is 30 frames,
                // or 0.3 units.
                const int n = static_cast<int>(0.25f / dt + 0.5f);
                eng->Run(n, dt);
                const float moved = std::abs(t->transform().position().x - start);
                EXPECT_NEAR(moved, std::min(1.2f * n * dt, std::abs(t->dodgePosX - start)), 1e-3f);
                // Two seconds at 1.2 cover 2.4 units, more than the longest sidestep of 1.5. The
                // exact lookup that follows requires him to end on the target itself, not near it.
                Run(2.0f, dt);
                EXPECT_FALSE(t->isDodge);
                EXPECT_TRUE(c.to.count(t->transform().position().x));
                EXPECT_FALSE(Bool(t, "MoveFlag"));
            }
            world().Destroy(t->gameObject());
            world().Destroy(ninja->gameObject());
            Frames(1, kDt);
        }
    }
}

// Here the cause is a mark in the enemy ninja table, not the player, who is 60 away. From a lane
// centre he moves 1.5 to either side, even outward at -10. At 7 he is already 1 off the centre of
// lane 6 and stays, as he does at 10.
TEST_F(EnemyCyouninTest, MakesRoomForAnEnemyNinjaInHisCellExceptAtTheRightEdge) {
    struct Case {
        float x;
        std::set<float> to;
    } cases[] = {{10.0f, {}}, {-10.0f, {-8.5f, -11.5f}}, {6.0f, {4.5f, 7.5f}}, {7.0f, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MakeStillNinja({-2.0f, 0.0f, -40.0f});
        flow->ClearLineSetTables();
        flow->NinjaLineSetFlag({c.x, 0.0f, 20.0f}, true);
        EnemyCyounin* t = MakeTownsman({c.x, 0.0f, 20.0f}, false);
        t->waitTimer = 100.0f;
        Frames(2, kDt);
        EXPECT_EQ(t->isDodge, !c.to.empty());
        if (t->isDodge) {
            EXPECT_TRUE(c.to.count(t->dodgePosX)) << t->dodgePosX;
        }
        world().Destroy(t->gameObject());
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

// After his wait he walks toward the ninja in 2-unit steps at 1.2 units a second, taking his
// cells along, until the way is not free.
TEST_F(EnemyCyouninTest, WalksTowardTheNinjaUntilTheWayIsBlocked) {
    enum Blocker { MapOne, Water, Obstacle, Taken, CourseStart };
    struct Case {
        const char* name;
        Blocker blocker;
        float startZ;
        float stopZ;
    } cases[] = {
        {"level one ahead", MapOne, 40.0f, 36.0f},  {"water ahead", Water, 40.0f, 36.0f},
        {"obstacle ahead", Obstacle, 40.0f, 36.0f}, {"cell taken", Taken, 40.0f, 36.0f},
        {"course start", CourseStart, 4.0f, 2.0f},
    };
    for (const float dt : kFrameRates) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dt));
            // Far enough behind that he does not step aside, near enough that he walks.
            MakeStillNinja({-10.0f, 0.0f, c.startZ - 30.0f});
            flow->ClearLineSetTables();
            engine::GameObject* blocker = nullptr;
            // bz is the end of the step he must refuse, 34 for a stop at 36.
            const float x = 2.0f, bz = c.stopZ - 2.0f;
            // Level one 2 in front of the refused step.
            if (c.blocker == MapOne) blocker = Raised("Map_one", x, bz - 2.0f);
            if (c.blocker == Water)
                blocker = Box("WaterDead", 4, {x, 0.2f, bz}, {2.0f, 0.4f, 1.0f});
            if (c.blocker == Obstacle)
                blocker =
                    Box("Untagged", EnemyBase::kLayerInvalid, {x, 1.0f, bz}, {1.0f, 2.0f, 1.0f});
            if (c.blocker == Taken) flow->ChouninLineSetFlag({x, 0.0f, bz}, true);
            EnemyCyounin* t = MakeTownsman({x, 0.0f, c.startZ}, false);
            // This townsman was made already settled, so no placement marked his cell. Marking it
            // by hand gives the walk something to release.
            flow->ChouninLineSetFlag({x, 0.0f, c.startZ}, true);
            eng->Run(1, dt);
            t->waitTimer = 0.2f;
            Run(0.1f, dt);
            EXPECT_FALSE(t->isWalking) << "still waiting";
            Run(0.15f, dt);
            ASSERT_TRUE(t->isWalking);
            EXPECT_TRUE(Bool(t, "MoveFlag"));
            // The old cell is given up as soon as the step starts, not when he arrives.
            EXPECT_FALSE(flow->IsChouninLineSet({x, 0.0f, c.startZ})) << "his old cell is free";
            const float z0 = t->transform().position().z;
            Run(0.5f, dt);
            // Half a second at 1.2 is 0.6 units, well inside the first 2-unit step. The tolerance
            // is less than the 0.04 he covers in one frame at 30 a second.
            EXPECT_NEAR(z0 - t->transform().position().z, 0.6f, 0.03f);
            // The two steps take about 3.3 s of walking; the rest is for the waits between them.
            Run(12.0f, dt);  // long enough for every step the luck allows
            EXPECT_FALSE(t->isWalking);
            // Exact equality, because each step has to finish on its target. An error left over
            // would add up and shift him off his cells.
            EXPECT_EQ(t->transform().position().z, c.stopZ);
            EXPECT_EQ(t->transform().position().x, x);
            EXPECT_TRUE(flow->IsChouninLineSet({x, 0.0f, c.stopZ}));
            world().Destroy(t->gameObject());
            world().Destroy(ninja->gameObject());
            if (blocker) world().Destroy(blocker);
            Frames(1, kDt);
        }
    }
}

// The timer stands still with the ninja 50 or more ahead, or already past. One second would have
// used up the 0.5 s wait if it had been counting, and he would have set off. At 12 across, the
// ninja does not make him step aside either.
TEST_F(EnemyCyouninTest, WaitsWithoutCountingDownWhileTheNinjaIsFarOrPast) {
    for (const float diff : {60.0f, 50.0f, -3.0f, -10.0f}) {
        SCOPED_TRACE(diff);
        MakeStillNinja({-10.0f, 0.0f, 60.0f - diff});
        EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 60.0f}, false);
        Frames(1, kDt);
        t->waitTimer = 0.5f;
        Run(1.0f);
        EXPECT_FLOAT_EQ(t->waitTimer, 0.5f) << Pos().x << " " << Pos().y << " " << Pos().z;
        EXPECT_FALSE(t->isWalking);
        world().Destroy(t->gameObject());
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

// His model faces -z at yaw 0; while the ninja is more than 5 away he turns to face it.
TEST_F(EnemyCyouninTest, TurnsToFaceTheNinjaUntilItIsClose) {
    struct Case {
        glm::vec3 ninja;
        glm::vec3 facing;  // the townsman's -z in the world
    } cases[] = {
        {{2.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f}},
        {{-18.0f, 0.0f, 10.0f}, {-0.7071f, 0.0f, -0.7071f}},
        {{22.0f, 0.0f, 10.0f}, {0.7071f, 0.0f, -0.7071f}},
        {{-2.0f, 0.0f, 26.0f}, {0.0f, 0.0f, -1.0f}},  // 4 ahead: he keeps his yaw
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ninja.x);
        MakeStillNinja(c.ninja);
        EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 30.0f}, false);
        t->waitTimer = 100.0f;
        Frames(2, kDt);
        t->isDodge = false;
        const glm::vec3 f = t->transform().TransformDirection(glm::vec3(0.0f, 0.0f, -1.0f));
        EXPECT_NEAR(f.x, c.facing.x, 1e-3f);
        EXPECT_NEAR(f.z, c.facing.z, 1e-3f);
        world().Destroy(t->gameObject());
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

// What the respawn brings back is a copy of the settled townsman: his role and his own hand.
TEST_F(EnemyCyouninTest, ACopyKeepsHisRoleAndThrowsFromHisOwnHand) {
    MakeStillNinja({2.0f, 0.0f, -40.0f});
    for (const bool attacker : {true, false}) {
        SCOPED_TRACE(attacker);
        EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 30.0f}, attacker, false);
        // He settles before he is copied, since the copy takes over the settled state and must not
        // search again.
        t->PlacementOnStart();
        engine::GameObject* copy = world().Instantiate(t->gameObject(), t->transform().position(),
                                                       t->transform().rotation(), nullptr, false);
        ASSERT_NE(copy, nullptr);
        auto* c = copy->GetComponent<EnemyCyounin>();
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->IsPlacementMode()) << "a copy does not settle again";
        EXPECT_EQ(c->isAttacker, attacker);
        EXPECT_EQ(c->dartObj.name(), "Tokuri");
        ASSERT_NE(c->dartTransform.Get(), nullptr);
        // The copy's hand reference must lead to its own child. If it still led to the original's,
        // the copy would lose its hand when the original is destroyed.
        EXPECT_TRUE(c->dartTransform.Get()->transform().IsChildOf(&copy->transform()));
        world().Destroy(copy);
        world().Destroy(t->gameObject());
        Frames(1, kDt);
    }
}

// A walk is pending and the ninja is 7 ahead in his lane, so without the pause he would have
// reason to walk, step aside or throw.
TEST_F(EnemyCyouninTest, NothingMovesWhileTheGameIsPaused) {
    MakeStillNinja({2.0f, 0.0f, 15.0f});
    EnemyCyounin* t = MakeTownsman({2.0f, 0.0f, 22.0f});
    Frames(1, kDt);
    t->isWalking = true;
    t->moveTargetPosition = glm::vec3(2.0f, 0.0f, 20.0f);
    t->waitTimer = 0.5f;
    game->SetIsPause(true);
    const glm::vec3 at = t->transform().position();
    Frames(30, kDt);
    EXPECT_EQ(t->transform().position(), at);
    EXPECT_FALSE(Bool(t, "ThrowFlag"));
    game->SetIsPause(false);
    // Sets the time scale outright, so the frames after the pause carry game time and he can move.
    engine::Time::SetTimeScale(1.0f);
    Frames(3, kDt);
    EXPECT_NE(t->transform().position(), at);
}

// Runs a walker and a dodger together, so both kinds of movement are inside the measured frames.
TEST_F(EnemyCyouninTest, ARunningTownsmanAllocatesNothingPerFrame) {
    MakeBodyNinja({2.0f, 0.0f, 0.0f});
    EnemyCyounin* walker = MakeTownsman({2.0f, 0.0f, 60.0f}, false);
    EnemyCyounin* dodger = MakeTownsman({-2.0f, 0.0f, 12.0f}, false);
    Frames(1, kDt);
    walker->waitTimer = 0.0f;
    dodger->waitTimer = 100.0f;
    // This puts the ninja 8 in front of the dodger, close enough to make him step aside, and 56
    // from the walker. That is beyond the range in which a wait counts down, so the ninja has to
    // run closer before he sets off.
    ninja->gameObject()->transform().SetPosition({-2.0f, 0.0f, 4.0f});
    const long n = AllocationsAfterWarming(10, 60, [&] { Frames(1, kDt); });
    EXPECT_TRUE(walker->isWalking);
    // The sidestep may be over by now, so having left his starting x counts as well.
    EXPECT_TRUE(dodger->isDodge || dodger->transform().position().x != -2.0f);
    // Where allocations are not counted, n says nothing, and just the movement checks above apply.
    if (kNewIsCounted) {
        EXPECT_EQ(n, 0);
    }
}

}  // namespace
}  // namespace edo::test
