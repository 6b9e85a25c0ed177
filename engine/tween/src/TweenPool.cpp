#include "TweenPool.h"

#include <utility>

namespace engine {

TweenPool& TweenPool::Get() {
    static TweenPool pool;
    return pool;
}

TweenSlot& TweenPool::Acquire() {
    const uint32_t i = mSlots.Acquire();
    TweenSlot& s = mSlots[i];
    std::unique_ptr<TweenPathData> path = std::move(s.path);
    s = TweenSlot{};
    s.path = std::move(path);
    s.bornInPass = mUpdating ? mPass : 0;
    return s;
}

void TweenPool::Release(uint32_t i) {
    if (!mSlots.IsLive(i)) return;
    // The slot keeps its value for the path's room; what holds objects or memory goes now.
    TweenSlot& s = mSlots[i];
    s.owner.Reset();
    s.onUpdateParams.reset();
    s.onStartParams.reset();
    s.onCompleteParams.reset();
    mSlots.Release(i, /*keepValue=*/true);
}

bool TweenPool::BeginPass() {
    if (mUpdating) return false;
    mUpdating = true;
    ++mPass;
    return true;
}

std::optional<uint32_t> TweenPool::NameId(std::string_view name, bool add) {
    if (name.empty()) return 0u;
    for (size_t i = 0; i < mNames.size(); ++i)
        if (mNames[i] == name) return static_cast<uint32_t>(i + 1);
    if (!add) return std::nullopt;
    mNames.emplace_back(name);
    return static_cast<uint32_t>(mNames.size());
}

void TweenPool::Clear() {
    // A pass under way holds a slot and generation it checks again after each message. Forgetting
    // the slots would start the generations over, and a tween made by the same receiver could
    // pass for the one being stepped; giving every slot back keeps the check sound.
    if (mUpdating) {
        for (uint32_t i = 0; i < mSlots.size(); ++i)
            Release(i);
    } else {
        mSlots.Clear();
    }
    mNames.clear();
}

}  // namespace engine
