#include "engine/platform/AppLifecycle.h"

#include "engine/core/World.h"

namespace engine {

bool AppLifecycle::Handle(SdlEventTranslator::Action action, World& world) {
    using Action = SdlEventTranslator::Action;
    if (action != Action::Pause && action != Action::Resume) return false;
    const bool away = action == Action::Pause;
    if (away == mInBackground) return false;
    mInBackground = away;
    world.SendApplicationPause(away);
    return true;
}

}  // namespace engine
