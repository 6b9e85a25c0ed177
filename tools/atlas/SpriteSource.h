#pragma once

#include <optional>
#include <string>
#include <variant>

#include "tools/atlas/Insets.h"
#include "tools/atlas/ShapeSource.h"
#include "tools/atlas/TextSource.h"

namespace edo::atlas {

// What one sprite of a collection file says, after styles, language variants and the digit
// shorthand have been expanded.
struct SpriteSource {
    std::string name;
    int line = 0;  // line of the entry in its file, 0 when unknown
    std::variant<TextSource, ShapeSource> content;
    float pivotX = 0.5f, pivotY = 0.5f;  // fraction of the size from the top-left corner
    std::optional<Insets> slice;
    // Sprites sharing a group (the ten digits of one shorthand) get one common size, so a row of
    // them lines up whatever the glyphs' own widths; -1 for none.
    int sizeGroup = -1;
};

}  // namespace edo::atlas
