#include "engine/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TweenPath::Reserve(size_t points) {
    mPoints.reserve(points);
    mCoefficients.reserve(points > 1 ? (points - 1) * 4 : 0);
    mLengths.reserve(points > 1 ? (points - 1) * kSamplesPerSegment + 1 : 1);
}

void TweenPath::Clear() {
    mPoints.clear();
    mCoefficients.clear();
    mLengths.clear();
}

void TweenPath::Add(const glm::vec3& point) {
    if (!mPoints.empty()) {
        const glm::vec3 d = point - mPoints.back();
        if (glm::dot(d, d) < 1e-12f) return;
    }
    mPoints.push_back(point);
}

// Each segment is a cubic from point s to point s + 1 whose end tangents are those of the
// centripetal Catmull-Rom spline: neighbours weighted by the square root of their distance, which
// keeps a short segment next to a long one from kinking into a cusp or a loop. Past the ends the
// neighbour is the next point mirrored, so the curve leaves the first point toward the second.
void TweenPath::Build() {
    mCoefficients.clear();
    mLengths.clear();
    mLengths.push_back(0.0f);
    const size_t n = mPoints.size();
    if (n < 2) return;
    for (size_t s = 0; s + 1 < n; ++s) {
        const glm::vec3& p1 = mPoints[s];
        const glm::vec3& p2 = mPoints[s + 1];
        const glm::vec3 p0 = s > 0 ? mPoints[s - 1] : 2.0f * p1 - p2;
        const glm::vec3 p3 = s + 2 < n ? mPoints[s + 2] : 2.0f * p2 - p1;
        const float d0 = std::sqrt(glm::length(p1 - p0));
        const float d1 = std::sqrt(glm::length(p2 - p1));
        const float d2 = std::sqrt(glm::length(p3 - p2));
        const glm::vec3 m1 = d1 * ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1);
        const glm::vec3 m2 = d1 * ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2);
        mCoefficients.push_back(p1);
        mCoefficients.push_back(m1);
        mCoefficients.push_back(3.0f * (p2 - p1) - 2.0f * m1 - m2);
        mCoefficients.push_back(2.0f * (p1 - p2) + m1 + m2);
    }
    float total = 0.0f;
    for (size_t s = 0; s + 1 < n; ++s) {
        glm::vec3 prev = mPoints[s];
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const glm::vec3 p = Point(s, static_cast<float>(k) / kSamplesPerSegment);
            total += glm::length(p - prev);
            mLengths.push_back(total);
            prev = p;
        }
    }
}

float TweenPath::PointFraction(size_t i) const {
    const float total = length();
    if (!(total > 0.0f) || i >= mPoints.size()) return 0.0f;
    if (i + 1 == mPoints.size()) return 1.0f;
    return mLengths[i * kSamplesPerSegment] / total;
}

// u = 0 gives point s bit for bit.
glm::vec3 TweenPath::Point(size_t s, float u) const {
    const glm::vec3* c = &mCoefficients[4 * s];
    return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
}

glm::vec3 TweenPath::Tangent(size_t s, float u) const {
    const glm::vec3* c = &mCoefficients[4 * s];
    return c[1] + u * (2.0f * c[2] + 3.0f * u * c[3]);
}

// Only for fractions in [0, 1].
void TweenPath::Locate(float fraction, size_t& segment, float& u) const {
    constexpr size_t K = kSamplesPerSegment;
    const float d = fraction * length();
    size_t j = static_cast<size_t>(std::upper_bound(mLengths.begin(), mLengths.end(), d) -
                                   mLengths.begin());
    j = std::min(j == 0 ? 0 : j - 1, mLengths.size() - 2);
    segment = j / K;
    const float span = mLengths[j + 1] - mLengths[j];
    const float lo = static_cast<float>(j % K) / K, hi = lo + 1.0f / K;
    const float f = span > 0.0f ? std::clamp((d - mLengths[j]) / span, 0.0f, 1.0f) : 0.0f;
    u = lo + f / K;
    // The table is straight within a span but the pace along u is not; a Newton step on the
    // chord from the span's start evens it out to well within a percent.
    const float have = glm::length(Point(segment, u) - Point(segment, lo));
    const float speed = glm::length(Tangent(segment, u));
    if (speed > 0.0f) u = std::clamp(u + (d - mLengths[j] - have) / speed, lo, hi);
}

TweenPath::Sample TweenPath::SampleAt(float fraction) const {
    const size_t n = mPoints.size();
    if (n == 0) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    if (n == 1) return {mPoints[0], glm::vec3(0.0f)};
    // Pinned: a walk that ends must stand exactly on the last point, and NaN counts as the start.
    if (!(fraction > 0.0f || fraction < 0.0f)) return {mPoints[0], Tangent(0, 0.0f)};
    if (fraction >= 1.0f) {
        const glm::vec3 direction = Tangent(n - 2, 1.0f);
        if (fraction == 1.0f) return {mPoints[n - 1], direction};
        // Past the ends the walk goes straight on at its pace, the way the curve was heading.
        return {mPoints[n - 1] + glm::normalize(direction) * ((fraction - 1.0f) * length()),
                direction};
    }
    if (fraction < 0.0f) {
        const glm::vec3 direction = Tangent(0, 0.0f);
        return {mPoints[0] + glm::normalize(direction) * (fraction * length()), direction};
    }
    size_t s;
    float u;
    Locate(fraction, s, u);
    return {Point(s, u), Tangent(s, u)};
}

glm::vec3 TweenPath::PointAt(float fraction) const {
    return SampleAt(fraction).point;
}

glm::vec3 TweenPath::DirectionAt(float fraction) const {
    return SampleAt(fraction).direction;
}

}  // namespace engine
