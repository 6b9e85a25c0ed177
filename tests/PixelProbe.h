#pragma once
// For tests that draw: one frame read back from a device, asked about single pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace engine {
class GraphicsDevice;
}

namespace edo::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& out, Rgb c);  // "r,g,b"

// Every channel within `tolerance` of the wanted one: drivers round blends and lighting a little
// differently. A failure names both colours.
::testing::AssertionResult Near(Rgb c, Rgb want, int tolerance = 3);

// The frame as GraphicsDevice::ReadPixels gives it. Pixels are addressed from the top left (x to
// the right, y down, as the rows come), or from the centre with y up, as an interface camera
// places things. A pixel outside the frame fails the test rather than read past it.
class PixelProbe {
public:
    // Reads the frame drawn by the device's last RenderFrame; false if it could not.
    bool Read(engine::GraphicsDevice& device);

    Rgb At(int x, int y) const;  // from the top left
    // From the centre pixel (width / 2, height / 2 from the top left), x right and y up.
    Rgb FromCentre(int x, int y) const { return At(mWidth / 2 + x, mHeight / 2 - y); }

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // The bytes as read, rows from the top, four a pixel: for whole-frame comparisons and PNGs.
    const std::vector<uint8_t>& rgba() const { return mRgba; }

private:
    std::vector<uint8_t> mRgba;
    int mWidth = 0, mHeight = 0;
};

}  // namespace edo::test
