// The occlusion picture on the CPU: which cells a face covers, and which boxes it hides. It must
// only ever err towards drawing, so the cases are mostly boxes that must stay seen.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

#include "engine/render/OcclusionBuffer.h"

namespace {

using engine::Bounds;
using engine::OcclusionBuffer;

Bounds Box(glm::vec3 min, glm::vec3 max) {
    Bounds b;
    b.Encapsulate(min);
    b.Encapsulate(max);
    return b;
}

// The engine's camera frame: x right, y up, z forward from an eye at the origin, 90 degrees
// high, near 0.3, far 100. As a GL projection of the right-handed view (z flipped).
glm::mat4 ViewProjection(float aspect) {
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    return glm::perspective(glm::radians(90.0f), aspect, 0.3f, 100.0f) * flip;
}

// A wall across the view at depth z, facing the eye: corners clockwise as the eye sees them.
void FrontWall(OcclusionBuffer& o, float z, float x0, float x1, float y0, float y1) {
    o.AddFace({x0, y1, z}, {x1, y1, z}, {x1, y0, z}, {x0, y0, z});
}

TEST(OcclusionBufferTest, AFaceCoversOnlyTheCellsItCoversWholeAtItsFarthestDepth) {
    OcclusionBuffer o;
    o.Begin(ViewProjection(1.0f), 1.0f, 0.3f);
    ASSERT_EQ(o.width(), OcclusionBuffer::kWidth);
    ASSERT_EQ(o.height(), OcclusionBuffer::kWidth);
    EXPECT_TRUE(o.empty());
    // x and y from -0.503 to 0.503 of the view: cells 39.76 .. 120.24 either way.
    FrontWall(o, 10.0f, -5.03f, 5.03f, -5.03f, 5.03f);
    EXPECT_EQ(o.faces(), 1);
    const float nothing = o.depthAt(0, 0);
    EXPECT_GT(nothing, 1e30f);
    for (int x : {40, 80, 119})
        EXPECT_NEAR(o.depthAt(x, 80), 10.0f, 1e-3f) << x;
    for (int x : {39, 120})  // cut by the wall's edge
        EXPECT_EQ(o.depthAt(x, 80), nothing) << x;
    EXPECT_EQ(o.depthAt(80, 39), nothing);
    EXPECT_NEAR(o.depthAt(80, 40), 10.0f, 1e-3f);

    // A sloping face holds its farthest depth over each cell.
    o.Begin(ViewProjection(1.0f), 1.0f, 0.3f);
    o.AddFace({-5, 5, 10}, {5, 5, 20}, {5, -5, 20}, {-5, -5, 10});
    ASSERT_EQ(o.faces(), 1);
    const float left = o.depthAt(70, 80), right = o.depthAt(81, 80);
    EXPECT_GT(left, 10.0f);
    EXPECT_LT(left, right);
    EXPECT_LT(right, 20.0f);
}

TEST(OcclusionBufferTest, ABoxIsHiddenOnlyWhollyBehindTheFaces) {
    struct Case {
        const char* what;
        Bounds box;
        bool hidden;
    } cases[] = {
        {"behind the middle", Box({-1, -1, 20}, {1, 1, 22}), true},
        {"behind, seen within the wall's edge", Box({6, -1, 20}, {9, 1, 22}), true},
        {"behind, reaching past the wall's edge", Box({6, -1, 20}, {11, 1, 22}), false},
        {"behind, rising above the wall", Box({-1, -1, 20}, {1, 12, 22}), false},
        {"in front of the wall", Box({-1, -1, 5}, {1, 1, 6}), false},
        {"meeting the wall", Box({-1, -1, 10}, {1, 1, 12}), false},
        {"through the wall", Box({-1, -1, 8}, {1, 1, 12}), false},
        {"reaching the near plane", Box({-1, -1, -1}, {1, 1, 30}), false},
        {"far behind", Box({-1, -1, 90}, {1, 1, 95}), true},
        {"empty", Bounds{}, false},
        {"off the picture", Box({200, -1, 20}, {210, 1, 22}), false},
        {"of absurd size", Box({-1e30f, -1, 20}, {1e30f, 1, 22}), false},
        {"not a number", Bounds{{NAN, -1, 20}, {1, 1, 22}}, false},
    };
    OcclusionBuffer o;
    o.Begin(ViewProjection(1.0f), 1.0f, 0.3f);
    FrontWall(o, 10.0f, -5.0f, 5.0f, -5.0f, 5.0f);
    for (const Case& c : cases)
        EXPECT_EQ(o.Hidden(c.box), c.hidden) << c.what;

    // A face of absurd size or not a number leaves the picture as it was.
    const float before = o.depthAt(80, 80);
    o.AddFace({-1e30f, 1e30f, 10}, {1e30f, 1e30f, 10}, {1e30f, -1e30f, 10}, {-1e30f, -1e30f, 10});
    o.AddFace({NAN, 5, 10}, {5, 5, 10}, {5, -5, 10}, {-5, -5, 10});
    EXPECT_EQ(o.depthAt(80, 80), before);
    EXPECT_TRUE(o.Hidden(cases[0].box));

    // With nothing drawn, or the wall seen from behind (not drawn either), nothing is hidden.
    o.Begin(ViewProjection(1.0f), 1.0f, 0.3f);
    EXPECT_FALSE(o.Hidden(cases[0].box));
    o.AddFace({-5, -5, 10}, {5, -5, 10}, {5, 5, 10}, {-5, 5, 10});
    EXPECT_TRUE(o.empty());
    EXPECT_FALSE(o.Hidden(cases[0].box));
}

// The walls along a street run from behind the eye far ahead: cut at the near plane, they still
// hide what stands behind them.
TEST(OcclusionBufferTest, AWallRunningPastTheEyeIsCutAtTheNearPlaneAndStillHides) {
    OcclusionBuffer o;
    const float aspect = 16.0f / 9.0f;
    o.Begin(ViewProjection(aspect), aspect, 0.3f);
    EXPECT_EQ(o.height(), 90);
    // At x = 2, facing the eye (-x), from z = -10 to 60, y from -3 to 6.
    o.AddFace({2, 6, 60}, {2, 6, -10}, {2, -3, -10}, {2, -3, 60});
    ASSERT_EQ(o.faces(), 1);
    EXPECT_TRUE(o.Hidden(Box({4, -1, 20}, {6, 1, 22}))) << "a house behind the wall";
    EXPECT_FALSE(o.Hidden(Box({-1, -1, 20}, {1, 1, 22}))) << "the street ahead";
    EXPECT_FALSE(o.Hidden(Box({4, 20, 20}, {6, 30, 22}))) << "a tower above the wall";
    // The lines of sight to it cross x = 2 beyond z = 60.
    EXPECT_FALSE(o.Hidden(Box({2.2f, -1, 80}, {2.6f, 1, 82}))) << "beyond the wall's end";
}

// Two faces meeting edge to edge each cover only their own whole cells; a box seen across the
// seam is hidden only where both sides of it are covered, which the seam's cells are not.
TEST(OcclusionBufferTest, CellsOnASeamBetweenTwoFacesAreLeftUncovered) {
    OcclusionBuffer o;
    o.Begin(ViewProjection(1.0f), 1.0f, 0.3f);
    FrontWall(o, 10.0f, -5.0f, 0.03f, -5.0f, 5.0f);
    FrontWall(o, 10.0f, 0.03f, 5.0f, -5.0f, 5.0f);
    EXPECT_EQ(o.faces(), 2);
    EXPECT_EQ(o.depthAt(80, 80), o.depthAt(0, 0));  // the cell the seam crosses
    EXPECT_FALSE(o.Hidden(Box({-1, -1, 20}, {1, 1, 22})));
    EXPECT_TRUE(o.Hidden(Box({-4, -1, 20}, {-2, 1, 22})));
}

}  // namespace
