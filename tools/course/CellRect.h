#pragma once
// Rectangles of equal cells: a block's boxes are made per rectangle, not per cell, so that a
// block has few objects and colliders.
#include <array>
#include <functional>
#include <vector>

#include "tools/course/BlockMap.h"

namespace edo::course {

struct CellRect {
    int row0 = 0, row1 = 0;    // rows row0..row1, both included
    int lane0 = 0, lane1 = 0;  // lanes lane0..lane1, both included
    int key = 0;

    float x0() const { return 4.0f * static_cast<float>(lane0) - 12.0f; }
    float x1() const { return 4.0f * static_cast<float>(lane1) - 8.0f; }
    float z0() const { return 2.0f * static_cast<float>(row0); }
    float z1() const { return 2.0f * static_cast<float>(row1) + 2.0f; }
};

// Covers every cell whose key is not 0 with rectangles of one key each: runs along z first,
// then widened across lanes while the neighbouring lane has the same run. With `singleRows`,
// every rectangle stays within one row (walls, which stand inside their row).
std::vector<CellRect> MergeCells(const std::function<int(int row, int lane)>& key,
                                 bool singleRows = false);

}  // namespace edo::course
