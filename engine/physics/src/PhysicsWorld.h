#pragma once
// The state behind Physics (internal to engine/physics): a proxy per registered collider, the
// two sweep lists (static colliders, moving colliders) sorted along z, a z grid of the static
// colliders for queries, the contacts and the buffered events. One class over four sources:
// PhysicsWorld.cpp (colliders coming and going, their poses, the step), PhysicsBroadphase.cpp
// (the sorted lists and the sweep), PhysicsContacts.cpp (contacts and event delivery) and
// PhysicsQueries.cpp (rays and overlaps).
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "PairTable.h"
#include "StaticGrid.h"
#include "TransformPose.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SlotPool.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Transform;

// The three trigger callbacks, in the order a contact goes through them.
enum class TriggerCallback : uint8_t { Enter, Stay, Exit };

class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    void Reset();
    void Register(Collider* c);
    void Unregister(Collider* c);
    void OnColliderDestroyed(Collider* c);
    void OnBodiesChanged() { ++mBodyGeneration; }

    void Step();
    void Sync();
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t mask, QueryTriggers triggers, RaycastHit* nearest,
                 std::vector<RaycastHit>* all);
    int Overlap(const Shape& shape, uint32_t mask, QueryTriggers triggers,
                std::vector<Collider*>& out);

    void SetAutoSync(bool on) { mAutoSync = on; }
    bool autoSync() const { return mAutoSync; }
    void SetIgnore(int a, int b, bool ignore);
    bool Ignored(int a, int b) const { return !((mCollide[a] >> b) & 1u); }
    Physics::Stats Stats() const;

private:
    enum class List : uint8_t { None, Static, Moving };
    struct Proxy {
        // What every step and query reads comes first, to share cache lines.
        Collider* collider = nullptr;  // null once the collider has gone
        const Transform* transform = nullptr;
        // The world pose is a function of these two alone, so comparing them tells whether the
        // collider moved without recomputing anything.
        const Transform* poseParent = nullptr;
        TransformPose local;
        uint32_t serial = 0;  // registration order across slots, and a slot's tenant
        uint8_t layer = 0;
        bool trigger = false;
        List listed = List::None;
        Aabb box;
        TransformPose parentWorld;
        ShapeDesc desc;
        Shape shape;
        GameObject* object = nullptr;
        const Transform* parentSeen = nullptr;  // the parent when the body was last looked up
        uint32_t body = 0;  // 1 + instance id of its Rigidbody; 0 for a static collider
        uint32_t bodyGeneration = 0;
        uint32_t contacts = 0;
    };
    // A sweep-list entry: a copy of what the sweep needs, so the walk stays in one array.
    struct Entry {
        Aabb box;
        uint32_t proxy = 0;
        uint32_t serial = 0;
        uint32_t body = 0;
        uint8_t layer = 0;
        bool trigger = false;
    };
    // A moving collider's entry also keeps what a query needs to tell whether it moved since
    // it was last read, so that an unmoved one costs a single read of its transform.
    struct MovingEntry : Entry {
        const Transform* transform = nullptr;
        TransformPose local;
        bool root = false;  // no parent: the local pose is the world pose
    };
    struct ProxyRef {
        uint32_t proxy = 0;
        uint32_t serial = 0;
    };
    struct Contact {
        Ref<Collider> a, b;  // a was enabled first and hears first
        // Valid while the contact is live: both colliders are registered until it ends.
        Collider* liveA = nullptr;
        Collider* liveB = nullptr;
        uint32_t proxyA = 0, proxyB = 0;
        uint32_t bornStep = 0, seenStep = 0;
        bool live = false;
        // Whether each side received its enter; an exit goes only where an enter went.
        bool enteredA = false, enteredB = false;
    };
    // A contact slot as it was when the reference was taken: the slot's generation advances
    // when its exit has gone out.
    struct ContactRef {
        uint32_t contact = 0;
        uint32_t generation = 0;
    };
    struct Event {
        TriggerCallback type = TriggerCallback::Enter;
        ContactRef ref;
    };

    static uint8_t LayerOf(const GameObject* go) {
        const int l = go->layer();
        return static_cast<uint8_t>(l >= 0 && l < Physics::kLayerCount ? l : 0);
    }

    // Colliders coming and going, their poses (PhysicsWorld.cpp).
    void RemoveProxy(uint32_t index);
    uint32_t ResolveBody(Proxy& p, bool force);
    const TransformPose& WorldPoseOf(const Transform* t);
    // Re-places the shape if its pose (or, when asked, its description) changed.
    bool RefreshPose(Proxy& p, bool checkDesc = true);
    void RefreshProxies(bool removeDying);

    // The sorted lists and the sweep (PhysicsBroadphase.cpp).
    void RefreshLists();
    template <typename E>
    void DropStale(std::vector<E>& list);
    template <typename E>
    void AddNew(std::vector<E>& list, size_t& appended);
    template <typename E>
    static void Fill(E& e, const Proxy& p);
    void IndexStatics();
    int BandOf(float x) const;
    void FindPairs();
    void Consider(const Entry& x, const Entry& y);

    // Contacts and their events (PhysicsContacts.cpp).
    void Touch(uint32_t a, uint32_t b);
    void UpdateContacts();
    void EndContact(uint32_t slot);
    void EndContactsOf(uint32_t proxy);
    bool Current(const ContactRef& r) const { return mContacts.IsCurrent(r.contact, r.generation); }
    void Dispatch();
    void Deliver(const Event& e);
    void NotifyLive(const Event& e, Collider* self, TriggerCallback type, Collider& other);

    // Queries (PhysicsQueries.cpp).
    bool Accepts(const Proxy& p, uint32_t mask, QueryTriggers triggers) const;
    // Calls f(proxy) once for each static collider filed in the span's cells whose bounds
    // meets(bounds) accepts; enter(cell) may end the walk before a cell.
    template <typename Enter, typename Meets, typename F>
    void ForStaticInSpan(StaticGrid::Span span, Enter&& enter, Meets&& meets, F&& f);
    // Calls f(proxy, bounds) for the moving colliders on the mask's layers that may reach the
    // z range, with their current bounds when queries sync transforms.
    template <typename F>
    void ForMovingInMask(uint32_t mask, float zMin, float zMax, F&& f);
    // Calls f(proxy) for the colliders registered since the last sync, placed where they are.
    template <typename F>
    void ForFresh(F&& f);

    // A slot stays taken while the lists or the grid may still name it: a removed collider's
    // slot is retired and handed back only when they are rebuilt.
    SlotPool<Proxy> mProxies;
    std::vector<uint32_t> mRetiredProxies;  // removed since the lists were last rebuilt
    std::vector<ProxyRef> mToList;          // waiting to join a sweep list
    std::vector<ProxyRef> mFresh;           // registered since the last sync
    uint32_t mProxySerial = 0;
    uint32_t mBodyGeneration = 1;
    // Siblings share a parent; its world pose is read once per pass over the colliders.
    const Transform* mPoseMemoOf = nullptr;
    TransformPose mPoseMemo;

    std::vector<Entry> mStatic;
    std::vector<MovingEntry> mMoving;
    // The static list split across x into bands, each in the list's z order, each with its own
    // sweep window (indices into mStatic): a moving collider walks only the windows of the bands
    // it spans.
    static constexpr int kBands = 8;
    float mBandX0 = 0.0f, mBandWidth = 1.0f;
    Buckets mBands;
    std::array<size_t, kBands> mBandNext{};
    std::array<std::vector<uint32_t>, kBands> mBandWindow;
    bool mStaticDirty = false;
    bool mMovingStale = false;  // a moving entry's collider went since the lists were rebuilt
    uint32_t mMovingLayers = 0;
    float mMovingMaxLength = 0.0f;  // the longest moving bounds along z
    // No moving bounds changed since the list was sorted: the z order and
    // mMovingMaxLength still hold for a query to search by.
    bool mMovingOrdered = true;
    uint32_t mCollide[Physics::kLayerCount];
    int mPairTests = 0;

    SlotPool<Contact> mContacts;
    std::vector<ContactRef> mOrder;  // live contacts in creation order
    PairTable mPairs;
    std::vector<Event> mEvents;
    uint32_t mStepCount = 0;
    bool mDispatching = false;
    bool mStepping = false;

    StaticGrid mGrid;  // over mStatic, for queries
    bool mAutoSync = true;
    // Moving entries on mCurrentLayers hold their poses as of Transform::Epoch() ==
    // mCurrentEpoch, so that a query after nothing moved reads no transform at all.
    uint64_t mCurrentEpoch = 0;
    uint32_t mCurrentLayers = 0;

    uint32_t mEpoch = 1;  // advanced by Reset: colliders registered before forget their slot
};

}  // namespace engine
