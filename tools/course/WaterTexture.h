#pragma once
// The small water tile a stage's canals scroll: the theme's water colour with soft ripples,
// seamless in both directions, encoded as PNG.
#include <cstdint>
#include <vector>

#include "tools/course/Theme.h"

namespace edo::course {

class WaterTexture {
public:
    static constexpr int kSize = 64;
    // RGBA, kSize x kSize, top row first.
    static std::vector<uint8_t> Pixels(const Theme& theme);
    // PNG file bytes of RGBA pixels; empty if encoding failed.
    static std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int width, int height);
};

}  // namespace edo::course
