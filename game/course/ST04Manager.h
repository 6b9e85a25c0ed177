#pragma once
// The course builder of stage 4.
#include "game/course/BlockCourseBuilder.h"

namespace edo {

class ST04Manager : public BlockCourseBuilder {
public:
    static constexpr StageValues kValues{"St04", 4, "St04_bl", 0, 2};
    ST04Manager() : BlockCourseBuilder(kValues) {}
};

}  // namespace edo
