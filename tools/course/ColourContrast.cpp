#include "tools/course/ColourContrast.h"

#include <algorithm>
#include <cmath>

namespace edo::course {
namespace {

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float ColourContrast::Luminance(const glm::vec3& srgb) {
    const glm::vec3 c = glm::clamp(srgb, 0.0f, 1.0f);
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ColourContrast::Ratio(const glm::vec3& a, const glm::vec3& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec3 ColourContrast::Apart(const glm::vec3& colour, const glm::vec3& ground, float ratio,
                                const glm::vec3& gain, const glm::vec3& groundGain) {
    // Over a light ground go darker, over a dark one lighter; scaling keeps the hue.
    const glm::vec3 seenGround = glm::clamp(ground * groundGain, 0.0f, 1.0f);
    const bool darker = Luminance(seenGround) > 0.18f;
    glm::vec3 c = glm::clamp(colour, 0.0f, 1.0f);
    for (int step = 0; step < 40 && Ratio(glm::clamp(c * gain, 0.0f, 1.0f), seenGround) < ratio;
         ++step) {
        const float top = std::max({c.r, c.g, c.b});
        // Lighter stops where the brightest channel is full: beyond, the hue would wash out.
        if (!darker && top >= 0.999f) break;
        c = darker ? c * 0.92f : c * std::min(1.08f, 1.0f / std::max(top, 1e-3f));
    }
    return c;
}

}  // namespace edo::course
