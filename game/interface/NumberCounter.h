#pragma once
// Shows an integer in a fixed row of digit sprites, hiding leading positions by its alignment.
#include <array>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Registry.h"
#include "engine/sprite/Sprite.h"

namespace edo {

class NumberCounter : public engine::Component {
public:
    enum class Type { RightAligned = 0, LeftAligned = 1, ZeroAligned = 2, Num = 3 };

    std::string baseSpriteName;
    std::vector<engine::Ref<engine::Sprite>> numbers;  // element 0 is the most significant position
    Type align = Type::RightAligned;
    // Seconds of real time over which a new value counts up from 0 (the results); 0 shows it at
    // once.
    float countUpTime = 0.0f;

    void SetNum(int num);
    void SetActive(bool active);
    void SetInfinity();
    const std::string& BaseSpriteName() const { return baseSpriteName; }
    void SetBaseSpriteName(const std::string& name);

    int DispNum() const { return mDispNum; }
    int DivisionBase() const { return mDivisionBase; }
    // The largest value the positions can show; larger values show this.
    int MaxShown() const;

    void Awake() override;
    void Update() override;
    // Whether a count-up is still running.
    bool IsCounting() const { return mCounting; }

    static void Reflect(engine::TypeBuilder<NumberCounter>& b);

private:
    void ComputeDivisionBase();
    void RefreshDigitNames();
    void SetPosition(size_t i, int digit);
    void ShowPosition(size_t i, bool shown);
    void Show(int num);

    int mDivisionBase = 0;
    int mDispNum = 0;
    int mTarget = 0;
    float mCountElapsed = 0.0f;
    bool mCounting = false;
    // The ten digit names, built once per base name so that showing a number builds no string.
    std::array<std::string, 10> mDigitNames;
    std::string mDigitNamesBase;
    bool mDigitNamesBuilt = false;
};

}  // namespace edo

template <>
struct engine::EnumParser<edo::NumberCounter::Type> {
    static constexpr bool defined = true;
    static bool Parse(std::string_view t, edo::NumberCounter::Type& out) {
        using T = edo::NumberCounter::Type;
        if (t == "RightAligned")
            out = T::RightAligned;
        else if (t == "LeftAligned")
            out = T::LeftAligned;
        else if (t == "ZeroAligned")
            out = T::ZeroAligned;
        else
            return false;
        return true;
    }
};
