#pragma once
// How far apart two colours read: the relative luminance of an sRGB colour and the contrast
// ratio of two (1 for equal colours, 21 for black on white), as the common accessibility rule
// defines them. The course tool picks its warning and edge colours with it and reports how well
// the dangers stand apart from the street.
#include <glm/glm.hpp>

namespace edo::course {

class ColourContrast {
public:
    static float Luminance(const glm::vec3& srgb);
    // (lighter + 0.05) / (darker + 0.05).
    static float Ratio(const glm::vec3& a, const glm::vec3& b);
    // `colour` made darker (over a light `ground`) or lighter (over a dark one) by steps until it
    // stands at least `ratio` apart from `ground`, or as far as it can go; each compared as the
    // light falling on it (`gain`, `groundGain`) shows it.
    static glm::vec3 Apart(const glm::vec3& colour, const glm::vec3& ground, float ratio,
                           const glm::vec3& gain = glm::vec3(1.0f),
                           const glm::vec3& groundGain = glm::vec3(1.0f));
};

}  // namespace edo::course
