/*
 * Turns a number into sprite names and visibility for a row of digits. SetNum either draws at once
 * or starts a count-up that Update advances, and both end in Show, which clamps the value and
 * splits it from the highest position down. The division base, ten to the power of the row length
 * less one, drives that split.
 */
#include "game/interface/NumberCounter.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace edo {

void NumberCounter::Reflect(engine::TypeBuilder<NumberCounter>& b) {
    b.Field("baseSpriteName", &NumberCounter::baseSpriteName)
        .Field("numbers", &NumberCounter::numbers)
        .Field("align", &NumberCounter::align)
        .Field("countUpTime", &NumberCounter::countUpTime);
}

void NumberCounter::Awake() {
    ComputeDivisionBase();
}

// Three positions give 100. The check before multiplying stops at 1000000000, the largest power of
// ten an int holds, however long the row is.
void NumberCounter::ComputeDivisionBase() {
    mDivisionBase = 1;
    for (size_t i = 1; i < numbers.size(); ++i) {
        if (mDivisionBase > std::numeric_limits<int>::max() / 10) break;
        mDivisionBase *= 10;
    }
}

int NumberCounter::MaxShown() const {
    if (numbers.empty()) return 0;
    int d = mDivisionBase > 0 ? mDivisionBase : 1;
    return d > std::numeric_limits<int>::max() / 10 ? std::numeric_limits<int>::max() : d * 10 - 1;
}

void NumberCounter::SetBaseSpriteName(const std::string& name) {
    baseSpriteName = name;
    mDigitNamesBuilt = false;
}

void NumberCounter::RefreshDigitNames() {
    // The name is compared as well as the flag because baseSpriteName is public and can change
    // without SetBaseSpriteName.
    if (mDigitNamesBuilt && mDigitNamesBase == baseSpriteName) return;
    for (int k = 0; k < 10; ++k)
        mDigitNames[static_cast<size_t>(k)] = baseSpriteName + static_cast<char>('0' + k);
    mDigitNamesBase = baseSpriteName;
    mDigitNamesBuilt = true;
}

void NumberCounter::SetPosition(size_t i, int digit) {
    if (engine::Sprite* s = numbers[i].Get()) s->SetSprite(mDigitNames[static_cast<size_t>(digit)]);
}

void NumberCounter::ShowPosition(size_t i, bool shown) {
    if (engine::Sprite* s = numbers[i].Get()) s->visible = shown;
}

void NumberCounter::SetNum(int num) {
    mTarget = num;
    // Zero and negative numbers have nothing to count up to and are drawn at once. Each call
    // restarts the count from 0.
    mCounting = countUpTime > 0.0f && num > 0;
    mCountElapsed = 0.0f;
    Show(mCounting ? 0 : num);
}

void NumberCounter::Update() {
    if (!mCounting) return;
    // Unscaled time keeps the count running while the game's time scale is 0.
    mCountElapsed += engine::Time::unscaledDeltaTime();
    if (mCountElapsed >= countUpTime) {
        mCounting = false;
        Show(mTarget);
        return;
    }
    // Eases out, so the last digits settle slowly enough to read.
    const float t = mCountElapsed / countUpTime;
    // Halfway through the time, eased is 1 - 0.5 * 0.5 = 0.75, so a target of 200 already shows
    // 150.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    const int shown = static_cast<int>(static_cast<float>(mTarget) * eased);
    if (shown != mDispNum) Show(shown);
}

void NumberCounter::Show(int num) {
    // Lets a number be set before Awake has run.
    if (mDivisionBase == 0) ComputeDivisionBase();
    RefreshDigitNames();
    // Negative values and values wider than the row are not shown by the game's callers; show
    // the nearest value the positions can hold rather than digits that have no sprite.
    num = std::clamp(num, 0, MaxShown());
    mDispNum = num;
    int d = mDivisionBase;
    int r = num;
    const size_t n = numbers.size();
    if (align != Type::LeftAligned) {
        for (size_t i = 0; i < n; ++i) {
            int digit = d > 0 ? r / d : 0;
            SetPosition(i, digit);
            if (d > 0) r %= d;
            // Hides leading zeros but keeps inner ones and the last position: in three positions
            // 42 hides the first, 105 keeps its middle 0, and 0 shows a single 0.
            if (align != Type::ZeroAligned) ShowPosition(i, digit != 0 || d < 10 || mDispNum >= d);
            d /= 10;
        }
        return;
    }
    // Zero has no leading digit for the search below to find, which would leave the whole row
    // hidden.
    if (num == 0) {
        for (size_t i = 0; i < n; ++i) {
            SetPosition(i, 0);
            ShowPosition(i, i == 0);
        }
        return;
    }
    // Skips to the first non-zero digit: 42 in three positions starts at d = 10, fills the first
    // two and hides the third.
    while (d > 0 && r / d == 0)
        d /= 10;
    for (size_t i = 0; i < n; ++i) {
        if (d > 0) {
            SetPosition(i, r / d);
            r %= d;
            ShowPosition(i, true);
            d /= 10;
        } else {
            SetPosition(i, 0);
            ShowPosition(i, false);
        }
    }
}

void NumberCounter::SetActive(bool active) {
    if (align == Type::LeftAligned) return;
    if (mDivisionBase == 0) ComputeDivisionBase();
    int d = mDivisionBase;
    for (size_t i = 0; i < numbers.size(); ++i) {
        bool shown = active;
        // Switching a right-aligned row back on must not reveal the leading zeros that Show had
        // hidden.
        if (align != Type::ZeroAligned && d >= 10 && d > mDispNum) shown = false;
        ShowPosition(i, shown);
        d /= 10;
    }
}

void NumberCounter::SetInfinity() {
    for (size_t i = 0; i < numbers.size(); ++i)
        ShowPosition(i, false);
    if (numbers.empty()) return;
    if (engine::Sprite* s = numbers[0].Get()) {
        s->SetSprite(baseSpriteName + "mugen");
        s->visible = true;
    }
}

}  // namespace edo
