// Contacts between colliders, their events buffered during the step and delivered after it.
#include <exception>
#include <utility>

#include "PhysicsWorld.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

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

void PhysicsWorld::Touch(uint32_t a, uint32_t b) {
    const uint64_t key = PairTable::Key(a, b);
    if (uint32_t* slot = mPairs.Find(key)) {
        mContacts[*slot].seenStep = mStepCount;
        return;
    }
    // The side enabled earlier hears first, whatever slots the two took.
    if (mProxies[a].serial > mProxies[b].serial) std::swap(a, b);
    const uint32_t slot = mContacts.Acquire();  // a fresh slot or one reset when handed back
    Contact& c = mContacts[slot];
    c.liveA = mProxies[a].collider;
    c.liveB = mProxies[b].collider;
    c.a = Ref<Collider>(c.liveA);
    c.b = Ref<Collider>(c.liveB);
    c.proxyA = a;
    c.proxyB = b;
    c.bornStep = c.seenStep = mStepCount;
    c.live = true;
    ++mProxies[a].contacts;
    ++mProxies[b].contacts;
    mPairs.Insert(key, slot);
    mOrder.push_back({slot, mContacts.Generation(slot)});
}

void PhysicsWorld::UpdateContacts() {
    size_t w = 0;
    for (size_t i = 0; i < mOrder.size(); ++i) {
        const ContactRef r = mOrder[i];
        if (!Current(r)) continue;
        Contact& c = mContacts[r.contact];
        if (!c.live) continue;
        if (c.seenStep != mStepCount) {
            EndContact(r.contact);
            continue;
        }
        const TriggerCallback type =
            c.bornStep == mStepCount ? TriggerCallback::Enter : TriggerCallback::Stay;
        mEvents.push_back({type, r});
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
    // The slot stays taken until this exit has gone out.
    mEvents.push_back({TriggerCallback::Exit, {slot, mContacts.Generation(slot)}});
}

void PhysicsWorld::EndContactsOf(uint32_t proxy) {
    if (mProxies[proxy].contacts == 0) return;
    for (size_t i = 0; i < mOrder.size(); ++i) {
        const ContactRef r = mOrder[i];
        if (!Current(r)) continue;
        const Contact& c = mContacts[r.contact];
        if (c.live && (c.proxyA == proxy || c.proxyB == proxy)) EndContact(r.contact);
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
    if (!Current(e.ref)) return;
    if (e.type == TriggerCallback::Exit) {
        const Contact& c = mContacts[e.ref.contact];
        Collider* a = c.a.Get();
        Collider* b = c.b.Get();
        const bool toA = c.enteredA, toB = c.enteredB;
        // Callbacks never create contacts, so the slot can be handed back before they run.
        mContacts.Release(e.ref.contact);
        if (!a || !b) return;
        if (toA && Hears(a)) Notify(a->gameObject(), TriggerCallback::Exit, *b);
        if (toB && Hears(b)) Notify(b->gameObject(), TriggerCallback::Exit, *a);
        return;
    }
    for (int side = 0; side < 2; ++side) {
        if (!Current(e.ref)) return;
        Contact& c = mContacts[e.ref.contact];
        if (!c.live) return;  // ended by an earlier callback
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
        const bool ended = !Current(e.ref) || !mContacts[e.ref.contact].live;
        if (ended && (go->isDestroying() || !go->activeInHierarchy())) return;
        Component* comp = comps[i];
        if (!comp->enabled() || comp->isBeingDestroyed()) continue;
        Invoke(comp, type, other);
    }
}

}  // namespace engine
