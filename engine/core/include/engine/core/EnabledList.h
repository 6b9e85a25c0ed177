#pragma once
// The components of one type that are currently enabled on active objects, kept by their own
// OnEnable/OnDisable so that a frame walks them without searching the world.
#include <cstddef>
#include <vector>

namespace engine {

template <typename T>
class EnabledList {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // `slot` lives in the component and remembers where it sits, for a constant-time removal.
    void Add(T* item, size_t& slot) {
        if (slot != kNone) return;
        slot = mItems.size();
        mItems.push_back(item);
        mSlots.push_back(&slot);
    }
    void Remove(size_t& slot) {
        if (slot == kNone || slot >= mItems.size()) return;
        const size_t last = mItems.size() - 1;
        mItems[slot] = mItems[last];
        mSlots[slot] = mSlots[last];
        *mSlots[slot] = slot;
        mItems.pop_back();
        mSlots.pop_back();
        slot = kNone;
    }
    const std::vector<T*>& items() const { return mItems; }

private:
    std::vector<T*> mItems;
    std::vector<size_t*> mSlots;
};

}  // namespace engine
