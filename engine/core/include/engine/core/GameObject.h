#pragma once
// An object in a scene: name, tag, layer, active flag, a transform and its components.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class TypeInfo;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& tag() const { return mTag; }
    void SetTag(std::string tag) { mTag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    int layer() const { return mLayer; }
    void SetLayer(int layer) { mLayer = layer; }

    Transform& transform() { return mTransform; }
    const Transform& transform() const { return mTransform; }

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    // Scheduled by Destroy; the object still resolves until the end of the frame.
    bool isDestroying() const { return mDestroying; }
    // Whether it lives in the world (not a prefab template or an object still being loaded).
    bool isLive() const { return mLive; }
    int sceneHandle() const { return mScene; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        T* c = new T(std::forward<Args>(args)...);
        AttachComponent(c, TypeOf<T>());
        return c;
    }
    // Adds a component of a registered type; null when the type cannot be created.
    Component* AddComponent(const TypeInfo* type);
    // Takes ownership of a component made elsewhere (loaders, copies).
    void AttachComponent(Component* c, const TypeInfo* type);

    template <typename T>
    T* GetComponent() const {
        for (Component* c : mComponents)
            if (!c->mDestroying)
                if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (Component* c : mComponents)
            if (!c->mDestroying)
                if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : mTransform.children())
            if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents(out);
        for (Transform* ch : mTransform.children())
            ch->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<Component*>& components() const { return mComponents; }

    // Calls the operation registered under that name on every component of this object.
    // Returns whether any component received it; an unknown name is logged once.
    bool SendMessage(MessageId id, const MessageArg& arg = {});
    bool SendMessage(std::string_view name, const MessageArg& arg = {});

private:
    friend class World;
    friend class SceneLoader;
    template <typename T>
    static const TypeInfo* TypeOf();
    void DetachComponent(Component* c);

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mLive = false;
    bool mDestroying = false;
    int mScene = 0;
    uint64_t mOrder = 0;  // creation order in the world
    Transform mTransform;
    std::vector<Component*> mComponents;
};

const TypeInfo* FindTypeInfo(const std::type_info& t);

template <typename T>
const TypeInfo* GameObject::TypeOf() {
    static const TypeInfo* cached = nullptr;
    if (!cached) cached = FindTypeInfo(typeid(T));
    return cached;
}

}  // namespace engine
