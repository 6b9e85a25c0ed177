#pragma once

#include <optional>
#include <span>
#include <vector>

namespace edo::atlas {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPoint {
    int x = 0;
    int y = 0;
};

struct PackResult {
    int width = 0;                     // power of two
    int height = 0;                    // power of two, width or half of it
    std::vector<PackPoint> positions;  // top-left corner of each rect, in input order
};

// Places the rects in the smallest power-of-two atlas (up to maxSide on a side) that a skyline
// packer fills them into, leaving `padding` pixels between any two rects and half of it between
// a rect and the atlas's edge, room for the edge extrusion. The same input always gives the same
// placement. Nothing when they do not fit.
std::optional<PackResult> PackRects(std::span<const PackSize> sizes, int padding, int maxSide);

}  // namespace edo::atlas
