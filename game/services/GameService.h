#pragma once
// The platform's game service client: the local player's sign-in, one leaderboard of scores per
// stage, the achievements, and the service's own screens for both. The desktop build installs
// the local service (a file in the data folder); a phone build plugs the platform's client into
// the same interface. Every operation returns at once; completions may come later.
#include <cstdint>
#include <functional>
#include <string>

namespace edo {

class GameService {
public:
    using Completion = std::function<void(bool success)>;

    virtual ~GameService() = default;

    // Makes the client the game's social platform, with debug logging when asked.
    virtual void Activate(bool debugLogging) = 0;
    virtual void Authenticate(Completion done) = 0;
    virtual void SignOut() = 0;
    virtual bool IsAuthenticated() const = 0;
    // A score on the leaderboard `leaderboardId`; an empty completion means none is wanted.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId,
                             Completion done = {}) = 0;
    // Progress of an achievement, 100 meaning unlocked.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                Completion done = {}) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;

    // The installed client; a client that refuses everything (completions report failure) when
    // the program installed none.
    static GameService& Current();
    // Not owned; null goes back to the refusing client.
    static void Install(GameService* service);
};

}  // namespace edo
