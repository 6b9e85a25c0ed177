#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace edo::atlas {

// The code points of well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF);
// nothing for anything else.
std::optional<std::u32string> DecodeUtf8(std::string_view text);

}  // namespace edo::atlas
