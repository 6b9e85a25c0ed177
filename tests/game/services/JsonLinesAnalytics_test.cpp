// The analytics writer: one JSON line per event, strings escaped, in the file after a flush and
// after the writer goes.
#include "game/services/JsonLinesAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"

namespace edo::test {
namespace {

using engine::LogCapture;

// Reads the analytics file back with a JSON parser, one line at a time, and compares the events
// with those logged. An event broken over two lines or badly escaped makes the parse throw, so the
// reader itself checks the format. The file is read only after Flush() or after the writer is
// destroyed.
std::vector<nlohmann::json> Lines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    TempDir data;
    // 2027-01-02T04:05:06.789Z
    std::function<int64_t()> clock = [] { return int64_t{1798862706789}; };
};

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneLineWithItsFieldsAfterAFlush) {
    JsonLinesAnalytics a(data.str(), clock);
    a.LogEvent("Stage_01", "Clear_St01", "", 0);
    // The newline inside the action must be written as an escape, or this event would take up two
    // lines.
    a.LogEvent("Select", "say \"hi\"\n\\ tab\t", "日本語 ラベル", -42);
    a.Flush();
    const std::vector<nlohmann::json> lines = Lines(a.path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"category", "Stage_01"},
                                        {"action", "Clear_St01"},
                                        {"label", ""},
                                        {"value", 0},
                                        {"time", "2027-01-02T04:05:06.789Z"}}));
    EXPECT_EQ(lines[1]["action"], "say \"hi\"\n\\ tab\t");
    EXPECT_EQ(lines[1]["label"], "日本語 ラベル");
    EXPECT_EQ(lines[1]["value"], -42);
}

TEST_F(JsonLinesAnalyticsTest, EventsQueuedAtTheEndAreWrittenBeforeTheWriterGoesAndAppended) {
    {
        JsonLinesAnalytics a(data.str(), clock);
        // There is no Flush() here: the destructor alone must write out what is still queued.
        for (int i = 0; i < 200; ++i)
            a.LogEvent("c", "a", "l", i);
    }
    {
        JsonLinesAnalytics a(data.str(), clock);
        a.LogEvent("c", "second run", "", 0);
    }
    const auto lines = Lines((data.path() / "analytics.jsonl").string());
    ASSERT_EQ(lines.size(), 201u);
    EXPECT_EQ(lines[199]["value"], 199);
    EXPECT_EQ(lines[200]["action"], "second run");
}

TEST_F(JsonLinesAnalyticsTest, BytesThatAreNotUtf8AreReplacedRatherThanStoppingTheWriter) {
    JsonLinesAnalytics a(data.str(), clock);
    // By default nlohmann's dump() throws on a byte such as 0xff that is not valid UTF-8, which
    // would lose this event and perhaps the next.
    a.LogEvent("c", std::string("bad \xff byte"), "", 1);
    a.LogEvent("c", "next", "", 2);
    a.Flush();
    const auto lines = Lines(a.path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["action"], "next");
}

TEST_F(JsonLinesAnalyticsTest, AFolderItCannotWriteDropsEventsWithOneError) {
    // A plain file stands where a folder is needed, so the path below it cannot be created.
    data.Write("blocker", "a file");
    LogCapture log;
    {
        JsonLinesAnalytics a((data.path() / "blocker" / "data").string(), clock);
        a.LogEvent("c", "a", "", 0);
        a.LogEvent("c", "b", "", 0);
        a.Flush();
    }
    // Counted after the writer is gone, so errors logged while it closes are included: two events
    // and a flush give one error in all.
    int errors = 0;
    for (const auto& line : log.lines())
        errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace edo::test
