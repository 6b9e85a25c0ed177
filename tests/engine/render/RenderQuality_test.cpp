// The render quality levels: their names, the step from one to the next, the 3D view's size per
// window and level, and the shadow distance each level lets through.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"

namespace {

using engine::RenderQuality;
using Level = RenderQuality::Level;

TEST(RenderQualityTest, OnlyTheExactNamesAreLevels) {
    struct Case {
        const char* text;
        std::optional<Level> level;
    };
    // Matching is exact: a capital, a trailing space, a shortened name or a number gives nullopt
    // instead of a nearest level.
    const std::vector<Case> cases = {
        {"low", Level::Low},    {"medium", Level::Medium}, {"high", Level::High},
        {"", std::nullopt},     {"High", std::nullopt},    {"ultra", std::nullopt},
        {"low ", std::nullopt}, {"med", std::nullopt},     {"2", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RenderQuality::Parse(c.text), c.level);
    }
    // Name and Parse must stay inverses, so a level written out by name reads back as itself.
    for (Level l : {Level::Low, Level::Medium, Level::High})
        EXPECT_EQ(RenderQuality::Parse(RenderQuality::Name(l)), l);
}

// Low maps to itself, so a caller can step down repeatedly without checking for the last level.
TEST(RenderQualityTest, EachStepGoesOneLevelDownAndStopsAtLow) {
    EXPECT_EQ(RenderQuality::Lower(Level::High), Level::Medium);
    EXPECT_EQ(RenderQuality::Lower(Level::Medium), Level::Low);
    EXPECT_EQ(RenderQuality::Lower(Level::Low), Level::Low);
}

TEST(RenderQualityTest, TheViewSizeScalesEachSideWithinOnePixelAndTheWindow) {
    struct Case {
        int window;
        float scale;
        int view;
    };
    // Half of 241 is 120.5 and gives 121, while 3 at 0.01 gives 1: a window with any size never
    // gets an empty view. A window of zero or less gives 0. A scale above 1 is held to the
    // window's size, and a scale of zero, below zero or NaN counts as full size.
    const std::vector<Case> cases = {
        {1280, 1.0f, 1280}, {1280, 0.75f, 960}, {1280, 0.5f, 640},
        {720, 0.5f, 360},   {2400, 0.5f, 1200}, {1080, 0.75f, 810},
        {241, 0.5f, 121},   {1, 0.5f, 1},       {3, 0.01f, 1},
        {0, 0.5f, 0},       {-5, 0.5f, 0},      {100, 2.0f, 100},
        {100, 0.0f, 100},   {100, -1.0f, 100},  {100, std::nanf(""), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window) + " at " + std::to_string(c.scale));
        EXPECT_EQ(RenderQuality::ScaledSize(c.window, c.scale), c.view);
    }
}

TEST(RenderQualityTest, HighLooksAsTheStagesWereMadeAndLowerLevelsSpendLess) {
    const RenderQuality::Values high = RenderQuality::ValuesOf(Level::High);
    EXPECT_EQ(high.renderScale, 1.0f);
    EXPECT_EQ(high.farFactor, 1.0f);
    // A limit this large leaves a scene's own shadow distance, such as the 30 used below,
    // unchanged at high.
    EXPECT_GE(high.shadowDistance, 1e6f);
    const RenderQuality::Values medium = RenderQuality::ValuesOf(Level::Medium);
    const RenderQuality::Values low = RenderQuality::ValuesOf(Level::Low);
    // Medium draws at full size: scaled, the view's scale-up cost more than its pixels saved.
    EXPECT_EQ(medium.renderScale, high.renderScale);
    // From here the checks fix the order of the levels, not their exact numbers, so the values can
    // be tuned as long as each lower level stays strictly below the one above.
    EXPECT_LT(medium.farFactor, high.farFactor);
    EXPECT_LT(medium.shadowDistance, high.shadowDistance);
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_GT(low.renderScale, 0.0f);
    EXPECT_LT(low.farFactor, medium.farFactor);
    EXPECT_LT(low.shadowDistance, medium.shadowDistance);
}

class RenderQualityShadowTest : public edo::test::EngineTest {};

TEST_F(RenderQualityShadowTest, TheShadowDistanceIsTheScenesWithinTheLevelsLimit) {
    struct Case {
        const char* what;
        float scene;
        Level level;
        float inForce;
    };
    // The result is the smaller of the scene's distance and the level's limit. A scene at 30 shows
    // the limits themselves, 15 at medium and 8 at low; a scene at 5 keeps its 5 at low, since a
    // level never lengthens the distance.
    const std::vector<Case> cases = {
        {"a stage at high", 30.0f, Level::High, 30.0f},
        {"a stage at medium", 30.0f, Level::Medium, 15.0f},
        {"a stage at low", 30.0f, Level::Low, 8.0f},
        {"the title's shorter one at medium", 15.0f, Level::Medium, 15.0f},
        {"a short one at low", 5.0f, Level::Low, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RenderSettings::SetShadowDistance(c.scene);
        // Set after the scene's distance, so a level change must take effect without the scene
        // setting its distance again.
        RenderQuality::SetLevel(c.level);
        EXPECT_FLOAT_EQ(engine::RenderSettings::shadowDistance(), c.inForce);
    }
}

TEST_F(RenderQualityShadowTest, AnEngineStartsAtTheDefaultLevel) {
    // Moves the level off high first; otherwise the check below would pass even if making an
    // engine left the level alone.
    RenderQuality::SetLevel(Level::Low);
    MakeEngine(EDO_FIXTURES_DIR);
    EXPECT_EQ(RenderQuality::level(), Level::High);
}

}  // namespace
