#pragma once
// Slots handed out by index and given back for reuse, each with a generation that advances when
// it is given back, so that an {index, generation} pair kept from earlier is known to be stale.
// Giving a slot back never allocates: the free list always has room for every slot, so pools
// released from inside a frame stay allocation-free once warm.
#include <cstdint>
#include <vector>

namespace engine {

template <typename T>
class SlotPool {
public:
    // A slot for a new value (default-constructed when the slot is new, else as it was left by
    // the last Release): the most recently released first, else a new one at the end.
    uint32_t Acquire() {
        uint32_t index;
        if (!mFree.empty()) {
            index = mFree.back();
            mFree.pop_back();
        } else {
            index = static_cast<uint32_t>(mSlots.size());
            mSlots.emplace_back();
            mFree.reserve(mSlots.capacity());
        }
        mSlots[index].live = true;
        return index;
    }
    // Gives the slot back; its value is reset to a default one unless `keepValue` (a value that
    // owns storage it will reuse). Releasing a free slot does nothing.
    void Release(uint32_t index, bool keepValue = false) {
        Slot& s = mSlots[index];
        if (!s.live) return;
        s.live = false;
        if (++s.generation == 0) s.generation = 1;
        if (!keepValue) s.value = T{};
        mFree.push_back(index);
    }

    T& operator[](uint32_t index) { return mSlots[index].value; }
    const T& operator[](uint32_t index) const { return mSlots[index].value; }
    bool IsLive(uint32_t index) const { return index < mSlots.size() && mSlots[index].live; }
    // Starts at 1 and never reads 0, so a zero generation can mean "never handed out".
    uint32_t Generation(uint32_t index) const { return mSlots[index].generation; }
    bool IsCurrent(uint32_t index, uint32_t generation) const {
        return IsLive(index) && mSlots[index].generation == generation;
    }
    // Slots ever made, live or free: indices run below this.
    uint32_t size() const { return static_cast<uint32_t>(mSlots.size()); }
    uint32_t liveCount() const { return size() - static_cast<uint32_t>(mFree.size()); }
    // Forgets every slot; generations start again, so only call it when no pair is kept.
    void Clear() {
        mSlots.clear();
        mFree.clear();
    }

    // Calls f(index, value) for each live slot in index order.
    template <typename F>
    void ForEachLive(F&& f) {
        for (uint32_t i = 0; i < mSlots.size(); ++i)
            if (mSlots[i].live) f(i, mSlots[i].value);
    }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> mSlots;
    std::vector<uint32_t> mFree;
};

}  // namespace engine
