#pragma once
// Exact overlap tests between placed shapes. Containment counts as overlap, and so does touching
// within kTouchTolerance.
#include <glm/glm.hpp>

#include "engine/physics/Shape.h"

namespace engine {

bool ShapesOverlap(const Shape& a, const Shape& b);

// The distances the tests are built from, squared.
float PointSegmentDistanceSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                               const glm::vec3& q2);
// From a point to an oriented box (zero inside it).
float PointBoxDistanceSq(const glm::vec3& p, const Shape& box);
// From a segment to an oriented box (zero when they meet).
float SegmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const Shape& box);
// Separating axes of two oriented boxes.
bool BoxesOverlap(const Shape& a, const Shape& b);

}  // namespace engine
