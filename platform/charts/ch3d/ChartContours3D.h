#pragma once
// Contour lines of grid data by marching squares: each cell whose corners
// straddle a level gets one or two segments between the crossing points of
// its edges (linear interpolation). A saddle cell (corners alternating
// above and below) is resolved by the mean of its four corners: the two
// corners on the mean's side are joined. Cells with a hole corner are left
// out. Pure arithmetic: the renderer and Xrt3dDataContours share it.
#include <vector>

struct Xrt3dGridData;

namespace ovch {

struct ContourSegment3D {
  double x0, y0, x1, y1;  // data coordinates; z is the level
};

std::vector<ContourSegment3D> ContourSegments(const Xrt3dGridData& grid, double level);

}  // namespace ovch
