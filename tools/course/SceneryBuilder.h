#pragma once
// The look of a block from its map and its stage's theme: street, raised levels, walls, pits,
// canals, bridges and gates on the lanes, and the side scenery letters beyond x = ±12. The
// same map always gives the same pieces (variety comes from a hash of block name and row).
#include <string>
#include <vector>

#include "tools/course/BlockMap.h"
#include "tools/course/ScenePiece.h"
#include "tools/course/Theme.h"

namespace edo::course {

class SceneryBuilder {
public:
    static std::vector<ScenePiece> Build(const BlockMap& map, const Theme& theme);
    // The scrolling water tile of a stage: textures/<name>.png.
    static std::string WaterTexture(const std::string& stage) { return stage + "_water"; }
};

}  // namespace edo::course
