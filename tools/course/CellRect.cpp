/*
 * Covers the cells with a nonzero key by rectangles, greedily: lane by lane, each free cell starts
 * a rectangle that grows along the rows and then across lanes. A grid of taken cells keeps the
 * rectangles from overlapping.
 */
#include "tools/course/CellRect.h"

namespace edo::course {

std::vector<CellRect> MergeCells(const std::function<int(int row, int lane)>& key,
                                 bool singleRows) {
    constexpr int R = BlockMap::kRows, L = BlockMap::kLanes;
    // The key function is called once for each cell here, and the growing below works on the
    // stored values.
    std::array<std::array<int, L>, R> keys{};
    std::array<std::array<bool, L>, R> taken{};
    for (int r = 0; r < R; ++r)
        for (int k = 0; k < L; ++k)
            keys[static_cast<size_t>(r)][static_cast<size_t>(k)] = key(r, k);
    auto free = [&](int r, int k, int want) {
        return keys[static_cast<size_t>(r)][static_cast<size_t>(k)] == want &&
               !taken[static_cast<size_t>(r)][static_cast<size_t>(k)];
    };
    std::vector<CellRect> out;
    for (int k = 0; k < L; ++k) {
        for (int r = 0; r < R; ++r) {
            const int want = keys[static_cast<size_t>(r)][static_cast<size_t>(k)];
            if (want == 0 || !free(r, k, want)) continue;
            CellRect c{r, r, k, k, want};
            if (!singleRows)
                while (c.row1 + 1 < R && free(c.row1 + 1, k, want))
                    ++c.row1;
            for (;;) {
                const int nk = c.lane1 + 1;
                if (nk >= L) break;
                bool same = true;
                for (int rr = c.row0; rr <= c.row1 && same; ++rr)
                    same = free(rr, nk, want);
                // Stop where the neighbour's run goes on past ours: it is better kept whole.
                if (same && !singleRows) {
                    // If ours covers rows 2..5 and the neighbour's run is 2..8, row 6 is still
                    // free there, so we stop. Taking 2..5 would leave 6..8 as a separate piece.
                    if (c.row0 > 0 && free(c.row0 - 1, nk, want)) same = false;
                    if (c.row1 + 1 < R && free(c.row1 + 1, nk, want)) same = false;
                }
                if (!same) break;
                c.lane1 = nk;
            }
            for (int rr = c.row0; rr <= c.row1; ++rr)
                for (int kk = c.lane0; kk <= c.lane1; ++kk)
                    taken[static_cast<size_t>(rr)][static_cast<size_t>(kk)] = true;
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace edo::course
