/*
 * Keeps the player's sign-in, scores and achievement progress in an SQLite file. The constructor
 * opens, migrates and seeds the file on the calling thread, then starts a worker. Reports are
 * checked on the caller's thread and queued as tasks; the worker runs them one at a time with the
 * prepared statements, holding mDbMutex. Reads first call Flush(), so they see earlier reports,
 * and then take mDbMutex themselves. A completion therefore says that a report was accepted, not
 * that it has been written.
 */
#include "game/services/LocalGameService.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "game/services/GPGSIds.h"
#include "game/services/ServiceScreen.h"

namespace edo {
namespace {

int64_t SystemClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// A variable that is set but empty is passed over, so the name is never empty.
std::string DefaultPlayerName() {
    for (const char* var : {"USER", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "Player";
}

// Each step brings the records from version i to i + 1, inside one transaction with the rest.
constexpr const char* kMigrations[] = {
    // 0 -> 1: the local player, every reported score, and each achievement's progress.
    "CREATE TABLE player ("
    "  id INTEGER PRIMARY KEY CHECK (id = 1),"
    "  name TEXT NOT NULL,"
    "  signed_in INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE leaderboard (id TEXT PRIMARY KEY);"
    "CREATE TABLE score ("
    "  seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  leaderboard TEXT NOT NULL REFERENCES leaderboard(id),"
    "  player TEXT NOT NULL,"
    "  score INTEGER NOT NULL,"
    "  time INTEGER NOT NULL);"
    "CREATE INDEX score_by_board ON score (leaderboard, score DESC, seq);"
    "CREATE TABLE achievement ("
    "  id TEXT PRIMARY KEY,"
    "  progress REAL NOT NULL DEFAULT 0,"
    "  unlocked_at INTEGER);",
};
// Migrate indexes this array by version number, so raising the schema version without adding a
// step must not compile.
static_assert(std::size(kMigrations) == LocalGameService::kSchemaVersion);

// Progress only rises, and the unlock time is written once, by the first report at 100.
constexpr const char* kUpsertProgress =
    "INSERT INTO achievement (id, progress, unlocked_at) VALUES (?1, ?2, "
    "  CASE WHEN ?2 >= 100 THEN ?3 END) "
    "ON CONFLICT (id) DO UPDATE SET progress = max(progress, excluded.progress), "
    "  unlocked_at = coalesce(unlocked_at, excluded.unlocked_at)";

// SQLITE_TRANSIENT makes SQLite take its own copy, so the string need not outlive the call.
void BindText(sqlite3_stmt* st, int i, const std::string& s) {
    sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    // A NULL column gives a null pointer, returned here as an empty string. The byte count is
    // asked for after the text, since fetching the text may convert the value and change its
    // length.
    return t ? std::string(reinterpret_cast<const char*>(t),
                           static_cast<size_t>(sqlite3_column_bytes(st, i)))
             : std::string();
}

// A statement prepared for one read and finalised when it goes.
struct Query {
    sqlite3_stmt* st = nullptr;
    // On failure st stays null, so users test it before binding or stepping; finalising null does
    // nothing.
    Query(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Query() { sqlite3_finalize(st); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
};

}  // namespace

LocalGameService::LocalGameService(Config config) : mConfig(std::move(config)) {
    if (mConfig.leaderboards.empty())
        mConfig.leaderboards.assign(GPGSIds::kLeaderboards.begin(), GPGSIds::kLeaderboards.end());
    if (mConfig.achievements.empty())
        mConfig.achievements.assign(GPGSIds::kAchievements.begin(), GPGSIds::kAchievements.end());
    if (!mConfig.clock) mConfig.clock = SystemClock;
    if (mConfig.playerName.empty()) mConfig.playerName = DefaultPlayerName();
    // The sets answer whether an id is known; the vectors are kept beside them because their order
    // is the order of pages and rows on the service screens.
    mBoards.insert(mConfig.leaderboards.begin(), mConfig.leaderboards.end());
    mAchievements.insert(mConfig.achievements.begin(), mConfig.achievements.end());
    mPath = mConfig.folder.empty() ? std::string(kFileName) : mConfig.folder + "/" + kFileName;
    // SQLite can hand back a handle even when opening fails, so a failed Open still needs Close.
    // The worker starts in either case, which lets the destructor join it without a check.
    if (!Open()) Close();
    mWorker = std::thread([this] { Run(); });
}

LocalGameService::~LocalGameService() {
    {
        std::lock_guard lock(mQueueMutex);
        // Run leaves its loop only once the queue is empty, so reports accepted earlier are still
        // written. Close must come after the join, because the queued tasks use the statements it
        // finalises.
        mStopping = true;
    }
    mWake.notify_all();
    mWorker.join();
    Close();
}

void LocalGameService::Fail(const std::string& what) {
    // Only the first failure is logged, whichever thread meets it; a broken file would otherwise
    // add an error for each report.
    if (mFailureLogged.exchange(true)) return;
    engine::Log::Error("game service: {} ({}); the game plays on without its records", what, mPath);
}

bool LocalGameService::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(mDb, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::string why = err ? err : sqlite3_errmsg(mDb);
    sqlite3_free(err);
    Fail("cannot use the records: " + why);
    return false;
}

// The order matters: the version is read before anything is changed, the tables must exist before
// seeding, and the statements can be prepared only against the finished layout. On false the
// caller runs Close, which releases whatever was acquired so far.
bool LocalGameService::Open() {
    if (!mConfig.folder.empty()) {
        if (engine::FileWriteResult r = engine::CreateDirectories(mConfig.folder); !r) {
            Fail("no data folder: " + r.error);
            return false;
        }
    }
    // The constructing thread, the worker and the readers share this one connection, so it is
    // opened in SQLite's serialised mode.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(mPath.c_str(), &mDb, flags, nullptr) != SQLITE_OK) {
        Fail(std::string("cannot open the records: ") +
             (mDb ? sqlite3_errmsg(mDb) : "out of memory"));
        return false;
    }
    // Lets a statement wait up to two seconds for another connection's lock instead of failing at
    // once.
    sqlite3_busy_timeout(mDb, 2000);
    // The first read finds out whether the file is a database at all; nothing is written before.
    int version = -1;
    {
        Query q(mDb, "PRAGMA user_version");
        // A new file answers 0, which sends it through the first migration; -1 remains only if the
        // read itself failed.
        if (q.st && sqlite3_step(q.st) == SQLITE_ROW) version = sqlite3_column_int(q.st, 0);
    }
    if (version < 0) {
        Fail(std::string("cannot read the records: ") + sqlite3_errmsg(mDb));
        return false;
    }
    if (version > kSchemaVersion) {
        Fail("the records were written by a newer version of the game (layout " +
             std::to_string(version) + ", this one knows " + std::to_string(kSchemaVersion) +
             "); they are left untouched");
        return false;
    }
    {
        // Switching a new file to the log needs it to itself: a second copy of the game starting
        // on the same folder at the same moment holds it briefly, and the busy handler does not
        // wait for that switch, so it is asked again for as long as the busy timeout.
        std::string mode;
        // Forty tries have 39 pauses of 50 ms between them, 1950 ms in all, just under the 2000 ms
        // busy timeout.
        for (int tries = 0; mode != "wal" && tries < 40; ++tries) {
            if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            Query q(mDb, "PRAGMA journal_mode=WAL");
            if (q.st && sqlite3_step(q.st) == SQLITE_ROW) mode = ColumnText(q.st, 0);
        }
        if (mode != "wal") {
            Fail("cannot keep a write-ahead log: " + std::string(sqlite3_errmsg(mDb)));
            return false;
        }
    }
    // A power loss may lose the last report, never the file: enough for a game's records.
    if (!Exec("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;")) return false;
    if (version < kSchemaVersion && !Migrate(version)) return false;

    // Seeding runs at every open. OR IGNORE leaves existing rows alone, so the stored name,
    // sign-in and progress survive, while ids new to the configuration gain rows. Leaderboard rows
    // must exist before any score, because score refers to them and foreign keys are enforced.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    bool seeded = true;
    {
        // The inner block ends the lifetime of these statements before the transaction is
        // committed or rolled back.
        Query player(mDb, "INSERT OR IGNORE INTO player (id, name, signed_in) VALUES (1, ?1, 0)");
        Query board(mDb, "INSERT OR IGNORE INTO leaderboard (id) VALUES (?1)");
        Query ach(mDb, "INSERT OR IGNORE INTO achievement (id) VALUES (?1)");
        seeded = player.st && board.st && ach.st;
        if (seeded) {
            BindText(player.st, 1, mConfig.playerName);
            seeded = sqlite3_step(player.st) == SQLITE_DONE;
        }
        for (const std::string& id : mConfig.leaderboards) {
            if (!seeded) break;
            // A statement that has been stepped must be reset before SQLite accepts new bindings.
            sqlite3_reset(board.st);
            BindText(board.st, 1, id);
            seeded = sqlite3_step(board.st) == SQLITE_DONE;
        }
        for (const std::string& id : mConfig.achievements) {
            if (!seeded) break;
            sqlite3_reset(ach.st);
            BindText(ach.st, 1, id);
            seeded = sqlite3_step(ach.st) == SQLITE_DONE;
        }
    }
    if (!seeded) {
        Fail(std::string("cannot write the records: ") + sqlite3_errmsg(mDb));
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (!Exec("COMMIT")) return false;

    // These three statements are reused by the worker until Close. The score insert copies the
    // name from the player row, so each score keeps the name that was stored when it was written.
    const bool prepared =
        sqlite3_prepare_v2(mDb,
                           "INSERT INTO score (leaderboard, player, score, time) "
                           "SELECT ?1, name, ?2, ?3 FROM player WHERE id = 1",
                           -1, &mInsertScore, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(mDb, kUpsertProgress, -1, &mUpsertProgress, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(mDb, "UPDATE player SET signed_in = ?1 WHERE id = 1", -1, &mSetSignedIn,
                           nullptr) == SQLITE_OK;
    if (!prepared) {
        Fail(std::string("cannot prepare the records: ") + sqlite3_errmsg(mDb));
        return false;
    }
    return true;
}

bool LocalGameService::Migrate(int from) {
    if (!Exec("BEGIN IMMEDIATE")) return false;
    // Another copy of the game may have brought the file up to date since it was first read:
    // only its lock says which layout the file holds now.
    {
        // Replaces the caller's value with the one read under the write lock; running a step twice
        // would fail on tables that already exist.
        Query q(mDb, "PRAGMA user_version");
        if (q.st && sqlite3_step(q.st) == SQLITE_ROW) from = sqlite3_column_int(q.st, 0);
    }
    if (from >= kSchemaVersion) return Exec("COMMIT");
    // Step v starts from version v: a file at 0 with a schema version of 1 runs kMigrations[0] and
    // nothing else.
    for (int v = from; v < kSchemaVersion; ++v)
        if (!Exec(kMigrations[v])) {
            sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    // The pragma takes no bound value; the number is this build's own constant.
    const std::string setVersion = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    // The number is committed together with the tables, so an interrupted migration leaves both as
    // they were.
    if (!Exec(setVersion.c_str()) || !Exec("COMMIT")) {
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

// Statements go before the connection they belong to. Clearing the pointers makes a second call
// harmless, which happens when the constructor closes after a failed open and the destructor
// closes again.
void LocalGameService::Close() {
    sqlite3_finalize(mInsertScore);
    sqlite3_finalize(mUpsertProgress);
    sqlite3_finalize(mSetSignedIn);
    mInsertScore = mUpsertProgress = mSetSignedIn = nullptr;
    if (mDb) sqlite3_close_v2(mDb);
    mDb = nullptr;
}

void LocalGameService::Enqueue(Task task) {
    {
        std::lock_guard lock(mQueueMutex);
        mQueue.push_back(std::move(task));
    }
    mWake.notify_one();
}

void LocalGameService::Run() {
    std::unique_lock lock(mQueueMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mQueue.empty()) break;  // stopping, with everything written
        Task task = std::move(mQueue.front());
        mQueue.pop_front();
        mBusy = true;
        // The queue is released while the task runs, so callers can add reports during a slow
        // write. mQueueMutex and mDbMutex are not held together here or in the readers, so they
        // cannot deadlock on each other.
        lock.unlock();
        {
            std::lock_guard db(mDbMutex);
            task();
        }
        lock.lock();
        mBusy = false;
        if (mQueue.empty()) mIdle.notify_all();
    }
    mIdle.notify_all();
}

// Waits for the task in progress as well as for the queue. It must not be called from a queued
// task, which would wait for itself to finish.
void LocalGameService::Flush() {
    std::unique_lock lock(mQueueMutex);
    mIdle.wait(lock, [this] { return mQueue.empty() && !mBusy; });
}

// A failure here is only logged, as the completion has already run. The reset and the clearing
// happen either way, so the next report finds the statement ready and without old values.
void LocalGameService::Stepped(sqlite3_stmt* st, const char* what) {
    if (sqlite3_step(st) != SQLITE_DONE)
        Fail(std::string("cannot record ") + what + ": " + sqlite3_errmsg(mDb));
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
}

// Stops an unknown id before it is queued: a score would break the foreign key, and a progress
// report would add a row for an achievement that is not configured.
bool LocalGameService::Known(const std::unordered_set<std::string>& ids, const std::string& id,
                             const char* kind) const {
    if (ids.count(id)) return true;
    engine::Log::Warning("game service: no {} with the id '{}'", kind, id);
    return false;
}

void LocalGameService::Activate(bool debugLogging) {
    mDebugLogging = debugLogging;
}

void LocalGameService::Authenticate(Completion done) {
    // The sign-in takes effect in memory at once; the stored flag follows through the queue.
    mSignedIn = ok();
    if (mSignedIn) {
        if (mDebugLogging) engine::Log::Debug("game service: the local player signed in");
        Enqueue([this] {
            sqlite3_bind_int(mSetSignedIn, 1, 1);
            Stepped(mSetSignedIn, "the sign-in");
        });
    }
    if (done) done(mSignedIn);
}

void LocalGameService::SignOut() {
    const bool was = mSignedIn;
    // Cleared before the check, so signing out works even when the records cannot be used.
    mSignedIn = false;
    if (!ok()) return;
    if (mDebugLogging && was) engine::Log::Debug("game service: the local player signed out");
    // Queued even if the player was not signed in during this run, since the file may still hold a
    // sign-in from an earlier one.
    Enqueue([this] {
        sqlite3_bind_int(mSetSignedIn, 1, 0);
        Stepped(mSetSignedIn, "the sign-out");
    });
}

void LocalGameService::ReportScore(int64_t score, const std::string& leaderboardId,
                                   Completion done) {
    // The id is checked last, so the unknown-id warning appears only when the report could
    // otherwise be taken.
    const bool accepted = ok() && mSignedIn && Known(mBoards, leaderboardId, "leaderboard");
    if (accepted) {
        // The time is that of the report, not of the write. The id is captured by value because
        // the caller's string may be gone by then.
        const int64_t now = mConfig.clock();
        Enqueue([this, score, leaderboardId, now] {
            BindText(mInsertScore, 1, leaderboardId);
            sqlite3_bind_int64(mInsertScore, 2, score);
            sqlite3_bind_int64(mInsertScore, 3, now);
            Stepped(mInsertScore, "a score");
        });
    }
    if (done) done(accepted);
}

void LocalGameService::ReportProgress(const std::string& achievementId, double progress,
                                      Completion done) {
    // Without the finite check the clamp below would turn NaN into 0 and infinity into 100, which
    // would unlock the achievement.
    const bool accepted = ok() && mSignedIn && std::isfinite(progress) &&
                          Known(mAchievements, achievementId, "achievement");
    if (accepted) {
        const int64_t now = mConfig.clock();
        // Progress of 120 is stored as 100 and -5 as 0. The upsert keeps the highest value, so one
        // above 100 would otherwise stay for good.
        const double p = std::fmin(std::fmax(progress, 0.0), 100.0);
        Enqueue([this, achievementId, p, now] {
            BindText(mUpsertProgress, 1, achievementId);
            sqlite3_bind_double(mUpsertProgress, 2, p);
            sqlite3_bind_int64(mUpsertProgress, 3, now);
            Stepped(mUpsertProgress, "an achievement's progress");
        });
    }
    if (done) done(accepted);
}

std::vector<LocalGameService::Score> LocalGameService::TopScores(const std::string& leaderboardId,
                                                                 int limit) {
    std::vector<Score> out;
    if (!ok()) return out;
    Flush();
    std::lock_guard db(mDbMutex);
    // Equal scores rank by age: with 300, 500 and 300 reported in that order and a limit of 2, the
    // result is 500 and then the first 300. Each report is its own row, so a player can appear
    // more than once.
    Query q(mDb,
            "SELECT score, player, time FROM score WHERE leaderboard = ?1 "
            "ORDER BY score DESC, seq LIMIT ?2");
    if (!q.st) return out;
    BindText(q.st, 1, leaderboardId);
    sqlite3_bind_int(q.st, 2, limit);
    while (sqlite3_step(q.st) == SQLITE_ROW)
        out.push_back(
            {sqlite3_column_int64(q.st, 0), ColumnText(q.st, 1), sqlite3_column_int64(q.st, 2)});
    return out;
}

// A configured achievement without reports is found with progress 0 from its seeded row; nullopt
// means no such row or records that cannot be read.
std::optional<LocalGameService::Achievement> LocalGameService::FindAchievement(
    const std::string& achievementId) {
    if (!ok()) return std::nullopt;
    Flush();
    std::lock_guard db(mDbMutex);
    Query q(mDb, "SELECT progress, unlocked_at FROM achievement WHERE id = ?1");
    if (!q.st) return std::nullopt;
    BindText(q.st, 1, achievementId);
    if (sqlite3_step(q.st) != SQLITE_ROW) return std::nullopt;
    Achievement a;
    a.id = achievementId;
    a.progress = sqlite3_column_double(q.st, 0);
    // SQLite reads NULL as the integer 0, so the type is checked to keep a locked achievement from
    // getting an unlock time.
    if (sqlite3_column_type(q.st, 1) != SQLITE_NULL) a.unlockedAt = sqlite3_column_int64(q.st, 1);
    return a;
}

// Gives the stored name, which is kept from the first seeding and may differ from the configured
// one.
std::string LocalGameService::PlayerName() {
    if (!ok()) return {};
    Flush();
    std::lock_guard db(mDbMutex);
    Query q(mDb, "SELECT name FROM player WHERE id = 1");
    return q.st && sqlite3_step(q.st) == SQLITE_ROW ? ColumnText(q.st, 0) : std::string();
}

// Reads the flag in the file, which outlasts the run; the constructor does not copy it into
// mSignedIn, so a new run still has to call Authenticate.
bool LocalGameService::StoredSignedIn() {
    if (!ok()) return false;
    Flush();
    std::lock_guard db(mDbMutex);
    Query q(mDb, "SELECT signed_in FROM player WHERE id = 1");
    return q.st && sqlite3_step(q.st) == SQLITE_ROW && sqlite3_column_int(q.st, 0) != 0;
}

// A board without scores still adds an empty page, so page positions keep matching the configured
// order; with the default ids, the third page is stage 3. TopScores waits for pending writes, so a
// score reported just before is included.
void LocalGameService::ShowLeaderboardUI() {
    if (!ok() || !mSignedIn) return;
    std::vector<ServiceScreen::BoardPage> pages;
    for (const std::string& id : mConfig.leaderboards) {
        ServiceScreen::BoardPage page;
        for (Score& s : TopScores(id, ServiceScreen::kBoardRows))
            page.rows.push_back({s.score, std::move(s.player), s.time});
        pages.push_back(std::move(page));
    }
    ServiceScreen::OpenLeaderboard(pages);
}

void LocalGameService::ShowAchievementsUI() {
    if (!ok() || !mSignedIn) return;
    std::vector<ServiceScreen::AchievementRow> rows;
    for (const std::string& id : mConfig.achievements) {
        std::optional<Achievement> a = FindAchievement(id);
        // Unlocked means that an unlock time is stored, so partial progress counts as locked. A
        // missing row also becomes a locked entry with time 0, which keeps the rows in step with
        // the configured ids.
        rows.push_back({a && a->unlockedAt.has_value(), a ? a->unlockedAt.value_or(0) : 0});
    }
    ServiceScreen::OpenAchievements(rows);
}

}  // namespace edo
