#pragma once
// The course builder of stage 3.
#include "game/course/BlockCourseBuilder.h"

namespace edo {

class ST03Manager : public BlockCourseBuilder {
public:
    static constexpr StageValues kValues{"St03", 3, "St03_bl", 1, 3};
    ST03Manager() : BlockCourseBuilder(kValues) {}

    // The block number laid at place `num` (0..4); the per-lap enemy placement asks it.
    int GetBlockTblNum(int num) const { return BlockTableEntry(num); }
};

}  // namespace edo
