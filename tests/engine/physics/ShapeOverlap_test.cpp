// Exact overlap tests for every pair of shapes: apart, touching (counts), overlapping, one inside
// the other, and rotated cases whose bounds overlap while the shapes do not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Shape.h"
#include "engine/physics/ShapeOverlap.h"

namespace {

using engine::Shape;
using glm::vec3;

// How far a box with half extents of 1 reaches along an axis when turned 45 degrees, from its
// centre to its edge.
constexpr float kRoot2 = 1.41421356f;

// angleAxis needs a unit axis, so the axis is normalized here and may have any length but zero.
glm::quat Turn(float degrees, const vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}
// Takes half extents, so a half of 1 makes a box 2 wide; without a rotation the box stays aligned
// to the axes.
Shape Box(vec3 c, vec3 half, glm::quat q = glm::quat(1, 0, 0, 0)) {
    return Shape::Box(c, half, q);
}
Shape Ball(vec3 c, float r) {
    return Shape::Sphere(c, r);
}
// The two points are the centres of the round caps, not the tips: the whole capsule is the
// distance between them plus 2r long.
Shape Pill(vec3 a, vec3 b, float r) {
    return Shape::Capsule(a, b, r);
}

// One row of a table: two shapes and whether they should overlap. Shapes that only touch are
// expected to overlap.
struct Case {
    std::string name;
    Shape a, b;
    bool overlap;
};

// Runs each pair in both orders, since the answer must not depend on which shape comes first. A
// failed row is reported by name and the rest still run.
void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::ShapesOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(engine::ShapesOverlap(c.b, c.a), c.overlap) << "in the other order";
    }
}

TEST(ShapeOverlap, BoxAndBox) {
    const vec3 unit(1.0f);
    const glm::quat y45 = Turn(45, {0, 1, 0});
    // Along the diagonal, the turned box's face is 1 from its centre. A corner at (1, 1) is 1.414
    // out and clear of it, one at (0.707, 0.707) is exactly 1 out and touches, and one at (0.6,
    // 0.6) is 0.85 out and inside. In the edge rows each box has a ridge 1.414 from its centre, so
    // the ridges meet when the centres are 2.828 apart.
    Check({
        {"apart along x", Box({0, 0, 0}, unit), Box({2.5f, 0, 0}, unit), false},
        {"faces touching", Box({0, 0, 0}, unit), Box({2, 0, 0}, unit), true},
        {"faces touching far along z", Box({3, 1, 300}, unit), Box({3, 1, 302}, unit), true},
        {"overlapping", Box({0, 0, 0}, unit), Box({1.5f, 0.5f, 0}, unit), true},
        {"one inside the other", Box({0, 0, 0}, vec3(4)), Box({1, 1, 1}, vec3(0.5f)), true},
        // The turned box's bounds reach x = z = 1.41, past the other's corner at (1, 1).
        {"turned, bounds overlap, shapes apart", Box({0, 0, 0}, unit, y45), Box({2, 0, 2}, unit),
         false},
        {"turned, corner on the face", Box({0, 0, 0}, unit, y45),
         Box({1 + kRoot2 / 2, 0, 1 + kRoot2 / 2}, unit), true},
        {"turned, corner through the face", Box({0, 0, 0}, unit, y45), Box({1.6f, 0, 1.6f}, unit),
         true},
        {"both turned, corner past the face", Box({0, 0, 0}, unit, y45),
         Box({2.9f, 0, 0}, unit, y45), false},
        // Ridges crossing at right angles: only the cross product of the two edges separates.
        {"edge over edge, apart", Box({0, 0, 0}, unit, Turn(45, {0, 0, 1})),
         Box({0, 2 * kRoot2 + 0.05f, 0}, unit, Turn(45, {1, 0, 0})), false},
        {"edge on edge", Box({0, 0, 0}, unit, Turn(45, {0, 0, 1})),
         Box({0, 2 * kRoot2, 0}, unit, Turn(45, {1, 0, 0})), true},
        {"edge into edge", Box({0, 0, 0}, unit, Turn(45, {0, 0, 1})),
         Box({0, 2 * kRoot2 - 0.05f, 0}, unit, Turn(45, {1, 0, 0})), true},
        {"parallel boxes apart", Box({0, 0, 0}, {1, 2, 3}, y45), Box({0, 4.01f, 0}, {1, 2, 3}, y45),
         false},
    });
}

TEST(ShapeOverlap, BoxAndSphere) {
    const vec3 unit(1.0f);
    const glm::quat y45 = Turn(45, {0, 1, 0});
    // The edge row offsets the ball from the edge at (1, 1) by (0.6, 0.8), which is exactly its
    // radius of 1. The corner row is sqrt(3) = 1.732 away, more than 1.7. For the turned box the
    // ball's centre is 1.1 * 1.414 = 1.556 out along the diagonal, 0.556 beyond the face: a radius
    // of 0.2 falls short, and (2.2 - 1.414) / 1.414 = 0.556 just touches.
    Check({
        {"apart", Box({0, 0, 0}, unit), Ball({2.6f, 0, 0}, 1.5f), false},
        {"touching a face", Box({0, 0, 0}, unit), Ball({2.5f, 0, 0}, 1.5f), true},
        {"touching an edge", Box({0, 0, 0}, unit), Ball({1 + 0.6f, 1 + 0.8f, 0}, 1.0f), true},
        {"short of a corner", Box({0, 0, 0}, unit), Ball({2, 2, 2}, 1.7f), false},
        {"overlapping", Box({0, 0, 0}, unit), Ball({1.5f, 0, 0}, 1.0f), true},
        {"sphere inside the box", Box({0, 0, 0}, vec3(3)), Ball({1, 0, 0}, 0.5f), true},
        {"box inside the sphere", Box({0, 0, 0}, vec3(0.5f)), Ball({0, 0, 0}, 5), true},
        {"turned, bounds overlap, shapes apart", Box({0, 0, 0}, unit, y45),
         Ball({1.1f, 0, 1.1f}, 0.2f), false},
        {"turned, touching the face", Box({0, 0, 0}, unit, y45),
         Ball({1.1f, 0, 1.1f}, (2.2f - kRoot2) / kRoot2), true},
    });
}

TEST(ShapeOverlap, BoxAndCapsule) {
    const vec3 unit(1.0f);
    const glm::quat x45 = Turn(45, {1, 0, 0});
    // A capsule overlaps when its segment comes within the radius of the box. In the diagonal row
    // the segment lies on x + y = 3, which passes the edge at (1, 1) at a distance of 0.707, equal
    // to its radius. The skew row past the corner is 0.778 from that edge across x and y and 2
    // along z, together 2.146, just over its radius of 2.
    Check({
        {"apart", Box({0, 0, 0}, unit), Pill({2, -3, 0}, {2, 3, 0}, 0.9f), false},
        {"side touching a face", Box({0, 0, 0}, unit), Pill({2, -3, 0}, {2, 3, 0}, 1.0f), true},
        {"end cap touching a face", Box({0, 0, 0}, unit), Pill({0, 2, 0}, {0, 5, 0}, 1.0f), true},
        {"end cap short of a face", Box({0, 0, 0}, unit), Pill({0, 2.01f, 0}, {0, 5, 0}, 1.0f),
         false},
        {"crossing through", Box({0, 0, 0}, unit), Pill({-5, 0, 0}, {5, 0, 0}, 0.1f), true},
        {"capsule inside the box", Box({0, 0, 0}, vec3(4)), Pill({0, -1, 0}, {0, 1, 0}, 0.5f),
         true},
        {"box inside the capsule", Box({0, 0, 0}, vec3(0.2f)), Pill({0, -3, 0}, {0, 3, 0}, 2),
         true},
        // The segment passes over the box's ridge far from its own ends.
        {"over a turned ridge, apart", Box({0, 0, 0}, unit, x45),
         Pill({-5, kRoot2 + 0.55f, 0}, {5, kRoot2 + 0.55f, 0}, 0.5f), false},
        {"over a turned ridge, touching", Box({0, 0, 0}, unit, x45),
         Pill({-5, kRoot2 + 0.5f, 0}, {5, kRoot2 + 0.5f, 0}, 0.5f), true},
        {"skew over a turned ridge, touching", Box({0, 0, 0}, unit, Turn(45, {0, 0, 1})),
         Pill({-3, kRoot2 + 0.5f, -3}, {3, kRoot2 + 0.5f, 3}, 0.5f), true},
        {"skew past a corner, bounds overlap", Box({0, 0, 0}, unit),
         Pill({0.5f, 2.6f, -3}, {3.5f, -0.4f, -3}, 2.0f), false},
        {"diagonal past the corner, touching", Box({0, 0, 0}, unit),
         Pill({3, 0, -0.5f}, {0, 3, -0.5f}, 0.5f * kRoot2), true},
    });
}

TEST(ShapeOverlap, SpheresAndCapsules) {
    // Here two shapes touch when their centres or segments are as far apart as the sum of the
    // radii. The ball off the rim is (1.5, 1.5) from the cap's centre, 2.12 away against a sum of
    // 2, although its bounds overlap the capsule's. The row near z = 318 has the same kind of
    // exact touch where floats lie about 0.00003 apart, so it must survive rounding. The last row
    // gives a segment of zero length, which has to act as a sphere.
    Check({
        {"spheres apart", Ball({0, 0, 0}, 1), Ball({0, 0, 3.01f}, 2), false},
        {"spheres touching", Ball({0, 0, 0}, 1), Ball({0, 0, 3}, 2), true},
        {"spheres touching far along z", Ball({-6, 3, 317.3f}, 0.7f), Ball({-6, 3, 318.5f}, 0.5f),
         true},
        {"sphere inside a sphere", Ball({0, 0, 0}, 5), Ball({1, 1, 1}, 1), true},
        {"sphere beside a capsule", Ball({2, 0, 0}, 1), Pill({0, -2, 0}, {0, 2, 0}, 1), true},
        {"sphere short of the capsule's side", Ball({2.01f, 0, 0}, 1),
         Pill({0, -2, 0}, {0, 2, 0}, 1), false},
        {"sphere on the capsule's cap", Ball({0, 4, 0}, 1), Pill({0, -2, 0}, {0, 2, 0}, 1), true},
        {"sphere off the cap's rim", Ball({1.5f, 3.5f, 0}, 1), Pill({0, -2, 0}, {0, 2, 0}, 1),
         false},
        {"sphere inside a capsule", Ball({0, 1, 0}, 0.2f), Pill({0, -2, 0}, {0, 2, 0}, 1), true},
        {"capsules side by side apart", Pill({0, 0, 0}, {0, 4, 0}, 1),
         Pill({2.1f, 0, 0}, {2.1f, 4, 0}, 1), false},
        {"capsules side by side touching", Pill({0, 0, 0}, {0, 4, 0}, 1),
         Pill({2, 1, 0}, {2, 9, 0}, 1), true},
        {"capsules end to end touching", Pill({0, 0, 0}, {0, 4, 0}, 1),
         Pill({0, 6, 0}, {0, 9, 0}, 1), true},
        {"capsules crossing at right angles, touching", Pill({-4, 0, 0}, {4, 0, 0}, 0.5f),
         Pill({0, 1, -4}, {0, 1, 4}, 0.5f), true},
        {"capsules crossing at right angles, apart", Pill({-4, 0, 0}, {4, 0, 0}, 0.5f),
         Pill({0, 1.01f, -4}, {0, 1.01f, 4}, 0.5f), false},
        {"capsule inside a capsule", Pill({0, -5, 0}, {0, 5, 0}, 3),
         Pill({0.5f, -1, 0}, {0.5f, 1, 0}, 0.5f), true},
        {"capsule shrunk to a point", Pill({0, 0, 0}, {0, 0, 0}, 1), Pill({2, -1, 0}, {2, 1, 0}, 1),
         true},
    });
}

TEST(ShapeOverlap, SegmentToBoxDistanceIsExactAlongTheWholeSegment) {
    // The nearest point lies inside the segment and on an edge of the box, so testing only the
    // ends or the middle would be wrong.
    const Shape box = Box({0, 0, 0}, vec3(1.0f));
    struct Row {
        vec3 a, b;
        float distanceSq;
    };
    // Expected values are squared distances. The first row is 2 above the edge in y and 1 beyond
    // it in z, so 4 + 1. The third is 2 beyond the box in z, and in x and y comes nearest to the
    // corner (1, 1) at (1.5, 1.5), adding 0.25 + 0.25. A segment that enters the box gives 0, not
    // a negative depth.
    const std::vector<Row> rows = {
        {{-4, 3, 2}, {4, 3, 2}, 4 + 1},      // parallel to x above the edge y = z = 1
        {{3, 3, -2}, {-3, -3, 2}, 0},        // passes through
        {{-1, 4, 3}, {3, 0, 3}, 4 + 0.5f},   // nearest to a corner from inside the segment
        {{5, 0, 0}, {5, 0, 0}, 16},          // a point
        {{0.5f, 0, 0}, {0.2f, 0.3f, 0}, 0},  // inside
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a.x << "," << r.a.y << "," << r.a.z);
        EXPECT_NEAR(engine::SegmentBoxDistanceSq(r.a, r.b, box), r.distanceSq, 1e-4f);
        // Swapping the ends must not change the distance.
        EXPECT_NEAR(engine::SegmentBoxDistanceSq(r.b, r.a, box), r.distanceSq, 1e-4f);
    }
}

TEST(ShapeOverlap, PlacingAppliesPositionRotationAndScale) {
    // The kind is left unset here, so this also relies on a box being the default.
    engine::ShapeDesc box;
    box.center = {0, 1, 0};
    box.size = {4, 2, 6};
    // The centre's offset lies along y, which neither the turn about y nor the scale of 1 there
    // changes, so it is simply added to the position: (10, 1, 5).
    const Shape b = engine::PlaceShape(box, {10, 0, 5}, Turn(90, {0, 1, 0}), {2, 1, 1});
    EXPECT_NEAR(b.center.x, 10, 1e-5f);
    EXPECT_NEAR(b.center.y, 1, 1e-5f);
    // The description holds full sizes and the placed shape half extents: 4 / 2 * 2 = 4.
    EXPECT_NEAR(b.half.x, 4, 1e-5f);  // scale along the object's own x
    EXPECT_NEAR(b.half.z, 3, 1e-5f);
    const engine::Aabb bounds = b.Bounds();
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 8, 1e-3f);  // its x now runs along the world's z

    engine::ShapeDesc ball;
    ball.kind = engine::ShapeKind::Sphere;
    ball.radius = 0.5f;
    // A sphere stays round under uneven scale: it takes the largest scale by magnitude, here 3
    // from the -3, so 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(engine::PlaceShape(ball, {}, glm::quat(1, 0, 0, 0), {1, -3, 2}).radius, 1.5f);

    engine::ShapeDesc pill;
    pill.kind = engine::ShapeKind::Capsule;
    pill.radius = 0.5f;
    pill.height = 4;
    // Lays the capsule along z, so the z scale acts on its height and the x and y scales on its
    // radius.
    pill.direction = 2;
    const Shape p = engine::PlaceShape(pill, {0, 0, 0}, glm::quat(1, 0, 0, 0), {2, 1, 0.5f});
    EXPECT_FLOAT_EQ(p.radius, 1.0f);                   // across its axis: the largest scale
    EXPECT_NEAR(glm::length(p.segment), 0.0f, 1e-6f);  // 4 * 0.5 is no taller than 2r
    pill.height = 10;
    // The height becomes 10 * 0.5 = 5; less the two caps of radius 1 that leaves 3, and segment
    // holds half of it, from the centre to one cap's centre.
    EXPECT_NEAR(engine::PlaceShape(pill, {}, glm::quat(1, 0, 0, 0), {2, 1, 0.5f}).segment.z, 1.5f,
                1e-6f);
}

}  // namespace
