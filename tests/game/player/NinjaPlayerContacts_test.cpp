// Contact counters, pickups, deferred actions and the tool rules reached through contacts.
#include <algorithm>

#include "engine/core/Log.h"
#include "game/player/NinjaFixture.h"
#include "game/player/NinjaPlayerNames.h"

namespace edo::test {
namespace {

using NinjaContactsTest = NinjaTest;

// The helpers make a new volume for each call, so an exit here never comes from the collider that
// entered: the counters go by tag alone. Each row runs 2 enters and 1 exit to 1, a second exit to
// 0, a surplus exit that must stay at 0, then an enter that must give 1. A counter that had
// slipped to -1 would show 0 there.
TEST_F(NinjaContactsTest, CountersFollowEnterAndExitWithAFloorAtZero) {
    MakeNinja();
    struct Case {
        const char* tag;
        int NinjaPlayer::*counter;
        // True where a surplus exit is swallowed without the "coll end too exit" message.
        bool silentFloor;
    } cases[] = {
        {"Right_Jump", &NinjaPlayer::collisionCountRightJump, false},
        {"Left_Wall", &NinjaPlayer::collisionCountLeftWall, false},
        {"Gate", &NinjaPlayer::collisionCountGate, false},
        {"Hook", &NinjaPlayer::collisionCountHook, false},
        {"WaterEscapeArea", &NinjaPlayer::collisionCountWaterEscapeArea, false},
        {"Map_one", &NinjaPlayer::collisionCountMapOne, true},
        {"Map_two", &NinjaPlayer::collisionCountMapTwo, true},
    };
    for (const Case& c : cases) {
        ninja->hookCount = 0;  // a hook volume then only counts
        Enter(c.tag);
        Enter(c.tag);
        Exit(c.tag);
        EXPECT_EQ(ninja->*c.counter, 1) << c.tag;
        Exit(c.tag);
        // Capturing starts only now, so the two matched exits before it cannot supply the message.
        engine::LogCapture log;
        Exit(c.tag);  // an end without a counted beginning
        EXPECT_EQ(ninja->*c.counter, 0) << c.tag;
        EXPECT_EQ(log.Contains("coll end too exit"), !c.silentFloor) << c.tag;
        Enter(c.tag);
        EXPECT_EQ(ninja->*c.counter, 1) << c.tag;
        Exit(c.tag);
    }
}

// Death stops new contacts from counting, but exits still lower the counter, so a contact made
// while alive is not left standing. The first exit takes 1 to 0 and the second meets the floor.
TEST_F(NinjaContactsTest, ContactsWhileDeadAreNotCountedButTheirEndsAre) {
    MakeNinja();
    Enter("Left_Jump");
    ninja->isDead = true;
    Enter("Left_Jump");
    EXPECT_EQ(ninja->collisionCountLeftJump, 1);
    Exit("Left_Jump");
    Exit("Left_Jump");
    EXPECT_EQ(ninja->collisionCountLeftJump, 0);
}

// ItemOnigiri adds 20 life up to 200, so 190 gives 200 and not 210, while ItemHyorou fills life to
// 200 from 50. Tools go up by one and stop at 99. At zero life or below a pickup changes nothing,
// so it cannot revive the ninja.
TEST_F(NinjaContactsTest, PickupsAtTheirBounds) {
    MakeNinja();
    struct Case {
        const char* tag;
        int life;
        int NinjaPlayer::*field;
        int before;
        int after;
    } cases[] = {
        {"ItemOnigiri", 190, &NinjaPlayer::ninjaLife, 190, 200},
        {"ItemOnigiri", 100, &NinjaPlayer::ninjaLife, 100, 120},
        {"ItemOnigiri", 0, &NinjaPlayer::ninjaLife, 0, 0},
        {"ItemHyorou", 50, &NinjaPlayer::ninjaLife, 50, 200},
        {"ItemHyorou", -10, &NinjaPlayer::ninjaLife, -10, -10},
        {"ItemHook", 200, &NinjaPlayer::hookCount, 99, 99},
        {"ItemHook", 200, &NinjaPlayer::hookCount, 0, 1},
        {"ItemHurosiki", 200, &NinjaPlayer::hurosikiCount, 99, 99},
        {"ItemMizugumo", 200, &NinjaPlayer::mizugumoCount, 0, 1},
        {"ItemMizugumo", 0, &NinjaPlayer::mizugumoCount, 0, 0},
    };
    for (const Case& c : cases) {
        ninja->ninjaLife = c.life;
        // Written after the life on purpose: in the life rows the field is ninjaLife itself, so
        // `before` has to repeat `life` or it would override it.
        ninja->*c.field = c.before;
        Enter(c.tag);
        EXPECT_EQ(ninja->*c.field, c.after) << c.tag << " at life " << c.life;
    }
    // Calling the adder directly meets the same cap: 98 becomes 99, then stays. Life is still 0
    // from the last row, so the adder, unlike the pickup contact, does not depend on it.
    ninja->hookCount = 98;
    ninja->AddKaginawa();
    ninja->AddKaginawa();
    EXPECT_EQ(ninja->KaginawaCount(), 99);
}

// Touching a glider volume only sets a bit in ReserveFlag; the launch happens in the next frame,
// which spends one glider and clears the flag. No glider in stock, or a Next_Map_Two contact,
// keeps the bit from being set.
TEST_F(NinjaContactsTest, GliderVolumeRules) {
    MakeNinja();
    struct Case {
        const char* also;  // a volume touched before
        int count;
        bool reserved;
    } cases[] = {{nullptr, 1, true}, {nullptr, 0, false}, {"Next_Map_Two", 1, false}};
    for (const Case& c : cases) {
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->hurosikiCount = c.count;
        if (c.also) Enter(c.also);
        Enter("Hurosiki");
        EXPECT_EQ((ninja->ReserveFlag & NinjaPlayer::ReserveHurosikiJump) != 0, c.reserved);
        Frames(1, kDt);
        if (c.reserved) {
            EXPECT_TRUE(ninja->isHurosikiMove);
            EXPECT_EQ(ninja->hurosikiCount, c.count - 1);
        }
        EXPECT_EQ(ninja->ReserveFlag, 0);
    }
}

// The hop off a ledge: a "Fall_Jump" volume, or a glider volume where the next level is one,
// makes a half jump that needs no ground under the ninja and runs slower while it is up.
TEST_F(NinjaContactsTest, LedgeVolumesHopOnlyWhereTheirRulesAllow) {
    MakeNinja();
    enum Before { Nothing, LaneChange, Rising, Slash };
    struct Case {
        const char* what;
        const char* touched;  // volumes already touched, space-separated
        // What the ninja is doing when it touches the ledge volume.
        Before before;
        const char* volume;
        bool hops;
        const char* log;  // written either way
    } cases[] = {
        {"Fall_Jump", "", Nothing, "Fall_Jump", true, "Fall_Jump"},
        {"Fall_Jump, busy", "", LaneChange, "Fall_Jump", false, nullptr},
        {"Fall_Jump, level one next", "Next_Map_One", Nothing, "Fall_Jump", false, nullptr},
        {"Fall_Jump, level two next", "Next_Map_Two", Nothing, "Fall_Jump", false, nullptr},
        {"glider, level one next", "Next_Map_One", Nothing, "Hurosiki", true, "Fall_Jump Two"},
        {"glider, level one next, slashing", "Next_Map_One", Slash, "Hurosiki", true,
         "Fall_Jump Two"},
        {"glider, level one next, rising", "Next_Map_One", Rising, "Hurosiki", false,
         "Fall_Jump Two"},
        {"glider, both levels next", "Next_Map_One Next_Map_Two", Nothing, "Hurosiki", false,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        Frames(1, kDt);
        ninja->hurosikiCount = 3;
        EnterAll(c.touched);
        if (c.before == LaneChange) Flick({60.0f, 0.0f});
        if (c.before == Slash) Flick({0.0f, -60.0f});
        // Sets only the vertical value, without starting a jump, so this row tests rising apart
        // from being busy. No frame runs before the contact that could change it.
        if (c.before == Rising) ninja->accelY = 2.0f;
        // Taken before the contact, so that a refused hop can be shown to leave a running lane
        // change running and an idle ninja idle.
        const bool busy = ninja->isMoving;
        engine::LogCapture log;
        Enter(c.volume);
        // A message does not prove a hop: the rising row expects "Fall_Jump Two" and still stays
        // down. Where none is expected, looking for "Fall_Jump" rules out both messages, as one
        // contains the other.
        if (c.log) {
            EXPECT_TRUE(log.Contains(c.log));
        } else {
            EXPECT_FALSE(log.Contains("Fall_Jump"));
        }
        EXPECT_EQ(ninja->ReserveFlag, 0) << "no glider launch";
        if (!c.hops) {
            EXPECT_EQ(ninja->isHalfJump, false);
            EXPECT_EQ(ninja->isMoving, busy);
            continue;
        }
        // All of this is set by the contact itself, before any frame has run.
        EXPECT_TRUE(ninja->isMoving && ninja->isHalfJump);
        EXPECT_FALSE(ninja->isSlashFront) << "the slash gives way to the hop";
        EXPECT_EQ(ninja->movingDirection, 8);
        EXPECT_EQ(ninja->accelY, 7.5f);
        EXPECT_FLOAT_EQ(ninja->motionChangeWait, 0.165f);
        EXPECT_TRUE(ninja->mAnimator->GetBool(ninja::JumpFlag));
        EXPECT_EQ(ninja->hurosikiCount, 3) << "no glider spent";
        // Through frames: a crouch on the ground, a half jump, and 3.6 units/s forward while up.
        float peak = 0.0f, z = Pos().z, onGround = 0.0f;
        int frames = 0;
        // The cap of 120 frames keeps a hop that never lands from hanging the test; the check
        // after the loop then fails.
        for (; frames < 120 && ninja->isMoving; ++frames) {
            Frames(1, kDt);
            if (ninja->isHalfJump) {
                EXPECT_NEAR(Pos().z - z, 3.6f * kDt, 1e-4f);
            }
            // Height stays exactly 0 during the crouch. The landing frame is left out because
            // isMoving is already off by then.
            if (Pos().y == 0.0f && ninja->isMoving) onGround += kDt;
            z = Pos().z;
            peak = std::max(peak, Pos().y);
        }
        EXPECT_FALSE(ninja->isMoving);
        EXPECT_GT(peak, 0.8f);
        // Going up at 7.5 and landing 0.5 s later under a steady pull would peak at 7.5 * 0.5 / 4,
        // about 0.94, just inside this bound.
        EXPECT_LT(peak, 0.95f);
        EXPECT_NEAR(onGround, 0.165f, kDt);
        EXPECT_NEAR(frames * kDt, 0.165f + 0.5f, 2.0f * kDt);
    }
}

// Starting to walk costs one pair of shoes, 2 to 1, and sets accelY to 7. A refusal must leave
// both the stock and accelY alone.
TEST_F(NinjaContactsTest, TheBankStartsWaterWalkingOnlyOutsideALimit) {
    MakeNinja();
    struct Case {
        const char* what;
        bool limited;
        bool limitLeft;  // the limit's volume already left again
        int shoes;
        bool walks;
    } cases[] = {{"plain bank", false, false, 2, true},
                 {"inside LimitWaterStart", true, false, 2, false},
                 {"after LimitWaterStart", true, true, 2, true},
                 {"no shoes", false, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->mizugumoCount = c.shoes;
        if (c.limited) Enter("LimitWaterStart");
        if (c.limitLeft) Exit("LimitWaterStart");
        Enter("WaterStart");
        EXPECT_EQ(ninja->isWaterMove, c.walks);
        EXPECT_EQ(ninja->mizugumoCount, c.walks ? c.shoes - 1 : c.shoes);
        EXPECT_EQ(ninja->accelY, c.walks ? 7.0f : 0.0f);
    }
}

// The direction code 6 outlives the lane change, so the exemption cannot rest on the code alone;
// isMoving has to be set too. The second contact, with the same code but a free ninja, is reserved
// and becomes a death in the next frame.
TEST_F(NinjaContactsTest, FallDeadExemptOnlyWhileALaneChangeRuns) {
    MakeNinja();
    Flick({60.0f, 0.0f});
    ASSERT_TRUE(ninja->isMoving);
    Enter("FallDead");
    EXPECT_EQ(ninja->ReserveFlag & NinjaPlayer::ReserveFallDead, 0);
    Run(0.3f);
    ASSERT_FALSE(ninja->isMoving);
    ASSERT_EQ(ninja->movingDirection, 6);  // the code stays after the change ends
    Enter("FallDead");
    EXPECT_NE(ninja->ReserveFlag & NinjaPlayer::ReserveFallDead, 0);
    Frames(1, kDt);
    EXPECT_TRUE(ninja->isFallDead);
    EXPECT_TRUE(ninja->isDead);
}

TEST_F(NinjaContactsTest, WallContactDuringAJumpSlamsOnceFree) {
    MakeNinja();
    Flick({0.0f, 60.0f});
    ASSERT_TRUE(ninja->isMoving);
    Enter("Wall");
    EXPECT_FALSE(ninja->isWallDead);
    // Long enough to land. The wall is never left, yet only one hit is taken: 200 - 50 = 150, the
    // ordinary damage and not the 80 for high walls.
    Run(1.5f);
    EXPECT_TRUE(ninja->isWallDead);
    EXPECT_EQ(ninja->NinjaLife(), 200 - kWallDamage);
}

TEST_F(NinjaContactsTest, WaterDeadWhileRisingOnlyCounts) {
    MakeNinja();
    ninja->mizugumoCount = 0;
    ninja->accelY = 3.0f;
    // One volume is kept for both calls, as the stay must follow from the same contact.
    engine::Collider& water = Volume("WaterDead");
    ninja->OnTriggerEnter(water);
    EXPECT_EQ(ninja->collisionCountWaterDead, 1);
    EXPECT_FALSE(ninja->isWaterDead);
    ninja->accelY = 0.0f;
    // No second enter is needed: the stay call checks again and drowns the ninja once it no longer
    // rises and has no shoes.
    ninja->OnTriggerStay(water);
    EXPECT_TRUE(ninja->isWaterDead);
}

TEST_F(NinjaContactsTest, EndingsClearBusyOnlyWithoutWaterWalking) {
    MakeNinja();
    // Refused move ending while water walking.
    ninja->isWaterMove = ninja->isMoving = ninja->isFakeLeft = true;
    // Called directly to end the refused move: its own flag goes, but isMoving stays because water
    // walking still needs it.
    ninja->EndFakeLeft();
    EXPECT_FALSE(ninja->isFakeLeft);
    EXPECT_TRUE(ninja->isMoving);
    // Glider landing while hopping out of the water.
    ninja->isWaterMove = false;
    ninja->isWaterMoveEnd = true;
    ninja->isHurosikiMove = true;
    ninja->groundHeight = 0.0f;
    // Just above groundHeight, so that the glide touches down within the single frame that
    // follows.
    Place({-2.0f, 0.05f, 0.0f});
    Frames(1, kDt);
    EXPECT_FALSE(ninja->isHurosikiMove);
    EXPECT_TRUE(ninja->isMoving);
    // Without water flags the same landing frees the ninja.
    ninja->isWaterMoveEnd = false;
    // Both flags are set again because the previous landing cleared the glide, and the place is
    // reset below so that the only difference is the missing water flag.
    ninja->isHurosikiMove = ninja->isMoving = true;
    Place({-2.0f, 0.05f, 0.0f});
    Frames(1, kDt);
    EXPECT_FALSE(ninja->isMoving);
}

}  // namespace
}  // namespace edo::test
