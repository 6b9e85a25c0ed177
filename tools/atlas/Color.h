#pragma once

namespace edo::atlas {

// A colour as written in the sources: straight (not premultiplied) alpha, each channel in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    bool operator==(const Color&) const = default;
};

// The same colour with its channels multiplied by alpha, the form every image here is kept in.
struct PremultipliedColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static PremultipliedColor From(const Color& c) {
        return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    }
};

}  // namespace edo::atlas
