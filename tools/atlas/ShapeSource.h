#pragma once

#include <optional>
#include <vector>

#include "tools/atlas/Outline.h"
#include "tools/atlas/Paint.h"

namespace edo::atlas {

enum class ShapeKind { Rect, RoundedRect, Circle, Ring, Triangle, Bar };
enum class Direction { Up, Down, Left, Right };

// One shape drawn into the sprite's canvas, in design pixels.
struct ShapeLayer {
    ShapeKind kind = ShapeKind::Rect;
    float x = 0.0f, y = 0.0f;  // top-left corner in the canvas, before rotation
    float width = 0.0f, height = 0.0f;
    float radius = 0.0f;                  // RoundedRect
    float thickness = 0.0f;               // Ring
    Direction direction = Direction::Up;  // Triangle: where its apex points
    float rotate = 0.0f;                  // degrees clockwise about the layer's centre
    std::optional<Paint> fill;
    std::optional<Outline> outline;  // drawn inside the shape's edge
};

// A sprite drawn from shapes: a canvas of whole design pixels and its layers, later ones over
// earlier ones.
struct ShapeSource {
    int width = 0, height = 0;
    std::vector<ShapeLayer> layers;
};

}  // namespace edo::atlas
