/*
 * Holds one frame read back from a device and compares its pixels with wanted colours. Read must
 * succeed before At can answer; after a failed read the size is zero, so every pixel counts as
 * outside.
 */
#include "PixelProbe.h"

#include <cstdlib>

#include "engine/render/GraphicsDevice.h"

namespace edo::test {

std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << c.r << "," << c.g << "," << c.b;
}

::testing::AssertionResult Near(Rgb c, Rgb want, int tolerance) {
    // The bounds are inclusive: a wanted 100 with tolerance 3 accepts 97 to 103.
    if (std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
        std::abs(c.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c << " is not within " << tolerance << " of " << want;
}

bool PixelProbe::Read(engine::GraphicsDevice& device) {
    if (device.ReadPixels(mRgba, mWidth, mHeight) &&
        mRgba.size() == static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight) * 4)
        return true;
    // A failed read leaves nothing to answer from, so no stale frame passes for this one.
    mRgba.clear();
    mWidth = mHeight = 0;
    return false;
}

Rgb PixelProbe::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) {
        ADD_FAILURE() << "pixel " << x << "," << y << " is outside the " << mWidth << " x "
                      << mHeight << " frame";
        // The failure does not stop the test, so black is returned for it to carry on with.
        return {};
    }
    // In a frame 100 wide, pixel (2, 1) starts at byte (1 * 100 + 2) * 4 = 408.
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4;
    return {mRgba[i], mRgba[i + 1], mRgba[i + 2]};
}

}  // namespace edo::test
