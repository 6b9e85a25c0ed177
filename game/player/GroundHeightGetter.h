#pragma once
// The ninja's ground probe: a trigger volume carried with the ninja that tells the height of the
// ground under it from the tagged floor volumes it is inside.
#include "engine/physics/Collider.h"
#include "engine/reflect/Registry.h"

namespace edo {

class GroundHeightGetter : public engine::Component {
public:
    float groundHeight = 0.0f;
    // Eases the ground up onto a bridge and down again, 0 to 1.
    float bridgeAdjust = 0.0f;
    int collisionCountMapOne = 0;
    int collisionCountMapTwo = 0;
    int collisionCountBridge = 0;
    int collisionCountWaterDead = 0;
    int collisionCountWaterEscapeArea = 0;

    float GroundHeight() const { return groundHeight + bridgeAdjust; }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    static void Reflect(engine::TypeBuilder<GroundHeightGetter>& b);

private:
    int* CounterFor(const engine::Collider& other);
};

}  // namespace edo
