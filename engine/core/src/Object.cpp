#include "engine/core/Object.h"

#include "engine/core/SlotPool.h"

namespace engine {
namespace {

SlotPool<Object*>& Table() {
    static SlotPool<Object*> t = [] {
        SlotPool<Object*> pool;
        pool.Acquire();  // index 0 is never handed out, so a zeroed handle names nothing
        return pool;
    }();
    return t;
}

}  // namespace

Object::Object() {
    SlotPool<Object*>& t = Table();
    const uint32_t index = t.Acquire();
    t[index] = this;
    mHandle = {index, t.Generation(index)};
}

Object::~Object() {
    Table().Release(mHandle.index);
}

Object* Object::Resolve(ObjectHandle h) {
    const SlotPool<Object*>& t = Table();
    return t.IsCurrent(h.index, h.generation) ? t[h.index] : nullptr;
}

}  // namespace engine
