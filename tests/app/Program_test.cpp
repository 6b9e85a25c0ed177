// The program as a player or CI starts it: headless runs, their status, log and save files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

int RunProgram(const std::string& args, const std::string& env = "") {
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen " + env + " " +
                      EDO_RUNNER_EXE + " " + args + " >/dev/null 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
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

TEST_F(ProgramTest, ContentThatCannotLoadMakesTheRunFail) {
    EXPECT_EQ(RunProgram(Headless("--frames 10 --scene NoSuchScene")), 1);
    edo::test::TempDir content;
    content.Write("scenes/Title.json",
                  R"({"objects": [{"name": "Game", "components": [{"type": "Gmae"}]}]})");
    EXPECT_EQ(RunProgram(Headless("--frames 10 --content-dir " + content.str())), 1);
    EXPECT_NE(ReadAll(dir.path() / "log.txt").find("component 'Gmae'"), std::string::npos);
}

TEST_F(ProgramTest, BadOptionsAreRefused) {
    EXPECT_NE(RunProgram("--lang fr --headless"), 0);
    EXPECT_NE(RunProgram("--no-such-flag"), 0);
    EXPECT_EQ(RunProgram("--help"), 0);
}

TEST_F(ProgramTest, TheWindowOpensRunsAndClosesCleanly) {
    // The GL driver that SDL loads for a window keeps memory until the process ends; in the
    // sanitizer build that is not ours to report.
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + ":detect_leaks=0'";
    EXPECT_EQ(RunProgram("--frames 30 --data-dir " + dir.str(), env), 0);
}

}  // namespace
