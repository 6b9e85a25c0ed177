// The desktop game service over its SQLite file: what persists, what only rises, what stays data,
// and the files it must refuse without harming them.
#include "game/services/LocalGameService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "game/services/GPGSIds.h"

namespace edo::test {
namespace {

using engine::LogCapture;

namespace fs = std::filesystem;
using Score = LocalGameService::Score;

// Opens the service on a temporary folder with a clock the test sets, reports scores and progress,
// then closes it and opens it again to see what the file kept. Reports are answered through
// completions that run before the call returns, which Answer() turns into plain values. Some tests
// also go to the file directly, through SQLite or as raw bytes, to check its layout or to prepare
// files the service must refuse. A service has to be closed before its file is examined or changed
// from outside.
class LocalGameServiceTest : public ::testing::Test {
protected:
    LocalGameService::Config Config() {
        LocalGameService::Config c;
        c.folder = data.str();
        // Reads the fixture's now at each call, so a test moves time by assigning to it, without
        // reopening the service.
        c.clock = [this] { return now; };
        c.playerName = "Hanzo";
        return c;
    }
    // A service over the folder, signed in.
    std::unique_ptr<LocalGameService> Open(LocalGameService::Config c) {
        auto s = std::make_unique<LocalGameService>(std::move(c));
        // An empty completion is allowed, so a failed sign-in is not reported here and shows up in
        // the calls that follow.
        s->Authenticate({});
        return s;
    }
    std::unique_ptr<LocalGameService> Open() { return Open(Config()); }
    // The answer of one report, which the service gives before returning.
    static std::optional<bool> Answer(const std::function<void(GameService::Completion)>& call) {
        std::optional<bool> got;
        call([&got](bool ok) { got = ok; });
        return got;
    }
    std::string DbPath() const { return (data.path() / "gameservice.db").string(); }
    // A value read straight from the file with SQLite's own API.
    std::string Pragma(const std::string& name) const {
        sqlite3* db = nullptr;
        sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string out = "?";
        if (sqlite3_prepare_v2(db, ("PRAGMA " + name).c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    TempDir data;
    int64_t now = 1'800'000'000;
};

TEST_F(LocalGameServiceTest, ScoresProgressAndTheSignInPersistAcrossReopening) {
    const std::string castle = GPGSIds::leaderboard_castle_town;
    {
        auto s = Open();
        ASSERT_TRUE(s->ok());
        // Reported out of order, a minute apart: 300 is the second and gets the time 60 + 60 = 120
        // seconds after the start. The clock then stays at 180, the unlock time expected below.
        for (int64_t score : {100, 300, 200}) {
            now += 60;
            EXPECT_EQ(Answer([&](auto done) { s->ReportScore(score, castle, done); }), true);
        }
        s->ReportScore(55, GPGSIds::leaderboard_night_festival, {});
        s->ReportProgress(GPGSIds::achievement_castle_town__1_lap_clear_, 100.0, {});
    }
    // Made without Open(), so nobody signs in. The stored flag and the reads must work all the
    // same.
    auto s = std::make_unique<LocalGameService>(Config());
    ASSERT_TRUE(s->ok());
    EXPECT_TRUE(s->StoredSignedIn());
    EXPECT_FALSE(s->IsAuthenticated()) << "each run signs in again";
    const std::vector<Score> top = s->TopScores(castle, 5);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].score, 300);
    EXPECT_EQ(top[0].time, 1'800'000'120);
    EXPECT_EQ(top[0].player, "Hanzo");
    EXPECT_EQ(top[1].score, 200);
    EXPECT_EQ(top[2].score, 100);
    EXPECT_EQ(s->TopScores(castle, 2).size(), 2u);
    ASSERT_EQ(s->TopScores(GPGSIds::leaderboard_night_festival, 5).size(), 1u);
    EXPECT_TRUE(s->TopScores(GPGSIds::leaderboard_post_town, 5).empty());
    auto a = s->FindAchievement(GPGSIds::achievement_castle_town__1_lap_clear_);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->progress, 100.0);
    EXPECT_EQ(a->unlockedAt, 1'800'000'180);
    // An achievement that is known but was never reported still gives a record, with progress 0
    // and no unlock time. Only an unknown id gives nothing.
    auto locked = s->FindAchievement(GPGSIds::achievement_castle_town__3_lap_clear_);
    ASSERT_TRUE(locked.has_value());
    EXPECT_EQ(locked->progress, 0.0);
    EXPECT_FALSE(locked->unlockedAt.has_value());

    // This run never signed in, yet signing out must still clear the flag stored by the earlier
    // one. The reset closes the file before it is opened again.
    s->SignOut();
    s.reset();
    EXPECT_FALSE(LocalGameService(Config()).StoredSignedIn());
}

TEST_F(LocalGameServiceTest, ProgressNeverFallsAndTheFirstUnlockTimeIsKept) {
    const std::string id = GPGSIds::achievement_post_town__3_lap_clear_;
    // The clock value doubles as the expected unlock time. A report of 20 after 30 changes
    // nothing, 100 unlocks at 30, the repeat at 50 does not move that time, and 250 is held at
    // 100.
    const struct {
        int64_t at;
        double report;
        double progress;
        std::optional<int64_t> unlockedAt;
    } steps[] = {
        {10, 30.0, 30.0, std::nullopt}, {20, 20.0, 30.0, std::nullopt}, {30, 100.0, 100.0, 30},
        {40, 50.0, 100.0, 30},          {50, 100.0, 100.0, 30},         {60, 250.0, 100.0, 30},
    };
    auto s = Open();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        now = step.at;
        s->ReportProgress(id, step.report, {});
        auto a = s->FindAchievement(id);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->progress, step.progress);
        EXPECT_EQ(a->unlockedAt, step.unlockedAt);
    }
    s.reset();
    auto a = LocalGameService(Config()).FindAchievement(id);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->unlockedAt, 30);
}

TEST_F(LocalGameServiceTest, ReportsAreRefusedWhileSignedOutOrForIdsItDoesNotKnow) {
    // Made directly and not through Open(), which would sign in and hide the first refusal.
    LocalGameService s(Config());
    const std::string board = GPGSIds::leaderboard_post_town;
    EXPECT_EQ(Answer([&](auto done) { s.ReportScore(10, board, done); }), false) << "signed out";
    EXPECT_EQ(Answer([&](auto done) { s.Authenticate(done); }), true);
    EXPECT_TRUE(s.IsAuthenticated());
    EXPECT_EQ(Answer([&](auto done) { s.ReportScore(10, "CgkI5eDoRunNEAIQZZ", done); }), false);
    EXPECT_EQ(Answer([&](auto done) { s.ReportProgress("nope", 100.0, done); }), false);
    // NaN compares false with everything, so a range check written as plain comparisons can let it
    // through. It has to be refused by itself.
    EXPECT_EQ(Answer([&](auto done) {
                  s.ReportProgress(GPGSIds::achievement_post_town__1_lap_clear_, std::nan(""),
                                   done);
              }),
              false);
    EXPECT_EQ(Answer([&](auto done) { s.ReportScore(10, board, done); }), true);
    s.SignOut();
    EXPECT_FALSE(s.IsAuthenticated());
    EXPECT_EQ(Answer([&](auto done) {
                  s.ReportProgress(GPGSIds::achievement_post_town__1_lap_clear_, 100.0, done);
              }),
              false);
    // Of the score reports only the accepted one may leave a row.
    ASSERT_EQ(s.TopScores(board, 5).size(), 1u);
    EXPECT_FALSE(s.FindAchievement(GPGSIds::achievement_post_town__1_lap_clear_)->unlockedAt);
}

TEST_F(LocalGameServiceTest, IdsAndNamesWithQuotesAreStoredAsTheyAre) {
    LocalGameService::Config c = Config();
    // Pasted into the SQL text these ids would end the string early and change the statement.
    // Bound as values they are only data, and the row under "plain" further down shows that the
    // score table survived.
    const std::string board = "x'); DROP TABLE score; --";
    const std::string achievement = "a\"b' OR '1'='1";
    // These lists decide which ids the service knows, so the reports below are accepted although
    // none is a regular game id.
    c.leaderboards = {board, "plain"};
    c.achievements = {achievement};
    c.playerName = "O'Brien \"Ninja\"";
    {
        auto s = Open(c);
        s->ReportScore(-7, board, {});
        // Beyond 32 bits, so a narrower integer anywhere on the way to the file and back would
        // change it. The -7 checks that negative scores are kept and sorted last.
        s->ReportScore(9'000'000'000'000LL, board, {});
        s->ReportScore(5, "plain", {});
        s->ReportProgress(achievement, 100.0, {});
    }
    LocalGameService s(c);
    const std::vector<Score> top = s.TopScores(board, 5);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].score, 9'000'000'000'000LL);
    EXPECT_EQ(top[1].score, -7);
    EXPECT_EQ(top[0].player, "O'Brien \"Ninja\"");
    EXPECT_EQ(s.TopScores("plain", 5).size(), 1u);
    EXPECT_TRUE(s.FindAchievement(achievement)->unlockedAt.has_value());
    EXPECT_FALSE(s.FindAchievement("a").has_value());
}

TEST_F(LocalGameServiceTest, TheFileKeepsAWriteAheadLogAndTheLayoutVersion) {
    { LocalGameService s(Config()); }
    // SQLite records write-ahead logging in the file itself, so a separate connection sees it
    // after the service has closed.
    EXPECT_EQ(Pragma("journal_mode"), "wal");
    EXPECT_EQ(Pragma("user_version"), std::to_string(LocalGameService::kSchemaVersion));
}

TEST_F(LocalGameServiceTest, AnOlderFileIsBroughtUpToTheLayoutWithItsOwnTablesKept) {
    // Made with plain SQLite, so the file carries the default user_version of 0 and a table the
    // service knows nothing of.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('kept');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    {
        auto s = Open();
        ASSERT_TRUE(s->ok());
        EXPECT_EQ(
            Answer([&](auto done) { s->ReportScore(42, GPGSIds::leaderboard_castle_town, done); }),
            true);
        EXPECT_EQ(s->TopScores(GPGSIds::leaderboard_castle_town, 5).size(), 1u);
    }
    EXPECT_EQ(Pragma("user_version"), "1");
    // The first column of table_info is the column's index, 0 for the only column. A dropped table
    // would give no row and so "?".
    EXPECT_EQ(Pragma("table_info(notes)"), "0") << "the old table is still there";
}

// Files the service must not use: each is left byte for byte as it was, one error is logged,
// and every operation answers with a failure while the game goes on.
// Two copies of the game started on one data folder at the same moment: both open the new file,
// neither lays out its tables a second time, and what each reports is kept.
TEST_F(LocalGameServiceTest, TwoCopiesOpeningANewFileAtOnceBothUseIt) {
    // Whether the two openings really collide depends on timing, so the race is run 20 times, each
    // on an emptied folder.
    for (int round = 0; round < 20; ++round) {
        std::error_code ec;
        fs::remove_all(data.path(), ec);
        fs::create_directories(data.path());
        bool ok[2] = {false, false};
        std::vector<std::thread> copies;
        // Each thread has its own service and writes only its own element of ok, so the threads
        // need no lock between them.
        for (int i = 0; i < 2; ++i)
            copies.emplace_back([this, &ok, i] {
                auto s = Open();
                ok[i] =
                    s->ok() && Answer([&](auto done) {
                                   s->ReportScore(100 + i, GPGSIds::leaderboard_castle_town, done);
                               }) == std::optional<bool>(true);
            });
        // Joined before the assertion: a failed ASSERT leaves the test at once, and destroying a
        // thread that is still joinable ends the program.
        for (std::thread& t : copies)
            t.join();
        ASSERT_TRUE(ok[0] && ok[1]) << "round " << round;
        // One row for each copy, 100 and 101. A lost report or a second set-up of the tables would
        // show as fewer.
        EXPECT_EQ(Open()->TopScores(GPGSIds::leaderboard_castle_town, 10).size(), 2u)
            << "round " << round;
    }
}

TEST_F(LocalGameServiceTest, AFileItCannotUseIsLeftAloneAndEveryReportFails) {
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'd', 'b', 0, 1,
                                               2,   3,   4,   5,   6,   7,   8,   9,   10};
    std::vector<std::uint8_t> newer;
    {
        // A file a later build wrote: a layout this one does not know.
        TempDir other;
        // A valid SQLite file whose user_version is 7, above the service's own. It is built in
        // another folder and closed before its bytes are taken, so they are complete.
        const std::string p = (other.path() / "gameservice.db").string();
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE future (x); PRAGMA user_version=7;", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        newer = other.ReadBytes("gameservice.db");
    }
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* logged;
    } cases[] = {
        {"not a database", garbage, "cannot read the records"},
        {"a newer layout", newer, "newer version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        folder.WriteBytes("gameservice.db", c.bytes);
        LocalGameService::Config config = Config();
        config.folder = folder.str();
        LogCapture log;
        {
            // The inner scope closes the service before the log and the folder are examined, so
            // anything done while closing is checked too.
            LocalGameService s(config);
            EXPECT_FALSE(s.ok());
            EXPECT_EQ(Answer([&](auto done) { s.Authenticate(done); }), false);
            EXPECT_FALSE(s.IsAuthenticated());
            EXPECT_EQ(Answer([&](auto done) {
                          s.ReportScore(10, GPGSIds::leaderboard_castle_town, done);
                      }),
                      false);
            EXPECT_EQ(Answer([&](auto done) {
                          s.ReportProgress(GPGSIds::achievement_castle_town__1_lap_clear_, 100.0,
                                           done);
                      }),
                      false);
            EXPECT_TRUE(s.TopScores(GPGSIds::leaderboard_castle_town, 5).empty());
            // The two screens give no answer to check. They must return normally and add no second
            // error to the log.
            s.ShowLeaderboardUI();
            s.ShowAchievementsUI();
        }
        int errors = 0;
        for (const auto& line : log.lines())
            errors += line.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(folder.ReadBytes("gameservice.db"), c.bytes);
        // Equal bytes alone would miss changes still waiting in a write-ahead log beside the file.
        EXPECT_FALSE(fs::exists(folder.path() / "gameservice.db-wal"));
    }
}

TEST_F(LocalGameServiceTest, AFolderItCannotWriteLeavesTheServiceRefusing) {
    // A folder that cannot be made (a file stands in its path) and, where permissions hold
    // (not for root), a folder without write permission.
    data.Write("blocker", "a file");
    std::vector<std::string> folders = {(data.path() / "blocker" / "data").string()};
    const fs::path locked = data.path() / "locked";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    // Root may write in spite of the permission bits, so the locked folder joins the list only
    // when writing is really denied.
    if (access(locked.c_str(), W_OK) != 0) folders.push_back(locked.string());
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        LocalGameService::Config c = Config();
        c.folder = folder;
        LogCapture log;
        LocalGameService s(c);
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(Answer([&](auto done) { s.Authenticate(done); }), false);
        EXPECT_TRUE(log.Contains("game service"));
    }
    // The checks above are EXPECTs, which do not leave the test early, so this is reached after a
    // failure too and the folder is writable again when the temporary data is cleared.
    fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace edo::test
