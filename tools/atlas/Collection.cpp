/*
 * Turns the JSON source of one collection into a checked Collection, and stops at the first
 * mistake with a SourceError that names the file, the line, the entry and the field. A Parser
 * reads the root object in a fixed order: scales, then the palette and the styles, which it keeps
 * as members, then the sprites and fonts that refer to them. Each JSON object is read through a
 * Fields, where keys are taken one by one and Finish() rejects what was left. Small helpers check
 * and convert single values, and all of them report through a Where that says whose value it is.
 * Duplicate names are looked for last, once every entry has been expanded into its final sprites.
 */
#include "tools/atlas/Collection.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include "tools/atlas/CharacterSet.h"
#include "tools/atlas/SourceError.h"
#include "tools/atlas/Utf8.h"

namespace edo::atlas {
namespace {

using json = nlohmann::json;

// Bounds each scale and also the length of the scale list: scales are distinct whole numbers from
// 1 to 4, so there can be no more than four.
constexpr int kMaxScale = 4;
// Shared limit for sizes, radii, borders and layer positions, in design pixels. WholeNumber takes
// int bounds, so ParseSize casts it.
constexpr double kMaxLength = 2048.0;
constexpr double kMaxFontSize = 512.0;

// Counts the line breaks before `offset`, so the first line is 1. An offset on a '\n' belongs to
// the line which that break ends. `offset` must not pass the end of the text.
int LineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(
                   text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The line of the first `"key": "value"` (any value when `value` is empty). JSON keeps no
// positions once parsed, and a name is unique in a file, so searching the text is enough.
int FindLine(std::string_view text, std::string_view key, std::string_view value) {
    const std::string k = json(key).dump();
    const std::string v = value.empty() ? std::string() : json(value).dump();
    auto skipSpace = [&](std::size_t p) {
        while (p < text.size() &&
               (text[p] == ' ' || text[p] == '\t' || text[p] == '\n' || text[p] == '\r'))
            ++p;
        return p;
    };
    // The same quoted word can also stand as a value, as in "style": "title" when the key sought
    // is title. Only an occurrence followed by a colon counts as a key; the search goes on past
    // the others.
    for (std::size_t pos = text.find(k); pos != std::string_view::npos;
         pos = text.find(k, pos + 1)) {
        std::size_t p = skipSpace(pos + k.size());
        if (p >= text.size() || text[p] != ':') continue;
        p = skipSpace(p + 1);
        // The value is compared with its closing quote included, so looking for "num" does not
        // stop at "number". The line given is that of the key, even when the value is on a later
        // line.
        if (v.empty() || text.substr(p, v.size()) == v) return LineAt(text, pos);
    }
    // 0 stands for "no line known", the same as the default of Where::line.
    return 0;
}

// The place an error is reported at. `file` and `kind` are views, so what they point to must
// outlive the Where. `sprite` is empty for mistakes in the collection itself, and holds a font's
// name when `kind` is "font".
struct Where {
    std::string_view file;
    int line = 0;
    std::string sprite;
    std::string_view kind = "sprite";

    // Being noreturn, it can end functions that must return a value, such as Need() and Choice(),
    // and code after a failed check may rely on the check.
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const {
        throw SourceError::At(file, line, sprite, field, problem, kind);
    }
};

// The fields of one JSON object, read once each; whatever is left unread is a mistake in the
// source (most often a misspelt key), so Finish() reports it.
class Fields {
public:
    // Keeps references to the object and the Where, so both must outlive this reader; a merged
    // entry has to be held in a local variable first. `prefix` includes its final dot
    // ("characters."), so that Path("sets") gives "characters.sets".
    Fields(const json& object, const Where& where, std::string prefix)
        : mObject(object), mWhere(where), mPrefix(std::move(prefix)) {
        if (!mObject.is_object())
            mWhere.Fail(Trimmed(), std::string("expected an object, found ") + mObject.type_name());
    }

    // Marks the key as read and returns a pointer into the object, or null if the key is absent.
    // Taking a key twice is harmless.
    const json* Take(const std::string& key) {
        auto it = mObject.find(key);
        if (it == mObject.end()) return nullptr;
        mUsed.insert(key);
        return &*it;
    }
    const json& Need(const std::string& key) {
        if (const json* v = Take(key)) return *v;
        mWhere.Fail(Path(key), "missing");
    }
    // Only looks: the key stays unread, so a branch that tests a field with Has() must still
    // Take() it or Finish() will reject it.
    bool Has(const std::string& key) const { return mObject.contains(key); }

    // Call it after the last Take(), since any key not yet taken counts as a mistake. It stops at
    // the first one.
    void Finish(std::string_view what) const {
        for (auto it = mObject.begin(); it != mObject.end(); ++it)
            if (!mUsed.count(it.key()))
                mWhere.Fail(Path(it.key()), "not a field of " + std::string(what));
    }

    std::string Path(const std::string& key) const { return mPrefix + key; }
    const Where& where() const { return mWhere; }

private:
    // The path of the object itself, for the error that it is not an object: "layers[2]." becomes
    // "layers[2]". The root of an entry has no prefix and is called "entry".
    std::string Trimmed() const {
        return mPrefix.empty() ? std::string("entry") : mPrefix.substr(0, mPrefix.size() - 1);
    }

    const json& mObject;
    const Where& mWhere;
    std::string mPrefix;
    std::set<std::string> mUsed;
};

// Gives the shortest text that reads back as the same number, so limits appear in messages as 2048
// or 0.5 and not as 2048.000000. Such a text is at most 24 characters for a double, so the buffer
// holds it.
std::string Format(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// A NaN compares false with both bounds in NumberIn, and would pass as in range if it were not
// stopped here.
double Number(const json& v, const Where& w, const std::string& path) {
    if (!v.is_number()) w.Fail(path, std::string("expected a number, found ") + v.type_name());
    const double d = v.get<double>();
    if (!std::isfinite(d)) w.Fail(path, "not a finite number");
    return d;
}

// A number in (lo, hi] when `openLow`, else in [lo, hi].
float NumberIn(const json& v, const Where& w, const std::string& path, double lo, double hi,
               bool openLow) {
    // The range is tested on the double, before narrowing to float, so rounding cannot bring a
    // value just over the limit back inside. With lo 0, hi 64 and openLow, 0 fails with "must be
    // in (0, 64], is 0".
    const double d = Number(v, w, path);
    if (d > hi || d < lo || (openLow && d == lo)) {
        std::string range = (openLow ? "(" : "[") + Format(lo) + ", " + Format(hi) + "]";
        w.Fail(path, "must be in " + range + ", is " + v.dump());
    }
    return static_cast<float>(d);
}

float Positive(const json& v, const Where& w, const std::string& path, double hi = kMaxLength) {
    return NumberIn(v, w, path, 0.0, hi, true);
}

// Goes through double, so 2.0 is accepted as 2 while 2.5 is refused. The range check must come
// before the cast, because converting a double that does not fit an int is undefined.
int WholeNumber(const json& v, const Where& w, const std::string& path, int lo, int hi) {
    const double d = Number(v, w, path);
    if (d != std::floor(d)) w.Fail(path, "must be a whole number, is " + v.dump());
    if (d < lo || d > hi)
        w.Fail(path, "must be in [" + std::to_string(lo) + ", " + std::to_string(hi) + "], is " +
                         v.dump());
    return static_cast<int>(d);
}

// Both limits are inclusive. It returns `v` itself, so the reference lasts as long as the parsed
// document and callers may index any element below `lo` without another check.
const json& ArrayOf(const json& v, const Where& w, const std::string& path, std::size_t lo,
                    std::size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi) {
        const std::string count =
            lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi);
        w.Fail(path, "expected an array of " + count + " elements, found " + v.dump());
    }
    return v;
}

std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

std::string String(const json& v, const Where& w, const std::string& path) {
    if (!v.is_string()) w.Fail(path, std::string("expected a string, found ") + v.type_name());
    return v.get<std::string>();
}

void CheckName(const std::string& name, const Where& w, const std::string& path) {
    if (name.empty()) w.Fail(path, "must not be empty");
    // isalnum is undefined for negative values, and char may be signed, hence the cast. In the
    // default C locale the bytes of non-ASCII letters are refused.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            w.Fail(path, "\"" + name + "\" may hold only letters, digits, '_' and '-'");
}

using Palette = std::map<std::string, Color, std::less<>>;

// The two accepted lengths make the loop read pairs at 1, 3 and 5, and at 7 when alpha is given;
// without it alpha stays 1. "#ff8000" gives 255/255 = 1, 128/255 ≈ 0.502, 0 and alpha 1. Either
// letter case is accepted.
std::optional<Color> HexColor(std::string_view s) {
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int value = 0;
        for (std::size_t k = i; k < i + 2; ++k) {
            const char ch = s[k];
            int digit = 0;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                digit = ch - 'A' + 10;
            else
                return std::nullopt;
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color ParseColor(const json& v, const Where& w, const std::string& path, const Palette& palette) {
    const std::string s = String(v, w, path);
    // A leading '#' decides between a literal and a palette name. The two cannot clash, since
    // CheckName keeps '#' out of palette names.
    if (!s.empty() && s[0] == '#') {
        if (auto c = HexColor(s)) return *c;
        w.Fail(path, "\"" + s + "\" is not a colour: write #rrggbb or #rrggbbaa");
    }
    auto it = palette.find(s);
    if (it == palette.end()) w.Fail(path, "no palette colour named \"" + s + "\"");
    return it->second;
}

// A plain string is a solid colour; a gradient is an object with exactly one key, its direction.
// {"vertical": ["#ffffff", "gold"]} gives two stops, the second looked up in the palette.
Paint ParsePaint(const json& v, const Where& w, const std::string& path, const Palette& palette) {
    if (v.is_string()) return Paint::Solid(ParseColor(v, w, path, palette));
    if (!v.is_object() || v.size() != 1)
        w.Fail(path, "expected a colour or {\"vertical\": [stops]} or {\"horizontal\": [stops]}");
    Paint p;
    const std::string key = v.begin().key();
    if (key == "vertical")
        p.direction = Paint::Direction::Vertical;
    else if (key == "horizontal")
        p.direction = Paint::Direction::Horizontal;
    else
        w.Fail(path + "." + key, "a gradient is \"vertical\" or \"horizontal\"");
    const std::string stopsPath = path + "." + key;
    const json& stops = ArrayOf(v.begin().value(), w, stopsPath, 2, 3);
    // Drops whatever stops a default Paint may hold, so that the list is exactly the two or three
    // from the source, in their order.
    p.stops.clear();
    for (std::size_t i = 0; i < stops.size(); ++i)
        p.stops.push_back(ParseColor(stops[i], w, Index(stopsPath, i), palette));
    return p;
}

Outline ParseOutline(const json& v, const Where& w, const std::string& path,
                     const Palette& palette) {
    Fields f(v, w, path + ".");
    Outline o;
    o.color = ParseColor(f.Need("color"), w, f.Path("color"), palette);
    // More than 0 and at most 64 design pixels: for no outline the field is left out, as a width
    // of 0 is an error.
    o.width = Positive(f.Need("width"), w, f.Path("width"), 64.0);
    f.Finish("an outline");
    return o;
}

Shadow ParseShadow(const json& v, const Where& w, const std::string& path, const Palette& palette) {
    Fields f(v, w, path + ".");
    Shadow s;
    s.color = ParseColor(f.Need("color"), w, f.Path("color"), palette);
    const std::string offsetPath = f.Path("offset");
    const json& offset = ArrayOf(f.Need("offset"), w, offsetPath, 2, 2);
    // Unlike an outline's width, an offset may be zero or negative; both ends of the range are
    // allowed.
    s.dx = NumberIn(offset[0], w, Index(offsetPath, 0), -64.0, 64.0, false);
    s.dy = NumberIn(offset[1], w, Index(offsetPath, 1), -64.0, 64.0, false);
    f.Finish("a shadow");
    return s;
}

std::pair<float, float> ParsePair(const json& v, const Where& w, const std::string& path, double lo,
                                  double hi, bool openLow) {
    const json& a = ArrayOf(v, w, path, 2, 2);
    return {NumberIn(a[0], w, Index(path, 0), lo, hi, openLow),
            NumberIn(a[1], w, Index(path, 1), lo, hi, openLow)};
}

// One number sets all four borders, so 12 means the same as [12, 12, 12, 12]. Four numbers fill
// Insets in the order of its fields. Zero is allowed, negative is not.
Insets ParseInsets(const json& v, const Where& w, const std::string& path) {
    if (v.is_number()) {
        const float all = NumberIn(v, w, path, 0.0, kMaxLength, false);
        return {all, all, all, all};
    }
    const json& a = ArrayOf(v, w, path, 4, 4);
    float e[4];
    for (std::size_t i = 0; i < 4; ++i)
        e[i] = NumberIn(a[i], w, Index(path, i), 0.0, kMaxLength, false);
    return {e[0], e[1], e[2], e[3]};
}

void CheckInsetsFit(const Insets& in, int width, int height, const Where& w,
                    const std::string& path) {
    // Opposite borders may meet but not overlap: on a sprite 20 wide, 10 and 10 pass while 10 and
    // 11 fail.
    if (in.left + in.right > static_cast<float>(width) ||
        in.top + in.bottom > static_cast<float>(height))
        w.Fail(path, "the borders are larger than the sprite (" + std::to_string(width) + "x" +
                         std::to_string(height) + ")");
}

// A sprite's own size must be whole design pixels, from 1 to 2048 a side, so that multiplying by a
// whole scale gives whole pixels. Layers inside it use ParsePair and may be fractional.
std::pair<int, int> ParseSize(const json& v, const Where& w, const std::string& path) {
    const json& a = ArrayOf(v, w, path, 2, 2);
    return {WholeNumber(a[0], w, Index(path, 0), 1, static_cast<int>(kMaxLength)),
            WholeNumber(a[1], w, Index(path, 1), 1, static_cast<int>(kMaxLength))};
}

// Read in both directions: Choice turns a name into its kind, and KindName turns a kind back into
// its name for messages. A kind missing here cannot be asked for by a source.
const std::pair<const char*, ShapeKind> kShapeKinds[] = {
    {"rect", ShapeKind::Rect},         {"rounded_rect", ShapeKind::RoundedRect},
    {"circle", ShapeKind::Circle},     {"ring", ShapeKind::Ring},
    {"triangle", ShapeKind::Triangle}, {"bar", ShapeKind::Bar},
};

const std::pair<const char*, Direction> kDirections[] = {
    {"up", Direction::Up},
    {"down", Direction::Down},
    {"left", Direction::Left},
    {"right", Direction::Right},
};

template <typename T, std::size_t N>
T Choice(const json& v, const Where& w, const std::string& path,
         const std::pair<const char*, T> (&choices)[N]) {
    // Names are collected while searching, so when the loop ends without a match the message can
    // list every choice.
    const std::string s = String(v, w, path);
    std::string names;
    for (const auto& [name, value] : choices) {
        if (s == name) return value;
        names += (names.empty() ? "" : ", ") + std::string(name);
    }
    w.Fail(path, "\"" + s + "\" is not one of " + names);
}

// The geometry and look of one shape; `fields` is either a whole single-shape sprite or one
// entry of a sprite's "layers".
ShapeLayer ParseShape(Fields& f, ShapeKind kind, float width, float height,
                      const Palette& palette) {
    const Where& w = f.where();
    ShapeLayer s;
    s.kind = kind;
    s.width = width;
    s.height = height;
    // A field that belongs to one kind is taken only for that kind. A "radius" on a circle
    // therefore stays unread, and the caller's Finish() reports it as not a field of that shape.
    if (kind == ShapeKind::RoundedRect) s.radius = Positive(f.Need("radius"), w, f.Path("radius"));
    if (kind == ShapeKind::Ring)
        s.thickness = NumberIn(f.Need("thickness"), w, f.Path("thickness"), 0.0,
                               std::min(width, height) / 2.0, true);
    if (kind == ShapeKind::Triangle)
        if (const json* d = f.Take("direction"))
            s.direction = Choice(*d, w, f.Path("direction"), kDirections);
    if (const json* r = f.Take("rotate"))
        s.rotate = NumberIn(*r, w, f.Path("rotate"), -360.0, 360.0, false);
    if (const json* p = f.Take("fill")) s.fill = ParsePaint(*p, w, f.Path("fill"), palette);
    if (const json* o = f.Take("outline"))
        s.outline = ParseOutline(*o, w, f.Path("outline"), palette);
    // With neither there would be nothing to draw. This function does not call Finish(), because
    // the caller may still have fields of its own to take, such as "slice".
    if (!s.fill && !s.outline) w.Fail(f.Path("fill"), "a shape needs a fill, an outline or both");
    return s;
}

std::string KindName(ShapeKind kind) {
    for (const auto& [name, value] : kShapeKinds)
        if (value == kind) return name;
    return "shape";
}

// Reads only the look of a text; `text` stays unset for the caller to fill. This lets one style
// serve ten digits, two languages or a glyph font.
TextSource ParseTextStyle(Fields& f, const Palette& palette) {
    const Where& w = f.where();
    TextSource t;
    if (const json* font = f.Take("font")) {
        static const std::pair<const char*, FontWeight> kFonts[] = {
            {"regular", FontWeight::Regular}, {"bold", FontWeight::Bold}};
        t.font = Choice(*font, w, f.Path("font"), kFonts);
    }
    t.size = Positive(f.Need("size"), w, f.Path("size"), kMaxFontSize);
    // White unless the source gives a fill, so for text the fill is optional, where a shape must
    // have a fill or an outline.
    t.fill = Paint::Solid(Color{1.0f, 1.0f, 1.0f, 1.0f});
    if (const json* p = f.Take("fill")) t.fill = ParsePaint(*p, w, f.Path("fill"), palette);
    if (const json* o = f.Take("outline"))
        t.outline = ParseOutline(*o, w, f.Path("outline"), palette);
    if (const json* s = f.Take("shadow")) t.shadow = ParseShadow(*s, w, f.Path("shadow"), palette);
    return t;
}

std::string ParseText(const json& v, const Where& w, const std::string& path) {
    std::string s = String(v, w, path);
    const auto points = DecodeUtf8(s);
    if (!points) w.Fail(path, "not valid UTF-8");
    if (points->empty()) w.Fail(path, "must not be empty");
    // Checked on decoded characters. Line breaks and tabs fall below 0x20, so they are refused
    // too.
    for (char32_t c : *points)
        if (c < 0x20 || c == 0x7F) w.Fail(path, "holds a control character (one line only)");
    return s;
}

// Good for one Run(): the palette, the styles and the group counter fill up as it goes. It keeps
// views of the file name and the text, which must outlive it.
class Parser {
public:
    Parser(std::string_view file, std::string_view text) : mFile(file), mText(text) {}

    Collection Run() {
        json root;
        try {
            root = json::parse(mText);
        } catch (const json::exception& e) {
            std::string what = e.what();
            // The library's messages start with an identifier in square brackets, as in
            // "[json.exception.parse_error.101] parse error at ...". The text after the first "] "
            // is kept, which still tells the position; so the line passed on is 0.
            if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
            throw SourceError::At(mFile, 0, "", "", "not valid JSON: " + what);
        }
        Collection c;
        c.file = std::string(mFile);
        // "ui/Common.json" gives the collection name "Common". It is held to the same characters
        // as a sprite name, since it also goes into the page's file name.
        c.name = std::filesystem::path(std::string(mFile)).stem().string();
        const Where top{mFile, 0, ""};
        CheckName(c.name, top, "collection name (the file's name)");

        Fields f(root, top, "");
        ParseScales(f.Need("scale"), c.scales);
        // The palette and styles must be read before any sprite or font, because entries look
        // colours and styles up while they are parsed.
        if (const json* p = f.Take("palette")) ParsePalette(*p);
        if (const json* s = f.Take("styles")) ParseStyles(*s);
        const json* fonts = f.Take("fonts");
        // "sprites" is required only when there are no fonts. Once either list is present it must
        // have at least one entry.
        const json* sprites = fonts ? f.Take("sprites") : &f.Need("sprites");
        if (sprites && (!sprites->is_array() || sprites->empty()))
            Where{mFile, FindLine(mText, "sprites", ""), ""}.Fail("sprites",
                                                                  "expected a non-empty array");
        if (fonts && (!fonts->is_array() || fonts->empty()))
            Where{mFile, FindLine(mText, "fonts", ""), ""}.Fail("fonts",
                                                                "expected a non-empty array");
        // Comes before the entries are parsed, so a misspelt key at the top is reported ahead of a
        // mistake within a sprite.
        f.Finish("a collection");
        if (sprites)
            for (std::size_t i = 0; i < sprites->size(); ++i)
                ParseEntry((*sprites)[i], i, c.sprites);
        if (fonts)
            for (std::size_t i = 0; i < fonts->size(); ++i)
                c.fonts.push_back(ParseFont((*fonts)[i], i));
        std::set<std::string> fontNames;
        for (const auto& font : c.fonts)
            if (!fontNames.insert(font.name).second)
                throw SourceError::At(mFile, font.line, font.name, "name",
                                      "used by an earlier font", "font");

        // Has to look at the expanded sprites and not at the entries: a digits entry "num" makes
        // num0 to num9, which can clash with a sprite named "num3". Fonts have a set of their own,
        // so a font and a sprite may share a name.
        std::set<std::string> seen;
        for (const auto& s : c.sprites)
            if (!seen.insert(s.name).second)
                throw SourceError::At(mFile, s.line, s.name, "name", "used by an earlier sprite");
        return c;
    }

private:
    Where TopAt(std::string_view key) const { return Where{mFile, FindLine(mText, key, ""), ""}; }

    void ParseScales(const json& v, std::vector<int>& out) {
        const Where w = TopAt("scale");
        const json& a = ArrayOf(v, w, "scale", 1, kMaxScale);
        for (std::size_t i = 0; i < a.size(); ++i) {
            const int s = WholeNumber(a[i], w, Index("scale", i), 1, kMaxScale);
            // `out` keeps the order of the source. The search also makes [1, 1.0] an error, as
            // both are scale 1.
            if (std::find(out.begin(), out.end(), s) != out.end())
                w.Fail(Index("scale", i), "scale " + std::to_string(s) + " is listed twice");
            out.push_back(s);
        }
    }

    void ParsePalette(const json& v) {
        const Where w = TopAt("palette");
        if (!v.is_object()) w.Fail("palette", "expected an object of named colours");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string path = "palette." + it.key();
            const Where at{mFile, FindLine(mText, it.key(), ""), ""};
            CheckName(it.key(), at, path);
            const std::string s = String(it.value(), at, path);
            // Only a hex colour is accepted here, not the name of another palette entry, so the
            // order of the entries does not matter.
            auto c = HexColor(s);
            if (!c) at.Fail(path, "\"" + s + "\" is not a colour: write #rrggbb or #rrggbbaa");
            mPalette[it.key()] = *c;
        }
    }

    void ParseStyles(const json& v) {
        const Where w = TopAt("styles");
        if (!v.is_object()) w.Fail("styles", "expected an object of named styles");
        for (auto it = v.begin(); it != v.end(); ++it) {
            const Where at{mFile, FindLine(mText, it.key(), ""), ""};
            const std::string path = "styles." + it.key();
            if (!it.value().is_object()) at.Fail(path, "expected an object");
            // "name" and "digits" identify an entry and are looked for in the entry itself before
            // merging, and "style" would make one style build on another, which the single lookup
            // at merge time does not follow.
            for (const char* banned : {"name", "digits", "style"})
                if (it.value().contains(banned))
                    at.Fail(path + "." + banned, "a style cannot give this");
            // Stored as unparsed JSON. Its fields are checked when an entry uses it, after the
            // merge, and a mistake in a style is then reported against that entry.
            mStyles[it.key()] = it.value();
        }
    }

    void ParseEntry(const json& entry, std::size_t index, std::vector<SpriteSource>& out) {
        const std::string entryPath = Index("sprites", index);
        Where w{mFile, 0, ""};
        if (!entry.is_object()) w.Fail(entryPath, "expected an object");
        // Finds the name and line before anything else is checked, so later errors can carry them.
        // A digits entry is shown by its range, "num0-9" for the prefix "num". A name of the wrong
        // type is passed over here and reported further down.
        if (auto d = entry.find("digits"); d != entry.end() && d->is_string()) {
            w.sprite = d->get<std::string>() + "0-9";
            w.line = FindLine(mText, "digits", d->get<std::string>());
        } else if (auto n = entry.find("name"); n != entry.end() && n->is_string()) {
            w.sprite = n->get<std::string>();
            w.line = FindLine(mText, "name", w.sprite);
        }

        // Starts from the style and lays the entry's keys over it. Only top-level keys are merged:
        // an entry's "outline" replaces the style's whole outline, so it must repeat the colour
        // even to change just the width. "style" itself is dropped, or Finish() would reject it.
        json merged = entry;
        if (auto s = entry.find("style"); s != entry.end()) {
            const std::string name = String(*s, w, "style");
            auto it = mStyles.find(name);
            if (it == mStyles.end()) w.Fail("style", "no style named \"" + name + "\"");
            merged = it->second;
            for (auto e = entry.begin(); e != entry.end(); ++e)
                if (e.key() != "style") merged[e.key()] = e.value();
        }

        Fields f(merged, w, "");
        const bool variants = f.Has("text_jp") || f.Has("text_en");
        std::vector<std::string> kinds;
        // Counted after the merge, so the kind may come from the style, and a style's "shape"
        // clashes with an entry's "text". "text_jp" and "text_en" together count as one kind.
        for (const char* k : {"text", "digits", "shape", "layers", "panel"})
            if (f.Has(k)) kinds.emplace_back(k);
        if (variants) kinds.emplace_back("text_jp/text_en");
        if (kinds.empty())
            w.Fail(w.sprite.empty() ? entryPath : "",
                   "needs one of text, text_jp and text_en, digits, shape, layers or panel");
        if (kinds.size() > 1) w.Fail(kinds[1], "cannot be given together with " + kinds[0]);
        const std::string& kind = kinds[0];

        SpriteSource base;
        // `base` holds what all sprites of the entry share; the branches below copy or move it
        // into the output.
        base.line = w.line;
        if (kind == "digits") {
            if (f.Has("name"))
                w.Fail("name", "the digits shorthand names its sprites after its prefix");
            const std::string prefix = String(f.Need("digits"), w, "digits");
            CheckName(prefix, w, "digits");
        } else {
            if (!f.Has("name")) w.Fail(entryPath + ".name", "missing");
            base.name = String(*f.Take("name"), w, "name");
            CheckName(base.name, w, "name");
        }
        if (const json* p = f.Take("pivot")) {
            const auto [x, y] = ParsePair(*p, w, "pivot", -16.0, 16.0, false);
            base.pivotX = x;
            base.pivotY = y;
        }

        if (kind == "digits") {
            const std::string prefix = f.Take("digits")->get<std::string>();
            TextSource style = ParseTextStyle(f, mPalette);
            f.Finish("a digits sprite");
            // A new number for each digits entry, given to all ten of its sprites, ties them
            // together as one size group. Other entries keep the default group of SpriteSource.
            const int group = mNextGroup++;
            for (char d = '0'; d <= '9'; ++d) {
                SpriteSource s = base;
                s.name = prefix + d;
                s.sizeGroup = group;
                TextSource t = style;
                t.text = std::string(1, d);
                s.content = std::move(t);
                out.push_back(std::move(s));
            }
        } else if (kind == "text") {
            const std::string text = ParseText(*f.Take("text"), w, "text");
            TextSource t = ParseTextStyle(f, mPalette);
            f.Finish("a text sprite");
            t.text = text;
            base.content = std::move(t);
            out.push_back(std::move(base));
        } else if (variants) {
            // The two languages come as a pair, so that neither sprite can exist without the
            // other.
            if (!f.Has("text_jp")) w.Fail("text_jp", "missing beside text_en");
            if (!f.Has("text_en")) w.Fail("text_en", "missing beside text_jp");
            const std::string jp = ParseText(*f.Take("text_jp"), w, "text_jp");
            const std::string en = ParseText(*f.Take("text_en"), w, "text_en");
            TextSource t = ParseTextStyle(f, mPalette);
            f.Finish("a text sprite");
            // An entry named "title" becomes "title_jp" and then "title_en", with the same style
            // and pivot. `t` is copied and not moved, because the second round needs it again.
            for (const auto& [suffix, text] : {std::pair{"_jp", jp}, std::pair{"_en", en}}) {
                SpriteSource s = base;
                s.name = base.name + suffix;
                t.text = text;
                s.content = t;
                out.push_back(std::move(s));
            }
        } else {
            out.push_back(ParseShapeSprite(f, kind, std::move(base)));
        }
    }

    // Merges the entry over its style, as for sprites.
    json WithStyle(const json& entry, const Where& w) const {
        // Returns a new object, or a plain copy when the entry names no style, so neither the
        // stored style nor the source document is changed.
        auto s = entry.find("style");
        if (s == entry.end()) return entry;
        const std::string name = String(*s, w, "style");
        auto it = mStyles.find(name);
        if (it == mStyles.end()) w.Fail("style", "no style named \"" + name + "\"");
        json merged = it->second;
        for (auto e = entry.begin(); e != entry.end(); ++e)
            if (e.key() != "style") merged[e.key()] = e.value();
        return merged;
    }

    GlyphFontSource ParseFont(const json& entry, std::size_t index) {
        const std::string entryPath = Index("fonts", index);
        Where w{mFile, 0, ""};
        if (!entry.is_object()) w.Fail(entryPath, "expected an object");
        GlyphFontSource font;
        // Only notes the name for messages; whether it exists and is a string is checked after the
        // merge. From here on errors say "font" instead of "sprite".
        if (auto n = entry.find("name"); n != entry.end() && n->is_string()) {
            font.name = n->get<std::string>();
            w.line = FindLine(mText, "name", font.name);
        }
        w.sprite = font.name;
        w.kind = "font";
        font.line = w.line;
        // A local variable, because `f` refers to it until the end of the function.
        const json merged = WithStyle(entry, w);
        Fields f(merged, w, "");
        // With no name to tell which font is meant, the error gives its position in the list, such
        // as fonts[1].name.
        if (!f.Has("name")) Where{mFile, 0, ""}.Fail(entryPath + ".name", "missing");
        CheckName(String(*f.Take("name"), w, "name"), w, "name");
        f.Take("style");
        font.style = ParseTextStyle(f, mPalette);

        // A set, since the sources below overlap: it keeps each character once and in ascending
        // order, which is the order font.characters gets.
        std::set<char32_t> chars;
        // Without "characters", or without "sets" in it, the font asks for every named set. Giving
        // "sets" replaces that default, so an empty list means no named set at all.
        std::vector<std::string> sets = CharacterSetNames();
        std::vector<std::string> folders;
        std::string extra;
        if (const json* cs = f.Take("characters")) {
            Fields cf(*cs, w, "characters.");
            if (const json* s = cf.Take("sets")) {
                const std::string path = cf.Path("sets");
                if (!s->is_array()) w.Fail(path, "expected an array of set names");
                sets.clear();
                for (std::size_t i = 0; i < s->size(); ++i)
                    sets.push_back(String((*s)[i], w, Index(path, i)));
                for (std::size_t i = 0; i < sets.size(); ++i)
                    if (!NamedCharacterSet(sets[i])) {
                        std::string names;
                        for (const auto& n : CharacterSetNames())
                            names += (names.empty() ? "" : ", ") + n;
                        w.Fail(Index(path, i), "\"" + sets[i] + "\" is not one of " + names);
                    }
            }
            if (const json* d = cf.Take("folders")) {
                const std::string path = cf.Path("folders");
                if (!d->is_array()) w.Fail(path, "expected an array of folders");
                for (std::size_t i = 0; i < d->size(); ++i)
                    folders.push_back(String((*d)[i], w, Index(path, i)));
            }
            if (const json* t = cf.Take("text")) {
                extra = String(*t, w, cf.Path("text"));
                if (!DecodeUtf8(extra)) w.Fail(cf.Path("text"), "not valid UTF-8");
            }
            cf.Finish("a character set");
        }
        f.Finish("a glyph font");

        // Set characters go into `chars` but not into font.required, and that is the difference
        // between them and the ones added below: a required character that the face lacks is an
        // error, one that only a set asks for is left out.
        for (const auto& name : sets) {
            const std::u32string set = *NamedCharacterSet(name);
            chars.insert(set.begin(), set.end());
        }
        const std::u32string extraPoints = *DecodeUtf8(extra);
        for (char32_t c : extraPoints) {
            // Control characters are skipped here, where ParseText refuses them, so this text may
            // be broken over lines with \n.
            if (c < 0x20 || c == 0x7F) continue;
            chars.insert(c);
            // `required` maps a character to the place that asked for it. try_emplace keeps the
            // first entry, so a character both in this text and in a folder is reported as coming
            // from "characters.text".
            font.required.try_emplace(c, "characters.text");
        }
        // Folders are relative to the source file, not to the working directory: "../Text" in
        // "ui/Common.json" gives "ui/../Text", which normalises to "Text".
        const std::filesystem::path base = std::filesystem::path(std::string(mFile)).parent_path();
        for (const auto& folder : folders) {
            std::vector<FoundCharacter> found;
            // An unreadable or wrongly encoded file is turned into a SourceError on this font, so
            // it carries the font's name and line as other mistakes do.
            try {
                // Normalised first: the source's own folder need not exist for "../Text".
                found = CharactersInFolder((base / folder).lexically_normal());
            } catch (const std::exception& e) {
                w.Fail("characters.folders", e.what());
            }
            for (const FoundCharacter& c : found) {
                chars.insert(c.code);
                // Names the file and line, as in "intro.txt:12", so that a character missing from
                // the face can be traced to the text that uses it.
                font.required.try_emplace(c.code, c.file + ":" + std::to_string(c.line));
            }
        }
        font.characters.assign(chars.begin(), chars.end());
        return font;
    }

    SpriteSource ParseShapeSprite(Fields& f, const std::string& kind, SpriteSource s) {
        const Where& w = f.where();
        ShapeSource shape;
        // The size comes first because the checks below depend on it: the limit on a ring's
        // thickness, the borders' fit and the default size of a layer.
        std::tie(shape.width, shape.height) = ParseSize(f.Need("size"), w, "size");
        const auto fw = static_cast<float>(shape.width);
        const auto fh = static_cast<float>(shape.height);
        std::string what;
        if (kind == "shape") {
            const ShapeKind k = Choice(*f.Take("shape"), w, "shape", kShapeKinds);
            shape.layers.push_back(ParseShape(f, k, fw, fh, mPalette));
            what = "a " + KindName(k) + " shape";
        } else if (kind == "panel") {
            // The value of "panel" is the sprite's slice borders. The panel itself is a single
            // rectangle over the whole sprite, rounded when a "radius" is given.
            s.slice = ParseInsets(*f.Take("panel"), w, "panel");
            CheckInsetsFit(*s.slice, shape.width, shape.height, w, "panel");
            const bool rounded = f.Has("radius");
            shape.layers.push_back(ParseShape(f, rounded ? ShapeKind::RoundedRect : ShapeKind::Rect,
                                              fw, fh, mPalette));
            what = "a panel";
        } else {
            const json& layers = *f.Take("layers");
            if (!layers.is_array() || layers.empty())
                w.Fail("layers", "expected a non-empty array of shapes");
            for (std::size_t i = 0; i < layers.size(); ++i) {
                const std::string path = Index("layers", i);
                Fields lf(layers[i], w, path + ".");
                const ShapeKind k = Choice(lf.Need("shape"), w, lf.Path("shape"), kShapeKinds);
                // A layer without "at" or "size" sits at 0, 0 and takes the sprite's full size.
                // Positions may be negative and nothing here keeps a layer within the sprite.
                float x = 0.0f, y = 0.0f, lw = fw, lh = fh;
                if (const json* at = lf.Take("at"))
                    std::tie(x, y) =
                        ParsePair(*at, w, lf.Path("at"), -kMaxLength, kMaxLength, false);
                if (const json* sz = lf.Take("size"))
                    std::tie(lw, lh) = ParsePair(*sz, w, lf.Path("size"), 0.0, kMaxLength, true);
                // Gets the layer's own size, so a ring in a layer is limited by that and not by
                // the sprite's size.
                ShapeLayer layer = ParseShape(lf, k, lw, lh, mPalette);
                layer.x = x;
                layer.y = y;
                // Each layer has its own Fields and so needs its own Finish(); the one at the end
                // covers only the sprite's keys. Layers are kept in source order.
                lf.Finish("a " + KindName(k) + " layer");
                shape.layers.push_back(layer);
            }
            what = "a layered shape sprite";
        }
        if (const json* sl = f.Take("slice")) {
            // `slice` is already set only for a panel, whose borders would otherwise be
            // overwritten.
            if (s.slice) w.Fail("slice", "a panel's borders are its \"panel\" value");
            s.slice = ParseInsets(*sl, w, "slice");
            CheckInsetsFit(*s.slice, shape.width, shape.height, w, "slice");
        }
        f.Finish(what);
        s.content = std::move(shape);
        return s;
    }

    std::string_view mFile;
    std::string_view mText;
    Palette mPalette;
    // Raw JSON by style name, merged under each entry that asks for it.
    std::map<std::string, json, std::less<>> mStyles;
    int mNextGroup = 0;
};

}  // namespace

Collection ParseCollection(std::string_view file, std::string_view text) {
    // The parser lives only for this call, so its views do not outlast the two arguments.
    return Parser(file, text).Run();
}

Collection LoadCollection(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk. Line numbers count '\n' alone, so files
    // with \r\n line ends give the same numbers.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError::At(path.string(), 0, "", "", "cannot be read");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The path is passed on as given and becomes the Collection's file. A relative path therefore
    // makes the fonts' character folders relative too.
    return ParseCollection(path.string(), text);
}

}  // namespace edo::atlas
