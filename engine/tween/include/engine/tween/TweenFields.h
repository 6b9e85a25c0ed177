#pragma once
// Ease and loop types in scene fields, written by their names ("easeOutBounce", "pingPong").
#include "engine/core/FieldTraits.h"
#include "engine/tween/Tween.h"

namespace engine {

template <>
struct EnumParser<EaseType> {
    static constexpr bool defined = true;
    static bool Parse(std::string_view text, EaseType& out) { return ParseEaseType(text, out); }
};

template <>
struct EnumParser<LoopType> {
    static constexpr bool defined = true;
    static bool Parse(std::string_view text, LoopType& out) { return ParseLoopType(text, out); }
};

}  // namespace engine
