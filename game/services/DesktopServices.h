#pragma once
// The desktop program's online services for as long as it lives: the local game service and the
// analytics writer over one data folder, installed as the game's current ones when made and
// uninstalled before they go, so nothing reaches a destroyed client.
#include <string>

#include "game/services/JsonLinesAnalytics.h"
#include "game/services/LocalGameService.h"

namespace edo {

class DesktopServices {
public:
    explicit DesktopServices(const std::string& dataFolder);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    LocalGameService& gameService() { return mGameService; }
    JsonLinesAnalytics& analytics() { return mAnalytics; }

private:
    LocalGameService mGameService;
    JsonLinesAnalytics mAnalytics;
};

}  // namespace edo
