/*
 * Computes lengths, normalised vectors and axis unit vectors; Unit relies on Normalize, which
 * relies on Norm.
 */
#include "glplot/base/Vector3D.h"

#include <cmath>

namespace OvPlot {

float Vector3D::Norm() const {
  long double lx = x, ly = y, lz = z;
  return float(std::sqrt(lx * lx + ly * ly + lz * lz));
}

float Vector3D::Normalize() {
  float n = Norm();
  // A zero vector stays zero instead of turning into NaN components.
  if (n > 0.0f) *this /= n;
  return n;
}

Vector3D Vector3D::Unit() const {
  Vector3D v = *this;
  v.Normalize();
  return v;
}

Vector3D UnitVectorOfAxis(int axis) {
  switch (axis) {
    case 0: return Vector3D(1, 0, 0);
    case 1: return Vector3D(0, 1, 0);
    case 2: return Vector3D(0, 0, 1);
    default: return Vector3D(0, 0, 0);
  }
}

}  // namespace OvPlot
