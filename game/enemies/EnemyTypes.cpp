#include "engine/core/Registry.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyBase.h"

namespace edo {

void RegisterEnemyTypes() {
    engine::Registry::Register<EnemyBase>("EnemyBase");
}

}  // namespace edo
