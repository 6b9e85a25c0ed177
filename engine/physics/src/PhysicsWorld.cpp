// Colliders coming and going, reading their poses, and the step that drives the rest.
#include "PhysicsWorld.h"

#include <limits>

#include "engine/core/Report.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

void PhysicsWorld::Reset() {
    mProxies.Clear();
    mRetiredProxies.clear();
    mToList.clear();
    mFresh.clear();
    mStatic.clear();
    mMoving.clear();
    mBands.Clear(kBands);
    for (std::vector<uint32_t>& w : mBandWindow)
        w.clear();
    mStaticDirty = false;
    mMovingStale = false;
    mMovingLayers = 0;
    mMovingMaxLength = 0.0f;
    mAutoSync = true;
    mGrid.Forget();
    mContacts.Clear();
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

void PhysicsWorld::Register(Collider* c) {
    if (c->mEpoch == mEpoch && c->mProxy >= 0) return;
    const uint32_t index = mProxies.Acquire();  // a fresh slot or one reset when handed back
    Proxy& p = mProxies[index];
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
    // The lists and the grid may still name the slot; it is handed back once they are rebuilt.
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

const TransformPose& PhysicsWorld::WorldPoseOf(const Transform* t) {
    if (t != mPoseMemoOf) {
        mPoseMemoOf = t;
        mPoseMemo = {t->position(), t->rotation(), t->lossyScale()};
    }
    return mPoseMemo;
}

bool PhysicsWorld::RefreshPose(Proxy& p, bool checkDesc) {
    const Transform& t = *p.transform;
    const Transform* parent = t.parent();
    bool same = parent == p.poseParent && p.local.SameAsLocalOf(t);
    if (same && parent) same = WorldPoseOf(parent).SameAs(p.parentWorld);
    const ShapeDesc desc = checkDesc ? p.collider->Describe() : p.desc;
    if (same && checkDesc) same = desc == p.desc;
    if (same) return false;
    const TransformPose local{t.localPosition(), t.localRotation(), t.localScale()};
    p.poseParent = parent;
    p.local = local;
    p.desc = desc;
    TransformPose world = local;
    if (parent) {
        // The composition Transform itself uses, from what was just read.
        const TransformPose& up = p.parentWorld = WorldPoseOf(parent);
        world.rotation = up.rotation * local.rotation;
        world.scale = up.scale * local.scale;
        world.position = up.position + up.rotation * (up.scale * local.position);
    }
    p.shape = PlaceShape(desc, world.position, world.rotation, world.scale);
    p.box = p.shape.Bounds();
    return true;
}

void PhysicsWorld::RefreshProxies(bool removeDying) {
    // Taken before the pass: a change during it leaves the entries behind the epoch.
    const uint64_t epoch = Transform::Epoch();
    mPoseMemoOf = nullptr;
    const uint32_t n = mProxies.size();
    for (uint32_t i = 0; i < n; ++i) {
        // Transforms and colliders live wherever their objects were allocated.
        if (i + 4 < n && mProxies[i + 4].collider) {
            TransformPose::Prefetch(mProxies[i + 4].transform);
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

void PhysicsWorld::Sync() {
    RefreshProxies(false);
}

void PhysicsWorld::Step() {
    ENGINE_FAIL_IF(mStepping || mDispatching,
                   "a physics step was asked for from inside a physics step and is skipped");
    mStepping = true;
    ++mStepCount;
    mPairTests = 0;
    RefreshProxies(true);
    FindPairs();
    UpdateContacts();
    mStepping = false;
    Dispatch();
}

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
    for (uint32_t i = 0; i < mProxies.size(); ++i) {
        const Proxy& p = mProxies[i];
        if (!p.collider) continue;
        ++s.colliders;
        if (p.body != 0) ++s.moving;
    }
    s.contacts = static_cast<int>(mPairs.size());
    s.pairTests = mPairTests;
    return s;
}

}  // namespace engine
