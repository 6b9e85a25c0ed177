// Hits, the blink, each kind of death with its timing, and the respawn reset.
#include "engine/core/Log.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

using NinjaDamageTest = NinjaTest;

// The height picks the damage, with 6 counting as a high wall, and the remaining life picks the
// outcome: 200 leads to a respawn, while 30 does not outlast a slam and ends the game.
TEST_F(NinjaDamageTest, WallSlamCostsLifeThenRespawnsOrEnds) {
    struct Case {
        int life;
        float y;
        int after;
        bool gameOver;
    } cases[] = {{200, 0.0f, 200 - kWallDamage, false},
                 {200, 6.0f, 200 - kHighWallDamage, false},
                 {30, 0.0f, 30 - kWallDamage, true}};
    MakeNinja();
    for (const Case& c : cases) {
        // The previous case's respawn sequence runs out and leaves the play time scale.
        ASSERT_GE(FramesUntil([&] { return !respawn->IsDuringExecution(); }), 0);
        game->SetIsPause(false);
        engine::Time::SetTimeScale(1.0f);
        // Respawn keeps the life and moves the ninja, so the case's life, height and position are
        // all set after it.
        ninja->Respawn();
        flow->SetIsGameOver(false);
        // The ground is raised along with the ninja, so that the high case stands at 6 instead of
        // dropping to the street before the hit.
        ninja->groundHeight = c.y;
        Place({-2.0f, c.y, 50.0f});
        ninja->ninjaLife = c.life;
        Enter("Wall");
        EXPECT_TRUE(ninja->isWallDead);
        EXPECT_EQ(ninja->NinjaLife(), c.after) << c.life << " " << c.y;
        const float z = Pos().z;
        // The two runs bracket the 1.5 s dead wait: nothing is decided at 1.4 s, and the outcome
        // is there at 1.6 s.
        Run(1.4f);
        EXPECT_FALSE(ninja->isRespawn || flow->IsGameOver());
        EXPECT_FLOAT_EQ(Pos().z, z);  // a slammed ninja stands still
        Run(0.2f);
        EXPECT_EQ(flow->IsGameOver(), c.gameOver) << c.life;
        // The respawn went to the stage flow, which started its sequence.
        EXPECT_EQ(ninja->isRespawn, !c.gameOver) << c.life;
        EXPECT_EQ(respawn->IsDuringExecution(), !c.gameOver) << c.life;
    }
}

// Drowning ends the game whatever life is left: all 200 points are still there at the end. The
// mizugumo count is zeroed first because with one in hand the ninja would walk on the water.
TEST_F(NinjaDamageTest, DrowningEndsTheGameAfterItsWait) {
    MakeNinja();
    ninja->mizugumoCount = 0;
    Enter("WaterDead");
    EXPECT_TRUE(ninja->isWaterDead);
    Run(1.4f);
    EXPECT_FALSE(flow->IsGameOver());
    EXPECT_TRUE(ninja->isWaterDeadEffect);  // went under at -1
    Run(0.2f);
    EXPECT_TRUE(flow->IsGameOver());
    EXPECT_EQ(ninja->NinjaLife(), 200);
}

// Five hits use up the 200 life, 40 apiece on average, and reaching exactly 0 this way does not
// kill. The dart then takes life below zero, which shows that it is not clamped.
TEST_F(NinjaDamageTest, FiveKatanaHitsThenADartKill) {
    MakeNinja();
    for (int i = 0; i < 5; ++i)
        Enter("Katana");
    EXPECT_EQ(ninja->NinjaLife(), 0);
    Run(0.5f);
    EXPECT_FALSE(ninja->isDead);  // runs on at 0 life
    ninja->OnTriggerEnter(Volume("Dart", "Dart(Clone)"));
    EXPECT_EQ(ninja->NinjaLife(), -20);
    EXPECT_TRUE(ninja->isDead);
    // This death waits 2.5 s instead of the usual 1.5 s, so the checks below fall at 2.4 s and 2.6
    // s.
    EXPECT_FLOAT_EQ(ninja->deadWait, 2.5f);
    Run(2.4f);
    EXPECT_FALSE(flow->IsGameOver());
    Run(0.2f);
    EXPECT_TRUE(flow->IsGameOver());
}

// The tag is the same throughout, so the object's name alone sets the damage: exactly
// "Dart(Clone)" costs 20, other names 10. Life carries over between rows, 200 to 180, 170 and 160,
// hence the comparison with the value before each hit.
TEST_F(NinjaDamageTest, DartDamageByName) {
    MakeNinja();
    struct Case {
        const char* name;
        int lost;
    } cases[] = {{"Dart(Clone)", 20}, {"Dart", 10}, {"Shuriken", 10}};
    for (const Case& c : cases) {
        const int before = ninja->NinjaLife();
        ninja->OnTriggerEnter(Volume("Dart", c.name));
        EXPECT_EQ(before - ninja->NinjaLife(), c.lost) << c.name;
    }
}

TEST_F(NinjaDamageTest, AFatalDartDuringAJumpWaitsForTheLanding) {
    MakeNinja();
    Flick({0.0f, 60.0f});
    // Ten points are no more than the smaller dart damage, so this hit is fatal, yet the death is
    // held back until the jump ends.
    ninja->ninjaLife = 10;
    Enter("Dart");
    EXPECT_FALSE(ninja->isDead);
    Run(1.5f);
    EXPECT_TRUE(ninja->isDead);
    EXPECT_EQ(ninja->ReserveFlag, 0);
}

// The second hit comes 0.5 s after the first and restarts the blink. It still runs 0.9 s later and
// is over by 1.1 s, whereas a blink timed from the first hit would have ended already.
TEST_F(NinjaDamageTest, ASecondHitProlongsTheBlink) {
    MakeNinja();
    const glm::vec4 ownColour = body->material.color;
    Enter("Katana");
    Run(0.1f);
    EXPECT_EQ(body->material.shader, "Diffuse");  // darkened phase
    Run(0.4f);
    Enter("Katana");
    Run(0.9f);
    EXPECT_GT(ninja->damageEffectTime, 0.0f);
    Run(0.2f);
    EXPECT_LE(ninja->damageEffectTime, 0.0f);
    EXPECT_EQ(body->material.shader, "Custom/VertexColor TransparentCutout");
    EXPECT_EQ(body->material.color, ownColour) << "the darkening ends with the blink";
}

// The contact reserves the fall and the next frame begins it. The crash comes at height 0 even
// though groundHeight was 6, and it costs the high wall damage.
TEST_F(NinjaDamageTest, FallDeathCrashesAtZero) {
    MakeNinja();
    Place({-2.0f, 6.0f, 50.0f});
    ninja->groundHeight = 6.0f;
    Enter("FallDead");
    Frames(1, kDt);
    ASSERT_TRUE(ninja->isFallDead);
    Run(1.0f);
    EXPECT_TRUE(ninja->isFallDeadGround);
    EXPECT_EQ(Pos().y, 0.0f);
    EXPECT_EQ(ninja->NinjaLife(), 200 - kHighWallDamage);
}

// Everything a life can leave behind is dirtied first, in the middle of a jump, so that each reset
// below has something to undo.
TEST_F(NinjaDamageTest, RespawnResetsTheLife) {
    MakeNinja();
    Flick({0.0f, 60.0f});
    Enter("Left_Jump");
    Enter("Map_one");
    ninja->ReserveFlag = NinjaPlayer::ReserveHookJump;
    ninja->direction = 6;
    ninja->autoControlFlag = true;
    ninja->scoreDistance = 40;
    ninja->ninjaLife = 70;
    ninja->hookCount = 3;
    ninja->Respawn();
    EXPECT_EQ(Pos(), glm::vec3(-2.0f, 0.0f, kRespawnZ));
    EXPECT_FALSE(ninja->isMoving || ninja->isStart || ninja->autoControlFlag);
    EXPECT_EQ(ninja->ReserveFlag, 0);
    EXPECT_EQ(ninja->direction, 5);
    EXPECT_EQ(ninja->movingDirection, 5);
    // Counters do not go below zero, so a sum of 0 means that both are 0.
    EXPECT_EQ(ninja->collisionCountLeftJump + ninja->collisionCountMapOne, 0);
    EXPECT_EQ(ninja->scoreDistance, 0);
    EXPECT_FLOAT_EQ(ninja->deadWait, 1.5f);
    EXPECT_EQ(ninja->NinjaLife(), 70);  // life and tools are kept
    EXPECT_EQ(ninja->KaginawaCount(), 3);
    // Respawn leaves isStart false; it is the following frame that sets it again.
    Frames(1, kDt);
    EXPECT_TRUE(ninja->isStart);
    EXPECT_FALSE(ninja->isMoving);
}

TEST_F(NinjaDamageTest, GoingUnderLeavesOneSplashWhereTheNinjaIs) {
    MakeNinja();
    ninja->effectTemplates[NinjaPlayer::Underwater] = Template("Splash", "Splash");
    struct Case {
        const char* what;
        int shoes;
        bool templateSet;
        size_t splashes;
    } cases[] = {{"drowning", 0, true, 1},
                 {"walking on the water", 1, true, 0},
                 {"drowning without an effect template", 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A splash left from the previous case would be counted in this one.
        for (engine::GameObject* g : Tagged("Splash"))
            world().Destroy(g);
        Frames(1, kDt);
        ninja->Respawn();
        Place({-2.0f, 0.0f, 50.0f});
        // The template is not put back afterwards, so the case without one has to stay last.
        if (!c.templateSet) ninja->effectTemplates[NinjaPlayer::Underwater] = {};
        ninja->mizugumoCount = c.shoes;
        Enter("WaterDead");
        ASSERT_EQ(ninja->isWaterDead, c.shoes == 0);
        // None while the ninja sinks toward -1, one from the frame it goes under.
        const int frames = FramesUntil(
            [&] {
                // Checked on every frame, so a splash that came too early would fail here even if
                // the final count were right.
                EXPECT_EQ(Tagged("Splash").size(), ninja->isWaterDeadEffect ? c.splashes : 0u);
                return ninja->isWaterDeadEffect;
            },
            60);
        // FramesUntil gives a negative result when the condition is not met within its 60 frames,
        // as must happen to the ninja walking on the water.
        EXPECT_EQ(frames >= 0, c.shoes == 0);
        const std::vector<engine::GameObject*> splashes = Tagged("Splash");
        // Stops the test on a wrong count, before the first splash is indexed below.
        ASSERT_EQ(splashes.size(), c.splashes);
        if (c.splashes == 1) {
            // At the ninja's place as the frame began: one frame of drifting behind it.
            const glm::vec3 at = splashes[0]->transform().position();
            EXPECT_EQ(at.x, Pos().x);
            EXPECT_GE(at.y, -1.0f);
            EXPECT_LE(at.y, 0.0f);
            // The allowance is one frame of drift at 3 units per second, plus a small rounding
            // margin.
            EXPECT_NEAR(at.z, Pos().z, 3.0f * kDt + 1e-3f);
        }
        Run(1.0f);
        EXPECT_EQ(Tagged("Splash").size(), c.splashes) << "never a second one";
    }
}

}  // namespace
}  // namespace edo::test
