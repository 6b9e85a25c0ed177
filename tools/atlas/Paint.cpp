/*
 * Evaluates a fill at a point by blending linearly between evenly spaced colour stops,
 * premultiplied first.
 */
#include "tools/atlas/Paint.h"

#include <algorithm>
#include <cstddef>

namespace edo::atlas {

PremultipliedColor Paint::At(float u, float v) const {
    // At least one stop is required; a lone one returns here because size() - 2 below would wrap.
    if (stops.size() == 1) return PremultipliedColor::From(stops[0]);
    const float t = std::clamp(direction == Direction::Vertical ? v : u, 0.0f, 1.0f);
    const float scaled = t * static_cast<float>(stops.size() - 1);
    // With three stops and t = 1, scaled is 2, i is held at 1 and f becomes 1, giving the last
    // stop.
    const std::size_t i = std::min(static_cast<std::size_t>(scaled), stops.size() - 2);
    const float f = scaled - static_cast<float>(i);
    const auto a = PremultipliedColor::From(stops[i]);
    const auto b = PremultipliedColor::From(stops[i + 1]);
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
            a.a + (b.a - a.a) * f};
}

}  // namespace edo::atlas
