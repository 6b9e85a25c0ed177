// The broadphase: the static and moving lists kept sorted by lower z bound, the bands across x
// and the z grid built over the static list, and the sweep that pairs moving colliders with
// static ones and with each other.
#include <algorithm>
#include <type_traits>
#include <utility>

#include "PhysicsWorld.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine {
namespace {

// Above this many newcomers a full sort beats insertion into the sorted part.
constexpr size_t kInsertionSortLimit = 32;

// Branch-free, so that the sweep pays one well-predicted branch per candidate: most candidates
// are far apart across x and fail here.
inline bool BoundsMeet(const Aabb& a, const Aabb& b) {
    return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) &
           (b.min.y <= a.max.y) & (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}

template <typename T>
void SortByMinZ(std::vector<T>& list, size_t appended) {
    auto less = [](const T& a, const T& b) { return a.box.min.z < b.box.min.z; };
    if (appended > kInsertionSortLimit) {
        std::sort(list.begin(), list.end(), less);
        return;
    }
    // The order is kept between steps and the shapes move little, so this is close to linear.
    for (size_t i = 1; i < list.size(); ++i) {
        if (!less(list[i], list[i - 1])) continue;
        T v = list[i];
        size_t j = i;
        for (; j > 0 && less(v, list[j - 1]); --j)
            list[j] = list[j - 1];
        list[j] = v;
    }
}

}  // namespace

template <typename E>
void PhysicsWorld::Fill(E& e, const Proxy& p) {
    e.box = p.box;
    e.body = p.body;
    e.layer = p.layer;
    e.trigger = p.trigger;
    if constexpr (std::is_same_v<E, MovingEntry>) {
        e.transform = p.transform;
        e.local = p.local;
        e.root = p.poseParent == nullptr;
    }
}

template <typename E>
void PhysicsWorld::DropStale(std::vector<E>& list) {
    constexpr bool moving = std::is_same_v<E, MovingEntry>;
    size_t w = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        E& e = list[i];
        Proxy& p = mProxies[e.proxy];
        const bool same = p.collider && p.serial == e.serial;
        if (!same || (p.body != 0) != moving) {
            if (same) p.listed = List::None;
            continue;
        }
        Fill(e, p);
        if (w != i) list[w] = e;
        ++w;
    }
    list.resize(w);
}

template <typename E>
void PhysicsWorld::AddNew(std::vector<E>& list, size_t& appended) {
    constexpr bool moving = std::is_same_v<E, MovingEntry>;
    appended = 0;
    for (const ProxyRef& r : mToList) {
        Proxy& p = mProxies[r.proxy];
        if (!p.collider || p.serial != r.serial || p.listed != List::None) continue;
        if ((p.body != 0) != moving) continue;
        E e;
        e.proxy = r.proxy;
        e.serial = p.serial;
        Fill(e, p);
        list.push_back(e);
        p.listed = moving ? List::Moving : List::Static;
        ++appended;
    }
}

void PhysicsWorld::RefreshLists() {
    const bool statics = mStaticDirty;
    if (statics) DropStale(mStatic);
    DropStale(mMoving);
    size_t newStatic = 0, newMoving = 0;
    if (statics) AddNew(mStatic, newStatic);
    AddNew(mMoving, newMoving);
    if (statics) {
        SortByMinZ(mStatic, newStatic);
        IndexStatics();
        mStaticDirty = false;
    }
    SortByMinZ(mMoving, newMoving);
    mMovingStale = false;
    mMovingOrdered = true;
    mMovingLayers = 0;
    mMovingMaxLength = 0.0f;
    for (const MovingEntry& e : mMoving) {
        mMovingLayers |= 1u << e.layer;
        mMovingMaxLength = std::max(mMovingMaxLength, e.box.max.z - e.box.min.z);
    }
    mToList.clear();
    mFresh.clear();
    // Nothing names the retired slots any more.
    for (uint32_t index : mRetiredProxies)
        mProxies.Release(index);
    mRetiredProxies.clear();
}

void PhysicsWorld::IndexStatics() {
    mGrid.Build(mStatic);
    if (mStatic.empty()) {
        mBands.Clear(kBands);
        return;
    }
    // Bands across x for the sweep, each keeping the list's z order.
    float x0 = mStatic.front().box.min.x, x1 = mStatic.front().box.max.x;
    for (const Entry& e : mStatic) {
        x0 = std::min(x0, e.box.min.x);
        x1 = std::max(x1, e.box.max.x);
    }
    mBandX0 = x0;
    mBandWidth = std::max((x1 - x0) / static_cast<float>(kBands), 1e-3f);
    mBands.Fill(mStatic, kBands, [&](const Entry& e) {
        return std::pair(BandOf(e.box.min.x), BandOf(e.box.max.x));
    });
}

int PhysicsWorld::BandOf(float x) const {
    return std::clamp(static_cast<int>((x - mBandX0) / mBandWidth), 0, kBands - 1);
}

void PhysicsWorld::FindPairs() {
    // Sort and sweep along z. Both lists are sorted by their lower z bound; a static collider is
    // only ever tested against moving ones, so static pairs cost nothing.
    const size_t nm = mMoving.size();
    // Moving against static: in each band, the statics that have begun (lower bound reached)
    // and not yet ended (upper bound passed) form a small window sliding along z.
    if (!mStatic.empty()) {
        for (size_t b = 0; b < kBands; ++b) {
            mBandNext[b] = mBands.Begin(b);
            mBandWindow[b].clear();
        }
        for (size_t j = 0; j < nm; ++j) {
            const Entry& m = mMoving[j];
            const int first = BandOf(m.box.min.x), last = BandOf(m.box.max.x);
            for (int b = first; b <= last; ++b) {
                const size_t bi = static_cast<size_t>(b);
                std::vector<uint32_t>& window = mBandWindow[bi];
                size_t& next = mBandNext[bi];
                const size_t end = mBands.End(bi);
                while (next < end && mStatic[mBands.Item(next)].box.min.z <= m.box.max.z)
                    window.push_back(mBands.Item(next++));
                for (size_t k = 0; k < window.size();) {
                    const Entry& s = mStatic[window[k]];
                    if (s.box.max.z < m.box.min.z) {  // behind every later lower bound too
                        window[k] = window.back();
                        window.pop_back();
                        continue;
                    }
                    ++k;
                    // A pair spanning several bands is tested in the first band they share.
                    if (BoundsMeet(m.box, s.box) && std::max(first, BandOf(s.box.min.x)) == b)
                        Consider(m, s);
                }
            }
        }
    }
    // Moving against moving: each one against those that begin before it ends.
    for (size_t j = 0; j < nm; ++j) {
        const Entry& a = mMoving[j];
        for (size_t k = j + 1; k < nm && mMoving[k].box.min.z <= a.box.max.z; ++k)
            if (BoundsMeet(a.box, mMoving[k].box)) Consider(a, mMoving[k]);
    }
}

void PhysicsWorld::Consider(const Entry& x, const Entry& y) {
    if (x.body == y.body) return;  // one body never touches itself
    if (!x.trigger && !y.trigger) return;
    if (!((mCollide[x.layer] >> y.layer) & 1u)) return;
    ++mPairTests;
    if (ShapesOverlap(mProxies[x.proxy].shape, mProxies[y.proxy].shape)) Touch(x.proxy, y.proxy);
}

}  // namespace engine
