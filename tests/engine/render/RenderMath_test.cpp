// Camera conventions (left-handed, +x to the right of the screen), view volumes and boxes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

namespace {

using edo::test::EngineTest;
using engine::Bounds;
using engine::Camera;

// The box is a cube: glm takes the single half size from, or adds it to, all three axes, so its
// side is 2 * half.
Bounds Box(const glm::vec3& c, float half) {
    Bounds b;
    b.min = c - half;
    b.max = c + half;
    return b;
}

class CameraMath : public EngineTest {
protected:
    // The camera is left enabled and untagged. A test that calls this in a loop gathers cameras in
    // the world, which does no harm where each is asked for its own maths.
    Camera* MakeCamera(const glm::vec3& pos, const glm::vec3& euler) {
        auto* go = world().CreateGameObject("cam");
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraMath, PointsLandWhereALeftHandedViewPutsThem) {
    // Every point lies 5 units along its camera's view direction, with at most one unit to the
    // side or up. That is why one depth check serves all the cases.
    struct Case {
        glm::vec3 euler;
        glm::vec3 point;
        int side;  // -1 left of centre, 0 centre, +1 right (x); same for up
        int up;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 5}, 0, 0},
        {{0, 0, 0}, {1, 0, 5}, 1, 0},
        {{0, 0, 0}, {-1, 0, 5}, -1, 0},
        {{0, 0, 0}, {0, 1, 5}, 0, 1},
        // Turned to face +x: its right is -z.
        {{0, 90, 0}, {5, 0, 0}, 0, 0},
        {{0, 90, 0}, {5, 0, -1}, 1, 0},
        // Pitched down 90 degrees: looking at the ground, +z at the top of the screen.
        {{90, 0, 0}, {0, -5, 1}, 0, 1},
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera({0, 0, 0}, c.euler);
        const glm::vec3 v = cam->WorldToViewportPoint(c.point, 16.0f / 9.0f);
        // Viewport points run from 0 to 1 with the centre at 0.5. The small band around it counts
        // as centre, because turns of 90 degrees leave tiny float errors where a zero is meant.
        auto sign = [](float x) { return x > 0.5f + 1e-4f ? 1 : (x < 0.5f - 1e-4f ? -1 : 0); };
        EXPECT_EQ(sign(v.x), c.side) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_EQ(sign(v.y), c.up) << c.point.x << "," << c.point.y << "," << c.point.z;
        // The third number is the distance along the view direction in world units, not a depth
        // squeezed into a clip range.
        EXPECT_NEAR(v.z, 5.0f, 1e-4f);
    }
}

TEST_F(CameraMath, DepthSpansNearToFarAndBehindIsNegative) {
    Camera* cam = MakeCamera({0, 2, -3}, {0, 0, 0});
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 100.0f;
    // The view matrix is applied first and the projection second, so a world point goes through
    // the product from the right.
    const glm::mat4 vp = cam->ProjectionMatrix(1.0f) * cam->ViewMatrix();
    auto ndcZ = [&](float worldZ) {
        // The point keeps to the camera's own axis, x = 0 and y = 2, so only depth varies. The
        // divide by w gives GL's range of -1 to 1: world z = -2.5 is the near plane and z = 97 the
        // far one.
        const glm::vec4 c = vp * glm::vec4(0, 2, worldZ, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcZ(-3 + 0.5f), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcZ(-3 + 100.0f), 1.0f, 1e-4f);
    // With the camera at z = -3 this point is 7 units behind it, and the sign of the depth is what
    // tells a caller so.
    EXPECT_LT(cam->WorldToViewportPoint({0, 2, -10}, 1.0f).z, 0.0f);
}

TEST_F(CameraMath, OrthographicSizeIsHalfTheHeight) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 5.0f;
    // Half the height is 5 and the aspect is 2, so half the width is 10 and (10, 5) is the top
    // right corner. Two depths are tried because distance must not move a point in this
    // projection.
    for (float z : {1.0f, 50.0f}) {
        const glm::vec3 corner = cam->WorldToViewportPoint({10, 5, z}, 2.0f);
        EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
        EXPECT_NEAR(corner.y, 1.0f, 1e-4f);
    }
}

TEST_F(CameraMath, LayersAndTheMainCamera) {
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    a->cullingMask = (1 << 0) | (1 << 9);
    EXPECT_TRUE(a->DrawsLayer(0));
    EXPECT_TRUE(a->DrawsLayer(9));
    EXPECT_FALSE(a->DrawsLayer(8));
    EXPECT_TRUE(b->DrawsLayer(31));  // everything by default
    EXPECT_EQ(Camera::main(), nullptr);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allEnabled().size(), 1u);
}

TEST(FrustumTest, BoxesInsideOutsideAndAcrossThePlanes) {
    const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    const engine::Frustum f(proj);  // a camera at the origin looking along +z
    // At z = 10 the view is 10 * tan(30 deg) = 5.77 wide to each side.
    struct Case {
        glm::vec3 centre;
        float half;
        bool inside;
    } cases[] = {
        {{0, 0, 10}, 0.5f, true},     {{0, 0, -10}, 0.5f, false}, {{0, 0, 200}, 0.5f, false},
        {{0, 0, 99.8f}, 0.5f, true},  {{50, 0, 10}, 0.5f, false}, {{-6, 0, 10}, 0.5f, true},
        {{-7, 0, 10}, 0.5f, false},   {{0, 7, 10}, 0.5f, false},  {{0, 0, 0}, 50.0f, true},
        {{0, 0, 0.1f}, 0.05f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Intersects(Box(c.centre, c.half)), c.inside)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    // A default box holds nothing, so it must meet no view at all, rather than count as a point at
    // the origin.
    EXPECT_FALSE(f.Intersects(Bounds{}));
}

// Culling may keep a box that shows nothing, never drop one that shows something: a box with any
// point inside the clip volume must pass, through the view a turned, moved camera draws with.
TEST_F(CameraMath, NoBoxWithAPointInViewIsCulled) {
    Camera* cam = MakeCamera({3, 2, -5}, {10, 25, 0});
    cam->farClipPlane = 60.0f;
    const float aspect = 16.0f / 9.0f;
    const glm::mat4 vp = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
    const engine::Frustum f(vp);
    const auto inClip = [&vp](const glm::vec3& p) {
        const glm::vec4 c = vp * glm::vec4(p, 1.0f);
        return c.w > 0.0f && std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
    };
    uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int seen = 0, culled = 0;
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 c(next() * 160 - 80, next() * 80 - 40, next() * 160 - 80);
        const glm::vec3 h(next() * 12, next() * 12, next() * 12);
        Bounds b;
        b.min = c - h;
        b.max = c + h;
        bool shows = false;
        constexpr int kSteps = 6;
        for (int x = 0; x <= kSteps && !shows; ++x)
            for (int y = 0; y <= kSteps && !shows; ++y)
                for (int z = 0; z <= kSteps && !shows; ++z)
                    shows = inClip(b.min + (b.max - b.min) * glm::vec3(x, y, z) / float(kSteps));
        const bool passes = f.Intersects(b);
        if (shows) {
            ++seen;
            EXPECT_TRUE(passes) << c.x << "," << c.y << "," << c.z;
        }
        culled += passes ? 0 : 1;
    }
    EXPECT_GT(seen, 100);     // the table reaches into the view
    EXPECT_GT(culled, 1000);  // and the culling does reject most of what lies outside
}

// Boxes against a camera's own view, plane by plane: wholly outside each of the six, across
// each, behind the eye and past the far plane.
TEST_F(CameraMath, BoxesAgainstEachPlaneOfACamerasView) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90.0f;  // at depth d the view spans -d..d across and up
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 50.0f;
    const engine::Frustum f(cam->ProjectionMatrix(1.0f) * cam->ViewMatrix());
    struct Case {
        const char* what;
        glm::vec3 centre;
        float half;
        bool passes;
    } cases[] = {
        {"inside", {0, 0, 20}, 1, true},
        {"left of the view", {-23, 0, 20}, 1, false},
        {"across the left plane", {-20.5f, 0, 20}, 1, true},
        {"right of the view", {23, 0, 20}, 1, false},
        {"across the right plane", {20.5f, 0, 20}, 1, true},
        {"below the view", {0, -23, 20}, 1, false},
        {"across the bottom plane", {0, -20.5f, 20}, 1, true},
        {"above the view", {0, 23, 20}, 1, false},
        {"across the top plane", {0, 20.5f, 20}, 1, true},
        {"behind the eye", {0, 0, -5}, 1, false},
        {"between the eye and the near plane", {0, 0, 0.4f}, 0.3f, false},
        {"across the near plane", {0, 0, 1.2f}, 0.5f, true},
        {"around the eye", {0, 0, 0}, 2, true},
        {"beyond the far plane", {0, 0, 52}, 1, false},
        {"across the far plane", {0, 0, 50.5f}, 1, true},
        {"larger than the view", {0, 0, 20}, 500, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.Intersects(Box(c.centre, c.half)), c.passes) << c.what;
}

TEST(BoundsTest, TransformedBoxesHoldTheTransformedCorners) {
    const Bounds unit = Box({0, 0, 0}, 0.5f);
    // The calls build the matrix from the left, so a corner is scaled first, then turned, then
    // moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {3, 0, 1});
    m = glm::rotate(m, glm::radians(45.0f), {0, 1, 0});
    m = glm::scale(m, {2, 1, 1});
    const Bounds t = unit.Transformed(m);
    // The low three bits of i choose the sign of x, y and z, so 0 to 7 visits each corner once; i
    // = 5, for instance, is (+, -, +).
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f,
                               (i & 4) ? 0.5f : -0.5f);
        EXPECT_TRUE(t.Contains(glm::vec3(m * glm::vec4(corner, 1)), 1e-4f)) << i;
    }
    // Tight: a 2 x 1 footprint turned 45 degrees spans (2 + 1) / sqrt(2) on x and z.
    EXPECT_NEAR(t.size().x, 3.0f / std::sqrt(2.0f), 1e-4f);
    // A turn about y leaves heights alone, so y keeps the unit size while x and z grow.
    EXPECT_NEAR(t.size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(t.center().x, 3.0f, 1e-4f);
}

}  // namespace
