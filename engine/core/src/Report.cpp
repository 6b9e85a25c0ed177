#include "engine/core/Report.h"

#include <string>
#include <unordered_set>

namespace engine {
namespace {

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

std::unordered_set<std::string, KeyHash, std::equal_to<>>& Reported() {
    static std::unordered_set<std::string, KeyHash, std::equal_to<>> keys;
    return keys;
}

}  // namespace

bool Report::Once(LogLevel level, std::string_view key, std::string_view message) {
    if (!Reported().emplace(key).second) return false;
    Log::Write(level, message);
    return true;
}

bool Report::Once(LogLevel level, const ReportWhere& where, std::string_view key,
                  std::string_view message) {
    if (Seen(key)) return false;
    std::string text;
    for (std::string_view part : {where.file, where.object, where.field}) {
        if (part.empty()) continue;
        text.append(part);
        text.append(": ");
    }
    text.append(message);
    return Once(level, key, text);
}

bool Report::Seen(std::string_view key) {
    return Reported().find(key) != Reported().end();
}

size_t Report::Count() {
    return Reported().size();
}

void Report::Reset() {
    Reported().clear();
}

}  // namespace engine
