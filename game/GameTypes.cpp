#include "game/GameTypes.h"

#include "engine/core/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "game/core/Fade.h"
#include "game/core/Game.h"
#include "game/core/SoundManager.h"

namespace edo {

void RegisterGameTypes() {
    engine::RegisterEngineTypes();
    engine::Registry::Register<Game>("Game");
    engine::Registry::Register<SoundManager>("SoundManager");
    engine::Registry::Register<Fade>("Fade");
}

}  // namespace edo
