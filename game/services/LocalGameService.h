#pragma once
// The desktop build's game service: the local player, the stage leaderboards and the achievements
// kept in an SQLite file in the data folder. Reports are checked and answered at once, on the
// caller's thread, so a replayed lap logs the same lines; the writes themselves go to a worker
// thread, so a lap's end never waits on the disk. Reads wait for the writes queued before them.
//
// A file that cannot be opened or read, or that a newer build wrote, is left exactly as it is:
// the error is logged once and every operation reports failure while the game plays on.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "game/services/GameService.h"

struct sqlite3;
struct sqlite3_stmt;

namespace edo {

class LocalGameService final : public GameService {
public:
    // The version of the records' layout this build writes; older files are brought up to it.
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "gameservice.db";

    struct Config {
        std::string folder;  // the data folder; created when missing
        // The boards and achievements the service knows; reports to any other id fail. Empty:
        // the game's own (GPGSIds).
        std::vector<std::string> leaderboards, achievements;
        // Seconds since the epoch, stamped on scores and unlocks.
        std::function<int64_t()> clock;
        // The local player's name in a new file; empty: the account's name, else "Player".
        std::string playerName;
    };
    struct Score {
        int64_t score = 0;
        std::string player;
        int64_t time = 0;
    };
    struct Achievement {
        std::string id;
        double progress = 0.0;
        std::optional<int64_t> unlockedAt;  // set once, when progress first reached 100
    };

    explicit LocalGameService(Config config);
    // Writes what is queued, then closes the file.
    ~LocalGameService() override;
    LocalGameService(const LocalGameService&) = delete;
    LocalGameService& operator=(const LocalGameService&) = delete;

    // Whether the file opened and holds records this build understands.
    bool ok() const { return mDb != nullptr; }
    const std::string& path() const { return mPath; }

    void Activate(bool debugLogging) override;
    void Authenticate(Completion done) override;
    void SignOut() override;
    bool IsAuthenticated() const override { return mSignedIn; }
    void ReportScore(int64_t score, const std::string& leaderboardId, Completion done) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        Completion done) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;

    // Waits until every write queued so far is on disk (or has failed).
    void Flush();
    // Reads, each after the writes queued before it. Best first, at most `limit`; ties keep the
    // earlier report first.
    std::vector<Score> TopScores(const std::string& leaderboardId, int limit);
    std::optional<Achievement> FindAchievement(const std::string& achievementId);
    std::string PlayerName();
    // The signed-in flag as the file holds it.
    bool StoredSignedIn();

private:
    using Task = std::function<void()>;
    bool Open();
    bool Migrate(int from);
    bool Exec(const char* sql);
    void Fail(const std::string& what);  // logs the first failure only
    void Close();
    void Enqueue(Task task);
    void Run();
    bool Known(const std::unordered_set<std::string>& ids, const std::string& id,
               const char* kind) const;
    void Stepped(sqlite3_stmt* st, const char* what);

    Config mConfig;
    std::string mPath;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mInsertScore = nullptr;
    sqlite3_stmt* mUpsertProgress = nullptr;
    sqlite3_stmt* mSetSignedIn = nullptr;
    std::unordered_set<std::string> mBoards, mAchievements;
    bool mSignedIn = false;
    bool mDebugLogging = false;
    std::atomic<bool> mFailureLogged{false};

    // The connection is used by the worker for writes and by the caller for reads, one at a time.
    std::mutex mDbMutex;
    std::mutex mQueueMutex;
    std::condition_variable mWake, mIdle;
    std::deque<Task> mQueue;
    bool mBusy = false, mStopping = false;
    std::thread mWorker;
};

}  // namespace edo
