#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/atlas/GlyphFontSource.h"
#include "tools/atlas/SpriteSource.h"

namespace edo::atlas {

// One collection file: the sprites of one atlas, rendered once per scale. The source format is
// described in tools/atlas/README.md.
struct Collection {
    std::string name;  // the file's stem; names the output files
    std::string file;  // the file as named in messages
    std::vector<int> scales;
    std::vector<SpriteSource> sprites;
    std::vector<GlyphFontSource> fonts;  // their glyphs share the pages with the sprites
};

// Reads a collection from its JSON text. `file` is used in messages and its stem becomes the
// collection's name; a glyph font's character folders are found relative to its folder. Throws
// SourceError naming the file, line, sprite and field at fault.
Collection ParseCollection(std::string_view file, std::string_view text);

Collection LoadCollection(const std::filesystem::path& path);

}  // namespace edo::atlas
