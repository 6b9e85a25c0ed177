#pragma once
// The checks a parsed map must pass before it becomes a prefab: open entry and exit rows,
// marker counts and places, solid volumes apart (which also catches a fault of the volume
// builder) and a way through from every lane.
#include "tools/course/BlockMap.h"
#include "tools/course/BlockPrefab.h"
#include "tools/course/Diagnostic.h"

namespace edo::course {

class BlockValidator {
public:
    static constexpr int kMaxMarkers = 128;
    // False, with diagnostics, when the block breaks a rule.
    static bool Check(const BlockMap& map, const BlockPrefab& prefab, Diagnostics& diags);
    // The fewest markers a block of the stage folder needs (0 in the tutorial).
    static int MinMoveItems(const std::string& stage);
    static int MinRecoverItems(const std::string& stage);
};

}  // namespace edo::course
