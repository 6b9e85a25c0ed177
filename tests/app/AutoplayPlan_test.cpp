// The program with a plan for the bot: a headless run from the title through the plan's stages
// ends by itself once they are played; plans and their companions that make no sense are
// refused before anything runs; long runs can log their memory, and a long run stopped by a
// signal ends as a finished one does (and so saves).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

int RunProgram(const std::string& args) {
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ") +
                            EDO_RUNNER_EXE + " " + args + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::vector<std::string> LogLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class AutoplayPlanTest : public ::testing::Test {
protected:
    std::string Headless(const std::string& extra) const {
        return "--headless --seed 1 --fixed-dt 0.016667 --data-dir " + dir.str() + " --log-file " +
               log().string() + " " + extra;
    }
    fs::path log() const { return dir.path() / "log.txt"; }
    edo::test::TempDir dir;
};

TEST_F(AutoplayPlanTest, AHeadlessRunPlaysThePlanFromTheTitleAndEndsByItself) {
    // No --frames: the plan decides how long the run is.
    ASSERT_EQ(RunProgram(Headless("--autoplay --autoplay-plan Tutorial,St02 --log-memory 600")), 0);
    std::vector<std::string> loads;
    int memoryLines = 0;
    bool ended = false;
    const std::regex memory(R"(memory: frame \d+, rss [1-9]\d* kB, peak [1-9]\d* kB)");
    for (const std::string& l : LogLines(log())) {
        if (const size_t at = l.find("LoadNextScene:"); at != std::string::npos)
            loads.push_back(l.substr(at + 14));
        if (std::regex_search(l, memory)) ++memoryLines;
        if (l.find("bot: the plan is played") != std::string::npos) ended = true;
    }
    EXPECT_EQ(loads, (std::vector<std::string>{"Tutorial", "StageSelect", "St02", "StageSelect"}));
    EXPECT_TRUE(ended);
    EXPECT_GE(memoryLines, 5) << "two laps run well over 3000 frames";
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The bot's taps are input like a finger's: the recording of a planned run, replayed without
// the bot, comes to the same scenes, laps and save files.
TEST_F(AutoplayPlanTest, APlannedRunRecordedReplaysWithoutTheBotToTheSameRun) {
    const fs::path played = dir.path() / "played", replayed = dir.path() / "replayed";
    const fs::path rec = dir.path() / "input.txt";
    const std::string common = "--headless --seed 4 --fixed-dt 0.016667 ";
    ASSERT_EQ(
        RunProgram(common + "--autoplay --autoplay-plan Tutorial,St03,St01+retire --data-dir " +
                   played.string() + " --log-file " + played.string() + ".log --record " +
                   rec.string()),
        0);
    ASSERT_EQ(RunProgram(common + "--data-dir " + replayed.string() + " --log-file " +
                         replayed.string() + ".log --replay " + rec.string()),
              0);
    auto flow = [](const fs::path& logFile) {
        std::vector<std::string> out;
        const std::regex line(R"((LoadNextScene:\w+|stage clear: .*|game over: .*))");
        for (const std::string& l : LogLines(logFile)) {
            std::smatch m;
            if (std::regex_search(l, m, line)) out.push_back(m[1]);
        }
        return out;
    };
    const std::vector<std::string> original = flow(played.string() + ".log");
    EXPECT_EQ(std::count(original.begin(), original.end(), "LoadNextScene:StageSelect"), 3);
    EXPECT_EQ(flow(replayed.string() + ".log"), original);
    for (const char* file : {"system.dat", "player.dat", "stage.dat", "click.dat", "flags.dat"})
        EXPECT_EQ(ReadAll(replayed / file), ReadAll(played / file)) << file;
}

TEST_F(AutoplayPlanTest, PlansThatMakeNoSenseAreRefused) {
    const char* refused[] = {
        "--autoplay-plan St01",                          // no bot to follow it
        "--autoplay --autoplay-plan St09",               // no such stage
        "--autoplay --autoplay-plan St01,Tutorial",      // the tutorial only from the title
        "--autoplay --autoplay-plan St01x0",             // no laps
        "--autoplay --autoplay-plan St01 --scene St02",  // the plan starts at the title
        "--autoplay --autoplay-laps 5",                  // a limit of laps needs a plan
        "--autoplay --autoplay-plan St01 --autoplay-laps 0",
        "--log-memory 0",
    };
    for (const char* args : refused) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunProgram(Headless(args)), 2);
        EXPECT_FALSE(fs::exists(dir.path() / "stage.dat")) << "nothing ran";
    }
}

TEST_F(AutoplayPlanTest, AHeadlessRunStoppedByASignalEndsAndSaves) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        fs::remove(log());
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
            // Through the shell, since the program may be a command (a cross build runs it under
            // its emulator); `exec` leaves the program itself at this pid to take the signal.
            const std::string command = std::string("exec ") + EDO_RUNNER_EXE +
                                        " --headless --autoplay --autoplay-plan St01x999"
                                        " --fixed-dt 0.016667 --data-dir '" +
                                        dir.str() + "' --log-file '" + log().string() + "'";
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Once the first lap is under way the run would go on for hours by itself.
        bool started = false;
        for (int i = 0; i < 3000 && !started; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (const std::string& l : LogLines(log()))
                started = started || l.find("LoadNextScene:St01") != std::string::npos;
        }
        EXPECT_TRUE(started);
        ::kill(pid, sig);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 3000 && done == 0; ++i) {
            done = ::waitpid(pid, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the run went on after the signal";
            continue;
        }
        // Ended by the program itself, not by the signal, and not as a failed run.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace
