/*
 * Logs a message once per key and remembers the key until Reset. Plain and scoped keys share one
 * set of strings. Lookups go through the transparent hash and comparison, so a repeated report is
 * turned away without building a string.
 */
#include "engine/core/Report.h"

#include <string>
#include <unordered_set>

namespace engine {
namespace {

// A scoped key is stored as scope, a zero byte, name; the hash and the comparison read the two
// parts as that one string without building it.
constexpr char kScopeSeparator = '\0';

// Bytes are folded in one at a time, so adding "ab" and then "c" gives the hash of "abc". The
// scoped overload of KeyHash relies on this.
struct Fnv {
    size_t h = 1469598103934665603ull;
    void Add(std::string_view s) {
        for (unsigned char c : s)
            h = (h ^ c) * 1099511628211ull;
    }
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const {
        Fnv f;
        f.Add(s);
        return f.h;
    }
    size_t operator()(const ReportKey& k) const {
        Fnv f;
        f.Add(k.scope);
        f.Add(std::string_view(&kScopeSeparator, 1));
        f.Add(k.name);
        return f.h;
    }
};

struct KeyEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    // The length test comes first: it keeps the index in range and stops the prefix and suffix
    // from overlapping. Scope "ab" with name "c" matches only the four bytes a, b, zero, c.
    bool operator()(const ReportKey& k, std::string_view s) const {
        return s.size() == k.scope.size() + 1 + k.name.size() && s.starts_with(k.scope) &&
               s[k.scope.size()] == kScopeSeparator && s.ends_with(k.name);
    }
    bool operator()(std::string_view s, const ReportKey& k) const { return (*this)(k, s); }
};

using KeySet = std::unordered_set<std::string, KeyHash, KeyEqual>;

KeySet& Reported() {
    static KeySet keys;
    return keys;
}

}  // namespace

bool Report::Once(LogLevel level, std::string_view key, std::string_view message) {
    // Looked up first: a repeat must not build the key's string.
    if (Seen(key)) return false;
    Reported().emplace(key);
    Log::Write(level, message);
    return true;
}

bool Report::Once(LogLevel level, const ReportWhere& where, std::string_view key,
                  std::string_view message) {
    // Checked here as well as in the call below, so that a repeat does not build the text.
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

bool Report::Once(LogLevel level, const ReportKey& key, std::string_view message) {
    if (Seen(key)) return false;
    // The layout must be the one KeyHash and KeyEqual read, or Seen would miss the key and the
    // message would be logged again.
    std::string joined(key.scope);
    joined.push_back(kScopeSeparator);
    joined.append(key.name);
    Reported().insert(std::move(joined));
    Log::Write(level, message);
    return true;
}

bool Report::Seen(const ReportKey& key) {
    return Reported().find(key) != Reported().end();
}

bool Report::Seen(std::string_view key) {
    return Reported().find(key) != Reported().end();
}

size_t Report::count() {
    return Reported().size();
}

void Report::Reset() {
    Reported().clear();
}

}  // namespace engine
