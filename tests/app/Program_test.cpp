// The program as a player or CI starts it: headless runs, their status, log and save files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

int RunProgram(const std::string& args, const std::string& env = "") {
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " + env + " " +
                      EDO_RUNNER_EXE + " " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The program run by the shell after `setup` (a ulimit, say), with its status and what it wrote
// to stdout and stderr; a pipe takes the output, so no file size limit applies to it.
struct Captured {
    int status = -1;
    std::string output;
};
Captured RunCapturing(const std::string& setup, const std::string& args) {
    const std::string cmd = "(" + setup +
                            "; SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen exec " +
                            EDO_RUNNER_EXE + " " + args + ") 2>&1";
    Captured c;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe) return c;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        c.output.append(buffer, n);
    const int rc = ::pclose(pipe);
    c.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : WIFSIGNALED(rc) ? 128 + WTERMSIG(rc) : -1;
    return c;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ProgramTest : public ::testing::Test {
protected:
    std::string Headless(const std::string& extra) {
        return "--headless --fixed-dt 0.016667 --data-dir " + dir.str() + " --log-file " +
               (dir.path() / "log.txt").string() + " " + extra;
    }
    edo::test::TempDir dir;
};

TEST_F(ProgramTest, AHeadlessRunIntoAStageLogsTheFlowAndWritesTheFiveFiles) {
    ASSERT_EQ(RunProgram(Headless("--frames 600 --scene St01")), 0);
    std::string log = ReadAll(dir.path() / "log.txt");
    EXPECT_NE(log.find("new stage data created."), std::string::npos);
    EXPECT_NE(log.find("CompleteFadeOut"), std::string::npos);
    EXPECT_NE(log.find("LoadNextScene:St01"), std::string::npos);
    const std::pair<const char*, uintmax_t> files[] = {{"system.dat", 16},
                                                       {"player.dat", 47},
                                                       {"stage.dat", 64},
                                                       {"click.dat", 12},
                                                       {"flags.dat", 72}};
    for (auto& [name, size] : files)
        EXPECT_EQ(fs::file_size(dir.path() / name), size) << name;
}

TEST_F(ProgramTest, AStageFileCutShortIsWholeAgainAfterTheNextRun) {
    ASSERT_EQ(RunProgram(Headless("--frames 10")), 0);
    fs::resize_file(dir.path() / "stage.dat", 5);
    ASSERT_EQ(RunProgram(Headless("--frames 10")), 0);
    EXPECT_EQ(fs::file_size(dir.path() / "stage.dat"), 64u);
}

TEST_F(ProgramTest, TemporaryFilesACrashedRunLeftAreClearedAtTheNextStart) {
    // A container's program is always pid 1: these are the names its next run would pick.
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const char* name : {"system.dat.tmp-1-0", "stage.dat.tmp-1-1", "notes.txt.tmp-1-0"}) {
        dir.Write(name, "half");
        fs::last_write_time(dir.path() / name, hourAgo);
    }
    ASSERT_EQ(RunProgram(Headless("--frames 10")), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "system.dat.tmp-1-0"));
    EXPECT_FALSE(fs::exists(dir.path() / "stage.dat.tmp-1-1"));
    EXPECT_TRUE(fs::exists(dir.path() / "notes.txt.tmp-1-0"));  // not one of ours
    EXPECT_EQ(fs::file_size(dir.path() / "stage.dat"), 64u);
}

TEST_F(ProgramTest, ContentThatCannotLoadMakesTheRunFail) {
    EXPECT_EQ(RunProgram(Headless("--frames 10 --scene NoSuchScene")), 1);
    edo::test::TempDir content;
    content.Write("scenes/Title.json",
                  R"({"objects": [{"name": "Game", "components": [{"type": "Gmae"}]}]})");
    EXPECT_EQ(RunProgram(Headless("--frames 10 --content-dir " + content.str())), 1);
    EXPECT_NE(ReadAll(dir.path() / "log.txt").find("component 'Gmae'"), std::string::npos);
}

TEST_F(ProgramTest, BadOptionsAreRefused) {
    // Each refused before anything runs, with a message naming the option and status 2.
    const struct {
        const char* args;
        const char* said;
    } cases[] = {
        {"--lang fr", "--lang"},
        {"--no-such-flag", "--no-such-flag"},
        {"--round 99", "--round"},
        {"--fixed-dt nan", "--fixed-dt"},
        {"--fixed-dt -nan", "--fixed-dt"},
        {"--fixed-dt inf", "--fixed-dt"},
        {"--fixed-dt 0", "--fixed-dt"},
        {"--frames -5", "--frames"},
        {"--frames 1x", "--frames"},
        {"--seed -1", "--seed"},
        {"--seed 18446744073709551616", "--seed"},
        {"--seed 99999999999999999999999", "--seed"},
        {"--seed 12abc", "--seed"},
        {"--block 3 --scene St01", "--block: needs a debug build"},
        {"--block 3 --debug-build", "--block: needs --scene St01 ... St04"},
        {"--block 3 --debug-build --scene Title", "--block: needs --scene St01 ... St04"},
        {"--block 10 --debug-build --scene St01", "--block"},
        {"--safe-area 10,20,30", "--safe-area"},
        {"--safe-area -1,0,0,0", "--safe-area"},
        {"--safe-area 1,2,3,4x", "--safe-area"},
        {"--safe-area a,b,c,d", "--safe-area"},
        {"--safe-area 5000,0,0,0", "--safe-area"},
        {"--safe-area 99999999999,0,0,0", "--safe-area"},
        {"--safe-area 1,,2,3", "--safe-area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Captured r = RunCapturing(
            "true", "--headless --frames 1 --data-dir " + dir.str() + "/data " + c.args);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir.path() / "data"));
    }
    // The largest seed and a block in a debug build's stage are taken.
    EXPECT_EQ(RunProgram(Headless("--frames 1 --seed 18446744073709551615")), 0);
    EXPECT_EQ(RunProgram(Headless("--frames 1 --block 3 --debug-build --scene St01")), 0);
    EXPECT_EQ(RunProgram(Headless("--frames 1 --safe-area 120,0,60,40")), 0);
    EXPECT_EQ(RunProgram("--help"), 0);
}

TEST_F(ProgramTest, SavesThatCannotBeWrittenMakeTheRunFail) {
    // Root writes through folder permissions, so the folder that cannot take the files is one
    // below a regular file, and the full disk is a file size limit.
    dir.Write("blocker", "x");
    const std::string blocked = "--headless --frames 10 --data-dir " + dir.str() + "/blocker/data";
    Captured r = RunCapturing("true", blocked);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot save"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Not a directory"), std::string::npos) << r.output;

    // Past the limit the kernel would kill the program (SIGXFSZ) in the middle of a save.
    const fs::path limited = dir.path() / "limited";
    r = RunCapturing("ulimit -f 0", "--headless --frames 10 --data-dir " + limited.string());
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot save"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("File too large"), std::string::npos) << r.output;
    // No file is left half written; the play went on with the values in memory.
    for (const char* file : {"system.dat", "player.dat", "stage.dat", "click.dat", "flags.dat"})
        EXPECT_FALSE(fs::exists(limited / file)) << file;
    for (const auto& entry : fs::directory_iterator(limited))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
            << entry.path();

    // The same run with room to write succeeds.
    r = RunCapturing("true", "--headless --frames 10 --data-dir " + limited.string());
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(ProgramTest, TheWindowOpensRunsAndClosesCleanly) {
    // The GL driver that SDL loads for a window keeps memory until the process ends; in the
    // sanitizer build that is not ours to report.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
    EXPECT_EQ(RunProgram("--frames 30 --data-dir " + dir.str(), env), 0);
}

// The lines of a log that tell the scene flow and the saves, without their time stamps.
std::vector<std::string> SceneLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("Scene") == std::string::npos && line.find("Fade") == std::string::npos &&
            line.find("created") == std::string::npos)
            continue;
        out.push_back(line.substr(line.find("] ") + 2));
    }
    return out;
}

const char* kSaveFiles[] = {"system.dat", "player.dat", "stage.dat", "click.dat", "flags.dat"};

// A run in its own data folder, with its log beside it.
struct ProgramRun {
    std::string args;
    fs::path data;
    std::string log() const { return ReadAll(data.string() + ".log"); }
};

ProgramRun MakeRun(const edo::test::TempDir& dir, const std::string& name,
                   const std::string& args) {
    fs::path data = dir.path() / name;
    return {"--data-dir " + data.string() + " --log-file " + data.string() + ".log " + args, data};
}

void ExpectSameRun(const ProgramRun& a, const ProgramRun& b) {
    EXPECT_FALSE(SceneLines(a.log()).empty());
    EXPECT_EQ(SceneLines(a.log()), SceneLines(b.log()));
    for (const char* file : kSaveFiles)
        EXPECT_EQ(ReadAll(a.data / file), ReadAll(b.data / file)) << file;
}

std::string NoLeakCheck() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
}

TEST_F(ProgramTest, AScriptedReplayGivesTheSameRunEachTime) {
    // A drag, a tap inside one frame, the back key and a screen of its own, lasting 240 frames.
    dir.Write("script.txt",
              "edo-input 1\n"
              "f 0 screen 1920 1080 160\n"
              "f 5 mouse 100 100 touch 0 began 100 100 button 0 down\n"
              "f 9 mouse 300 100 touch 0 moved 300 100\n"
              "f 10 touch 0 ended 300 100 button 0 up key escape down\n"
              "f 11 key escape up touch 0 began 50 50 touch 0 ended 50 50\n"
              "end 240\n");
    const std::string replay = "--headless --seed 7 --fixed-dt 0.016667 --scene St01 --replay " +
                               (dir.path() / "script.txt").string();
    ProgramRun a = MakeRun(dir, "a", replay), b = MakeRun(dir, "b", replay);
    ASSERT_EQ(RunProgram(a.args), 0);
    ASSERT_EQ(RunProgram(b.args), 0);
    ExpectSameRun(a, b);
    EXPECT_NE(a.log().find("replayed 240 frames of input"), std::string::npos);
}

TEST_F(ProgramTest, AWindowedRunRecordsItsInputAndReplaysAsTheSameRun) {
    const std::string rec = (dir.path() / "rec.txt").string();
    ProgramRun recorded =
        MakeRun(dir, "rec", "--frames 20 --seed 3 --fixed-dt 0.016667 --record " + rec);
    ASSERT_EQ(RunProgram(recorded.args, NoLeakCheck()), 0);
    const std::string text = ReadAll(rec);
    EXPECT_EQ(text.rfind("edo-input 1\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 7), "end 20\n") << text;
    // The replay runs as long as the recorded run did.
    for (const char* name : {"replay1", "replay2"}) {
        SCOPED_TRACE(name);
        ProgramRun replayed = MakeRun(dir, name, "--seed 3 --fixed-dt 0.016667 --replay " + rec);
        ASSERT_EQ(RunProgram(replayed.args, NoLeakCheck()), 0);
        ExpectSameRun(recorded, replayed);
        EXPECT_NE(replayed.log().find("replayed 20 frames of input"), std::string::npos);
    }
}

// The lines a run logs at debug level, without their time stamps and without the bot's own
// lines and the recording's and the replay's notes, which only one of the two runs writes.
std::vector<std::string> PlayLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find("AutoPlayer") != std::string::npos ||
            line.find("bot:") != std::string::npos || line.find("record") != std::string::npos ||
            line.find("replay") != std::string::npos || line.find("starting") != std::string::npos)
            continue;
        out.push_back(line.substr(line.find("] ") + 2));
    }
    return out;
}

TEST_F(ProgramTest, ABotsLapRecordedReplaysWithoutTheBotToTheSameClear) {
    const std::string rec = (dir.path() / "bot.txt").string();
    const std::string run =
        "--headless --seed 2 --fixed-dt 0.016667 --scene St02 --log-level debug ";
    ProgramRun played = MakeRun(dir, "bot", run + "--frames 6000 --autoplay --record " + rec);
    ASSERT_EQ(RunProgram(played.args), 0);
    const std::string log = played.log();
    ASSERT_NE(log.find("Goal Running"), std::string::npos);
    ASSERT_NE(log.find("stage clear: lap index 0"), std::string::npos);
    // The bot's flicks are in the recording as the touches a player would make.
    EXPECT_NE(ReadAll(rec).find("touch 0 ended"), std::string::npos);

    ProgramRun replayed = MakeRun(dir, "replay", run + "--replay " + rec);
    ASSERT_EQ(RunProgram(replayed.args), 0);
    EXPECT_EQ(replayed.log().find("AutoPlayer"), std::string::npos);
    ExpectSameRun(played, replayed);
    const std::vector<std::string> a = PlayLines(log), b = PlayLines(replayed.log());
    // Every move, contact, tool and the clear, in the same order with the same values.
    EXPECT_GT(a.size(), 100u);
    EXPECT_EQ(a, b);
}

TEST_F(ProgramTest, RecordingAHeadlessRunWritesOnlyTheHeaderAndTheEnd) {
    const std::string rec = (dir.path() / "rec.txt").string();
    ASSERT_EQ(RunProgram(Headless("--frames 10 --record " + rec)), 0);
    EXPECT_EQ(ReadAll(rec), "edo-input 1\nend 10\n");
}

TEST_F(ProgramTest, AReplayThatCannotBeUsedStopsTheProgramBeforeAnyFrame) {
    dir.Write("bad.txt", "edo-input 1\nf 4 key a down\nf 2 key a up\n");
    dir.Write("cut.txt", "edo-input 1\nf 4 key a do");
    auto in = [&](const char* name) { return (dir.path() / name).string(); };
    const std::string folderRefused = dir.str() + ": not a regular file";
    const struct {
        std::string args;
        const char* logged;  // empty: refused on the command line, before the log opens
    } cases[] = {
        {"--replay " + in("bad.txt"), "bad.txt: line 3: frame 2 does not come after frame 4"},
        {"--replay " + in("cut.txt"), "cut.txt: line 2: cut short"},
        {"--replay " + in("none.txt"), "none.txt: cannot read"},
        {"--replay /dev/zero", "/dev/zero: not a regular file"},
        {"--replay " + dir.str(), folderRefused.c_str()},
        {"--replay " + in("bad.txt") + " --record " + in("out.txt"), ""},
        {"--record " + in("no/such/folder/out.txt"), "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ProgramRun r = MakeRun(dir, "data", "--headless --frames 5 " + c.args);
        EXPECT_NE(RunProgram(r.args), 0);
        if (*c.logged) {
            EXPECT_NE(r.log().find(c.logged), std::string::npos) << r.log();
        }
        // No frame ran: the game never got to write its files.
        EXPECT_FALSE(fs::exists(r.data / "system.dat"));
        fs::remove(r.data.string() + ".log");
    }
}

}  // namespace
