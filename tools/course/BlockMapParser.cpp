/*
 * Turns a map's text into a BlockMap and a diagnostic for each fault it reports. Parse cuts the
 * text into lines and hands them to HeaderLine until a 'map:' line sets mInMap, then to MapLine
 * for the rest of the text. Finish must run last, since the row count and a missing key show only
 * at the end. Faults go through Error, whose count decides the result, so the map may be partly
 * filled when Parse returns false.
 */
#include "tools/course/BlockMapParser.h"

#include <fmt/format.h>

#include <vector>

namespace edo::course {
namespace {

constexpr std::string_view kScenery = " .hswgtlcfk";
// MapLine casts an accepted character straight to Terrain, so this list must hold exactly the
// enumerators' values; kOverlay is tied to Overlay in the same way.
constexpr std::string_view kTerrain = ".12=~e_#w";
constexpr std::string_view kOverlay = ".mrHKgL";
constexpr std::string_view kDifficulties[] = {"gentle", "medium", "demanding"};

// A character as a message shows it: printable ones quoted, the rest by code.
std::string Shown(char c) {
    // Where char is signed, a byte from 0x80 up would be negative and print wrongly; as unsigned,
    // 0xC3 shows as "byte 0xc3".
    const auto u = static_cast<unsigned char>(c);
    if (c == '\t') return "a tab";
    if (u < 0x20 || u >= 0x7f) return fmt::format("byte 0x{:02x}", u);
    return fmt::format("'{}'", c);
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no surrogate, nothing past
// U+10FFFF.
bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int more = 0;
        // `least` is the smallest code point that needs this many bytes; a lower result is an
        // overlong form, as when C0 80 decodes to 0, below 0x80.
        char32_t code = 0, least = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, code = c & 0x1F, least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, code = c & 0x0F, least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, code = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The lead byte and its continuations must all fit: a three-byte lead with two bytes left
        // gives 2 <= 2 and fails before the loop reads past the end.
        if (s.size() - i <= static_cast<size_t>(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E5 9B BD starts at 0x5, becomes 0x15B, then
            // 0x56FD.
            code = (code << 6) | (n & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

// Takes a 1-based column and accepts 3 to 8, where '#' is terrain rather than a comment.
bool IsTerrainColumn(int column) {
    return column >= BlockMap::kTerrainColumn && column < BlockMap::kTerrainColumn + 6;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// Returns s.size() when only blanks remain, which callers use to detect an empty line and which
// still is a valid start for substr.
size_t FirstNonSpace(std::string_view s, size_t from = 0) {
    while (from < s.size() && (s[from] == ' ' || s[from] == '\t'))
        ++from;
    return from;
}

// Holds the state of one parse. It keeps references to the caller's file name, map and
// diagnostics, so it must not outlive them.
class Parser {
public:
    Parser(const std::string& file, BlockMap& out, Diagnostics& diags)
        : mFile(file), mOut(out), mDiags(diags) {}

    void Error(int line, int column, std::string message) {
        mDiags.push_back({mFile, line, column, std::move(message)});
        // Counted apart from mDiags, which may already hold entries when Parse is called and is
        // not cleared.
        ++mErrors;
    }

    void HeaderLine(int line, std::string_view text) {
        // The comment goes before the colon is looked for, so "# a: b" is a blank line, and a
        // value cannot contain '#'.
        if (auto hash = text.find('#'); hash != std::string_view::npos) text = text.substr(0, hash);
        text = TrimRight(text);
        const size_t start = FirstNonSpace(text);
        if (start == text.size()) return;
        // The first colon splits the line; later ones stay in the value, so "title: a: b" gives
        // "a: b".
        const size_t colon = text.find(':');
        if (colon == std::string_view::npos) {
            Error(line, static_cast<int>(start) + 1,
                  "expected 'key: value' (block, title, difficulty) or 'map:'");
            return;
        }
        const std::string key(TrimRight(text.substr(start, colon - start)));
        const size_t valueStart = FirstNonSpace(text, colon + 1);
        const std::string value(text.substr(valueStart));
        const int keyColumn = static_cast<int>(start) + 1;
        const int valueColumn = static_cast<int>(valueStart) + 1;
        if (key == "map") {
            // Reported without returning, so that the rows below are still read as a map and not
            // as faulty header lines.
            if (!value.empty()) Error(line, valueColumn, "nothing may follow 'map:' on its line");
            mInMap = true;
            mOut.mapLine = line;
            return;
        }
        std::string* field = nullptr;
        int* seenLine = nullptr;
        if (key == "block") {
            field = &mOut.block;
            seenLine = &mBlockLine;
            mBlockColumn = valueColumn;
        } else if (key == "title") {
            field = &mOut.title;
            seenLine = &mTitleLine;
        } else if (key == "difficulty") {
            field = &mOut.difficulty;
            seenLine = &mDifficultyLine;
            mDifficultyColumn = valueColumn;
        } else {
            Error(line, keyColumn,
                  fmt::format("unknown header key '{}' (known: block, title, difficulty)", key));
            return;
        }
        // Lines count from 1, so 0 means the key has not been seen. A repeated key leaves the
        // first value in place.
        if (*seenLine != 0) {
            Error(line, keyColumn,
                  fmt::format("'{}' is given twice (first on line {})", key, *seenLine));
            return;
        }
        *seenLine = line;
        *field = value;
    }

    void MapLine(int line, std::string_view text) {
        const size_t first = FirstNonSpace(text);
        if (first == text.size()) return;  // blank
        // Only a '#' outside columns 3 to 8 makes a whole-line comment. Two spaces and then '#' is
        // a row with no left scenery and a high wall in lane 0.
        if (text[first] == '#' && !IsTerrainColumn(static_cast<int>(first) + 1)) return;
        ++mRows;
        if (mRows > BlockMap::kRows) {
            // mRows goes on counting, so row 33 is reported once and later ones are dropped
            // silently.
            if (mRows == BlockMap::kRows + 1)
                Error(line, 1,
                      fmt::format("extra row: a map has exactly {} rows", BlockMap::kRows));
            return;
        }
        const int row = mRows - 1;
        mOut.rowLine[static_cast<size_t>(row)] = line;
        // A '#' outside the terrain columns starts the comment; inside them it is a high wall.
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '#' && !IsTerrainColumn(static_cast<int>(i) + 1)) {
                text = text.substr(0, i);
                break;
            }
        }
        text = TrimRight(text);
        const int width = static_cast<int>(text.size());
        // Trailing blanks are already trimmed, so an empty overlay cell at the end must be written
        // '.', not as a space. Returning here also keeps the fixed-column reads below inside the
        // text.
        if (width < BlockMap::kRowWidth) {
            Error(line, width + 1,
                  fmt::format("row {} ends at column {}; a row has {} columns (scenery, six "
                              "lanes, scenery, six overlay cells)",
                              row, width, BlockMap::kRowWidth));
            return;
        }
        if (width > BlockMap::kRowWidth) {
            // The trimmed text ends in a non-blank past column 17, so this search finds a
            // character. The first 17 columns are still checked afterwards.
            const size_t extra = FirstNonSpace(text, BlockMap::kRowWidth);
            Error(line, static_cast<int>(extra) + 1,
                  fmt::format("unexpected {} after column {} (a comment starts with '#')",
                              Shown(text[extra]), BlockMap::kRowWidth));
        }
        for (int column : {2, 9, 11})
            if (text[static_cast<size_t>(column - 1)] != ' ')
                Error(line, column,
                      fmt::format("column {} must be a space, not {}", column,
                                  Shown(text[static_cast<size_t>(column - 1)])));
        // A '.' and a space both mean no scenery and are stored as a space, so readers of the map
        // have one empty value to test.
        auto scenery = [&](int column) -> char {
            const char c = text[static_cast<size_t>(column - 1)];
            if (kScenery.find(c) == std::string_view::npos) {
                Error(
                    line, column,
                    fmt::format("unknown scenery {} (known: space . h s w g t l c f k)", Shown(c)));
                return ' ';
            }
            return c == '.' ? ' ' : c;
        };
        mOut.leftScenery[static_cast<size_t>(row)] = scenery(BlockMap::kLeftColumn);
        mOut.rightScenery[static_cast<size_t>(row)] = scenery(BlockMap::kRightColumn);
        for (int k = 0; k < BlockMap::kLanes; ++k) {
            const int tc = BlockMap::kTerrainColumn + k;
            const char t = text[static_cast<size_t>(tc - 1)];
            // A rejected cell keeps its initial zero, which is no Terrain enumerator. The overlay
            // cell is checked regardless, so both faults of a lane are reported.
            if (kTerrain.find(t) == std::string_view::npos)
                Error(line, tc,
                      fmt::format("unknown terrain {} in lane {} (known: . 1 2 = ~ e _ # w)",
                                  Shown(t), k));
            else
                mOut.terrain[static_cast<size_t>(row)][static_cast<size_t>(k)] =
                    static_cast<Terrain>(t);
            // Lane 5 reads terrain from column 8 and overlay from column 17, the last of the row.
            const int oc = BlockMap::kOverlayColumn + k;
            const char o = text[static_cast<size_t>(oc - 1)];
            if (kOverlay.find(o) == std::string_view::npos)
                Error(line, oc,
                      fmt::format("unknown overlay {} in lane {} (known: . m r H K g L)", Shown(o),
                                  k));
            else
                mOut.overlay[static_cast<size_t>(row)][static_cast<size_t>(k)] =
                    static_cast<Overlay>(o);
        }
    }

    void Finish(int lastLine, const std::string& stage, const std::string& number) {
        if (!mInMap) {
            Error(lastLine, 1, "no 'map:' line: the header must end with 'map:' and 32 rows");
            return;
        }
        // Too many rows were already reported by MapLine, so only a shortage is left to check.
        if (mRows < BlockMap::kRows)
            Error(mOut.mapLine, 1,
                  fmt::format("the map has {} rows; it needs exactly {}", mRows, BlockMap::kRows));
        // Stage "St01" and number "00" give "St01_bl00".
        const std::string expected = stage + "_bl" + number;
        // The encoding test must precede the comparison: a badly encoded block name can equal the
        // one built from an equally encoded folder name.
        if (mBlockLine == 0)
            Error(1, 1, fmt::format("no 'block:' line (expected 'block: {}')", expected));
        // The name becomes the prefab's file and the root's name in its JSON, which holds
        // UTF-8 text only (a stage folder named in another encoding would otherwise stop the
        // build with no place to point at).
        else if (!IsUtf8(mOut.block))
            Error(mBlockLine, mBlockColumn, "the block name is not UTF-8 text");
        else if (mOut.block != expected)
            Error(mBlockLine, mBlockColumn,
                  fmt::format("block is '{}'; the file {}/bl{}.txt must be '{}'", mOut.block, stage,
                              number, expected));
        // Difficulty may be left out, but a key given with an empty value matches no known word
        // and is an error.
        if (mDifficultyLine != 0) {
            bool known = false;
            for (std::string_view d : kDifficulties)
                known = known || mOut.difficulty == d;
            if (!known)
                Error(mDifficultyLine, mDifficultyColumn,
                      fmt::format("difficulty '{}' is none of gentle, medium, demanding",
                                  mOut.difficulty));
        }
    }

    bool inMap() const { return mInMap; }
    int errors() const { return mErrors; }

private:
    const std::string& mFile;
    BlockMap& mOut;
    Diagnostics& mDiags;
    bool mInMap = false;
    int mRows = 0;
    int mErrors = 0;
    int mBlockLine = 0, mBlockColumn = 1;
    int mTitleLine = 0;
    int mDifficultyLine = 0, mDifficultyColumn = 1;
};

}  // namespace

bool BlockMapParser::Parse(const std::string& file, std::string_view text, const std::string& stage,
                           const std::string& number, BlockMap& out, Diagnostics& diags) {
    // Clears whatever an earlier parse left in the map, since rows that are missing or rejected do
    // not overwrite their cells.
    out = BlockMap{};
    out.file = file;
    out.stage = stage;
    Parser p(file, out, diags);
    int line = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view l = text.substr(pos, end - pos);
        // With CRLF line ends the '\r' would count as column 18 of a full row, as TrimRight
        // removes just spaces and tabs.
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        ++line;
        if (p.inMap())
            p.MapLine(line, l);
        else
            p.HeaderLine(line, l);
        // Without a final newline this steps past the size and ends the loop; with one, no extra
        // empty line is counted.
        pos = end + 1;
    }
    p.Finish(line > 0 ? line : 1, stage, number);
    return p.errors() == 0;
}

}  // namespace edo::course
