#pragma once
// The identifiers the game service issued for the game's four leaderboards (one per stage) and
// eight achievements (first and third lap cleared, per stage). They are configuration of the
// build: every one is the game's 16-character prefix and two characters of its own.
#include <array>

namespace edo {

class GPGSIds {
public:
    static constexpr const char* leaderboard_castle_town = "CgkI5eDoRunNEAIQAQ";
    static constexpr const char* leaderboard_samurai_residence = "CgkI5eDoRunNEAIQAg";
    static constexpr const char* leaderboard_post_town = "CgkI5eDoRunNEAIQAw";
    static constexpr const char* leaderboard_night_festival = "CgkI5eDoRunNEAIQBA";
    static constexpr const char* achievement_castle_town__1_lap_clear_ = "CgkI5eDoRunNEAIQBQ";
    static constexpr const char* achievement_castle_town__3_lap_clear_ = "CgkI5eDoRunNEAIQBg";
    static constexpr const char* achievement_samurai_residence__1_lap_clear_ = "CgkI5eDoRunNEAIQBw";
    static constexpr const char* achievement_samurai_residence__3_lap_clear_ = "CgkI5eDoRunNEAIQCA";
    static constexpr const char* achievement_post_town__1_lap_clear_ = "CgkI5eDoRunNEAIQCQ";
    static constexpr const char* achievement_post_town__3_lap_clear_ = "CgkI5eDoRunNEAIQCg";
    static constexpr const char* achievement_night_festival___1_lap_clear_ = "CgkI5eDoRunNEAIQCw";
    static constexpr const char* achievement_night_festival___3_lap_clear_ = "CgkI5eDoRunNEAIQDA";

    static constexpr int kStageCount = 4;

    // Stage 1..4 in order; index stage - 1.
    static constexpr std::array<const char*, kStageCount> kLeaderboards{
        leaderboard_castle_town, leaderboard_samurai_residence, leaderboard_post_town,
        leaderboard_night_festival};
    // Per stage, the first-lap achievement then the third-lap one.
    static constexpr std::array<const char*, 2 * kStageCount> kAchievements{
        achievement_castle_town__1_lap_clear_,       achievement_castle_town__3_lap_clear_,
        achievement_samurai_residence__1_lap_clear_, achievement_samurai_residence__3_lap_clear_,
        achievement_post_town__1_lap_clear_,         achievement_post_town__3_lap_clear_,
        achievement_night_festival___1_lap_clear_,   achievement_night_festival___3_lap_clear_};

    // The leaderboard of stage 1..4; "" for any other stage, so a caller never holds a null.
    static constexpr const char* LeaderboardOfStage(int stage) {
        return IsStage(stage) ? kLeaderboards[static_cast<size_t>(stage - 1)] : "";
    }
    // The achievement for clearing the first lap of stage 1..4; "" for any other stage.
    static constexpr const char* OneLapAchievementOfStage(int stage) {
        return IsStage(stage) ? kAchievements[static_cast<size_t>(2 * (stage - 1))] : "";
    }
    // The achievement for clearing the third lap of stage 1..4; "" for any other stage.
    static constexpr const char* ThreeLapAchievementOfStage(int stage) {
        return IsStage(stage) ? kAchievements[static_cast<size_t>(2 * (stage - 1) + 1)] : "";
    }

private:
    static constexpr bool IsStage(int stage) { return stage >= 1 && stage <= kStageCount; }
};

}  // namespace edo
