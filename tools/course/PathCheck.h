#pragma once
// Whether the ninja, without tools, gets from every lane of row 0 to row 31 with the moves it
// has: a breadth-first search over (row, lane, on the floor or how far into a jump) states.
#include "tools/course/BlockMap.h"

namespace edo::course {

struct PathResult {
    bool passable = true;
    int lane = -1;         // the first lane of row 0 from which row 31 is not reached
    int farthestRow = -1;  // the farthest row reached from that lane
};

class PathCheck {
public:
    static PathResult Run(const BlockMap& map);
    // The farthest row reached from one lane of row 0 (BlockMap::kRows - 1 when it gets through).
    static int FarthestRow(const BlockMap& map, int startLane, bool* reachesEnd);
};

}  // namespace edo::course
