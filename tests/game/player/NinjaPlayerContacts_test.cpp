// Contact counters, pickups, deferred actions and the tool rules reached through contacts.
#include "engine/core/Log.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

using NinjaContactsTest = NinjaTest;

// Each row sends two enters and two exits through one counter, expecting 1 and then 0, and then
// one exit too many, which must leave it at 0 rather than -1.
TEST_F(NinjaContactsTest, CountersFollowEnterAndExitWithAFloorAtZero) {
    MakeNinja();
    struct Case {
        const char* tag;
        int NinjaPlayer::*counter;
        // True where a surplus exit is absorbed without the log message; the two map counters are
        // the rows that expect this silence.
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
        // Capturing starts after the two matched exits, so a message found here can only come from
        // the surplus one.
        engine::LogCapture log;
        Exit(c.tag);  // an end without a counted beginning
        EXPECT_EQ(ninja->*c.counter, 0) << c.tag;
        EXPECT_EQ(log.Contains("coll end too exit"), !c.silentFloor) << c.tag;
        // This enter tells a real floor from a hidden deficit: had the counter gone to -1, it
        // would now read 0 instead of 1.
        Enter(c.tag);
        EXPECT_EQ(ninja->*c.counter, 1) << c.tag;
        Exit(c.tag);
    }
}

// The enter made while dead leaves the counter at 1. The first exit takes it to 0, and the second,
// whose enter was never counted, meets the floor.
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

// Life is capped at 200 and tools at 99: an onigiri adds 20, so 100 becomes 120 but 190 stops at
// 200. At zero or negative life a pickup changes nothing, so items cannot revive the ninja.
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
        // In the life rows this writes the same field as the line above, so their life and before
        // columns must agree.
        ninja->*c.field = c.before;
        Enter(c.tag);
        EXPECT_EQ(ninja->*c.field, c.after) << c.tag << " at life " << c.life;
    }
    ninja->hookCount = 98;
    ninja->AddKaginawa();
    ninja->AddKaginawa();
    EXPECT_EQ(ninja->KaginawaCount(), 99);
}

// Touching the volume only reserves the glide; the next frame starts it and spends one hurosiki.
// No reservation is made with an empty count or after touching Next_Map_Two.
TEST_F(NinjaContactsTest, GliderVolumeRules) {
    MakeNinja();
    struct Case {
        const char* also;  // a volume touched before
        int count;
        bool reserved;
    } cases[] = {{nullptr, 1, true}, {nullptr, 0, false}, {"Next_Map_Two", 1, false}};
    for (const Case& c : cases) {
        // Respawn clears what the last case left, but also moves the ninja, so Place has to follow
        // it.
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->hurosikiCount = c.count;
        if (c.also) Enter(c.also);
        Enter("Hurosiki");
        // The flag must be read before the next frame, which leaves it at 0 in every case.
        EXPECT_EQ((ninja->ReserveFlag & NinjaPlayer::ReserveHurosikiJump) != 0, c.reserved);
        Frames(1, kDt);
        if (c.reserved) {
            EXPECT_TRUE(ninja->isHurosikiMove);
            EXPECT_EQ(ninja->hurosikiCount, c.count - 1);
        }
        EXPECT_EQ(ninja->ReserveFlag, 0);
    }
}

TEST_F(NinjaContactsTest, FallDeadExemptOnlyWhileALaneChangeRuns) {
    MakeNinja();
    Flick({60.0f, 0.0f});
    ASSERT_TRUE(ninja->isMoving);
    Enter("FallDead");
    EXPECT_EQ(ninja->ReserveFlag & NinjaPlayer::ReserveFallDead, 0);
    Run(0.3f);
    ASSERT_FALSE(ninja->isMoving);
    // Since the code still reads 6 here, the exemption has to depend on isMoving as well; the
    // direction alone would spare a ninja who is merely running.
    ASSERT_EQ(ninja->movingDirection, 6);  // the code stays after the change ends
    Enter("FallDead");
    EXPECT_NE(ninja->ReserveFlag & NinjaPlayer::ReserveFallDead, 0);
    Frames(1, kDt);
    EXPECT_TRUE(ninja->isFallDead);
    EXPECT_TRUE(ninja->isDead);
}

// The contact is remembered while the jump lasts and takes effect after it, costing the wall
// damage a single time.
TEST_F(NinjaContactsTest, WallContactDuringAJumpSlamsOnceFree) {
    MakeNinja();
    Flick({0.0f, 60.0f});
    ASSERT_TRUE(ninja->isMoving);
    Enter("Wall");
    EXPECT_FALSE(ninja->isWallDead);
    Run(1.5f);
    EXPECT_TRUE(ninja->isWallDead);
    EXPECT_EQ(ninja->NinjaLife(), 200 - kWallDamage);
}

// An upward accelY holds off drowning. No second enter comes for a volume the ninja is already in,
// so the stay contact has to make the decision again once the rise is over.
TEST_F(NinjaContactsTest, WaterDeadWhileRisingOnlyCounts) {
    MakeNinja();
    ninja->mizugumoCount = 0;
    ninja->accelY = 3.0f;
    engine::Collider& water = Volume("WaterDead");
    ninja->OnTriggerEnter(water);
    EXPECT_EQ(ninja->collisionCountWaterDead, 1);
    EXPECT_FALSE(ninja->isWaterDead);
    ninja->accelY = 0.0f;
    ninja->OnTriggerStay(water);
    EXPECT_TRUE(ninja->isWaterDead);
}

TEST_F(NinjaContactsTest, EndingsClearBusyOnlyWithoutWaterWalking) {
    MakeNinja();
    // Refused move ending while water walking.
    ninja->isWaterMove = ninja->isMoving = ninja->isFakeLeft = true;
    // The move's own flag is dropped, but isMoving is shared with water walking and must survive,
    // or the ninja would accept new moves in the middle of it.
    ninja->EndFakeLeft();
    EXPECT_FALSE(ninja->isFakeLeft);
    EXPECT_TRUE(ninja->isMoving);
    // Glider landing while hopping out of the water.
    ninja->isWaterMove = false;
    ninja->isWaterMoveEnd = true;
    ninja->isHurosikiMove = true;
    // With the ground at 0 and the ninja at 0.05, a single frame is enough for the glider to land.
    ninja->groundHeight = 0.0f;
    Place({-2.0f, 0.05f, 0.0f});
    Frames(1, kDt);
    EXPECT_FALSE(ninja->isHurosikiMove);
    EXPECT_TRUE(ninja->isMoving);
    // Without water flags the same landing frees the ninja.
    ninja->isWaterMoveEnd = false;
    // The previous landing cleared the glider flag, so it is set again to repeat that landing with
    // only the water flag changed.
    ninja->isHurosikiMove = ninja->isMoving = true;
    Place({-2.0f, 0.05f, 0.0f});
    Frames(1, kDt);
    EXPECT_FALSE(ninja->isMoving);
}

}  // namespace
}  // namespace edo::test
