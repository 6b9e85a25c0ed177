// PNG files read and written as plain pixels, without any graphics device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/render/Png.h"

namespace {

using engine::Png;

TEST(PngTest, PixelsComeBackAsTheyWentInTopRowFirst) {
    // Three by two, every byte different, with partial alpha kept.
    std::vector<uint8_t> rgba(3 * 2 * 4);
    // The 24 bytes run 5, 15, ... 235, so none wraps past 255 and no two match; a swapped row,
    // pixel or channel would show in the comparison.
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 10 + 5);
    edo::test::TempDir dir;
    const std::string path = (dir.path() / "small.png").string();
    std::string error;
    ASSERT_TRUE(Png::Write(path, rgba, 3, 2, error)) << error;
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    ASSERT_TRUE(Png::Read(path, back, w, h, error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, rgba);
}

TEST(PngTest, PixelsThatDoNotFillTheSizeAndMissingFilesFailWithAReason) {
    // Two by two needs 2 * 2 * 4 = 16 bytes, so 15 and 17 miss by one either way. With a zero side
    // the empty buffer does fit the size, so the size itself must be refused.
    struct Case {
        int width, height;
        size_t bytes;
    } cases[] = {{2, 2, 15}, {2, 2, 17}, {0, 2, 0}, {-1, 2, 8}, {2, 0, 0}};
    edo::test::TempDir dir;
    const std::string path = (dir.path() / "bad.png").string();
    for (const Case& c : cases) {
        // Fresh for each case, so an earlier reason cannot pass for this one.
        std::string error;
        EXPECT_FALSE(Png::Write(path, std::vector<uint8_t>(c.bytes, 255), c.width, c.height, error))
            << c.width << "x" << c.height << ", " << c.bytes << " bytes";
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    // Reads the path the refused writes were given, so it also checks that none left a readable
    // image there.
    EXPECT_FALSE(Png::Read(path, rgba, w, h, error)) << "nothing was written";
    EXPECT_NE(error.find("bad.png"), std::string::npos) << error;
}

}  // namespace
