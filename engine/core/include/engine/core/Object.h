#pragma once
// Base of everything that lives in the world, and the generation-counted handles that refer to it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectHandle&) const = default;
};

class Object {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return mHandle; }
    uint32_t InstanceId() const { return mHandle.index; }

    // Resolves a handle to the object it named, or null once that object is gone.
    static Object* Resolve(ObjectHandle h);

protected:
    Object();

private:
    ObjectHandle mHandle;
};

// A handle typed by what it was made from; resolving a stale handle gives null, never a dangling
// pointer, so late tweens, messages and sequences aimed at a destroyed object do nothing.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : mHandle(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(mHandle)); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return mHandle == o.mHandle; }
    bool isSet() const { return mHandle.generation != 0; }  // ever assigned, maybe stale now
    ObjectHandle handle() const { return mHandle; }
    void Reset() { mHandle = {}; }

private:
    ObjectHandle mHandle;
};

}  // namespace engine
