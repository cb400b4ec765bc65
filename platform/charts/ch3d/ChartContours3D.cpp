#include "platform/charts/ch3d/ChartContours3D.h"

#include <cmath>

#include "platform/charts/ch3d/Xrt3d.h"

namespace ovch {

std::vector<ContourSegment3D> ContourSegments(const Xrt3dGridData& g, double level) {
  std::vector<ContourSegment3D> out;
  if (!g.values || g.nrows < 2 || g.ncols < 2) return out;
  for (int r = 0; r + 1 < g.nrows; ++r) {
    for (int c = 0; c + 1 < g.ncols; ++c) {
      // Corners counter-clockwise from (r, c): 0 (r,c), 1 (r,c+1), 2 (r+1,c+1), 3 (r+1,c).
      const int cr[4] = {r, r, r + 1, r + 1}, cc[4] = {c, c + 1, c + 1, c};
      double z[4], x[4], y[4];
      bool hole = false;
      int mask = 0;
      for (int k = 0; k < 4; ++k) {
        z[k] = g.values[cr[k]][cc[k]];
        if (z[k] == g.hole || !std::isfinite(z[k])) hole = true;
        x[k] = g.col_origin + cc[k] * g.col_delta;
        y[k] = g.row_origin + cr[k] * g.row_delta;
        if (z[k] > level) mask |= 1 << k;
      }
      if (hole || mask == 0 || mask == 15) continue;
      // The crossing on edge k (corner k to corner k+1).
      auto cross = [&](int k, double& px, double& py) {
        const int j = (k + 1) % 4;
        const double t = (level - z[k]) / (z[j] - z[k]);
        px = x[k] + t * (x[j] - x[k]);
        py = y[k] + t * (y[j] - y[k]);
      };
      auto add = [&](int e0, int e1) {
        ContourSegment3D s{};
        cross(e0, s.x0, s.y0);
        cross(e1, s.x1, s.y1);
        out.push_back(s);
      };
      // Edges crossed: those whose two corners differ.
      std::vector<int> edges;
      for (int k = 0; k < 4; ++k)
        if (((mask >> k) & 1) != ((mask >> ((k + 1) % 4)) & 1)) edges.push_back(k);
      if (edges.size() == 2) {
        add(edges[0], edges[1]);
        continue;
      }
      // Saddle (mask 5 or 10): when the mean is above the level the above
      // corners are joined through the centre, so the segments cut off the
      // below corners.
      const bool centreAbove = (z[0] + z[1] + z[2] + z[3]) / 4 > level;
      const bool corner0Above = (mask & 1) != 0;
      if (centreAbove == corner0Above) {
        // Corners 1 and 3 are cut off: edges 0-1 with 1-2 and 2-3 with 3-0.
        add(0, 1);
        add(2, 3);
      } else {
        // Corners 0 and 2 are cut off: edges 3-0 with 0-1 and 1-2 with 2-3.
        add(3, 0);
        add(1, 2);
      }
    }
  }
  return out;
}

}  // namespace ovch
