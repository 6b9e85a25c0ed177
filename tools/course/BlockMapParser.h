#pragma once
// Reads a block map's text: the header, then 32 fixed-column rows. Every fault found is added
// to the diagnostics (the parse goes on past a bad row so that one build shows them all).
#include <string>
#include <string_view>

#include "tools/course/BlockMap.h"
#include "tools/course/Diagnostic.h"

namespace edo::course {

class BlockMapParser {
public:
    // `stage` is the map's folder and `number` the two digits of its file name (blNN.txt), from
    // which the block name must follow. False when the map has faults.
    static bool Parse(const std::string& file, std::string_view text, const std::string& stage,
                      const std::string& number, BlockMap& out, Diagnostics& diags);
};

}  // namespace edo::course
