#include "glplot/context/ClipVolume.h"

#include <GL/gl.h>

#include <cmath>

namespace OvPlot {

ClipVolume::ClipVolume() {
  double projection[16], modelView[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  SetPlanes(projection, modelView);
}

ClipVolume::ClipVolume(const double projection[16], const double modelView[16]) {
  SetPlanes(projection, modelView);
}

void ClipVolume::SetPlanes(const double projection[16], const double modelView[16]) {
  // Clip coordinates of a model point p are M p with M = projection x model
  // view; p is kept where -w <= x, y, z <= w, so each plane is row 4 plus or
  // minus one of the first three rows of M.
  double m[16];
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += projection[k * 4 + r] * modelView[c * 4 + k];
      m[c * 4 + r] = sum;
    }
  for (int axis = 0; axis < 3; ++axis)
    for (int side = 0; side < 2; ++side) {
      double* plane = planes_[axis * 2 + side];
      const double sign = side == 0 ? 1.0 : -1.0;
      for (int c = 0; c < 4; ++c) plane[c] = m[c * 4 + 3] + sign * m[c * 4 + axis];
      const double length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
      // A plane with no direction (a degenerate matrix) keeps all or nothing
      // by its constant alone.
      if (length > 0)
        for (int c = 0; c < 4; ++c) plane[c] /= length;
    }
}

bool ClipVolume::MayReach(float x, float y, float z, float radius) const {
  for (const auto& p : planes_)
    if (p[0] * x + p[1] * y + p[2] * z + p[3] < -double(radius)) return false;
  return true;
}

}  // namespace OvPlot
