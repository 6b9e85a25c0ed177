#pragma once
// The course builder of stage 2.
#include "game/course/BlockCourseBuilder.h"

namespace edo {

class ST02Manager : public BlockCourseBuilder {
public:
    static constexpr StageValues kValues{"St02", 2, "St02_bl", 0, 2};
    ST02Manager() : BlockCourseBuilder(kValues) {}
};

}  // namespace edo
