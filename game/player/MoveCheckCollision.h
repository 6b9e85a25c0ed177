#pragma once
// A probe the enemies carry to learn the ground height of a neighbouring spot from the raised
// floor volumes it is inside. It keeps working while the game is paused.
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"

namespace edo {

class MoveCheckCollision : public engine::Component {
public:
    float groundHeight = 0.0f;
    int collisionCountMapOne = 0;
    int collisionCountMapTwo = 0;

    float GroundHeight() const { return groundHeight; }

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Reflect(engine::TypeBuilder<MoveCheckCollision>& b);
};

}  // namespace edo
