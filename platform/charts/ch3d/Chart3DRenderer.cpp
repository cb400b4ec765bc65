// Drawing of a 3D chart on Cairo: the background, then the cells of grid
// data as quadrilaterals sorted back to front (painter's order), each filled
// with the colour of its level band and outlined when the mesh is on, and
// the points of point data as symbols. Map and pick find the grid node
// nearest a pixel in the same view.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/ChartProjection3D.h"
#include "platform/charts/common/ChartPicture.h"

namespace ovch {

namespace {

struct Cell3D {
  double xy[8];
  double depth;
  double z;
};

// The view of the chart's current settings and data.
ViewSettings3D ViewOf(const PropertyStore& v, const Xrt3dData* data, int width, int height) {
  ViewSettings3D view;
  view.width = width;
  view.height = height;
  view.xScale = v.GetReal(1804) / 100;
  view.yScale = v.GetReal(1808) / 100;
  view.zScale = v.GetReal(1813) / 100;
  view.elevation = v.GetReal(1803);
  view.yRotation = v.GetReal(1807);
  view.spin = v.GetReal(1812);
  double lo[3] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                  std::numeric_limits<double>::infinity()};
  double hi[3] = {-lo[0], -lo[1], -lo[2]};
  auto take = [&](double x, double y, double z, double hole) {
    if (x == hole || y == hole || z == hole || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  };
  if (data && data->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& g = data->grid;
    for (int r = 0; r < g.nrows; ++r)
      for (int c = 0; c < g.ncols; ++c)
        take(g.col_origin + c * g.col_delta, g.row_origin + r * g.row_delta, g.values[r][c], g.hole);
  } else if (data) {
    const Xrt3dPointData& p = data->point;
    for (int s = 0; s < p.nseries; ++s)
      for (int i = 0; i < p.series[s].npoints; ++i)
        take(p.series[s].points[i].x, p.series[s].points[i].y, p.series[s].points[i].z, p.hole);
  }
  // An axis the caller gave a range to keeps it.
  const int minIds[3] = {1802, 1806, 1810}, maxIds[3] = {1801, 1805, 1809};
  double* mins[3] = {&view.xMin, &view.yMin, &view.zMin};
  double* maxs[3] = {&view.xMax, &view.yMax, &view.zMax};
  for (int k = 0; k < 3; ++k) {
    double fixedLo = v.GetReal(minIds[k]), fixedHi = v.GetReal(maxIds[k]);
    if (fixedHi > fixedLo) {
      *mins[k] = fixedLo;
      *maxs[k] = fixedHi;
    } else if (lo[k] <= hi[k]) {
      *mins[k] = lo[k];
      *maxs[k] = hi[k] > lo[k] ? hi[k] : lo[k] + 1;
    }
  }
  return view;
}

unsigned BandColour(const PropertyStore& v, const std::vector<double>& levels, double z) {
  const int band = static_cast<int>(std::upper_bound(levels.begin(), levels.end(), z) - levels.begin());
  const auto* styles = static_cast<Xrt3dContourStyle* const*>(v.GetOwned(768));
  if (styles) {
    int count = 0;
    while (styles[count]) ++count;
    if (count > 0) return styles[std::clamp(band, 0, count - 1)]->fill_color;
  }
  // Without styles: from blue (lowest band) over green to red (highest).
  const double f = levels.empty() ? 0.5 : static_cast<double>(band) / static_cast<double>(levels.size());
  const int red = static_cast<int>(std::lround(255 * std::clamp(2 * f - 1, 0.0, 1.0)));
  const int blue = static_cast<int>(std::lround(255 * std::clamp(1 - 2 * f, 0.0, 1.0)));
  const int green = 255 - red - blue;
  return static_cast<unsigned>(red | (green << 8) | (blue << 16));
}

}  // namespace

void Chart3DControl::Draw(cairo_t* cr, int width, int height) {
  if (!cr) return;
  SetSize(width, height);
  cairo_save(cr);
  SetSourceColorRef(cr, static_cast<unsigned>(m_values.GetInt(512)));
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  const auto* data = static_cast<const Xrt3dData*>(m_values.GetOwned(1536));
  const ViewSettings3D view = ViewOf(m_values, data, width, height);
  if (data && data->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& g = data->grid;
    std::vector<Cell3D> cells;
    for (int r = 0; r + 1 < g.nrows; ++r) {
      for (int c = 0; c + 1 < g.ncols; ++c) {
        const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
        Cell3D cell{};
        bool hole = false;
        for (int k = 0; k < 4; ++k) {
          const double z = g.values[corners[k][0]][corners[k][1]];
          if (z == g.hole || !std::isfinite(z)) hole = true;
          Projected3D p = Project3D(view, g.col_origin + corners[k][1] * g.col_delta,
                                    g.row_origin + corners[k][0] * g.row_delta, z);
          cell.xy[2 * k] = p.sx;
          cell.xy[2 * k + 1] = p.sy;
          cell.depth += p.depth / 4;
          cell.z += z / 4;
        }
        if (!hole) cells.push_back(cell);
      }
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell3D& a, const Cell3D& b) { return a.depth < b.depth; });
    const std::vector<double> levels = Levels();
    const bool mesh = m_values.GetInt(260) != 0;
    cairo_set_line_width(cr, 0.5);
    for (const Cell3D& cell : cells) {
      cairo_move_to(cr, cell.xy[0], cell.xy[1]);
      for (int k = 1; k < 4; ++k) cairo_line_to(cr, cell.xy[2 * k], cell.xy[2 * k + 1]);
      cairo_close_path(cr);
      SetSourceColorRef(cr, BandColour(m_values, levels, cell.z));
      if (mesh) {
        cairo_fill_preserve(cr);
        SetSourceColorRef(cr, static_cast<unsigned>(m_values.GetInt(516)));
        cairo_stroke(cr);
      } else {
        cairo_fill(cr);
      }
    }
  } else if (data) {
    const Xrt3dPointData& p = data->point;
    for (int s = 0; s < p.nseries; ++s) {
      Xrt3dDataStyle* style = Style(s);
      if (!style || style->point == 1) continue;
      SetSourceColorRef(cr, style->pcolor);
      for (int i = 0; i < p.series[s].npoints; ++i) {
        const Xrt3dPoint& q = p.series[s].points[i];
        if (q.z == p.hole || q.x == p.hole || q.y == p.hole) continue;
        Projected3D at = Project3D(view, q.x, q.y, q.z);
        const double half = std::max(1, style->psize) / 2.0;
        cairo_rectangle(cr, at.sx - half, at.sy - half, 2 * half, 2 * half);
        cairo_fill(cr);
      }
    }
  }
  cairo_restore(cr);
}

Projected3D Chart3DControl::Project(double x, double y, double z) const {
  const auto* data = static_cast<const Xrt3dData*>(m_values.GetOwned(1536));
  return Project3D(ViewOf(m_values, data, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top), x, y, z);
}

bool Chart3DControl::NearestNode(int px, int py, int maxDistance, int* row, int* column, double xyz[3],
                                 int* distance) const {
  const auto* data = static_cast<const Xrt3dData*>(m_values.GetOwned(1536));
  if (!data || data->type != XRT3D_DATA_GRID) return false;
  const ViewSettings3D view = ViewOf(m_values, data, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
  const Xrt3dGridData& g = data->grid;
  double best = std::numeric_limits<double>::infinity(), bestDepth = -best;
  for (int r = 0; r < g.nrows; ++r) {
    for (int c = 0; c < g.ncols; ++c) {
      const double z = g.values[r][c];
      if (z == g.hole || !std::isfinite(z)) continue;
      const double x = g.col_origin + c * g.col_delta, y = g.row_origin + r * g.row_delta;
      Projected3D p = Project3D(view, x, y, z);
      const double d = std::hypot(p.sx - px, p.sy - py);
      // Of nodes on the same pixel the nearest to the viewer wins.
      if (d < best - 1e-9 || (std::fabs(d - best) <= 1e-9 && p.depth > bestDepth)) {
        best = d;
        bestDepth = p.depth;
        *row = r;
        *column = c;
        xyz[0] = x;
        xyz[1] = y;
        xyz[2] = z;
      }
    }
  }
  if (!(best <= maxDistance)) return false;
  *distance = static_cast<int>(std::lround(best));
  return true;
}

}  // namespace ovch
