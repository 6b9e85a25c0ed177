// The render quality level as the program takes it: --quality chosen and remembered in the data
// folder's settings file, the remembered one used without it, a damaged file giving the default,
// and no step down in a run at a fixed frame time however long its frames take.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "GlTestSupport.h"
#include "TestSupport.h"
#include "engine/render/GraphicsDevice.h"

namespace {

namespace fs = std::filesystem;

class ProgramQualityTest : public ::testing::Test {
protected:
    int Run(const std::string& args) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string cmd =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0 "
            "ASAN_OPTIONS='" +
            std::string(asan ? asan : "") + ":detect_leaks=0' " + EDO_RUNNER_EXE + " --data-dir " +
            dir.str() + " --log-file " + Log().string() + " " + args + " >/dev/null 2>&1";
        fs::remove(Log());
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    int Headless(const std::string& args) {
        return Run("--headless --fixed-dt 0.016667 --frames 5 " + args);
    }
    fs::path Log() const { return dir.path() / "log.txt"; }
    std::string Read(const fs::path& p) const {
        std::ifstream in(p);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool LogHas(const std::string& text) const {
        return Read(Log()).find(text) != std::string::npos;
    }
    edo::test::TempDir dir;
};

TEST_F(ProgramQualityTest, TheChosenLevelIsRememberedAndUsedUntilAnotherIsChosen) {
    ASSERT_EQ(Headless(""), 0);
    EXPECT_TRUE(LogHas("render quality high"));
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json")) << "nothing chosen, nothing written";

    ASSERT_EQ(Headless("--quality low"), 0);
    EXPECT_TRUE(LogHas("render quality low"));
    EXPECT_NE(Read(dir.path() / "settings.json").find("\"low\""), std::string::npos);

    ASSERT_EQ(Headless(""), 0);
    EXPECT_TRUE(LogHas("render quality low"));

    ASSERT_EQ(Headless("--quality medium"), 0);
    ASSERT_EQ(Headless(""), 0);
    EXPECT_TRUE(LogHas("render quality medium"));

    EXPECT_EQ(Headless("--quality ultra"), 2);
    EXPECT_NE(Read(dir.path() / "settings.json").find("\"medium\""), std::string::npos);
}

TEST_F(ProgramQualityTest, ADamagedSettingsFileGivesTheDefaultAndTheRunGoesOn) {
    dir.Write("settings.json", "{\"version\": 1, \"quality\": \"lo");
    ASSERT_EQ(Headless(""), 0);
    EXPECT_TRUE(LogHas("settings.json: damaged"));
    EXPECT_TRUE(LogHas("render quality high"));
    ASSERT_EQ(Headless("--quality low"), 0);
    ASSERT_EQ(Headless(""), 0);
    EXPECT_FALSE(LogHas("damaged"));
    EXPECT_TRUE(LogHas("render quality low"));
}

// A phone's window drawn by the software driver takes far longer than the step-down budget per
// frame; at a fixed frame time the level stays, so the run looks the same each time.
TEST_F(ProgramQualityTest, ARunAtAFixedFrameTimeNeverStepsDown) {
    edo::test::KeepGlDriverLoaded();
    std::string error;
    if (!engine::GraphicsDevice::CreateHidden(64, 64, {}, error))
        GTEST_SKIP() << "no GL here: " << error;
    const std::string png = (dir.path() / "shot.png").string();
    ASSERT_EQ(Run("--scene St01 --autoplay --fixed-dt 0.016667 --window-size 2400x1080 "
                  "--screenshot " +
                  png + " --screenshot-frame 300"),
              0);
    EXPECT_TRUE(LogHas("render quality high"));
    EXPECT_FALSE(LogHas("stepped down"));
    EXPECT_TRUE(fs::exists(png));
    EXPECT_FALSE(fs::exists(dir.path() / "settings.json"));
}

}  // namespace
