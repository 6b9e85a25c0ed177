#pragma once
// The course builder of stage 1.
#include "game/course/BlockCourseBuilder.h"

namespace edo {

class ST01Manager : public BlockCourseBuilder {
public:
    static constexpr StageValues kValues{"St01", 1, "St01_bl", 0, 2};
    ST01Manager() : BlockCourseBuilder(kValues) {}
};

}  // namespace edo
