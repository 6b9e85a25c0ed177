#pragma once

#include <vector>

#include "tools/atlas/Color.h"

namespace edo::atlas {

// How a shape or a run of text is filled: one colour, or two or three colours spread evenly from
// top to bottom (vertical) or left to right (horizontal) across the filled box.
struct Paint {
    enum class Direction { Vertical, Horizontal };

    std::vector<Color> stops{Color{}};
    Direction direction = Direction::Vertical;

    static Paint Solid(const Color& c) { return Paint{{c}, Direction::Vertical}; }
    bool IsSolid() const { return stops.size() == 1; }

    // The paint at (u, v) in [0, 1]² of the filled box (v down). Stops are blended premultiplied,
    // so a stop fading to transparent does not darken the colours next to it.
    PremultipliedColor At(float u, float v) const;
};

}  // namespace edo::atlas
