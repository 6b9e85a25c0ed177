/*
 * Registers the probe's stored height alongside the five contact counters it inherits.
 */
#include "game/player/CheckPlayerSide.h"

namespace edo {

void CheckPlayerSide::Reflect(engine::TypeBuilder<CheckPlayerSide>& b) {
    b.Field("groundHeight", &CheckPlayerSide::groundHeight);
    ReflectCounters(b);
}

}  // namespace edo
