#pragma once
// A smooth curve through a list of points, walked by the fraction of its length.
//
// Centripetal Catmull-Rom between each pair of points (neighbours weighted by the square root of
// their distance, so that unevenly spaced points make no cusps or loops), with the ends extended
// by mirroring so that the curve starts on the first point and ends on the last. The curve is
// measured once when it is built, so a fraction of its length maps to a place on it at an even
// pace whatever the spacing of the points; an eased fraction then eases the walk over the whole
// curve.
#include <glm/glm.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class TweenPath {
public:
    // Samples per segment in the length table: with the refinement below, the pace keeps within
    // about a percent on the bends a path of a few points makes.
    static constexpr int kSamplesPerSegment = 32;

    // Room for this many points, so that building a path of at most that many never allocates.
    void Reserve(size_t points);
    void Clear();
    // A point equal to the one before is skipped: the curve has no way to go between the two.
    void Add(const glm::vec3& point);
    // Measures the curve through the points added so far.
    void Build();

    size_t pointCount() const { return mPoints.size(); }
    const glm::vec3& point(size_t i) const { return mPoints[i]; }
    float length() const { return mLengths.empty() ? 0.0f : mLengths.back(); }
    // The fraction of the length at which the curve passes point i.
    float PointFraction(size_t i) const;

    // Exactly the first point at 0, exactly the last at 1 and each point at its fraction; below 0
    // and above 1 (overshooting eases) the walk goes straight on from the end it passed.
    glm::vec3 PointAt(float fraction) const;
    // The direction of travel at that fraction (not normalised); zero for fewer than two points.
    // Outside [0, 1] it is the direction at the nearer end.
    glm::vec3 DirectionAt(float fraction) const;

    struct Sample {
        glm::vec3 point, direction;
    };
    // PointAt and DirectionAt together, for the price of one look-up.
    Sample SampleAt(float fraction) const;

private:
    void Locate(float fraction, size_t& segment, float& u) const;
    glm::vec3 Point(size_t segment, float u) const;
    glm::vec3 Tangent(size_t segment, float u) const;

    std::vector<glm::vec3> mPoints;
    // Four per segment: the cubic's coefficients from the constant term up.
    std::vector<glm::vec3> mCoefficients;
    // Length along the curve at each sample: kSamplesPerSegment per segment, plus the end.
    std::vector<float> mLengths;
};

}  // namespace engine
