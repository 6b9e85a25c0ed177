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

// One collection rendered at one scale: an RGBA image, premultiplied alpha, rows top to bottom,
// and where each sprite lies in it.
struct AtlasPage {
    std::string collection;
    int scale = 1;
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<AtlasSprite> sprites;  // in source order

    std::string BaseName() const { return collection + "@" + std::to_string(scale) + "x"; }
};

}  // namespace edo::atlas
