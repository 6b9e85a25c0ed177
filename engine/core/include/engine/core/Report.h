#pragma once
// Bad data is reported, never thrown at the player: each distinct problem is logged once, with
// where it was found, however often the data is read again. The record of what was reported is
// engine state, forgotten when an engine starts.
#include <fmt/format.h>

#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

// Where a problem was found; any part may be empty.
struct ReportWhere {
    std::string_view file;
    std::string_view object;
    std::string_view field;
};

// A problem's key in two parts, a scope and a name ("sprites Numbers" and "12"), looked up
// without joining them, so that a report repeated every frame costs no allocation.
struct ReportKey {
    std::string_view scope;
    std::string_view name;
};

class Report {
public:
    // Logs `message` the first time `key` is reported; true when this call logged. The key names
    // the problem and its scope ("sprites Numbers: no code 12"); it is often the message itself.
    static bool Once(LogLevel level, std::string_view key, std::string_view message);
    // As Once, with the message prefixed by where it was found ("level.json: Door: width: ...").
    static bool Once(LogLevel level, const ReportWhere& where, std::string_view key,
                     std::string_view message);

    // The message is formatted only when the key is new, so a repeat costs one look-up.
    template <typename... A>
    static bool WarningOnce(std::string_view key, fmt::format_string<A...> f, A&&... a) {
        return !Seen(key) && Once(LogLevel::Warning, key, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static bool ErrorOnce(std::string_view key, fmt::format_string<A...> f, A&&... a) {
        return !Seen(key) && Once(LogLevel::Error, key, fmt::format(f, std::forward<A>(a)...));
    }

    template <typename... A>
    static bool WarningOnce(const ReportKey& key, fmt::format_string<A...> f, A&&... a) {
        return !Seen(key) && Once(LogLevel::Warning, key, fmt::format(f, std::forward<A>(a)...));
    }
    template <typename... A>
    static bool ErrorOnce(const ReportKey& key, fmt::format_string<A...> f, A&&... a) {
        return !Seen(key) && Once(LogLevel::Error, key, fmt::format(f, std::forward<A>(a)...));
    }
    static bool Once(LogLevel level, const ReportKey& key, std::string_view message);

    static bool Seen(std::string_view key);
    static bool Seen(const ReportKey& key);
    // Distinct problems reported since the last Reset.
    static size_t count();
    static void Reset();
};

}  // namespace engine

// Checks what bad data can break: when `cond` holds, reports `message` once (a warning, keyed by
// the message) and returns the remaining arguments, if any, from the calling function.
#define ENGINE_FAIL_IF(cond, message, ...)                                             \
    do {                                                                               \
        if (cond) {                                                                    \
            ::engine::Report::Once(::engine::LogLevel::Warning, (message), (message)); \
            return __VA_ARGS__;                                                        \
        }                                                                              \
    } while (0)
