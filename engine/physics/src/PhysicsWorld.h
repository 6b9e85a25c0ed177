#pragma once
// The state behind Physics (internal to engine/physics): a proxy per registered collider, the
// two sweep lists (static colliders, moving colliders) sorted along z, a z grid of the static
// colliders for queries, the contacts and the buffered events.
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

#include "PairTable.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class GameObject;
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
    bool AutoSync() const { return mAutoSync; }
    void SetIgnore(int a, int b, bool ignore);
    bool Ignored(int a, int b) const { return !((mCollide[a] >> b) & 1u); }
    Physics::Stats Stats() const;

private:
    enum class List : uint8_t { None, Static, Moving };
    struct Pose {  // no padding: compared bit for bit
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    static_assert(sizeof(Pose) == 10 * sizeof(float));
    struct Proxy {
        // What every step and query reads comes first, to share cache lines.
        Collider* collider = nullptr;  // null while the slot is free
        const Transform* transform = nullptr;
        // The world pose is a function of these two alone, so comparing them tells whether the
        // collider moved without recomputing anything.
        const Transform* poseParent = nullptr;
        Pose local;
        uint32_t serial = 0;
        uint8_t layer = 0;
        bool trigger = false;
        List listed = List::None;
        Aabb box;
        Pose parentWorld;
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
        Pose local;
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
        uint32_t serial = 0;
        uint32_t bornStep = 0, seenStep = 0;
        bool live = false;
        // Whether each side received its enter; an exit goes only where an enter went.
        bool enteredA = false, enteredB = false;
    };
    struct Event {
        TriggerCallback type = TriggerCallback::Enter;
        uint32_t contact = 0;
        uint32_t serial = 0;
    };
    struct ContactRef {
        uint32_t contact = 0;
        uint32_t serial = 0;
    };

    // Re-places the shape if its pose (or, when asked, its description) changed.
    bool RefreshPose(Proxy& p, bool checkDesc = true);
    // Calls f(proxy, bounds) for the moving colliders on the mask's layers that may reach the
    // z range, with their current bounds when queries sync transforms.
    template <typename F>
    void ForMovingInMask(uint32_t mask, float zMin, float zMax, F&& f);
    const Pose& WorldPoseOf(const Transform* t);
    void NotifyLive(const Event& e, Collider* self, TriggerCallback type, Collider& other);
    uint32_t ResolveBody(Proxy& p, bool force);
    void RefreshProxies(bool removeDying);
    void RefreshLists();
    template <typename E>
    void DropStale(std::vector<E>& list);
    template <typename E>
    void AddNew(std::vector<E>& list, size_t& appended);
    template <typename E>
    static void Fill(E& e, const Proxy& p);
    void BuildGrid();
    void RemoveProxy(uint32_t index);
    void FindPairs();
    void Consider(const Entry& x, const Entry& y);
    void Touch(uint32_t a, uint32_t b);
    void UpdateContacts();
    void EndContact(uint32_t slot);
    void EndContactsOf(uint32_t proxy);
    void Dispatch();
    void Deliver(const Event& e);
    bool Accepts(const Proxy& p, uint32_t mask, QueryTriggers triggers) const;
    template <typename F>
    void VisitGridCells(int first, int last, F&& visit);

    std::vector<Proxy> mProxies;
    std::vector<uint32_t> mFreeProxies;
    std::vector<uint32_t> mRetiredProxies;  // freed since the lists were last rebuilt
    std::vector<ProxyRef> mToList;          // waiting to join a sweep list
    std::vector<ProxyRef> mFresh;           // registered since the last sync
    std::vector<Entry> mStatic;
    std::vector<MovingEntry> mMoving;
    // The static list split across x into bands, each in the list's z order, each
    // with its own sweep window (indices into mStatic): a moving collider walks only the windows
    // of the bands it spans.
    static constexpr int kBands = 8;
    float mBandX0 = 0.0f, mBandWidth = 1.0f;
    std::vector<uint32_t> mBandStart, mBandItems;
    std::array<size_t, kBands> mBandNext{};
    std::array<std::vector<uint32_t>, kBands> mBandWindow;
    int BandOf(float x) const;
    bool mStaticDirty = false;
    bool mMovingStale = false;  // a moving entry's collider went since the lists were rebuilt
    bool mAutoSync = true;
    uint32_t mMovingLayers = 0;
    float mMovingMaxLength = 0.0f;  // the longest moving bounds along z
    // Moving entries on mCurrentLayers hold their poses as of Transform::Epoch() ==
    // mCurrentEpoch, so that a query after nothing moved reads no transform at all.
    uint64_t mCurrentEpoch = 0;
    uint32_t mCurrentLayers = 0;
    // No moving bounds changed since the list was sorted: the z order and
    // mMovingMaxLength still hold for a query to search by.
    bool mMovingOrdered = true;

    // Static colliders bucketed by z, rebuilt when they change; a ray visits only its cells.
    float mGridZ0 = 0.0f, mGridCell = 1.0f;
    int mGridCells = 0;
    std::vector<uint32_t> mCellStart, mCellItems, mCellCursor;
    std::vector<uint32_t> mStaticStamp;  // per static entry: the last query that tested it
    uint32_t mQueryStamp = 0;

    // Siblings share a parent; its world pose is read once per pass over the colliders.
    const Transform* mPoseMemoOf = nullptr;
    Pose mPoseMemo;

    std::vector<Contact> mContacts;
    std::vector<uint32_t> mFreeContacts;
    std::vector<ContactRef> mOrder;  // live contacts in creation order
    PairTable mPairs;
    std::vector<Event> mEvents;

    uint32_t mCollide[Physics::kLayerCount];
    uint32_t mEpoch = 1;
    uint32_t mStepCount = 0;
    uint32_t mProxySerial = 0;
    uint32_t mContactSerial = 0;
    uint32_t mBodyGeneration = 1;
    int mPairTests = 0;
    bool mDispatching = false;
    bool mStepping = false;
};

}  // namespace engine
