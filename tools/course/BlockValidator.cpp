/*
 * Checks a map together with the prefab built from it and reports each broken rule at a line and
 * column of the map's text. Check goes on after a fault, so one run can show several; only the
 * path search is skipped when the entry or exit row is blocked. The result comes from whether the
 * list of diagnostics grew.
 */
#include "tools/course/BlockValidator.h"

#include <fmt/format.h>

#include "tools/course/CellRules.h"
#include "tools/course/PathCheck.h"
#include "tools/course/VolumeBuilder.h"

namespace edo::course {
namespace {

// The articles are part of the names because the messages put them straight after "is" or "not
// on". The switch has no default, which lets a compiler warn when a new terrain is missing here.
const char* TerrainName(Terrain t) {
    switch (t) {
        case Terrain::Street:
            return "street";
        case Terrain::LevelOne:
            return "level one";
        case Terrain::LevelTwo:
            return "level two";
        case Terrain::Bridge:
            return "a bridge";
        case Terrain::Water:
            return "water";
        case Terrain::Landing:
            return "a landing stage";
        case Terrain::Pit:
            return "a pit";
        case Terrain::HighWall:
            return "a high wall";
        case Terrain::LowWall:
            return "a low wall";
    }
    return "?";
}

}  // namespace

// The folder name must match exactly, capitals included; any name other than these two gets 3.
int BlockValidator::MinMoveItems(const std::string& stage) {
    if (stage == "Tutorial") return 0;
    return stage == "St03" ? 4 : 3;
}

int BlockValidator::MinRecoverItems(const std::string& stage) {
    return stage == "Tutorial" ? 0 : 3;
}

// The prefab must come from this same map, since the row and lane kept in its volumes are used to
// find the place of an overlap in the text.
bool BlockValidator::Check(const BlockMap& m, const BlockPrefab& prefab, Diagnostics& diags) {
    // The caller's list may already hold faults of other maps, so only growth from here on counts
    // against this block.
    const size_t before = diags.size();
    auto error = [&](int line, int column, std::string message) {
        diags.push_back({m.file, line, column, std::move(message)});
    };

    bool open = true;
    for (int row : {0, BlockMap::kRows - 1})
        for (int k = 0; k < BlockMap::kLanes; ++k)
            if (!CellRules::IsOpen(m.At(row, k))) {
                open = false;
                // Each lane is one character of the row's text, so adding the lane to the first
                // terrain column points at the offending cell.
                error(m.LineOf(row), BlockMap::kTerrainColumn + k,
                      fmt::format("row {} must be open in every lane (street '.', bridge '=' or "
                                  "landing stage 'e'), but lane {} is {}",
                                  row, k, TerrainName(m.At(row, k))));
            }

    int counts[2] = {0, 0};
    for (int r = 0; r < BlockMap::kRows; ++r)
        for (int k = 0; k < BlockMap::kLanes; ++k) {
            const Overlay o = m.OverlayAt(r, k);
            if (o != Overlay::MoveItem && o != Overlay::RecoverItem) continue;
            // Counted before its place is checked, so a misplaced marker gives one error for its
            // place and doesn't also cause one for too few markers.
            ++counts[o == Overlay::MoveItem ? 0 : 1];
            if (!CellRules::IsFloor(m.At(r, k)))
                error(m.LineOf(r), BlockMap::kOverlayColumn + k,
                      fmt::format("marker '{}' in lane {} must stand on floor (street, landing "
                                  "stage, bridge, level one or two), not on {}",
                                  static_cast<char>(o), k, TerrainName(m.At(r, k))));
        }
    struct Group {
        const char* name;
        char letter;
        int count;
        int min;
    };
    const Group groups[] = {{"MoveItem", 'm', counts[0], MinMoveItems(m.stage)},
                            {"RecoverItem", 'r', counts[1], MinRecoverItems(m.stage)}};
    // Three move items in St03 fall short of its minimum of 4. The upper limit is inclusive: 128
    // markers pass and 129 don't. Both faults concern the block as a whole and so are reported at
    // mapLine.
    for (const Group& g : groups) {
        if (g.count < g.min)
            error(m.mapLine, 1,
                  fmt::format("{} has {} {} markers ('{}'); a {} block needs at least {}", m.block,
                              g.count, g.name, g.letter, m.stage, g.min));
        if (g.count > kMaxMarkers)
            error(m.mapLine, 1,
                  fmt::format("{} has {} {} markers ('{}'); at most {} are read", m.block, g.count,
                              g.name, g.letter, kMaxMarkers));
    }

    // The pairs are indices into prefab.volumes, so the list must be the one that was searched.
    // The fault is placed at the cell of the first volume, and the message names both.
    for (const auto& [i, j] : VolumeBuilder::SolidOverlaps(prefab.volumes)) {
        const Volume& a = prefab.volumes[i];
        const Volume& b = prefab.volumes[j];
        error(m.LineOf(a.row), BlockMap::kTerrainColumn + a.lane,
              fmt::format("solid volumes overlap: '{}' of row {} lane {} and '{}' of row {} lane "
                          "{} (a fault of edo-course; please report it with this map)",
                          a.object, a.row, a.lane, b.object, b.row, b.lane));
    }

    // The way through is only worth searching once the entry and exit rows are right.
    if (open) {
        // One failing lane is reported, at its cell in row 0 where the way starts; the farthest
        // row reached tells the map's maker where to look for the obstacle.
        const PathResult path = PathCheck::Run(m);
        if (!path.passable)
            error(m.LineOf(0), BlockMap::kTerrainColumn + path.lane,
                  fmt::format("no way from lane {} of row 0 to row {} without tools (farthest row "
                              "reached: {})",
                              path.lane, BlockMap::kRows - 1, path.farthestRow));
    }
    return diags.size() == before;
}

}  // namespace edo::course
