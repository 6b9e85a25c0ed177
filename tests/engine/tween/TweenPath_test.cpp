// The curve of path tweens: it meets its points, ends exactly on the last, keeps an even pace and
// knows its direction.
#include "engine/tween/TweenPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::TweenPath;
using glm::vec3;

// Adds all points before Build, since the path is only queried once it has been built from the
// full list.
TweenPath Through(const std::vector<vec3>& points) {
    TweenPath p;
    p.Reserve(points.size());
    for (const vec3& v : points)
        p.Add(v);
    p.Build();
    return p;
}

struct Shape {
    const char* label;
    std::vector<vec3> points;
    size_t distinct;  // repeats of the point before are dropped
};
// Only a repeat of the point just before is dropped. The closed loop returns to its first point
// and still counts five, while the repeated (1, 0, 0) leaves three of four. The rebuild test takes
// the row at index 2 and needs it to have more than two points.
const Shape kShapes[] = {
    {"two points", {vec3(1, 2, 3), vec3(4, -2, 3)}, 2},
    {"a zig-zag", {vec3(0), vec3(2, 0, 2), vec3(4, 0, 0), vec3(6, 0, 2)}, 4},
    {"uneven spacing in 3D",
     {vec3(0), vec3(0.5f, 0.1f, 0), vec3(6, 3, -2), vec3(6.2f, 3, -2.5f), vec3(-4, 0, 1)},
     5},
    {"a point repeated", {vec3(0), vec3(1, 0, 0), vec3(1, 0, 0), vec3(1, 0, 1)}, 3},
    {"a closed loop", {vec3(0), vec3(3, 0, 0), vec3(3, 0, 3), vec3(0, 0, 3), vec3(0)}, 5},
};

TEST(TweenPath, PassesThroughEveryPointAndEndsExactlyOnTheLast) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.label);
        const TweenPath p = Through(s.points);
        // Asserted rather than expected, as the loop below takes its indices from this count.
        ASSERT_EQ(p.pointCount(), s.distinct);
        EXPECT_EQ(p.PointAt(0.0f), s.points.front());
        EXPECT_EQ(p.PointAt(1.0f), s.points.back());
        // Lies below any fraction, so the first point passes the strict comparison too.
        float before = -1.0f;
        for (size_t i = 0; i < p.pointCount(); ++i) {
            SCOPED_TRACE("point " + std::to_string(i));
            const float f = p.PointFraction(i);
            // Fractions must strictly rise: two equal ones would mean a segment without length.
            EXPECT_GT(f, before);
            before = f;
            const vec3 at = p.PointAt(f);
            EXPECT_LT(glm::length(at - p.point(i)), 1e-5f * p.length());
        }
        EXPECT_EQ(before, 1.0f);
    }
}

// Equal steps in the fraction must cover equal distances, however far apart the points lie. Chords
// stand in for the arc, which 500 steps cut finely enough.
TEST(TweenPath, WalksAtAnEvenPaceWhateverTheSpacing) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.label);
        const TweenPath p = Through(s.points);
        constexpr int kSteps = 500;
        const float step = p.length() / kSteps;
        float walked = 0.0f;
        vec3 prev = p.PointAt(0.0f);
        for (int i = 1; i <= kSteps; ++i) {
            const vec3 at = p.PointAt(static_cast<float>(i) / kSteps);
            const float chord = glm::length(at - prev);
            // Within a sample span the pace may drift a little; between segments it must not.
            EXPECT_NEAR(chord, step, 0.02f * step) << "step " << i;
            walked += chord;
            prev = at;
        }
        // Each step may be 2 percent off, but the sum only 0.1 percent, so small errors that lean
        // one way still show.
        EXPECT_NEAR(walked, p.length(), 1e-3f * p.length());
    }
}

TEST(TweenPath, PointsTheWayItGoesAndOvershootsAlongItsEnds) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.label);
        const TweenPath p = Through(s.points);
        // The samples run from 0.01 to 0.99, so the probes 0.001 to each side stay within the
        // path.
        for (float f = 0.01f; f < 1.0f; f += 0.07f) {
            const vec3 ahead = p.PointAt(f + 1e-3f) - p.PointAt(f - 1e-3f);
            EXPECT_GT(glm::dot(glm::normalize(p.DirectionAt(f)), glm::normalize(ahead)), 0.999f)
                << f;
        }
        // Easings that overshoot carry on straight past the ends, at the pace of the walk.
        const vec3 past = p.PointAt(1.05f) - s.points.back();
        // The two-point path is 5 long, so a fraction of 1.05 has to stand 0.25 beyond its last
        // point, straight on.
        EXPECT_GT(glm::dot(glm::normalize(past), glm::normalize(p.DirectionAt(1.0f))), 0.9999f);
        EXPECT_NEAR(glm::length(past), 0.05f * p.length(), 1e-4f * p.length());
        const vec3 before = p.PointAt(-0.05f) - s.points.front();
        // Before the start the offset points against the travel, hence a dot product near -1.
        EXPECT_LT(glm::dot(glm::normalize(before), glm::normalize(p.DirectionAt(0.0f))), -0.9999f);
        EXPECT_NEAR(glm::length(before), 0.05f * p.length(), 1e-4f * p.length());
    }
}

// The two equal points collapse into one, which leaves a path of length zero. Dividing by that
// length would give NaN, and NaN fails these equality checks.
TEST(TweenPath, APathOfOnePointStandsOnIt) {
    const TweenPath p = Through({vec3(2, 3, 4), vec3(2, 3, 4)});
    EXPECT_EQ(p.pointCount(), 1u);
    EXPECT_EQ(p.length(), 0.0f);
    for (float f : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        EXPECT_EQ(p.PointAt(f), vec3(2, 3, 4)) << f;
        EXPECT_EQ(p.DirectionAt(f), vec3(0)) << f;
    }
}

// Clear has to drop the points and what Build worked out from them. Leftovers of the five-point
// shape would show in the count, the length or the midpoint.
TEST(TweenPath, ABuiltPathCanBeRebuiltWithOtherPoints) {
    TweenPath p = Through(kShapes[2].points);
    p.Clear();
    p.Add(vec3(0));
    p.Add(vec3(4, 0, 0));
    p.Build();
    EXPECT_EQ(p.pointCount(), 2u);
    EXPECT_NEAR(p.length(), 4.0f, 1e-5f);
    EXPECT_NEAR(p.PointAt(0.5f).x, 2.0f, 1e-5f);
}

}  // namespace
