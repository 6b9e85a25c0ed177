// The step down of the render quality level, fed with frame times as the program's loop feeds
// the real ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/QualityStepDown.h"
#include "engine/render/RenderQuality.h"

namespace {

using engine::QualityStepDown;
using engine::RenderQuality;
using Level = RenderQuality::Level;

// The level is static state in RenderQuality, shared by whatever runs in the process, so each test
// here depends on the level in force when it starts.
class QualityStepDownTest : public edo::test::EngineTest {};

// A stretch of frames of one time.
struct Stretch {
    // Time of each frame, not of the whole run: 90 frames of 1/30 s make 3 s.
    float seconds;
    int frames;
};

TEST_F(QualityStepDownTest, TheMedianOfEachFewSecondsAboveTheBudgetStepsOneLevel) {
    struct Case {
        const char* what;
        Level start;
        std::vector<Stretch> runs;
        Level end;
        int steps;
    };
    const float fast = 1.0f / 60.0f, slow = 1.0f / 30.0f;
    // The 89 and 90 frame rows pin the window's length: 89 / 30 is 2.97 s and steps nothing, 90 /
    // 30 is 3 s and steps once. The background row tells a median from a mean: 100 fast frames and
    // one of 30 s average about 0.31 s, yet the middle frame is still 1/60 s. The row at the
    // budget itself needs a strict comparison, and the 1800 fast frames after a step show that the
    // level does not climb back.
    const std::vector<Case> cases = {
        {"a minute at 60 fps", Level::High, {{fast, 3600}}, Level::High, 0},
        {"three seconds at 30 fps", Level::High, {{slow, 90}}, Level::Medium, 1},
        {"not yet three seconds at 30 fps", Level::High, {{slow, 89}}, Level::High, 0},
        {"six seconds at 30 fps", Level::High, {{slow, 180}}, Level::Low, 2},
        {"a minute at 30 fps stops at low", Level::High, {{slow, 1800}}, Level::Low, 2},
        {"already at low", Level::Low, {{slow, 900}}, Level::Low, 0},
        {"medium at 30 fps", Level::Medium, {{slow, 90}}, Level::Low, 1},
        {"a scene load's long frames among fast ones",
         Level::High,
         {{fast, 60}, {0.5f, 3}, {fast, 60}, {1.0f, 1}, {fast, 120}},
         Level::High,
         0},
        {"a moment in the background", Level::High, {{fast, 100}, {30.0f, 1}}, Level::High, 0},
        {"exactly at the budget",
         Level::High,
         {{QualityStepDown::kDefaultBudgetSeconds, 300}},
         Level::High,
         0},
        {"just over the budget", Level::High, {{0.0235f, 130}}, Level::Medium, 1},
        {"fast again after one step", Level::High, {{slow, 90}, {fast, 1800}}, Level::Medium, 1},
        {"thousands of very fast frames", Level::High, {{0.0005f, 20000}}, Level::High, 0},
        {"times that are no times",
         Level::High,
         {{std::nanf(""), 500}, {-1.0f, 500}},
         Level::High,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderQuality::SetLevel(c.start);
        // A new counter for each case, so that frames left from an unfinished window, such as the
        // 89 slow ones, don't count towards the next case.
        QualityStepDown stepDown;
        engine::LogCapture log;
        int steps = 0;
        for (const Stretch& r : c.runs)
            for (int i = 0; i < r.frames; ++i)
                steps += stepDown.AddFrame(r.seconds) ? 1 : 0;
        EXPECT_EQ(RenderQuality::level(), c.end);
        EXPECT_EQ(steps, c.steps);
        // Also holds the log silent where no step is expected, as at low, where slow frames go on
        // but there is no level left to drop to.
        EXPECT_EQ(log.Count("render quality stepped down to"), c.steps) << "one line a step";
    }
}

TEST_F(QualityStepDownTest, TheLineNamesTheNewLevelAndTheMedian) {
    QualityStepDown stepDown;
    engine::LogCapture log;
    // 75 frames of 0.040 s fill 3 s, just enough for one step. No level is set first, so the line
    // can name medium only if the test starts at high.
    for (int i = 0; i < 75; ++i)
        stepDown.AddFrame(0.040f);
    EXPECT_TRUE(log.Contains("render quality stepped down to medium"));
    EXPECT_TRUE(log.Contains("took 40.0 ms"));
}

}  // namespace
