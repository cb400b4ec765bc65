/*
 * Implements box operations on per-axis minimum and maximum values, and the linear maps between
 * axis values and cube coordinates. Both transforms compute their scales once in the constructor,
 * so they must be rebuilt when the axes or the cube change. CubeToDataTransform also reports on
 * which side of the cube a coordinate lies.
 */
#include "glplot/base/FloatCube.h"

#include "glplot/base/OvValues.h"

#include <algorithm>
#include <cmath>

namespace OvPlot {

// ---- FloatCube -------------------------------------------------------------

void FloatCube::MoveCenter(float x, float y, float z) {
  // The sizes are read before any edge changes, since the getters compute them from the edges.
  const float w = GetWidth(), h = GetHeight(), d = GetDepth();
  xMin_ = x - w / 2;
  xMax_ = x + w / 2;
  yMin_ = y - h / 2;
  yMax_ = y + h / 2;
  zMin_ = z - d / 2;
  zMax_ = z + d / 2;
}

void FloatCube::Translate(float dx, float dy, float dz) {
  xMin_ += dx;
  xMax_ += dx;
  yMin_ += dy;
  yMax_ += dy;
  zMin_ += dz;
  zMax_ += dz;
}

// Shared faces count as contained, so a box contains itself.
bool FloatCube::Contains(const FloatCube& o) const {
  return xMin_ <= o.xMin_ && o.xMax_ <= xMax_ && yMin_ <= o.yMin_ && o.yMax_ <= yMax_ && zMin_ <= o.zMin_ &&
         o.zMax_ <= zMax_;
}

FloatCube FloatCube::Normalized() const {
  return FloatCube(std::min(xMin_, xMax_), std::max(xMin_, xMax_), std::min(yMin_, yMax_), std::max(yMin_, yMax_),
                   std::min(zMin_, zMax_), std::max(zMin_, zMax_));
}

FloatCube FloatCube::Unite(const FloatCube& o) const {
  return FloatCube(std::min(xMin_, o.xMin_), std::max(xMax_, o.xMax_), std::min(yMin_, o.yMin_),
                   std::max(yMax_, o.yMax_), std::min(zMin_, o.zMin_), std::max(zMax_, o.zMax_));
}

// Boxes that don't meet give a result with a minimum above its maximum; Intersects tells the cases
// apart.
FloatCube FloatCube::Intersect(const FloatCube& o) const {
  return FloatCube(std::max(xMin_, o.xMin_), std::min(xMax_, o.xMax_), std::max(yMin_, o.yMin_),
                   std::min(yMax_, o.yMax_), std::max(zMin_, o.zMin_), std::min(zMax_, o.zMax_));
}

// Boxes that merely touch count as intersecting.
bool FloatCube::Intersects(const FloatCube& o) const {
  return std::min(xMax_, o.xMax_) >= std::max(xMin_, o.xMin_) && std::min(yMax_, o.yMax_) >= std::max(yMin_, o.yMin_) &&
         std::min(zMax_, o.zMax_) >= std::max(zMin_, o.zMin_);
}

// ---- transforms ------------------------------------------------------------

namespace {
void CubeBounds(const FloatCube& c, double mn[3], double mx[3]) {
  mn[0] = c.GetXMin();
  mn[1] = c.GetYMin();
  mn[2] = c.GetZMin();
  mx[0] = c.GetXMax();
  mx[1] = c.GetYMax();
  mx[2] = c.GetZMax();
}
}  // namespace

DataToCubeTransform::DataToCubeTransform(const Vector3D& axisMin, const Vector3D& axisMax, const FloatCube& cube) {
  double cubeMax[3];
  CubeBounds(cube, cubeMin_, cubeMax);
  for (int i = 0; i < 3; ++i) {
    axisMin_[i] = axisMin[i];
    axisMax_[i] = axisMax[i];
    // The two ends of an axis must differ, as their distance is the divisor.
    scale_[i] = (cubeMax[i] - cubeMin_[i]) / (axisMax_[i] - axisMin_[i]);
  }
}

CubeToDataTransform::CubeToDataTransform(const Vector3D& axisMin, const Vector3D& axisMax, const FloatCube& cube,
                                         bool clip)
    : clip_(clip) {
  CubeBounds(cube, cubeMin_, cubeMax_);
  for (int i = 0; i < 3; ++i) {
    axisMin_[i] = axisMin[i];
    axisMax_[i] = axisMax[i];
    // Here the cube's extent is the divisor and must not be zero in any dimension.
    scale_[i] = (axisMax_[i] - axisMin_[i]) / (cubeMax_[i] - cubeMin_[i]);
  }
}

int CubeToDataTransform::ToData(int i, float& v) const {
  // The negated test also catches NaN, for which each comparison is false.
  if (!(v >= cubeMin_[i])) {
    v = clip_ ? kMissingValue : float(axisMin_[i]);
    return 0;
  }
  if (v <= cubeMax_[i]) {
    // With a cube from -1 to 1 and an axis from 0 to 10 the scale is 5, so 0.5 becomes 7.5.
    v = float(axisMin_[i] + (v - cubeMin_[i]) * scale_[i]);
    return 1;
  }
  v = clip_ ? kMissingValue : float(axisMax_[i]);
  return 2;
}

void ProjectOnAxis(Vector3D& v, const Vector3D& d) {
  // Dividing by d * d means d need not have unit length.
  const float t = (v * d) / (d * d);
  v = d * t;
}

}  // namespace OvPlot
