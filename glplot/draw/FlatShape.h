#pragma once
// A symbol as a flat picture (a vector file) draws it: one filled outline in
// place of its many lit faces. The points are the shape's corners, or
// samples round its curved parts, in model units: the outline of what they
// cover as seen is the shape's. A ball gives its radius alone.

#include "glplot/base/Vector3D.h"

#include <vector>

namespace OvPlot {

struct FlatShape {
  std::vector<Vector3D> points;
  // Above zero: a ball of this radius about the origin, drawn as a circle.
  float ballRadius = 0.0f;
};

}  // namespace OvPlot
