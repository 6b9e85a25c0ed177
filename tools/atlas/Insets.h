#pragma once

namespace edo::atlas {

// 9-slice borders in design pixels: the strips at each edge that keep their size when the sprite
// is stretched.
struct Insets {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    bool operator==(const Insets&) const = default;
};

}  // namespace edo::atlas
