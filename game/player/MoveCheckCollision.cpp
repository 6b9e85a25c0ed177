#include "game/player/MoveCheckCollision.h"

#include <algorithm>

namespace edo {

void MoveCheckCollision::Reflect(engine::TypeBuilder<MoveCheckCollision>& b) {
    b.Field("groundHeight", &MoveCheckCollision::groundHeight)
        .Field("collisionCountMapOne", &MoveCheckCollision::collisionCountMapOne)
        .Field("collisionCountMapTwo", &MoveCheckCollision::collisionCountMapTwo);
}

// No pause test, unlike the ninja's probe: the enemies that read it decide for themselves what
// they do while the game is paused.
void MoveCheckCollision::Update() {
    if (collisionCountMapTwo > 0)
        groundHeight = 6.0f;
    else if (collisionCountMapOne > 0)
        groundHeight = 3.0f;
    else
        groundHeight = 0.0f;
}

void MoveCheckCollision::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Map_one"))
        ++collisionCountMapOne;
    else if (other.CompareTag("Map_two"))
        ++collisionCountMapTwo;
}

void MoveCheckCollision::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag("Map_one"))
        collisionCountMapOne = std::max(collisionCountMapOne - 1, 0);
    else if (other.CompareTag("Map_two"))
        collisionCountMapTwo = std::max(collisionCountMapTwo - 1, 0);
}

}  // namespace edo
