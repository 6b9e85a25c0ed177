#include "tools/atlas/ShapeRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace edo::atlas {
namespace {

struct Vec2 {
    float x, y;
};

Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 operator*(Vec2 a, float k) {
    return {a.x * k, a.y * k};
}
float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}

// Distances below are in pixels from the shape's edge, negative inside, with p relative to the
// shape's centre and (hw, hh) its half size.

float BoxDistance(Vec2 p, float hw, float hh, float radius) {
    const Vec2 q{std::abs(p.x) - hw + radius, std::abs(p.y) - hh + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float EllipseDistance(Vec2 p, float hw, float hh) {
    if (hw == hh) return Length(p) - hw;
    // First-order estimate (the implicit function over its gradient): exact on a circle and
    // close to the edge otherwise, which is all the edge smoothing needs.
    const float k0 = Length({p.x / hw, p.y / hh});
    const float k1 = Length({p.x / (hw * hw), p.y / (hh * hh)});
    if (k1 == 0.0f) return -std::min(hw, hh);
    return k0 * (k0 - 1.0f) / k1;
}

float TriangleDistance(Vec2 p, const std::array<Vec2, 3>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (std::size_t i = 0, j = 2; i < 3; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        // Crossing count of a ray to the right tells inside from outside.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

std::array<Vec2, 3> TriangleCorners(Direction dir, float hw, float hh) {
    switch (dir) {
        case Direction::Down:
            return {{{0.0f, hh}, {-hw, -hh}, {hw, -hh}}};
        case Direction::Left:
            return {{{-hw, 0.0f}, {hw, -hh}, {hw, hh}}};
        case Direction::Right:
            return {{{hw, 0.0f}, {-hw, hh}, {-hw, -hh}}};
        case Direction::Up:
        default:
            return {{{0.0f, -hh}, {hw, hh}, {-hw, hh}}};
    }
}

float Distance(const ShapeLayer& s, Vec2 p, float hw, float hh, float scale,
               const std::array<Vec2, 3>& corners) {
    switch (s.kind) {
        case ShapeKind::Rect:
            return BoxDistance(p, hw, hh, 0.0f);
        case ShapeKind::RoundedRect:
            return BoxDistance(p, hw, hh, std::min(s.radius * scale, std::min(hw, hh)));
        case ShapeKind::Bar:
            return BoxDistance(p, hw, hh, std::min(hw, hh));
        case ShapeKind::Circle:
            return EllipseDistance(p, hw, hh);
        case ShapeKind::Ring: {
            const float half = s.thickness * scale * 0.5f;
            return std::abs(EllipseDistance(p, hw, hh) + half) - half;
        }
        case ShapeKind::Triangle:
            return TriangleDistance(p, corners);
    }
    return 0.0f;
}

// The share of a pixel inside an edge at distance d, treating the edge as straight across it.
float Coverage(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

void DrawLayer(Image& canvas, const ShapeLayer& s, float scale) {
    const float hw = s.width * scale * 0.5f;
    const float hh = s.height * scale * 0.5f;
    const Vec2 centre{s.x * scale + hw, s.y * scale + hh};
    const float angle = s.rotate * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(angle), sn = std::sin(angle);
    const auto corners = TriangleCorners(s.direction, hw, hh);
    const float outlineWidth = s.outline ? s.outline->width * scale : 0.0f;
    const auto outlineColor =
        s.outline ? PremultipliedColor::From(s.outline->color) : PremultipliedColor{};
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Vec2 d{static_cast<float>(x) + 0.5f - centre.x,
                         static_cast<float>(y) + 0.5f - centre.y};
            // Into the layer's own frame: the inverse of a clockwise turn on a y-down screen.
            const Vec2 p{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
            const float dist = Distance(s, p, hw, hh, scale, corners);
            const float outer = Coverage(dist);
            if (outer <= 0.0f) continue;
            const float inner = s.outline ? Coverage(dist + outlineWidth) : outer;
            // The fill and the outline band share the pixel by coverage, then go over the
            // canvas once: drawn one after the other, the seam between them would let the
            // background show through.
            PremultipliedColor c{};
            if (s.fill) {
                const auto f = s.fill->At((p.x + hw) / (2.0f * hw), (p.y + hh) / (2.0f * hh));
                c = {f.r * inner, f.g * inner, f.b * inner, f.a * inner};
            }
            const float band = s.outline ? outer - inner : 0.0f;
            c = {c.r + outlineColor.r * band, c.g + outlineColor.g * band,
                 c.b + outlineColor.b * band, c.a + outlineColor.a * band};
            canvas.Blend(x, y, c, 1.0f);
        }
    }
}

}  // namespace

Image RenderShape(const ShapeSource& shape, int scale) {
    Image canvas(shape.width * scale, shape.height * scale);
    for (const auto& layer : shape.layers)
        DrawLayer(canvas, layer, static_cast<float>(scale));
    return canvas;
}

}  // namespace edo::atlas
