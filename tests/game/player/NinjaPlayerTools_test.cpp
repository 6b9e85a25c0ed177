// The glider, the hook and the water shoes, from their start to their end.
#include "engine/core/Log.h"
#include "game/player/NinjaFixture.h"

namespace edo::test {
namespace {

class NinjaToolsTest : public NinjaTest {
protected:
    void MakeNinjaWithShoes() {
        MakeNinja({-2.0f, 0.0f, 0.0f}, true, false);
        shoeL = world().CreateGameObject("shoeL");
        shoeR = world().CreateGameObject("shoeR");
        ninja->mizugumoLObj = shoeL;
        ninja->mizugumoRObj = shoeR;
        Frames(1, kDt);
    }
    engine::GameObject* shoeL = nullptr;
    engine::GameObject* shoeR = nullptr;
};

TEST_F(NinjaToolsTest, WaterWalkingFromTheBankToTheEnd) {
    MakeNinjaWithShoes();
    EXPECT_FALSE(shoeL->activeSelf());
    Enter("WaterStart");
    Enter("WaterDead");  // counted only: the ninja already walks on water
    ASSERT_TRUE(ninja->isWaterMove);
    EXPECT_EQ(ninja->MizugumoCount(), 4);
    EXPECT_FALSE(ninja->isWaterDead);
    Flick({60.0f, 0.0f});  // cancelled until the shoes are on
    EXPECT_FALSE(ninja->isWaterSideMove);
    Run(1.0f);
    EXPECT_EQ(Pos().y, -0.5f);
    EXPECT_TRUE(shoeL->activeSelf() && shoeR->activeSelf());

    Flick({60.0f, 0.0f});
    EXPECT_TRUE(ninja->isWaterSideMove);
    Run(0.3f);
    EXPECT_EQ(Pos().x, 2.0f);
    EXPECT_FALSE(ninja->isWaterSideMove);

    Flick({0.0f, -60.0f});
    EXPECT_TRUE(ninja->isSlashWater);
    ninja->EndSlash();
    EXPECT_TRUE(ninja->isMoving);  // still on the water

    Flick({0.0f, 60.0f});  // no jumping on the water
    EXPECT_EQ(Pos().y, -0.5f);

    Enter("WaterEnd");
    EXPECT_TRUE(ninja->isWaterMoveEnd);
    Run(1.5f);
    EXPECT_FALSE(ninja->isWaterMove || ninja->isWaterMoveEnd || ninja->isMoving);
    EXPECT_EQ(Pos().y, 0.0f);
}

TEST_F(NinjaToolsTest, WaterWalkingEndsOnceOffTheWater) {
    MakeNinjaWithShoes();
    Enter("WaterStart");
    engine::LogCapture log;
    Run(2.5f);  // lands on the surface, never over deadly water, and hops out
    EXPECT_TRUE(log.Contains("WaterMoveEnd"));
    EXPECT_FALSE(ninja->isWaterMove || ninja->isWaterMoveEnd || ninja->isMoving);
    EXPECT_EQ(Pos().y, 0.0f);
}

TEST_F(NinjaToolsTest, FallingIntoWaterWithOrWithoutShoes) {
    MakeNinjaWithShoes();
    struct Case {
        int shoes;
        bool walks;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        ninja->Respawn();
        ninja->EndMizugumo();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->mizugumoCount = c.shoes;
        Enter("WaterDead");
        EXPECT_EQ(ninja->isWaterMove, c.walks);
        EXPECT_EQ(ninja->isWaterDead, !c.walks);
        EXPECT_EQ(ninja->mizugumoCount, 0);
    }
}

TEST_F(NinjaToolsTest, GliderFromAVolumeRisesGlidesAndLands) {
    MakeNinja();
    Enter("Hurosiki");
    Frames(1, kDt);
    ASSERT_TRUE(ninja->isHurosikiJump);
    Run(0.3f);
    EXPECT_FALSE(ninja->isHurosikiJump);
    EXPECT_GT(Pos().y, 11.0f);  // turned at 12
    const float z = Pos().z;
    Run(0.5f);
    EXPECT_NEAR(Pos().z - z, 3.6f * 0.5f, 1e-3f);  // the slow forward speed
    Run(1.0f);
    EXPECT_FALSE(ninja->isHurosikiMove || ninja->isMoving);
    EXPECT_EQ(Pos().y, 0.0f);
    EXPECT_EQ(ninja->HurosikiCount(), 4);
}

TEST_F(NinjaToolsTest, HookPullThenGliderOrFall) {
    MakeNinja();
    struct Case {
        int gliders;
        bool glides;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        ninja->Respawn();
        Place({-2.0f, 0.0f, 0.0f});
        ninja->hurosikiCount = c.gliders;
        Enter("Hook");
        Frames(1, kDt);
        ASSERT_TRUE(ninja->isHookJump);
        EXPECT_FLOAT_EQ(ninja->targetPosition, Pos().z + 4.0f - 6.0f * kDt);
        Run(0.25f);
        EXPECT_LT(Pos().y, 1.0f);  // the throw
        Run(0.5f);
        EXPECT_FALSE(ninja->isHookJump);
        Run(0.1f);
        EXPECT_EQ(ninja->isHurosikiMove, c.glides);
        EXPECT_EQ(ninja->isFallDead, !c.glides);
    }
}

TEST_F(NinjaToolsTest, FullSideJumpFromLevelTwoOpensTheGlider) {
    MakeNinja({-2.0f, 6.0f, 0.0f});
    ninja->groundHeight = 6.0f;
    Run(0.1f);
    Enter("Right_Jump");
    Flick({60.0f, 60.0f});
    ASSERT_EQ(ninja->movingDirection, 9);
    EXPECT_GT(ninja->accelY, ninja->JUMPACCEL * 0.9f);  // a full jump, one frame in
    ninja->groundHeight = 0.0f;                         // out over the street
    Run(0.7f);
    EXPECT_FALSE(ninja->isHurosikiMove);
    Run(0.2f);
    EXPECT_TRUE(ninja->isHurosikiMove);
    EXPECT_EQ(ninja->movingDirection, 5);
    EXPECT_EQ(Pos().x, 2.0f);
    EXPECT_EQ(ninja->HurosikiCount(), 4);
}

}  // namespace
}  // namespace edo::test
