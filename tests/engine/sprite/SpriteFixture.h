#pragma once
// A tiny atlas written into a temporary content folder: a 4x4 page whose left half is red and
// right half white, described at 1x and 2x, with a 9-slice panel covering the whole page.
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {
class World;
}

namespace edo::test {

inline std::string FixtureAtlasJson(int scale) {
    return R"({"version": 1, "collection": "Fixture", "scale": )" + std::to_string(scale) +
           R"(, "image": "Fixture@1x.png", "size": [4, 4], "alpha": "premultiplied",
  "sprites": [
    {"name": "red", "rect": [0, 0, 2, 4], "size": [2, 4], "pivot": [0.5, 0.5]},
    {"name": "white", "rect": [2, 0, 2, 4], "size": [2, 4], "pivot": [0.5, 0.5]},
    {"name": "panel", "rect": [0, 0, 4, 4], "size": [4, 4], "pivot": [0.5, 0.5],
     "slice": [1, 1, 1, 1]}
  ]})";
}

// Writes sprites/Fixture@1x.{json,png} and sprites/Fixture@2x.json (sharing the page).
inline void WriteFixtureAtlas(const TempDir& dir) {
    std::vector<uint8_t> rgba(4 * 4 * 4, 255);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = &rgba[static_cast<size_t>((y * 4 + x) * 4)];
            p[1] = p[2] = 0;
        }
    dir.Write("sprites/Fixture@1x.json", FixtureAtlasJson(1));
    dir.Write("sprites/Fixture@2x.json", FixtureAtlasJson(2));
    std::string error;
    ASSERT_TRUE(engine::GraphicsDevice::WritePng((dir.path() / "sprites/Fixture@1x.png").string(),
                                                 rgba, 4, 4, error))
        << error;
}

// An interface camera and `count` fixture sprites with buttons over the centre sending
// `message`; some are sliced panels. Out of line: GCC 12 at -O3 sees a false new/delete mismatch
// when these allocations are inlined next to a replaced operator new.
void AddButtonSprites(engine::World& world, int count, const std::string& message);

}  // namespace edo::test
