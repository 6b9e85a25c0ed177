// The damped chase camera: where its presets put it behind the look target, how it eases its
// heading the short way round and its height, when it settles, what a lock and a shot wait
// hold, and how a camera type outside the presets is clamped.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/cameras/AuxCameraFixture.h"
#include "game/cameras/PlayerCamera.h"

namespace edo::test {
namespace {

using Preset = PlayerCamera::CangeCameraData;
using State = PlayerCamera::State;

// Gives the chase camera presets and a target, then checks its position, aim, heading and state.
// Make adds the component and runs a frame while it has no targets; Follow then gives it the same
// object to move with and to look at. UpdateImmediatelyAll puts the camera in place at once, while
// ordinary frames ease it and take it from the Move state to Wait. The expected positions rest on
// the default distance of 5 and height of 0.6.
class PlayerCameraTest : public AuxCameraTest {
protected:
    PlayerCamera* Make(std::vector<Preset> presets = {Preset{}}) {
        engine::GameObject* go = world().CreateGameObject("PlayerCamera");
        camera = go->AddComponent<PlayerCamera>();
        // The presets are set before the first frame, so the camera starts with the list the test
        // wants.
        camera->CangeCameraDataList = std::move(presets);
        // This puts the look-at point at (0, 1, 0) for a target at the origin and a preset that
        // adds nothing.
        camera->lookAtHeight = 1.0f;
        Frames(1, kDt);
        return camera;
    }
    void Follow() {
        camera->SetMoveTarget(target);
        camera->SetLookTarget(target);
    }
    glm::vec3 Pos() const { return camera->transform().position(); }
    glm::vec3 Forward() const { return camera->transform().forward(); }

    PlayerCamera* camera = nullptr;
};

TEST_F(PlayerCameraTest, APresetPlacesTheCameraBehindAndAimsAboveTheTarget) {
    // The preset's height is added and its far value multiplies: "BirdView" gives 0.6 + 2 = 2.6
    // and 5 × 2 = 10. The offset is turned and then subtracted: a yaw of 90 turns (1, 0, 0) into
    // (0, 0, -1), and the camera stands at z = +1. The look-at value adds its y, 1 + 2 = 3, but
    // its z points back toward the camera, giving -2.
    struct Case {
        const char* what;
        Preset preset;
        float targetYaw;
        glm::vec3 offset;
        glm::vec3 position;
        glm::vec3 lookAt;
    } cases[] = {
        {"plain: 5 behind, 0.6 up", {}, 0, {0, 0, 0}, {0, 0.6f, -5}, {0, 1, 0}},
        {"the target's heading turns the camera", {}, 90, {0, 0, 0}, {-5, 0.6f, 0}, {0, 1, 0}},
        {"higher and twice as far",
         {"BirdView", 2, 0, 2, {0, 0, 0}},
         0,
         {0, 0, 0},
         {0, 2.6f, -10},
         {0, 1, 0}},
        {"the preset's own yaw",
         {"Left", 0, -90, 1, {0, 0, 0}},
         0,
         {0, 0, 0},
         {5, 0.6f, 0},
         {0, 1, 0}},
        {"the offset turns with the heading", {}, 90, {1, 0, 0}, {-5, 0.6f, 1}, {0, 1, 0}},
        {"the look-at point rises and comes toward the camera",
         {"Up", 0, 0, 1, {0, 2, 2}},
         0,
         {0, 0, 0},
         {0, 0.6f, -5},
         {0, 3, -2}},
    };
    Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->CangeCameraDataList = {c.preset};
        camera->positionOffset = c.offset;
        target->transform().SetLocalPosition({0, 0, 0});
        target->transform().SetLocalEulerAngles({0, c.targetYaw, 0});
        Follow();
        // No damping applies in this call, so what the previous case left behind does not affect
        // the result.
        camera->UpdateImmediatelyAll();
        ExpectNearVec(Pos(), c.position, "position");
        ExpectNearVec(Forward(), glm::normalize(c.lookAt - c.position), "aim");
        EXPECT_EQ(camera->NowState(), State::Wait);
    }
}

TEST_F(PlayerCameraTest, UpdateImmediatelyEasesItsHeightInFromAbove) {
    Make();
    Follow();
    camera->heightDamping = 6.0f;  // a tenth of the way in a frame of 1/60 s
    camera->UpdateImmediately();
    // Wanted 0.6; starts from 3.6 and eases 6/60 of the way: 3.6 - 0.3 = 3.3.
    EXPECT_NEAR(Pos().y, 3.3f, 1e-3f);
    // Only the height eases here; the full distance is reached at once.
    EXPECT_NEAR(Pos().z, -5.0f, 1e-3f);
}

TEST_F(PlayerCameraTest, TheHeadingEasesTheShortWayRoundAndSettles) {
    // Make is not used, because its frame would start the camera before the yaw is set. The
    // heading it eases from is the one its transform has at the start.
    engine::GameObject* go = world().CreateGameObject("PlayerCamera");
    go->transform().SetEulerAngles({0, 350, 0});
    camera = go->AddComponent<PlayerCamera>();
    camera->CangeCameraDataList = {Preset{}};
    camera->rotationDamping = 60.0f;  // with 1/60 s frames the fraction is the adjustment
    // From 350 to 10 is 20 degrees forward or 340 back.
    target->transform().SetLocalEulerAngles({0, 10, 0});
    Follow();
    Frames(1, kDt);  // starts in the move state at its own heading, then the first step
    ASSERT_EQ(camera->NowState(), State::Move);
    // 350 + 20 × 0.005: forward through 360, not back through 180.
    EXPECT_NEAR(camera->CurrentRotationAngle(), 350.1f, 1e-3f);
    // The first step covers only 0.1 of the 20 degrees, so settling takes many frames.
    const int frames = FramesUntil([&] { return camera->NowState() == State::Wait; }, 2000);
    ASSERT_GT(frames, 0);
    const float angle = camera->CurrentRotationAngle();
    // The angle may run on past 360 or be wrapped, and 370 and 10 are the same heading. The margin
    // is there because the camera settles near the wanted angle, not exactly on it.
    EXPECT_TRUE(std::fabs(angle - 370.0f) <= 1.0f || std::fabs(angle - 10.0f) <= 1.0f) << angle;
    EXPECT_NEAR(Pos().y, 0.6f, 0.5f);
}

TEST_F(PlayerCameraTest, ALockOrAMissingTargetHoldsTheCameraWhereItIs) {
    Make();
    // An arbitrary place, far from where following would put the camera, so any write to the
    // position shows.
    camera->transform().SetPosition({3, 4, 5});
    Frames(5, kDt);
    ExpectNearVec(Pos(), {3, 4, 5}, "no targets");
    Follow();
    camera->SetLock(true);
    EXPECT_TRUE(camera->IsLock());
    Frames(5, kDt);
    ExpectNearVec(Pos(), {3, 4, 5}, "locked");
    camera->SetLock(false);
    Frames(1, kDt);
    // Once unlocked, the camera takes its distance behind the target in a single frame, from z = 5
    // to -5.
    EXPECT_NEAR(Pos().z, -5.0f, 1e-3f);
}

TEST_F(PlayerCameraTest, AShotWaitKeepsTheCameraAtTheLastBaseWhileTheTargetMoves) {
    Make();
    Follow();
    // This fixes the base at the origin, which the shot wait then has to keep.
    camera->UpdateImmediatelyAll();
    camera->SetNowState(State::ShotWait);
    // Following would take the camera to 30 - 5 = 25, the value expected once the wait ends.
    target->transform().SetLocalPosition({0, 0, 30});
    Frames(3, kDt);
    EXPECT_NEAR(Pos().z, -5.0f, 1e-3f) << "stands where the shot began";
    EXPECT_GT(Forward().z, 0.9f) << "and watches the target go";
    camera->SetNowState(State::Wait);
    Frames(1, kDt);
    EXPECT_NEAR(Pos().z, 25.0f, 1e-3f);
}

TEST_F(PlayerCameraTest, ACameraTypeOutsideThePresetsIsClampedAndLogged) {
    // Valid types run from 0 to the list's size less one, so with 6 presets type 6 becomes 5 and
    // -1 becomes 0. An empty list also gives 0, although it has no preset there.
    struct Case {
        int presets;
        int type;
        int got;
        bool logged;
    } cases[] = {
        {6, 3, 3, false}, {6, 5, 5, false}, {6, 6, 5, true},
        {6, -1, 0, true}, {2, 4, 1, true},  {0, 2, 0, true},
    };
    Make();
    Follow();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.presets << " presets, type " << c.type);
        // A new capture for each case keeps one case's message from counting for the next.
        engine::LogCapture log;
        camera->CangeCameraDataList.assign(static_cast<size_t>(c.presets), Preset{});
        camera->SetCameraType(c.type);
        EXPECT_EQ(camera->CameraType(), c.got);
        EXPECT_EQ(log.Contains("camera type"), c.logged);
        Frames(2, kDt);  // a frame with the type, whatever the list, reads no preset past it
        // All presets here are defaults, so the distance must stay at 5 whichever is picked, and
        // also when there is none.
        EXPECT_NEAR(Pos().z, -5.0f, 1e-3f);
    }
    // The last case left the list empty, so this maximum does not depend on how many presets a
    // camera has.
    EXPECT_EQ(PlayerCamera::GetCangeCameraTypeMax(), 6);
}

}  // namespace
}  // namespace edo::test
