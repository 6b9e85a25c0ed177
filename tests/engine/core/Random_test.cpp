// The shared generator's draws: integers in [a, b), floats in [a, b], reproducible by seed.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

namespace {

// With 2000 draws over five values, a value that can be drawn is practically certain to turn up,
// so a set of exactly 5 shows that -2 and 2 are both reached.
TEST(Random, IntegerDrawsCoverTheHalfOpenRangeOnly) {
    engine::Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = engine::Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty range and a reversed one both give back the first argument.
    EXPECT_EQ(engine::Random::Range(4, 4), 4);
    EXPECT_EQ(engine::Random::Range(5, 1), 5);
}

TEST(Random, FloatDrawsStayInTheClosedRange) {
    engine::Random::Seed(9);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = engine::Random::Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The chance that 20000 uniform draws all miss the lowest thousandth is about e^-20, so the
    // bound does not depend on a lucky seed.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    engine::Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 10; ++i)
        a.push_back(engine::Random::Range(0, 1000));
    engine::Random::Seed(42);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(engine::Random::Range(0, 1000), a[static_cast<size_t>(i)]);
}

}  // namespace
