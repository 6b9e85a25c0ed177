// Where an enemy ninja settles: lane stepping with its wrap-around, the lane tables at their
// edges, the search over raised floors, bridges, pickups and obstacles, and the blue ninja's
// bounded search for water inside its own block.
#include <gtest/gtest.h>

#include <string>

#include "EnemyFixture.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyNinja.h"

namespace {

using edo::EnemyBase;
using edo::EnemyNinja;
using edo::test::NinjaParts;

TEST(EnemyLaneTest, StepsFourAcrossAndWrapsTwoFurtherOn) {
    struct Case {
        float x;
        bool reverse;
        float nextX, dz;
    };
    const Case cases[] = {
        {-10, false, -6, 0}, {6, false, 10, 0},  {10, false, -10, 2},
        {10, true, 6, 0},    {-6, true, -10, 0}, {-10, true, 10, 2},
    };
    for (const Case& c : cases) {
        const glm::vec3 n = EnemyBase::NextLane({c.x, 3, 40}, c.reverse);
        EXPECT_EQ(n.x, c.nextX) << c.x << " " << c.reverse;
        EXPECT_EQ(n.z, 40 + c.dz) << c.x << " " << c.reverse;
        EXPECT_EQ(n.y, 3.0f);
    }
}

class EnemyNinjaPlacementTest : public edo::test::EnemyTest {
protected:
    EnemyNinja* Settle(glm::vec3 at, bool reverse = false, bool ao = false) {
        NinjaParts parts;
        parts.ao = ao;
        EnemyNinja* n = MakeEnemyNinja(at, parts);
        n->SetCheckPlacementReverse(reverse);
        n->PlacementOnStart();
        return n;
    }
    static glm::vec3 Pos(const EnemyNinja* n) { return n->transform().position(); }
    int ChouninCells() const {
        int n = 0;
        for (int z = 0; z < 320; ++z)
            for (int lane = 0; lane < 6; ++lane)
                n += flow->IsChouninLineSet(glm::vec3(4.0f * lane - 10.0f, 0.0f, z)) ? 1 : 0;
        return n;
    }
};

struct CellCase {
    glm::vec3 at;
    bool stored;
    float laneX, z;  // the cell it lands in, as a lane centre and a whole z
};

TEST_F(EnemyNinjaPlacementTest, TheNinjaTableAtItsEdges) {
    const CellCase cases[] = {
        {{-2, 0, -1}, false, 0, 0},        {{-2, 0, 0}, true, -2, 0},
        {{-2, 0, 63.99f}, true, -2, 63},   {{-2, 0, 64}, true, -2, 64},
        {{-2, 0, 319.99f}, true, -2, 319}, {{-2, 0, 320}, false, 0, 0},
        {{-2, 0, 322}, false, 0, 0},       {{-14, 0, 10}, false, 0, 0},
        {{-12, 0, 10}, true, -10, 10},     {{-10, 0, 10}, true, -10, 10},
        {{-8.01f, 0, 10}, true, -10, 10},  {{0, 0, 10}, true, -2, 10},
        {{10, 0, 10}, true, 10, 10},       {{12, 0, 10}, true, 10, 10},
        {{14, 0, 10}, false, 0, 0},
    };
    for (const CellCase& c : cases) {
        flow->ClearLineSetTables();
        flow->NinjaLineSetFlag(c.at, true);
        EXPECT_EQ(NinjaCells(), c.stored ? 1 : 0) << c.at.x << " " << c.at.z;
        EXPECT_TRUE(!c.stored || flow->IsNinjaLineSet({c.laneX, 0, c.z})) << c.at.x;
    }
}

TEST_F(EnemyNinjaPlacementTest, TheTownsmanTableAtItsEdges) {
    const CellCase cases[] = {
        {{-2, 0, -1}, false, 0, 0},        {{-2, 0, 0}, true, -2, 0},
        {{-2, 0, 63.99f}, true, -2, 63},   {{-2, 0, 64}, true, -2, 64},
        {{-2, 0, 319.99f}, true, -2, 319}, {{-2, 0, 320}, false, 0, 0},
        {{-2, 0, 322}, false, 0, 0},       {{-14, 0, 10}, true, -10, 10},
        {{-8.01f, 0, 10}, true, -10, 10},  {{-8, 0, 10}, true, -6, 10},
        {{0, 0, 10}, true, 2, 10},         {{14, 0, 10}, true, 10, 10},
    };
    for (const CellCase& c : cases) {
        flow->ClearLineSetTables();
        flow->ChouninLineSetFlag(c.at, true);
        EXPECT_EQ(ChouninCells(), c.stored ? 1 : 0) << c.at.x << " " << c.at.z;
        EXPECT_TRUE(!c.stored || flow->IsChouninLineSet({c.laneX, 0, c.z})) << c.at.x;
    }
}

TEST_F(EnemyNinjaPlacementTest, ATownsmanPastTheCourseEndLeavesAnotherTownsmansMarkAlone) {
    flow->ChouninLineSetFlag({2, 0, 258}, true);
    // 322 held at the last place would be step 2 of place 4: z = 258.
    flow->ChouninLineSetFlag({2, 0, 322}, false);
    EXPECT_TRUE(flow->IsChouninLineSet({2, 0, 258}));
    flow->ChouninLineSetFlag({2, 0, 322}, true);
    EXPECT_EQ(ChouninCells(), 1);
}

TEST_F(EnemyNinjaPlacementTest, AFreeStreetSpotIsUsedAndMarked) {
    Street(-2, 0, 64);
    EnemyNinja* n = Settle({-2, 0, 16});
    EXPECT_EQ(Pos(n), glm::vec3(-2, 0, 16));
    EXPECT_FALSE(n->IsPlacementMode());
    EXPECT_TRUE(flow->IsNinjaLineSet({-2, 0, 16}));
    EXPECT_EQ(NinjaCells(), 1);
    // Told again, it stays: the flag is already cleared.
    n->transform().SetPosition({-2, 0, 40});
    n->PlacementOnStart();
    EXPECT_EQ(Pos(n), glm::vec3(-2, 0, 40));
    EXPECT_EQ(NinjaCells(), 1);
}

TEST_F(EnemyNinjaPlacementTest, TwoNinjaCreatedAtOneSpotTakeTwoCells) {
    const EnemyNinja* a = Settle({-2, 0, 16});
    const EnemyNinja* b = Settle({-2, 0, 16});
    const EnemyNinja* c = Settle({-2, 0, 16}, true);
    EXPECT_EQ(Pos(a), glm::vec3(-2, 0, 16));
    EXPECT_EQ(Pos(b), glm::vec3(2, 0, 16));
    EXPECT_EQ(Pos(c), glm::vec3(-6, 0, 16));
}

TEST_F(EnemyNinjaPlacementTest, ARaisedFloorTooShortBehindMovesTheSearchOnInItsLane) {
    Raised(1, 2, 16, 30);
    Raised(2, -6, 20, 40);
    // At z = 16 the roof does not reach a unit behind; at 18 it does.
    EXPECT_EQ(Pos(Settle({2, 0, 16})), glm::vec3(2, 3, 18));
    // Level two from its start at 20: 22 is the first spot with roof on both sides.
    EXPECT_EQ(Pos(Settle({-6, 0, 20})), glm::vec3(-6, 6, 22));
}

TEST_F(EnemyNinjaPlacementTest, ASpotOverAPickupIsNeverUsed) {
    ItemSpot("ItemHook", {2, 1, 20});
    engine::LogCapture log;
    EXPECT_EQ(Pos(Settle({2, 0, 20})), glm::vec3(6, 0, 20));
    EXPECT_TRUE(log.Contains("Hit Item!PosX:2PosZ:20"));
    EXPECT_EQ(Pos(Settle({2, 0, 20}, true)), glm::vec3(-2, 0, 20));
}

TEST_F(EnemyNinjaPlacementTest, ABridgeOverWaterCarriesTheNinjaAtHeightOne) {
    // Under the bridge the canal bed crosses the row below ground; the boards are layer 14.
    Box("Untagged", kWall, {0, -1.5f, 10}, {4, -0.8f, 30}, "CanalBed");
    Bridge(2, 10, 30);
    EXPECT_EQ(Pos(Settle({2, 0, 20})), glm::vec3(2, 1, 20));
}

TEST_F(EnemyNinjaPlacementTest, WaterAndWallsSendTheSearchToTheNextLane) {
    // The canal's bed crosses these rows below ground; the other lanes have street over it.
    Box("Untagged", kWall, {0, -1.5f, 10}, {4, -0.8f, 30}, "CanalBed");
    Water(2, 10, 30);
    for (float x : {-6.0f, -2.0f, 6.0f, 10.0f})
        Street(x, 0, 64);
    // No street under a wall, as the course lays them.
    Street(-10, 0, 19);
    Street(-10, 21, 64);
    engine::LogCapture log;
    EXPECT_EQ(Pos(Settle({2, 0, 20})), glm::vec3(6, 0, 20));
    EXPECT_TRUE(log.Contains("Hit InvalidEnemy!PosX:2PosZ:20"));
    // With the reverse flag, an unusable x = -10 tries x = 10 two units on.
    Box("Wall", kWall, {-12, 0, 19}, {-8, 4.5f, 21}, "Wall");
    EXPECT_EQ(Pos(Settle({-10, 0, 20}, true)), glm::vec3(10, 0, 22));
}

TEST_F(EnemyNinjaPlacementTest, TheBlueNinjaHidesInTheFirstFreeWaterOfItsBlock) {
    Water(2, 19, 25);
    EnemyNinja* a = Settle({-10, 0, 20}, false, true);
    EnemyNinja* b = Settle({-10, 0, 20}, false, true);
    EXPECT_EQ(Pos(a), glm::vec3(2, -2.5f, 20));
    // The next cell of the same water, one pass over the lanes later.
    EXPECT_EQ(Pos(b), glm::vec3(2, -2.5f, 22));
    EXPECT_TRUE(flow->IsNinjaLineSet({2, 0, 22}));
}

TEST_F(EnemyNinjaPlacementTest, TheBlueNinjasSearchWrapsAtTheBlockEndNotPastIt) {
    struct Case {
        glm::vec3 at;
        float ownWaterX, ownWaterZ;  // one cell of water in the ninja's own block
        float nextWaterZ;            // water just past the block end, in lane x = -10
        const char* why;
    };
    const Case cases[] = {
        {{10, 0, 62}, -2, 0, 64, "the next block's first row is not this block's"},
        {{10, 0, 318}, 6, 256, 320, "nor is z = 320 at the last place"},
    };
    for (const Case& c : cases) {
        Water(-10, c.nextWaterZ - 0.5f, c.nextWaterZ + 1.5f);
        Water(c.ownWaterX, c.ownWaterZ - 0.5f, c.ownWaterZ + 0.5f);
        const EnemyNinja* n = Settle(c.at, false, true);
        EXPECT_EQ(Pos(n), glm::vec3(c.ownWaterX, -2.5f, c.ownWaterZ)) << c.why;
    }
}

TEST_F(EnemyNinjaPlacementTest, TheBlueNinjaGivesUpAfterOnePassAndStaysWhereItWasCreated) {
    // One cell of water and more blue ninja than it holds, as a stage-3 water block gets from
    // lap index 9 on: the others search the whole block once each and stop.
    Water(2, 19.5f, 20.5f);
    engine::LogCapture log;
    const EnemyNinja* first = Settle({-10, 0, 20}, false, true);
    EXPECT_EQ(Pos(first), glm::vec3(2, -2.5f, 20));
    for (int i = 0; i < 6; ++i) {
        const EnemyNinja* n = Settle({-6, 0, 30}, false, true);
        EXPECT_EQ(Pos(n), glm::vec3(-6, -2.5f, 30));
        EXPECT_FALSE(n->IsPlacementMode());
    }
    EXPECT_EQ(log.Count("EnemyNinja.PlacementAo: no free water"), 6);
}

TEST_F(EnemyNinjaPlacementTest, ANinjaStillToSettleDoesSoInItsFirstFrameAndNothingElse) {
    Target({-2, 0, 10});
    EnemyNinja* n = MakeEnemyNinja({-2, 0, 16});
    n->transform().SetPosition({-2, 0, 16});
    ASSERT_TRUE(n->IsPlacementMode());
    Frames(1, kDt);
    EXPECT_FALSE(n->IsPlacementMode());
    EXPECT_TRUE(flow->IsNinjaLineSet({-2, 0, 16}));
    EXPECT_EQ(n->moveChance, 0);
}

}  // namespace
