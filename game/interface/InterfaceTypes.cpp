#include "engine/core/Registry.h"
#include "game/GameTypes.h"
#include "game/interface/GameLimitNumbers.h"
#include "game/interface/NumberCounter.h"

namespace edo {

void RegisterInterfaceTypes() {
    engine::Registry::Register<NumberCounter>("NumberCounter");
    engine::Registry::Register<GameLimitNumbers>("GameLimitNumbers");
}

}  // namespace edo
