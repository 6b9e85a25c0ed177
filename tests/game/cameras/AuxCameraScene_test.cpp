// The auxiliary cameras as a scene sets them: every field the designers set reads from the
// scene file, the chase camera's view presets included.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/cameras/BallCamera.h"
#include "game/cameras/GameEndCamera.h"
#include "game/cameras/LookdownCamera.h"
#include "game/cameras/PlayerCamera.h"

namespace edo::test {
namespace {

// Writes a scene file into a temporary directory, loads it through the scene manager, and compares
// the fields of four camera components with the values in the JSON. The engine is made over that
// directory first, so the load by the name "Cameras" finds scenes/Cameras.json there. References
// between objects are written as names and must come back as pointers to the loaded object.
class AuxCameraSceneTest : public EngineTest {
protected:
    // The engine gets only the directory's path here; the scene file can be written later because
    // it is read when the test asks for the load.
    void SetUp() override { MakeEngine(dir.str()); }
    TempDir dir;
};

TEST_F(AuxCameraSceneTest, EverySceneFieldReadsFromTheSceneFile) {
    // The first preset gives nothing but its name, so that its other fields show the defaults. The
    // second sets every field the test reads back.
    dir.Write("scenes/Cameras.json", R"({"objects": [
  {"name": "Ninja"},
  {"name": "Lookdown", "components": [{"type": "Camera", "fieldOfView": 50},
    {"type": "LookdownCamera", "moveSpeed": 12, "zoomSpeed": 30, "minFieldOfView": 5}]},
  {"name": "Chase", "components": [{"type": "PlayerCamera", "distance": 7, "height": 1.5,
    "heightDamping": 3, "moveStopHeight": 0.25, "rotationDamping": 2,
    "positionOffset": [0, 0, 1], "rotationStopAngle": 2, "lookAtHeight": 0.5,
    "mMoveTarget": "Ninja", "mLookTarget": "Ninja", "mCameraType": 1,
    "CangeCameraDataList": [
      {"name": "Normal"},
      {"name": "BirdView", "addHeight": 6, "addRot": 10, "addFar": 1.5, "addLookAt": [0, 1, 2]}]}]},
  {"name": "Ball", "components": [{"type": "BallCamera", "distance": 8, "height": 3,
    "mTarget": "Ninja"}]},
  {"name": "End", "components": [{"type": "GameEndCamera", "distance": 6, "height": 2,
    "lookHeight": 1, "mTarget": "Ninja"}]}
]})");
    // A failed load ends the test here, because every lookup below dereferences an object of this
    // scene.
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Cameras"));
    engine::World& w = world();
    // This pointer is the expected value for the chase, ball and end cameras' references.
    engine::GameObject* ninja = w.Find("Ninja");

    auto* look = w.Find("Lookdown")->GetComponent<LookdownCamera>();
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->moveSpeed, 12.0f);
    EXPECT_FLOAT_EQ(look->zoomSpeed, 30.0f);
    EXPECT_FLOAT_EQ(look->minFieldOfView, 5.0f);

    auto* chase = w.Find("Chase")->GetComponent<PlayerCamera>();
    ASSERT_NE(chase, nullptr);
    EXPECT_FLOAT_EQ(chase->distance, 7.0f);
    EXPECT_FLOAT_EQ(chase->height, 1.5f);
    EXPECT_FLOAT_EQ(chase->heightDamping, 3.0f);
    EXPECT_FLOAT_EQ(chase->moveStopHeight, 0.25f);
    EXPECT_FLOAT_EQ(chase->rotationDamping, 2.0f);
    // z is the one component of the offset that the file sets to something other than zero.
    EXPECT_FLOAT_EQ(chase->positionOffset.z, 1.0f);
    EXPECT_FLOAT_EQ(chase->rotationStopAngle, 2.0f);
    EXPECT_FLOAT_EQ(chase->lookAtHeight, 0.5f);
    EXPECT_EQ(chase->MoveTarget(), ninja);
    EXPECT_EQ(chase->LookTarget(), ninja);
    EXPECT_EQ(chase->CameraType(), 1);
    // The size is asserted because index 1 is read next, which would be out of range in a shorter
    // list.
    ASSERT_EQ(chase->CangeCameraDataList.size(), 2u);
    const PlayerCamera::CangeCameraData& bird = chase->CangeCameraDataList[1];
    EXPECT_EQ(bird.name, "BirdView");
    EXPECT_FLOAT_EQ(bird.addHeight, 6.0f);
    EXPECT_FLOAT_EQ(bird.addRot, 10.0f);
    EXPECT_FLOAT_EQ(bird.addFar, 1.5f);
    EXPECT_FLOAT_EQ(bird.addLookAt.z, 2.0f);
    // addFar is a factor on the distance: in the chase camera's own tests 2 turns 5 units into 10.
    // A default of 1 therefore leaves the distance alone.
    EXPECT_FLOAT_EQ(chase->CangeCameraDataList[0].addFar, 1.0f) << "a preset's own default";

    auto* ball = w.Find("Ball")->GetComponent<BallCamera>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(ball->distance, 8.0f);
    EXPECT_FLOAT_EQ(ball->height, 3.0f);
    EXPECT_EQ(ball->Target(), ninja);

    auto* end = w.Find("End")->GetComponent<GameEndCamera>();
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(end->distance, 6.0f);
    EXPECT_FLOAT_EQ(end->height, 2.0f);
    EXPECT_FLOAT_EQ(end->lookHeight, 1.0f);
    EXPECT_EQ(end->Target(), ninja);
}

}  // namespace
}  // namespace edo::test
