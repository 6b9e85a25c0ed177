#pragma once
// The ninja's ground probe: a trigger volume carried with the ninja that tells the height of the
// ground under it from the tagged floor volumes it is inside.
#include "game/player/FloorProbe.h"

namespace edo {

class GroundHeightGetter : public FloorProbe {
public:
    float groundHeight = 0.0f;
    // Eases the ground up onto a bridge and down again, 0 to 1.
    float bridgeAdjust = 0.0f;

    float GroundHeight() const { return groundHeight + bridgeAdjust; }

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<GroundHeightGetter>& b);
};

}  // namespace edo
