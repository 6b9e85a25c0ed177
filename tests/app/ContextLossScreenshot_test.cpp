// The program dropping its GL context mid-lap (--lose-context-at-frame) and making every GPU
// resource again: its screenshot is the same bytes as an uninterrupted run's at that frame,
// given the fixed step and the bot. The software driver draws the same frame to the byte on
// one machine, so no tolerance is needed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "TestSupport.h"
#include "engine/render/GraphicsDevice.h"

namespace {

struct Case {
    const char* name;
    const char* run;   // the scene and what else the run is given
    int loseAt;        // the frame drawn first in the new context
    int screenshotAt;  // the frame compared
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ContextLossScreenshotTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        edo::test::KeepGlDriverLoaded();
        std::string error;
        if (!engine::GraphicsDevice::CreateHidden(64, 64, {}, error))
            GTEST_SKIP() << "no GL here: " << error;
    }
    // The windowed program on the offscreen driver, each run with fresh save files; the PNG's
    // bytes, or empty when the run failed.
    std::vector<uint8_t> Shoot(const std::string& args, const std::string& name) {
        const edo::test::TempDir data;
        const std::string png = (dir.path() / (name + ".png")).string();
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string cmd =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0 "
            "ASAN_OPTIONS='" +
            std::string(asan ? asan : "") + ":detect_leaks=0' " + EDO_RUNNER_EXE + " --data-dir " +
            data.str() +
            " --lang en --seed 7 --autoplay --fixed-dt 0.016667 --window-size 480x270"
            " --screenshot " +
            png + " " + args + " >" + (dir.path() / (name + ".log")).string() + " 2>&1";
        const int rc = std::system(cmd.c_str());
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) return {};
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        std::string error;
        if (!engine::GraphicsDevice::ReadPng(png, rgba, w, h, error)) return {};
        return rgba;
    }
    edo::test::TempDir dir;
};

TEST_P(ContextLossScreenshotTest, TheFrameIsTheSameAsWithoutTheLoss) {
    const Case& c = GetParam();
    const std::string frame = " --screenshot-frame " + std::to_string(c.screenshotAt);
    const std::vector<uint8_t> plain = Shoot(c.run + frame, "plain");
    ASSERT_FALSE(plain.empty()) << "the uninterrupted run failed";
    const std::vector<uint8_t> lost =
        Shoot(c.run + frame + " --lose-context-at-frame " + std::to_string(c.loseAt), "lost");
    ASSERT_FALSE(lost.empty()) << "the run with the loss failed";
    ASSERT_EQ(lost.size(), plain.size());
    size_t differing = 0;
    for (size_t i = 0; i < plain.size(); ++i)
        differing += plain[i] != lost[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "bytes differ after the new context";
    // Nothing went wrong on the way: no GL error, no texture or page that could not be read.
    std::ifstream log(dir.path() / "lost.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("a new GL ES 3.0 context"), std::string::npos) << text;
    EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
    EXPECT_EQ(text.find("[warning]"), std::string::npos) << text;
}

const Case kCases[] = {
    // The first frame in the new context is the one compared: nothing may come back late.
    {"StageAtTheLostFrame", "--scene St01", 240, 240},
    // Play goes on for a while in the new context (and the title's loss for the debug overlay).
    {"StageLaterInTheLap", "--scene St02", 150, 300},
    {"TitleWithTheDebugOverlay", "--debug-build", 20, 40},
    // The scaled 3D view's own target goes with the context and must come back.
    {"StageAtLowQuality", "--scene St03 --quality low", 200, 240},
};

INSTANTIATE_TEST_SUITE_P(Runs, ContextLossScreenshotTest, ::testing::ValuesIn(kCases),
                         [](const auto& kind) { return std::string(kind.param.name); });

}  // namespace
