#pragma once
// The game service's leaderboard and achievements that the results screen reports to, by stage,
// from the service's identifier table.
#include <string_view>

#include "game/services/GPGSIds.h"

namespace edo {

// One stage's identifiers.
struct StageServiceIds {
    std::string_view leaderboard;
    std::string_view oneLapAchievement;
    std::string_view threeLapAchievement;
};

// Stage number 1 to 4; empty identifiers for any other.
constexpr StageServiceIds ResultIdsFor(int stage) {
    return {GPGSIds::LeaderboardOfStage(stage), GPGSIds::OneLapAchievementOfStage(stage),
            GPGSIds::ThreeLapAchievementOfStage(stage)};
}

}  // namespace edo
