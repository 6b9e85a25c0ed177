#pragma once
// One instance per concrete type, found on demand and cached.
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace edo {

template <typename T>
class Singleton : public engine::Component {
public:
    // The cached instance; when none, the first active one in the loaded scenes (cached, even
    // if none), with an error log when there is none.
    static T* Instance() {
        if (T* t = sInstance.Get(); t && !t->isBeingDestroyed()) return t;
        T* found = engine::World::exists() ? engine::World::Get().FindObjectOfType<T>() : nullptr;
        sInstance = engine::Ref<T>(found);
        if (!found)
            engine::Log::Error("An instance of {} is needed in the scene, but there is none.",
                               TypeName());
        return found;
    }
    // Whether an instance is cached; never searches.
    static bool IsAlive() {
        T* t = sInstance.Get();
        return t && !t->isBeingDestroyed();
    }

protected:
    // Becomes the cached instance unless one is cached: a component that hides its own object
    // before anyone asked for it (the results screen) stays findable, since the search sees
    // active objects only.
    void RegisterInstance() {
        if (!IsAlive()) sInstance = engine::Ref<T>(static_cast<T*>(this));
    }
    // Only the cached instance's own end clears the cache: a duplicate that removes itself
    // leaves the first one in place.
    void OnDestroy() override {
        if (sInstance.Get() == static_cast<T*>(this)) sInstance.Reset();
    }

private:
    static std::string TypeName() {
        const engine::TypeInfo* info = engine::Registry::Find<T>();
        return info ? info->name : typeid(T).name();
    }
    static inline engine::Ref<T> sInstance;
};

}  // namespace edo
