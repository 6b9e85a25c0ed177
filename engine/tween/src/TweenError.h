#pragma once
// Tweens are started from per-frame code and from loops over many objects; one line per distinct
// problem tells as much as a line per call, without burying the rest of the log. The line is its
// own key: it names the argument or the call, the object and the value at fault.
#include <fmt/format.h>

#include <iterator>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Report.h"

namespace engine {

template <typename... A>
void TweenError(fmt::format_string<A...> f, A&&... a) {
    // Written on the stack, so that a problem already reported costs no allocation.
    fmt::memory_buffer text;
    fmt::format_to(std::back_inserter(text), f, std::forward<A>(a)...);
    const std::string_view line(text.data(), text.size());
    Report::Once(LogLevel::Error, line, line);
}

}  // namespace engine
