#include "tools/course/PathCheck.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tools/course/CellRules.h"

namespace edo::course {
namespace {

// A state of the search: on the floor of (row, lane), or in a jump over that row having
// cleared `air` rows, started from `from` (a level) as a full or a half jump.
struct State {
    int row = 0;
    int lane = 0;
    int air = 0;   // 0 on the floor; 1 or 2 rows cleared so far
    int from = 0;  // level the jump started at
    bool full = false;
};

constexpr int kMaxAir = 2;

size_t Index(const State& s) {
    return ((((static_cast<size_t>(s.row) * BlockMap::kLanes + static_cast<size_t>(s.lane)) *
                  (kMaxAir + 1) +
              static_cast<size_t>(s.air)) *
                 3 +
             static_cast<size_t>(s.from)) *
            2) +
           (s.full ? 1u : 0u);
}
constexpr size_t kStates = BlockMap::kRows * BlockMap::kLanes * (kMaxAir + 1) * 3 * 2;

// From level two the ninja may not come down to the street, a bridge or water but by a side
// move: running or jumping off it forward needs a glider.
bool DropAllowed(int fromLevel, int toLevel) {
    return !(fromLevel == 2 && toLevel == 0);
}

// Running on from one cell into the next row of its lane.
bool CanRunOn(const BlockMap& m, int row, int lane) {
    const Terrain c = m.At(row, lane), n = m.At(row + 1, lane);
    if (!CellRules::IsFloor(n)) return false;
    const int lc = CellRules::Level(c), ln = CellRules::Level(n);
    if (!DropAllowed(lc, ln)) return false;
    if (ln <= lc) return true;
    if (ln - lc > 1) return false;
    // Up one level by the ninja's jump at the wall face: a full jump, so from level one only
    // where the jump to level two is allowed.
    return lc == 0 || CellRules::MapTwoJumpAt(m, row, lane);
}

bool CanChangeLane(const BlockMap& m, int row, int lane, Side side) {
    const int nl = lane + static_cast<int>(side);
    if (nl < 0 || nl >= BlockMap::kLanes) return false;
    const Terrain c = m.At(row, lane), n = m.At(row, nl);
    if (!CellRules::IsFloor(n)) return false;
    const SideRule rule = CellRules::SideRuleAt(m, row, lane, side);
    if (rule.wall) return false;
    return rule.jump || CellRules::Level(n) <= CellRules::Level(c);
}

// A cell a jump can pass over without touching anything.
bool CanFlyOver(Terrain t, int fromLevel) {
    if (t == Terrain::Pit || t == Terrain::LowWall || t == Terrain::Water) return true;
    return CellRules::IsFloor(t) && CellRules::Level(t) <= fromLevel;
}

bool CanLand(Terrain t, int fromLevel, bool full) {
    if (!CellRules::IsFloor(t)) return false;
    const int l = CellRules::Level(t);
    return l <= fromLevel + (full ? 1 : 0) && DropAllowed(fromLevel, l);
}

}  // namespace

int PathCheck::FarthestRow(const BlockMap& m, int startLane, bool* reachesEnd) {
    std::vector<bool> seen(kStates, false);
    std::vector<State> queue;
    int farthest = 0;
    bool end = false;
    auto push = [&](const State& s) {
        const size_t i = Index(s);
        if (seen[i]) return;
        seen[i] = true;
        queue.push_back(s);
        if (s.air != 0) return;
        farthest = std::max(farthest, s.row);
        if (s.row == BlockMap::kRows - 1) end = true;
    };
    if (CellRules::IsFloor(m.At(0, startLane))) push(State{0, startLane});
    for (size_t head = 0; head < queue.size() && !end; ++head) {
        const State s = queue[head];
        const int next = s.row + 1;
        if (s.air == 0) {
            const Terrain c = m.At(s.row, s.lane);
            const int level = CellRules::Level(c);
            if (next < BlockMap::kRows && CanRunOn(m, s.row, s.lane)) push(State{next, s.lane});
            for (Side side : {Side::Left, Side::Right})
                if (CanChangeLane(m, s.row, s.lane, side))
                    push(State{s.row, s.lane + static_cast<int>(side)});
            if (next < BlockMap::kRows) {
                // From a raised level only a half jump, unless the jump to level two is allowed.
                const bool full = level == 0 || CellRules::MapTwoJumpAt(m, s.row, s.lane);
                const Terrain n = m.At(next, s.lane);
                if (CanLand(n, level, full)) push(State{next, s.lane});
                if (CanFlyOver(n, level)) push(State{next, s.lane, 1, level, full});
            }
        } else if (next < BlockMap::kRows) {
            const Terrain n = m.At(next, s.lane);
            if (CanLand(n, s.from, s.full)) push(State{next, s.lane});
            const int maxAir = s.full ? kMaxAir : 1;
            if (s.air < maxAir && CanFlyOver(n, s.from))
                push(State{next, s.lane, s.air + 1, s.from, s.full});
        }
    }
    if (reachesEnd) *reachesEnd = end;
    return end ? BlockMap::kRows - 1 : farthest;
}

PathResult PathCheck::Run(const BlockMap& m) {
    PathResult r;
    for (int lane = 0; lane < BlockMap::kLanes; ++lane) {
        bool end = false;
        const int farthest = FarthestRow(m, lane, &end);
        if (!end) {
            r.passable = false;
            r.lane = lane;
            r.farthestRow = farthest;
            return r;
        }
    }
    return r;
}

}  // namespace edo::course
