// The ease curves: their end points, values known from their math, their shapes, and their names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/tween/Tween.h"

namespace {

using engine::Ease;
using engine::EaseType;
using engine::LoopType;

// The loops below walk the types as integers from 0 to kEaseTypeCount - 1, so the enumerators have
// to be numbered without gaps. The name test ties each number to its row in kNamesInOrder, which
// makes a reordered enum fail there.
EaseType TypeAt(int i) {
    return static_cast<EaseType>(i);
}
// Returns a std::string rather than the engine's C string, so that a caller can append to it, as
// the trace in the known-values test does.
std::string Label(EaseType e) {
    return engine::EaseTypeName(e);
}

// Written out here rather than taken from the engine, so a misspelt name in it shows up.
constexpr const char* kNamesInOrder[] = {
    "easeInQuad",      "easeOutQuad",      "easeInOutQuad", "easeInCubic",    "easeOutCubic",
    "easeInOutCubic",  "easeInQuart",      "easeOutQuart",  "easeInOutQuart", "easeInQuint",
    "easeOutQuint",    "easeInOutQuint",   "easeInSine",    "easeOutSine",    "easeInOutSine",
    "easeInExpo",      "easeOutExpo",      "easeInOutExpo", "easeInCirc",     "easeOutCirc",
    "easeInOutCirc",   "linear",           "spring",        "easeInBounce",   "easeOutBounce",
    "easeInOutBounce", "easeInBack",       "easeOutBack",   "easeInOutBack",  "easeInElastic",
    "easeOutElastic",  "easeInOutElastic", "punch",
};
// The name test indexes this table up to kEaseTypeCount. Adding a type without its name here stops
// the build instead of reading past the end.
static_assert(std::size(kNamesInOrder) == engine::kEaseTypeCount);

// Compares with EXPECT_EQ on purpose: a tween has to land on the very float it was given, not on
// one rounded near it.
TEST(TweenEase, EveryTypeStartsAtStartAndEndsExactlyAtEnd) {
    // Values whose difference does not round back: start + (end - start) != end in floats.
    const float start = 0.1f, end = 0.7f;
    for (int i = 0; i < engine::kEaseTypeCount; ++i) {
        const EaseType e = TypeAt(i);
        SCOPED_TRACE(Label(e));
        EXPECT_EQ(Ease(e, start, end, 0.0f), start);
        // A punch is a kick that comes back, so its value at the end is the start value again.
        EXPECT_EQ(Ease(e, start, end, 1.0f), e == EaseType::punch ? start : end);
    }
}

// Just inside an end the value may be off by 0.002 of the range, here 0.016. The out-circle needs
// most of that: at t = 1e-6 it has already covered sqrt(1 - (1 - 1e-6)^2), about 0.0014. An
// exponential that begins at 2^-10 is about 0.001 off.
TEST(TweenEase, EveryTypeMeetsItsEndPointsWithoutAJump) {
    // The end points are exact by construction; a wrong constant in a curve shows up just inside.
    // Close enough to the ends for the circle curves, which meet them vertically.
    const float start = -2.0f, end = 6.0f, range = end - start;
    for (int i = 0; i < engine::kEaseTypeCount; ++i) {
        const EaseType e = TypeAt(i);
        SCOPED_TRACE(Label(e));
        const float last = e == EaseType::punch ? start : end;
        EXPECT_NEAR(Ease(e, start, end, 1e-6f), start, 0.002f * range);
        EXPECT_NEAR(Ease(e, start, end, 1.0f - 1e-6f), last, 0.002f * range);
    }
}

// One sample of one curve. The unit value is what the curve gives from 0 to 1; the test scales it
// to check another range.
struct Known {
    EaseType type;
    float t;
    float unit;  // from the curve's math, on a 0..1 range
};
const Known kKnown[] = {
    {EaseType::linear, 0.3f, 0.3f},
    {EaseType::easeInQuad, 0.5f, 0.25f},
    {EaseType::easeOutQuad, 0.5f, 0.75f},
    {EaseType::easeInOutQuad, 0.25f, 0.125f},
    {EaseType::easeInOutQuad, 0.75f, 0.875f},
    {EaseType::easeInCubic, 0.5f, 0.125f},
    {EaseType::easeOutCubic, 0.5f, 0.875f},
    {EaseType::easeInOutCubic, 0.25f, 0.0625f},
    {EaseType::easeInQuart, 0.5f, 0.0625f},
    {EaseType::easeOutQuart, 0.5f, 0.9375f},
    {EaseType::easeInOutQuart, 0.25f, 0.03125f},
    {EaseType::easeInQuint, 0.5f, 0.03125f},
    {EaseType::easeOutQuint, 0.5f, 0.96875f},
    {EaseType::easeInOutQuint, 0.25f, 0.015625f},
    {EaseType::easeInSine, 0.5f, 0.29289322f},  // 1 - cos 45°
    {EaseType::easeOutSine, 0.5f, 0.70710678f},
    {EaseType::easeInOutSine, 0.25f, 0.14644661f},
    {EaseType::easeInExpo, 0.5f, 0.03125f},  // 2^-5
    {EaseType::easeOutExpo, 0.5f, 0.96875f},
    {EaseType::easeInOutExpo, 0.25f, 0.015625f},
    {EaseType::easeInCirc, 0.5f, 0.13397460f},  // 1 - √0.75
    {EaseType::easeOutCirc, 0.5f, 0.86602540f},
    {EaseType::easeInOutCirc, 0.25f, 0.06698730f},
    {EaseType::easeOutBounce, 1.0f / 2.75f, 1.0f},  // the first landing
    {EaseType::easeOutBounce, 0.5f, 0.765625f},
    {EaseType::easeOutBounce, 0.8f, 0.94f},
    {EaseType::easeOutBounce, 0.95f, 0.98453125f},  // on the last, lowest arc
    {EaseType::easeInBounce, 0.5f, 0.234375f},
    {EaseType::easeInOutBounce, 0.25f, 0.1171875f},
    {EaseType::easeInBack, 0.5f, -0.0876975f},
    {EaseType::easeOutBack, 0.5f, 1.0876975f},
    {EaseType::easeInOutBack, 0.25f, -0.0996818f},
    {EaseType::easeInElastic, 0.5f, -0.015625f},
    {EaseType::easeOutElastic, 0.5f, 1.015625f},
    {EaseType::easeInOutElastic, 0.25f, 0.0119694f},
};

// The second range is 4 wide, so its tolerance is four times the first. For easeInQuad at 0.5 the
// unit 0.25 becomes 10 - 4 * 0.25 = 9.
TEST(TweenEase, MatchesValuesKnownFromTheMath) {
    for (const Known& k : kKnown) {
        // Several types have more than one row, so the trace needs t as well as the name to tell
        // which one failed.
        SCOPED_TRACE(Label(k.type) + " at " + std::to_string(k.t));
        EXPECT_NEAR(Ease(k.type, 0.0f, 1.0f, k.t), k.unit, 1e-5f);
        // The same shape stretched over another range, running downward.
        EXPECT_NEAR(Ease(k.type, 10.0f, 6.0f, k.t), 10.0f - 4.0f * k.unit, 4e-5f);
    }
}

// The three variants of one curve, which the symmetry test checks against each other.
struct Family {
    EaseType in, out, inOut;
    bool inOutIsInAtDoubleSpeed;  // back and elastic use their own constants for the in-out curve
};
// Linear, spring and punch come in a single form and so have no row.
const Family kFamilies[] = {
    {EaseType::easeInQuad, EaseType::easeOutQuad, EaseType::easeInOutQuad, true},
    {EaseType::easeInCubic, EaseType::easeOutCubic, EaseType::easeInOutCubic, true},
    {EaseType::easeInQuart, EaseType::easeOutQuart, EaseType::easeInOutQuart, true},
    {EaseType::easeInQuint, EaseType::easeOutQuint, EaseType::easeInOutQuint, true},
    {EaseType::easeInSine, EaseType::easeOutSine, EaseType::easeInOutSine, true},
    {EaseType::easeInExpo, EaseType::easeOutExpo, EaseType::easeInOutExpo, true},
    {EaseType::easeInCirc, EaseType::easeOutCirc, EaseType::easeInOutCirc, true},
    {EaseType::easeInBounce, EaseType::easeOutBounce, EaseType::easeInOutBounce, true},
    {EaseType::easeInBack, EaseType::easeOutBack, EaseType::easeInOutBack, false},
    {EaseType::easeInElastic, EaseType::easeOutElastic, EaseType::easeInOutElastic, false},
};

// An out curve is its in curve turned by half a turn: out(t) = 1 - in(1 - t). An in-out curve is
// its own image under the same turn.
TEST(TweenEase, OutCurvesMirrorInCurvesAndInOutCurvesAreSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(Label(f.in));
        // The samples are 0.05, 0.15 and so on to 0.95. They straddle 0.5, where the halves of an
        // in-out curve meet, so that point gets its own check after the loop.
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            EXPECT_NEAR(Ease(f.out, 0, 1, t), 1.0f - Ease(f.in, 0, 1, 1.0f - t), 1e-5f) << t;
            EXPECT_NEAR(Ease(f.inOut, 0, 1, t), 1.0f - Ease(f.inOut, 0, 1, 1.0f - t), 1e-5f) << t;
            // The first half of the in-out curve is the in curve at half the height and twice the
            // speed: for the quad at 0.25, 0.5 * 0.5^2 = 0.125. Beyond 0.5 the doubled t would
            // leave the range; the symmetry check above covers that half.
            if (f.inOutIsInAtDoubleSpeed && t < 0.5f) {
                EXPECT_NEAR(Ease(f.inOut, 0, 1, t), 0.5f * Ease(f.in, 0, 1, 2.0f * t), 1e-5f) << t;
            }
        }
        EXPECT_NEAR(Ease(f.inOut, 0, 1, 0.5f), 0.5f, 1e-5f);
    }
}

// Samples 1001 points, both ends included. A curve that does not dip gives 0, its value at the
// start.
float Lowest(EaseType e) {
    float v = 1.0f;
    for (int i = 0; i <= 1000; ++i)
        v = std::min(v, Ease(e, 0, 1, i / 1000.0f));
    return v;
}
float Highest(EaseType e) {
    float v = 0.0f;
    for (int i = 0; i <= 1000; ++i)
        v = std::max(v, Ease(e, 0, 1, i / 1000.0f));
    return v;
}

// Both directions are checked: a type listed as overshooting has to do so, and one that is not
// listed must not.
TEST(TweenEase, OvershootingTypesLeaveTheRangeAndTheOthersStayInIt) {
    struct Shape {
        EaseType type;
        bool under, over;  // dips below the start, rises past the end
    };
    const Shape kShapes[] = {
        {EaseType::spring, false, true},          {EaseType::easeInBack, true, false},
        {EaseType::easeOutBack, false, true},     {EaseType::easeInOutBack, true, true},
        {EaseType::easeInElastic, true, false},   {EaseType::easeOutElastic, false, true},
        {EaseType::easeInOutElastic, true, true}, {EaseType::punch, true, true},
    };
    for (int i = 0; i < engine::kEaseTypeCount; ++i) {
        const EaseType e = TypeAt(i);
        SCOPED_TRACE(Label(e));
        // A type without a row in kShapes keeps these values, so it is expected to stay in the
        // range.
        bool under = false, over = false;
        for (const Shape& s : kShapes)
            if (s.type == e) under = s.under, over = s.over;
        // The margin of 0.001 keeps rounding at the ends from counting as an overshoot.
        EXPECT_EQ(Lowest(e) < -1e-3f, under);
        EXPECT_EQ(Highest(e) > 1.0f + 1e-3f, over);
    }
}

// The shape test above also wants the punch to pass 1.001, so together they hold its peak between
// 1.001 and 1.05.
TEST(TweenEase, PunchKicksOutToAboutTheEndAndSettlesBackOnTheStart) {
    EXPECT_NEAR(Highest(EaseType::punch), 1.0f, 0.05f);
    // It keeps swinging: back past the start before it rests.
    EXPECT_LT(Lowest(EaseType::punch), -0.1f);
}

TEST(TweenEase, ParsesEveryEaseNameExactly) {
    for (int i = 0; i < engine::kEaseTypeCount; ++i) {
        SCOPED_TRACE(kNamesInOrder[i]);
        EaseType out = EaseType::linear;
        ASSERT_TRUE(engine::ParseEaseType(kNamesInOrder[i], out));
        EXPECT_EQ(out, TypeAt(i));
        EXPECT_STREQ(engine::EaseTypeName(out), kNamesInOrder[i]);
    }
    // Names match whole and by case: no trimming of blanks, no prefixes.
    for (const char* wrong : {"", "EaseInQuad", "easeinquad", "easeInQuad ", "easeIn", "Linear"}) {
        SCOPED_TRACE(wrong);
        EaseType out = EaseType::spring;
        EXPECT_FALSE(engine::ParseEaseType(wrong, out));
        // A failed parse has to leave the caller's value alone, so that a default set beforehand
        // survives a bad name.
        EXPECT_EQ(out, EaseType::spring);
    }
}

TEST(TweenEase, ParsesEveryLoopNameExactly) {
    struct Row {
        const char* name;
        LoopType type;
    };
    for (const Row& r : {Row{"none", LoopType::none}, Row{"loop", LoopType::loop},
                         Row{"pingPong", LoopType::pingPong}}) {
        LoopType out = LoopType::pingPong;
        // The value before the call must differ from the one expected, or a parser that returned
        // true without writing would pass.
        if (r.type == LoopType::pingPong) out = LoopType::none;
        ASSERT_TRUE(engine::ParseLoopType(r.name, out)) << r.name;
        EXPECT_EQ(out, r.type) << r.name;
    }
    for (const char* wrong : {"", "pingpong", "PingPong", "Loop", "once"}) {
        LoopType out = LoopType::loop;
        EXPECT_FALSE(engine::ParseLoopType(wrong, out)) << wrong;
        EXPECT_EQ(out, LoopType::loop) << wrong;
    }
}

}  // namespace
