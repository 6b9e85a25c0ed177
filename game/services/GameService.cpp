/*
 * Keeps the pointer to the installed client and falls back to a static refusing one, so Current()
 * has an object to return either way.
 */
#include "game/services/GameService.h"

namespace edo {
namespace {

class RefusingService final : public GameService {
public:
    void Activate(bool) override {}
    // Reports the refusal before returning; the check is needed because calling an empty
    // std::function throws.
    void Authenticate(Completion done) override {
        if (done) done(false);
    }
    void SignOut() override {}
    bool IsAuthenticated() const override { return false; }
    void ReportScore(int64_t, const std::string&, Completion done) override {
        if (done) done(false);
    }
    void ReportProgress(const std::string&, double, Completion done) override {
        if (done) done(false);
    }
    void ShowLeaderboardUI() override {}
    void ShowAchievementsUI() override {}
};

RefusingService sRefusing;
GameService* sCurrent = nullptr;

}  // namespace

GameService& GameService::Current() {
    return sCurrent ? *sCurrent : sRefusing;
}
void GameService::Install(GameService* service) {
    sCurrent = service;
}

}  // namespace edo
