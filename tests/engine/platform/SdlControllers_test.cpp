// A controller SDL cannot open is reported once, however often it is plugged back in.
#include "engine/platform/SdlControllers.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Report.h"

namespace {

class SdlControllersTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Report::Reset(); }
    void TearDown() override { engine::Report::Reset(); }
    engine::LogCapture log;
};

TEST_F(SdlControllersTest, AControllerThatCannotBeOpenedIsReportedOnce) {
    // No controller has this index, so SDL fails the same way each time.
    engine::SdlControllers::Open(97);
    engine::SdlControllers::Open(97);
    EXPECT_EQ(log.Count("cannot open a game controller"), 1);
    engine::SdlControllers::Close(97);  // never opened: nothing to close
}

}  // namespace
