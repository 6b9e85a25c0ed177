#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

bool WithinSq(float distanceSq, float reach) {
    const float r = reach + kTouchTolerance;
    return distanceSq <= r * r;
}

glm::vec3 ToBoxFrame(const glm::vec3& p, const Shape& box) {
    const glm::vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

}  // namespace

float PointSegmentDistanceSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? glm::dot(p - a, ab) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 d = p - (a + ab * t);
    return glm::dot(d, d);
}

float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                               const glm::vec3& q2) {
    // Closest points of two segments by minimising over both parameters, with each clamp
    // followed by re-solving the other parameter (exact for parallel segments too).
    const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float kDegenerate = 1e-12f;
    float s = 0.0f, t = 0.0f;
    if (a <= kDegenerate && e <= kDegenerate) return glm::dot(r, r);
    if (a <= kDegenerate) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kDegenerate) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Near-parallel segments give a meaningless quotient; any s works before the
            // clamps below pick the right pair.
            s = denom > 1e-7f * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const glm::vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

float PointBoxDistanceSq(const glm::vec3& p, const Shape& box) {
    const glm::vec3 l = ToBoxFrame(p, box);
    const glm::vec3 d = l - glm::clamp(l, -box.half, box.half);
    return glm::dot(d, d);
}

float SegmentBoxDistanceSq(const glm::vec3& start, const glm::vec3& end, const Shape& box) {
    // The squared distance from p(t) = a + t d to the box is convex and, between the
    // parameters where p crosses a face plane, a quadratic in t; its least value over [0, 1] is
    // the least of the minima of those pieces.
    const glm::vec3 a = ToBoxFrame(start, box);
    const glm::vec3 d = ToBoxFrame(end, box) - a;
    const glm::vec3& h = box.half;
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (float bound : {-h[i], h[i]}) {
            const float t = (bound - a[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    cuts[n++] = 1.0f;
    // At most eight values; by hand, since std::sort over a small array draws false bounds
    // warnings from GCC in the sanitizer build.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < n; ++k) {
        const float lo = cuts[k], hi = cuts[k + 1];
        const float mid = 0.5f * (lo + hi);
        float qa = 0.0f, qb = 0.0f, qc = 0.0f;  // qa t^2 + qb t + qc on this piece
        for (int i = 0; i < 3; ++i) {
            const float x = a[i] + mid * d[i];
            float bound;
            if (x < -h[i])
                bound = -h[i];
            else if (x > h[i])
                bound = h[i];
            else
                continue;
            const float e = a[i] - bound;
            qa += d[i] * d[i];
            qb += 2.0f * d[i] * e;
            qc += e * e;
        }
        const float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), lo, hi) : lo;
        best = std::min(best, (qa * t + qb) * t + qc);
    }
    return std::max(best, 0.0f);
}

bool BoxesOverlap(const Shape& A, const Shape& B) {
    // Fifteen candidate axes, everything expressed in A's frame. The small term added to the
    // absolute rotation keeps near-parallel edge pairs (whose cross product vanishes) from
    // reporting a false separation.
    float R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(A.axes[i], B.axes[j]);
            absR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    const glm::vec3 tw = B.center - A.center;
    const float t[3] = {glm::dot(tw, A.axes[0]), glm::dot(tw, A.axes[1]), glm::dot(tw, A.axes[2])};
    const glm::vec3& a = A.half;
    const glm::vec3& b = B.half;
    for (int i = 0; i < 3; ++i) {
        const float rb = b[0] * absR[i][0] + b[1] * absR[i][1] + b[2] * absR[i][2];
        if (std::abs(t[i]) > a[i] + rb + kTouchTolerance) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a[0] * absR[0][j] + a[1] * absR[1][j] + a[2] * absR[2][j];
        const float dist = std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]);
        if (dist > ra + b[j] + kTouchTolerance) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = a[i1] * absR[i2][j] + a[i2] * absR[i1][j];
            const float rb = b[j1] * absR[i][j2] + b[j2] * absR[i][j1];
            const float dist = std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            if (dist <= ra + rb) continue;
            // Within the tolerance: the axis A_i x B_j has length sin(angle), and the
            // tolerance is a world distance.
            const float len = std::sqrt(std::max(0.0f, 1.0f - R[i][j] * R[i][j]));
            if (dist > ra + rb + kTouchTolerance * len) return false;
        }
    }
    return true;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
    const Shape* x = &a;
    const Shape* y = &b;
    // Order the pair so that each combination has one case below.
    if (static_cast<int>(x->kind) > static_cast<int>(y->kind)) std::swap(x, y);
    switch (x->kind) {
        case ShapeKind::Box:
            switch (y->kind) {
                case ShapeKind::Box:
                    return BoxesOverlap(*x, *y);
                case ShapeKind::Sphere:
                    return WithinSq(PointBoxDistanceSq(y->center, *x), y->radius);
                case ShapeKind::Capsule:
                    return WithinSq(SegmentBoxDistanceSq(y->SegmentStart(), y->SegmentEnd(), *x),
                                    y->radius);
            }
            break;
        case ShapeKind::Sphere:
            switch (y->kind) {
                case ShapeKind::Sphere: {
                    const glm::vec3 d = y->center - x->center;
                    return WithinSq(glm::dot(d, d), x->radius + y->radius);
                }
                case ShapeKind::Capsule:
                    return WithinSq(
                        PointSegmentDistanceSq(x->center, y->SegmentStart(), y->SegmentEnd()),
                        x->radius + y->radius);
                default:
                    break;
            }
            break;
        case ShapeKind::Capsule:
            return WithinSq(SegmentSegmentDistanceSq(x->SegmentStart(), x->SegmentEnd(),
                                                     y->SegmentStart(), y->SegmentEnd()),
                            x->radius + y->radius);
    }
    return false;
}

}  // namespace engine
