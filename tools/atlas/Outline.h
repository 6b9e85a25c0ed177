#pragma once

#include "tools/atlas/Color.h"

namespace edo::atlas {

// A line along an edge: inside a shape's edge, around a text's glyphs. Width in design pixels.
struct Outline {
    Color color;
    float width = 0.0f;
};

}  // namespace edo::atlas
