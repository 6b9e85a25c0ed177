/*
 * Forwards sign-in, scores and screen requests to the current GameService and logs the outcomes.
 * LogIn activates the service and then authenticates; a successful answer sets mAuthenticated,
 * which ReportScore and the two Show calls test before they pass anything on. LogOut clears it
 * again.
 */
#include "game/services/SocialManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "game/services/GameService.h"

namespace edo {

void SocialManager::Awake() {
    // A second manager, as when its scene loads again, removes its own object and returns before
    // it could be kept across loads.
    if (Instance() != this) {
        engine::World::Get().Destroy(gameObject());
        return;
    }
    engine::World::Get().DontDestroyOnLoad(gameObject());
}

void SocialManager::LogIn() {
    // Cleared before the request, because a service may answer inside Authenticate and clearing
    // afterwards would wipe out that success.
    mAuthenticated = false;
    GameService& service = GameService::Current();
    service.Activate(false);
    // The client may answer after this object is gone (a scene change): the handle then finds
    // nothing and the answer is dropped.
    engine::Ref<SocialManager> self(this);
    service.Authenticate([self](bool success) {
        if (SocialManager* sm = self.Get()) sm->OnAuthentication(success);
    });
}

// A failure leaves the flag as LogIn set it, false.
void SocialManager::OnAuthentication(bool success) {
    if (!success) {
        engine::Log::Info("failed login.");
        return;
    }
    mAuthenticated = true;
    engine::Log::Info("complete login to social.");
}

void SocialManager::LogOut() {
    GameService::Current().SignOut();
    mAuthenticated = false;
    engine::Log::Info("ログアウトボタンがタッチされました。");
}

void SocialManager::ReportScore(const std::string& leaderboardID, int64_t score) {
    // Signed out or in the editor, the score is dropped without a log line or a result callback.
    if (!mAuthenticated || engine::Platform::isEditor()) return;
    engine::Ref<SocialManager> self(this);
    GameService::Current().ReportScore(score, leaderboardID, [self](bool success) {
        if (SocialManager* sm = self.Get()) sm->OnReportedScore(success);
    });
}

void SocialManager::OnReportedScore(bool success) {
    if (success)
        engine::Log::Info("success report score.");
    else
        engine::Log::Info("failed report score.");
}

void SocialManager::OnReportedProgress(bool success) {
    if (success)
        engine::Log::Info("success report progress.");
    else
        engine::Log::Info("failed report progress.");
}

void SocialManager::ReportAchievement(const std::string&) {}
void SocialManager::ReportAchievement(const std::string&, float) {}

void SocialManager::ShowLeaderboardUI() {
    if (mAuthenticated) GameService::Current().ShowLeaderboardUI();
}

void SocialManager::ShowAchievementsUI() {
    if (mAuthenticated) GameService::Current().ShowAchievementsUI();
}

}  // namespace edo
