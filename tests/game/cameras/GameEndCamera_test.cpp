// The game-end camera: in front of its target along the target's own heading, above it, looking
// at the target raised by its look height.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "game/cameras/AuxCameraFixture.h"
#include "game/cameras/GameEndCamera.h"

namespace edo::test {
namespace {

// Moves and turns a target, runs one frame for each pose, and checks that the game-end camera
// stands 10 ahead and 5 above with its aim on the raised point. It then takes the target away and
// checks that the camera stays at its last place.
class GameEndCameraTest : public AuxCameraTest {};

TEST_F(GameEndCameraTest, StandsInFrontOfTheTargetAlongItsHeading) {
    auto* camera = world().CreateGameObject("GameEndCamera")->AddComponent<GameEndCamera>();
    camera->lookHeight = 2.0f;
    // A yaw of 90 turns the heading from +z to +x, so x = 1 + 10 = 11. At 180 the target at (0, 3,
    // 0) gives y = 3 + 5 = 8 and z = -10.
    struct Case {
        const char* what;
        float yaw;
        glm::vec3 targetPos;
        glm::vec3 position;
    } cases[] = {
        {"facing down the course", 0, {1, 0, 2}, {1, 5, 12}},
        {"facing right", 90, {1, 0, 2}, {11, 5, 2}},
        {"facing back", 180, {0, 3, 0}, {0, 8, -10}},
    };
    camera->SetTarget(target);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target->transform().SetPosition(c.targetPos);
        target->transform().SetEulerAngles({0, c.yaw, 0});
        Frames(1, kDt);
        ExpectNearVec(camera->transform().position(), c.position, "position");
        const glm::vec3 look = c.targetPos + glm::vec3(0, 2, 0);
        ExpectNearVec(camera->transform().forward(), glm::normalize(look - c.position), "aim");
    }
    camera->SetTarget(nullptr);
    // The target still has a yaw of 180, so following it would give (40, 5, 30).
    target->transform().SetPosition({40, 0, 40});
    Frames(1, kDt);
    ExpectNearVec(camera->transform().position(), {0, 8, -10}, "no target: stays");
}

}  // namespace
}  // namespace edo::test
