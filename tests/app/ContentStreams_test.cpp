// The program reading its content through SDL's streams, as the Android build reads its
// package's assets: a stage plays from them, and a folder without the content fails the run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TestSupport.h"

namespace {

class ContentStreamsTest : public ::testing::Test {
protected:
    // The program's status, its log in `log`.
    int Run(const std::string& extra) {
        const std::string logFile = (dir.path() / "log.txt").string();
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ") +
                                EDO_RUNNER_EXE + " --headless --fixed-dt 0.033333 --data-dir " +
                                dir.str() + " --log-file " + logFile + " --content-streams " +
                                extra + " >/dev/null 2>&1";
        const int rc = std::system(cmd.c_str());
        std::ifstream in(logFile);
        std::stringstream ss;
        ss << in.rdbuf();
        log = ss.str();
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    edo::test::TempDir dir;
    std::string log;
};

TEST_F(ContentStreamsTest, AStagePlaysFromTheStreams) {
    EXPECT_EQ(Run("--scene St01 --autoplay --frames 600"), 0) << log;
    EXPECT_NE(log.find("content read through SDL's streams from '"), std::string::npos) << log;
    EXPECT_NE(log.find("LoadNextScene:St01"), std::string::npos) << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

TEST_F(ContentStreamsTest, AFolderWithoutTheContentFailsTheRun) {
    edo::test::TempDir empty;
    EXPECT_NE(Run("--frames 10 --content-dir " + empty.str()), 0) << log;
    EXPECT_NE(log.find("cannot load scene 'Title': no such scene"), std::string::npos) << log;
}

}  // namespace
