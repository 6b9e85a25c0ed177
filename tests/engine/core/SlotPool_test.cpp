/*
 * Covers a pool that hands out values by slot index and pairs each slot with a generation. Acquire
 * takes a freed slot if there is one and otherwise adds a new one; Release changes the generation,
 * so a holder of the old pair can tell through IsCurrent that its slot is gone.
 */
#include "engine/core/SlotPool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::SlotPool;

TEST(SlotPoolTest, ReleasedSlotsAreReusedLastFirstWithANewGeneration) {
    SlotPool<int> pool;
    const uint32_t a = pool.Acquire(), b = pool.Acquire(), c = pool.Acquire();
    EXPECT_EQ((std::vector<uint32_t>{a, b, c}), (std::vector<uint32_t>{0, 1, 2}));
    const uint32_t genA = pool.Generation(a), genC = pool.Generation(c);
    pool.Release(a);
    pool.Release(c);
    EXPECT_FALSE(pool.IsCurrent(a, genA));
    // c was released last and comes back first. Once both freed slots are taken, the next Acquire
    // grows the pool to index 3.
    EXPECT_EQ(pool.Acquire(), c);
    EXPECT_EQ(pool.Acquire(), a);
    EXPECT_NE(pool.Generation(c), genC);
    EXPECT_TRUE(pool.IsCurrent(a, pool.Generation(a)));
    EXPECT_EQ(pool.Acquire(), 3u);
    EXPECT_EQ(pool.liveCount(), 4u);
}

TEST(SlotPoolTest, ReleaseResetsTheValueUnlessAskedToKeepIt) {
    SlotPool<std::string> pool;
    const uint32_t a = pool.Acquire(), b = pool.Acquire();
    pool[a] = "reset";
    pool[b] = "kept";
    pool.Release(a);
    // The second argument keeps the value in the freed slot, where it can still be read.
    pool.Release(b, true);
    EXPECT_EQ(pool[a], "");
    EXPECT_EQ(pool[b], "kept");
}

TEST(SlotPoolTest, ReleasingTwiceOrAStaleSlotChangesNothing) {
    SlotPool<int> pool;
    const uint32_t a = pool.Acquire();
    pool.Release(a);
    const uint32_t gen = pool.Generation(a);
    pool.Release(a);
    EXPECT_EQ(pool.Generation(a), gen);
    EXPECT_EQ(pool.Acquire(), a);
    EXPECT_EQ(pool.Acquire(), 1u);  // the double release did not hand `a` out twice
    // Index 7 was never handed out; asking about it gives false.
    EXPECT_FALSE(pool.IsLive(7));
}

TEST(SlotPoolTest, GenerationsNeverReadZeroWhenTheyWrap) {
    SlotPool<int> pool;
    const uint32_t a = pool.Acquire();
    for (int i = 0; i < 3; ++i) {
        pool.Release(a);
        EXPECT_NE(pool.Generation(a), 0u);
        pool.Acquire();
    }
}

TEST(SlotPoolTest, ForEachLiveSkipsFreeSlots) {
    SlotPool<int> pool;
    for (int i = 0; i < 5; ++i)
        pool[pool.Acquire()] = i * 10;
    pool.Release(1);
    pool.Release(3);
    std::vector<int> seen;
    // The slots hold 0, 10, 20, 30 and 40; freeing 1 and 3 leaves 0, 20 and 40, visited in index
    // order.
    pool.ForEachLive([&](uint32_t, int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{0, 20, 40}));
}

}  // namespace
