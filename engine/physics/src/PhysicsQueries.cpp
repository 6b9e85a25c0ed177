// Ray casts and overlap queries. Static colliders are found through the z grid, moving ones
// through their sorted list (read where they are now unless nothing moved), and colliders
// registered since the last sync one by one.
#include <algorithm>
#include <cmath>

#include "PhysicsWorld.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {

bool PhysicsWorld::Accepts(const Proxy& p, uint32_t mask, QueryTriggers triggers) const {
    const Collider* c = p.collider;
    if (!c || c->isBeingDestroyed()) return false;
    if (!((mask >> LayerOf(p.object)) & 1u)) return false;
    return !(triggers == QueryTriggers::Ignore && c->isTrigger);
}

template <typename Enter, typename Meets, typename F>
void PhysicsWorld::ForStaticInSpan(StaticGrid::Span span, Enter&& enter, Meets&& meets, F&& f) {
    mGrid.Visit(span, enter, [&](uint32_t item) {
        const Entry& e = mStatic[item];
        // The bounds first: most candidates fail there, and the entries are one small array
        // where the proxies are not.
        if (!meets(e.box)) return;
        Proxy& p = mProxies[e.proxy];
        if (p.serial == e.serial) f(p);
    });
}

template <typename F>
void PhysicsWorld::ForMovingInMask(uint32_t mask, float zMin, float zMax, F&& f) {
    if (!(mask & mMovingLayers)) return;
    const uint64_t epoch = Transform::Epoch();
    const bool current = epoch == mCurrentEpoch && !(mask & mMovingLayers & ~mCurrentLayers);
    if (!mAutoSync || current) {
        // The entries' bounds are the answer: as of the last sync, or nothing has moved since
        // they were read.
        auto first = mMoving.begin();
        if (mMovingOrdered)
            // Sorted by lower z bound and none longer than mMovingMaxLength, the candidates
            // form one run of the list.
            first = std::lower_bound(mMoving.begin(), mMoving.end(), zMin - mMovingMaxLength,
                                     [](const MovingEntry& e, float z) { return e.box.min.z < z; });
        for (auto it = first; it != mMoving.end(); ++it) {
            if (it->box.min.z > zMax) {
                if (mMovingOrdered) break;
                continue;
            }
            if (!((mask >> it->layer) & 1u)) continue;
            if (mMovingStale && !mProxies[it->proxy].collider) continue;  // gone since
            f(it->proxy, it->box);
        }
        return;
    }
    const size_t n = mMoving.size();
    for (size_t j = 0; j < n; ++j) {
        // Transforms live wherever their objects were allocated; start those reads early so
        // that they overlap instead of queueing.
        if (j + 4 < n && !mMovingStale) TransformPose::Prefetch(mMoving[j + 4].transform);
        MovingEntry& k = mMoving[j];
        if (!((mask >> k.layer) & 1u)) continue;
        if (k.root && !mMovingStale) {
            const Transform& t = *k.transform;
            if (!t.parent() && k.local.SameAsLocalOf(t)) {
                f(k.proxy, k.box);
                continue;
            }
        }
        Proxy& p = mProxies[k.proxy];
        if (!p.collider) continue;  // gone since the step
        // The pose only: a changed size or centre reaches queries at the next step.
        if (RefreshPose(p, false)) mMovingOrdered = false;
        k.local = p.local;
        k.box = p.box;
        k.root = p.poseParent == nullptr;
        f(k.proxy, k.box);
    }
    // Only the mask's layers were read.
    if (epoch == mCurrentEpoch) {
        mCurrentLayers |= mask;
    } else {
        mCurrentEpoch = epoch;
        mCurrentLayers = mask;
    }
}

template <typename F>
void PhysicsWorld::ForFresh(F&& f) {
    for (const ProxyRef& r : mFresh) {
        Proxy& p = mProxies[r.proxy];
        if (p.serial != r.serial || !p.collider) continue;
        RefreshPose(p);
        f(p);
    }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t mask, QueryTriggers triggers, RaycastHit* nearest,
                           std::vector<RaycastHit>* all) {
    const float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance >= 0.0f)) return false;
    const glm::vec3 d = direction / len;
    const glm::vec3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
    mPoseMemoOf = nullptr;  // transforms may have moved since the last query
    float best = maxDistance;
    bool found = false;
    auto meets = [&](const Aabb& box) { return RayMeetsAabb(box, origin, inv, best); };
    auto test = [&](Proxy& p) {
        if (!Accepts(p, mask, triggers)) return;
        RayHitInfo info;
        if (!RaycastShape(p.shape, origin, d, best, info)) return;
        RaycastHit hit{origin + d * info.distance, info.normal, info.distance, p.collider};
        found = true;
        if (nearest) {
            best = info.distance;
            *nearest = hit;
        } else {
            all->push_back(hit);
        }
    };

    if (StaticGrid::Span span; mGrid.SpanOfRay(origin, d, maxDistance, span)) {
        const bool ordered = nearest && !StaticGrid::Flat(d);
        auto enter = [&](int cell) {
            if (!ordered) return true;
            // Cells are visited in the ray's order: none further on can be nearer.
            const float wall = mGrid.CellZ(d.z > 0.0f ? cell : cell + 1);
            return !((wall - origin.z) / d.z > best);
        };
        ForStaticInSpan(span, enter, meets, test);
    }
    // Moving colliders and newcomers are read where they are now: the caller may have moved
    // them since the step.
    const float zEnd = std::isinf(maxDistance) ? (d.z > 0.0f   ? maxDistance
                                                  : d.z < 0.0f ? -maxDistance
                                                               : origin.z)
                                               : origin.z + d.z * maxDistance;
    ForMovingInMask(mask, std::min(origin.z, zEnd), std::max(origin.z, zEnd),
                    [&](uint32_t proxy, const Aabb& box) {
                        if (meets(box)) test(mProxies[proxy]);
                    });
    ForFresh([&](Proxy& p) {
        if (meets(p.box)) test(p);
    });
    if (all)
        std::sort(all->begin(), all->end(), [](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.collider->InstanceId() < b.collider->InstanceId();
        });
    return found;
}

int PhysicsWorld::Overlap(const Shape& shape, uint32_t mask, QueryTriggers triggers,
                          std::vector<Collider*>& out) {
    out.clear();
    mPoseMemoOf = nullptr;
    const Aabb region = shape.Bounds();
    auto meets = [&](const Aabb& box) { return box.Overlaps(region); };
    auto test = [&](Proxy& p) {
        if (Accepts(p, mask, triggers) && ShapesOverlap(shape, p.shape)) out.push_back(p.collider);
    };
    auto everyCell = [](int) { return true; };
    if (StaticGrid::Span span; mGrid.SpanOf(region.min.z, region.max.z, span))
        ForStaticInSpan(span, everyCell, meets, test);
    ForMovingInMask(mask, region.min.z, region.max.z, [&](uint32_t proxy, const Aabb& box) {
        if (meets(box)) test(mProxies[proxy]);
    });
    ForFresh([&](Proxy& p) {
        if (meets(p.box)) test(p);
    });
    return static_cast<int>(out.size());
}

}  // namespace engine
