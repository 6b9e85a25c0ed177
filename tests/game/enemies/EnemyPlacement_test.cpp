// The lap's enemy placement: the count formulas at their bounds with the draws forced low and
// high, the limits per stage and block, where along a block and in which half of the street
// each enemy is created, the townsman templates, and a whole lap placed from the stage flow's
// templates with the restore copies taken after each enemy settled.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "game/enemies/EnemyNinja.h"
#include "game/enemies/EnemyPlacement.h"
#include "game/stage/StageFixture.h"

namespace {

using edo::EnemyPlacement;
using P = EnemyPlacement;

// Every draw at the bottom of its range: each percent draw counts 1.
struct LowDice : P::Dice {
    int Range(int a, int) override { return a; }
};
// Every draw at the top of its range: no percent draw counts.
struct HighDice : P::Dice {
    int Range(int, int b) override { return b - 1; }
};
// Draws taken from a script, in order; then the bottom of the range.
struct ScriptDice : P::Dice {
    std::deque<int> next;
    int Range(int a, int b) override {
        if (next.empty()) return a;
        const int v = next.front();
        next.pop_front();
        EXPECT_GE(v, a);
        EXPECT_LT(v, b);
        return v;
    }
};

struct Bounds {
    int low, high;  // with every draw counting 1, and with none counting
};
struct FormulaCase {
    int r;
    Bounds a, b, c, d, f, e7, e2, e3;
};

TEST(EnemyPlacementCountsTest, TheFormulasAtTheirBounds) {
    const FormulaCase cases[] = {
        {0, {3, 1}, {2, 1}, {1, 0}, {2, 0}, {1, 0}, {8, 7}, {3, 2}, {4, 3}},
        {1, {3, 2}, {3, 1}, {1, 0}, {0, 0}, {2, 1}, {8, 6}, {3, 1}, {4, 2}},
        {2, {4, 3}, {3, 2}, {2, 1}, {3, 1}, {2, 1}, {7, 6}, {2, 1}, {3, 2}},
        {3, {5, 3}, {4, 3}, {2, 1}, {2, 1}, {3, 2}, {7, 5}, {2, 0}, {3, 1}},
        {4, {5, 4}, {5, 3}, {3, 2}, {3, 2}, {3, 2}, {6, 5}, {1, 0}, {2, 1}},
        {5, {6, 5}, {5, 4}, {3, 2}, {3, 2}, {4, 3}, {6, 4}, {1, 0}, {2, 0}},
        {8, {8, 7}, {7, 6}, {5, 4}, {6, 4}, {5, 4}, {4, 3}, {0, 0}, {0, 0}},
        {9, {9, 7}, {8, 7}, {5, 4}, {5, 4}, {6, 5}, {4, 2}, {0, 0}, {0, 0}},
        {10, {9, 8}, {9, 7}, {6, 5}, {6, 5}, {6, 5}, {3, 2}, {0, 0}, {0, 0}},
        {11, {10, 9}, {9, 8}, {6, 5}, {6, 5}, {7, 6}, {3, 1}, {0, 0}, {0, 0}},
        {13, {11, 10}, {11, 9}, {7, 6}, {6, 6}, {8, 7}, {2, 0}, {0, 0}, {0, 0}},
        {14, {12, 11}, {11, 10}, {8, 7}, {9, 7}, {8, 7}, {1, 0}, {0, 0}, {0, 0}},
        {15, {13, 11}, {12, 11}, {8, 7}, {8, 7}, {9, 8}, {1, 0}, {0, 0}, {0, 0}},
        {16, {13, 12}, {13, 11}, {9, 8}, {9, 8}, {9, 8}, {0, 0}, {0, 0}, {0, 0}},
        {98, {68, 67}, {67, 66}, {50, 49}, {51, 49}, {50, 49}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const FormulaCase& c : cases) {
        LowDice lo;
        HighDice hi;
        SCOPED_TRACE("lap index " + std::to_string(c.r));
        EXPECT_EQ(P::CountA(c.r, lo), c.a.low);
        EXPECT_EQ(P::CountA(c.r, hi), c.a.high);
        EXPECT_EQ(P::CountB(c.r, lo), c.b.low);
        EXPECT_EQ(P::CountB(c.r, hi), c.b.high);
        EXPECT_EQ(P::CountC(c.r, lo), c.c.low);
        EXPECT_EQ(P::CountC(c.r, hi), c.c.high);
        EXPECT_EQ(P::CountD(c.r, lo), c.d.low);
        EXPECT_EQ(P::CountD(c.r, hi), c.d.high);
        EXPECT_EQ(P::CountF(c.r, lo), c.f.low);
        EXPECT_EQ(P::CountF(c.r, hi), c.f.high);
        EXPECT_EQ(P::CountE(7, c.r, lo), c.e7.low);
        EXPECT_EQ(P::CountE(7, c.r, hi), c.e7.high);
        EXPECT_EQ(P::CountE(2, c.r, lo), c.e2.low);
        EXPECT_EQ(P::CountE(2, c.r, hi), c.e2.high);
        EXPECT_EQ(P::CountE(3, c.r, lo), c.e3.low);
        EXPECT_EQ(P::CountE(3, c.r, hi), c.e3.high);
    }
}

TEST(EnemyPlacementCountsTest, APercentDrawCountsBelowItsThreshold) {
    ScriptDice d;
    d.next = {74, 75, 49, 50, 0, 99};
    EXPECT_EQ(P::Chance(d, 75), 1);
    EXPECT_EQ(P::Chance(d, 75), 0);
    EXPECT_EQ(P::Chance(d, 50), 1);
    EXPECT_EQ(P::Chance(d, 50), 0);
    EXPECT_EQ(P::Chance(d, 50), 1);
    EXPECT_EQ(P::Chance(d, 75), 0);
}

struct LimitCase {
    const char* scene;
    int block;
    int r;
    bool low;
    P::Limits expected;  // ninja, attacker, samurai, passer, blue, yellow
    const char* why;
};

TEST(EnemyPlacementCountsTest, TheLimitsPerStageAndBlock) {
    const LimitCase cases[] = {
        {"St01", -1, 0, true, {3, 3, 1, 8, 0, 0}, "stage 1 at lap 0, every draw counting"},
        {"St01", -1, 0, false, {1, 1, 0, 7, 0, 0}, "stage 1 at lap 0, no draw counting"},
        {"St01", -1, 13, false, {10, 8, 3, 0, 0, 0}, "from lap 13 stage 1 is at its caps"},
        {"St01", -1, 98, true, {10, 8, 3, 0, 0, 0}, "and stays there"},
        {"Tutorial", -1, 0, true, {3, 3, 1, 8, 0, 0}, "the tutorial uses the last row"},
        {"St02", -1, 0, true, {3, 2, 1, 3, 0, 0}, "stage 2 at lap 0"},
        {"St02", -1, 0, false, {1, 0, 0, 2, 0, 0}, "stage 2 at lap 0, low"},
        {"St02", -1, 16, false, {12, 3, 4, 0, 0, 0}, "stage 2 at its caps from lap 16"},
        {"St02", -1, 15, false, {11, 3, 4, 0, 0, 0}, "one ninja short at lap 15"},
        {"St03", 5, 0, true, {2, 2, 1, 0, 2, 0}, "a water block of stage 3"},
        {"St03", 5, 0, false, {1, 1, 0, 0, 1, 0}, "a water block of stage 3, low"},
        {"St03", 9, 98, true, {5, 4, 3, 0, 7, 0}, "water block caps"},
        {"St03", 4, 0, true, {3, 3, 1, 8, 0, 0}, "block 4 of stage 3 has no water"},
        {"St03", 8, 0, false, {1, 1, 0, 7, 0, 0}, "nor has block 8"},
        {"St03", 2, 0, true, {3, 3, 1, 8, 0, 0}, "nor the blocks below 3"},
        {"St04", -1, 0, true, {2, 3, 1, 4, 0, 2}, "stage 4: yellow ninja from the first lap"},
        {"St04", -1, 0, false, {1, 1, 0, 3, 0, 1}, "stage 4, low"},
        {"St04", -1, 98, false, {4, 4, 2, 0, 0, 6}, "stage 4 caps"},
    };
    for (const LimitCase& c : cases) {
        LowDice lo;
        HighDice hi;
        P::Dice& dice = c.low ? static_cast<P::Dice&>(lo) : hi;
        const P::Limits n = P::BlockLimits(c.scene, c.block, c.r, dice);
        EXPECT_EQ(n, c.expected) << c.why;
    }
}

TEST(EnemyPlacementCountsTest, TheFormulasOfARowDrawInTheirOrder) {
    // Stage 3's water row: B, B, B, C. Each B at lap 1 draws 75 % then 50 %, C draws 75 %.
    ScriptDice d;
    d.next = {0, 99, 99, 99, 99, 0, 0};
    const P::Limits n = P::BlockLimits("St03", 6, 1, d);
    EXPECT_EQ(n[P::Ninja], 2);     // 1 + 1 + 0
    EXPECT_EQ(n[P::Ao], 1);        // 1 + 0 + 0
    EXPECT_EQ(n[P::Attacker], 2);  // 1 + 0 + 1
    EXPECT_EQ(n[P::Samurai], 1);   // 0 + 1
    EXPECT_TRUE(d.next.empty());
}

TEST(EnemyPlacementBlockTest, EnemiesStandAtEvenOffsetsSpreadOverTheBlock) {
    struct Case {
        P::Limits limits;
        std::vector<float> z;
    };
    const Case cases[] = {
        {{3, 0, 0, 0, 0, 0}, {16, 32, 48}},
        {{4, 0, 0, 0, 0, 0}, {12, 26, 38, 52}},
        {{1, 0, 0, 0, 0, 0}, {32}},
    };
    for (const Case& c : cases) {
        ScriptDice d;
        std::vector<P::Spawn> out;
        P::PlanBlock(2, c.limits, d, out);
        ASSERT_EQ(out.size(), c.z.size());
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i].position.z, 128.0f + c.z[i]) << i;
    }
}

TEST(EnemyPlacementBlockTest, AnEmptyBlockGetsNoEnemy) {
    ScriptDice d;
    std::vector<P::Spawn> out;
    P::PlanBlock(0, P::Limits{}, d, out);
    EXPECT_TRUE(out.empty());
}

TEST(EnemyPlacementBlockTest, EachGroupAlternatesHalvesStartingLeftAndAFullKindIsDrawnAgain) {
    // Kinds drawn, each followed by its lane draw; kind 2 is refused once it is full.
    ScriptDice d;
    d.next = {0, 2,   // ninja, left lane 2 (x = -2)
              2, 1,   // samurai, left lane 1 (x = -6)
              2,      // samurai again: full, drawn again without a lane
              1, 0,   // attacker, left lane 0 (x = -10)
              0, 5,   // ninja, right lane 5 (x = 10)
              4, 1,   // blue ninja: the ninja group, back to the left (x = -6)
              3, 4,   // passer-by: the townsman group's right half (x = 6)
              0, 4};  // ninja: right again after the blue one's left (x = 6)
    const P::Limits limits{3, 1, 1, 1, 1, 0};
    std::vector<P::Spawn> out;
    P::PlanBlock(0, limits, d, out);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_TRUE(d.next.empty());
    const int kinds[] = {P::Ninja, P::Samurai, P::Attacker, P::Ninja, P::Ao, P::Passer, P::Ninja};
    const float xs[] = {-2, -6, -10, 10, -6, 6, 6};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].kind, kinds[i]) << i;
        EXPECT_EQ(out[i].position.x, xs[i]) << i;
    }
    // The refused draw placed nothing: seven enemies, seven offsets of 8 (64 / 8).
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].position.z, 8.0f * static_cast<float>(i + 1)) << i;
}

TEST(EnemyPlacementBlockTest, TheSearchDirectionOfEachKind) {
    ScriptDice d;
    d.next = {4, 0,   // blue with no ninja yet: even (0), reverse
              0, 3,   // 1st ninja: forward
              5, 0,   // yellow after one ninja: odd, forward
              0, 3,   // 2nd ninja: reverse
              2, 0,   // samurai at x = -10: forward
              2, 4,   // samurai at x = 6: reverse
              1, 0,   // 1st attacker: forward
              1, 3,   // 2nd attacker: reverse
              3, 0,   // 1st passer-by: forward (its own count)
              3, 3};  // 2nd passer-by: reverse
    const P::Limits limits{2, 2, 2, 2, 1, 1};
    std::vector<P::Spawn> out;
    P::PlanBlock(0, limits, d, out);
    ASSERT_EQ(out.size(), 10u);
    const bool expected[] = {true, false, false, true, false, true, false, true, false, true};
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i].reverse, expected[i]) << i;
    EXPECT_EQ(out[5].position.x, 6.0f);
}

TEST(EnemyPlacementBlockTest, TownsmanTemplatesFollowTheirCount) {
    using T = P::Townsman;
    const T others[] = {T::CyouninF, T::CyouninM1, T::CyouninF1,
                        T::CyouninM, T::CyouninF,  T::CyouninM1};
    const T stage2[] = {T::KoshimotoB, T::KoshimotoA, T::KoshimotoB, T::KoshimotoA};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(P::TownsmanTemplate(false, n), others[n - 1]) << n;
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(P::TownsmanTemplate(true, n), stage2[n - 1]) << n;
}

TEST(EnemyPlacementBlockTest, ADiceThatAlwaysRefusesStillEndsTheBlock) {
    LowDice lo;  // always kind 0, always lane 0
    std::vector<P::Spawn> out;
    P::PlanBlock(0, P::Limits{1, 2, 0, 0, 0, 0}, lo, out);
    EXPECT_EQ(out.size(), 3u);
}

class EnemyPlacementLapTest : public edo::test::EnemyTest {
protected:
    // A template with an enemy ninja on its root (its placement finds nothing in the way).
    engine::PrefabRef NinjaTemplate(const std::string& name, bool ao = false) {
        engine::PrefabRef ref = Template(name, "EmNinja");
        auto* n = ref.root()->AddComponent<edo::EnemyNinja>();
        n->SetIsAo(ao);
        return ref;
    }
};

TEST_F(EnemyPlacementLapTest, StageOneAtLapZeroFillsEveryBlockAndKeepsASettledCopyOfEach) {
    game->SetNextSceneName("St01");
    game->SetNowRound(0);
    flow->enemyNinja = NinjaTemplate("enemyNinja");
    for (auto* t :
         {&flow->enemyCyouninF, &flow->enemyCyouninM1, &flow->enemyCyouninF1, &flow->enemyCyouninM})
        *t = Template("Cyounin", "EmCyounin");
    flow->enemySamurai = Template("Samurai", "EmOther");
    const size_t copiesBefore = enemyRestore->copies.size();
    const int n = P::PlaceLap(*flow, enemyRestore);
    // Per block 9 to 15: 1-3 ninja, 1-3 attackers, 0-1 samurai, 7-8 passers-by.
    EXPECT_GE(n, 5 * 9);
    EXPECT_LE(n, 5 * 15);
    EXPECT_EQ(enemyRestore->copies.size(), copiesBefore + static_cast<size_t>(n));
    std::map<int, int> perBlock;
    for (engine::GameObject* go : Tagged("EmNinja")) {
        const glm::vec3 p = go->transform().position();
        auto* ninja = go->GetComponent<edo::EnemyNinja>();
        ASSERT_NE(ninja, nullptr);
        EXPECT_FALSE(ninja->IsPlacementMode());
        EXPECT_TRUE(flow->IsNinjaLineSet(p)) << p.x << " " << p.z;
        // Facing the player, turned about the vertical axis.
        EXPECT_NEAR(std::abs(go->transform().eulerAngles().y), 180.0f, 0.01f);
    }
    for (const std::string tag : {"EmNinja", "EmCyounin", "EmOther"})
        for (engine::GameObject* go : Tagged(tag)) {
            const glm::vec3 p = go->transform().position();
            ++perBlock[static_cast<int>(p.z) / 64];
        }
    ASSERT_EQ(perBlock.size(), 5u);
    for (auto [place, count] : perBlock) {
        EXPECT_GE(count, 9) << place;
        EXPECT_LE(count, 15) << place;
    }
    // The copies were taken settled: a restored ninja does not place itself again.
    for (const auto& ref : enemyRestore->copies) {
        auto* ninja = ref.Get() ? ref.Get()->GetComponent<edo::EnemyNinja>() : nullptr;
        if (ninja) {
            EXPECT_FALSE(ninja->IsPlacementMode());
        }
    }
}

TEST_F(EnemyPlacementLapTest, AMissingTemplateLeavesItsKindOutAndTheRestIsPlaced) {
    game->SetNextSceneName("St01");
    game->SetNowRound(98);
    flow->enemyNinja = NinjaTemplate("enemyNinja");
    // Lap 98 of stage 1: ten ninja per block, the only kind with a template here.
    EXPECT_EQ(P::PlaceLap(*flow, enemyRestore), 50);
    EXPECT_EQ(Tagged("EmNinja").size(), 50u);
    EXPECT_EQ(NinjaCells(), 50);
}

// The flow controller's own start-up places the lap, and a respawn brings every ninja back to
// its cell with its mark.
class EnemyPlacementStartUpTest : public edo::test::StageTest {};

TEST_F(EnemyPlacementStartUpTest, TheStartUpPlacesTheLapAndARespawnRestoresEveryMark) {
    game->SetNextSceneName("St01");
    game->SetNowRound(98);
    engine::PrefabRef ninja = Template("enemyNinja", "EmNinja");
    ninja.root()->AddComponent<edo::EnemyNinja>();
    MakeStage();
    flow->enemyNinja = ninja;
    Frames(1, kDt);
    // Ten ninja per block at lap 98 of stage 1, the only kind with a template here.
    EXPECT_EQ(Tagged("EmNinja").size(), 50u);
    EXPECT_EQ(enemyRestore->copies.size(), 50u);
    auto cells = [&] {
        int n = 0;
        for (engine::GameObject* go : Tagged("EmNinja"))
            n += flow->IsNinjaLineSet(go->transform().position()) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(cells(), 50);
    flow->Respawn();
    ASSERT_GE(FramesUntil([&] { return !flow->RespawnIsDuringExecution(); }), 0);
    Frames(1, kDt);
    EXPECT_EQ(Tagged("EmNinja").size(), 50u);
    EXPECT_EQ(cells(), 50);
}

}  // namespace
