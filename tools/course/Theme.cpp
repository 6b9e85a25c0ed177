/*
 * Turns the JSON text of a stage's theme into a Theme, checking shape, key names and number ranges
 * on the way. Text that doesn't parse, or whose top level is no object, ends the work at once;
 * later faults are gathered so that one run reports them together. Values go straight into the
 * caller's Theme as they are accepted, and the result is judged by whether the diagnostics list
 * grew. Since parsed JSON values carry no positions here, the helpers search the raw text again to
 * find a line and column for each message.
 */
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
    // The first match wins, even if the same quoted word stands earlier as a value or in another
    // object. A key written with escapes in the file is compared here in decoded form, may not be
    // found, and then falls back to 1:1.
    const size_t at = text.find(quoted);
    return at == std::string_view::npos ? std::pair{1, 1} : LineColumn(text, at);
}

// Where the text first holds what a message quotes between single quotes, or 1:1.
std::pair<int, int> QuotedPosition(std::string_view text, std::string_view message) {
    const size_t open = message.find('\'');
    // With no opening quote, close takes npos too, so the test below covers both a missing pair
    // and a half-open one.
    const size_t close = open == std::string_view::npos ? open : message.find('\'', open + 1);
    if (close == std::string_view::npos || close == open + 1) return {1, 1};
    const size_t at = text.find(message.substr(open + 1, close - open - 1));
    return at == std::string_view::npos ? std::pair{1, 1} : LineColumn(text, at);
}

// Three numbers, each within lo..hi.
bool ReadTriple(const json& v, float lo, float hi, glm::vec3& out) {
    // The shape test must come first: ok guards the loop, so no element is read unless there are
    // exactly three. Ranges are compared as doubles, before narrowing to float.
    bool ok = v.is_array() && v.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i)
        ok = v[i].is_number() && v[i].get<double>() >= lo && v[i].get<double>() <= hi;
    // Written only once all three numbers pass, so a refused triple leaves the default standing.
    if (ok) out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return ok;
}

// The "light" object: every key may be left out (the defaults stand), none may be unknown.
template <typename Fail>
void ParseLight(std::string_view text, const json& j, Theme::Light& light, Fail&& fail) {
    if (!j.is_object()) {
        fail(KeyPosition(text, "light"), "\"light\" must be an object");
        return;
    }
    struct Entry {
        const char* name;
        glm::vec3* value;
        float lo, hi;
    };
    // Tints may brighten a little; the sun's direction must point down at least a little.
    const Entry entries[] = {
        {"sunDirection", &light.sunDirection, -1.0f, 1.0f}, {"sunTint", &light.sunTint, 0.0f, 1.5f},
        {"shadeTint", &light.shadeTint, 0.0f, 1.5f},        {"skyTint", &light.skyTint, 0.0f, 1.5f},
        {"groundTint", &light.groundTint, 0.0f, 1.5f},
    };
    // A bad key doesn't end the loop, so the remaining keys are still read and checked.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const Entry* e = nullptr;
        for (const Entry& x : entries)
            if (it.key() == x.name) e = &x;
        if (!e) {
            fail(KeyPosition(text, it.key()), fmt::format("unknown light key \"{}\"", it.key()));
            continue;
        }
        // The sun's direction gets a second test after the range test: y = -0.01 lies within -1..1
        // but is above -0.05, so it is refused. By then it is already stored in light.
        if (!ReadTriple(it.value(), e->lo, e->hi, *e->value))
            fail(KeyPosition(text, it.key()),
                 fmt::format("\"{}\" must be three numbers within {}..{}", it.key(), e->lo, e->hi));
        else if (e->value == &light.sunDirection && light.sunDirection.y > -0.05f)
            fail(KeyPosition(text, it.key()), "\"sunDirection\" must point down (y below 0)");
    }
}

}  // namespace

// On false, out may hold a mix of new and earlier values, so callers must go by the result. Keys
// left out, such as "night", keep whatever out held on entry.
bool Theme::Parse(const std::string& file, std::string_view text, Theme& out, Diagnostics& diags) {
    // The list may already hold messages from elsewhere, so success is measured against this count
    // and not against an empty list.
    const size_t before = diags.size();
    auto fail = [&](std::pair<int, int> at, std::string message) {
        diags.push_back({file, at.first, at.second, std::move(message)});
    };
    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        // The library counts bytes from 1, with 0 for no position, while LineColumn wants an
        // offset from 0: byte 1 becomes offset 0, which is 1:1.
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
    // Ties each colour name to its field in out; the seen flags later show which colours were left
    // out.
    Entry entries[] = {
        {"street", &out.street, false},   {"plaster", &out.plaster, false},
        {"wood", &out.wood, false},       {"roof", &out.roof, false},
        {"stone", &out.stone, false},     {"water", &out.water, false},
        {"bridge", &out.bridge, false},   {"accent", &out.accent, false},
        {"curtain", &out.curtain, false}, {"lantern", &out.lantern, false},
        {"foliage", &out.foliage, false},
    };
    bool sawPalette = false;
    // The library's default object keeps its keys sorted, so messages come in key order (light,
    // night, palette), not in the order of the file.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "night") {
            if (!it.value().is_boolean())
                fail(KeyPosition(text, "night"), "\"night\" must be true or false");
            else
                out.night = it.value().get<bool>();
        } else if (it.key() == "palette") {
            // Set before the type test, so a palette that is no object isn't also reported as
            // absent; its colours are still listed as lacking below.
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
                // Marked before the value is checked, so a colour with a bad value gets one
                // message about that value and isn't called lacking as well.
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
        } else if (it.key() == "light") {
            ParseLight(text, it.value(), out.light, fail);
        } else {
            fail(KeyPosition(text, it.key()),
                 fmt::format("unknown key \"{}\" (known: palette, night, light)", it.key()));
        }
    }
    // A theme with no palette gets this single message in place of eleven, one per colour.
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
