#include "engine/core/Registry.h"
#include "game/GameTypes.h"

namespace edo {

void RegisterServiceTypes() {}

}  // namespace edo
