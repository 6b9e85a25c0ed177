#pragma once

#include <optional>
#include <string>

#include "tools/atlas/Color.h"
#include "tools/atlas/Outline.h"
#include "tools/atlas/Paint.h"

namespace edo::atlas {

enum class FontWeight { Regular, Bold };

// A copy of the glyphs drawn under them, moved by (dx, dy) design pixels.
struct Shadow {
    Color color;
    float dx = 0.0f;
    float dy = 0.0f;
};

// One line of text as a sprite says it.
struct TextSource {
    std::string text;  // UTF-8, one line
    FontWeight font = FontWeight::Regular;
    float size = 0.0f;  // em size in design pixels
    Paint fill;
    std::optional<Outline> outline;
    std::optional<Shadow> shadow;
};

}  // namespace edo::atlas
