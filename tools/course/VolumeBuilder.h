#pragma once
// The trigger volumes of a block: floors, walls, deadly water and pits, overlay volumes and the
// helper volumes derived from each cell's neighbours.
#include <utility>
#include <vector>

#include "tools/course/BlockMap.h"
#include "tools/course/Volume.h"

namespace edo::course {

class VolumeBuilder {
public:
    static std::vector<Volume> Build(const BlockMap& map);
    // Pairs (by index) of solid volumes that overlap by more than a hair.
    static std::vector<std::pair<size_t, size_t>> SolidOverlaps(const std::vector<Volume>& v);
};

}  // namespace edo::course
