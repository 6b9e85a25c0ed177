// Digit-sprite counters: which sprite each position shows and which positions are hidden.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/interface/GameLimitNumbers.h"
#include "game/interface/NumberCounter.h"

namespace {

using edo::NumberCounter;

// Builds counters from plain digit sprites, gives them numbers and reads the row back as a string,
// so that alignment, hiding and counting up can be compared at a glance. Position 0 is the
// leftmost. A number has to be set before Shown is called, because it reads the last character of
// each visible sprite's name. The limit display's tests further down build on the same helpers.
class NumberCounterTest : public edo::test::EngineTest {
protected:
    NumberCounter* Make(int positions, NumberCounter::Type align) {
        auto* go = world().CreateGameObject("counter");
        go->SetActive(false);  // fields are set before it awakes, as a scene would
        auto* c = go->AddComponent<NumberCounter>();
        c->baseSpriteName = "num_";
        c->align = align;
        for (int i = 0; i < positions; ++i) {
            auto* d = world().CreateGameObject("digit" + std::to_string(i));
            // Each digit is a child of the counter's object, while the counter itself reaches it
            // through the numbers list, whose order is the order on screen.
            d->transform().SetParent(&go->transform());
            c->numbers.emplace_back(d->AddComponent<engine::Sprite>());
        }
        go->SetActive(true);
        return c;
    }
    // Digits as a string, '_' for a hidden position: "_105".
    static std::string Shown(const NumberCounter& c) {
        std::string s;
        for (auto& r : c.numbers) {
            const std::string& n = r->currentSpriteName();
            // The hidden test comes first, so a position that is hidden and has no sprite name yet
            // is never asked for its last character.
            if (!r->visible)
                s += '_';
            else if (n.ends_with("mugen"))
                s += '~';
            else
                s += n.back();
        }
        return s;
    }
};

TEST_F(NumberCounterTest, ShowsNumbersByAlignment) {
    struct Case {
        NumberCounter::Type align;
        int positions, value;
        const char* shown;
    };
    using T = NumberCounter::Type;
    // Right alignment hides leading zeros but keeps the last digit, so 0 still shows one; zeros
    // inside a number, as in 1005, stay. Left alignment moves the digits to the front and hides
    // the rest, keeping the closing zero of 40. Num behaves like right alignment.
    const Case cases[] = {
        {T::RightAligned, 4, 105, "_105"},
        {T::ZeroAligned, 4, 105, "0105"},
        {T::LeftAligned, 4, 105, "105_"},
        {T::RightAligned, 4, 0, "___0"},
        {T::LeftAligned, 4, 0, "0___"},
        {T::ZeroAligned, 4, 0, "0000"},
        {T::RightAligned, 4, 1005, "1005"},
        {T::RightAligned, 4, 9999, "9999"},
        {T::RightAligned, 4, 1, "___1"},
        {T::LeftAligned, 4, 9999, "9999"},
        {T::LeftAligned, 4, 40, "40__"},
        {T::Num, 4, 105, "_105"},
        {T::RightAligned, 1, 7, "7"},
        {T::RightAligned, 2, 99, "99"},
        // Wider than the row (or negative): the nearest value the row can show.
        {T::RightAligned, 4, 123456, "9999"},
        {T::LeftAligned, 2, 250, "99"},
        {T::RightAligned, 3, -5, "__0"},
    };
    for (const Case& c : cases) {
        // A fresh counter for each row, so no sprite or hidden position is carried over from the
        // row before.
        NumberCounter* n = Make(c.positions, c.align);
        n->SetNum(c.value);
        EXPECT_EQ(Shown(*n), c.shown) << static_cast<int>(c.align) << " " << c.value;
    }
}

TEST_F(NumberCounterTest, DivisionBaseFollowsThePositions) {
    // The base is the place value of the leftmost digit, ten to the power of positions less one:
    // four positions give 1000, and 1005 / 1000 yields the leading 1.
    EXPECT_EQ(Make(1, NumberCounter::Type::RightAligned)->DivisionBase(), 1);
    EXPECT_EQ(Make(4, NumberCounter::Type::RightAligned)->DivisionBase(), 1000);
}

TEST_F(NumberCounterTest, SetActiveKeepsLeadingZerosHidden) {
    NumberCounter* n = Make(3, NumberCounter::Type::RightAligned);
    n->SetNum(7);
    n->SetActive(false);
    EXPECT_EQ(Shown(*n), "___");
    // Switching back on must restore just the digits the number needs. Making all the positions
    // visible would give "007" here, which is right for the zero-aligned counter below but not for
    // this one.
    n->SetActive(true);
    EXPECT_EQ(Shown(*n), "__7");

    NumberCounter* left = Make(3, NumberCounter::Type::LeftAligned);
    left->SetNum(7);
    left->SetActive(false);
    EXPECT_EQ(Shown(*left), "7__") << "left-aligned counters ignore SetActive";

    NumberCounter* zero = Make(3, NumberCounter::Type::ZeroAligned);
    zero->SetNum(7);
    zero->SetActive(true);
    EXPECT_EQ(Shown(*zero), "007");
}

TEST_F(NumberCounterTest, InfinityShowsOnlyTheFirstPosition) {
    NumberCounter* n = Make(3, NumberCounter::Type::RightAligned);
    // 42 leaves the first position hidden, so SetInfinity has to show it again as well as hide the
    // two digits.
    n->SetNum(42);
    n->SetInfinity();
    EXPECT_EQ(Shown(*n), "~__");
    EXPECT_EQ(n->numbers[0]->currentSpriteName(), "num_mugen");
}

TEST_F(NumberCounterTest, ANewBaseNameChangesTheDigitSprites) {
    NumberCounter* n = Make(2, NumberCounter::Type::RightAligned);
    n->SetNum(12);
    n->SetBaseSpriteName("gold_");
    // 34 shares no digit with 12, so both positions have to take a new sprite and both show
    // whether the new base name is used.
    n->SetNum(34);
    EXPECT_EQ(n->numbers[0]->currentSpriteName(), "gold_3");
    EXPECT_EQ(n->numbers[1]->currentSpriteName(), "gold_4");
}

TEST_F(NumberCounterTest, ACountUpRisesFromZeroInRealTimeAndEndsOnTheValue) {
    NumberCounter* n = Make(4, NumberCounter::Type::RightAligned);
    // Set before SetNum, which is where a count-up begins.
    n->countUpTime = 1.0f;
    engine::Time::SetTimeScale(0.0f);  // the results count while the game is paused too
    n->SetNum(176);
    EXPECT_EQ(Shown(*n), "___0") << "from zero";
    EXPECT_TRUE(n->IsCounting());
    int last = 0;
    // Nine frames of 0.1 seconds make 0.9, just short of the one-second count, so the value must
    // still lie between 0 and 176 afterwards.
    for (int frame = 0; frame < 9; ++frame) {
        Frames(1, 0.1f);
        EXPECT_GE(n->DispNum(), last) << "never falls back";
        last = n->DispNum();
    }
    EXPECT_GT(last, 0);
    EXPECT_LT(last, 176);
    // Two more frames bring the time to 1.1 seconds, past the end even if the added tenths round
    // slightly low.
    Frames(2, 0.1f);
    EXPECT_FALSE(n->IsCounting());
    EXPECT_EQ(Shown(*n), "_176");
    n->SetNum(0);
    EXPECT_EQ(Shown(*n), "___0") << "zero has nothing to count";
    EXPECT_FALSE(n->IsCounting());
}

// The limit display: two counters under one title, picked by the stage's limit type.
class GameLimitNumbersTest : public NumberCounterTest {
protected:
    // The two counters get the shapes their values need: four zero-aligned positions for minutes
    // and seconds, two right-aligned ones for strokes. Make comes from the base fixture, whose
    // SetUp therefore runs first.
    void SetUp() override {
        NumberCounterTest::SetUp();
        auto* go = world().CreateGameObject("limit");
        limit = go->AddComponent<edo::GameLimitNumbers>();
        limit->titleSprite = engine::Ref<engine::Sprite>(
            world().CreateGameObject("title")->AddComponent<engine::Sprite>());
        limit->timeTitleSpriteName = "limit_time";
        limit->strokeTitleSpriteName = "limit_stroke";
        limit->timeNumbers = engine::Ref<NumberCounter>(Make(4, NumberCounter::Type::ZeroAligned));
        limit->strokeNumbers =
            engine::Ref<NumberCounter>(Make(2, NumberCounter::Type::RightAligned));
        comma = world().CreateGameObject("comma");
        // Hidden at the start, so the time limit test can tell that SetLimitType switched it on.
        comma->SetActive(false);
        limit->timeComma = engine::Ref<engine::GameObject>(comma);
    }
    edo::GameLimitNumbers* limit = nullptr;
    engine::GameObject* comma = nullptr;
};

TEST_F(GameLimitNumbersTest, TimesShowAsMinutesAndSeconds) {
    struct Case {
        float time, limit;  // limit < 0: SetTime, else SetClearTime
        const char* shown;
    };
    // The first two digits are minutes and the last two seconds, with fractions dropped: 125.5 is
    // 2 minutes 5, shown as "0205", and 59.99 stays at "0059". SetClearTime shows the time left
    // plus one second: 60 - 50 + 1 = 11, and 90 - 0 + 1 = 91, which is 1 minute 31.
    const Case cases[] = {
        {125.5f, -1, "0205"}, {0, -1, "0000"},  {59.99f, -1, "0059"},
        {600, -1, "1000"},    {50, 60, "0011"}, {0, 90, "0131"},
    };
    for (const Case& c : cases) {
        // A negative limit is just the table's mark for the plain time call; it is not passed on.
        if (c.limit < 0)
            limit->SetTime(c.time);
        else
            limit->SetClearTime(c.time, c.limit);
        EXPECT_EQ(Shown(*limit->timeNumbers.Get()), c.shown) << c.time << " of " << c.limit;
    }
}

TEST_F(GameLimitNumbersTest, TheLimitTypeChoosesTitleAndCounter) {
    limit->SetLimitType(edo::StageFlowBase::LimitType::Time);
    EXPECT_EQ(limit->titleSprite->currentSpriteName(), "limit_time");
    EXPECT_TRUE(comma->activeSelf());

    // The same display is switched from time to strokes, so the title has to be replaced and not
    // merely set once.
    limit->SetLimitType(edo::StageFlowBase::LimitType::Stroke);
    limit->SetStroke(7);
    EXPECT_EQ(limit->titleSprite->currentSpriteName(), "limit_stroke");
    EXPECT_EQ(Shown(*limit->strokeNumbers.Get()), "_7");

    // Comes last because an unlimited stage switches off the display's whole object, not just its
    // title or counters.
    limit->SetLimitType(edo::StageFlowBase::LimitType::Unlimited);
    EXPECT_FALSE(limit->gameObject()->activeSelf());
}

}  // namespace
