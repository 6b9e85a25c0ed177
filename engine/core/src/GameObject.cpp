/*
 * Holds an object's components and its own active flag, and delivers named messages to those
 * components. Whether the object is really active depends on its whole parent chain, so it is
 * worked out on demand. Once the object is live, changes to its activity or components are
 * reported to the world.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Report.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : mName(std::move(name)), mTransform(this) {}

GameObject::~GameObject() {
    // The object owns its components; one that is to outlive it must be detached first.
    for (Component* c : mComponents)
        delete c;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &mTransform; t; t = t->parent())
        if (!t->gameObject()->mActiveSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (mActiveSelf == active) return;
    // Compares the effective state before and after: switching on a child of an inactive parent
    // gives false both times, so the world hears nothing until the parent is switched on.
    bool before = activeInHierarchy();
    mActiveSelf = active;
    bool after = activeInHierarchy();
    if (mLive && before != after) World::Get().OnHierarchyActiveChanged(this, after);
}

Component* GameObject::AddComponent(const TypeInfo* type) {
    if (!type || !type->create) return nullptr;
    Component* c = type->create();
    AttachComponent(c, type);
    return c;
}

void GameObject::AttachComponent(Component* c, const TypeInfo* type) {
    // Owner and type are set before the world hears of the component, since its callbacks may use
    // both.
    c->mGameObject = this;
    c->mType = type;
    mComponents.push_back(c);
    if (mLive) World::Get().OnComponentAdded(c);
}

// Only takes the pointer out of the list; deleting the component is left to the caller.
void GameObject::DetachComponent(Component* c) {
    mComponents.erase(std::remove(mComponents.begin(), mComponents.end(), c), mComponents.end());
}

bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
    return SendMessage(InternMessage(name), arg);
}

bool GameObject::SendMessage(MessageId id, const MessageArg& arg) {
    if (mDestroying || !activeInHierarchy()) return false;
    bool received = false;
    const ObjectHandle self = handle();
    // Index: a receiver may add components to this object, or even end it (an immediate scene
    // load), after which nothing of it may be touched.
    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i];
        if (c->mDestroying || !c->mType) continue;
        if (const MessageInfo* m = c->mType->FindMessage(id)) {
            // Set before the call, so a receiver that throws still counts as one.
            received = true;
            try {
                m->call(c, arg);
            } catch (const std::exception& e) {
                if (World::exists())
                    World::Get().ReportCallbackFailure(e.what(), c, MessageName(id).c_str());
            }
            // Resolving the saved handle reads no member of this object, which the call may have
            // deleted; the loop and the warning below would both touch it.
            if (Object::Resolve(self) != this) return true;
        }
    }
    // Once per message name, however many objects lack it.
    if (!received)
        Report::WarningOnce({"message without receiver", MessageName(id)},
                            "message {} has no receiver on {}", MessageName(id), mName);
    return received;
}

}  // namespace engine
