#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/atlas/Insets.h"

namespace edo::atlas {

struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;  // pixel rect in the page
    int designWidth = 0, designHeight = 0;    // size on the 960×640 interface
    float pivotX = 0.5f, pivotY = 0.5f;
    std::optional<Insets> slice;  // design pixels
};

// One character of a glyph font on a page. Design pixels are page pixels divided by the scale.
struct AtlasGlyphImage {
    int x = 0, y = 0, width = 0, height = 0;  // pixel rect in the page; 0 wide for none
    float left = 0, top = 0;                  // design pixels from the pen and up from baseline
};

struct AtlasGlyph {
    char32_t code = 0;     // 0: the font's box for characters it lacks
    AtlasGlyphImage fill;  // none for whitespace
    AtlasGlyphImage back;  // shadow and outline, drawn under every fill of a line
    float advance = 0;     // design pixels
};

// A run-time font at the page's scale, its measures in design pixels.
struct AtlasFont {
    std::string name;
    float size = 0, ascent = 0, descent = 0, lineHeight = 0;
    std::vector<AtlasGlyph> glyphs;  // the box first, then ascending by code
};

// One collection rendered at one scale: an RGBA image, premultiplied alpha, rows top to bottom,
// and where each sprite lies in it.
struct AtlasPage {
    std::string collection;
    int scale = 1;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<AtlasSprite> sprites;  // in source order
    std::vector<AtlasFont> fonts;      // in source order

    std::string BaseName() const { return collection + "@" + std::to_string(scale) + "x"; }
};

}  // namespace edo::atlas
