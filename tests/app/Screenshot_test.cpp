// What the window shows, checked coarsely from the program's own screenshots.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "TestSupport.h"
#include "engine/render/GraphicsDevice.h"

namespace {

struct Image {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    // Mean colour of a rectangle given in fractions of the image (top-left origin).
    glm::vec3 Mean(float x0, float y0, float x1, float y1) const {
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                          static_cast<size_t>(x)) *
                                         4];
                sum += glm::dvec3(p[0], p[1], p[2]);
                ++n;
            }
        return n ? glm::vec3(sum / static_cast<double>(n)) : glm::vec3(0.0f);
    }
};

class ScreenshotTest : public ::testing::Test {
protected:
    // Runs the windowed program on the offscreen video driver and reads the PNG it wrote.
    bool Shoot(const std::string& args, Image& img) {
        const std::string png = (dir.path() / "shot.png").string();
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string cmd =
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0 "
            "ASAN_OPTIONS='" +
            std::string(asan ? asan : "") + ":detect_leaks=0' " + EDO_RUNNER_EXE + " --data-dir " +
            dir.str() + " --fixed-dt 0.016667 --screenshot " + png + " " + args +
            " >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) return false;
        std::string error;
        return engine::GraphicsDevice::ReadPng(png, img.rgba, img.width, img.height, error);
    }
    edo::test::TempDir dir;
};

TEST_F(ScreenshotTest, TheTitleShowsALanternLitTownUnderADuskSky) {
    edo::test::KeepGlDriverLoaded();
    std::string error;
    if (!engine::GraphicsDevice::CreateHidden(64, 64, {}, error))
        GTEST_SKIP() << "no GL here: " << error;
    Image img;
    ASSERT_TRUE(Shoot("--screenshot-frame 3", img));
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // Rows from the top: the night coming in above, the evening glow at the horizon, the town.
    glm::vec3 sky = img.Mean(0.3f, 0.02f, 0.7f, 0.12f);
    glm::vec3 glow = img.Mean(0.0f, 0.52f, 0.08f, 0.6f);
    glm::vec3 town = img.Mean(0.0f, 0.8f, 1.0f, 0.88f);
    // Dusk: an indigo sky, blue well above green, red above green.
    EXPECT_GT(sky.b, sky.g + 25) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(sky.r, sky.g) << sky.r << " " << sky.g << " " << sky.b;
    // The horizon glows warm: red above blue, and brighter than the sky above it.
    EXPECT_GT(glow.r, glow.b) << glow.r << " " << glow.g << " " << glow.b;
    EXPECT_GT(glow.r, sky.r + 40);
    // The town stands dark against it, with its lit windows and lanterns warming it.
    EXPECT_LT(town.g, glow.g) << town.r << " " << town.g << " " << town.b;
    EXPECT_GT(town.r, town.g);
}

}  // namespace
