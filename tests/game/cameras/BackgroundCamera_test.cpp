// The background camera: the main camera's height, side position and direction, from z = 0.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "game/cameras/BGCamera.h"
#include "game/player/NinjaCamera.h"

namespace edo {
namespace {

// Sets the main camera and the ninja by hand, runs frames, and checks the pose that BGCamera
// derives from the two. The fixture switches off the NinjaCamera's own update, so Place decides
// both inputs and Frames lets the background camera react. PoseInScene and ExpectStillInScenePose
// work as a pair: the first sets a pose that following would overwrite, the second shows that
// nothing wrote to it. One test turns the main camera back on to check the order of the two
// updates within a frame.
void ExpectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class BackgroundCameraTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ninja = world().CreateGameObject("Ninja");
        main = world().CreateGameObject("NinjaCamera")->AddComponent<NinjaCamera>();
        main->SetTarget(ninja);
        // Placed by hand in these tests.
        main->SetEnabled(false);
        bg = world().CreateGameObject("BGCamera")->AddComponent<BGCamera>();
        bg->mParentObj = main;
    }
    void Place(const glm::vec3& mainPos, const glm::vec3& ninjaPos) {
        main->transform().SetPosition(mainPos);
        ninja->transform().SetPosition(ninjaPos);
    }
    // Some scene pose, to tell whether the camera was moved at all.
    void PoseInScene() {
        bg->transform().SetPosition({1, 20, -5});
        bg->transform().SetEulerAngles({15, 30, 0});
    }
    void ExpectStillInScenePose() {
        ExpectNear(bg->transform().position(), {1, 20, -5}, "position");
        const glm::quat want = engine::Transform::EulerToQuat({15, 30, 0});
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(bg->transform().rotation(), want)), 1.0f, 1e-5f);
    }
    engine::GameObject* ninja = nullptr;
    NinjaCamera* main = nullptr;
    BGCamera* bg = nullptr;
};

TEST_F(BackgroundCameraTest, CopiesHeightSideAndDirectionFromZeroZ) {
    struct Case {
        const char* what;
        glm::vec3 main, ninja;
        float lookAtHeight, adjust;
        // The expected look-at point keeps the clamped x, takes the ninja's height plus
        // lookAtHeight, and lies as far ahead as the ninja is from the main camera. In "main at
        // 8.33", x is cut to 8, y is 0 + 1 and z is 50 - 46.9 = 3.1; the ninja's x of 10 plays no
        // part.
        glm::vec3 position, lookAt;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"mid-course",            {-2, 2.38f, 96.9f},    {-2, 0, 100}, 1, 0,  {-2, 2.38f, 0}, {-2, 1, 3.1f}},
        {"main at 8.33",          {8.33f, 2.38f, 46.9f}, {10, 0, 50},  1, 0,  {8, 2.38f, 0},  {8, 1, 3.1f}},
        {"left edge, level two",  {-9, 8.38f, 10},       {-10, 6, 13}, 1, 0,  {-8, 8.38f, 0}, {-8, 7, 3}},
        {"taller look-at",        {0, 3, 20},            {0, 0, 23},   2, 0,  {0, 3, 0},      {0, 2, 3}},
        {"death offset left out", {2, 3.38f, 97},        {2, 0, 100},  1, -2, {2, 3.38f, 0},  {2, 1, 3}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->lookAtHeight = c.lookAtHeight;
        main->adjustLookAtHeight = c.adjust;
        Place(c.main, c.ninja);
        Frames(1);
        ExpectNear(bg->transform().position(), c.position, "position");
        ExpectNear(bg->transform().forward(), glm::normalize(c.lookAt - c.position), "direction");
    }
}

TEST_F(BackgroundCameraTest, FollowsTheMainCameraPlacedInTheSameFrame) {
    main->SetEnabled(true);
    ninja->transform().SetPosition({10, 0, 50});
    Frames(1);
    // This comes to about 8.333: the main camera stops short of the ninja's x of 10, and the
    // background camera cuts that further to 8.
    const float limit = 16.0f / 9.0f * -1.5f / 1.6f + 10.0f;
    ExpectNear(main->transform().position(), {limit, 2.38f, 46.9f}, "main camera");
    // Holds after a single frame only if the background camera updates after the main one has
    // moved.
    ExpectNear(bg->transform().position(), {8, 2.38f, 0}, "background camera");
}

TEST_F(BackgroundCameraTest, WithoutParentOrTargetKeepsItsScenePose) {
    Place({2, 3, 40}, {2, 0, 43});
    PoseInScene();
    bg->mParentObj = nullptr;
    Frames(3);
    {
        SCOPED_TRACE("no parent camera");
        ExpectStillInScenePose();
    }
    bg->mParentObj = main;
    main->SetTarget(nullptr);
    Frames(3);
    {
        SCOPED_TRACE("a parent camera without a target");
        ExpectStillInScenePose();
    }

    main->SetTarget(ninja);
    world().Destroy(ninja);
    Frames(1);  // the object goes at the end of the frame
    // Posed after the frame that removes the ninja, because the background camera can still follow
    // it during that frame.
    PoseInScene();
    Frames(3);
    ExpectStillInScenePose();
}

// Straight above the look-at point there is no heading to take: the previous one is kept.
TEST_F(BackgroundCameraTest, LookingStraightDownKeepsThePreviousRotation) {
    // The ninja stands 1 ahead of the camera, which gives a real heading to keep; the second Place
    // brings that distance to 0.
    Place({2, 5, 49}, {2, 0, 50});
    Frames(1);
    const glm::quat before = bg->transform().rotation();
    Place({2, 5, 50}, {2, 0, 50});
    Frames(2);
    const glm::quat after = bg->transform().rotation();
    EXPECT_TRUE(std::isfinite(after.x) && std::isfinite(after.y) && std::isfinite(after.z) &&
                std::isfinite(after.w));
    EXPECT_NEAR(std::abs(glm::dot(after, before)), 1.0f, 1e-5f);
    ExpectNear(bg->transform().position(), {2, 5, 0}, "the position still follows");
}

}  // namespace
}  // namespace edo
