#include "platform/charts/ch3d/ChartProjection3D.h"

#include <algorithm>
#include <cmath>

namespace ovch {

namespace {
double UnitOf(double value, double lo, double hi) { return hi > lo ? (value - lo) / (hi - lo) - 0.5 : 0.0; }
}  // namespace

Projected3D Project3D(const ViewSettings3D& view, double x, double y, double z) {
  const double degree = M_PI / 180;
  double px = UnitOf(x, view.xMin, view.xMax) * view.xScale;
  double py = UnitOf(y, view.yMin, view.yMax) * view.yScale;
  double pz = UnitOf(z, view.zMin, view.zMax) * view.zScale;
  // Spin about the vertical axis.
  const double a = view.spin * degree;
  double x1 = px * std::cos(a) - py * std::sin(a);
  double y1 = px * std::sin(a) + py * std::cos(a);
  // Turn about the depth axis (the Y rotation).
  const double b = view.yRotation * degree;
  double x2 = x1 * std::cos(b) + pz * std::sin(b);
  double z2 = -x1 * std::sin(b) + pz * std::cos(b);
  // Tilt: the viewer looks down at the elevation angle.
  const double t = -(90 - view.elevation) * degree;
  double up = y1 * std::cos(t) - z2 * std::sin(t);
  double depth = y1 * std::sin(t) + z2 * std::cos(t);
  // Perspective: the eye sits on the depth axis at distance d; what is
  // nearer grows by d / (d - depth). Depth never reaches the eye since the
  // cube's half-diagonal stays below d for perspectives up to 100.
  if (view.perspective > 0) {
    const double d = 200 / view.perspective;
    const double f = d / std::max(d - depth, 1e-6);
    x2 *= f;
    up *= f;
  }
  const double fit = kCubeFit3D * std::min(view.width, view.height);
  return Projected3D{view.left + view.width / 2.0 + x2 * fit, view.top + view.height / 2.0 - up * fit, depth};
}

}  // namespace ovch
