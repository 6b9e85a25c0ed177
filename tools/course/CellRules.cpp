/*
 * Derives from the terrain alone what a cell is and which helper volumes it calls for; the map is
 * only read. Level, FloorTop and IsFloor classify a single terrain, and the rules for a cell
 * compare those values with its neighbour in the next lane or with the rows after it. WetCells
 * instead works on the whole block at once.
 */
#include "tools/course/CellRules.h"

#include <vector>

namespace edo::course {

bool CellRules::IsFloor(Terrain t) {
    switch (t) {
        case Terrain::Street:
        case Terrain::Landing:
        case Terrain::Bridge:
        case Terrain::LevelOne:
        case Terrain::LevelTwo:
            return true;
        default:
            return false;
    }
}

bool CellRules::IsOpen(Terrain t) {
    return t == Terrain::Street || t == Terrain::Bridge || t == Terrain::Landing;
}

// A bridge counts as level 0 although its floor is 1 high, so a drop from it shows only in
// FloorTop.
int CellRules::Level(Terrain t) {
    switch (t) {
        case Terrain::Street:
        case Terrain::Landing:
        case Terrain::Bridge:
            return 0;
        case Terrain::LevelOne:
            return 1;
        case Terrain::LevelTwo:
            return 2;
        default:
            return -1;
    }
}

float CellRules::FloorTop(Terrain t) {
    switch (t) {
        case Terrain::Bridge:
            return 1.0f;
        case Terrain::LevelOne:
            return 3.0f;
        case Terrain::LevelTwo:
            return 6.0f;
        default:
            return 0.0f;
    }
}

// The side's value, -1 or 1, is added to the lane; at the block's edge no rule is set. From
// street, level one gives a jump and level two a wall. From level two, level one gives a fall
// jump, since 3 is less than 6.
SideRule CellRules::SideRuleAt(const BlockMap& m, int row, int lane, Side side) {
    SideRule r;
    const Terrain c = m.At(row, lane);
    const int nl = lane + static_cast<int>(side);
    if (!IsFloor(c) || nl < 0 || nl >= BlockMap::kLanes) return r;
    const Terrain n = m.At(row, nl);
    const bool raised = Level(c) >= 1 || c == Terrain::Bridge;
    // Walls, water and pits must be handled before the levels are compared: their level of -1 and
    // floor of 0 would make a wall beside a raised cell look like a drop.
    if (IsWall(n)) {
        r.wall = true;
    } else if (n == Terrain::Water || n == Terrain::Pit) {
        r.fallJump = raised;
        r.limitFallJump = raised;
    } else {
        const int up = Level(n) - Level(c);
        if (up >= 2)
            r.wall = true;
        else if (up == 1)
            r.jump = true;
        else if (raised && FloorTop(n) < FloorTop(c))
            r.fallJump = true;
    }
    return r;
}

// For a level-two cell in row 10 this holds in rows 7 to 9 of its lane, where those are level one.
bool CellRules::MapTwoJumpAt(const BlockMap& m, int row, int lane) {
    if (m.At(row, lane) != Terrain::LevelOne) return false;
    for (int d = 1; d <= 3; ++d)
        if (m.At(row + d, lane) == Terrain::LevelTwo) return true;
    return false;
}

bool CellRules::FallJumpAt(const BlockMap& m, int row, int lane) {
    const Terrain c = m.At(row, lane);
    if (Level(c) < 1 || row + 1 >= BlockMap::kRows) return false;
    const Terrain n = m.At(row + 1, lane);
    return !IsFloor(n) || FloorTop(n) < FloorTop(c);
}

bool CellRules::NextMapAt(const BlockMap& m, int row, int lane, int level) {
    if (Level(m.At(row, lane)) >= level) return false;
    for (int d = 1; d <= 2 && row + d < BlockMap::kRows; ++d) {
        // With street in row 8, level one in row 9 and level two in row 10, row 9 is in front of
        // level 2 but row 8 isn't: it meets level one first.
        const int l = Level(m.At(row + d, lane));
        if (l == level) return true;
        if (l >= 1) return false;  // another rise comes first
    }
    return false;
}

bool CellRules::WaterStartAt(const BlockMap& m, int row, int lane) {
    return m.At(row, lane) == Terrain::Street && row + 1 < BlockMap::kRows &&
           m.At(row + 1, lane) == Terrain::Water;
}

bool CellRules::WaterEndAt(const BlockMap& m, int row, int lane) {
    return m.At(row, lane) == Terrain::Water && m.At(row + 1, lane) != Terrain::Water;
}

// A flood fill that starts from the water cells and spreads through bridges in four directions, so
// a bridge cell touching only other wet bridge cells is found too.
CellGrid CellRules::WetCells(const BlockMap& m) {
    CellGrid wet{};
    std::vector<std::pair<int, int>> open;
    for (int r = 0; r < BlockMap::kRows; ++r)
        for (int k = 0; k < BlockMap::kLanes; ++k)
            if (m.At(r, k) == Terrain::Water) {
                wet[static_cast<size_t>(r)][static_cast<size_t>(k)] = true;
                open.emplace_back(r, k);
            }
    while (!open.empty()) {
        const auto [r, k] = open.back();
        open.pop_back();
        const int dr[] = {1, -1, 0, 0};
        const int dk[] = {0, 0, 1, -1};
        for (int i = 0; i < 4; ++i) {
            const int nr = r + dr[i], nk = k + dk[i];
            if (m.At(nr, nk) != Terrain::Bridge) continue;
            bool& w = wet[static_cast<size_t>(nr)][static_cast<size_t>(nk)];
            if (w) continue;
            // Marked before it is queued, so no cell is queued twice and the loop ends.
            w = true;
            open.emplace_back(nr, nk);
        }
    }
    return wet;
}

}  // namespace edo::course
