// Exact ray tests against single shapes: distance and normal of the first entry, origins inside,
// rays that stop just short, grazing rays.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Shape.h"
#include "engine/physics/ShapeRaycast.h"

namespace {

using engine::Shape;
using glm::vec3;

// Each test builds one or two shapes, lists rays against them as a table of cases and hands the
// table to Check, which casts each ray and compares the answer with the row. The rows share one
// convention: a ray starting inside a shape reports no hit, while a ray starting on the surface
// hits at distance 0 when it heads inward and misses when it heads outward. No state passes
// between cases, so rows can be added or reordered freely.
constexpr float kRoot2 = 1.41421356f;

struct Case {
    std::string name;
    Shape shape;
    vec3 origin, direction;
    float maxDistance;
    bool hit;
    // Rows that expect a miss leave out the distance and normal; Check does not look at them.
    float distance = 0.0f;
    vec3 normal{0.0f};
};

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RayHitInfo info;
        // Normalizing keeps distances in world units for any direction a row gives; a zero
        // direction would turn into NaN.
        const bool hit = engine::RaycastShape(c.shape, c.origin, glm::normalize(c.direction),
                                              c.maxDistance, info);
        // A wrong hit flag returns from Check at once, so later rows of that table are not run.
        // Wrong distances or normals are reported and the loop goes on.
        ASSERT_EQ(hit, c.hit);
        if (!hit) continue;
        EXPECT_NEAR(info.distance, c.distance, 1e-4f);
        EXPECT_NEAR(info.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(info.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(info.normal.z, c.normal.z, 1e-4f);
    }
}

TEST(ShapeRaycast, Box) {
    // The second argument holds half extents: the box spans z from 7 to 13, so a ray from the
    // origin along z hits at 7, and its top lies at y = 2.
    const Shape box = Shape::Box({0, 0, 10}, {1, 2, 3});
    // Turned by 45 degrees, the unit half extents put a corner at x = -1.414. At z = 0.2 the face
    // lies at x = -(1.414 - 0.2) = -1.214, so a ray from x = -5 travels 3.786; at z = 1.42 it
    // clears the corner.
    const Shape turned =
        Shape::Box({0, 0, 0}, vec3(1), glm::angleAxis(glm::radians(45.0f), vec3(0, 1, 0)));
    Check({
        {"down onto the top", box, {0.5f, 5, 9}, {0, -1, 0}, 10, true, 3, {0, 1, 0}},
        {"along z into the near face", box, {0, 0, 0}, {0, 0, 1}, 10, true, 7, {0, 0, -1}},
        {"just reaching the face", box, {0, 0, 0}, {0, 0, 1}, 7, true, 7, {0, 0, -1}},
        {"just short of the face", box, {0, 0, 0}, {0, 0, 1}, 6.999f, false},
        {"heading away", box, {0, 0, 0}, {0, 0, -1}, 100, false},
        {"passing beside", box, {1.01f, 0, 0}, {0, 0, 1}, 100, false},
        {"from inside", box, {0, 0, 10}, {0, 1, 0}, 100, false},
        {"from the surface inward", box, {0, 2, 10}, {0, -1, 0}, 100, true, 0, {0, 1, 0}},
        {"from the surface outward", box, {0, 2, 10}, {0, 1, 0}, 100, false},
        {"infinite length", box, {0, 0, -1000}, {0, 0, 1}, INFINITY, true, 1007, {0, 0, -1}},
        // The turned box shows a corner to -x; a ray passing beside the corner meets one of
        // the two faces next to it.
        {"turned box, face normal",
         turned,
         {-5, 0, 0.2f},
         {1, 0, 0},
         10,
         true,
         5 - (kRoot2 - 0.2f),
         glm::normalize(vec3(-1, 0, 1))},
        {"turned box, other face normal",
         turned,
         {-5, 0, -0.2f},
         {1, 0, 0},
         10,
         true,
         5 - (kRoot2 - 0.2f),
         glm::normalize(vec3(-1, 0, -1))},
        {"turned box, past the corner", turned, {-5, 0, 1.42f}, {1, 0, 0}, 10, false},
    });
}

TEST(ShapeRaycast, Sphere) {
    // The ball spans x from -2 to 2. A ray along z at x = 2 only touches it, which counts as a
    // hit, level with the centre at distance 5.
    const Shape ball = Shape::Sphere({0, 1, 5}, 2);
    Check({
        {"straight at it", ball, {0, 1, 0}, {0, 0, 1}, 10, true, 3, {0, 0, -1}},
        {"down onto its top", ball, {0, 10, 5}, {0, -1, 0}, 20, true, 7, {0, 1, 0}},
        {"grazing its side", ball, {2, 1, 0}, {0, 0, 1}, 10, true, 5, {1, 0, 0}},
        {"just missing its side", ball, {2.01f, 1, 0}, {0, 0, 1}, 10, false},
        {"stopping short", ball, {0, 1, 0}, {0, 0, 1}, 2.99f, false},
        {"from inside", ball, {0, 1, 5.5f}, {0, 0, 1}, 10, false},
        {"from the surface inward", ball, {0, 3, 5}, {0, -1, 0}, 10, true, 0, {0, 1, 0}},
        {"from the surface outward", ball, {0, 3, 5}, {0, 1, 0}, 10, false},
        {"heading away", ball, {0, 1, 0}, {0, 0, -1}, 10, false},
    });
}

TEST(ShapeRaycast, Capsule) {
    // The two points are the centres of the caps, not the tips, so with radius 1 the capsule spans
    // y from 0 to 6. At y = 5.5 a ray is 0.5 above the upper centre and meets the cap at x =
    // -sqrt(1 - 0.25) = -0.866.
    const Shape pill = Shape::Capsule({0, 1, 0}, {0, 5, 0}, 1);
    // The caps reach x = -3.5 and 3.5, so a ray along the axis from x = -10 travels 6.5.
    const Shape lying = Shape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.5f);
    Check({
        {"into the side", pill, {-5, 3, 0}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
        {"down onto the top cap", pill, {0, 10, 0}, {0, -1, 0}, 10, true, 4, {0, 1, 0}},
        {"up into the bottom cap", pill, {0, -3, 0}, {0, 1, 0}, 10, true, 3, {0, -1, 0}},
        {"onto the rim of a cap",
         pill,
         {-5, 5.5f, 0},
         {1, 0, 0},
         10,
         true,
         5 - std::sqrt(0.75f),
         glm::normalize(vec3(-std::sqrt(0.75f), 0.5f, 0))},
        {"over the top", pill, {-5, 6.01f, 0}, {1, 0, 0}, 10, false},
        {"from inside the body", pill, {0, 3, 0}, {1, 0, 0}, 10, false},
        {"from inside a cap", pill, {0, 5.5f, 0}, {0, 1, 0}, 10, false},
        {"from the top of a cap outward", pill, {0, 6, 0}, {0, 1, 0}, 10, false},
        {"from the side outward", pill, {1, 3, 0}, {1, 0, 0}, 10, false},
        {"from the side inward", pill, {1, 3, 0}, {-1, 0, 0}, 10, true, 0, {1, 0, 0}},
        {"along its axis from outside", lying, {-10, 0, 0}, {1, 0, 0}, 20, true, 6.5f, {-1, 0, 0}},
        {"down across its middle", lying, {1, 4, 0}, {0, -1, 0}, 20, true, 3.5f, {0, 1, 0}},
        {"stopping short of it", lying, {1, 4, 0}, {0, -1, 0}, 3.49f, false},
        {"of infinite length into the side",
         pill,
         {-5, 3, 0},
         {1, 0, 0},
         INFINITY,
         true,
         4,
         {-1, 0, 0}},
        {"of infinite length over the top", pill, {-5, 6.01f, 0}, {1, 0, 0}, INFINITY, false},
        // Within its bounds but outside the round body, parallel to the axis.
        {"of infinite length down beside it", pill, {0.9f, 10, 0.9f}, {0, -1, 0}, INFINITY, false},
    });
}

}  // namespace
