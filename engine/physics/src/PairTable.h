#pragma once
// A map from an unordered pair of proxy slots to a contact slot: open addressing with linear
// probing, so the per-step lookups allocate nothing once the table has grown to the scene.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class PairTable {
public:
    static uint64_t Key(uint32_t a, uint32_t b) {
        if (a > b) std::swap(a, b);
        return (static_cast<uint64_t>(a) << 32) | b;  // never 0: a < b
    }

    uint32_t* Find(uint64_t key) {
        if (mSlots.empty()) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mMask) {
            if (mSlots[i].key == key) return &mSlots[i].value;
            if (mSlots[i].key == 0) return nullptr;
        }
    }

    // The key must not be present.
    void Insert(uint64_t key, uint32_t value) {
        if ((mCount + 1) * 2 > mSlots.size()) Grow();
        size_t i = Home(key);
        while (mSlots[i].key != 0)
            i = (i + 1) & mMask;
        mSlots[i] = {key, value};
        ++mCount;
    }

    void Erase(uint64_t key) {
        if (mSlots.empty()) return;
        size_t i = Home(key);
        while (mSlots[i].key != key) {
            if (mSlots[i].key == 0) return;
            i = (i + 1) & mMask;
        }
        // Backward shift: pull later entries of the probe run into the hole, so lookups never
        // need tombstones.
        for (size_t j = i;;) {
            j = (j + 1) & mMask;
            if (mSlots[j].key == 0) break;
            const size_t home = Home(mSlots[j].key);
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            mSlots[i] = mSlots[j];
            i = j;
        }
        mSlots[i].key = 0;
        --mCount;
    }

    void Clear() {
        for (Slot& s : mSlots)
            s.key = 0;
        mCount = 0;
    }
    size_t size() const { return mCount; }

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t value = 0;
    };

    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> mShift);
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(mSlots);
        int bits = 6;
        while ((size_t{1} << bits) < (mCount + 1) * 4)
            ++bits;
        mSlots.assign(size_t{1} << bits, Slot{});
        mMask = (size_t{1} << bits) - 1;
        mShift = 64 - bits;
        mCount = 0;
        for (const Slot& s : old)
            if (s.key != 0) Insert(s.key, s.value);
    }

    std::vector<Slot> mSlots;
    size_t mCount = 0;
    size_t mMask = 0;
    int mShift = 64;
};

}  // namespace engine
