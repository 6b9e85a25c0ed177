// Local and world poses, Euler angles, parenting and look-at.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/World.h"

namespace {

using edo::test::EngineTest;
using engine::Transform;

// Compares each component on its own, so a failure shows which axis is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformMath, EulerAnglesRoundTrip) {
    const glm::vec3 cases[] = {{0, 0, 0},    {0, 90, 0},     {30, 45, 60},
                               {10, 350, 5}, {300, 10, 200}, {0, 180, 0}};
    for (const glm::vec3& e : cases) {
        glm::quat q = Transform::EulerToQuat(e);
        glm::quat back = Transform::EulerToQuat(Transform::QuatToEuler(q));
        // A quaternion and its negative are the same rotation, hence the absolute value. Rotations
        // are compared, not angles, because different angle triples can describe one rotation.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectNear(Transform::QuatToEuler(Transform::EulerToQuat({30, 45, 60})), {30, 45, 60}, 1e-2f);
}

// Pins the axis convention: forward is +Z and right is +X, both for Euler angles and for
// LookRotation.
TEST(TransformMath, APositiveTurnAboutYBringsForwardTowardRight) {
    ExpectNear(Transform::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
    ExpectNear(Transform::LookRotation({1, 0, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, ChildrenFollowTheirParentsPose) {
    auto* parent = world().CreateGameObject("p");
    auto* child = world().CreateGameObject("c");
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    // The child's local (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0, 0), then
    // moved by (10, 0, 0).
    ExpectNear(child->transform().position(), {12, 0, 0});
    child->transform().SetPosition({10, 5, 0});
    // The way back: (10, 5, 0) less the parent's position is (0, 5, 0), the turn leaves Y alone,
    // and dividing by the scale of 2 gives 2.5.
    ExpectNear(child->transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
    auto* a = world().CreateGameObject("a");
    a->transform().SetPosition({5, 0, 0});
    auto* c = world().CreateGameObject("c");
    c->transform().SetPosition({1, 1, 1});
    c->transform().SetParent(&a->transform(), true);
    ExpectNear(c->transform().position(), {1, 1, 1});
    // Keeping the world pose rewrites the local one: 1 - 5 = -4 on X.
    ExpectNear(c->transform().localPosition(), {-4, 1, 1});
    // With false the local numbers stay, so (-4, 1, 1) becomes the world position.
    c->transform().SetParent(nullptr, false);
    ExpectNear(c->transform().position(), {-4, 1, 1});
    a->transform().SetParent(&c->transform());
    c->transform().SetParent(&a->transform());  // would be a cycle: refused
    EXPECT_EQ(c->transform().parent(), nullptr);
}

TEST_F(TransformTest, LookAtFacesTheTarget) {
    auto* cam = world().CreateGameObject("cam");
    cam->transform().SetPosition({0, 5, -10});
    cam->transform().LookAt({0, 5, 0});
    ExpectNear(cam->transform().forward(), {0, 0, 1});
    cam->transform().LookAt({10, 5, -10});
    ExpectNear(cam->transform().forward(), {1, 0, 0});
    // Both targets are at the camera's own height, so the view stays level.
    ExpectNear(cam->transform().up(), {0, 1, 0});
}

}  // namespace
