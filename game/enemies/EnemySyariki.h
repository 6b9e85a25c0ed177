#pragma once
// The rickshaw puller: runs endlessly across the street at 4 units per second and comes back in
// from the other side once it leaves the band x = -24 .. 24. It has no placement and no contact
// rules of its own; what touching one does is the player's affair.
#include "game/enemies/EnemyBase.h"

namespace edo {

class EnemySyariki : public EnemyBase {
public:
    static constexpr float kSpeed = 4.0f;
    static constexpr float kBand = 24.0f;

    void Update() override;
};

}  // namespace edo
