/*
 * Checks the atlas tool from JSON source to finished files. ParseCollection turns text into
 * sprites and glyph fonts or throws a SourceError, BuildAtlasPages draws and packs them into one
 * page per scale, and WritePages saves each page as a PNG with a JSON description. Tests of
 * parsing and packing need no fonts; those that draw share one TextRenderer, made once for their
 * suite. The last tests read the game's built content from disk, so that has to be built before
 * they run.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/sprite/SpriteCollection.h"
#include "tools/atlas/AtlasBuilder.h"
#include "tools/atlas/AtlasWriter.h"
#include "tools/atlas/Collection.h"
#include "tools/atlas/FontFiles.h"
#include "tools/atlas/Packer.h"
#include "tools/atlas/SourceError.h"
#include "tools/atlas/TextRenderer.h"

namespace {

using namespace edo::atlas;
namespace fs = std::filesystem;
using json = nlohmann::json;

// A collection whose sprites (one per line) start on line 3, so messages can be checked for it.
std::string WithSprites(const std::string& sprites, const std::string& scale = "[1]") {
    // The header takes up exactly two lines. The scale is pasted in as raw JSON, so a test can
    // pass a faulty one such as [0]. The palette always offers "ink" as a valid colour.
    return "{\"scale\": " + scale + ", \"palette\": {\"ink\": \"#102030\"},\n\"sprites\": [\n" +
           sprites + "\n]}";
}

// Returns the message so that tables of faults can compare it. Source that parses gives a text
// that matches no expected fault, and an exception of another type escapes and fails the test.
std::string ErrorOf(const std::string& text) {
    try {
        ParseCollection("Test.json", text);
    } catch (const SourceError& e) {
        return e.what();
    }
    return "(no error)";
}

// The pointer leads into the collection's own vector, so it holds only as long as the collection
// lives and its sprites are not changed. Null means that no sprite has the name.
const SpriteSource* Find(const Collection& c, const std::string& name) {
    for (const auto& s : c.sprites)
        if (s.name == name) return &s;
    return nullptr;
}

// The same search over the packed sprites of a page, with the same limit on how long the pointer
// holds.
const AtlasSprite* Find(const AtlasPage& p, const std::string& name) {
    for (const auto& s : p.sprites)
        if (s.name == name) return &s;
    return nullptr;
}

// Channels are int rather than bytes, so that Near can subtract them and get a negative
// difference.
struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// Lets GoogleTest print the four channels when a comparison fails, where it would otherwise dump
// raw bytes.
std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Pixels lie row by row from the top, four bytes each: on a page 16 wide, (3, 2) starts at byte (2
// * 16 + 3) * 4 = 140. The coordinates are not checked, so callers must keep them inside the page.
Rgba PixelOf(const AtlasPage& page, int x, int y) {
    const std::uint8_t* p =
        &page.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                    static_cast<std::size_t>(x)) *
                   4];
    return {p[0], p[1], p[2], p[3]};
}

// A pixel of a sprite, relative to its rect's top-left corner.
Rgba SpritePixel(const AtlasPage& page, const std::string& name, int x, int y) {
    const AtlasSprite* s = Find(page, name);
    if (!s) {
        // ASSERT macros return without a value and so cannot be used here. ADD_FAILURE marks the
        // test as failed and the function goes on to return a transparent pixel.
        ADD_FAILURE() << "no sprite " << name;
        return {};
    }
    return PixelOf(page, s->x + x, s->y + y);
}

// The tolerance holds for each channel separately, alpha included, and a tolerance of 0 demands an
// exact match.
bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// ---------------------------------------------------------------------------------------------
// Sources

TEST(AtlasSource, ReadsEverySpriteKindWithStylesAndExpansions) {
    // One source covers the shorthands: digits, a text in two languages, a panel and a stack of
    // layers, with a style shared by the first two. The line breaks matter, as the line recorded
    // for Title is checked below.
    const std::string text = R"({
  "scale": [2, 1],
  "palette": {"shu": "#d2482b", "veil": "#00000080"},
  "styles": {"label": {"font": "bold", "size": 20, "fill": "shu",
                       "outline": {"color": "#000000", "width": 2}}},
  "sprites": [
    {"digits": "n_", "style": "label", "size": 30},
    {"name": "Title", "style": "label", "text_jp": "城下町", "text_en": "Castle Town",
     "pivot": [0, 1]},
    {"name": "bar", "shape": "bar", "size": [40, 8],
     "fill": {"horizontal": ["#ff0000", "veil", "#0000ff"]}, "slice": [4, 0, 4, 0]},
    {"name": "win", "panel": [6, 7, 8, 9], "size": [32, 32], "radius": 5, "fill": "#ffffff"},
    {"name": "icon", "size": [16, 16], "layers": [
      {"shape": "circle", "fill": "shu"},
      {"shape": "triangle", "at": [4, 2], "size": [8, 6], "direction": "down", "rotate": 15,
       "outline": {"color": "#000000", "width": 1}}
    ]}
  ]
})";
    // The collection's name is the file name without folder and extension. The text is passed in
    // directly, so no such file needs to exist.
    const Collection c = ParseCollection("dir/Test.json", text);
    EXPECT_EQ(c.name, "Test");
    // Scales keep the order of the source and are not sorted.
    EXPECT_EQ(c.scales, (std::vector<int>{2, 1}));

    std::vector<std::string> names;
    for (const auto& s : c.sprites)
        names.push_back(s.name);
    // Shorthands expand in place: digits give ten sprites and a text pair gives the Japanese one
    // and then the English one, all before the next entry.
    EXPECT_EQ(names, (std::vector<std::string>{"n_0", "n_1", "n_2", "n_3", "n_4", "n_5", "n_6",
                                               "n_7", "n_8", "n_9", "Title_jp", "Title_en", "bar",
                                               "win", "icon"}));

    const auto& digit = std::get<TextSource>(Find(c, "n_7")->content);
    EXPECT_EQ(digit.text, "7");
    EXPECT_EQ(digit.size, 30.0f) << "a sprite's own field overrides its style's";
    EXPECT_EQ(digit.font, FontWeight::Bold);
    ASSERT_TRUE(digit.outline);
    EXPECT_EQ(digit.outline->width, 2.0f);
    // The ten digits share a group of zero or above, by which they can be given one common size.
    // Sprites outside a group carry -1.
    EXPECT_EQ(Find(c, "n_0")->sizeGroup, Find(c, "n_9")->sizeGroup);
    EXPECT_GE(Find(c, "n_0")->sizeGroup, 0);
    EXPECT_EQ(Find(c, "Title_jp")->sizeGroup, -1);

    const auto* jp = Find(c, "Title_jp");
    const auto* en = Find(c, "Title_en");
    EXPECT_EQ(std::get<TextSource>(jp->content).text, "城下町");
    EXPECT_EQ(std::get<TextSource>(en->content).text, "Castle Town");
    // A field given once beside a text pair applies to both languages; here it is the pivot.
    EXPECT_EQ(en->pivotX, 0.0f);
    EXPECT_EQ(en->pivotY, 1.0f);
    EXPECT_EQ(jp->line, 8);

    const auto& bar = std::get<ShapeSource>(Find(c, "bar")->content);
    ASSERT_EQ(bar.layers.size(), 1u);
    EXPECT_EQ(bar.layers[0].kind, ShapeKind::Bar);
    ASSERT_TRUE(bar.layers[0].fill);
    EXPECT_EQ(bar.layers[0].fill->direction, Paint::Direction::Horizontal);
    ASSERT_EQ(bar.layers[0].fill->stops.size(), 3u);
    // The middle stop is the palette's veil, whose alpha byte 80 in hexadecimal is 128. Parsed
    // colours run from 0 to 1, which gives 128 / 255.
    EXPECT_NEAR(bar.layers[0].fill->stops[1].a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(Find(c, "bar")->slice, (Insets{4, 0, 4, 0}));

    const auto& win = std::get<ShapeSource>(Find(c, "win")->content);
    // A panel is a shorthand as well: it becomes a rounded rectangle, and its four numbers become
    // the slice borders in the order given.
    EXPECT_EQ(win.layers[0].kind, ShapeKind::RoundedRect);
    EXPECT_EQ(Find(c, "win")->slice, (Insets{6, 7, 8, 9}));

    const auto& icon = std::get<ShapeSource>(Find(c, "icon")->content);
    ASSERT_EQ(icon.layers.size(), 2u);
    // The circle gives neither place nor size, so it takes the sprite's full 16 pixels. The
    // triangle after it sets both.
    EXPECT_EQ(icon.layers[0].width, 16.0f) << "a layer fills the sprite unless sized";
    EXPECT_EQ(icon.layers[1].x, 4.0f);
    EXPECT_EQ(icon.layers[1].direction, Direction::Down);
    EXPECT_EQ(icon.layers[1].rotate, 15.0f);
    // An outline alone is enough for a layer, so the missing fill stays empty and is not replaced
    // by a default colour.
    EXPECT_FALSE(icon.layers[1].fill);
}

// Each case is a source with one fault and the part of the message that tells its writer where to
// look. Line numbers appear only where the parser knows the entry, so some messages go without.
TEST(AtlasSource, RejectsFaultsNamingFileLineSpriteAndField) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Opens a valid 8 x 8 rectangle and pastes the extra fields in before the closing brace, so
    // these must begin with a comma.
    const auto shape = [](const std::string& extra) {
        return WithSprites(R"({"name": "a", "shape": "rect", "size": [8, 8])" + extra + "}");
    };
    // The limits are tried just past their edge. Slice borders of 5 and 4 need 9 pixels of a width
    // of 8, a panel of 5 needs 10, and a ring of 8 can be at most 4 thick. The clash of names
    // arises only after expansion: text_jp turns "a" into "a_jp", which the sprite on the line
    // before already has, so the later line is blamed.
    const Case cases[] = {
        {"{\"scale\": [1], \"sprites\": [}", "Test.json: not valid JSON"},
        // A number beyond a double: the JSON library's range error, named like a parse error.
        {WithSprites(R"({"name": "a", "text": "x", "size": 1e400})"), "Test.json: not valid JSON"},
        {R"({"sprites": [{"name": "a", "text": "x", "size": 9}]})", "Test.json: scale: missing"},
        {WithSprites(R"({"name": "a", "text": "x", "size": 9})", "[0]"),
         "Test.json:1: scale[0]: must be in [1, 4]"},
        {WithSprites(R"({"name": "a", "text": "x", "size": 9})", "[2, 2]"),
         "scale[1]: scale 2 is listed twice"},
        {R"({"scale": [1], "colours": {}, "sprites": [{"name": "a", "text": "x", "size": 9}]})",
         "Test.json: colours: not a field of a collection"},
        {R"({"scale": [1], "sprites": []})", "sprites: expected a non-empty array"},
        {WithSprites(R"({"name": "a", "size": 9})"), "Test.json:3: sprite \"a\": needs one of"},
        {WithSprites(R"({"name": "a", "text": "x", "shape": "rect", "size": 9})"),
         "Test.json:3: sprite \"a\": shape: cannot be given together with text"},
        {WithSprites(R"({"text": "x", "size": 9})"), "Test.json: sprites[0].name: missing"},
        {WithSprites(R"({"name": "a b", "text": "x", "size": 9})"),
         "sprite \"a b\": name: \"a b\" may hold only letters, digits, '_' and '-'"},
        {WithSprites(R"({"name": "a", "text_jp": "x", "size": 9})"),
         "Test.json:3: sprite \"a\": text_en: missing beside text_jp"},
        {WithSprites(R"({"name": "a", "text": "", "size": 9})"),
         "sprite \"a\": text: must not be empty"},
        {WithSprites("{\"name\": \"a\", \"text\": \"\xff\", \"size\": 9}"),
         "Test.json: not valid JSON: parse error at line 3"},
        {WithSprites(R"({"name": "a", "text": "one\ntwo", "size": 9})"),
         "sprite \"a\": text: holds a control character"},
        {WithSprites(R"({"name": "a", "text": "x", "size": -3})"),
         "Test.json:3: sprite \"a\": size: must be in (0, 512], is -3"},
        {WithSprites(R"({"name": "a", "text": "x"})"), "sprite \"a\": size: missing"},
        {WithSprites(R"({"name": "a", "text": "x", "size": 9, "font": "italic"})"),
         "sprite \"a\": font: \"italic\" is not one of regular, bold"},
        {WithSprites(R"({"name": "a", "text": "x", "size": 9, "colour": "ink"})"),
         "sprite \"a\": colour: not a field of a text sprite"},
        {WithSprites(R"({"name": "a", "text": "x", "size": 9, "outline": {"color": "ink"}})"),
         "sprite \"a\": outline.width: missing"},
        {WithSprites(
             R"({"name": "a", "text": "x", "size": 9, "shadow": {"color": "ink", "offset": [1]}})"),
         "sprite \"a\": shadow.offset: expected an array of 2 elements"},
        {WithSprites(R"({"name": "a", "text": "x", "size": 9, "style": "big"})"),
         "Test.json:3: sprite \"a\": style: no style named \"big\""},
        {WithSprites(R"({"digits": "n_", "name": "n", "size": 9})"),
         "Test.json:3: sprite \"n_0-9\": name: the digits shorthand names its sprites"},
        {shape(R"(, "fill": "#12345")"), "sprite \"a\": fill: \"#12345\" is not a colour"},
        {WithSprites(R"({"name": "a", "shape": "rect", "size": [8, 8], "fill": "shu"})"),
         "sprite \"a\": fill: no palette colour named \"shu\""},
        {WithSprites(
             R"({"name": "a", "shape": "rect", "size": [8, 8], "fill": {"vertical": ["ink"]}})"),
         "sprite \"a\": fill.vertical: expected an array of 2 to 3 elements"},
        {WithSprites(
             R"({"name": "a", "shape": "rect", "size": [8, 8], "fill": {"diagonal": ["ink", "ink"]}})"),
         "sprite \"a\": fill.diagonal: a gradient is \"vertical\" or \"horizontal\""},
        {WithSprites(R"({"name": "a", "shape": "oval", "size": [8, 8], "fill": "ink"})"),
         "sprite \"a\": shape: \"oval\" is not one of rect, rounded_rect"},
        {WithSprites(R"({"name": "a", "shape": "rect", "size": [8, 0.5], "fill": "ink"})"),
         "sprite \"a\": size[1]: must be a whole number"},
        {WithSprites(R"({"name": "a", "shape": "rect", "size": [8, 8]})"),
         "sprite \"a\": fill: a shape needs a fill, an outline or both"},
        {WithSprites(
             R"({"name": "a", "shape": "circle", "size": [8, 8], "fill": "ink", "radius": 2})"),
         "sprite \"a\": radius: not a field of a circle shape"},
        {WithSprites(R"({"name": "a", "shape": "rounded_rect", "size": [8, 8], "fill": "ink"})"),
         "sprite \"a\": radius: missing"},
        {WithSprites(
             R"({"name": "a", "shape": "ring", "size": [8, 8], "fill": "ink", "thickness": 5})"),
         "sprite \"a\": thickness: must be in (0, 4]"},
        {shape(R"(, "fill": "ink", "slice": [5, 0, 4, 0])"),
         "sprite \"a\": slice: the borders are larger"},
        {WithSprites(R"({"name": "a", "panel": 5, "size": [8, 8], "fill": "ink"})"),
         "sprite \"a\": panel: the borders are larger than the sprite (8x8)"},
        {WithSprites(R"({"name": "a", "size": [8, 8], "layers": [
            {"shape": "rect", "fill": "ink"}, {"shape": "rect", "fill": "ink", "colour": "ink"}]})"),
         "Test.json:3: sprite \"a\": layers[1].colour: not a field of a rect layer"},
        {WithSprites(R"({"name": "a", "size": [8, 8], "layers": []})"),
         "sprite \"a\": layers: expected a non-empty array"},
        {WithSprites(R"({"name": "a_jp", "text": "x", "size": 9},
{"name": "a", "text_jp": "x", "text_en": "y", "size": 9})"),
         "Test.json:4: sprite \"a_jp\": name: used by an earlier sprite"},
        {R"({"scale": [1], "styles": {"s": {"name": "x"}}, "sprites": [{"name": "a", "text": "x", "size": 9}]})",
         "styles.s.name: a style cannot give this"},
        {R"({"scale": [1], "palette": {"p": "red"}, "sprites": [{"name": "a", "text": "x", "size": 9}]})",
         "palette.p: \"red\" is not a colour"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text);
        // A search for a part of the message leaves room for lists of allowed values or ranges
        // after it.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "source: " << c.text << "\nexpected: " << c.message << "\ngot: " << error;
    }
}

// A font's characters come from named sets, from text in the source and from files in folders. The
// first font names no sets and is given all of them, while the second gets only the one it names.
TEST(AtlasSource, ReadsGlyphFontsWithTheirCharacterSets) {
    edo::test::TempDir dir;
    // The byte order mark, the Windows line end and the tab must all be dropped, and one kanji
    // occurs on both lines to test for duplicates.
    dir.Write("Text/jp/help_0", "\xEF\xBB\xBF\u6F22\u5B57\u3001\r\n\u304B\u306A\t\u5B57");
    dir.Write("Text/en/help_0", "Hi\n\n~\u00E9");
    // A file whose name starts with a dot is passed over, so its character must not turn up in the
    // font.
    dir.Write("Text/.notes", "\u9B31");
    const std::string text = R"({
  "scale": [1],
  "styles": {"label": {"font": "bold", "size": 20, "fill": "#ffffff"}},
  "fonts": [
    {"name": "help", "style": "label", "size": 22,
     "characters": {"folders": ["../Text", "../NotYet"]}},
    {"name": "title", "size": 30, "outline": {"color": "#000000", "width": 2},
     "characters": {"sets": ["ascii"], "text": "\u57CE"}}
  ]
})";
    // Folders are relative to the collection's own folder, so "../Text" leads from sprites to the
    // Text folder written above. The folder "../NotYet" does not exist, and that is accepted.
    const Collection c = ParseCollection((dir.path() / "sprites" / "Test.json").string(), text);
    // Fonts alone make a valid collection; sprites may be left out when there are some.
    EXPECT_TRUE(c.sprites.empty());
    ASSERT_EQ(c.fonts.size(), 2u);
    const GlyphFontSource& help = c.fonts[0];
    EXPECT_EQ(help.name, "help");
    EXPECT_EQ(help.line, 5);
    EXPECT_EQ(help.style.font, FontWeight::Bold) << "from the style";
    EXPECT_EQ(help.style.size, 22.0f);
    auto has = [](const GlyphFontSource& f, char32_t ch) {
        return f.characters.find(ch) != std::u32string::npos;
    };
    // The list takes samples from the named sets, then the kanji and the accented letter that only
    // the files contain.
    for (char32_t ch : {U' ', U'A', U'~', U'\u3042', U'\u30A2', U'\u30FC', U'\u3002', U'\uFF01',
                        U'\u2026', U'\u6F22', U'\u5B57', U'\u00E9'})
        EXPECT_TRUE(has(help, ch)) << "U+" << std::hex << static_cast<unsigned>(ch);
    // These must be absent: the character from the dot file, the byte order mark, the control
    // characters, and the one that belongs to the other font.
    for (char32_t ch : {U'\u9B31', U'\uFEFF', U'\n', U'\r', U'\t', U'\u57CE'})
        EXPECT_FALSE(has(help, ch)) << "U+" << std::hex << static_cast<unsigned>(ch);
    // The characters come out sorted, which puts duplicates side by side, so comparing neighbours
    // proves that each occurs once.
    EXPECT_TRUE(std::is_sorted(help.characters.begin(), help.characters.end()));
    EXPECT_EQ(std::adjacent_find(help.characters.begin(), help.characters.end()),
              help.characters.end());
    // The required map holds characters that somebody wrote, with their place, so that a missing
    // glyph can be reported with its source.
    ASSERT_TRUE(help.required.count(U'\u5B57'));
    // This kanji stands on both lines of the file, and the first one is recorded.
    EXPECT_NE(help.required.at(U'\u5B57').find("jp/help_0:1"), std::string::npos)
        << "where it is first seen: " << help.required.at(U'\u5B57');
    EXPECT_NE(help.required.at(U'\u00E9').find("en/help_0:3"), std::string::npos);
    EXPECT_FALSE(help.required.count(U'\u3042')) << "from a named set, not from a file";

    const GlyphFontSource& title = c.fonts[1];
    EXPECT_TRUE(has(title, U'A'));
    EXPECT_TRUE(has(title, U'\u57CE'));
    EXPECT_FALSE(has(title, U'\u3042')) << "only the sets it names";
    // The 95 printable ASCII characters and the one given as text make 96.
    EXPECT_EQ(title.characters.size(), 96u);
    ASSERT_TRUE(title.style.outline);
    // A character from the source itself has no file to point to, so the field's name is recorded
    // instead.
    EXPECT_EQ(title.required.at(U'\u57CE'), "characters.text");
}

// Faults in fonts are reported like those in sprites, with the font's name. A fault inside a text
// file names that file as well.
TEST(AtlasSource, RejectsGlyphFontFaults) {
    edo::test::TempDir dir;
    // The byte ff can never occur in UTF-8, so the second line makes the whole file invalid.
    dir.Write("Bad/a.txt", "ok\n\xff");
    const std::string badFolder = (dir.path() / "Bad").string();
    struct Case {
        std::string text;
        std::string message;
    };
    const auto font = [](const std::string& fields) {
        return "{\"scale\": [1],\n\"fonts\": [\n{\"name\": \"f\", \"size\": 20" + fields + "}\n]}";
    };
    const Case cases[] = {
        {R"({"scale": [1]})", "Test.json: sprites: missing"},
        {R"({"scale": [1], "fonts": []})", "fonts: expected a non-empty array"},
        {font(R"(, "characters": {"sets": ["kanji"]})"),
         "Test.json:3: font \"f\": characters.sets[0]: \"kanji\" is not one of ascii, "
         "japanese_punctuation, hiragana, katakana"},
        {font(R"(, "characters": {"colour": 1})"),
         "font \"f\": characters.colour: not a field of a character set"},
        {font(R"(, "characters": {"folders": "Text"})"),
         "font \"f\": characters.folders: expected an array of folders"},
        {font(R"(, "characters": {"folders": [")" + badFolder + R"("]})"),
         "font \"f\": characters.folders: " + badFolder + "/a.txt: not valid UTF-8"},
        {font(R"(, "digits": "n_")"), "font \"f\": digits: not a field of a glyph font"},
        {"{\"scale\": [1], \"fonts\": [{\"name\": \"f\"}]}", "font \"f\": size: missing"},
        {"{\"scale\": [1], \"fonts\": [{\"size\": 9}]}", "Test.json: fonts[0].name: missing"},
        {R"({"scale": [1], "fonts": [{"name": "f", "size": 9}, {"name": "f", "size": 8}]})",
         "font \"f\": name: used by an earlier font"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "source: " << c.text << "\nexpected: " << c.message << "\ngot: " << error;
    }
}

// ---------------------------------------------------------------------------------------------
// Packing

TEST(AtlasPacker, RandomSetsNeverOverlapAndKeepPadding) {
    // A fixed seed makes a failing trial repeat itself with the same standard library, so the
    // trial number in the message is enough to find it.
    std::mt19937 rng(20240611);
    for (int trial = 0; trial < 300; ++trial) {
        // Every third trial uses an odd padding, which cannot be split evenly between the two
        // sides of a rectangle.
        const int padding = trial % 3 == 0 ? 3 : 2;
        const int count = std::uniform_int_distribution<int>(1, 80)(rng);
        const int longest = std::uniform_int_distribution<int>(1, 300)(rng);
        // Sides average about half the longest one. At the extreme of 80 rectangles up to 300
        // long, they cover with padding about 80 * 152.5 * 152.5 = 1.9 million pixels on average,
        // against 4.2 million on the largest page, which leaves the packer ample room.
        std::uniform_int_distribution<int> side(1, longest);
        std::vector<PackSize> sizes;
        for (int i = 0; i < count; ++i)
            sizes.push_back({side(rng), side(rng)});

        const auto packed = PackRects(sizes, padding, 2048);
        ASSERT_TRUE(packed) << "trial " << trial;
        const int w = packed->width, h = packed->height;
        // A power of two has a single bit set, so it shares none with the number below it: 64 & 63
        // is 0, while 48 & 47 is 32.
        EXPECT_TRUE(w <= 2048 && h <= 2048 && (w & (w - 1)) == 0 && (h & (h - 1)) == 0)
            << w << "x" << h;
        // Each rectangle keeps half the padding before it and the rest after it, so two neighbours
        // are the full padding apart. A padding of 3 splits into 1 and 2.
        const int lead = padding / 2, trail = padding - lead;
        ASSERT_EQ(packed->positions.size(), sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const auto p = packed->positions[i];
            EXPECT_TRUE(p.x >= lead && p.y >= lead && p.x + sizes[i].width + trail <= w &&
                        p.y + sizes[i].height + trail <= h)
                << "trial " << trial << ": rect " << i << " leaves the page or its margin";
            // Comparing only with earlier rectangles looks at each pair once.
            for (std::size_t j = 0; j < i; ++j) {
                const auto q = packed->positions[j];
                // A gap along one axis is enough to keep two rectangles apart, so one of the four
                // sides has to be clear by the whole padding.
                const bool apart = p.x + sizes[i].width + padding <= q.x ||
                                   q.x + sizes[j].width + padding <= p.x ||
                                   p.y + sizes[i].height + padding <= q.y ||
                                   q.y + sizes[j].height + padding <= p.y;
                EXPECT_TRUE(apart) << "trial " << trial << ": rects " << j << " and " << i
                                   << " are closer than " << padding << " pixels";
            }
        }
        // The same input must give the same layout, or an unchanged source would produce a
        // different atlas at each build.
        const auto again = PackRects(sizes, padding, 2048);
        ASSERT_TRUE(again);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_EQ(again->positions[i].x, packed->positions[i].x);
            EXPECT_EQ(again->positions[i].y, packed->positions[i].y);
        }
    }
}

// The page has to hold the rectangle and its padding: 10 + 2 = 12 needs 16. Width and height are
// chosen separately, so 100 x 10 gets 128 x 16 and not a square.
TEST(AtlasPacker, PicksTheSmallestPageOrNone) {
    const std::vector<PackSize> one{{10, 10}};
    auto small = PackRects(one, 2, 2048);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->height, 16);

    const std::vector<PackSize> wide{{100, 10}};
    auto w = PackRects(wide, 2, 2048);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->width, 128);
    EXPECT_EQ(w->height, 16);

    // With padding the width is 2049, one more than the largest page.
    EXPECT_FALSE(PackRects(std::vector<PackSize>{{2047, 4}}, 2, 2048)) << "no room for padding";
    // With padding each of these takes 32 x 32, and a page of 64 x 64 has room for four, not five.
    EXPECT_FALSE(PackRects(std::vector<PackSize>(5, PackSize{30, 30}), 2, 64));
}

// ---------------------------------------------------------------------------------------------
// Building pages

class AtlasBuild : public ::testing::Test {
protected:
    // The renderer is made once for the suite and shared, so the fonts are looked up a single
    // time. It is released when the suite ends rather than with the program's static objects.
    static void SetUpTestSuite() { text = std::make_unique<TextRenderer>(FontFiles::Find()); }
    static void TearDownTestSuite() { text.reset(); }

    // Takes source text all the way to pages with the shared renderer. The collection is a
    // temporary, so the pages must hold all they need themselves.
    static std::vector<AtlasPage> Build(const std::string& source, AtlasOptions options = {}) {
        return BuildAtlasPages(ParseCollection("Test.json", source), *text, options);
    }

    // Like ErrorOf, but it runs the build too, so it also catches faults that show only when
    // sprites are drawn or packed.
    static std::string BuildError(const std::string& source, AtlasOptions options = {}) {
        try {
            Build(source, options);
        } catch (const SourceError& e) {
            return e.what();
        }
        return "(no error)";
    }

    static inline std::unique_ptr<TextRenderer> text;
};

// The mixed source gives 14 sprites at each of two scales: ten digits, a title in two languages, a
// panel and a circle. Several tests share it, so a change here affects their counts and sizes.
const std::string kMixed = WithSprites(R"({"digits": "num_", "font": "bold", "size": 24,
  "fill": "#ffffff", "outline": {"color": "#000000", "width": 2}},
{"name": "Title", "text_jp": "城下町", "text_en": "Castle Town", "size": 20,
  "fill": {"vertical": ["#f5dc86", "#d6a93c"]}, "shadow": {"color": "#00000088", "offset": [1, 2]}},
{"name": "win", "panel": 6, "size": [24, 20], "radius": 4, "fill": "#f4eee2",
  "outline": {"color": "#6b4226", "width": 2}, "pivot": [0.25, 1]},
{"name": "dot", "shape": "circle", "size": [9, 9], "fill": "ink"})",
                                       "[1, 2]");

// Digits differ in natural width, but a counter must not jump as it changes, so all ten get one
// common box.
TEST_F(AtlasBuild, EmitsBothLanguagesAndTenDigitsOfOneSize) {
    const auto pages = Build(kMixed);
    ASSERT_EQ(pages.size(), 2u);
    for (const auto& page : pages) {
        for (const char* name : {"Title_jp", "Title_en"})
            ASSERT_TRUE(Find(page, name)) << name << " at " << page.scale << "x";
        EXPECT_EQ(Find(page, "Title_jp")->height, Find(page, "Title_en")->height)
            << "one style, one line height, whatever the language";
        const AtlasSprite* zero = Find(page, "num_0");
        ASSERT_TRUE(zero);
        for (int d = 0; d <= 9; ++d) {
            const AtlasSprite* digit = Find(page, "num_" + std::to_string(d));
            ASSERT_TRUE(digit) << d;
            EXPECT_EQ(digit->width, zero->width) << d;
            EXPECT_EQ(digit->height, zero->height) << d;
        }
        EXPECT_EQ(page.sprites.size(), 14u);
    }
}

// Pairs the sprites of the two pages by index, which needs them in the same order; the name check
// guards that. Twice the pixels must hold exactly, without a pixel of rounding.
TEST_F(AtlasBuild, DoubleScaleHasTwiceThePixelRects) {
    const auto pages = Build(kMixed);
    ASSERT_EQ(pages.size(), 2u);
    const AtlasPage& one = pages[0];
    const AtlasPage& two = pages[1];
    ASSERT_EQ(one.scale, 1);
    ASSERT_EQ(two.scale, 2);
    ASSERT_EQ(one.sprites.size(), two.sprites.size());
    for (std::size_t i = 0; i < one.sprites.size(); ++i) {
        const auto& a = one.sprites[i];
        const auto& b = two.sprites[i];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(b.width, 2 * a.width) << a.name;
        EXPECT_EQ(b.height, 2 * a.height) << a.name;
        // At 1x a design unit is one pixel. The 2x page keeps the same design size, so a sprite is
        // shown equally large whichever page is loaded.
        EXPECT_EQ(a.designWidth, a.width) << a.name;
        EXPECT_EQ(b.designWidth, a.designWidth) << a.name;
        EXPECT_EQ(b.designHeight, a.designHeight) << a.name;
    }
}

TEST_F(AtlasBuild, SameSourcesGiveTheSameBytes) {
    const auto first = Build(kMixed);
    // A second renderer starts with nothing drawn before, so a result that depended on the shared
    // one's earlier work would differ here.
    TextRenderer fresh(FontFiles::Find());
    const auto second = BuildAtlasPages(ParseCollection("Test.json", kMixed), fresh);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].rgba, second[i].rgba);
        // Pixels, PNG bytes and description are compared one by one, which tells a change in
        // drawing from one in encoding.
        EXPECT_EQ(EncodePng(first[i]), EncodePng(second[i]));
        EXPECT_EQ(DescribePage(first[i]), DescribePage(second[i]));
    }
}

// Reads the written files back with an image library and a JSON parser, and compares both with the
// pages in memory.
TEST_F(AtlasBuild, WrittenFilesDecodeAndDescribeThePage) {
    edo::test::TempDir dir;
    const auto pages = Build(kMixed);
    WritePages(pages, dir.path() / "out");
    WritePages(pages, dir.path() / "out");  // over existing files, as a rebuild does

    // The whole folder is compared and not just the expected names, so that any file left over
    // from writing shows up.
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(dir.path() / "out"))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files,
              (std::set<std::string>{"Test@1x.json", "Test@1x.png", "Test@2x.json", "Test@2x.png"}))
        << "no temporary file is left behind";

    for (const auto& page : pages) {
        const std::string base = "out/" + page.BaseName();
        const auto bytes = dir.ReadBytes(base + ".json");
        const json j = json::parse(bytes.begin(), bytes.end());
        EXPECT_EQ(j["image"], page.BaseName() + ".png");
        EXPECT_EQ(j["scale"], page.scale);
        EXPECT_EQ(j["alpha"], "premultiplied");

        SDL_Surface* loaded = IMG_Load((dir.path() / (base + ".png")).string().c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        // The loader may return another pixel format. RGBA32 fixes the order of the bytes in
        // memory as red, green, blue, alpha on any machine, which is the page's own layout.
        SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(png);
        EXPECT_EQ(png->w, j["size"][0].get<int>());
        EXPECT_EQ(png->h, j["size"][1].get<int>());
        EXPECT_EQ(png->w, page.width);
        // Rows are compared one at a time because a surface's pitch may be larger than its width
        // times 4, while the page has no gaps between rows.
        bool samePixels = true;
        for (int y = 0; y < png->h && samePixels; ++y)
            samePixels = std::equal(
                static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch,
                static_cast<const std::uint8_t*>(png->pixels) + y * png->pitch + png->w * 4,
                page.rgba.begin() + static_cast<std::ptrdiff_t>(y) * page.width * 4);
        EXPECT_TRUE(samePixels) << "the PNG holds the page's pixels unchanged";
        SDL_FreeSurface(png);

        std::map<std::string, json> byName;
        for (const auto& s : j["sprites"])
            byName[s["name"].get<std::string>()] = s;
        ASSERT_EQ(byName.size(), page.sprites.size());
        const json& win = byName["win"];
        // The size is in design units and stays 24 x 20 at both scales. The rect is in page
        // pixels, so its width is 48 at 2x.
        EXPECT_EQ(win["size"], json({24, 20}));
        EXPECT_EQ(win["rect"][2], 24 * page.scale);
        EXPECT_EQ(win["pivot"], json({0.25, 1}));
        EXPECT_EQ(win["slice"], json({6, 6, 6, 6}));
        // A sprite without borders has no slice entry at all, and one without a pivot of its own
        // is given the centre.
        EXPECT_FALSE(byName["dot"].contains("slice"));
        EXPECT_EQ(byName["dot"]["pivot"], json({0.5, 0.5}));
    }
}

// Drawn text should cover more than a tenth of its box but not all of it. That catches both a
// blank picture and a solid block.
TEST_F(AtlasBuild, TextHasInkAndEveryPixelIsPremultiplied) {
    const auto pages = Build(kMixed);
    for (const auto& page : pages) {
        for (const char* name : {"Title_jp", "Title_en", "num_8"}) {
            const AtlasSprite* s = Find(page, name);
            ASSERT_TRUE(s);
            int inked = 0;
            for (int y = 0; y < s->height; ++y)
                for (int x = 0; x < s->width; ++x)
                    if (PixelOf(page, s->x + x, s->y + y).a > 0) ++inked;
            EXPECT_GT(inked, s->width * s->height / 10) << name << " at " << page.scale << "x";
            EXPECT_LT(inked, s->width * s->height) << name << " fills its whole box";
        }
        // In premultiplied pixels no colour can exceed its alpha. ASSERT stops at the first bad
        // pixel, where EXPECT could report thousands.
        for (std::size_t i = 0; i < page.rgba.size(); i += 4)
            ASSERT_TRUE(page.rgba[i] <= page.rgba[i + 3] && page.rgba[i + 1] <= page.rgba[i + 3] &&
                        page.rgba[i + 2] <= page.rgba[i + 3])
                << "colour above alpha at byte " << i;
    }
}

// Sprites are probed at single pixels chosen away from blurred edges, so that most can be compared
// exactly.
TEST_F(AtlasBuild, ShapesAreDrawnWhereTheSourcesSay) {
    const auto pages = Build(WithSprites(R"(
{"name": "red", "shape": "rect", "size": [10, 6], "fill": "#ff0000"},
{"name": "veil", "shape": "rect", "size": [4, 4], "fill": "#ff000080"},
{"name": "framed", "shape": "rect", "size": [12, 12], "fill": "#ffffff",
 "outline": {"color": "#0000ff", "width": 3}},
{"name": "disc", "shape": "circle", "size": [20, 20], "fill": "#00ff00"},
{"name": "hoop", "shape": "ring", "size": [20, 20], "thickness": 3, "fill": "#00ff00"},
{"name": "up", "shape": "triangle", "size": [20, 20], "fill": "#ffffff"},
{"name": "right", "shape": "triangle", "size": [20, 20], "direction": "right", "fill": "#ffffff"},
{"name": "fade", "shape": "rect", "size": [4, 20], "fill": {"vertical": ["#ff0000", "#0000ff"]}},
{"name": "sideways", "shape": "rect", "size": [20, 4], "fill": {"horizontal": ["#ff0000", "#0000ff"]}},
{"name": "turned", "size": [20, 20], "layers": [
  {"shape": "rect", "at": [8, 0], "size": [4, 20], "rotate": 90, "fill": "#ffffff"}]},
{"name": "stack", "size": [10, 10], "layers": [
  {"shape": "rect", "fill": "#ff0000"}, {"shape": "rect", "at": [5, 0], "size": [5, 10], "fill": "#0000ff"}]})"));
    // The source asks for scale 1 alone, so there is one page and its pixels match the units of
    // the source.
    const AtlasPage& p = pages.at(0);
    struct Probe {
        const char* sprite;
        int x, y;
        Rgba expected;
        int tolerance;
    };
    const Rgba clear{0, 0, 0, 0};
    const Rgba white{255, 255, 255, 255};
    // The outline is drawn inwards: with a width of 3, pixel 2 is blue and pixel 3 white. A
    // gradient is taken at the pixel's centre, so the first of 20 rows is 0.5 / 20 into it: 255 *
    // 0.975 gives 249 and 255 * 0.025 gives 6. The turned bar, 4 wide and 20 high, rotates about
    // its own centre (10, 10) and then covers the rows from 8 to 12 across the full width.
    const Probe probes[] = {
        {"red", 0, 0, {255, 0, 0, 255}, 0},
        {"red", 9, 5, {255, 0, 0, 255}, 0},
        {"veil", 2, 2, {128, 0, 0, 128}, 0},  // premultiplied
        {"framed", 6, 0, {0, 0, 255, 255}, 0},
        {"framed", 2, 6, {0, 0, 255, 255}, 0},
        {"framed", 3, 6, white, 0},
        {"framed", 6, 6, white, 0},
        {"disc", 10, 10, {0, 255, 0, 255}, 0},
        {"disc", 0, 0, clear, 0},
        {"disc", 19, 19, clear, 0},
        {"hoop", 10, 1, {0, 255, 0, 255}, 0},
        {"hoop", 10, 10, clear, 0},
        {"hoop", 0, 0, clear, 0},
        {"up", 10, 3, white, 0},
        {"up", 1, 18, white, 0},
        {"up", 18, 18, white, 0},
        {"up", 1, 2, clear, 0},
        {"up", 18, 2, clear, 0},
        {"right", 14, 10, white, 0},
        {"right", 1, 1, white, 0},
        {"right", 18, 1, clear, 0},
        {"fade", 2, 0, {249, 0, 6, 255}, 2},
        {"fade", 2, 19, {6, 0, 249, 255}, 2},
        {"sideways", 0, 2, {249, 0, 6, 255}, 2},
        {"sideways", 19, 2, {6, 0, 249, 255}, 2},
        {"turned", 1, 10, white, 0},
        {"turned", 10, 1, clear, 0},
        {"stack", 2, 5, {255, 0, 0, 255}, 0},
        {"stack", 7, 5, {0, 0, 255, 255}, 0},
    };
    for (const auto& probe : probes) {
        const Rgba got = SpritePixel(p, probe.sprite, probe.x, probe.y);
        EXPECT_TRUE(Near(got, probe.expected, probe.tolerance))
            << probe.sprite << " at (" << probe.x << ", " << probe.y << "): " << got
            << ", expected " << probe.expected;
    }
}

// The pixel just outside each edge must repeat the edge's colour, so that filtered sampling at a
// border does not blend in transparent space. The first sprite has a horizontal gradient, so a
// copy from the wrong side would show.
TEST_F(AtlasBuild, EdgePixelsAreRepeatedIntoThePadding) {
    const auto pages = Build(WithSprites(R"(
{"name": "a", "shape": "rect", "size": [6, 4], "fill": {"horizontal": ["#ff0000", "#00ff00"]}},
{"name": "b", "shape": "rect", "size": [5, 5], "fill": "#0000ff"})"));
    const AtlasPage& p = pages.at(0);
    for (const auto& s : p.sprites) {
        for (int y = 0; y < s.height; ++y) {
            EXPECT_EQ(PixelOf(p, s.x - 1, s.y + y), PixelOf(p, s.x, s.y + y)) << s.name;
            EXPECT_EQ(PixelOf(p, s.x + s.width, s.y + y), PixelOf(p, s.x + s.width - 1, s.y + y))
                << s.name;
        }
        // The range runs one pixel past each side to take in the corners. The clamp finds the
        // nearest pixel inside: x = -1 is compared with column 0, and x = 6 on a sprite 6 wide
        // with column 5.
        for (int x = -1; x <= s.width; ++x) {
            const int cx = std::clamp(x, 0, s.width - 1);
            EXPECT_EQ(PixelOf(p, s.x + x, s.y - 1), PixelOf(p, s.x + cx, s.y)) << s.name;
            EXPECT_EQ(PixelOf(p, s.x + x, s.y + s.height), PixelOf(p, s.x + cx, s.y + s.height - 1))
                << s.name;
        }
    }
}

// These sources parse without fault and fail only in the build. The options {64, 2} give the
// largest page and the padding.
TEST_F(AtlasBuild, ReportsWhatCannotBeMade) {
    struct Case {
        std::string source;
        AtlasOptions options;
        std::string message;
    };
    // The wide sprite fits at 1x with 40 pixels and fails at 2x with 80, so the message has to
    // name the scale. The two squares fit singly, but side by side or stacked they need 2 * (40 +
    // 2) = 84 of the 64 pixels.
    const Case cases[] = {
        {WithSprites(R"({"name": "a", "text": "ok 😀", "size": 20})"),
         {},
         "Test.json:3: sprite \"a\": text: the font has no glyph for U+1F600"},
        {WithSprites(R"({"name": "big", "shape": "rect", "size": [40, 8], "fill": "ink"})",
                     "[1, 2]"),
         {64, 2},
         "Test.json:3: sprite \"big\": size: is 80x16 pixels at 2x, too large for a page of at "
         "most 64"},
        {WithSprites(R"({"name": "a", "shape": "rect", "size": [40, 40], "fill": "ink"},
{"name": "b", "shape": "rect", "size": [40, 40], "fill": "ink"})"),
         {64, 2},
         "Test.json: the sprites at 1x do not fit in one page of 64x64 pixels"},
    };
    for (const auto& c : cases) {
        const std::string error = BuildError(c.source, c.options);
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "expected: " << c.message << "\ngot: " << error;
    }
}

// One font has neither outline nor shadow and the other has both, since these decide whether
// glyphs get a second picture behind the fill. The circle shows that sprites and fonts share a
// page.
const std::string kFonts = R"({"scale": [1, 2],
"sprites": [{"name": "dot", "shape": "circle", "size": [9, 9], "fill": "#ff0000"}],
"fonts": [
  {"name": "plain", "size": 20, "fill": "#ffffff", "characters": {"sets": ["ascii", "hiragana"]}},
  {"name": "framed", "font": "bold", "size": 24, "fill": "#ffffff",
   "outline": {"color": "#000000", "width": 3}, "shadow": {"color": "#00000080", "offset": [0, 2]},
   "characters": {"sets": ["ascii"], "text": "\u6C5F\u6238"}}
]})";

// Looks a glyph up by its code point. Code 0 finds the box that stands for characters the font
// lacks.
const AtlasGlyph* FindGlyph(const AtlasFont& font, char32_t code) {
    for (const auto& g : font.glyphs)
        if (g.code == code) return &g;
    return nullptr;
}

// Counts the pixels with any alpha within a glyph's picture. A glyph without a picture has no
// width or height and gives 0.
int InkIn(const AtlasPage& page, const AtlasGlyphImage& im) {
    int inked = 0;
    for (int y = 0; y < im.height; ++y)
        for (int x = 0; x < im.width; ++x)
            inked += PixelOf(page, im.x + x, im.y + y).a > 0;
    return inked;
}

TEST_F(AtlasBuild, GlyphFontsDrawEveryCharacterAtBothScalesWithItsMetrics) {
    const auto pages = Build(kFonts);
    ASSERT_EQ(pages.size(), 2u);
    for (const AtlasPage& page : pages) {
        ASSERT_EQ(page.fonts.size(), 2u);
        const AtlasFont& plain = page.fonts[0];
        EXPECT_EQ(plain.name, "plain");
        EXPECT_EQ(plain.glyphs.size(), 1u + 95u + 93u) << "the box, ASCII and the hiragana";
        EXPECT_EQ(plain.glyphs.front().code, 0u) << "the box comes first";
        EXPECT_GT(InkIn(page, plain.glyphs.front().fill), 0);
        EXPECT_NEAR(plain.ascent + plain.descent, 20.0f * 1.448f, 0.1f) << "Noto CJK's line box";
        EXPECT_GE(plain.lineHeight, plain.ascent + plain.descent - 0.05f);

        const AtlasGlyph* space = FindGlyph(plain, U' ');
        ASSERT_TRUE(space);
        // A space takes no room on the page, but it must still move the pen, so its advance is
        // checked beside the empty picture.
        EXPECT_EQ(space->fill.width, 0) << "whitespace has no picture";
        EXPECT_GT(space->advance, 3.0f);
        const AtlasGlyph* a = FindGlyph(plain, U'\u3042');
        ASSERT_TRUE(a);
        EXPECT_GT(InkIn(page, a->fill), a->fill.width * a->fill.height / 8);
        EXPECT_NEAR(a->advance, 20.0f, 0.01f) << "kana are one em wide";
        const AtlasGlyph* g = FindGlyph(plain, U'g');
        ASSERT_TRUE(g);
        // The top is measured upwards from the baseline in design units, while the height is in
        // page pixels. Dividing the height by the scale brings both to one unit, and top minus
        // height is then the lower edge.
        EXPECT_LT(g->fill.top - static_cast<float>(g->fill.height) / page.scale, 0.0f)
            << "a descender reaches below the baseline";
        EXPECT_EQ(g->back.width, 0) << "no outline, no shadow: no back";

        const AtlasFont& framed = page.fonts[1];
        const AtlasGlyph* e = FindGlyph(framed, U'\u6C5F');
        ASSERT_TRUE(e);
        // An ASSERT, because without a back the comparisons of size and position after it would
        // mean nothing.
        ASSERT_GT(e->back.width, 0);
        EXPECT_GT(e->back.width, e->fill.width) << "the outline reaches around the fill";
        // The back starts further left and higher than the fill. Left grows to the right and top
        // grows upwards, hence the opposite comparisons.
        EXPECT_LT(e->back.left, e->fill.left);
        EXPECT_GT(e->back.top, e->fill.top);
        EXPECT_FALSE(FindGlyph(framed, U'\u3042')) << "not in its set";
    }
    // Advances are unhinted, so a line lays out alike from either page.
    for (std::size_t f = 0; f < 2; ++f)
        for (std::size_t i = 0; i < pages[0].fonts[f].glyphs.size(); ++i)
            EXPECT_NEAR(pages[0].fonts[f].glyphs[i].advance, pages[1].fonts[f].glyphs[i].advance,
                        1e-3f);
}

// Passes the tool's description through the engine's own parser, so a field renamed or given in
// other units on one side fails here rather than in the game.
TEST_F(AtlasBuild, GlyphFontsAreDescribedAsTheEngineReadsThem) {
    const auto pages = Build(kFonts);
    for (const AtlasPage& page : pages) {
        engine::SpriteCollection read;
        std::string error;
        ASSERT_TRUE(read.Parse(DescribePage(page), error)) << error;
        ASSERT_NE(read.Find("dot"), engine::SpriteCollection::kNotFound);
        ASSERT_EQ(read.fonts().size(), 2u);
        const engine::GlyphFont* framed = read.FindFont("framed");
        ASSERT_TRUE(framed);
        EXPECT_TRUE(framed->hasBacks);
        EXPECT_FALSE(read.FindFont("plain")->hasBacks);
        const AtlasGlyph* written = FindGlyph(page.fonts[1], U'A');
        const engine::Glyph* a = framed->Find(U'A');
        ASSERT_TRUE(written && a);
        const float s = static_cast<float>(page.scale);
        // The engine keeps texture coordinates as fractions of the page: x is the left edge and w
        // the bottom one, which is why the height is added to y before dividing.
        EXPECT_FLOAT_EQ(a->fill.uv.x, static_cast<float>(written->fill.x) / page.width);
        EXPECT_FLOAT_EQ(a->fill.uv.w,
                        static_cast<float>(written->fill.y + written->fill.height) / page.height);
        // The picture's size is stored in page pixels and read back in design units, so it is
        // divided by the scale. Bearing and advance are in design units already and pass through
        // unchanged.
        EXPECT_FLOAT_EQ(a->fill.size.x, static_cast<float>(written->fill.width) / s);
        EXPECT_FLOAT_EQ(a->back.bearing.y, written->back.top);
        EXPECT_FLOAT_EQ(a->advance, written->advance);
        EXPECT_FLOAT_EQ(framed->lineHeight, page.fonts[1].lineHeight);
        EXPECT_TRUE(framed->Find(0)) << "the box";
        EXPECT_EQ(framed->Find(U'\u3042'), nullptr);
    }
    // A second build with the renderer already used must give the same bytes, fonts included.
    const auto again = Build(kFonts);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].rgba, again[i].rgba) << "the same sources give the same page";
        EXPECT_EQ(DescribePage(pages[i]), DescribePage(again[i]));
    }
}

TEST_F(AtlasBuild, GlyphFontsReportCharactersTheFaceLacks) {
    edo::test::TempDir dir;
    // The character without a glyph stands on the second line, which the message has to name.
    dir.Write("Text/jp/a.txt", "\u3042\n\U0001F600");
    const std::string file = (dir.path() / "sprites" / "Test.json").string();
    auto error =
        [&](const std::string& characters) {
            try {
                BuildAtlasPages(ParseCollection(file, R"({"scale": [1], "fonts": [
{"name": "f", "size": 20, "characters": )" + characters + "}]}"),
                                *text);
            } catch (const SourceError& e) {
                return std::string(e.what());
            }
            return std::string("(no error)");
        };
    // The raw string keeps the backslashes, so the JSON parser sees a surrogate pair and must join
    // it into the one code point named in the message.
    EXPECT_NE(error(R"({"text": "A\ud83d\ude00"})")
                  .find(":2: font \"f\": characters: the face has no glyph for U+1F600 "
                        "(characters.text)"),
              std::string::npos);
    // For a character from a file, the place in brackets is the file's path and line instead of
    // the field's name.
    EXPECT_NE(error(R"({"folders": ["../Text"]})").find("U+1F600 (" + dir.str()), std::string::npos)
        << error(R"({"folders": ["../Text"]})");
    EXPECT_NE(error(R"({"folders": ["../Text"]})").find("a.txt:2)"), std::string::npos);
    // The named sets are whole ranges: code points no face has are left out without a word.
    EXPECT_EQ(error(R"({"sets": ["japanese_punctuation", "katakana"]})"), "(no error)");
}

// ---------------------------------------------------------------------------------------------
// The game's own collection, as the build made it

TEST(AtlasContent, InterfaceCollectionIsBuiltAtBothScales) {
    // The folder is fixed when the tests are compiled. These are the files the build made, not
    // pages made by the test.
    const fs::path folder = fs::path(EDO_CONTENT_DIR) / "sprites";
    // With the digits and the four stages in two languages added below, 32 names are required.
    // Other sprites may be present as well.
    std::vector<std::string> expected{
        "Lap_jp",        "Lap_en",       "Score_jp",     "Score_en",    "Start_jp",
        "Retry_en",      "Title_jp",     "GameOver_jp",  "GameOver_en", "life_bar_frame",
        "life_bar_fill", "panel_window", "button_round", "icon_pause"};
    for (int d = 0; d <= 9; ++d)
        expected.push_back("num_" + std::to_string(d));
    for (int s = 1; s <= 4; ++s)
        for (const char* l : {"_jp", "_en"})
            expected.push_back("Stage0" + std::to_string(s) + l);

    // Kept outside the loop because the 2x pass compares itself with the 1x sprites, so scale 1
    // has to come first.
    std::map<std::string, json> oneX;
    for (int scale : {1, 2}) {
        const std::string base = "Interface@" + std::to_string(scale) + "x";
        std::ifstream in(folder / (base + ".json"));
        ASSERT_TRUE(in) << (folder / (base + ".json"));
        const json j = json::parse(in);
        std::map<std::string, json> byName;
        for (const auto& s : j["sprites"])
            byName[s["name"].get<std::string>()] = s;
        for (const auto& name : expected)
            EXPECT_TRUE(byName.count(name)) << name << " at " << scale;
        EXPECT_TRUE(byName["panel_window"].contains("slice"));

        SDL_Surface* png = IMG_Load((folder / (base + ".png")).string().c_str());
        ASSERT_TRUE(png) << IMG_GetError();
        // The sizes in the description must match the picture, or the texture coordinates worked
        // out from it would be off.
        EXPECT_EQ(png->w, j["size"][0].get<int>());
        EXPECT_EQ(png->h, j["size"][1].get<int>());
        SDL_FreeSurface(png);

        if (scale == 1)
            oneX = byName;
        else
            for (const auto& [name, s] : byName)
                EXPECT_EQ(s["rect"][2].get<int>(), 2 * oneX[name]["rect"][2].get<int>()) << name;
    }
}

TEST(AtlasContent, RunTimeFontsAreBuiltAtBothScales) {
    const fs::path folder = fs::path(EDO_CONTENT_DIR) / "sprites";
    // Each pair is a collection's file name and the font to look for inside it.
    const std::pair<std::string, std::string> fonts[] = {{"Fonts", "help"},
                                                         {"Captions", "caption"}};
    for (const auto& [collection, name] : fonts) {
        for (int scale : {1, 2}) {
            const std::string base = collection + "@" + std::to_string(scale) + "x";
            std::ifstream in(folder / (base + ".json"));
            ASSERT_TRUE(in) << (folder / (base + ".json"));
            const json j = json::parse(in);
            // Code points are gathered only from the font with the wanted name. If it is missing
            // the set stays empty, and the check after the loop reports that once instead of once
            // for each character.
            std::set<unsigned> codes;
            for (const auto& f : j["fonts"])
                if (f["name"] == name)
                    for (const auto& g : f["glyphs"])
                        codes.insert(g["code"].get<unsigned>());
            ASSERT_FALSE(codes.empty()) << name << " at " << scale;
            // Samples of what the fonts must cover: the box at 0, both ends of printable ASCII,
            // Japanese punctuation, the first and last plain vowel or consonant signs of each
            // kana, the long vowel mark and a full-width sign.
            for (unsigned c : {0u, 0x20u, 0x41u, 0x7Eu, 0x3001u, 0x3002u, 0x300Cu, 0x3042u, 0x3093u,
                               0x30A2u, 0x30F3u, 0x30FCu, 0xFF01u})
                EXPECT_TRUE(codes.count(c)) << name << " lacks U+" << std::hex << c;
            SDL_Surface* png = IMG_Load((folder / (base + ".png")).string().c_str());
            ASSERT_TRUE(png) << IMG_GetError();
            EXPECT_EQ(png->w, j["size"][0].get<int>());
            SDL_FreeSurface(png);
        }
    }
}

}  // namespace
