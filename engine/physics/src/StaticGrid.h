#pragma once
// The static colliders filed by z into cells, rebuilt when they change, so that a query visits
// only the cells it spans instead of every static collider. One walk serves every query: it goes
// through the cells in the query's order and hands each entry to the query once, however many
// cells the entry covers.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Buckets.h"

namespace engine {

class StaticGrid {
public:
    // Cells from first to last, which is where a walk ends: along +z or -z.
    struct Span {
        int first = 0;
        int last = 0;
    };

    // Files each entry (anything with an Aabb `box`) under every cell its z range covers.
    template <typename E>
    void Build(const std::vector<E>& entries) {
        mCells = 0;
        mStamp.assign(entries.size(), 0);
        if (entries.empty()) return;
        float z0 = entries.front().box.min.z, z1 = z0;
        for (const E& e : entries) {
            z0 = std::min(z0, e.box.min.z);
            z1 = std::max(z1, e.box.max.z);
        }
        mZ0 = z0;
        mCell = std::max(kMinCell, (z1 - z0) / static_cast<float>(kMaxCells));
        mCells = std::min(kMaxCells, static_cast<int>((z1 - z0) / mCell) + 1);
        mItems.Fill(entries, mCells, [&](const E& e) {
            return std::pair(CellOf(e.box.min.z), CellOf(e.box.max.z));
        });
    }
    void Forget() {
        mCells = 0;
        mItems.Forget();
        mStamp.clear();
    }

    // The cells a z range meets; false when it misses the grid.
    bool SpanOf(float zMin, float zMax, Span& out) const {
        if (mCells == 0 || !(zMax >= mZ0 && zMin <= CellZ(mCells))) return false;
        out = {CellOf(zMin), CellOf(zMax)};
        return true;
    }
    // The cells a ray (unit direction d) meets up to maxDistance, in the ray's order; false when
    // it misses the grid.
    bool SpanOfRay(const glm::vec3& origin, const glm::vec3& d, float maxDistance,
                   Span& out) const {
        if (mCells == 0) return false;
        const float z1 = CellZ(mCells);
        if (Flat(d)) {
            if (!(origin.z >= mZ0 && origin.z <= z1)) return false;
            out.first = out.last = CellOf(origin.z);
            return true;
        }
        float a = (mZ0 - origin.z) / d.z, b = (z1 - origin.z) / d.z;
        if (a > b) std::swap(a, b);
        const float t0 = std::max(0.0f, a), t1 = std::min(maxDistance, b);
        if (!(t0 <= t1)) return false;
        out = {CellOf(origin.z + d.z * t0), CellOf(origin.z + d.z * t1)};
        return true;
    }
    // A direction that stays within one cell however far it goes.
    static bool Flat(const glm::vec3& d) { return std::abs(d.z) < 1e-12f; }
    // Where a cell begins along z; it ends where the next one begins.
    float CellZ(int cell) const { return mZ0 + mCell * static_cast<float>(cell); }

    // Walks the span's cells in order, handing each entry filed there to candidate(entry) once;
    // enter(cell) returning false ends the walk before that cell.
    template <typename Enter, typename Candidate>
    void Visit(Span span, Enter&& enter, Candidate&& candidate) {
        if (++mQuery == 0) {  // wrapped: an old stamp could pass for this walk's
            std::fill(mStamp.begin(), mStamp.end(), 0u);
            mQuery = 1;
        }
        const int step = span.first <= span.last ? 1 : -1;
        for (int cell = span.first;; cell += step) {
            if (!enter(cell)) return;
            const size_t c = static_cast<size_t>(cell);
            for (uint32_t k = mItems.Begin(c), end = mItems.End(c); k < end; ++k) {
                const uint32_t item = mItems.Item(k);
                if (mStamp[item] == mQuery) continue;
                mStamp[item] = mQuery;
                candidate(item);
            }
            if (cell == span.last) return;
        }
    }

private:
    static constexpr float kMinCell = 4.0f;
    static constexpr int kMaxCells = 1024;

    int CellOf(float z) const {
        return std::clamp(static_cast<int>((z - mZ0) / mCell), 0, mCells - 1);
    }

    float mZ0 = 0.0f, mCell = 1.0f;
    int mCells = 0;
    Buckets mItems;
    std::vector<uint32_t> mStamp;  // per entry: the last walk that handed it out
    uint32_t mQuery = 0;
};

}  // namespace engine
