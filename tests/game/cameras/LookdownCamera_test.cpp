// The overview camera: it keeps its starting pose, pans along the ground with the keys or a drag
// without turning, zooms between its narrowest view and its starting one, skips the forward pan
// when it looks straight down, and is switched on only through its own SetActive.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/cameras/AuxCameraFixture.h"
#include "game/cameras/LookdownCamera.h"

namespace edo::test {
namespace {

using engine::Key;

// Drives the overview camera with keys and touches and checks its local position, its angles and
// the lens's field of view. Make builds the camera and runs a frame, in which it records its
// starting pose. SetActive(true) then restores that pose and starts the panning sequence, and
// SetActive(false) ends it. Key events wait in the fixture's queue until a frame's input hook
// applies them, so a press or release needs a frame to take effect.
class LookdownCameraTest : public AuxCameraTest {
protected:
    // A camera 20 units up, pitched 45 degrees down the course, with a 60 degree view.
    LookdownCamera* Make(glm::vec3 euler = {45, 0, 0}) {
        engine::GameObject* go = world().CreateGameObject("LookdownCamera");
        go->transform().SetLocalPosition({0, 20, 0});
        go->transform().SetLocalEulerAngles(euler);
        // The view must be set before the first frame, since the camera records it there as its
        // starting view, which is also the widest it zooms out to.
        lens = go->AddComponent<engine::Camera>();
        lens->fieldOfView = 60.0f;
        camera = go->AddComponent<LookdownCamera>();
        Frames(1, kDt);
        return camera;
    }
    glm::vec3 Pos() const { return camera->transform().localPosition(); }

    LookdownCamera* camera = nullptr;
    engine::Camera* lens = nullptr;
};

TEST_F(LookdownCameraTest, StartsByRecordingItsPoseAndRegisteringWithTheStage) {
    // The capture has to exist before Make, because the camera starts inside it.
    engine::LogCapture log;
    Make();
    EXPECT_FALSE(log.Contains("is needed in the scene"));
    ExpectNearVec(camera->DefaultPosition(), {0, 20, 0}, "position");
    ExpectNearVec(camera->DefaultRotation(), {45, 0, 0}, "angles");
    EXPECT_FLOAT_EQ(camera->DefaultFieldOfView(), 60.0f);
}

TEST_F(LookdownCameraTest, TheKeysPanAlongTheGroundAndZoomWithinItsLimits) {
    // The keys pan at 10 units and zoom at 20 degrees a second: up for one second gives 60 - 20 =
    // 40, and four seconds would pass zero without the limit of 1. Two pan keys add up without
    // being scaled to unit length, so half a second of w and d gives 5 on both axes.
    struct Case {
        const char* what;
        std::initializer_list<Key> keys;
        float seconds;
        glm::vec3 position;
        float fieldOfView;
    } cases[] = {
        {"w: forward along the ground, not down the view", {Key::W}, 1.0f, {0, 20, 10}, 60},
        {"s: back", {Key::S}, 1.0f, {0, 20, -10}, 60},
        {"a: left", {Key::A}, 1.0f, {-10, 20, 0}, 60},
        {"d: right", {Key::D}, 1.0f, {10, 20, 0}, 60},
        {"w and d together", {Key::W, Key::D}, 0.5f, {5, 20, 5}, 60},
        {"w wins over s", {Key::W, Key::S}, 0.5f, {0, 20, 5}, 60},
        {"up narrows the view", {Key::UpArrow}, 1.0f, {0, 20, 0}, 40},
        {"up stops at the narrowest view", {Key::UpArrow}, 4.0f, {0, 20, 0}, 1},
        {"down never widens past the start", {Key::DownArrow}, 1.0f, {0, 20, 0}, 60},
        {"other keys do nothing", {Key::Q, Key::LeftArrow}, 1.0f, {0, 20, 0}, 60},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This puts the camera back at its start, so no case begins where the last one ended.
        camera->SetActive(true);
        Keys(c.keys, true);
        // Rounding matters: the quotient may fall just under a whole number, and a plain cast
        // would then lose a frame.
        Frames(static_cast<int>(std::lround(c.seconds / kDt)), kDt);
        Keys(c.keys, false);
        // The release is only queued until this frame delivers it.
        Frames(1, kDt);
        // The tolerance is smaller than one frame's pan, 10 / 60 = 0.17 units, so a single missed
        // or extra step fails.
        ExpectNearVec(Pos(), c.position, "position", 0.05f);
        EXPECT_NEAR(lens->fieldOfView, c.fieldOfView, 0.05f);
        ExpectNearVec(camera->transform().localEulerAngles(), {45, 0, 0}, "never turns");
    }
}

TEST_F(LookdownCameraTest, ADragOfOneFingerMovesTheViewLikeAMap) {
    // Only the direction of the drag sets the move, not its length: (0, 5) and (4, 4) both give 4
    // units on an axis. The unit direction of (3, 4) is (0.6, 0.8), so only y passes 0.7; that of
    // (4, 4) is about 0.707 on both, so both axes move.
    struct Case {
        const char* what;
        glm::vec2 delta;
        glm::vec3 position;  // after one step of 0.1 s: 10 × 4 × 0.1 = 4 units
    } cases[] = {
        {"up the screen: the ground comes nearer", {0, 5}, {0, 20, -4}},
        {"down the screen", {0, -5}, {0, 20, 4}},
        {"to the left: the camera goes right", {-5, 0}, {4, 20, 0}},
        {"to the right", {5, 0}, {-4, 20, 0}},
        {"diagonal, both axes past 0.7", {4, 4}, {-4, 20, -4}},
        {"a lean under 0.7 sideways moves along one axis only", {3, 4}, {0, 20, -4}},
        {"two pixels is no drag", {2, 0}, {0, 20, 0}},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->SetActive(true);
        engine::Input::Touch touch;
        touch.phase = engine::TouchPhase::Moved;
        touch.deltaPosition = c.delta;
        // The step time is passed in directly, so no frame is needed before the check.
        camera->PanWithTouch(touch, 0.1f);
        ExpectNearVec(Pos(), c.position, "position");
    }
}

TEST_F(LookdownCameraTest, LookingStraightDownPansSidewaysButNotForward) {
    // At a pitch of 90 the view direction has no part along the ground. Normalising that zero
    // vector would give NaN, which would then spread into the position.
    Make({90, 0, 0});
    camera->SetActive(true);
    for (Key k : {Key::W, Key::S}) {
        Keys({k}, true);
        Frames(30, kDt);
        Keys({k}, false);
        Frames(1, kDt);
        const glm::vec3 p = Pos();
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
        ExpectNearVec(p, {0, 20, 0}, "no forward along the ground to pan by");
    }
    engine::Input::Touch drag;
    // A purely vertical drag asks only for the forward pan, which moves a camera pitched at 45
    // degrees by 4 units.
    drag.deltaPosition = {0, 10};
    camera->PanWithTouch(drag, 0.1f);
    ExpectNearVec(Pos(), {0, 20, 0}, "a drag up the screen neither");
    Keys({Key::D}, true);
    Frames(60, kDt);
    Keys({Key::D}, false);
    Frames(1, kDt);
    ExpectNearVec(Pos(), {10, 20, 0}, "sideways still works", 0.05f);
}

TEST_F(LookdownCameraTest, SwitchingRestoresTheStartingPoseAndOffStopsThePanning) {
    Make();
    camera->SetActive(true);
    Keys({Key::D, Key::UpArrow}, true);
    Frames(30, kDt);
    Keys({Key::D, Key::UpArrow}, false);
    Frames(1, kDt);
    // These two asserts prove that the camera has left its start; without them the restore below
    // could pass by doing nothing. Half a second gives about x = 5 and a view of 50.
    ASSERT_GT(Pos().x, 1.0f);
    ASSERT_LT(lens->fieldOfView, 59.0f);
    // The camera is already on here, so switching it on again must restore the pose too.
    camera->SetActive(true);
    ExpectNearVec(Pos(), {0, 20, 0}, "back at the start");
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60.0f);
    EXPECT_TRUE(camera->IsSequenceRunning("UpdateLookdown"));

    camera->SetActive(false);
    EXPECT_FALSE(camera->gameObject()->activeSelf());
    EXPECT_FALSE(camera->IsSequenceRunning("UpdateLookdown"));
    // This goes round the camera's own SetActive, so the object is shown but the panning sequence
    // is not started again.
    camera->gameObject()->SetActive(true);  // shown by other means, it does not pan
    Keys({Key::D, Key::UpArrow}, true);
    Frames(30, kDt);
    Keys({Key::D, Key::UpArrow}, false);
    // With the sequence running, half a second of d would have moved the camera 5 units.
    ExpectNearVec(Pos(), {0, 20, 0}, "still");
}

TEST_F(LookdownCameraTest, TheStagesOverviewButtonLeavesTheRunnersViewAlone) {
    Make();
    // The camera is off beforehand, so being switched on by the flow controller would show in
    // activeSelf.
    camera->SetActive(false);
    flow->SetActiveLookdownCamera(true);
    Frames(1, kDt);
    EXPECT_FALSE(camera->gameObject()->activeSelf());
}

}  // namespace
}  // namespace edo::test
