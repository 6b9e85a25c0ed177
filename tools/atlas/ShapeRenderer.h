#pragma once

#include "tools/atlas/Image.h"
#include "tools/atlas/ShapeSource.h"

namespace edo::atlas {

// Draws the layers of a shape sprite at `scale` pixels per design pixel. Edges are smoothed from
// each shape's signed distance, so a shape is equally crisp at every scale.
Image RenderShape(const ShapeSource& shape, int scale);

}  // namespace edo::atlas
