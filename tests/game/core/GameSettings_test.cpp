// The settings file beside the save files: what is written is read back, the command line's level
// wins and is remembered, and a missing or damaged file gives the defaults (a damaged one with one
// log line naming it) without being rewritten until the next save.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/RenderQuality.h"
#include "game/core/GameSettings.h"

namespace edo {
namespace {

using Level = engine::RenderQuality::Level;

// Each test gets its own temporary folder, so no settings file carries over from one test to the
// next.
class GameSettingsTest : public test::EngineTest {
protected:
    // Gives the raw text of the file on disk, so the tests can check what was written or left
    // alone without going through Load.
    std::string Text() const {
        const std::vector<uint8_t> b = dir.ReadBytes(GameSettings::kFileName);
        return {b.begin(), b.end()};
    }
    test::TempDir dir;
};

TEST_F(GameSettingsTest, EachLevelSavedIsTheLevelLoaded) {
    // Every round overwrites the same file. Low and Medium prove the reading, since High is also
    // what Load returns when it finds nothing usable.
    for (Level l : {Level::Low, Level::Medium, Level::High}) {
        GameSettings s;
        s.quality = l;
        ASSERT_TRUE(s.Save(dir.str()));
        EXPECT_EQ(GameSettings::Load(dir.str()).quality, l);
    }
    // High was saved last, so the whole file is known here. The exact layout is pinned, down to
    // the line break at the end.
    EXPECT_EQ(Text(), "{\n  \"version\": 1,\n  \"quality\": \"high\"\n}\n");
}

TEST_F(GameSettingsTest, SavingMakesAMissingDataFolder) {
    GameSettings s;
    // Medium is not the default, so a save that never reached the nested folder would show up as
    // High.
    s.quality = Level::Medium;
    const std::string nested = (dir.path() / "a" / "b").string();
    ASSERT_TRUE(s.Save(nested));
    EXPECT_EQ(GameSettings::Load(nested).quality, Level::Medium);
}

TEST_F(GameSettingsTest, AMissingFileGivesTheDefaultsWithoutAWord) {
    // The capture must exist before Load runs, or a warning from it would go unnoticed.
    engine::LogCapture log;
    EXPECT_EQ(GameSettings::Load(dir.str()).quality, Level::High);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / GameSettings::kFileName));
}

TEST_F(GameSettingsTest, ADamagedFileGivesTheDefaultsAndOneLineNamingIt) {
    struct Case {
        const char* what;
        std::string text;
    };
    // Most texts hold "low", so a file accepted by mistake loads as Low and not as the expected
    // High. The binary text needs its explicit length because it starts with a zero byte, which
    // would otherwise end the string at once. The spaces in the last case are legal JSON, so only
    // its size can make it fail.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut short", R"({"version": 1, "quality": "lo)"},
        {"not JSON", "quality=low"},
        {"binary", std::string("\x00\xff\x13{", 4)},
        {"an array", R"(["low"])"},
        {"a bare text", R"("low")"},
        {"null", "null"},
        {"no version", R"({"quality": "low"})"},
        {"version as text", R"({"version": "1", "quality": "low"})"},
        {"version not whole", R"({"version": 1.5, "quality": "low"})"},
        {"version 0", R"({"version": 0, "quality": "low"})"},
        {"a later version", R"({"version": 2, "quality": "low"})"},
        {"a huge version", R"({"version": 99999999999999999999, "quality": "low"})"},
        {"quality as number", R"({"version": 1, "quality": 0})"},
        {"quality as list", R"({"version": 1, "quality": ["low"]})"},
        {"unknown level", R"({"version": 1, "quality": "ultra"})"},
        {"level in capitals", R"({"version": 1, "quality": "Low"})"},
        {"level with a space", R"({"version": 1, "quality": "low "})"},
        {"too large", R"({"version": 1, "quality": "low")" + std::string(70000, ' ') + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write(GameSettings::kFileName, c.text);
        // A new capture for each case keeps the count below to the lines of this one Load.
        engine::LogCapture log;
        EXPECT_EQ(GameSettings::Load(dir.str()).quality, Level::High);
        const auto lines = log.lines();
        int named = 0;
        for (const auto& line : lines)
            if (line.level >= engine::LogLevel::Warning) {
                ++named;
                EXPECT_NE(line.text.find("settings.json"), std::string::npos) << line.text;
            }
        EXPECT_EQ(named, 1);
        EXPECT_EQ(Text(), c.text) << "left as it was until the next save";
        GameSettings parsed;
        // Parse is handed a value that differs from the defaults, which shows that a failed parse
        // resets it and does not just leave it untouched.
        parsed.quality = Level::Low;
        std::string error;
        EXPECT_FALSE(GameSettings::Parse(dir.ReadBytes(GameSettings::kFileName), parsed, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(parsed.quality, Level::High) << "the defaults, not what was there before";
    }
}

TEST_F(GameSettingsTest, KeysOfALaterGameAreIgnoredAndAMissingLevelIsTheDefault) {
    dir.Write(GameSettings::kFileName, R"({"version": 1, "quality": "low", "vibration": true})");
    engine::LogCapture log;
    EXPECT_EQ(GameSettings::Load(dir.str()).quality, Level::Low);
    // Replaces the first file, so the High below comes from the missing key and not from anything
    // remembered of Low.
    dir.Write(GameSettings::kFileName, R"({"version": 1})");
    EXPECT_EQ(GameSettings::Load(dir.str()).quality, Level::High);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 0);
}

TEST_F(GameSettingsTest, TheCommandLineWinsAndIsRememberedForTheNextRun) {
    struct Step {
        const char* what;
        std::optional<Level> chosen;
        Level expected;
    };
    // The steps share one folder and depend on their order: a step without a choice must return
    // what the step before it left in the file.
    const std::vector<Step> steps = {
        {"first run, nothing chosen", std::nullopt, Level::High},
        {"chosen low", Level::Low, Level::Low},
        {"next run remembers low", std::nullopt, Level::Low},
        {"chosen medium over the file's low", Level::Medium, Level::Medium},
        {"and remembered", std::nullopt, Level::Medium},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Puts the global level back to High, so that a Low or Medium found afterwards was set by
        // this step's StartQuality call.
        engine::RenderQuality::SetLevel(Level::High);
        EXPECT_EQ(GameSettings::StartQuality(dir.str(), s.chosen), s.expected);
        EXPECT_EQ(engine::RenderQuality::level(), s.expected) << "set in force";
    }
    EXPECT_NE(Text().find("\"medium\""), std::string::npos);
}

TEST_F(GameSettingsTest, ADamagedFileIsWrittenWholeAgainByTheNextChoice) {
    dir.Write(GameSettings::kFileName, "{\"version\": 1, \"quality\": ");
    EXPECT_EQ(GameSettings::StartQuality(dir.str(), std::nullopt), Level::High);
    EXPECT_EQ(Text(), "{\"version\": 1, \"quality\": ") << "no save without a choice";
    EXPECT_EQ(GameSettings::StartQuality(dir.str(), Level::Low), Level::Low);
    // Starts only after the damaged file has been read, so the warning from that read is not
    // counted against the repaired file.
    engine::LogCapture log;
    EXPECT_EQ(GameSettings::Load(dir.str()).quality, Level::Low);
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace edo
