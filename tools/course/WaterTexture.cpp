/*
 * Paints the water tile from two warped sine waves, one running mainly down the tile and one
 * mainly across it, and packs RGBA pixels into PNG bytes in memory. The two steps share no state,
 * so the encoder takes pixels of other sizes too.
 */
#include "tools/course/WaterTexture.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace edo::course {

std::vector<uint8_t> WaterTexture::Pixels(const Theme& theme) {
    constexpr float kTau = 6.28318530718f;
    std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
    // Night dims the water colour only; the glint added below keeps its full strength.
    const float night = theme.night ? 0.8f : 1.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float u = static_cast<float>(x) / kSize, v = static_cast<float>(y) / kSize;
            // Whole-number frequencies keep the tile seamless.
            const float swell = std::sin(kTau * (2.0f * v + 0.35f * std::sin(kTau * u)));
            const float glint = std::sin(kTau * (3.0f * u + 0.5f * std::sin(kTau * 2.0f * v)));
            // The high power leaves sparse highlights: a product of 0.5 shrinks to about 0.016.
            // Negative products are cut to 0 first, because an even power would turn them into
            // highlights too.
            const float g = std::pow(std::max(0.0f, glint * swell), 6.0f);
            const float light = (0.9f + 0.08f * swell) * night;
            const size_t i = (static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) {
                const float base = theme.water[c] * light + 0.45f * g;
                rgba[i + static_cast<size_t>(c)] =
                    static_cast<uint8_t>(std::clamp(base, 0.0f, 1.0f) * 255.0f + 0.5f);
            }
            rgba[i + 3] = 255;
        }
    }
    return rgba;
}

std::vector<uint8_t> WaterTexture::EncodePng(const std::vector<uint8_t>& rgba, int width,
                                             int height) {
    std::vector<uint8_t> out;
    // The sign tests come first, as a negative size would become huge when cast to size_t. A 64 x
    // 64 image needs exactly 16384 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return out;
    // The lambda captures nothing so that it converts to the C callback stb expects; the output
    // vector travels through context, and each call appends its chunk.
    auto append = [](void* context, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        const size_t at = v->size();
        v->resize(at + static_cast<size_t>(size));
        std::memcpy(v->data() + at, data, static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4))
        out.clear();
    return out;
}

}  // namespace edo::course
