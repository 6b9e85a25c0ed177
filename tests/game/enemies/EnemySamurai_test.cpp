// The samurai: where he stands, when he slides toward the ninja's lane, when he swings, and what
// his sword does to the ninja through the physics step.
#include "AllocationCounter.h"
#include "engine/core/Log.h"
#include "game/enemies/StreetFixture.h"

namespace edo::test {
namespace {

using EnemySamuraiTest = StreetTest;

// Thirty and 120 steps a second. The tests that loop over both expect the same outcome from each,
// so movement must scale with the step; tolerances that depend on it are written in terms of dt.
constexpr float kFrameRates[] = {1.0f / 30.0f, 1.0f / 120.0f};

// Lanes lie 4 apart, so a refused spot at x 2 sends him to 6, or to -2 when the search runs in
// reverse. A bridge keeps him in his lane but lifts him to its top at y 1.
TEST_F(EnemySamuraiTest, SettlesOnTheStreetOrABridgeAndNeverOnRaisedFloorOrAPickup) {
    enum Spot { Street, Bridge, BridgeArea, MapOne, MapTwo, Pickup, Taken, Obstacle };
    struct Case {
        const char* name;
        Spot spot;
        bool reverse;
        glm::vec3 at;  // where he settles from lane 2 at z 40
        // A null here means that the log is not checked, not that it must be empty.
        const char* log;
    } cases[] = {
        {"street", Street, false, {2.0f, 0.0f, 40.0f}, nullptr},
        {"bridge", Bridge, false, {2.0f, 1.0f, 40.0f}, nullptr},
        {"bridge area over a bridge", BridgeArea, false, {2.0f, 1.0f, 40.0f}, nullptr},
        {"level one", MapOne, false, {6.0f, 0.0f, 40.0f}, nullptr},
        {"level two reversed", MapTwo, true, {-2.0f, 0.0f, 40.0f}, nullptr},
        {"pickup", Pickup, false, {6.0f, 0.0f, 40.0f}, "Hit Item!PosX:2PosZ:40"},
        {"cell taken", Taken, false, {6.0f, 0.0f, 40.0f}, nullptr},
        {"obstacle with no ground", Obstacle, false, {6.0f, 0.0f, 40.0f}, nullptr},
    };
    MakeStillNinja({-2.0f, 0.0f, -50.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves a marked cell behind. Without this the first case's mark at x 2, z 40
        // would push the following cases on to the next lane.
        flow->ClearLineSetTables();
        std::vector<engine::GameObject*> made;
        const float x = 2.0f, z = 40.0f;
        switch (c.spot) {
            case Street:
                break;
            case Bridge:
                // A bridge is something to stand on over an obstacle.
                made.push_back(
                    Box("Untagged", EnemyBase::kLayerInvalid, {x, 0.5f, z}, {2.0f, 1.0f, 2.0f}));
                // Centre 0.5 and height 1 put the top at y 1, the height expected in the table.
                // The obstacle box has the same extents, so the bridge has to win over it.
                made.push_back(
                    Box("Bridge", EnemyBase::kLayerGround, {x, 0.5f, z}, {2.0f, 1.0f, 2.0f}));
                break;
            case BridgeArea:
                // The area is 4 wide and the bridge inside it 2 wide, so the spot at the centre
                // lies within both volumes.
                made.push_back(
                    Box("Untagged", EnemyBase::kLayerBridgeArea, {x, 0.5f, z}, {4.0f, 1.0f, 4.0f}));
                made.push_back(
                    Box("Bridge", EnemyBase::kLayerGround, {x, 0.5f, z}, {2.0f, 1.0f, 2.0f}));
                break;
            case MapOne:
                made.push_back(Raised("Map_one", x, z));
                break;
            case MapTwo:
                made.push_back(Raised("Map_two", x, z));
                break;
            // The tag sits on the parent and the collider on an untagged child, so the pickup can
            // only be recognised by going from the box that was hit to its parent. Only the parent
            // is put in the clean-up list; the child has to go with it.
            case Pickup: {
                engine::GameObject* item = world().CreateGameObject("ItemHook");
                item->SetTag("ItemHook");
                item->transform().SetPosition({x, 0.5f, z});
                engine::GameObject* spot = Box("Untagged", EnemyBase::kLayerInvalid, {x, 0.5f, z},
                                               {0.5f, 0.5f, 0.5f}, "ItemSpot");
                spot->transform().SetParent(&item->transform(), true);
                made.push_back(item);
                break;
            }
            case Taken:
                // Nothing solid stands here: only the table entry can turn him away.
                flow->NinjaLineSetFlag({x, 0.0f, z}, true);
                break;
            case Obstacle:
                made.push_back(
                    Box("Untagged", EnemyBase::kLayerInvalid, {x, 1.0f, z}, {1.0f, 2.0f, 1.0f}));
                break;
        }
        EnemySamurai* s = MakeSamurai({x, 0.0f, z}, false);
        // The direction has to be set before the placement call, which carries out the whole
        // search.
        s->SetCheckPlacementReverse(c.reverse);
        engine::LogCapture log;
        s->PlacementOnStart();
        EXPECT_FALSE(s->IsPlacementMode());
        EXPECT_EQ(s->transform().position(), c.at);
        // Settling marks the cell he ends in, so that later placements and slides find it
        // occupied.
        EXPECT_TRUE(flow->IsNinjaLineSet(c.at));
        s->PlacementOnStart();  // settled once: his own cell does not send him on
        EXPECT_EQ(s->transform().position(), c.at);
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        }
        world().Destroy(s->gameObject());
        for (engine::GameObject* go : made)
            world().Destroy(go);
        // A frame runs after the destruction so that the old boxes are gone from the world before
        // the next case probes the same spot.
        Frames(1, kDt);
    }
}

// The search has to give up by itself when every spot is refused; it then logs a message and
// leaves him where he was created.
TEST_F(EnemySamuraiTest, AStreetWithNoRoomEndsThePlacementSearch) {
    MakeStillNinja({-2.0f, 0.0f, -50.0f});
    // Raised floor from x -20 to 20 and z -500 to 1500, which covers all six lanes (-10 to 10) far
    // beyond the start in both directions.
    Box("Map_one", EnemyBase::kLayerGround, {0.0f, 1.5f, 500.0f}, {40.0f, 3.0f, 2000.0f});
    EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 40.0f}, false);
    engine::LogCapture log;
    s->PlacementOnStart();
    EXPECT_TRUE(log.Contains("no spot for a samurai"));
    EXPECT_EQ(s->transform().position(), glm::vec3(2.0f, 0.0f, 40.0f));
}

// The ninja comes up its lane at running speed; the samurai decides at 20 to 25 ahead and again
// at 10 to 15 ahead, each time at most one lane toward it.
TEST_F(EnemySamuraiTest, SlidesAtMostOneLaneAtEachOfItsTwoDecisions) {
    enum Block { Free, ProbeOnRaisedFloor, Obstacle, CellTaken };
    struct Case {
        const char* name;
        float ninjaX, samuraiX;
        Block block;
        // Each decision moves him at most 4 toward the ninja. From 2 with the ninja at -10 he goes
        // to -2, then to -6, and stays one lane short because there is no third decision.
        float endX;
        const char* log;
    } cases[] = {
        {"same lane", 2.0f, 2.0f, Free, 2.0f, nullptr},
        {"one lane right", 6.0f, 2.0f, Free, 6.0f, nullptr},
        {"one lane left", -2.0f, 2.0f, Free, -2.0f, nullptr},
        {"two lanes right", 10.0f, 2.0f, Free, 10.0f, nullptr},
        {"two lanes left", -6.0f, 2.0f, Free, -6.0f, nullptr},
        {"three lanes left", -10.0f, 2.0f, Free, -6.0f, nullptr},
        {"raised floor to the right", 10.0f, 2.0f, ProbeOnRaisedFloor, 2.0f, nullptr},
        {"obstacle to the left", -6.0f, 2.0f, Obstacle, 2.0f,
         "Hit InvalidEnemy leftmove!PosX:-2PosZ:60"},
        {"enemy ninja to the right", 10.0f, 2.0f, CellTaken, 2.0f, nullptr},
    };
    for (const float dt : kFrameRates) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dt));
            flow->ClearLineSetTables();
            MakeStillNinja({c.ninjaX, 0.0f, 20.0f});
            engine::GameObject* made = nullptr;
            // Offset of the neighbouring lane on the ninja's side, where the blocking object or
            // mark goes. In the same-lane case it comes out as -4 but is not used, since nothing
            // blocks there.
            const float side = c.ninjaX > c.samuraiX ? 4.0f : -4.0f;
            if (c.block == ProbeOnRaisedFloor)
                made = Box("Map_one", EnemyBase::kLayerGround, {c.samuraiX + side, 1.5f, 60.0f},
                           {2.0f, 3.0f, 2.0f});
            if (c.block == Obstacle)
                made = Box("Untagged", EnemyBase::kLayerInvalid, {c.samuraiX + side, 1.0f, 60.0f},
                           {1.0f, 2.0f, 1.0f});
            if (c.block == CellTaken) flow->NinjaLineSetFlag({c.samuraiX + side, 0, 60.0f}, true);
            EnemySamurai* s = MakeSamurai({c.samuraiX, 0.0f, 60.0f});
            // His own cell is marked so that the later check for its release after a slide has
            // something to release.
            flow->NinjaLineSetFlag({c.samuraiX, 0.0f, 60.0f}, true);
            eng->Run(2, dt);
            // The adjustments are taken off 25 and 15: 25 - 2 = 23 and 15 - 3 = 12. They are
            // written after the first frames so that start-up cannot replace the chosen values.
            s->firstMoveAdjust = 2.0f;   // first decision at 23 ahead
            s->secondMoveAdjust = 3.0f;  // second at 12 ahead
            engine::LogCapture log;
            int slides = 0;
            bool wasMoving = false;
            float firstAt = -1.0f, secondAt = -1.0f;
            // The ninja is moved by hand at 6 units a second. Between the decisions it covers 11
            // units, about 1.8 seconds, and after the second 9 units, 1.5 seconds; a slide of 4
            // units needs about 0.67, so each one finishes in time.
            for (float z = 20.0f; z < 57.0f; z += 6.0f * dt) {
                Place({c.ninjaX, 0.0f, z});
                eng->Run(1, dt);
                // Records the distance in the first frame that shows the decision; -1 stands for
                // not yet decided.
                if (s->moveChance >= 1 && firstAt < 0.0f) firstAt = 60.0f - z;
                if (s->moveChance == 2 && secondAt < 0.0f) secondAt = 60.0f - z;
                // Counts only the change from still to moving, so a slide lasting many frames
                // counts once.
                if (s->isMoving && !wasMoving) ++slides;
                wasMoving = s->isMoving;
                EXPECT_EQ(s->transform().position().y, 0.0f);
                EXPECT_EQ(s->transform().position().z, 60.0f);
            }
            // A decision can only be seen on a frame, so it may come up to one frame's advance
            // late: 0.2 units at 30 frames a second, 0.05 at 120. This holds for the blocked cases
            // too: a decision that leads to no slide still uses up its chance.
            EXPECT_NEAR(firstAt, 23.0f, 6.0f * dt + 1e-3f);
            EXPECT_NEAR(secondAt, 12.0f, 6.0f * dt + 1e-3f);
            // Exact equality: a slide has to end on the lane's own coordinate, not merely near it,
            // because the cell marks are looked up by position.
            EXPECT_EQ(s->transform().position().x, c.endX);
            // For example, from 2 to -6 is 8 units, so two slides; a blocked samurai makes none.
            EXPECT_EQ(slides, static_cast<int>(std::abs(c.endX - c.samuraiX) / 4.0f));
            EXPECT_FALSE(s->isMoving);
            EXPECT_FALSE(Bool(s, "RightMoveFlag"));
            EXPECT_FALSE(Bool(s, "LeftMoveFlag"));
            EXPECT_TRUE(flow->IsNinjaLineSet({c.endX, 0.0f, 60.0f}));
            // If he never moved, the start cell is also the end cell and must stay marked, so the
            // release is checked only after a slide.
            if (c.endX != c.samuraiX) {
                EXPECT_FALSE(flow->IsNinjaLineSet({c.samuraiX, 0.0f, 60.0f}));
            }
            if (c.log) {
                EXPECT_TRUE(log.Contains(c.log));
            }
            world().Destroy(s->gameObject());
            world().Destroy(ninja->gameObject());
            if (made) world().Destroy(made);
            Frames(1, kDt);
        }
    }
}

TEST_F(EnemySamuraiTest, ASlideRunsAtSixUnitsASecondWithItsAnimationFlag) {
    for (const float dt : kFrameRates) {
        SCOPED_TRACE(dt);
        flow->ClearLineSetTables();
        MakeStillNinja({-2.0f, 0.0f, 0.0f});
        EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 60.0f});
        eng->Run(2, dt);
        s->firstMoveAdjust = 0.0f;
        // Twenty ahead is inside the first threshold of 25 but still outside the range of the
        // second decision, so exactly one slide starts.
        Place({-2.0f, 0.0f, 40.0f});
        eng->Run(1, dt);  // the decision
        ASSERT_TRUE(s->isMoving);
        EXPECT_TRUE(Bool(s, "RightMoveFlag")) << "his right is the world's -x";
        // The added 0.5 rounds to the nearest whole frame, giving 15 or 60, so that a quotient
        // just under the whole number does not lose a frame.
        const int n = static_cast<int>(0.5f / dt + 0.5f);
        eng->Run(n, dt);
        // After half a second he should be at 2 - 6 * 0.5 = -1. Only frames after the decision are
        // counted, so the deciding frame itself must not move him.
        EXPECT_NEAR(s->transform().position().x, 2.0f - 6.0f * n * dt, 1e-3f);
        // The slide takes about 0.67 seconds in all, so this second half second carries it past
        // its end and shows that he stops on the lane.
        Run(0.5f, dt);
        EXPECT_EQ(s->transform().position().x, -2.0f);
        EXPECT_FALSE(Bool(s, "RightMoveFlag"));
        world().Destroy(s->gameObject());
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

// Reach is measured along the street: 5.9 ahead draws a swing and 6 does not, nor does a ninja as
// close as 1. The lane plays no part, so a ninja one lane over also draws a swing.
TEST_F(EnemySamuraiTest, SwingsOnlyAtANinjaWithinReachInFront) {
    struct Case {
        const char* name;
        glm::vec3 ninja;
        bool dead;
        bool slash;
    } cases[] = {
        {"3 in front", {2.0f, 0.0f, 57.0f}, false, true},
        {"5.9 in front", {2.0f, 0.0f, 54.1f}, false, true},
        {"6 in front", {2.0f, 0.0f, 54.0f}, false, false},
        {"1 in front", {2.0f, 0.0f, 59.0f}, false, false},
        {"level", {6.0f, 0.0f, 60.0f}, false, false},
        {"past", {2.0f, 0.0f, 62.0f}, false, false},
        {"next lane 3 in front", {6.0f, 0.0f, 57.0f}, false, true},
        {"dead", {2.0f, 0.0f, 57.0f}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flow->ClearLineSetTables();
        MakeStillNinja(c.ninja);
        ninja->isDead = c.dead;
        EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 60.0f});
        s->moveChance = 2;  // no more slides
        Frames(2, kDt);
        EXPECT_EQ(Bool(s, "SlashFlag"), c.slash);
        world().Destroy(s->gameObject());
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

// The sword's volume switched on over the ninja's body: the contact begins in the physics step
// and costs 40 life once per swing; a ninja one lane over is out of its reach.
TEST_F(EnemySamuraiTest, TheSwordHitsTheNinjaInItsLaneOncePerSwing) {
    struct Case {
        const char* name;
        float ninjaX;
        // Two swings at 40 each take 200 down to 120.
        int lifeAfterTwoSwings;
    } cases[] = {{"in the lane", 2.0f, 120},
                 {"half a lane over", 4.0f, 120},
                 {"next lane right", 6.0f, 200},
                 {"next lane left", -2.0f, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeStandingNinja({c.ninjaX, 0.0f, 58.5f});
        ninja->ninjaLife = 200;
        EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 60.0f});
        s->moveChance = 2;
        s->gameObject()->GetComponentInChildren<engine::Animator>()->speed = 0.0f;  // no clip
        Frames(1, kDt);
        auto* relay = s->gameObject()->GetComponentInChildren<EmSamuraiMotionController>();
        for (int swing = 0; swing < 2; ++swing) {
            // With the animator stopped, these calls take the place of the clip's events, which
            // gives the test control over how long the sword is on.
            relay->KatanaCollisionOn();
            EXPECT_TRUE(s->katanaColObj.Get()->activeSelf());
            // The sword stays on over the body for six frames yet may cost only 40, because the
            // hit belongs to the start of the contact. The frames after switching it off let the
            // contact end, so that the next swing can begin a new one.
            Frames(6, kDt);
            relay->KatanaCollisionOff();
            EXPECT_FALSE(s->katanaColObj.Get()->activeSelf());
            Frames(2, kDt);
        }
        relay->EndSlash();  // does nothing
        EXPECT_EQ(ninja->ninjaLife, c.lifeAfterTwoSwings);
        world().Destroy(s->gameObject());
        world().Destroy(ninja->gameObject());
        Frames(1, kDt);
    }
}

// The whole way: the ninja runs up to a samurai, who swings; the clip's events switch the sword
// on and off.
TEST_F(EnemySamuraiTest, ANinjaRunningUpItsLaneIsCutAndOneInTheNextLaneIsNot) {
    struct Case {
        float ninjaX;
        bool hit;
    } cases[] = {{2.0f, true}, {6.0f, false}};
    for (const float dt : kFrameRates) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.ninjaX) + " at " + std::to_string(dt));
            flow->ClearLineSetTables();
            MakeBodyNinja({c.ninjaX, 0.0f, 40.0f});
            ninja->ninjaLife = 200;
            EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 60.0f});
            s->moveChance = 2;
            bool swung = false;
            // Ends once the ninja is 3 units past the samurai; the limit of five simulated seconds
            // keeps the loop finite if it never gets there.
            for (int i = 0; i < static_cast<int>(5.0f / dt) && Pos().z < 63.0f; ++i) {
                eng->Run(1, dt);
                // The sword is active for only part of the swing, so it is sampled every frame.
                // Both cases must see it, since the ninja in the next lane provokes the swing too.
                if (s->katanaColObj.Get()->activeSelf()) swung = true;
            }
            EXPECT_TRUE(swung);
            EXPECT_FALSE(s->katanaColObj.Get()->activeSelf()) << "off again after the swing";
            if (c.hit) {
                EXPECT_LT(ninja->ninjaLife, 200);
                // The number of hits is left open here; the loss only has to be made up of whole
                // hits of 40.
                EXPECT_EQ(ninja->ninjaLife % 40, 0);
            } else {
                EXPECT_EQ(ninja->ninjaLife, 200);
            }
            world().Destroy(s->gameObject());
            world().Destroy(ninja->gameObject());
            Frames(1, kDt);
        }
    }
}

// References inside the copied object have to point at the copy's own children. If they still
// pointed at the original's, the copy would probe from the wrong place and switch on another
// samurai's sword.
TEST_F(EnemySamuraiTest, ACopyCarriesItsOwnSwordAndProbes) {
    MakeStillNinja({2.0f, 0.0f, -40.0f});
    EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 60.0f}, false);
    // He settles before being copied, so the copy must come out already settled and not search for
    // a spot again.
    s->PlacementOnStart();
    engine::GameObject* copy = world().Instantiate(s->gameObject(), s->transform().position(),
                                                   s->transform().rotation(), nullptr, false);
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<EnemySamurai>();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->IsPlacementMode());
    for (const engine::Component* part :
         {static_cast<const engine::Component*>(c->rightCheck.Get()),
          static_cast<const engine::Component*>(c->leftCheck.Get())}) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->transform().IsChildOf(&copy->transform()));
    }
    ASSERT_NE(c->katanaColObj.Get(), nullptr);
    EXPECT_TRUE(c->katanaColObj.Get()->transform().IsChildOf(&copy->transform()));
}

TEST_F(EnemySamuraiTest, NothingMovesWhileTheGameIsPaused) {
    MakeStillNinja({10.0f, 0.0f, 0.0f});
    EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 60.0f});
    Frames(1, kDt);
    s->firstMoveAdjust = 0.0f;
    // Fifteen ahead is well inside the first threshold of 25, so without the pause he would decide
    // at once.
    Place({10.0f, 0.0f, 45.0f});
    game->SetIsPause(true);
    Frames(30, kDt);
    EXPECT_EQ(s->moveChance, 0);
    EXPECT_EQ(s->transform().position().x, 2.0f);
    game->SetIsPause(false);
    // The time scale is put back explicitly as well as clearing the pause flag, so that the frames
    // below advance game time.
    engine::Time::SetTimeScale(1.0f);
    Frames(2, kDt);
    EXPECT_EQ(s->moveChance, 1);
}

TEST_F(EnemySamuraiTest, ASlidingAndSwingingSamuraiAllocatesNothingPerFrame) {
    MakeBodyNinja({6.0f, 0.0f, 30.0f});
    EnemySamurai* s = MakeSamurai({2.0f, 0.0f, 60.0f});
    Frames(1, kDt);
    // With nothing taken off, the decisions fall at the full 25 and 15 ahead.
    s->firstMoveAdjust = 0.0f;
    s->secondMoveAdjust = 0.0f;
    Frames(1, kDt);
    const long n = AllocationsAfterWarming(10, 200, [&] { Frames(1, kDt); });
    // Shows that both decisions were reached; a count of zero would mean little if he had only
    // stood still.
    EXPECT_EQ(s->moveChance, 2);
    // The count says something only in builds where allocations are actually counted.
    if (kNewIsCounted) {
        EXPECT_EQ(n, 0);
    }
}

}  // namespace
}  // namespace edo::test
