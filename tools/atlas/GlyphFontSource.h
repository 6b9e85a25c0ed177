#pragma once

#include <map>
#include <string>

#include "tools/atlas/TextSource.h"

namespace edo::atlas {

// A run-time font as a collection file says it: one style (face, em size, fill, outline,
// shadow) drawn once per character of its set into the collection's pages, so that text laid
// out while the program runs looks like the text sprites drawn at build.
struct GlyphFontSource {
    std::string name;
    int line = 0;  // line of the entry in its file, 0 when unknown
    // The style; its `text` is unused.
    TextSource style;
    // Every character to draw, ascending and each once (whitespace included: it has an advance).
    std::u32string characters;
    // Where the characters that must be drawn were asked for ("characters.text", or the file and
    // line a text file holds it on). The others come from the named sets, whole Unicode ranges
    // some of whose code points no face has: those the face lacks are left out.
    std::map<char32_t, std::string> required;
};

}  // namespace edo::atlas
