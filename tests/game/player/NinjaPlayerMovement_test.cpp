// Running, lanes, gravity, the goal run, the stage clear and the distance score.
#include <algorithm>

#include "game/player/NinjaFixture.h"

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
    MakeNinja({-2.0f, 0.0f, -16.0f}, true, false);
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
    MakeNinja({-2.0f, 0.0f, -30.0f}, true, false);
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
