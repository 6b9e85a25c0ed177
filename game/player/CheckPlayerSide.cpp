#include "game/player/CheckPlayerSide.h"

#include <algorithm>

namespace edo {

void CheckPlayerSide::Reflect(engine::TypeBuilder<CheckPlayerSide>& b) {
    b.Field("groundHeight", &CheckPlayerSide::groundHeight)
        .Field("collisionCountMapOne", &CheckPlayerSide::collisionCountMapOne)
        .Field("collisionCountMapTwo", &CheckPlayerSide::collisionCountMapTwo)
        .Field("collisionCountBridge", &CheckPlayerSide::collisionCountBridge)
        .Field("collisionCountWaterDead", &CheckPlayerSide::collisionCountWaterDead)
        .Field("collisionCountWaterEscapeArea", &CheckPlayerSide::collisionCountWaterEscapeArea);
}

int* CheckPlayerSide::CounterFor(const engine::Collider& other) {
    if (other.CompareTag("Map_one")) return &collisionCountMapOne;
    if (other.CompareTag("Map_two")) return &collisionCountMapTwo;
    if (other.CompareTag("Bridge")) return &collisionCountBridge;
    if (other.CompareTag("WaterDead")) return &collisionCountWaterDead;
    if (other.CompareTag("WaterEscapeArea")) return &collisionCountWaterEscapeArea;
    return nullptr;
}

void CheckPlayerSide::OnTriggerEnter(engine::Collider& other) {
    if (int* c = CounterFor(other)) ++*c;
}

void CheckPlayerSide::OnTriggerExit(engine::Collider& other) {
    if (int* c = CounterFor(other)) *c = std::max(*c - 1, 0);
}

}  // namespace edo
