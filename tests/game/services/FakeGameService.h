#pragma once
// A game service client for tests: records every call and keeps the completions, so a test says
// when (and how) the service answers.
#include <string>
#include <vector>

#include "game/services/GameService.h"

namespace edo::test {

class FakeGameService final : public GameService {
public:
    struct Report {
        std::string id;
        double value;
    };
    std::vector<bool> activations;  // the debug-logging flag of each
    std::vector<Completion> pendingSignIns, pendingReports;
    std::vector<Report> scores, progress;
    int signOuts = 0, leaderboardScreens = 0, achievementScreens = 0;
    bool signedIn = false;

    void Activate(bool debugLogging) override { activations.push_back(debugLogging); }
    void Authenticate(Completion done) override { pendingSignIns.push_back(std::move(done)); }
    void SignOut() override {
        ++signOuts;
        signedIn = false;
    }
    bool IsAuthenticated() const override { return signedIn; }
    void ReportScore(int64_t score, const std::string& id, Completion done) override {
        scores.push_back({id, static_cast<double>(score)});
        if (done) pendingReports.push_back(std::move(done));
    }
    void ReportProgress(const std::string& id, double p, Completion done) override {
        progress.push_back({id, p});
        if (done) pendingReports.push_back(std::move(done));
    }
    void ShowLeaderboardUI() override { ++leaderboardScreens; }
    void ShowAchievementsUI() override { ++achievementScreens; }

    // Answers the oldest sign-in still waiting.
    void AnswerSignIn(bool success) {
        Completion done = std::move(pendingSignIns.front());
        pendingSignIns.erase(pendingSignIns.begin());
        signedIn = success;
        if (done) done(success);
    }
};

// Installs a client for the test's length.
class InstalledService {
public:
    explicit InstalledService(GameService& s) { GameService::Install(&s); }
    ~InstalledService() { GameService::Install(nullptr); }
    InstalledService(const InstalledService&) = delete;
    InstalledService& operator=(const InstalledService&) = delete;
};

}  // namespace edo::test
