#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace edo::atlas {

// The named ranges a glyph font may ask for: "ascii" (printable ASCII), "japanese_punctuation"
// (CJK symbols and punctuation, fullwidth forms, the general punctuation Japanese text uses),
// "hiragana" and "katakana". Nothing for an unknown name.
std::optional<std::u32string> NamedCharacterSet(std::string_view name);
const std::vector<std::string>& CharacterSetNames();

// One character found in the files of a folder, and the first place it was seen.
struct FoundCharacter {
    char32_t code = 0;
    std::string file;
    int line = 0;
};

// Every character of every regular file under `folder` (recursively, hidden files skipped,
// files in name order), once each and ascending; line breaks, tabs and a leading byte-order mark
// are left out. A folder that does not exist holds nothing. Throws std::runtime_error naming a
// file that is not UTF-8 or cannot be read.
std::vector<FoundCharacter> CharactersInFolder(const std::filesystem::path& folder);

}  // namespace edo::atlas
