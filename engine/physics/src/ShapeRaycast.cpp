/*
 * Finds where a ray first enters a box, sphere or capsule, with the distance and outward normal
 * there. RaycastShape picks the routine by kind; each one rejects an origin strictly inside the
 * volume, and writes the hit only when it returns true. Directions must have unit length, because
 * the sphere equation drops its leading coefficient and parameters are used as distances.
 * RayMeetsAabb is a separate yes-or-no test on bounds, and unlike the others it accepts an origin
 * inside.
 */
#include "engine/physics/ShapeRaycast.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/physics/ShapeOverlap.h"

namespace engine {
namespace {

// First entry of the ray into a sphere at or after distance 0, ignoring whether the origin
// lies inside (the callers decide that for the whole volume).
bool EnterSphere(const glm::vec3& center, float radius, const glm::vec3& o, const glm::vec3& d,
                 float& t) {
    const glm::vec3 m = o - center;
    // With d of unit length the hit solves t^2 + 2bt + c = 0. From 3 away, heading straight at a
    // unit sphere, b = -3 and c = 8, so disc = 1 and t = 2.
    const float b = glm::dot(m, d);
    const float c = glm::dot(m, m) - radius * radius;
    if (c >= 0.0f && b >= 0.0f) return false;  // outside or on it, and heading away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    t = std::max(-b - std::sqrt(disc), 0.0f);
    return true;
}

bool RaySphere(const Shape& s, const glm::vec3& o, const glm::vec3& d, float maxDistance,
               RayHitInfo& hit) {
    const glm::vec3 m = o - s.center;
    // The comparison is strict: an origin on the surface heading inward still hits, at distance 0.
    if (glm::dot(m, m) < s.radius * s.radius) return false;
    float t;
    if (!EnterSphere(s.center, s.radius, o, d, t) || t > maxDistance) return false;
    hit.distance = t;
    const glm::vec3 n = o + d * t - s.center;
    const float len = glm::length(n);
    // A zero radius can put the hit point on the centre, which leaves no direction to normalise.
    hit.normal = len > 0.0f ? n / len : -d;
    return true;
}

bool RayBox(const Shape& box, const glm::vec3& o, const glm::vec3& d, float maxDistance,
            RayHitInfo& hit) {
    const glm::vec3 rel = o - box.center;
    // In the box's own frame the faces are axis-aligned, so the ray is clipped against three
    // slabs. The last slab entered gives the hit: from x = -3 along +x, half extent 1 gives enter
    // 2, exit 4 and a normal along -x.
    const glm::vec3 lo(glm::dot(rel, box.axes[0]), glm::dot(rel, box.axes[1]),
                       glm::dot(rel, box.axes[2]));
    const glm::vec3 ld(glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]),
                       glm::dot(d, box.axes[2]));
    const glm::vec3& h = box.half;
    if (std::abs(lo.x) < h.x && std::abs(lo.y) < h.y && std::abs(lo.z) < h.z) return false;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to a slab never crosses its faces, so it either stays between them
        // throughout or misses; dividing would give infinities or NaN.
        if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - lo[i]) / ld[i];
        float t2 = (h[i] - lo[i]) / ld[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            enter = t1;
            axis = i;
            sign = ld[i] > 0.0f ? -1.0f : 1.0f;
        }
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    // No axis is set when the direction is zero, and a negative entry means the box lies behind or
    // the ray is leaving its surface.
    if (axis < 0 || enter < 0.0f || enter > maxDistance) return false;
    hit.distance = enter;
    hit.normal = box.axes[axis] * sign;
    return true;
}

bool RayCapsule(const Shape& c, const glm::vec3& o, const glm::vec3& d, float maxDistance,
                RayHitInfo& hit) {
    const glm::vec3 a = c.SegmentStart(), b = c.SegmentEnd();
    const float r = c.radius;
    if (PointSegmentDistanceSq(o, a, b) < r * r) return false;
    // From outside, the first entry into the capsule is the first entry into one of its parts:
    // the finite cylinder or either end sphere.
    float best = std::numeric_limits<float>::infinity();
    glm::vec3 normal(0.0f);
    const glm::vec3 ab = b - a;
    const float len = glm::length(ab);
    if (len > 1e-7f) {
        const glm::vec3 u = ab / len;
        const glm::vec3 m = o - a;
        const float md = glm::dot(m, u), dd = glm::dot(d, u);
        // Removing the parts along the axis leaves a ray against a circle of radius r.
        const glm::vec3 mp = m - u * md, dp = d - u * dd;
        const float qa = glm::dot(dp, dp);
        // A ray along the axis can only enter through an end sphere.
        if (qa > 1e-12f) {
            // This is half the usual linear coefficient, so the root below needs no factors of 2
            // or 4.
            const float qb = glm::dot(mp, dp);
            const float qc = glm::dot(mp, mp) - r * r;
            const float disc = qb * qb - qa * qc;
            if (disc >= 0.0f) {
                const float t = (-qb - std::sqrt(disc)) / qa;
                const float s = md + t * dd;
                // s is the hit's distance along the axis; beyond either end the infinite cylinder
                // is not part of the capsule.
                if (t >= 0.0f && s >= 0.0f && s <= len) {
                    best = t;
                    normal = (mp + dp * t) / (r > 0.0f ? r : 1.0f);
                }
            }
        }
    }
    for (const glm::vec3& end : {a, b}) {
        float t;
        // An entry into the sphere's inner half loses to the earlier cylinder entry.
        if (EnterSphere(end, r, o, d, t) && t < best) {
            best = t;
            const glm::vec3 n = o + d * t - end;
            const float nl = glm::length(n);
            normal = nl > 0.0f ? n / nl : -d;
        }
    }
    // Nothing met leaves best infinite, which an infinite ray would otherwise count as a hit.
    if (std::isinf(best) || !(best <= maxDistance)) return false;
    hit.distance = best;
    hit.normal = glm::normalize(normal);
    return true;
}

}  // namespace

bool RaycastShape(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                  float maxDistance, RayHitInfo& hit) {
    switch (shape.kind) {
        case ShapeKind::Box:
            return RayBox(shape, origin, direction, maxDistance, hit);
        case ShapeKind::Sphere:
            return RaySphere(shape, origin, direction, maxDistance, hit);
        case ShapeKind::Capsule:
            return RayCapsule(shape, origin, direction, maxDistance, hit);
    }
    return false;
}

bool RayMeetsAabb(const Aabb& box, const glm::vec3& o, const glm::vec3& inv, float maxDistance) {
    // Starting at 0 and maxDistance limits the slabs to the ray's own stretch.
    float enter = 0.0f, exit = maxDistance;
    for (int i = 0; i < 3; ++i) {
        // inv holds reciprocals of the direction, so infinity marks a zero component; multiplying
        // it by a zero offset would give NaN.
        if (std::isinf(inv[i])) {
            if (o[i] < box.min[i] || o[i] > box.max[i]) return false;
            continue;
        }
        float t1 = (box.min[i] - o[i]) * inv[i];
        float t2 = (box.max[i] - o[i]) * inv[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        exit = std::min(exit, t2);
        if (enter > exit) return false;
    }
    return true;
}

}  // namespace engine
