#pragma once
// One of the two probes at the ninja's sides: tells whether a bridge or a water escape area lies
// beside the ninja. It only counts contacts; nothing is computed per frame.
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"

namespace edo {

class CheckPlayerSide : public engine::Component {
public:
    float groundHeight = 0.0f;  // carried for the scenes; never computed
    int collisionCountMapOne = 0;
    int collisionCountMapTwo = 0;
    int collisionCountBridge = 0;
    int collisionCountWaterDead = 0;
    int collisionCountWaterEscapeArea = 0;

    bool IsCollisionBridge() const { return collisionCountBridge > 0; }
    bool IsCollisionEscapeArea() const { return collisionCountWaterEscapeArea > 0; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Reflect(engine::TypeBuilder<CheckPlayerSide>& b);

private:
    int* CounterFor(const engine::Collider& other);
};

}  // namespace edo
