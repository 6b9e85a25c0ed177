// The ball camera: behind its target along the direction of travel, above it, looking at it,
// until the stage is over.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "game/cameras/AuxCameraFixture.h"
#include "game/cameras/BallCamera.h"

namespace edo::test {
namespace {

// Puts a ball camera on a target at (1, 0, 2) and checks where it stands and looks after a frame.
// The camera keeps its default distance and height, which the expected positions show as 10 behind
// and 5 above. The shared fixture's setup must run first, since it provides the world, the target
// and the flow controller used here.
class BallCameraTest : public AuxCameraTest {
protected:
    void SetUp() override {
        AuxCameraTest::SetUp();
        camera = world().CreateGameObject("BallCamera")->AddComponent<BallCamera>();
        camera->SetTarget(target);
        target->transform().SetPosition({1, 0, 2});
    }
    glm::vec3 Pos() const { return camera->transform().position(); }
    BallCamera* camera = nullptr;
};

TEST_F(BallCameraTest, StandsBehindTheTravelAndAboveTheTarget) {
    // Each position is the target minus 10 times the flat unit direction, plus 5 up. Travel along
    // (-1, 0, 0) gives x = 1 + 10 = 11; (0, 3, 4) flattens to (0, 0, 1) and gives z = 2 - 10 = -8.
    struct Case {
        const char* what;
        glm::vec3 direction;
        glm::vec3 position;
    } cases[] = {
        {"along the course", {0, 0, 1}, {1, 5, -8}},
        {"to the right", {1, 0, 0}, {-9, 5, 2}},
        {"to the left: followed from its right, not watched from ahead", {-1, 0, 0}, {11, 5, 2}},
        {"back down the course", {0, 0, -1}, {1, 5, 12}},
        {"rising travel counts only its heading", {0, 3, 4}, {1, 5, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->SetMoveDirection(c.direction);
        // One frame is enough, as this camera goes to its place without easing.
        Frames(1, kDt);
        ExpectNearVec(Pos(), c.position, "position");
        ExpectNearVec(camera->transform().forward(),
                      glm::normalize(glm::vec3(1, 0, 2) - c.position), "looks at the target");
    }
}

TEST_F(BallCameraTest, TheDirectionIsFlatAndOfUnitLengthAndNeverZero) {
    // Dropping y leaves (3, 0, 4) of length 5, hence 0.6 and 0.8.
    camera->SetMoveDirection({3, 7, 4});
    ExpectNearVec(camera->MoveDirection(), {0.6f, 0, 0.8f}, "flattened");
    // Flattened, this is a zero vector, which has no direction to normalise.
    camera->SetMoveDirection({0, 1, 0});
    ExpectNearVec(camera->MoveDirection(), {0.6f, 0, 0.8f}, "straight up leaves the last");
    camera->SetMoveDirection({0, 0, 0});
    ExpectNearVec(camera->MoveDirection(), {0.6f, 0, 0.8f}, "zero leaves the last");
}

TEST_F(BallCameraTest, HoldsStillOnceTheStageIsOverOrWithoutATarget) {
    // No direction has been set yet, so this also shows that the default travel is along +z.
    Frames(1, kDt);
    ExpectNearVec(Pos(), {1, 5, -8}, "following");
    flow->SetIsGameOver(true);
    // A camera still following would go to z = 50 - 10 = 40.
    target->transform().SetPosition({1, 0, 50});
    Frames(2, kDt);
    ExpectNearVec(Pos(), {1, 5, -8}, "the stage is over");
    // The flag is cleared first, so that the missing target alone holds the camera.
    flow->SetIsGameOver(false);
    camera->SetTarget(nullptr);
    Frames(2, kDt);
    ExpectNearVec(Pos(), {1, 5, -8}, "no target");
}

}  // namespace
}  // namespace edo::test
