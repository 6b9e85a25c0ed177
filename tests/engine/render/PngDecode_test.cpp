// Images decoded from bytes in memory, as the content's pages and textures arrive: the same
// pixels as from the file, and bytes that are no image refused with a reason.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/MemoryContentSource.h"
#include "engine/render/Png.h"
#include "engine/runtime/Engine.h"

namespace edo::test {
namespace {

using engine::Png;

// Three by two, every byte different, with partial alpha.
std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> rgba(3 * 2 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<uint8_t>(i * 10 + 5);
    return rgba;
}

std::vector<uint8_t> PngBytes(const TempDir& dir) {
    std::string error;
    EXPECT_TRUE(Png::Write((dir.path() / "small.png").string(), Pixels(), 3, 2, error)) << error;
    return dir.ReadBytes("small.png");
}

TEST(PngDecodeTest, BytesInMemoryDecodeToTheFilesPixels) {
    TempDir dir;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(Png::Decode(PngBytes(dir), rgba, w, h, error)) << error;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgba, Pixels());
}

TEST(PngDecodeTest, BytesThatAreNoImageAreRefusedWithAReason) {
    TempDir dir;
    std::vector<uint8_t> png = PngBytes(dir);
    const std::vector<uint8_t> cutShort(png.begin(), png.begin() + 30);
    const std::vector<uint8_t> text = {'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'};
    for (const auto& bytes : {std::vector<uint8_t>{}, cutShort, text}) {
        std::vector<uint8_t> rgba = {7};
        int w = -1, h = -1;
        std::string error;
        EXPECT_FALSE(Png::Decode(bytes, rgba, w, h, error)) << bytes.size() << " bytes";
        EXPECT_FALSE(error.empty()) << bytes.size() << " bytes";
    }
}

TEST(PngDecodeTest, TheContentsImagesAreReadThroughItsSource) {
    TempDir dir;
    auto memory = std::make_shared<engine::MemoryContentSource>();
    memory->Add("textures/small.png", PngBytes(dir));
    memory->Add("textures/broken.png", std::string_view("PNG?"));
    engine::Engine eng({.contentRoot = dir.str(), .contentSource = memory});
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    ASSERT_TRUE(Png::ReadContent("textures/small.png", rgba, w, h, error)) << error;
    EXPECT_EQ(rgba, Pixels());
    EXPECT_FALSE(Png::ReadContent("textures/broken.png", rgba, w, h, error));
    EXPECT_EQ(error.rfind("memory:textures/broken.png: ", 0), 0u) << error;
    // The file beside the disk root is not the content's: this engine reads memory only.
    EXPECT_FALSE(Png::ReadContent("small.png", rgba, w, h, error));
    EXPECT_EQ(error, "memory:small.png: not found");
}

}  // namespace
}  // namespace edo::test
