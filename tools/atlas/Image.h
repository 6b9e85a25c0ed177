#pragma once

#include <cstddef>
#include <vector>

#include "tools/atlas/Color.h"

namespace edo::atlas {

// An RGBA picture in premultiplied floats, the working form of one sprite while it is drawn;
// premultiplied so that drawing one layer over another is one multiply-add per channel.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mWidth == 0 || mHeight == 0; }

    PremultipliedColor At(int x, int y) const;
    // Draws `c` over the pixel, weighted by `coverage` in [0, 1].
    void Blend(int x, int y, const PremultipliedColor& c, float coverage);
    // Draws `src` over this image with its top-left corner at (x, y); what falls outside is cut.
    void Draw(const Image& src, int x, int y);

private:
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) +
                static_cast<std::size_t>(x)) *
               4;
    }

    int mWidth = 0;
    int mHeight = 0;
    std::vector<float> mPixels;
};

}  // namespace edo::atlas
