#include "tools/course/Theme.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <utility>

namespace edo::course {
namespace {

using json = nlohmann::json;

// Line and column of a byte offset, for messages about a JSON value.
std::pair<int, int> LineColumn(std::string_view text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// Where a key is written, found by its quoted name (good enough to point a reader at it).
std::pair<int, int> KeyPosition(std::string_view text, std::string_view key) {
    const std::string quoted = fmt::format("\"{}\"", key);
    const size_t at = text.find(quoted);
    return at == std::string_view::npos ? std::pair{1, 1} : LineColumn(text, at);
}

// Where the text first holds what a message quotes between single quotes, or 1:1.
std::pair<int, int> QuotedPosition(std::string_view text, std::string_view message) {
    const size_t open = message.find('\'');
    const size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
    if (close == std::string_view::npos || close == open + 1) return {1, 1};
    const size_t at = text.find(message.substr(open + 1, close - open - 1));
    return at == std::string_view::npos ? std::pair{1, 1} : LineColumn(text, at);
}

}  // namespace

bool Theme::Parse(const std::string& file, std::string_view text, Theme& out, Diagnostics& diags) {
    const size_t before = diags.size();
    auto fail = [&](std::pair<int, int> at, std::string message) {
        diags.push_back({file, at.first, at.second, std::move(message)});
    };
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        const size_t byte = e.byte > 0 ? e.byte - 1 : 0;
        fail(LineColumn(text, byte), fmt::format("not valid JSON: {}", e.what()));
        return false;
    } catch (const json::exception& e) {
        // A number beyond a double ("1e400") is out_of_range, which holds no position; the
        // message quotes the number, which is found in the text instead.
        fail(QuotedPosition(text, e.what()), fmt::format("not valid JSON: {}", e.what()));
        return false;
    }
    if (!j.is_object()) {
        fail({1, 1}, "a theme is a JSON object with \"palette\" and \"night\"");
        return false;
    }
    struct Entry {
        const char* name;
        glm::vec3* colour;
        bool seen;
    };
    Entry entries[] = {
        {"street", &out.street, false},   {"plaster", &out.plaster, false},
        {"wood", &out.wood, false},       {"roof", &out.roof, false},
        {"stone", &out.stone, false},     {"water", &out.water, false},
        {"bridge", &out.bridge, false},   {"accent", &out.accent, false},
        {"curtain", &out.curtain, false}, {"lantern", &out.lantern, false},
        {"foliage", &out.foliage, false},
    };
    bool sawPalette = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "night") {
            if (!it.value().is_boolean())
                fail(KeyPosition(text, "night"), "\"night\" must be true or false");
            else
                out.night = it.value().get<bool>();
        } else if (it.key() == "palette") {
            sawPalette = true;
            if (!it.value().is_object()) {
                fail(KeyPosition(text, "palette"), "\"palette\" must be an object of colours");
                continue;
            }
            for (auto c = it.value().begin(); c != it.value().end(); ++c) {
                Entry* e = nullptr;
                for (Entry& x : entries)
                    if (c.key() == x.name) e = &x;
                if (!e) {
                    fail(KeyPosition(text, c.key()),
                         fmt::format("unknown palette colour \"{}\"", c.key()));
                    continue;
                }
                e->seen = true;
                const json& v = c.value();
                bool ok = v.is_array() && v.size() == 3;
                for (size_t i = 0; ok && i < 3; ++i)
                    ok = v[i].is_number() && v[i].get<double>() >= 0.0 && v[i].get<double>() <= 1.0;
                if (!ok) {
                    fail(KeyPosition(text, c.key()),
                         fmt::format("colour \"{}\" must be [r, g, b] with each in 0..1", c.key()));
                    continue;
                }
                *e->colour = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
            }
        } else {
            fail(KeyPosition(text, it.key()),
                 fmt::format("unknown key \"{}\" (known: palette, night)", it.key()));
        }
    }
    if (!sawPalette) {
        fail({1, 1}, "no \"palette\": all eleven colours are required");
    } else {
        for (const Entry& e : entries)
            if (!e.seen)
                fail(KeyPosition(text, "palette"),
                     fmt::format("the palette lacks \"{}\" (all eleven colours are required)",
                                 e.name));
    }
    return diags.size() == before;
}

}  // namespace edo::course
