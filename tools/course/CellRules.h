#pragma once
// What each terrain cell is and how it meets its neighbours: floor heights, and where the
// ninja's helper volumes go. The volume builder and the path check both read these, so the
// volumes a block gets and the moves the check allows can never disagree.
#include <array>

#include "tools/course/BlockMap.h"

namespace edo::course {

enum class Side { Left = -1, Right = 1 };

// The helper volumes of one side of a cell (see the README's derived volumes).
struct SideRule {
    bool jump = false;           // neighbour exactly one level higher
    bool wall = false;           // neighbour a wall or two levels higher
    bool fallJump = false;       // raised cell or bridge whose neighbour is lower
    bool limitFallJump = false;  // ... and that neighbour is water or a pit
};

using CellGrid = std::array<std::array<bool, BlockMap::kLanes>, BlockMap::kRows>;

class CellRules {
public:
    // Street, landing stage, bridge, level one or two: the ninja can stand there.
    static bool IsFloor(Terrain t);
    // Street, bridge or landing stage: what rows 0 and 31 must be.
    static bool IsOpen(Terrain t);
    static bool IsWall(Terrain t) { return t == Terrain::HighWall || t == Terrain::LowWall; }
    // 0 for street, landing stage and bridge, 1 and 2 for the raised levels, -1 for the rest.
    static int Level(Terrain t);
    // The height of the floor: 0, 1 (bridge), 3, 6; 0 where there is none (water, pits, walls
    // stand at street level).
    static float FloorTop(Terrain t);

    static SideRule SideRuleAt(const BlockMap& m, int row, int lane, Side side);
    // A level-one cell within three rows before a level-two cell of its lane.
    static bool MapTwoJumpAt(const BlockMap& m, int row, int lane);
    // The last row of a raised run whose next row is lower.
    static bool FallJumpAt(const BlockMap& m, int row, int lane);
    // One of the two rows in front of a rise to `level` (1 or 2), lower than that level.
    static bool NextMapAt(const BlockMap& m, int row, int lane, int level);
    static bool WaterStartAt(const BlockMap& m, int row, int lane);
    static bool WaterEndAt(const BlockMap& m, int row, int lane);
    // Water cells and the bridge cells joined to them: a canal runs under those.
    static CellGrid WetCells(const BlockMap& m);
};

}  // namespace edo::course
