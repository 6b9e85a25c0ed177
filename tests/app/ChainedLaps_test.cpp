// Laps chain under autoplay: the results' "next lap" is tapped by the menu bot, the stage loads
// again and the ninja starts it with the tools it carried over. The second lap of St01 seed 1
// starts with a glider in hand, so its ledge becomes a glide whose landing the bot must plan for.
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

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(ChainedLapsTest, TheBotClearsTwoLapsInARowFromTheResults) {
    edo::test::TempDir dir;
    const fs::path log = dir.path() / "log.txt";
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen ") +
                            EDO_RUNNER_EXE +
                            " --headless --scene St01 --autoplay --seed 1 --fixed-dt 0.016667"
                            " --frames 20000 --data-dir " +
                            dir.str() + " --log-file " + log.string() + " >/dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
    const std::string text = ReadAll(log);
    const size_t first = text.find("stage clear: lap index 0,");
    ASSERT_NE(first, std::string::npos) << "the first lap was not cleared";
    const size_t next = text.find("LoadNextScene:St01", first);
    ASSERT_NE(next, std::string::npos) << "the results did not lead to the next lap";
    EXPECT_NE(text.find("stage clear: lap index 1,", next), std::string::npos)
        << "the second lap was not cleared";
    EXPECT_EQ(text.find("game over", first), std::string::npos);
}

}  // namespace
