/*
 * Holds the pointer through which the game reaches its analytics, with a static fallback that
 * discards events while none is installed.
 */
#include "game/services/Analytics.h"

namespace edo {
namespace {

class DroppingAnalytics final : public Analytics {
public:
    void LogEvent(std::string_view, std::string_view, std::string_view, int64_t) override {}
};

DroppingAnalytics sDropping;
Analytics* sCurrent = nullptr;

}  // namespace

Analytics& Analytics::Current() {
    return sCurrent ? *sCurrent : sDropping;
}
void Analytics::Install(Analytics* analytics) {
    sCurrent = analytics;
}

}  // namespace edo
