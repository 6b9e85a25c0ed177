// Running, lanes, gravity, the goal run, the stage clear and the distance score.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/player/NinjaFixture.h"
#include "game/player/NinjaPlayerNames.h"

namespace edo::test {
namespace {

using NinjaMovementTest = NinjaTest;

TEST_F(NinjaMovementTest, LaneChangeEndsExactlyOnTheLane) {
    MakeNinja();
    Flick({-60.0f, 0.0f});
    ASSERT_EQ(ninja->movingDirection, 4);
    for (int i = 0; i < 60 && ninja->isMoving; ++i) {
        Frames(1, kDt);
        if (ninja->isMoving) {
            EXPECT_GT(Pos().x, -6.0f);
        }
    }
    EXPECT_FALSE(ninja->isMoving);
    EXPECT_EQ(Pos().x, -6.0f);
    Run(0.2f);
    EXPECT_EQ(Pos().x, -6.0f);  // the snap leaves a lane alone
}

TEST_F(NinjaMovementTest, LaneSnapOnlyTouchesFractionalX) {
    MakeNinja();
    struct Case {
        float x;
        int movingDirection;
        float snapped;
    } cases[] = {{3.25f, 6, 6.0f},   {3.25f, 4, 2.0f},  {0.0f, 6, 0.0f},  {-2.0f, 4, -2.0f},
                 {-7.5f, 7, -10.0f}, {-7.5f, 9, -6.0f}, {9.5f, 5, 10.0f}, {-3.5f, 4, -6.0f}};
    for (const Case& c : cases) {
        Place({c.x, 0.0f, 0.0f});
        ninja->isMoving = false;
        ninja->movingDirection = c.movingDirection;
        Frames(1, kDt);
        EXPECT_EQ(Pos().x, c.snapped) << c.x << " " << c.movingDirection;
    }
}

TEST_F(NinjaMovementTest, PushBackAgainstTheSideOfARaisedBlock) {
    MakeNinja();
    struct Case {
        const char* tag;
        float y;
        float perSecond;  // along z
    } cases[] = {{"Map_one", 2.5f, 6.0f - 24.0f},
                 {"Map_one", 3.0f, 6.0f},
                 {"Map_two", 5.5f, 6.0f - 24.0f},
                 {"Map_two", 6.0f, 6.0f}};
    for (const Case& c : cases) {
        ninja->Respawn();
        Enter(c.tag);
        ninja->groundHeight = c.y;  // no ground probe: the height stays as set
        Place({-2.0f, c.y, 100.0f});
        Run(0.5f);
        EXPECT_NEAR(Pos().z, 100.0f + c.perSecond * 0.5f, 1e-3f) << c.tag << " " << c.y;
    }
}

TEST_F(NinjaMovementTest, GoalRunThenOneStageClearThenRoundEnd) {
    MakeNinja({2.0f, 0.0f, 320.0f});
    const int plays = game->PlayerData().playCount;
    ninja->hurosikiCount = 7;
    Run(1.0f);
    EXPECT_TRUE(ninja->isGoalArrival);
    EXPECT_FALSE(ninja->isGameClear);
    Run(3.0f);
    EXPECT_TRUE(ninja->isGameClear);
    EXPECT_EQ(game->NextHurosiki(), 7);
    const int scoreAtClear = game->NowScore();
    EXPECT_NEAR(Pos().x, -2.0f, 0.2f);  // headed for the lap's end point
    Run(10.0f);
    EXPECT_TRUE(ninja->isRoundEnd);
    const glm::vec3 frozen = Pos();
    Run(1.0f);
    EXPECT_EQ(Pos(), frozen);
    EXPECT_EQ(game->PlayerData().playCount, plays + 1);  // reported once
    EXPECT_EQ(game->NowScore(), scoreAtClear);
}

TEST_F(NinjaMovementTest, AFatalHitNearTheGoalNeitherRunsNorClears) {
    MakeNinja({-2.0f, 0.0f, 324.7f});
    const int plays = game->PlayerData().playCount;
    Flick({60.0f, 0.0f});
    ASSERT_EQ(ninja->movingDirection, 6);
    ninja->ninjaLife = 10;
    Enter("Dart");  // deferred while the lane change runs
    ASSERT_EQ(ninja->ReserveFlag, NinjaPlayer::ReserveLifeDead);
    Run(3.0f);
    EXPECT_TRUE(ninja->isDead);
    EXPECT_FALSE(ninja->isGoalArrival);
    EXPECT_FALSE(ninja->isGameClear);
    EXPECT_TRUE(ninja->isGameOver);
    EXPECT_TRUE(flow->IsGameOver());
    EXPECT_EQ(game->PlayerData().playCount, plays);
}

TEST_F(NinjaMovementTest, DistanceScoreCountsAgainAfterRespawn) {
    game->SetNowScore(0);
    MakeNinja({-2.0f, 0.0f, -16.0f}, Clips::Test, false);
    Run(2.0f);
    const int run = (static_cast<int>(Pos().z) + 16) / 2;
    EXPECT_EQ(game->NowScore(), run);
    ninja->Respawn();
    Frames(1, kDt);
    const int again = (static_cast<int>(Pos().z) + 16) / 2;
    EXPECT_EQ(game->NowScore(), run + again);
}

TEST_F(NinjaMovementTest, RunAndJumpDoNotDependOnTheFrameRate) {
    struct Result {
        float z;
        float peak;
        float landedAt;
    };
    auto measure = [&](float dt) {
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        Frames(1, dt);
        ninja->direction = 8;  // a jump request, as a flick leaves it
        ninja->preInputCount = 0.0f;
        Result r{0.0f, 0.0f, -1.0f};
        const float start = Pos().z;
        float time = 0.0f;
        const int frames = static_cast<int>(2.0f / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Frames(1, dt);
            time += dt;
            r.peak = std::max(r.peak, Pos().y);
            if (r.landedAt < 0.0f && time > 0.3f && !ninja->isMoving) r.landedAt = time;
        }
        r.z = Pos().z - start;
        return r;
    };
    MakeNinja();
    const Result at30 = measure(1.0f / 30.0f);
    const Result at60 = measure(1.0f / 60.0f);
    const Result at120 = measure(1.0f / 120.0f);
    for (const Result& r : {at30, at60, at120}) {
        EXPECT_NEAR(r.z, 12.0f, 0.05f);
        EXPECT_NEAR(r.peak, at120.peak, 0.25f);
        EXPECT_GT(r.peak, 3.0f);  // reaches level one from the street
        // The t·(t·g) position term lowers the arc by about g·T·t/2, so coarse frames land a
        // little earlier.
        EXPECT_NEAR(r.landedAt, at120.landedAt, 0.06f);
    }
    EXPECT_NEAR(at120.peak, 3.6f, 0.15f);
}

// Under a gate's beam a rising jump stops rising: from the ground it never leaves it, begun
// outside the gate it tops out where it meets the beam, and one already falling is not touched.
TEST_F(NinjaMovementTest, AGateStopsAJumpRisingUnderItsBeam) {
    MakeNinja();
    enum class Peak { Free, Ground, AtTheBeam };
    struct Case {
        const char* what;
        int code;
        float gateAfter;  // seconds after the jump's start; -1 for no gate
        Peak peak;
    } cases[] = {
        {"no gate", 8, -1.0f, Peak::Free},
        {"jump under a gate", 8, 0.0f, Peak::Ground},
        {"side jump under a gate", 9, 0.0f, Peak::Ground},
        {"meeting the beam while rising", 8, 0.265f, Peak::AtTheBeam},
        {"meeting it on the way down", 8, 1.0f, Peak::Free},
    };
    float freePeak = -1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        Frames(1, kDt);
        if (c.gateAfter == 0.0f) Enter("Gate");
        ninja->direction = c.code;  // a flick, as the input leaves it
        ninja->preInputCount = 0.0f;
        Frames(1, kDt);
        ASSERT_TRUE(ninja->isMoving);
        ASSERT_EQ(ninja->movingDirection, c.code);
        float peak = 0.0f, time = 0.0f, atBeam = -1.0f;
        while (ninja->isMoving && time < 3.0f) {
            Frames(1, kDt);
            time += kDt;
            if (atBeam < 0.0f && c.gateAfter > 0.0f && time >= c.gateAfter) {
                Enter("Gate");
                atBeam = Pos().y;
            }
            peak = std::max(peak, Pos().y);
        }
        EXPECT_FALSE(ninja->isMoving);
        switch (c.peak) {
            case Peak::Free:
                if (freePeak < 0.0f) freePeak = peak;
                EXPECT_GT(peak, 3.4f);
                EXPECT_EQ(peak, freePeak);
                break;
            case Peak::Ground:
                EXPECT_EQ(peak, 0.0f);
                break;
            case Peak::AtTheBeam:
                EXPECT_GT(atBeam, 1.0f);
                EXPECT_LT(atBeam, freePeak - 1.0f);
                EXPECT_EQ(peak, atBeam);
                break;
        }
        if (c.code == 9) {
            // Sideways at 12 units/s along the ground until the next lane.
            EXPECT_EQ(Pos().x, 2.0f);
            EXPECT_NEAR(time, 4.0f / 12.0f, 2.0f * kDt);
        }
    }
}

// A jump held before its take-off: the ninja is busy, nothing lands it, so the jump parameters
// stay as the animation left them and only the watchdog can change them.
void HoldJumpBeforeTakeOff(NinjaPlayer& n) {
    n.isMoving = true;
    n.movingDirection = 8;
    n.motionChangeWait = 100.0f;
}

// Deferred actions wait for the ninja to be free and then run one a frame, in the order of the
// deaths (4, then 8) before the tools (1, then 2); one whose conditions have lapsed still takes
// its frame.
TEST_F(NinjaMovementTest, DeferredActionsRunOneAFrameInTheirOrder) {
    MakeNinja();
    using P = NinjaPlayer;
    struct Case {
        const char* what;
        int reserved;
        int gliders;
        const char* first;  // what the first free frame does
        int left;           // the bits still set after it
    } cases[] = {
        {"all four",
         P::ReserveLifeDead | P::ReserveFallDead | P::ReserveHurosikiJump | P::ReserveHookJump, 1,
         "death", P::ReserveFallDead | P::ReserveHurosikiJump | P::ReserveHookJump},
        {"fall and tools", P::ReserveFallDead | P::ReserveHurosikiJump | P::ReserveHookJump, 1,
         "fall", P::ReserveHurosikiJump | P::ReserveHookJump},
        {"both tools", P::ReserveHurosikiJump | P::ReserveHookJump, 1, "glider",
         P::ReserveHookJump},
        {"a lapsed glider and the hook", P::ReserveHurosikiJump | P::ReserveHookJump, 0, "nothing",
         P::ReserveHookJump},
        {"the hook alone", P::ReserveHookJump, 1, "hook", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        Frames(1, kDt);
        Enter("Hurosiki");
        Enter("Hook");
        ninja->hurosikiCount = c.gliders;
        ninja->hookCount = 1;
        HoldJumpBeforeTakeOff(*ninja);  // busy: nothing runs
        ninja->ReserveFlag = c.reserved;
        Frames(3, kDt);
        EXPECT_EQ(ninja->ReserveFlag, c.reserved);
        ninja->isMoving = false;
        ninja->movingDirection = 5;
        ninja->motionChangeWait = 0.0f;
        Frames(1, kDt);
        EXPECT_EQ(ninja->ReserveFlag, c.left);
        const std::string did = ninja->isFallDead       ? "fall"
                                : ninja->isDead         ? "death"
                                : ninja->isHurosikiMove ? "glider"
                                : ninja->isHookJump     ? "hook"
                                                        : "nothing";
        EXPECT_EQ(did, c.first);
        if (c.left == P::ReserveHookJump && !ninja->isDead) {
            // Once free again the next one runs.
            ninja->isMoving = ninja->isHurosikiMove = ninja->isHurosikiJump = false;
            Frames(1, kDt);
            EXPECT_TRUE(ninja->isHookJump);
            EXPECT_EQ(ninja->ReserveFlag, 0);
        }
    }
}

TEST_F(NinjaMovementTest, AJumpLoopStuckForMoreThanItsLimitFallsBackToIdle) {
    MakeNinja();
    struct Case {
        const char* what;
        uint32_t state;
        uint32_t flag;  // cleared by the watchdog; 0 for none
    } cases[] = {
        {"jump in place", ninja::StateJumpLoop, ninja::JumpFlag},
        {"jump to the right", ninja::StateRightJumpLoop, ninja::RightJumpFlag},
        {"jump to the left", ninja::StateLeftJumpLoop, ninja::LeftJumpFlag},
        {"a take-off is no loop", ninja::StateJumpStart, 0},
    };
    const uint32_t flags[] = {ninja::JumpFlag, ninja::RightJumpFlag, ninja::LeftJumpFlag};
    engine::Animator& a = *ninja->mAnimator.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldJumpBeforeTakeOff(*ninja);
        for (uint32_t f : flags)
            a.SetBool(f, true);
        a.Play(c.state, 0);
        Run(1.4f);
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).fullPathHash, c.state) << "not yet";
        for (uint32_t f : flags)
            EXPECT_TRUE(a.GetBool(f));
        Run(0.2f);
        const uint32_t now = a.GetCurrentAnimatorStateInfo(0).fullPathHash;
        EXPECT_EQ(now, c.flag ? ninja::StateIdle : c.state);
        for (uint32_t f : flags)
            EXPECT_EQ(a.GetBool(f), f != c.flag) << "only the loop's own parameter";
    }
}

TEST_F(NinjaMovementTest, LeavingTheJumpLoopRestartsTheWatchdog) {
    MakeNinja();
    engine::Animator& a = *ninja->mAnimator.Get();
    HoldJumpBeforeTakeOff(*ninja);
    a.SetBool(ninja::JumpFlag, true);
    a.Play(ninja::StateJumpLoop, 0);
    Run(1.0f);
    a.Play(ninja::StateJumpStart, 0);  // one frame out of the loop
    Frames(1, kDt);
    EXPECT_EQ(ninja->motionFreezeTimer, 0.0f);
    a.Play(ninja::StateJumpLoop, 0);
    Run(1.0f);  // two seconds in the loop, but never 1.5 in a row
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).fullPathHash, ninja::StateJumpLoop);
    EXPECT_TRUE(a.GetBool(ninja::JumpFlag));
}

TEST_F(NinjaMovementTest, GoalRunEasesTheYawATwentiethPerFrameTheShortWay) {
    MakeNinja();
    struct Case {
        float x;         // across the course; the run heads for (-2, 0, 335)
        float startYaw;  // degrees as written to the transform
    } cases[] = {{-2.0f, 30.0f}, {-2.0f, 330.0f}, {-2.0f, 200.0f}, {-2.0f, 160.0f},
                 {2.0f, 0.0f},   {2.0f, 270.0f},  {-6.0f, 90.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << " yaw " << c.startYaw);
        ninja->Respawn();
        Place({c.x, 0.0f, 330.0f});
        ninja->transform().SetLocalEulerAngles({0.0f, c.startYaw, 0.0f});
        // The heading toward the end point, positive toward +x.
        const float heading = glm::degrees(std::atan2(-2.0f - c.x, 335.0f - 330.0f));
        float yaw = c.startYaw > 180.0f ? c.startYaw - 360.0f : c.startYaw;
        const float before = yaw;
        // The run goes straight along the heading, so the heading stays as it is.
        for (int i = 0; i < 3; ++i)
            yaw += (heading - yaw) / 20.0f;
        Frames(3, kDt);
        ASSERT_TRUE(ninja->isGoalArrival);
        float got = ninja->transform().localEulerAngles().y;
        if (got > 180.0f) got -= 360.0f;
        EXPECT_NEAR(got, yaw, 0.02f);
        // Always toward the heading, never round the long way.
        EXPECT_LT(std::fabs(got - heading), std::fabs(before - heading));
    }
}

TEST_F(NinjaMovementTest, ASideJumpLeavesTheGroundAtOnceAfterACrouchCutShortByWater) {
    MakeNinja();
    Flick({0.0f, 60.0f});  // a jump, still crouching before its take-off
    ASSERT_GT(ninja->motionChangeWait, 0.0f);
    Enter("WaterStart");  // the bank: water walking takes over, the crouch never ends
    ASSERT_TRUE(ninja->isWaterMove);
    Run(2.5f);  // over no deadly water: down on the surface and out again
    ASSERT_FALSE(ninja->isMoving);
    const glm::vec3 before = Pos();
    Flick({60.0f, 60.0f});
    ASSERT_EQ(ninja->movingDirection, 9);
    EXPECT_GT(Pos().x, before.x) << "moving sideways in its first frame";
    EXPECT_GT(Pos().y, before.y) << "off the ground in its first frame";
}

TEST_F(NinjaMovementTest, NothingMovesWhilePaused) {
    MakeNinja();
    const glm::vec3 before = Pos();
    const int score = game->NowScore();
    game->SetIsPause(true);
    Frames(30, kDt);
    EXPECT_EQ(Pos(), before);
    EXPECT_EQ(game->NowScore(), score);
}

TEST_F(NinjaMovementTest, ToolCountsComeFromTheLapBefore) {
    game->SetNowRound(2);
    game->SetNextHurosiki(1);
    game->SetNextMizugumo(2);
    game->SetNextHook(3);
    MakeNinja();
    EXPECT_EQ(ninja->HurosikiCount(), 1);
    EXPECT_EQ(ninja->MizugumoCount(), 2);
    EXPECT_EQ(ninja->KaginawaCount(), 3);
    EXPECT_EQ(ninja->NinjaLife(), 200);
}

TEST_F(NinjaMovementTest, RunningProgressAndLifeSetter) {
    MakeNinja({-2.0f, 0.0f, -30.0f}, Clips::Test, false);
    struct Case {
        float z;
        float progress;
    } cases[] = {
        {-30.0f, 0.0f}, {-24.0f, 0.0f}, {156.0f, 50.0f}, {336.0f, 100.0f}, {400.0f, 100.0f}};
    for (const Case& c : cases) {
        Place({-2.0f, 0.0f, c.z});
        EXPECT_NEAR(ninja->RunningProgress(), c.progress, 1e-3f) << c.z;
    }
    Frames(1, kDt);
    ninja->SetNinjaLife(500);
    EXPECT_EQ(ninja->NinjaLife(), 200);
    ninja->SetNinjaLife(-30);
    EXPECT_EQ(ninja->NinjaLife(), -30);
}

}  // namespace
}  // namespace edo::test
