#pragma once
// One course block as its text map describes it: six lanes by 32 rows of terrain and overlay,
// and the side scenery letters, with the source line of every row so later checks can point at
// the character that causes them.
#include <array>
#include <string>

namespace edo::course {

enum class Terrain : char {
    Street = '.',
    LevelOne = '1',
    LevelTwo = '2',
    Bridge = '=',
    Water = '~',
    Landing = 'e',
    Pit = '_',
    HighWall = '#',
    LowWall = 'w',
};

enum class Overlay : char {
    None = '.',
    MoveItem = 'm',
    RecoverItem = 'r',
    Glider = 'H',
    Hook = 'K',
    Gate = 'g',
    LimitWaterStart = 'L',
};

struct BlockMap {
    static constexpr int kRows = 32;
    static constexpr int kLanes = 6;
    // Fixed columns of a row line, 1-based.
    static constexpr int kLeftColumn = 1;
    static constexpr int kTerrainColumn = 3;
    static constexpr int kRightColumn = 10;
    static constexpr int kOverlayColumn = 12;
    static constexpr int kRowWidth = 17;

    std::string file;   // as given on the command line, for messages
    std::string stage;  // the folder: "St01" ... or "Tutorial"
    std::string block;  // "St01_bl00"
    std::string title;
    std::string difficulty;
    int mapLine = 0;  // the line of "map:"

    std::array<std::array<Terrain, kLanes>, kRows> terrain{};
    std::array<std::array<Overlay, kLanes>, kRows> overlay{};
    std::array<char, kRows> leftScenery{};
    std::array<char, kRows> rightScenery{};
    std::array<int, kRows> rowLine{};

    // Outside the map (a lane or row past the edge) reads as a high wall, so that rules looking
    // at neighbours need no bounds tests of their own.
    Terrain At(int row, int lane) const {
        if (row < 0 || row >= kRows || lane < 0 || lane >= kLanes) return Terrain::HighWall;
        return terrain[static_cast<size_t>(row)][static_cast<size_t>(lane)];
    }
    Overlay OverlayAt(int row, int lane) const {
        return overlay[static_cast<size_t>(row)][static_cast<size_t>(lane)];
    }
    int LineOf(int row) const { return rowLine[static_cast<size_t>(row)]; }
};

}  // namespace edo::course
