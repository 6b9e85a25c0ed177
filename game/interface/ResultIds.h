#pragma once
// The game service's leaderboards and achievements that the results screen reports to, by
// stage. The values are the build's configuration of the service; the desktop build's local
// service accepts any identifier, so these stand for the issued ones until the service's own
// identifier table replaces them behind ResultIdsFor.
#include <array>
#include <string_view>

namespace edo {

struct ResultIds {
    static constexpr std::string_view leaderboard_castle_town = "EdoRunnerLocal00L1";
    static constexpr std::string_view leaderboard_samurai_residence = "EdoRunnerLocal00L2";
    static constexpr std::string_view leaderboard_post_town = "EdoRunnerLocal00L3";
    static constexpr std::string_view leaderboard_night_festival = "EdoRunnerLocal00L4";
    static constexpr std::string_view achievement_castle_town__1_lap_clear_ = "EdoRunnerLocal00A1";
    static constexpr std::string_view achievement_castle_town__3_lap_clear_ = "EdoRunnerLocal00A2";
    static constexpr std::string_view achievement_samurai_residence__1_lap_clear_ =
        "EdoRunnerLocal00A3";
    static constexpr std::string_view achievement_samurai_residence__3_lap_clear_ =
        "EdoRunnerLocal00A4";
    static constexpr std::string_view achievement_post_town__1_lap_clear_ = "EdoRunnerLocal00A5";
    static constexpr std::string_view achievement_post_town__3_lap_clear_ = "EdoRunnerLocal00A6";
    static constexpr std::string_view achievement_night_festival___1_lap_clear_ =
        "EdoRunnerLocal00A7";
    static constexpr std::string_view achievement_night_festival___3_lap_clear_ =
        "EdoRunnerLocal00A8";
};

// One stage's identifiers.
struct StageServiceIds {
    std::string_view leaderboard;
    std::string_view oneLapAchievement;
    std::string_view threeLapAchievement;
};

// Stage number 1 to 4; empty identifiers for any other.
constexpr StageServiceIds ResultIdsFor(int stage) {
    using I = ResultIds;
    constexpr std::array<StageServiceIds, 4> kStages{{
        {I::leaderboard_castle_town, I::achievement_castle_town__1_lap_clear_,
         I::achievement_castle_town__3_lap_clear_},
        {I::leaderboard_samurai_residence, I::achievement_samurai_residence__1_lap_clear_,
         I::achievement_samurai_residence__3_lap_clear_},
        {I::leaderboard_post_town, I::achievement_post_town__1_lap_clear_,
         I::achievement_post_town__3_lap_clear_},
        {I::leaderboard_night_festival, I::achievement_night_festival___1_lap_clear_,
         I::achievement_night_festival___3_lap_clear_},
    }};
    return stage >= 1 && stage <= 4 ? kStages[static_cast<size_t>(stage - 1)] : StageServiceIds{};
}

}  // namespace edo
