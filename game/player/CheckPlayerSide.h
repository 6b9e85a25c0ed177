#pragma once
// One of the two probes at the ninja's sides: tells whether a bridge or a water escape area lies
// beside the ninja. It only counts contacts; nothing is computed per frame.
#include "game/player/FloorProbe.h"

namespace edo {

class CheckPlayerSide : public FloorProbe {
public:
    float groundHeight = 0.0f;  // carried for the scenes; never computed

    bool IsCollisionBridge() const { return collisionCountBridge > 0; }
    bool IsCollisionEscapeArea() const { return collisionCountWaterEscapeArea > 0; }

    static void Reflect(engine::TypeBuilder<CheckPlayerSide>& b);
};

}  // namespace edo
