#pragma once
// The counting shared by the ninja's ground probe and its two side probes: one counter per floor
// tag, +1 when a contact begins and -1 when it ends, never below 0, whatever the ninja's state.
#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"

namespace edo {

class FloorProbe : public engine::Component {
public:
    int collisionCountMapOne = 0;
    int collisionCountMapTwo = 0;
    int collisionCountBridge = 0;
    int collisionCountWaterDead = 0;
    int collisionCountWaterEscapeArea = 0;

    void OnTriggerEnter(engine::Collider& other) override {
        if (int* c = CounterFor(other)) ++*c;
    }
    void OnTriggerExit(engine::Collider& other) override {
        if (int* c = CounterFor(other)) *c = std::max(*c - 1, 0);
    }

protected:
    template <typename T>
    static void ReflectCounters(engine::TypeBuilder<T>& b) {
        b.Field("collisionCountMapOne", &FloorProbe::collisionCountMapOne)
            .Field("collisionCountMapTwo", &FloorProbe::collisionCountMapTwo)
            .Field("collisionCountBridge", &FloorProbe::collisionCountBridge)
            .Field("collisionCountWaterDead", &FloorProbe::collisionCountWaterDead)
            .Field("collisionCountWaterEscapeArea", &FloorProbe::collisionCountWaterEscapeArea);
    }

private:
    int* CounterFor(const engine::Collider& other) {
        if (other.CompareTag("Map_one")) return &collisionCountMapOne;
        if (other.CompareTag("Map_two")) return &collisionCountMapTwo;
        if (other.CompareTag("Bridge")) return &collisionCountBridge;
        if (other.CompareTag("WaterDead")) return &collisionCountWaterDead;
        if (other.CompareTag("WaterEscapeArea")) return &collisionCountWaterEscapeArea;
        return nullptr;
    }
};

}  // namespace edo
