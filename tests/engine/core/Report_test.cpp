/*
 * Exercises reports that are logged once per key, with a LogCapture reading back what was written.
 * The first report under a key returns true and is remembered; a repeat returns false and adds no
 * line until Reset forgets the keys. The keys are state shared through static calls, so the
 * fixture resets them on both sides of each test.
 */
#include "engine/core/Report.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Report;

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override { Report::Reset(); }
    void TearDown() override { Report::Reset(); }
    LogCapture log;
};

TEST_F(ReportTest, EachKeyIsLoggedOnceUntilReset) {
    EXPECT_TRUE(Report::WarningOnce("tween: no field 'x'", "tween: no field '{}'", "x"));
    EXPECT_FALSE(Report::WarningOnce("tween: no field 'x'", "tween: no field '{}'", "x"));
    EXPECT_TRUE(Report::ErrorOnce("tween: no field 'y'", "tween: no field '{}'", "y"));
    EXPECT_EQ(log.Count("tween: no field 'x'"), 1);
    EXPECT_EQ(log.CountAtLevel(LogLevel::Error), 1);
    EXPECT_EQ(Report::count(), 2u);
    Report::Reset();
    EXPECT_FALSE(Report::Seen("tween: no field 'x'"));
    // The key decides, not the text: this key is accepted again, with another message, because
    // Reset forgot it.
    EXPECT_TRUE(Report::WarningOnce("tween: no field 'x'", "again"));
}

TEST_F(ReportTest, WhereIsWrittenBeforeTheMessageLeavingOutEmptyParts) {
    Report::Once(LogLevel::Warning, {"St01.json", "Ninja", "speed"}, "k1", "not a number");
    Report::Once(LogLevel::Warning, {"St01.json", "", "speed"}, "k2", "too large");
    EXPECT_TRUE(log.Contains("St01.json: Ninja: speed: not a number"));
    EXPECT_TRUE(log.Contains("St01.json: speed: too large"));
}

TEST_F(ReportTest, ScopedKeysAreTheirOwnAndNeverMeetPlainOnes) {
    using engine::ReportKey;
    // Joined without a boundary, "sprites Numbers" + "12", "sprites Numbers1" + "2" and the plain
    // "sprites Numbers12" would be one key. Five distinct keys are accepted here, and the repeat
    // adds nothing to the count.
    EXPECT_TRUE(Report::WarningOnce(ReportKey{"sprites Numbers", "12"}, "no 12 in Numbers"));
    EXPECT_FALSE(Report::WarningOnce(ReportKey{"sprites Numbers", "12"}, "no 12 in Numbers"));
    EXPECT_TRUE(Report::WarningOnce(ReportKey{"sprites Numbers", "1"}, "no 1 in Numbers"));
    EXPECT_TRUE(Report::WarningOnce(ReportKey{"sprites Numbers1", "2"}, "no 2 in Numbers1"));
    EXPECT_TRUE(Report::WarningOnce(ReportKey{"sprites Title", "12"}, "no 12 in Title"));
    EXPECT_TRUE(Report::WarningOnce("sprites Numbers12", "a plain key"));
    EXPECT_TRUE(Report::Seen(ReportKey{"sprites Numbers", "12"}));
    EXPECT_FALSE(Report::Seen(ReportKey{"sprites Numbers", "3"}));
    EXPECT_EQ(Report::count(), 5u);
}

int Checked(int v) {
    ENGINE_FAIL_IF(v < 0, "checked: a negative value", -1);
    return v * 2;
}
void CheckedVoid(bool bad, int& calls) {
    ENGINE_FAIL_IF(bad, "checked: bad");
    ++calls;
}

TEST_F(ReportTest, FailIfReturnsItsValueAndReportsOnce) {
    EXPECT_EQ(Checked(4), 8);
    EXPECT_EQ(Checked(-3), -1);
    // A second failure at the same check still returns -1, but the log count below stays at 1.
    EXPECT_EQ(Checked(-5), -1);
    int calls = 0;
    CheckedVoid(true, calls);
    CheckedVoid(false, calls);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count("checked: a negative value"), 1);
    EXPECT_EQ(log.Count("checked: bad"), 1);
}

}  // namespace
