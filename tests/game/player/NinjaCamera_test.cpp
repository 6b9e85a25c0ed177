// The follow camera: its five views, the side limit, the block escape, the slow-device far
// distance and the view from straight above.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/player/NinjaCamera.h"

namespace edo {
namespace {

// Runs a NinjaCamera through simulated frames and compares its place, viewing direction and public
// state with worked-out numbers. The fixture builds a ninja object, a lens and the follow camera;
// the view cases then move the ninja by hand, pick a view with SetCameraType and let frames pass.
// The camera's state carries over from frame to frame, so several cases first spend one frame in
// the normal view to give the next view a known starting place. Durations are frame counts times
// kDt: 6 frames make 0.1 s and 60 make 1 s.
constexpr float kDt = 1.0f / 60.0f;
// The headless screen is 1280 x 720.
constexpr float kSideLimit169 = 16.0f / 9.0f * -1.5f / 1.6f + 10.0f;

void ExpectNear(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

class NinjaCameraTest : public test::EngineTest {
protected:
    // Also called directly by the far-distance test to get a fresh camera, so it has to set all
    // three pointers again.
    void SetUp() override {
        EngineTest::SetUp();
        ninja = world().CreateGameObject("Ninja");
        engine::GameObject* go = world().CreateGameObject("NinjaCamera");
        lens = go->AddComponent<engine::Camera>();
        cam = go->AddComponent<NinjaCamera>();
        cam->SetTarget(ninja);
    }
    // Compares directions only: a point farther along the same ray would pass as well, and roll is
    // not checked. The point must differ from the camera's position, or there is nothing to
    // normalize.
    void ExpectLooksAt(const glm::vec3& point) {
        const glm::vec3 c = cam->transform().position();
        ExpectNear(cam->transform().forward(), glm::normalize(point - c), "viewing direction");
    }
    engine::GameObject* ninja = nullptr;
    engine::Camera* lens = nullptr;
    NinjaCamera* cam = nullptr;
};

TEST_F(NinjaCameraTest, EachViewPlacesTheCameraAndItsLookAt) {
    struct Case {
        const char* what;
        int type;
        glm::vec3 before;  // the ninja during one frame of the normal view
        glm::vec3 after;   // the ninja once the view has changed
        int frames;
        // The normal view stands 2.38 above and 3.1 behind the ninja, so a ninja at {-2, 3, 20}
        // puts the camera at {-2, 5.38, 16.9}.
        glm::vec3 camera;
        glm::vec3 lookAt;
    };
    // About 8.333. The two edge cases put the ninja at x = 10 and x = -10, beyond the limit, so
    // both the camera and its look-at point stop at L and -L.
    const float L = kSideLimit169;
    // The ninja stands at the first point for one frame of the normal view, then at the second
    // for n frames of the view; then the camera's position and its look-at point.
    // clang-format off
    const std::vector<Case> cases = {
        {"normal, mid-course",   0, {-2, 3, 20},  {-2, 3, 20},     1,  {-2, 5.38f, 16.9f}, {-2, 4, 20}},
        {"normal, right edge",   0, {10, 0, 50},  {10, 0, 50},     1,  {L, 2.38f, 46.9f},  {L, 1, 50}},
        {"normal, left edge",    0, {-10, 6, 50}, {-10, 6, 50},    1,  {-L, 8.38f, 46.9f}, {-L, 7, 50}},
        {"water, 0.1 s",         1, {2, 0, 100},  {2, 3, 101},     6,  {2, 2.88f, 98.4f},  {2, 2.5f, 101}},
        {"water, settled",       1, {2, 0, 100},  {2, 3, 101},     60, {2, 3, 100},        {2, 1, 101}},
        {"fall, 0.1 s",          2, {2, 0, 100},  {2, -2, 100.5f}, 6,  {2, 2.38f, 97.9f},  {2, -1, 100.5f}},
        {"other death, 0.1 s",   3, {2, 0, 100},  {2, 0, 100},     6,  {2, 2.88f, 97},     {2, 0.5f, 100}},
        {"other death, settled", 3, {2, 0, 100},  {2, 0, 100},     60, {2, 3.38f, 97},     {2, -1, 100}},
        {"goal, frozen",         4, {-2, 0, 325}, {0, 3, 330},     30, {0, 2.38f, 321.9f}, {0, 4, 330}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->SetCameraType(NinjaCamera::Normal);
        // A death view can leave this at -2, while the goal case that follows one expects to look
        // 1 above the ninja. Each case therefore starts from 0.
        cam->adjustLookAtHeight = 0.0f;
        ninja->transform().SetPosition(c.before);
        // Sets the start of the change: with the ninja at {2, 0, 100} the camera stands at {2,
        // 2.38, 96.9}. Water then moves at 5 units per second, so 0.1 s lifts it to 2.88 and cuts
        // the distance from 3.1 to 2.6.
        Frames(1, kDt);
        // Changed before the ninja moves, so the normal view never sees the second point. The goal
        // case depends on this: its camera keeps z = 325 - 3.1 = 321.9 although the ninja goes on
        // to 330.
        cam->SetCameraType(c.type);
        ninja->transform().SetPosition(c.after);
        Frames(c.frames, kDt);
        ExpectNear(cam->transform().position(), c.camera, "camera");
        ExpectLooksAt(c.lookAt);
    }
}

// Covers the opposite start to the table above, where the water view raises a low camera
// gradually. From above 3 there is no easing: one frame takes it from 8.38 to 3.
TEST_F(NinjaCameraTest, WaterDeathDropsAHigherCameraAtOnce) {
    ninja->transform().SetPosition({0, 6, 40});  // level two: the camera stands at 8.38
    Frames(1, kDt);
    cam->SetCameraType(NinjaCamera::WaterDead);
    Frames(1, kDt);
    EXPECT_NEAR(cam->transform().position().y, 3.0f, 1e-4f);
}

TEST_F(NinjaCameraTest, TheRespawnsResetOfTheLookAtOffsetTakesEffect) {
    ninja->transform().SetPosition({2, 0, 100});
    cam->SetCameraType(NinjaCamera::NormalDead);
    Frames(60, kDt);
    // The offset falls by 0.5 in 0.1 s, so a full second would reach -5 if it did not stop at -2.
    EXPECT_FLOAT_EQ(cam->adjustLookAtHeight, -2.0f);
    cam->SetCameraType(NinjaCamera::Normal);
    cam->adjustLookAtHeight = 0.0f;
    // A single frame is enough, as the normal view does not ease back from the death view's height
    // of 3.38.
    Frames(1, kDt);
    ExpectNear(cam->transform().position(), {2, 2.38f, 96.9f}, "camera");
    ExpectLooksAt({2, 1, 100});
}

// The forward shift grows in every view but the normal one while inside a block, and shrinks
// only in the normal and fall views once out; the water view never reaches it.
TEST_F(NinjaCameraTest, BlockEscapeShiftFollowsViewAndContact) {
    engine::GameObject* block = world().CreateGameObject("Block");
    block->SetTag("Map_one");
    engine::Collider* blockVolume = block->AddComponent<engine::BoxCollider>();
    // Far away from the ninja at z = 100; the contacts are made by calling the trigger handlers
    // directly.
    block->transform().SetPosition({500, 500, 500});
    struct Step {
        int type;
        bool inside;
        int frames;
        // Expected at the end of the step, and the start value of the next one. The rate is 10
        // units per second: 30 frames inside give 5, then 12 frames outside in the normal view
        // leave 5 - 2 = 3.
        float shift;
    };
    const std::vector<Step> steps = {
        {0, true, 30, 0.0f},  {3, true, 30, 5.0f},  {0, true, 30, 5.0f},  {0, false, 12, 3.0f},
        {4, false, 30, 3.0f}, {2, false, 6, 2.0f},  {2, true, 6, 3.0f},   {1, true, 30, 3.0f},
        {1, false, 30, 3.0f}, {3, false, 30, 3.0f}, {0, false, 60, 0.0f},
    };
    ninja->transform().SetPosition({2, 0, 100});
    bool inside = false;
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        // The camera counts contacts, so a handler is called only when the state changes. Calling
        // enter on each inside step would need as many exits to undo.
        if (s.inside != inside) {
            if (s.inside)
                cam->OnTriggerEnter(*blockVolume);
            else
                cam->OnTriggerExit(*blockVolume);
            inside = s.inside;
        }
        cam->SetCameraType(s.type);
        Frames(s.frames, kDt);
        EXPECT_NEAR(cam->adjustMapCollision, s.shift, 1e-3f);
    }
    // The last step left the shift at 0 with no contact, so half a second inside brings it to
    // exactly 5. This view stands 3 behind the ninja, hence z = 102.
    cam->SetCameraType(NinjaCamera::NormalDead);
    cam->OnTriggerEnter(*blockVolume);
    Frames(30, kDt);
    EXPECT_NEAR(cam->transform().position().z, 100.0f - 3.0f + 5.0f, 1e-3f)
        << "the shift moves the camera forward";
    cam->OnTriggerExit(*blockVolume);
    // A second exit for a single enter. A count of -1 would make the next enter reach only 0, as
    // if there were no contact.
    cam->OnTriggerExit(*blockVolume);
    EXPECT_EQ(cam->collisionCountMap, 0) << "never below 0";
}

TEST_F(NinjaCameraTest, OnlyASlowSecondBatchShortensTheFarDistanceOnce) {
    struct Case {
        const char* what;
        // Frame times for 25, 25 and 100 frames. The second batch is slow above 1 s in total: 25 x
        // 0.0401 = 1.0025 s shortens the distance, 25 x 0.0399 = 0.9975 s does not.
        float first, second, third;
        float far;
    };
    const float start = 300.0f;
    const std::vector<Case> cases = {
        {"fast device", kDt, kDt, kDt, start},
        {"slow second batch (1.2 s)", kDt, 0.048f, kDt, 40.0f},
        {"second batch just over 1 s", kDt, 0.0401f, kDt, 40.0f},
        {"second batch just under 1 s", kDt, 0.0399f, kDt, start},
        {"slow start-up only", 0.048f, kDt, kDt, start},
        {"slow from the third batch on", kDt, kDt, 0.048f, start},
        {"slow throughout", 0.048f, 0.048f, 0.048f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The measurement belongs to one camera's life, so each case needs a new one. Tearing down
        // first keeps the calls paired with the framework's own SetUp and TearDown.
        TearDown();
        SetUp();
        lens->farClipPlane = start;
        ninja->transform().SetPosition({-2, 0, 0});
        Frames(25, c.first);
        // Holds for the slow first batches too: start-up time must not count.
        EXPECT_FLOAT_EQ(lens->farClipPlane, start);
        Frames(25, c.second);
        Frames(100, c.third);
        EXPECT_FLOAT_EQ(lens->farClipPlane, c.far);
    }
}

TEST_F(NinjaCameraTest, WithoutATargetNothingHappens) {
    cam->SetTarget(nullptr);
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({10, 20, 0});
    const glm::quat r = cam->transform().rotation();
    lens->farClipPlane = 300.0f;
    // Long enough to include a slow second batch, which would cut the far distance to 40 if frames
    // were counted without a target.
    Frames(60, 0.048f);
    ExpectNear(cam->transform().position(), {1, 2, 3}, "position");
    EXPECT_FLOAT_EQ(glm::dot(cam->transform().rotation(), r), 1.0f);
    EXPECT_EQ(cam->frameCount, 0);
    EXPECT_FLOAT_EQ(lens->farClipPlane, 300.0f);
}

// The fall-death view closes in until the camera stands right above the look-at point: with no
// horizontal direction left, the camera keeps the heading it had instead of a made-up one.
TEST_F(NinjaCameraTest, LookingStraightDownKeepsThePreviousRotation) {
    ninja->transform().SetPosition({2, 0, 100});
    Frames(1, kDt);
    cam->SetCameraType(NinjaCamera::FallDead);
    ninja->transform().SetPosition({2, -3, 100});
    Frames(36, kDt);  // 0.6 s: 0.1 unit left
    // Some horizontal distance must remain here, so that the rotation saved next is a real heading
    // to compare with.
    ASSERT_GT(cam->localDistance, 0.0f);
    const glm::quat before = cam->transform().rotation();
    // At 5 units per second the last 0.1 is gone within two frames; the rest run with the camera
    // exactly overhead.
    Frames(30, kDt);
    ASSERT_FLOAT_EQ(cam->localDistance, 0.0f);
    ExpectNear(cam->transform().position(), {2, 2.38f, 100}, "straight above the look-at point");
    const glm::quat after = cam->transform().rotation();
    EXPECT_TRUE(Finite(after));
    // The absolute value is taken because q and -q are the same rotation. The tolerance leaves
    // room for the tilt of about 1.3 degrees lost while the last 0.1 closes from 4.38 above.
    EXPECT_NEAR(std::abs(glm::dot(after, before)), 1.0f, 1e-4f);

    // The normal view afterwards looks ahead again.
    cam->SetCameraType(NinjaCamera::Normal);
    ninja->transform().SetPosition({2, 0, 100});
    Frames(1, kDt);
    ExpectLooksAt({2, 1, 100});
}

TEST_F(NinjaCameraTest, CalcAspectFitsAPictureIntoTheScreen) {
    struct Case {
        float w, h;
        // Left, bottom or top margin, width and height as fractions of the screen. For 4:3 on 16:9
        // the width is 1 / 1.3333 = 0.75 and the margin 0.125; for 21:9 the height is about 0.762.
        glm::vec4 rect;
    };
    const float r43 = (16.0f / 9.0f) / (4.0f / 3.0f);
    const float r219 = (16.0f / 9.0f) / (21.0f / 9.0f);
    const std::vector<Case> cases = {
        {16, 9, {0, 0, 1, 1}},
        {4, 3, {(1 - 1 / r43) / 2, 0, 1 / r43, 1}},  // pillar box
        {21, 9, {0, (1 - r219) / 2, 1, r219}},       // letter box
    };
    for (const Case& c : cases) {
        const glm::vec4 got = NinjaCamera::calcAspect(c.w, c.h);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], c.rect[i], 1e-5f) << c.w << ":" << c.h;
    }
}

}  // namespace
}  // namespace edo
