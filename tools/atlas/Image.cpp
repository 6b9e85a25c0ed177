/*
 * Stores pixels as four floats each, row by row, and composites onto them with source-over
 * blending, which Draw applies pixel by pixel after clipping.
 */
#include "tools/atlas/Image.h"

#include <algorithm>
#include <stdexcept>

namespace edo::atlas {

Image::Image(int width, int height) : mWidth(width), mHeight(height) {
    if (width < 0 || height < 0) throw std::invalid_argument("negative image size");
    mPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0.0f);
}

PremultipliedColor Image::At(int x, int y) const {
    const float* p = &mPixels[Offset(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

void Image::Blend(int x, int y, const PremultipliedColor& c, float coverage) {
    if (coverage <= 0.0f) return;
    // Coordinates aren't checked here, so callers must stay inside the image.
    float* p = &mPixels[Offset(x, y)];
    // With c.a 0.5 and coverage 0.5, k is 0.75: a quarter of the new layer over three quarters of
    // the old.
    const float k = 1.0f - c.a * coverage;
    p[0] = c.r * coverage + p[0] * k;
    p[1] = c.g * coverage + p[1] * k;
    p[2] = c.b * coverage + p[2] * k;
    p[3] = c.a * coverage + p[3] * k;
}

void Image::Draw(const Image& src, int x, int y) {
    // For x = -3 the loop starts at tx = 0 and reads source column 3.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(mWidth, x + src.mWidth), y1 = std::min(mHeight, y + src.mHeight);
    for (int ty = y0; ty < y1; ++ty)
        for (int tx = x0; tx < x1; ++tx)
            Blend(tx, ty, src.At(tx - x, ty - y), 1.0f);
}

}  // namespace edo::atlas
