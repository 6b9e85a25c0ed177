#pragma once
// The game's side of sign-in and reports on the game service: signs the local player in and out,
// remembers whether a sign-in succeeded, and passes scores and screen requests to the service
// client only while signed in. One lives for the whole run, from the scene that first holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "game/core/Singleton.h"
#include "game/services/AchievementInfo.h"

namespace edo {

class SocialManager : public Singleton<SocialManager> {
public:
    std::vector<AchievementInfo> achievements;

    void Awake() override;

    void LogIn();
    void OnAuthentication(bool success);
    void LogOut();
    void ReportScore(const std::string& leaderboardID, int64_t score);
    void OnReportedScore(bool success);
    void OnReportedProgress(bool success);
    // Kept for callers such as the more-games link; they report nothing.
    void ReportAchievement(const std::string& name);
    void ReportAchievement(const std::string& name, float num);
    void ShowLeaderboardUI();
    void ShowAchievementsUI();

    bool Authenticated() const { return mAuthenticated; }
    // A sign-in that succeeded elsewhere (the start-up activation) counts as this one's.
    void NoteSignedIn() { mAuthenticated = true; }

    static void Reflect(engine::TypeBuilder<SocialManager>& b) {
        b.Field("achievements", &SocialManager::achievements)
            .Message("LogIn", &SocialManager::LogIn)
            .Message("LogOut", &SocialManager::LogOut)
            .Message("ShowLeaderboardUI", &SocialManager::ShowLeaderboardUI)
            .Message("ShowAchievementsUI", &SocialManager::ShowAchievementsUI);
    }

private:
    bool mAuthenticated = false;
};

}  // namespace edo
