#pragma once
// Indices into a list, sorted into numbered buckets by a counting sort: each entry goes into
// every bucket of its range, in list order, so a bucket keeps the list's order. Refilling reuses
// the storage, so a rebuild allocates nothing once it has grown to the scene.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Buckets {
public:
    // range(entry) gives the entry's first and last bucket, both within 0..count-1.
    template <typename E, typename Range>
    void Fill(const std::vector<E>& entries, int count, Range range) {
        mStart.assign(static_cast<size_t>(count) + 1, 0);
        for (const E& e : entries)
            for (auto [b, last] = range(e); b <= last; ++b)
                ++mStart[static_cast<size_t>(b) + 1];
        for (int b = 0; b < count; ++b)
            mStart[static_cast<size_t>(b) + 1] += mStart[static_cast<size_t>(b)];
        mItems.resize(mStart.back());
        mCursor.assign(mStart.begin(), mStart.end() - 1);
        for (uint32_t i = 0; i < entries.size(); ++i)
            for (auto [b, last] = range(entries[i]); b <= last; ++b)
                mItems[mCursor[static_cast<size_t>(b)]++] = i;
    }
    // Empty buckets 0..count-1.
    void Clear(int count) {
        mStart.assign(static_cast<size_t>(count) + 1, 0);
        mItems.clear();
    }
    void Forget() {
        mStart.clear();
        mItems.clear();
    }

    // Bucket b's entries are Item(Begin(b)) .. Item(End(b) - 1).
    uint32_t Begin(size_t b) const { return mStart[b]; }
    uint32_t End(size_t b) const { return mStart[b + 1]; }
    uint32_t Item(size_t k) const { return mItems[k]; }

private:
    std::vector<uint32_t> mStart, mItems;
    std::vector<uint32_t> mCursor;  // only while filling; kept for its storage
};

}  // namespace engine
