/*
 * Builds both services over one folder and publishes their pointers, withdrawing them in the
 * destructor body, which runs before the members are destroyed.
 */
#include "game/services/DesktopServices.h"

namespace edo {

DesktopServices::DesktopServices(const std::string& dataFolder)
    : mGameService(LocalGameService::Config{dataFolder, {}, {}, {}, {}}), mAnalytics(dataFolder) {
    GameService::Install(&mGameService);
    Analytics::Install(&mAnalytics);
}

DesktopServices::~DesktopServices() {
    Analytics::Install(nullptr);
    GameService::Install(nullptr);
}

}  // namespace edo
