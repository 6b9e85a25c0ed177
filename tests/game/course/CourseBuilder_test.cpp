// The four course builders: the block table, the laid course, the pickups at distinct markers,
// the debug block, and content that breaks the marker limits.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Platform.h"
#include "game/course/DebugStageBase.h"
#include "game/course/ST01Manager.h"
#include "game/course/ST02Manager.h"
#include "game/course/ST03Manager.h"
#include "game/course/ST04Manager.h"
#include "game/stage/StageFixture.h"

namespace {

using edo::BlockCourseBuilder;
using edo::DebugStageBase;
using engine::GameObject;

// One marker layout per group; markers sit at distinct local positions inside the block.
struct Layout {
    // Four movement markers cover the most tools the pickup test accepts in a block (stage 3), and
    // three recovery markers cover two rice balls and one provision, so the default layout has
    // room for a full draw.
    int moveMarkers = 4;
    int recoverMarkers = 3;
    // -1 equals no block number from 0 to 9, so by default all ten blocks are made.
    int missingBlock = -1;  // a block number left out of the content
};

class CourseBuilderTest : public edo::test::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        // The chosen debug block is static state that outlives a fixture. It is cleared on both
        // sides of a test, since a test may end with a block still chosen and that choice would
        // lead the next course.
        DebugStageBase::ResetChoiceForTesting();
    }
    void TearDown() override {
        DebugStageBase::ResetChoiceForTesting();
        StageTest::TearDown();
    }

    // Every marker of a group has its own z, so a pickup's z tells which marker it took.
    static glm::vec3 MarkerOffset(int group, int i) {
        // x cycles through six values from -10 to 10, y is the group number, and z grows by 0.25
        // from 1. Marker 7 of group 2 is at (-6, 2, 2.75). Even marker 129 has z 33.25, well
        // inside the 64 units of a block, so a place can be read back from z.
        return {static_cast<float>(i % 6) * 4.0f - 10.0f, static_cast<float>(group),
                static_cast<float>(i) * 0.25f + 1.0f};
    }

    // The builder of `stage` with ten blocks (one may be left out), started next frame.
    BlockCourseBuilder* MakeBuilder(int stage, const Layout& layout = {}) {
        GameObject* root = world().CreateGameObject(fmt::format("ST{:02d}", stage));
        // The root is switched on only after the blocks and markers are in place, so the builder
        // is never active with half of its content.
        root->SetActive(false);
        BlockCourseBuilder* b = nullptr;
        switch (stage) {
            case 1:
                b = root->AddComponent<edo::ST01Manager>();
                break;
            case 2:
                b = root->AddComponent<edo::ST02Manager>();
                break;
            case 3:
                b = root->AddComponent<edo::ST03Manager>();
                break;
            default:
                b = root->AddComponent<edo::ST04Manager>();
                break;
        }
        for (int n = 0; n < 10; ++n) {
            if (n == layout.missingBlock) continue;
            GameObject* block = Child(root, fmt::format("St{:02d}_bl{:02d}", stage, n));
            // Blocks start below the course and spread out backwards. Even block 0 at place 0 has
            // to be moved up by 50, so the position checks cannot pass on a block the builder
            // never touched.
            block->transform().SetLocalPosition({0, -50, -100.0f * static_cast<float>(n)});
            GameObject* move = Child(block, "MoveItem");
            for (int i = 0; i < layout.moveMarkers; ++i)
                Child(move, "m")->transform().SetLocalPosition(MarkerOffset(1, i));
            GameObject* recover = Child(block, "RecoverItem");
            for (int i = 0; i < layout.recoverMarkers; ++i)
                Child(recover, "r")->transform().SetLocalPosition(MarkerOffset(2, i));
        }
        root->SetActive(true);
        return b;
    }
    GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = world().CreateGameObject(name);
        go->transform().SetParent(&parent->transform(), false);
        return go;
    }
    // Looks the block up by its name, made of the builder's own prefix and a two-digit number.
    // Hidden blocks must be found too, because the tests ask for all ten; a block that was left
    // out gives null.
    GameObject* Block(BlockCourseBuilder* b, int number) {
        engine::Transform* t =
            b->transform().Find(fmt::format("{}{:02d}", b->Values().blockPrefix, number));
        return t ? t->gameObject() : nullptr;
    }

    // Builds the course of `stage` with `seed` in one frame (the builder, then the controller).
    BlockCourseBuilder* Assemble(int stage, uint64_t seed, const Layout& layout = {}) {
        MakeStage();
        BlockCourseBuilder* b = MakeBuilder(stage, layout);
        // Seeded after the stage and the content are made and just before the frame that runs the
        // builder, so nothing drawn during the setup can shift the builder's sequence.
        engine::Random::Seed(seed);
        Frames(1);
        return b;
    }

    // The block place (0..4) a laid pickup lies in.
    static int PlaceOf(const GameObject* go) {
        // Blocks are laid 64 apart and marker offsets stay below 64, so the division drops the
        // offset: a pickup at z 129.75 is 1.75 into place 2.
        return static_cast<int>(go->transform().position().z / 64.0f);
    }
};

constexpr uint64_t kSeeds[] = {1, 2, 3, 7, 11, 42, 99, 1234, 5555, 90210};

// Runs every stage with every seed in one world, checking the table against what is really active
// and where it stands.
TEST_F(CourseBuilderTest, FiveDistinctBlocksAreLaidEndToEndAndTheRestHidden) {
    for (int stage = 1; stage <= 4; ++stage)
        for (uint64_t seed : kSeeds) {
            SCOPED_TRACE(fmt::format("stage {} seed {}", stage, seed));
            BlockCourseBuilder* b = Assemble(stage, seed);
            const auto& table = b->BlockTable();
            // A set drops repeats, so five entries in it mean five different blocks.
            std::set<int> laid(table.begin(), table.begin() + 5);
            EXPECT_EQ(laid.size(), 5u);
            // Entries past the fifth stay 0, which is also a real block number. Only the first
            // five therefore say what is laid.
            for (int k = 5; k < 10; ++k)
                EXPECT_EQ(table[static_cast<size_t>(k)], 0) << "entry " << k;
            for (int n = 0; n < 10; ++n) {
                GameObject* block = Block(b, n);
                ASSERT_NE(block, nullptr);
                EXPECT_EQ(block->activeSelf(), laid.count(n) == 1) << "block " << n;
            }
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(Block(b, table[static_cast<size_t>(k)])->transform().position(),
                          glm::vec3(0, 0, 64.0f * static_cast<float>(k)));
            EXPECT_EQ(game->NextSceneName(), fmt::format("St{:02d}", stage));
            EXPECT_EQ(game->NowStage(), stage);
            // All forty rounds share one world. The builder, the flow object and the pickups are
            // removed before the next round, or the tag lookups would return pickups from earlier
            // courses as well.
            world().Destroy(b->gameObject());
            world().Destroy(flow->gameObject());
            for (auto& tag :
                 {"ItemHurosiki", "ItemHook", "ItemMizugumo", "ItemOnigiri", "ItemHyorou"})
                for (GameObject* go : Tagged(tag))
                    world().Destroy(go);
            Frames(1);
        }
}

// Repeats the draw by hand from the same seed and expects the same five blocks in the same order.
// This holds only while the builder draws its table before anything else; an extra draw ahead of
// it would shift every number.
TEST_F(CourseBuilderTest, TheBlockTableIsDrawnFromTheSharedGenerator) {
    for (uint64_t seed : kSeeds) {
        engine::Random::Seed(seed);
        std::vector<int> expected;
        while (expected.size() < 5) {
            int d = engine::Random::Range(0, 10);
            // A repeated number is thrown away but still uses up a draw: 4, 4, 7 adds 4 and 7 and
            // costs three draws.
            if (std::find(expected.begin(), expected.end(), d) == expected.end())
                expected.push_back(d);
        }
        // Assemble seeds the generator again, so the draws made above do not count against the
        // builder. The cast holds because stage 3 is built with an ST03Manager.
        auto* b = static_cast<edo::ST03Manager*>(Assemble(3, seed));
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(b->GetBlockTblNum(k), expected[static_cast<size_t>(k)]) << seed;
        for (int k = 5; k < 10; ++k)
            EXPECT_EQ(b->GetBlockTblNum(k), 0);
        world().Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(CourseBuilderTest, PickupsTakeDistinctMarkersAndTheMarkersGo) {
    for (int stage = 1; stage <= 4; ++stage)
        for (uint64_t seed : kSeeds) {
            SCOPED_TRACE(fmt::format("stage {} seed {}", stage, seed));
            BlockCourseBuilder* b = Assemble(stage, seed);
            // Counts per block place, so the limits below apply to each block and not to the whole
            // course.
            std::array<int, 5> tools{}, shoes{}, riceBalls{}, provisions{};
            std::set<std::tuple<float, float, float>> spots;
            size_t pickups = 0;
            for (const char* tag :
                 {"ItemHurosiki", "ItemHook", "ItemMizugumo", "ItemOnigiri", "ItemHyorou"})
                for (GameObject* go : Tagged(tag)) {
                    const glm::vec3 p = go->transform().position();
                    spots.insert({p.x, p.y, p.z});
                    ++pickups;
                    const int place = PlaceOf(go);
                    ASSERT_GE(place, 0);
                    ASSERT_LT(place, 5);
                    const std::string t = tag;
                    // Each pickup stands on a marker of its own group in its block.
                    const float group = (t == "ItemOnigiri" || t == "ItemHyorou") ? 2.0f : 1.0f;
                    // Laid blocks stand at y 0, so the world height of a pickup is its marker's
                    // own y: 1 under MoveItem, 2 under RecoverItem.
                    EXPECT_FLOAT_EQ(p.y, group) << tag;
                    if (group == 1.0f) ++tools[static_cast<size_t>(place)];
                    if (t == "ItemMizugumo") ++shoes[static_cast<size_t>(place)];
                    if (t == "ItemOnigiri") ++riceBalls[static_cast<size_t>(place)];
                    if (t == "ItemHyorou") ++provisions[static_cast<size_t>(place)];
                }
            EXPECT_EQ(spots.size(), pickups) << "no two pickups share a marker";
            for (int k = 0; k < 5; ++k) {
                // Stage 3 has its own limits: up to four tools in a block, of which one or two are
                // ItemMizugumo. The other stages allow three tools, with at most one ItemMizugumo
                // and possibly none.
                EXPECT_LE(tools[static_cast<size_t>(k)], stage == 3 ? 4 : 3);
                EXPECT_LE(shoes[static_cast<size_t>(k)], stage == 3 ? 2 : 1);
                if (stage == 3) {
                    EXPECT_GE(shoes[static_cast<size_t>(k)], 1) << "place " << k;
                }
                EXPECT_GE(riceBalls[static_cast<size_t>(k)], 1);
                EXPECT_LE(riceBalls[static_cast<size_t>(k)], 2);
                EXPECT_LE(provisions[static_cast<size_t>(k)], 1);
            }
            // Every pickup except ItemHyorou must have a copy in itemRestore, so the expected
            // number is the total less that tag.
            size_t restorable = pickups - static_cast<size_t>(Tagged("ItemHyorou").size());
            EXPECT_EQ(itemRestore->copies.size(), restorable) << "provisions keep no copy";
            for (int k = 0; k < 5; ++k) {
                GameObject* block = Block(b, b->BlockTable()[static_cast<size_t>(k)]);
                EXPECT_EQ(block->transform().Find("MoveItem")->children().size(), 0u);
                EXPECT_EQ(block->transform().Find("RecoverItem")->children().size(), 0u);
            }
            world().Destroy(b->gameObject());
            world().Destroy(flow->gameObject());
            for (const char* tag :
                 {"ItemHurosiki", "ItemHook", "ItemMizugumo", "ItemOnigiri", "ItemHyorou"})
                for (GameObject* go : Tagged(tag))
                    world().Destroy(go);
            Frames(1);
        }
}

TEST_F(CourseBuilderTest, TheDebugBlockLeadsInADebugBuildOnly) {
    // Choosing a block asks for the stage's scene; that load is not part of this fixture.
    DebugStageBase::ChooseBlock(2, 7);
    engine::SceneManager::Reset();
    ASSERT_EQ(DebugStageBase::CallBlock(), 7);
    for (uint64_t seed : kSeeds) {
        // The block was chosen with 2 as the first argument, yet it has to lead in stages 1 and 4
        // as well.
        for (int stage : {1, 4}) {
            engine::Platform::SetDebugBuild(true);
            const auto& forced = Assemble(stage, seed)->BlockTable();
            EXPECT_EQ(forced[0], 7) << seed;
            // The forced block must not be drawn a second time among the other four.
            std::set<int> laid(forced.begin(), forced.begin() + 5);
            EXPECT_EQ(laid.size(), 5u);

            engine::Platform::SetDebugBuild(false);
            EXPECT_EQ(BlockCourseBuilder::ForcedBlock(), -1);
            // Taken by value, unlike the reference above, because it is compared after another
            // course has been assembled.
            const auto release = Assemble(stage, seed)->BlockTable();
            // The same seed is run again with the choice cleared. Equal tables show that outside a
            // debug build a pending choice neither changes the blocks nor uses up a draw.
            DebugStageBase::ResetChoiceForTesting();
            const auto unforced = Assemble(stage, seed)->BlockTable();
            EXPECT_EQ(release, unforced) << "a release build draws as if nothing was chosen";
            // The choice was cleared for the comparison, so it is made again for the next stage
            // and seed.
            DebugStageBase::ChooseBlock(2, 7);
            engine::SceneManager::Reset();
        }
    }
}

TEST_F(CourseBuilderTest, TooFewMarkersPlaceWhatFitsAndSkipTheRest) {
    // The order matters: nothing is destroyed between rounds, so the checks for no pickups at all
    // hold only while the round without markers comes first.
    for (int markers : {0, 1}) {
        engine::LogCapture log;
        int leftOut = 0;
        for (uint64_t seed : kSeeds) {
            Assemble(3, seed, Layout{markers, markers, -1});
            leftOut += log.Count("are left out");
        }
        EXPECT_GT(leftOut, 0) << markers;
        // Pickups of all ten seeds pile up in the world. With one marker per group the bound is 5
        // blocks * 1 marker * 10 seeds = 50; with none it is 0.
        EXPECT_LE(Tagged("ItemOnigiri").size() + Tagged("ItemHyorou").size(),
                  static_cast<size_t>(5 * markers * 10));
        if (markers == 0) {
            EXPECT_TRUE(Tagged("ItemMizugumo").empty());
            EXPECT_TRUE(Tagged("ItemOnigiri").empty());
        }
    }
}

TEST_F(CourseBuilderTest, OnlyTheFirst128MarkersOfAGroupAreUsedAndAllGo) {
    engine::LogCapture log;
    // 130 markers are two more than the limit, numbers 128 and 129.
    BlockCourseBuilder* b = Assemble(3, 5, Layout{130, 3, -1});
    EXPECT_TRUE(log.Contains("the first 128 are used"));
    // Markers 128 and 129 lie beyond every earlier one along z.
    const float lastUsedZ = MarkerOffset(1, 127).z;
    for (const char* tag : {"ItemHurosiki", "ItemHook", "ItemMizugumo"})
        for (GameObject* go : Tagged(tag)) {
            // Taking off the start of the block leaves the marker's own z. Marker 127 is at 32.75
            // and marker 128 at 33, so the small tolerance cannot let an unused marker through.
            const float offset = go->transform().position().z - 64.0f * PlaceOf(go);
            EXPECT_LE(offset, lastUsedZ + 1e-3f) << tag;
        }
    // The two markers beyond the limit must be removed along with the used ones.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Block(b, b->BlockTable()[static_cast<size_t>(k)])
                      ->transform()
                      .Find("MoveItem")
                      ->children()
                      .size(),
                  0u);
}

TEST_F(CourseBuilderTest, AMissingBlockIsSkippedAndLogged) {
    for (uint64_t seed : kSeeds) {
        MakeStage();
        engine::Random::Seed(seed);
        engine::LogCapture log;
        BlockCourseBuilder* b = MakeBuilder(1, Layout{4, 3, 3});
        Frames(1);
        const auto& t = b->BlockTable();
        // The table still lists block 3 when it is drawn, though the content lacks it. Only the
        // first five entries are searched, as the rest are unused.
        const bool drawn = std::find(t.begin(), t.begin() + 5, 3) != t.begin() + 5;
        EXPECT_EQ(log.Contains("St01_bl03 of place"), drawn) << seed;
        std::set<int> places;
        for (GameObject* go : Tagged("ItemOnigiri"))
            places.insert(PlaceOf(go));
        // Each laid block gets at least one rice ball, so the number of different places holding
        // one is the number of blocks filled: four when block 3 was drawn, five when it was not.
        EXPECT_EQ(places.size(), drawn ? 4u : 5u) << "the other blocks are filled";
        world().Destroy(b->gameObject());
        world().Destroy(flow->gameObject());
        // Only rice balls are counted in this test, so only they have to be cleared before the
        // next seed.
        for (GameObject* go : Tagged("ItemOnigiri"))
            world().Destroy(go);
        Frames(1);
    }
}

}  // namespace
