#include "PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/ShapeRaycast.h"

namespace engine {
namespace {

constexpr float kMinGridCell = 4.0f;
constexpr int kMaxGridCells = 1024;
// Above this many newcomers a full sort beats insertion into the sorted part.
constexpr size_t kInsertionSortLimit = 32;

uint8_t LayerOf(const GameObject* go) {
    const int l = go->layer();
    return static_cast<uint8_t>(l >= 0 && l < Physics::kLayerCount ? l : 0);
}

// Branch-free, so that the sweep pays one well-predicted branch per candidate: most candidates
// are far apart across x and fail here.
inline bool BoundsMeet(const Aabb& a, const Aabb& b) {
    return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) &
           (b.min.y <= a.max.y) & (a.min.z <= b.max.z) & (b.min.z <= a.max.z);
}

// Bit for bit: the same bits are the same pose, and a few word compares replace a branch per
// float. Field by field and in place, since a pose assembled on the stack and read back whole
// stalls the loads.
template <typename T>
uint32_t BitsDiffer(const T& a, const T& b) {
    using Words = std::array<uint32_t, sizeof(T) / sizeof(uint32_t)>;
    const Words x = std::bit_cast<Words>(a), y = std::bit_cast<Words>(b);
    uint32_t d = 0;
    for (size_t i = 0; i < x.size(); ++i)
        d |= x[i] ^ y[i];
    return d;
}

inline bool SamePose(const glm::vec3& p1, const glm::quat& r1, const glm::vec3& s1,
                     const glm::vec3& p2, const glm::quat& r2, const glm::vec3& s2) {
    return (BitsDiffer(p1, p2) | BitsDiffer(r1, r2) | BitsDiffer(s1, s2)) == 0;
}

inline bool SameLocalPose(const Transform& t, const glm::vec3& position, const glm::quat& rotation,
                          const glm::vec3& scale) {
    return SamePose(t.localPosition(), t.localRotation(), t.localScale(), position, rotation,
                    scale);
}

// The local pose sits a little way into a Transform and may straddle two lines.
inline void Prefetch(const Transform* t) {
    __builtin_prefetch(t);
    __builtin_prefetch(reinterpret_cast<const char*>(t) + 64);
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

const char* CallbackName(TriggerCallback type) {
    static const char* names[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    return names[static_cast<int>(type)];
}

void Invoke(Component* c, TriggerCallback type, Collider& other) {
    try {
        switch (type) {
            case TriggerCallback::Enter:
                c->OnTriggerEnter(other);
                break;
            case TriggerCallback::Stay:
                c->OnTriggerStay(other);
                break;
            case TriggerCallback::Exit:
                c->OnTriggerExit(other);
                break;
        }
    } catch (const std::exception& e) {
        World::Get().ReportCallbackFailure(e.what(), c, CallbackName(type));
    } catch (...) {
        World::Get().ReportCallbackFailure("unknown exception", c, CallbackName(type));
    }
}

// Calls one trigger callback on every enabled component of the object; components added by a
// callback wait for the next event.
void Notify(GameObject* go, TriggerCallback type, Collider& other) {
    const std::vector<Component*>& comps = go->components();
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i];
        if (c->isActiveAndEnabled()) Invoke(c, type, other);
    }
}

// Whether the collider's object can hear about its contacts: alive and active. The collider
// itself may be disabled or going (its object still hears the exits then).
bool Hears(const Collider* c) {
    if (!c) return false;
    const GameObject* go = c->gameObject();
    return !go->isDestroying() && go->activeInHierarchy();
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Reset() {
    mProxies.clear();
    mFreeProxies.clear();
    mRetiredProxies.clear();
    mToList.clear();
    mFresh.clear();
    mStatic.clear();
    mMoving.clear();
    mBandStart.assign(kBands + 1, 0);
    mBandItems.clear();
    for (std::vector<uint32_t>& w : mBandWindow)
        w.clear();
    mStaticDirty = false;
    mMovingStale = false;
    mMovingLayers = 0;
    mMovingMaxLength = 0.0f;
    mAutoSync = true;
    mGridCells = 0;
    mCellStart.clear();
    mCellItems.clear();
    mStaticStamp.clear();
    mContacts.clear();
    mFreeContacts.clear();
    mOrder.clear();
    mPairs.Clear();
    mEvents.clear();
    for (uint32_t& m : mCollide)
        m = 0xffffffffu;
    // Colliders still registered with the old state see the new epoch and forget their slot.
    ++mEpoch;
    mStepCount = 0;
    mPairTests = 0;
    mPoseMemoOf = nullptr;
    mCurrentLayers = 0;
    mMovingOrdered = true;
    mDispatching = false;
    mStepping = false;
}

// --- Colliders coming and going -------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (c->mEpoch == mEpoch && c->mProxy >= 0) return;
    uint32_t index;
    if (!mFreeProxies.empty()) {
        index = mFreeProxies.back();
        mFreeProxies.pop_back();
    } else {
        index = static_cast<uint32_t>(mProxies.size());
        mProxies.emplace_back();
    }
    Proxy& p = mProxies[index];
    p = Proxy{};
    p.collider = c;
    p.object = c->gameObject();
    p.transform = &p.object->transform();
    p.serial = ++mProxySerial;
    p.trigger = c->isTrigger;
    p.layer = LayerOf(p.object);
    p.body = ResolveBody(p, true);
    p.local.position = glm::vec3(std::numeric_limits<float>::quiet_NaN());  // forces a read
    mPoseMemoOf = nullptr;
    RefreshPose(p);
    mToList.push_back({index, p.serial});
    mFresh.push_back({index, p.serial});
    if (p.body == 0) mStaticDirty = true;
    c->mProxy = static_cast<int32_t>(index);
    c->mEpoch = mEpoch;
}

void PhysicsWorld::RemoveProxy(uint32_t index) {
    EndContactsOf(index);
    Proxy& p = mProxies[index];
    if (p.listed == List::Static || p.body == 0) mStaticDirty = true;
    if (p.listed == List::Moving) mMovingStale = true;  // its entry names a transform now gone
    p.collider->mProxy = -1;
    p.collider = nullptr;
    p.object = nullptr;
    p.transform = nullptr;
    // The lists and the grid may still name the slot; it is reused once they are rebuilt.
    mRetiredProxies.push_back(index);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->mEpoch != mEpoch || c->mProxy < 0) {
        c->mProxy = -1;
        return;
    }
    RemoveProxy(static_cast<uint32_t>(c->mProxy));
    // The exits go out now rather than at the next step: a destroyed collider must still be
    // there to be named, and a side turned off and on again in between has forgotten the
    // contact in its OnDisable and must not hear it end. Inside a dispatch they join its pass.
    if (!mDispatching && !mStepping) Dispatch();
}

void PhysicsWorld::OnColliderDestroyed(Collider* c) {
    Unregister(c);
}

uint32_t PhysicsWorld::ResolveBody(Proxy& p, bool force) {
    const Transform* parent = p.transform->parent();
    if (!force && p.bodyGeneration == mBodyGeneration && p.parentSeen == parent) return p.body;
    p.bodyGeneration = mBodyGeneration;
    p.parentSeen = parent;
    for (GameObject* g = p.object; g;) {
        if (Rigidbody* rb = g->GetComponent<Rigidbody>(); rb && rb->enabled())
            return rb->InstanceId() + 1;
        Transform* up = g->transform().parent();
        g = up ? up->gameObject() : nullptr;
    }
    return 0;
}

const PhysicsWorld::Pose& PhysicsWorld::WorldPoseOf(const Transform* t) {
    if (t != mPoseMemoOf) {
        mPoseMemoOf = t;
        mPoseMemo = {t->position(), t->rotation(), t->lossyScale()};
    }
    return mPoseMemo;
}

bool PhysicsWorld::RefreshPose(Proxy& p, bool checkDesc) {
    const Transform& t = *p.transform;
    const Transform* parent = t.parent();
    bool same = parent == p.poseParent &&
                SameLocalPose(t, p.local.position, p.local.rotation, p.local.scale);
    if (same && parent) {
        const Pose& up = WorldPoseOf(parent);
        const Pose& was = p.parentWorld;
        same = SamePose(up.position, up.rotation, up.scale, was.position, was.rotation, was.scale);
    }
    const ShapeDesc desc = checkDesc ? p.collider->Describe() : p.desc;
    if (same && checkDesc) same = desc == p.desc;
    if (same) return false;
    const Pose local{t.localPosition(), t.localRotation(), t.localScale()};
    p.poseParent = parent;
    p.local = local;
    p.desc = desc;
    Pose world = local;
    if (parent) {
        // The composition Transform itself uses, from what was just read.
        const Pose& up = p.parentWorld = WorldPoseOf(parent);
        world.rotation = up.rotation * local.rotation;
        world.scale = up.scale * local.scale;
        world.position = up.position + up.rotation * (up.scale * local.position);
    }
    p.shape = PlaceShape(desc, world.position, world.rotation, world.scale);
    p.box = p.shape.Bounds();
    return true;
}

// --- Keeping the proxies and the lists current -----------------------------------------------

void PhysicsWorld::RefreshProxies(bool removeDying) {
    // Taken before the pass: a change during it leaves the entries behind the epoch.
    const uint64_t epoch = Transform::Epoch();
    mPoseMemoOf = nullptr;
    for (uint32_t i = 0; i < mProxies.size(); ++i) {
        // Transforms and colliders live wherever their objects were allocated.
        if (i + 4 < mProxies.size() && mProxies[i + 4].collider) {
            Prefetch(mProxies[i + 4].transform);
            __builtin_prefetch(mProxies[i + 4].collider);
        }
        Proxy& p = mProxies[i];
        Collider* c = p.collider;
        if (!c) continue;
        if (c->isBeingDestroyed()) {
            // Destroyed during this frame and not yet flushed: its contacts end now, while both
            // sides can still be named.
            if (removeDying) RemoveProxy(i);
            continue;
        }
        const uint8_t layer = LayerOf(p.object);
        // The static list keeps copies of these for the sweep.
        if (p.body == 0 && (layer != p.layer || c->isTrigger != p.trigger)) mStaticDirty = true;
        p.trigger = c->isTrigger;
        p.layer = layer;
        const uint32_t body = ResolveBody(p, false);
        if ((body != 0) != (p.body != 0)) {
            mStaticDirty = true;  // it leaves one list for the other
            mToList.push_back({i, p.serial});
        }
        p.body = body;
        if (RefreshPose(p) && p.body == 0) mStaticDirty = true;
    }
    RefreshLists();
    mCurrentEpoch = epoch;
    mCurrentLayers = ~0u;
}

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
        BuildGrid();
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
    for (uint32_t index : mRetiredProxies)
        mFreeProxies.push_back(index);
    mRetiredProxies.clear();
}

namespace {
// A counting sort of entries into buckets 0..n-1: each entry goes into every bucket of its range
// (first, last), in list order; start[b] .. start[b + 1] are bucket b's entries in items.
template <typename E, typename Range>
void FillBuckets(const std::vector<E>& entries, int n, Range range, std::vector<uint32_t>& start,
                 std::vector<uint32_t>& items, std::vector<uint32_t>& cursor) {
    start.assign(static_cast<size_t>(n) + 1, 0);
    for (const E& e : entries)
        for (auto [b, last] = range(e); b <= last; ++b)
            ++start[static_cast<size_t>(b) + 1];
    for (int b = 0; b < n; ++b)
        start[static_cast<size_t>(b) + 1] += start[static_cast<size_t>(b)];
    items.resize(start.back());
    cursor.assign(start.begin(), start.end() - 1);
    for (uint32_t i = 0; i < entries.size(); ++i)
        for (auto [b, last] = range(entries[i]); b <= last; ++b)
            items[cursor[static_cast<size_t>(b)]++] = i;
}
}  // namespace

void PhysicsWorld::BuildGrid() {
    mGridCells = 0;
    mStaticStamp.assign(mStatic.size(), 0);
    mBandStart.assign(kBands + 1, 0);
    mBandItems.clear();
    if (mStatic.empty()) return;
    // Bands across x for the sweep, each keeping the list's z order.
    float x0 = mStatic.front().box.min.x, x1 = mStatic.front().box.max.x;
    for (const Entry& e : mStatic) {
        x0 = std::min(x0, e.box.min.x);
        x1 = std::max(x1, e.box.max.x);
    }
    mBandX0 = x0;
    mBandWidth = std::max((x1 - x0) / static_cast<float>(kBands), 1e-3f);
    FillBuckets(
        mStatic, kBands,
        [&](const Entry& e) { return std::pair(BandOf(e.box.min.x), BandOf(e.box.max.x)); },
        mBandStart, mBandItems, mCellCursor);
    // Cells along z for queries.
    float z0 = mStatic.front().box.min.z, z1 = z0;
    for (const Entry& e : mStatic)
        z1 = std::max(z1, e.box.max.z);
    mGridZ0 = z0;
    mGridCell = std::max(kMinGridCell, (z1 - z0) / static_cast<float>(kMaxGridCells));
    mGridCells = std::min(kMaxGridCells, static_cast<int>((z1 - z0) / mGridCell) + 1);
    auto cellOf = [&](float z) {
        return std::clamp(static_cast<int>((z - mGridZ0) / mGridCell), 0, mGridCells - 1);
    };
    FillBuckets(
        mStatic, mGridCells,
        [&](const Entry& e) { return std::pair(cellOf(e.box.min.z), cellOf(e.box.max.z)); },
        mCellStart, mCellItems, mCellCursor);
}

void PhysicsWorld::Sync() {
    RefreshProxies(false);
}

// --- Contacts ---------------------------------------------------------------------------------

void PhysicsWorld::Step() {
    if (mStepping || mDispatching) {
        Log::Warning("a physics step was asked for from inside a physics step and is skipped");
        return;
    }
    mStepping = true;
    ++mStepCount;
    mPairTests = 0;
    RefreshProxies(true);
    FindPairs();
    UpdateContacts();
    mStepping = false;
    Dispatch();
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
            mBandNext[b] = mBandStart[b];
            mBandWindow[b].clear();
        }
        for (size_t j = 0; j < nm; ++j) {
            const Entry& m = mMoving[j];
            const int first = BandOf(m.box.min.x), last = BandOf(m.box.max.x);
            for (int b = first; b <= last; ++b) {
                const size_t bi = static_cast<size_t>(b);
                std::vector<uint32_t>& window = mBandWindow[bi];
                size_t& next = mBandNext[bi];
                const size_t end = mBandStart[bi + 1];
                while (next < end && mStatic[mBandItems[next]].box.min.z <= m.box.max.z)
                    window.push_back(mBandItems[next++]);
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

void PhysicsWorld::Touch(uint32_t a, uint32_t b) {
    const uint64_t key = PairTable::Key(a, b);
    if (uint32_t* slot = mPairs.Find(key)) {
        mContacts[*slot].seenStep = mStepCount;
        return;
    }
    // The side enabled earlier hears first, whatever slots the two took.
    if (mProxies[a].serial > mProxies[b].serial) std::swap(a, b);
    uint32_t slot;
    if (!mFreeContacts.empty()) {
        slot = mFreeContacts.back();
        mFreeContacts.pop_back();
    } else {
        slot = static_cast<uint32_t>(mContacts.size());
        mContacts.emplace_back();
    }
    Contact& c = mContacts[slot];
    c = Contact{};
    c.liveA = mProxies[a].collider;
    c.liveB = mProxies[b].collider;
    c.a = Ref<Collider>(c.liveA);
    c.b = Ref<Collider>(c.liveB);
    c.proxyA = a;
    c.proxyB = b;
    c.serial = ++mContactSerial;
    c.bornStep = c.seenStep = mStepCount;
    c.live = true;
    ++mProxies[a].contacts;
    ++mProxies[b].contacts;
    mPairs.Insert(key, slot);
    mOrder.push_back({slot, c.serial});
}

void PhysicsWorld::UpdateContacts() {
    size_t w = 0;
    for (size_t i = 0; i < mOrder.size(); ++i) {
        const ContactRef r = mOrder[i];
        Contact& c = mContacts[r.contact];
        if (c.serial != r.serial || !c.live) continue;
        if (c.seenStep != mStepCount) {
            EndContact(r.contact);
            continue;
        }
        const TriggerCallback type =
            c.bornStep == mStepCount ? TriggerCallback::Enter : TriggerCallback::Stay;
        mEvents.push_back({type, r.contact, r.serial});
        mOrder[w++] = r;
    }
    mOrder.resize(w);
}

void PhysicsWorld::EndContact(uint32_t slot) {
    Contact& c = mContacts[slot];
    if (!c.live) return;
    c.live = false;
    c.liveA = c.liveB = nullptr;
    // A side that is inactive or going now lost its contacts with its OnDisable; it must not
    // hear this exit even if it comes back before the exit goes out.
    if (!Hears(c.a.Get())) c.enteredA = false;
    if (!Hears(c.b.Get())) c.enteredB = false;
    mPairs.Erase(PairTable::Key(c.proxyA, c.proxyB));
    --mProxies[c.proxyA].contacts;
    --mProxies[c.proxyB].contacts;
    mEvents.push_back({TriggerCallback::Exit, slot, c.serial});
}

void PhysicsWorld::EndContactsOf(uint32_t proxy) {
    if (mProxies[proxy].contacts == 0) return;
    for (size_t i = 0; i < mOrder.size(); ++i) {
        const ContactRef r = mOrder[i];
        const Contact& c = mContacts[r.contact];
        if (c.serial == r.serial && c.live && (c.proxyA == proxy || c.proxyB == proxy))
            EndContact(r.contact);
    }
}

void PhysicsWorld::Dispatch() {
    if (mDispatching) return;
    mDispatching = true;
    // Callbacks may end contacts (disabling, deactivating); their exits are appended here and
    // go out in this same pass.
    for (size_t i = 0; i < mEvents.size(); ++i) {
        const Event e = mEvents[i];
        Deliver(e);
    }
    mEvents.clear();
    mDispatching = false;
}

void PhysicsWorld::Deliver(const Event& e) {
    if (mContacts[e.contact].serial != e.serial) return;
    if (e.type == TriggerCallback::Exit) {
        Contact& c = mContacts[e.contact];
        Collider* a = c.a.Get();
        Collider* b = c.b.Get();
        const bool toA = c.enteredA, toB = c.enteredB;
        c.enteredA = c.enteredB = false;
        // Callbacks never create contacts, so the slot can be handed back before they run.
        mFreeContacts.push_back(e.contact);
        mContacts[e.contact].serial = 0;
        if (!a || !b) return;
        if (toA && Hears(a)) Notify(a->gameObject(), TriggerCallback::Exit, *b);
        if (toB && Hears(b)) Notify(b->gameObject(), TriggerCallback::Exit, *a);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        Contact& c = mContacts[e.contact];
        if (!c.live || c.serial != e.serial) return;  // ended by an earlier callback
        // Both colliders of a live contact are registered, so both objects are active; only a
        // destroy (which waits for the end of the frame) can be pending.
        Collider* self = side == 0 ? c.liveA : c.liveB;
        Collider* other = side == 0 ? c.liveB : c.liveA;
        if (self->isBeingDestroyed() || other->isBeingDestroyed()) continue;
        bool& entered = side == 0 ? c.enteredA : c.enteredB;
        // A side that missed its enter gets the enter instead of a stay.
        const TriggerCallback type = entered ? TriggerCallback::Stay : TriggerCallback::Enter;
        if (e.type == TriggerCallback::Enter && entered) continue;
        entered = true;
        NotifyLive(e, self, type, *other);
    }
}

void PhysicsWorld::NotifyLive(const Event& e, Collider* self, TriggerCallback type,
                              Collider& other) {
    // A live contact's objects are both active, so only the components' own flags need a look,
    // until a callback ends the contact: the rest of the object still hears this event (every
    // component that hears the exit must have heard the enter) if it is still active.
    GameObject* go = self->gameObject();
    const std::vector<Component*>& comps = go->components();
    const size_t n = comps.size();
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        const Contact& c = mContacts[e.contact];
        if ((!c.live || c.serial != e.serial) && (go->isDestroying() || !go->activeInHierarchy()))
            return;
        Component* comp = comps[i];
        if (!comp->enabled() || comp->isBeingDestroyed()) continue;
        Invoke(comp, type, other);
    }
}

// --- Queries ----------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const Proxy& p, uint32_t mask, QueryTriggers triggers) const {
    const Collider* c = p.collider;
    if (!c || c->isBeingDestroyed()) return false;
    if (!((mask >> LayerOf(p.object)) & 1u)) return false;
    return !(triggers == QueryTriggers::Ignore && c->isTrigger);
}

template <typename F>
void PhysicsWorld::VisitGridCells(int first, int last, F&& visit) {
    const int step = first <= last ? 1 : -1;
    for (int cell = first;; cell += step) {
        if (!visit(cell)) return;
        if (cell == last) return;
    }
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
        if (j + 4 < n && !mMovingStale) Prefetch(mMoving[j + 4].transform);
        MovingEntry& k = mMoving[j];
        if (!((mask >> k.layer) & 1u)) continue;
        if (k.root && !mMovingStale) {
            const Transform& t = *k.transform;
            if (!t.parent() &&
                SameLocalPose(t, k.local.position, k.local.rotation, k.local.scale)) {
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
    auto test = [&](Proxy& p, const Aabb& box) {
        if (!RayMeetsAabb(box, origin, inv, best)) return;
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

    if (mGridCells > 0) {
        ++mQueryStamp;
        const float gz1 = mGridZ0 + mGridCell * static_cast<float>(mGridCells);
        float t0 = 0.0f, t1 = maxDistance;
        bool inside = true;
        if (std::abs(d.z) < 1e-12f) {
            inside = origin.z >= mGridZ0 && origin.z <= gz1;
        } else {
            float a = (mGridZ0 - origin.z) / d.z, b = (gz1 - origin.z) / d.z;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            inside = t0 <= t1;
        }
        if (inside) {
            auto cellOf = [&](float z) {
                return std::clamp(static_cast<int>((z - mGridZ0) / mGridCell), 0, mGridCells - 1);
            };
            const bool flat = std::abs(d.z) < 1e-12f;
            const int first = cellOf(flat ? origin.z : origin.z + d.z * t0);
            const int last = flat ? first : cellOf(origin.z + d.z * t1);
            VisitGridCells(first, last, [&](int cell) {
                if (nearest && !flat) {
                    // Cells are visited in the ray's order: none further on can be nearer.
                    const float wall =
                        mGridZ0 + mGridCell * static_cast<float>(d.z > 0.0f ? cell : cell + 1);
                    if ((wall - origin.z) / d.z > best) return false;
                }
                for (uint32_t k = mCellStart[static_cast<size_t>(cell)],
                              end = mCellStart[static_cast<size_t>(cell) + 1];
                     k < end; ++k) {
                    const uint32_t item = mCellItems[k];
                    if (mStaticStamp[item] == mQueryStamp) continue;
                    mStaticStamp[item] = mQueryStamp;
                    const Entry& e = mStatic[item];
                    Proxy& p = mProxies[e.proxy];
                    if (p.serial != e.serial) continue;
                    test(p, e.box);
                }
                return true;
            });
        }
    }
    // Moving colliders and newcomers are read where they are now: the caller may have moved
    // them since the step.
    const float zEnd = std::isinf(maxDistance) ? (d.z > 0.0f   ? maxDistance
                                                  : d.z < 0.0f ? -maxDistance
                                                               : origin.z)
                                               : origin.z + d.z * maxDistance;
    ForMovingInMask(mask, std::min(origin.z, zEnd), std::max(origin.z, zEnd),
                    [&](uint32_t proxy, const Aabb& box) {
                        if (RayMeetsAabb(box, origin, inv, best)) test(mProxies[proxy], box);
                    });
    for (const ProxyRef& r : mFresh) {
        Proxy& p = mProxies[r.proxy];
        if (p.serial != r.serial || !p.collider) continue;
        RefreshPose(p);
        test(p, p.box);
    }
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
    auto test = [&](Proxy& p, const Aabb& box) {
        if (!box.Overlaps(region) || !Accepts(p, mask, triggers)) return;
        if (ShapesOverlap(shape, p.shape)) out.push_back(p.collider);
    };
    if (mGridCells > 0 && region.max.z >= mGridZ0 &&
        region.min.z <= mGridZ0 + mGridCell * static_cast<float>(mGridCells)) {
        ++mQueryStamp;
        auto cellOf = [&](float z) {
            return std::clamp(static_cast<int>((z - mGridZ0) / mGridCell), 0, mGridCells - 1);
        };
        VisitGridCells(cellOf(region.min.z), cellOf(region.max.z), [&](int cell) {
            for (uint32_t k = mCellStart[static_cast<size_t>(cell)],
                          end = mCellStart[static_cast<size_t>(cell) + 1];
                 k < end; ++k) {
                const uint32_t item = mCellItems[k];
                if (mStaticStamp[item] == mQueryStamp) continue;
                mStaticStamp[item] = mQueryStamp;
                const Entry& e = mStatic[item];
                Proxy& p = mProxies[e.proxy];
                if (p.serial == e.serial) test(p, e.box);
            }
            return true;
        });
    }
    ForMovingInMask(mask, region.min.z, region.max.z, [&](uint32_t proxy, const Aabb& box) {
        if (box.Overlaps(region)) test(mProxies[proxy], box);
    });
    for (const ProxyRef& r : mFresh) {
        Proxy& p = mProxies[r.proxy];
        if (p.serial != r.serial || !p.collider) continue;
        RefreshPose(p);
        test(p, p.box);
    }
    return static_cast<int>(out.size());
}

// --- Layers and numbers -----------------------------------------------------------------------

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
    if (ignore) {
        mCollide[a] &= ~(1u << b);
        mCollide[b] &= ~(1u << a);
    } else {
        mCollide[a] |= 1u << b;
        mCollide[b] |= 1u << a;
    }
}

Physics::Stats PhysicsWorld::Stats() const {
    Physics::Stats s;
    for (const Proxy& p : mProxies) {
        if (!p.collider) continue;
        ++s.colliders;
        if (p.body != 0) ++s.moving;
    }
    s.contacts = static_cast<int>(mPairs.size());
    s.pairTests = mPairTests;
    return s;
}

}  // namespace engine
