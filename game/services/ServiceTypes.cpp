/*
 * Enters the social manager, the service activator and the service screen in the engine's type
 * registry, each under its class name.
 */
#include "engine/core/Registry.h"
#include "game/GameTypes.h"
#include "game/services/GameServiceActivator.h"
#include "game/services/ServiceScreen.h"
#include "game/services/SocialManager.h"

namespace edo {

void RegisterServiceTypes() {
    engine::Registry::Register<SocialManager>("SocialManager");
    engine::Registry::Register<GameServiceActivator>("GameServiceActivator");
    engine::Registry::Register<ServiceScreen>("ServiceScreen");
}

}  // namespace edo
