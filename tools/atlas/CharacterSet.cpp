/*
 * Supplies characters in two ways: from fixed code point ranges looked up by name, or by scanning
 * the text files under a folder. The scan lists the files first, sorts them and then decodes each
 * one, so the place recorded for a character does not depend on the order in which the file system
 * lists its entries.
 */
#include "tools/atlas/CharacterSet.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <system_error>

#include "tools/atlas/Utf8.h"

namespace edo::atlas {
namespace {

struct Range {
    char32_t first, last;
};

std::u32string FromRanges(std::initializer_list<Range> ranges) {
    std::u32string out;
    // Both ends are included: {0x20, 0x7E} gives 95 characters.
    for (const Range& r : ranges)
        for (char32_t c = r.first; c <= r.last; ++c)
            out.push_back(c);
    return out;
}

}  // namespace

const std::vector<std::string>& CharacterSetNames() {
    static const std::vector<std::string> names{"ascii", "japanese_punctuation", "hiragana",
                                                "katakana"};
    return names;
}

std::optional<std::u32string> NamedCharacterSet(std::string_view name) {
    if (name == "ascii") return FromRanges({{0x20, 0x7E}});
    if (name == "japanese_punctuation")
        // Dashes, quotes, ellipses and the reference mark; CJK symbols and punctuation (、。「」
        // 〜...); fullwidth ASCII forms (！？（）０-９...) and the halfwidth corner brackets.
        return FromRanges({{0x2010, 0x2027}, {0x2030, 0x203B}, {0x3000, 0x303F}, {0xFF01, 0xFF65}});
    if (name == "hiragana") return FromRanges({{0x3041, 0x3096}, {0x3099, 0x309F}});
    if (name == "katakana") return FromRanges({{0x30A0, 0x30FF}});
    return std::nullopt;
}

std::vector<FoundCharacter> CharactersInFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {};
    std::vector<fs::path> files;
    // A failure to open or advance the iterator lands in `ec` and ends the loop; it is thrown
    // below, so a partial listing is not used.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would still descend into a hidden folder, so recursion is
            // turned off for it.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(it->path());
    }
    if (ec) throw std::runtime_error(folder.string() + ": cannot be listed: " + ec.message());
    std::sort(files.begin(), files.end());

    std::map<char32_t, FoundCharacter> found;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error(file.string() + ": cannot be read");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto points = DecodeUtf8(text);
        if (!points) throw std::runtime_error(file.string() + ": not valid UTF-8");
        int line = 1;
        for (std::size_t i = 0; i < points->size(); ++i) {
            const char32_t c = (*points)[i];
            if (c == U'\n') ++line;
            // Space (0x20) passes. 0xFEFF is dropped only as the first code point of a file;
            // further in it counts as a character.
            if (c < 0x20 || c == 0x7F || (c == 0xFEFF && i == 0)) continue;
            // try_emplace leaves an existing entry alone, so the first file and line stand.
            found.try_emplace(c, FoundCharacter{c, file.string(), line});
        }
    }
    std::vector<FoundCharacter> out;
    out.reserve(found.size());
    for (auto& [code, where] : found)
        out.push_back(std::move(where));
    return out;
}

}  // namespace edo::atlas
