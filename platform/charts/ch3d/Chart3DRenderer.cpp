// Drawing of a 3D chart on Cairo, text through Pango: the background, the
// cube's edges, the floor, grid data as quadrilaterals (or bars) sorted back
// to front (painter's order), each filled with the colour of its level band
// and outlined when the mesh is on, with its contour segments; the ceiling;
// point data as lines and symbols; the axes with ticks, numbers and titles;
// header, footer and legend. Map and pick find the grid node nearest a pixel
// in the same view.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/charts/ch3d/Chart3DControl.h"
#include "platform/charts/ch3d/ChartContours3D.h"
#include "platform/charts/ch3d/ChartProjection3D.h"
#include "platform/window/GdiObjects.h"
#include "platform/charts/common/ChartImage.h"
#include "platform/charts/common/ChartPicture.h"

namespace ovch {

namespace {

struct Cell3D {
  double xy[8];
  double depth;
  double z;
  int row, column;
  bool second;  // a cell of the second data set
};

// The view of the chart's current settings and data.
ViewSettings3D ViewOf(const PropertyStore& v, const Xrt3dData* data, const LayoutBox& area,
                      const Xrt3dData* second = nullptr) {
  ViewSettings3D view;
  view.left = area.left;
  view.top = area.top;
  view.width = std::max(0, area.Width());
  view.height = std::max(0, area.Height());
  view.perspective = std::clamp(v.GetReal(1794), 0.0, 100.0);
  view.xScale = v.GetReal(1804) / 100;
  view.yScale = v.GetReal(1808) / 100;
  view.zScale = v.GetReal(1813) / 100;
  view.elevation = v.GetReal(1803);
  view.yRotation = v.GetReal(1807);
  view.spin = v.GetReal(1812);
  // Without the mesh (260 off) the control shows its contour view: the
  // data seen straight from above, x to the right and y up, whatever the
  // rotations of the normal view hold.
  if (!v.GetInt(260)) {
    view.elevation = 90;
    view.yRotation = 0;
    view.spin = 0;
    view.perspective = 0;
  }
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
  // A second grid widens the ranges as the first does.
  if (second && second->type == XRT3D_DATA_GRID && data && data->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& g = second->grid;
    for (int r = 0; r < g.nrows; ++r)
      for (int c = 0; c < g.ncols; ++c)
        take(g.col_origin + c * g.col_delta, g.row_origin + r * g.row_delta, g.values[r][c], g.hole);
  }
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

unsigned LineColour(const PropertyStore& v, size_t level, unsigned fallback) {
  const auto* styles = static_cast<Xrt3dContourStyle* const*>(v.GetOwned(768));
  int count = 0;
  while (styles && styles[count]) ++count;
  if (count == 0) return fallback;
  return styles[std::min(static_cast<int>(level) + 1, count - 1)]->line_color;
}

// Symbols of the data styles: 2 dot, 3 box, 4 triangle, 5 diamond, 6 star,
// 7 vertical line, 8 horizontal line, 9 cross, 10 circle, 11 square (open);
// the other codes draw as boxes.
void DrawSymbol3D(cairo_t* cr, int shape, double x, double y, double half) {
  switch (shape) {
  case 2: cairo_arc(cr, x, y, std::max(1.0, half / 2), 0, 2 * M_PI); cairo_fill(cr); break;
  case 4:
    cairo_move_to(cr, x, y - half); cairo_line_to(cr, x + half, y + half); cairo_line_to(cr, x - half, y + half);
    cairo_close_path(cr); cairo_fill(cr); break;
  case 5:
    cairo_move_to(cr, x, y - half); cairo_line_to(cr, x + half, y); cairo_line_to(cr, x, y + half); cairo_line_to(cr, x - half, y);
    cairo_close_path(cr); cairo_fill(cr); break;
  case 6: case 9:
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, x - half, y - half); cairo_line_to(cr, x + half, y + half);
    cairo_move_to(cr, x - half, y + half); cairo_line_to(cr, x + half, y - half);
    if (shape == 6) { cairo_move_to(cr, x - half, y); cairo_line_to(cr, x + half, y); }
    cairo_stroke(cr); break;
  case 7: cairo_set_line_width(cr, 1); cairo_move_to(cr, x, y - half); cairo_line_to(cr, x, y + half); cairo_stroke(cr); break;
  case 8: cairo_set_line_width(cr, 1); cairo_move_to(cr, x - half, y); cairo_line_to(cr, x + half, y); cairo_stroke(cr); break;
  case 10: cairo_set_line_width(cr, 1); cairo_arc(cr, x, y, half, 0, 2 * M_PI); cairo_stroke(cr); break;
  case 11: cairo_set_line_width(cr, 1); cairo_rectangle(cr, x - half, y - half, 2 * half, 2 * half); cairo_stroke(cr); break;
  default: cairo_rectangle(cr, x - half, y - half, 2 * half, 2 * half); cairo_fill(cr); break;
  }
}

// Text in a 3D font; (x, y) is where the alignment anchors it, vertically
// its middle. Stroke-font faces fall back to the Liberation faces at the
// same size, as everywhere in the window layer.
enum class Align3D { Left, Center, Right };
PangoLayout* TextLayout3D(cairo_t* cr, const PropertyStore& v, int fontId, const std::string& text) {
  std::string face = "Liberation Sans";
  int pixels = 12;
  bool bold = false, italic = false;
  if (CFont* font = v.GetFont(fontId)) {
    face = static_cast<const char*>(font->GetRenderFace());
    const int h = font->m_logFont.lfHeight;
    if (h != 0) pixels = std::clamp(h < 0 ? -h : h * 4 / 5, 4, 200);
    bold = font->m_logFont.lfWeight >= 600;
    italic = font->m_logFont.lfItalic != 0;
  }
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, face.c_str());
  pango_font_description_set_absolute_size(d, pixels * PANGO_SCALE);
  pango_font_description_set_weight(d, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
  pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
  return layout;
}

int TextWidth3D(cairo_t* cr, const PropertyStore& v, int fontId, const std::string& text) {
  if (text.empty()) return 0;
  PangoLayout* layout = TextLayout3D(cr, v, fontId, text);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  g_object_unref(layout);
  return w;
}

void DrawText3D(cairo_t* cr, const PropertyStore& v, int fontId, const std::string& text, double x, double y, Align3D align,
                unsigned colour) {
  if (text.empty()) return;
  PangoLayout* layout = TextLayout3D(cr, v, fontId, text);
  int w = 0, h = 0;
  pango_layout_get_pixel_size(layout, &w, &h);
  const double dx = align == Align3D::Left ? 0 : align == Align3D::Center ? -w / 2.0 : -w;
  SetSourceColorRef(cr, colour);
  cairo_move_to(cr, x + dx, y - h / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

std::string AxisNumber(double value, int precision) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", std::clamp(precision, 0, 12), std::fabs(value) < 1e-12 ? 0.0 : value);
  return text;
}

// The axes on the floor's edges nearest the viewer (x and y) and on the
// floor corner furthest left on the screen (z): ticks at the nice steps
// inside each range, their numbers pushed outwards from the floor's centre
// (z: to the left), the title beyond them (z: over its top).
struct AxisFrame3D {
  double base[3][3];  // the fixed coordinates of each axis's edge
  double lo[3], hi[3];
  double xBack, yBack;  // the walls furthest from the viewer
  double depth[3];      // of each axis's middle, for the painter's order
  Projected3D centre;
};

AxisFrame3D FrameOf(const ViewSettings3D& view) {
  AxisFrame3D f{};
  const double lo[3] = {view.xMin, view.yMin, view.zMin}, hi[3] = {view.xMax, view.yMax, view.zMax};
  std::copy(lo, lo + 3, f.lo);
  std::copy(hi, hi + 3, f.hi);
  f.centre = Project3D(view, (view.xMin + view.xMax) / 2, (view.yMin + view.yMax) / 2, view.zMin);
  auto depthAt = [&](double x, double y) { return Project3D(view, x, y, view.zMin).depth; };
  const double xFront = depthAt((lo[0] + hi[0]) / 2, lo[1]) >= depthAt((lo[0] + hi[0]) / 2, hi[1]) ? lo[1] : hi[1];
  const double yFront = depthAt(lo[0], (lo[1] + hi[1]) / 2) >= depthAt(hi[0], (lo[1] + hi[1]) / 2) ? lo[0] : hi[0];
  f.yBack = xFront == lo[1] ? hi[1] : lo[1];
  f.xBack = yFront == lo[0] ? hi[0] : lo[0];
  double zx = lo[0], zy = lo[1], best = 1e300;
  for (double x : {lo[0], hi[0]})
    for (double y : {lo[1], hi[1]}) {
      const double sx = Project3D(view, x, y, view.zMin).sx;
      if (sx < best - 1e-9) {
        best = sx;
        zx = x;
        zy = y;
      }
    }
  const double b[3][3] = {{0, xFront, view.zMin}, {yFront, 0, view.zMin}, {zx, zy, 0}};
  std::copy(&b[0][0], &b[0][0] + 9, &f.base[0][0]);
  for (int axis = 0; axis < 3; ++axis) {
    double p[3] = {b[axis][0], b[axis][1], b[axis][2]};
    p[axis] = (lo[axis] + hi[axis]) / 2;
    f.depth[axis] = Project3D(view, p[0], p[1], p[2]).depth;
  }
  return f;
}

// valueLabels: the three axes' labels by value; data: the grid whose row
// and column labels annotation method 1 shows.
void DrawAxis(cairo_t* cr, const PropertyStore& v, const ViewSettings3D& view, const AxisFrame3D& f, int axis,
              const std::map<double, std::string>* valueLabels, const Xrt3dData* data) {
  const unsigned colour = static_cast<unsigned>(v.GetInt(516));
  const int shownIds[3] = {269, 271, 273}, titleIds[3] = {3584, 3585, 3586};
  const double* lo = f.lo;
  const double* hi = f.hi;
  if (!v.GetInt(shownIds[axis])) return;
  auto point = [&](double t) {
    double p[3] = {f.base[axis][0], f.base[axis][1], f.base[axis][2]};
    p[axis] = t;
    return Project3D(view, p[0], p[1], p[2]);
  };
  auto outward = [&](const Projected3D& p, double distance, double& ox, double& oy) {
    double dx = p.sx - f.centre.sx, dy = p.sy - f.centre.sy;
    if (axis == 2) dx = -1, dy = 0;
    const double n = std::hypot(dx, dy);
    if (n < 1e-9) { dx = 0; dy = 1; } else { dx /= n; dy /= n; }
    ox = p.sx + dx * distance;
    oy = p.sy + dy * distance;
  };
  Projected3D a = point(lo[axis]), b = point(hi[axis]);
  SetSourceColorRef(cr, colour);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, a.sx, a.sy);
  cairo_line_to(cr, b.sx, b.sy);
  cairo_stroke(cr);
  // Annotation method (17152 + axis) 3 shows the axis's value labels at
  // their values; 1 the grid's column labels (3844) along x and its row
  // labels (3845) along y, at the columns and rows; every other method,
  // and method 1 without grid data or on z, numbers the nice steps.
  const AxisScale scale = NiceScale(lo[axis], hi[axis]);
  std::vector<std::pair<double, std::string>> marks;
  const int method = v.GetInt(17152 + axis);
  if (method == 3) {
    for (const auto& [value, text] : valueLabels[axis]) marks.emplace_back(value, text);
  } else if (method == 1 && axis < 2 && data && data->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& g = data->grid;
    const std::vector<std::string> texts = v.GetLines(axis == 0 ? 3844 : 3845);
    const int count = axis == 0 ? g.ncols : g.nrows;
    for (int i = 0; i < count && i < static_cast<int>(texts.size()); ++i)
      marks.emplace_back(axis == 0 ? g.col_origin + i * g.col_delta : g.row_origin + i * g.row_delta, texts[i]);
  } else {
    for (double t : TickValues(scale)) marks.emplace_back(t, AxisNumber(t, scale.precision));
  }
  for (const auto& [t, label] : marks) {
    if (t < lo[axis] - 1e-9 * (hi[axis] - lo[axis]) || t > hi[axis] + 1e-9 * (hi[axis] - lo[axis])) continue;
    Projected3D p = point(t);
    double tx, ty, nx, ny;
    outward(p, 5, tx, ty);
    SetSourceColorRef(cr, colour);
    cairo_move_to(cr, p.sx, p.sy);
    cairo_line_to(cr, tx, ty);
    cairo_stroke(cr);
    outward(p, axis == 2 ? 8 : 16, nx, ny);
    DrawText3D(cr, v, 2052, label, nx, ny, axis == 2 ? Align3D::Right : Align3D::Center, colour);
  }
  // The z title stands over the top of its axis, where the numbers
  // leave room; the others beyond the middle of theirs.
  if (axis == 2) {
    DrawText3D(cr, v, 2053, v.GetText(titleIds[axis]), b.sx, b.sy - 16, Align3D::Center, colour);
    return;
  }
  Projected3D mid = point((lo[axis] + hi[axis]) / 2);
  double ux, uy;
  outward(mid, 36, ux, uy);
  DrawText3D(cr, v, 2053, v.GetText(titleIds[axis]), ux, uy, Align3D::Center, colour);
}

// A line record (pattern, colour, width) as Cairo's pen; false for no line
// (pattern 1). Patterns 3 to 7 dash.
bool SetLinePen(cairo_t* cr, const unsigned char* record) {
  int words[3] = {2, 0, 1};
  if (record) std::memcpy(words, record, sizeof words);
  if (words[0] == 1) return false;
  SetSourceColorRef(cr, static_cast<unsigned>(words[1]));
  const double width = std::max(1, words[2]);
  cairo_set_line_width(cr, width);
  static const double dashes[5][4] = {{6, 3, 0, 0}, {2, 2, 0, 0}, {6, 3, 2, 3}, {8, 4, 0, 0}, {8, 3, 2, 3}};
  static const int counts[5] = {2, 2, 4, 2, 4};
  if (words[0] >= 3 && words[0] <= 7) cairo_set_dash(cr, dashes[words[0] - 3], counts[words[0] - 3], 0);
  else cairo_set_dash(cr, nullptr, 0, 0);
  return true;
}

// Grid lines of the axes shown by their switches (x 2821 bit 0, y 2823
// bit 0, z 2825 bit 1) in their line looks (4864 to 4866), at the nice
// steps inside each range: x and y lines cross the floor and climb the
// back wall across them, z lines run round both back walls.
void DrawWallGrid(cairo_t* cr, const PropertyStore& v, const ViewSettings3D& view, const AxisFrame3D& f) {
  const bool shown[3] = {(v.GetInt(2821) & 1) != 0, (v.GetInt(2823) & 1) != 0, (v.GetInt(2825) & 2) != 0};
  auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
    const Projected3D p = Project3D(view, x0, y0, z0), q = Project3D(view, x1, y1, z1);
    cairo_move_to(cr, p.sx, p.sy);
    cairo_line_to(cr, q.sx, q.sy);
  };
  for (int axis = 0; axis < 3; ++axis) {
    if (!shown[axis] || !SetLinePen(cr, v.GetRecord(4864 + axis))) continue;
    const AxisScale scale = NiceScale(f.lo[axis], f.hi[axis]);
    for (double t : TickValues(scale)) {
      if (t < f.lo[axis] - 1e-9 * (f.hi[axis] - f.lo[axis]) || t > f.hi[axis] + 1e-9 * (f.hi[axis] - f.lo[axis])) continue;
      switch (axis) {
      case 0:
        line(t, f.lo[1], f.lo[2], t, f.hi[1], f.lo[2]);
        line(t, f.yBack, f.lo[2], t, f.yBack, f.hi[2]);
        break;
      case 1:
        line(f.lo[0], t, f.lo[2], f.hi[0], t, f.lo[2]);
        line(f.xBack, t, f.lo[2], f.xBack, t, f.hi[2]);
        break;
      default:
        line(f.lo[0], f.yBack, t, f.hi[0], f.yBack, t);
        line(f.xBack, f.lo[1], t, f.xBack, f.hi[1], t);
        break;
      }
    }
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Where a free text label goes: its lines stacked from its anchor (a
// pixel, data coordinates, or a grid node / data point of set 1) moved by
// its offset, aligned by its adjust (1 left, 2 centred, 3 right), and the
// box round them that a border frames and a click finds. An anchor on a
// node or point that is missing or a hole places nothing.
struct TextAreaPlace3D {
  double x = 0, y = 0;
  Align3D align = Align3D::Left;
  LayoutBox box;
};

bool PlaceTextArea3D(cairo_t* cr, const PropertyStore& t, const Xrt3dData* data, const ViewSettings3D& view,
                     TextAreaPlace3D* out) {
  const std::vector<std::string> lines = t.GetLines(3843);
  if (lines.empty()) return false;
  double x = 0, y = 0;
  switch (t.GetInt(17408)) {
  case 1:
    x = static_cast<double>(t.GetInt(3080));
    y = static_cast<double>(t.GetInt(3081));
    break;
  case 2: {
    Projected3D p = Project3D(view, t.GetReal(1795), t.GetReal(1796), t.GetReal(1797));
    x = p.sx;
    y = p.sy;
    break;
  }
  default: {
    if (!data) return false;
    double px = 0, py = 0, pz = 0;
    if (data->type == XRT3D_DATA_GRID) {
      const Xrt3dGridData& g = data->grid;
      const int r = t.GetInt(2828), c = t.GetInt(2827);
      if (r < 0 || c < 0 || r >= g.nrows || c >= g.ncols) return false;
      pz = g.values[r][c];
      if (pz == g.hole || !std::isfinite(pz)) return false;
      px = g.col_origin + static_cast<double>(c) * g.col_delta;
      py = g.row_origin + static_cast<double>(r) * g.row_delta;
    } else {
      const Xrt3dPointData& d = data->point;
      const int s = t.GetInt(2820), i = t.GetInt(2819);
      if (s < 0 || s >= d.nseries || i < 0 || i >= d.series[s].npoints) return false;
      const Xrt3dPoint& q = d.series[s].points[i];
      if (q.x == d.hole || q.y == d.hole || q.z == d.hole) return false;
      px = q.x;
      py = q.y;
      pz = q.z;
    }
    Projected3D p = Project3D(view, px, py, pz);
    x = p.sx;
    y = p.sy;
  }
  }
  out->x = x + static_cast<double>(t.GetInt(3082));
  out->y = y + static_cast<double>(t.GetInt(3083));
  const int adjust = t.GetInt(16386);
  out->align = adjust == 2 ? Align3D::Center : adjust == 3 ? Align3D::Right : Align3D::Left;
  double left = 0, right = 0;
  bool any = false;
  for (const std::string& line : lines) {
    const int w = TextWidth3D(cr, t, 2051, line);
    const double dx = out->align == Align3D::Left ? 0 : out->align == Align3D::Center ? -w / 2.0 : -w;
    left = any ? std::min(left, out->x + dx) : out->x + dx;
    right = any ? std::max(right, out->x + dx + w) : out->x + dx + w;
    any = true;
  }
  const int pad = 3 + std::max(0, t.GetInt(1039));
  out->box = LayoutBox{static_cast<int>(std::floor(left)) - pad, static_cast<int>(std::floor(out->y)) - 1,
                       static_cast<int>(std::ceil(right)) + pad,
                       static_cast<int>(std::ceil(out->y + kLayoutLineHeight * static_cast<double>(lines.size()))) + 1};
  return true;
}

// A shown label in its own colours; a bordered one gets its background and
// a frame of its border width.
void DrawTextArea(cairo_t* cr, const PropertyStore& t, const Xrt3dData* data, const ViewSettings3D& view) {
  if (!t.GetInt(267)) return;
  TextAreaPlace3D place;
  if (!PlaceTextArea3D(cr, t, data, view, &place)) return;
  const unsigned fg = static_cast<unsigned>(t.GetInt(528));
  if (t.GetInt(17925) != 0) {
    const LayoutBox& b = place.box;
    SetSourceColorRef(cr, static_cast<unsigned>(t.GetInt(527)));
    cairo_rectangle(cr, b.left, b.top, b.Width(), b.Height());
    cairo_fill(cr);
    const double width = std::max(1, t.GetInt(1039));
    SetSourceColorRef(cr, fg);
    cairo_set_line_width(cr, width);
    cairo_rectangle(cr, b.left + width / 2, b.top + width / 2, b.Width() - width, b.Height() - width);
    cairo_stroke(cr);
  }
  const std::vector<std::string> lines = t.GetLines(3843);
  for (size_t i = 0; i < lines.size(); ++i)
    DrawText3D(cr, t, 2051, lines[i], place.x, place.y + kLayoutLineHeight * (i + 0.5), place.align, fg);
}

void FillBox(cairo_t* cr, const LayoutBox& box, unsigned colour) {
  SetSourceColorRef(cr, colour);
  cairo_rectangle(cr, box.left, box.top, box.Width(), box.Height());
  cairo_fill(cr);
}

// Header and footer lines centred in their bands; the legend: its title,
// then one row per level with the colour swatch of the band above it.
void DrawBands(cairo_t* cr, const PropertyStore& v, const Layout& L, const std::vector<double>& levels,
               const std::vector<std::string>& entries, const std::function<const ChartImage*(int)>& image) {
  auto picture = [&](const LayoutBox& box, int id, int layoutId) {
    if (const ChartImage* p = image(id)) DrawImage(cr, *p, box, v.GetInt(layoutId));
  };
  auto lines = [&](const LayoutBox& box, int linesId, int fontId, int bg, int fg, int pictureId) {
    if (box.Height() <= 0) return;
    FillBox(cr, box, static_cast<unsigned>(v.GetInt(bg)));
    picture(box, pictureId, pictureId + 15104);
    const std::vector<std::string> texts = v.GetLines(linesId);
    for (size_t i = 0; i < texts.size(); ++i)
      DrawText3D(cr, v, fontId, texts[i], (box.left + box.right) / 2.0,
                 box.top + 2 + kLayoutLineHeight * (i + 0.5), Align3D::Center, static_cast<unsigned>(v.GetInt(fg)));
  };
  // A border type other than 0 frames its band inside its edges, as wide as
  // its width property (at least 1), in the band's foreground colour.
  auto border = [&](const LayoutBox& box, int typeId, int widthId, int fg) {
    if (box.Width() <= 0 || box.Height() <= 0 || v.GetInt(typeId) == 0) return;
    const double w = std::max(1, v.GetInt(widthId));
    SetSourceColorRef(cr, static_cast<unsigned>(v.GetInt(fg)));
    cairo_set_line_width(cr, w);
    cairo_rectangle(cr, box.left + w / 2, box.top + w / 2, box.Width() - w, box.Height() - w);
    cairo_stroke(cr);
  };
  lines(L.header, 3841, 2049, 519, 520, 5378);
  border(L.header, 17923, 1033, 520);
  lines(L.footer, 3840, 2048, 514, 515, 5379);
  border(L.footer, 17921, 1027, 515);
  border(L.window, 17920, 1026, 516);
  border(L.area, 17922, 1030, 518);
  if (L.legend.Width() <= 0) return;
  FillBox(cr, L.legend, static_cast<unsigned>(v.GetInt(521)));
  picture(L.legend, 5380, 20484);
  border(L.legend, 17924, 1036, 522);
  const unsigned fg = static_cast<unsigned>(v.GetInt(522));
  double y = L.legend.top + 4 + kLayoutLineHeight / 2.0;
  const std::string title = v.GetText(3595);
  if (!title.empty()) {
    DrawText3D(cr, v, 2050, title, L.legend.left + 4, y, Align3D::Left, fg);
    y += kLayoutLineHeight;
  }
  for (size_t i = 0; i < entries.size(); ++i, y += kLayoutLineHeight) {
    const double z = i < levels.size() ? levels[i] : 0;
    SetSourceColorRef(cr, BandColour(v, levels, z));
    cairo_rectangle(cr, L.legend.left + 4, y - 6, 12, 12);
    cairo_fill_preserve(cr);
    SetSourceColorRef(cr, fg);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    DrawText3D(cr, v, 2050, entries[i], L.legend.left + 22, y, Align3D::Left, fg);
  }
}

}  // namespace

ViewSettings3D Chart3DControl::View(int width, int height) const {
  const auto* data = static_cast<const Xrt3dData*>(m_values.GetOwned(1536));
  const auto* second = static_cast<const Xrt3dData*>(m_values.GetOwned(1537));
  return ViewOf(m_values, data, BandLayout(width, height).area, second);
}

void Chart3DControl::Draw(cairo_t* cr, int width, int height) {
  if (!cr) return;
  SetSize(width, height);
  cairo_save(cr);
  SetSourceColorRef(cr, static_cast<unsigned>(m_values.GetInt(512)));
  cairo_rectangle(cr, 0, 0, width, height);
  cairo_fill(cr);
  const Layout L = BandLayout(width, height);
  if (const ChartImage* image = Image(5376)) DrawImage(cr, *image, LayoutBox{0, 0, width, height}, m_values.GetInt(20480));
  if (const ChartImage* image = Image(5377)) DrawImage(cr, *image, L.area, m_values.GetInt(20481));
  const auto* data = static_cast<const Xrt3dData*>(m_values.GetOwned(1536));
  const auto* secondData = static_cast<const Xrt3dData*>(m_values.GetOwned(1537));
  const ViewSettings3D view = ViewOf(m_values, data, L.area, secondData);
  // Axes take their place in the painter's order: each is drawn before the
  // first cell or bar nearer the viewer than its middle, so the surface in
  // front of it hides it.
  const AxisFrame3D frame = FrameOf(view);
  bool axisDrawn[3] = {false, false, false};
  auto axesBehind = [&](double depth) {
    for (int axis = 0; axis < 3; ++axis)
      if (!axisDrawn[axis] && frame.depth[axis] < depth) {
        axisDrawn[axis] = true;
        DrawAxis(cr, m_values, view, frame, axis, m_valueLabels, data);
      }
  };
  const std::vector<double> levels = Levels();
  const unsigned foreground = static_cast<unsigned>(m_values.GetInt(516));
  auto at = [&](double x, double y, double z) { return Project3D(view, x, y, z); };

  // The cube's edges behind the data.
  {
    const double xs[2] = {view.xMin, view.xMax}, ys[2] = {view.yMin, view.yMax}, zs[2] = {view.zMin, view.zMax};
    cairo_set_line_width(cr, 0.5);
    SetSourceColorRef(cr, 0x808080);
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        const double ends[3][2][3] = {{{xs[0], ys[a], zs[b]}, {xs[1], ys[a], zs[b]}},
                                      {{xs[a], ys[0], zs[b]}, {xs[a], ys[1], zs[b]}},
                                      {{xs[a], ys[b], zs[0]}, {xs[a], ys[b], zs[1]}}};
        for (const auto& e : ends) {
          Projected3D p = at(e[0][0], e[0][1], e[0][2]), q = at(e[1][0], e[1][1], e[1][2]);
          cairo_move_to(cr, p.sx, p.sy);
          cairo_line_to(cr, q.sx, q.sy);
        }
      }
    cairo_stroke(cr);
  }

  if (data && data->type == XRT3D_DATA_GRID) {
    const Xrt3dGridData& g = data->grid;
    const bool lines = m_values.GetInt(258) != 0;
    const bool zones = m_values.GetInt(262) != 0;
    // Floor and ceiling (bit 0 contour lines, bit 1 zones), flat at the
    // ends of the z range, under and over the surface.
    auto plane = [&](int switches, double zPlane) {
      if (switches & 2) {
        for (int r = 0; r + 1 < g.nrows; ++r)
          for (int c = 0; c + 1 < g.ncols; ++c) {
            const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
            double mean = 0;
            bool hole = false;
            for (auto& k : corners) {
              const double z = g.values[k[0]][k[1]];
              if (z == g.hole || !std::isfinite(z)) hole = true;
              mean += z / 4;
            }
            if (hole) continue;
            for (int k = 0; k < 4; ++k) {
              Projected3D p = at(g.col_origin + corners[k][1] * g.col_delta, g.row_origin + corners[k][0] * g.row_delta, zPlane);
              if (k == 0) cairo_move_to(cr, p.sx, p.sy); else cairo_line_to(cr, p.sx, p.sy);
            }
            cairo_close_path(cr);
            SetSourceColorRef(cr, BandColour(m_values, levels, mean));
            cairo_fill(cr);
          }
      }
      if (switches & 1) {
        cairo_set_line_width(cr, 1);
        for (size_t i = 0; i < levels.size(); ++i) {
          SetSourceColorRef(cr, LineColour(m_values, i, foreground));
          for (const ContourSegment3D& s : ContourSegments(g, levels[i])) {
            Projected3D p = at(s.x0, s.y0, zPlane), q = at(s.x1, s.y1, zPlane);
            cairo_move_to(cr, p.sx, p.sy);
            cairo_line_to(cr, q.sx, q.sy);
          }
          cairo_stroke(cr);
        }
      }
    };
    plane(static_cast<int>(m_values.GetInt(2818)), view.zMin);
    DrawWallGrid(cr, m_values, view, frame);

    // Contour segments of the surface by cell, drawn with their cell so the
    // painter's order hides them where the surface does.
    std::map<std::pair<int, int>, std::vector<std::pair<ContourSegment3D, size_t>>> cellLines;
    if (lines)
      for (size_t i = 0; i < levels.size(); ++i)
        for (const ContourSegment3D& s : ContourSegments(g, levels[i])) {
          const double mx = (s.x0 + s.x1) / 2, my = (s.y0 + s.y1) / 2;
          const int c = g.col_delta != 0 ? static_cast<int>(std::floor((mx - g.col_origin) / g.col_delta)) : 0;
          const int r = g.row_delta != 0 ? static_cast<int>(std::floor((my - g.row_origin) / g.row_delta)) : 0;
          cellLines[{std::clamp(r, 0, g.nrows - 2), std::clamp(c, 0, g.ncols - 2)}].push_back({s, i});
        }
    std::vector<Cell3D> cells;
    for (int r = 0; r + 1 < g.nrows; ++r) {
      for (int c = 0; c + 1 < g.ncols; ++c) {
        const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
        Cell3D cell{};
        cell.row = r;
        cell.column = c;
        bool hole = false;
        for (int k = 0; k < 4; ++k) {
          const double z = g.values[corners[k][0]][corners[k][1]];
          if (z == g.hole || !std::isfinite(z)) hole = true;
          Projected3D p = at(g.col_origin + corners[k][1] * g.col_delta, g.row_origin + corners[k][0] * g.row_delta, z);
          cell.xy[2 * k] = p.sx;
          cell.xy[2 * k + 1] = p.sy;
          cell.depth += p.depth / 4;
          cell.z += z / 4;
        }
        if (!hole) cells.push_back(cell);
      }
    }
    // A second grid (1537) is a second surface in the same painter's
    // order, in the second elevation colour, always meshed.
    if (secondData && secondData->type == XRT3D_DATA_GRID) {
      const Xrt3dGridData& h = secondData->grid;
      for (int r = 0; r + 1 < h.nrows; ++r)
        for (int c = 0; c + 1 < h.ncols; ++c) {
          const int corners[4][2] = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}};
          Cell3D cell{};
          cell.row = r;
          cell.column = c;
          cell.second = true;
          bool hole = false;
          for (int k = 0; k < 4; ++k) {
            const double z = h.values[corners[k][0]][corners[k][1]];
            if (z == h.hole || !std::isfinite(z)) hole = true;
            Projected3D p = at(h.col_origin + corners[k][1] * h.col_delta, h.row_origin + corners[k][0] * h.row_delta, z);
            cell.xy[2 * k] = p.sx;
            cell.xy[2 * k + 1] = p.sy;
            cell.depth += p.depth / 4;
            cell.z += z / 4;
          }
          if (!hole) cells.push_back(cell);
        }
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell3D& a, const Cell3D& b) { return a.depth < b.depth; });
    const bool mesh = m_values.GetInt(260) != 0;
    const bool bars = m_values.GetInt(19712) == 2;
    if (bars) {
      // Bars: a column from the floor to each node, a bar width (1792, in
      // cells) wide, drawn back to front as its top and two front sides.
      struct Bar { double x, y, z, depth; };
      std::vector<Bar> list;
      for (int r = 0; r < g.nrows; ++r)
        for (int c = 0; c < g.ncols; ++c) {
          const double z = g.values[r][c];
          if (z == g.hole || !std::isfinite(z)) continue;
          const double x = g.col_origin + c * g.col_delta, y = g.row_origin + r * g.row_delta;
          list.push_back({x, y, z, at(x, y, z).depth});
        }
      std::stable_sort(list.begin(), list.end(), [](const Bar& a, const Bar& b) { return a.depth < b.depth; });
      const double w = std::clamp(m_values.GetReal(1792), 0.01, 1.0) / 2;
      for (const Bar& b : list) {
        axesBehind(b.depth);
        const double hx = w * g.col_delta, hy = w * g.row_delta;
        const double X[2] = {b.x - hx, b.x + hx}, Y[2] = {b.y - hy, b.y + hy}, Z[2] = {view.zMin, b.z};
        // Six faces, far ones first.
        struct Face { double pts[8]; double depth; };
        std::vector<Face> faces;
        const int quads[6][4][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                                    {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}},
                                    {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
        for (const auto& q : quads) {
          Face f{};
          for (int k = 0; k < 4; ++k) {
            Projected3D p = at(X[q[k][0]], Y[q[k][1]], Z[q[k][2]]);
            f.pts[2 * k] = p.sx;
            f.pts[2 * k + 1] = p.sy;
            f.depth += p.depth / 4;
          }
          faces.push_back(f);
        }
        std::stable_sort(faces.begin(), faces.end(), [](const Face& a, const Face& b) { return a.depth < b.depth; });
        for (const Face& f : faces) {
          cairo_move_to(cr, f.pts[0], f.pts[1]);
          for (int k = 1; k < 4; ++k) cairo_line_to(cr, f.pts[2 * k], f.pts[2 * k + 1]);
          cairo_close_path(cr);
          SetSourceColorRef(cr, zones || !lines ? BandColour(m_values, levels, b.z) : static_cast<unsigned>(m_values.GetInt(523)));
          cairo_fill_preserve(cr);
          SetSourceColorRef(cr, foreground);
          cairo_set_line_width(cr, 0.5);
          cairo_stroke(cr);
        }
      }
    }
    if (bars) cells.clear();
    for (const Cell3D& cell : cells) {
      axesBehind(cell.depth);
      cairo_move_to(cr, cell.xy[0], cell.xy[1]);
      for (int k = 1; k < 4; ++k) cairo_line_to(cr, cell.xy[2 * k], cell.xy[2 * k + 1]);
      cairo_close_path(cr);
      if (cell.second) {
        SetSourceColorRef(cr, static_cast<unsigned>(m_values.GetInt(524)));
        cairo_fill_preserve(cr);
        SetSourceColorRef(cr, foreground);
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
        continue;
      }
      // Zones colour each cell by its level band; without them the surface
      // takes the first elevation colour.
      SetSourceColorRef(cr, zones || !lines ? BandColour(m_values, levels, cell.z) : static_cast<unsigned>(m_values.GetInt(523)));
      cairo_set_line_width(cr, 0.5);
      if (mesh) {
        cairo_fill_preserve(cr);
        SetSourceColorRef(cr, foreground);
        cairo_stroke(cr);
      } else {
        cairo_fill(cr);
      }
      auto it = cellLines.find({cell.row, cell.column});
      if (it == cellLines.end()) continue;
      cairo_set_line_width(cr, 1);
      for (const auto& [s, i] : it->second) {
        Projected3D p = at(s.x0, s.y0, levels[i]), q = at(s.x1, s.y1, levels[i]);
        SetSourceColorRef(cr, LineColour(m_values, i, foreground));
        cairo_move_to(cr, p.sx, p.sy);
        cairo_line_to(cr, q.sx, q.sy);
        cairo_stroke(cr);
      }
    }
    plane(static_cast<int>(m_values.GetInt(2817)), view.zMax);
  } else if (data) {
    DrawWallGrid(cr, m_values, view, frame);
    const Xrt3dPointData& p = data->point;
    for (int s = 0; s < p.nseries; ++s) {
      Xrt3dDataStyle* style = Style(s);
      if (!style) continue;
      // The series' line joins its points (holes break it), then symbols.
      if (style->lpat > 1) {
        SetSourceColorRef(cr, style->lcolor);
        cairo_set_line_width(cr, std::max(1, style->width));
        bool pen = false;
        for (int i = 0; i < p.series[s].npoints; ++i) {
          const Xrt3dPoint& q = p.series[s].points[i];
          if (q.z == p.hole || q.x == p.hole || q.y == p.hole) {
            pen = false;
            continue;
          }
          Projected3D a = at(q.x, q.y, q.z);
          if (pen) cairo_line_to(cr, a.sx, a.sy); else cairo_move_to(cr, a.sx, a.sy);
          pen = true;
        }
        cairo_stroke(cr);
      }
      if (style->point == 1) continue;
      SetSourceColorRef(cr, style->pcolor);
      for (int i = 0; i < p.series[s].npoints; ++i) {
        const Xrt3dPoint& q = p.series[s].points[i];
        if (q.z == p.hole || q.x == p.hole || q.y == p.hole) continue;
        Projected3D a = at(q.x, q.y, q.z);
        DrawSymbol3D(cr, style->point, a.sx, a.sy, std::max(1, style->psize) / 2.0);
      }
    }
  }

  if (!data) DrawWallGrid(cr, m_values, view, frame);
  axesBehind(std::numeric_limits<double>::infinity());
  for (int handle : m_texts)
    if (const TextArea3D* text = FindText3D(handle)) DrawTextArea(cr, *text->values, data, view);
  DrawBands(cr, m_values, L, levels, LegendEntries(), [this](int id) { return Image(id); });
  cairo_restore(cr);
}

bool Chart3DControl::TextRect(int handle, RECT* out) const {
  const TextArea3D* text = FindText3D(handle);
  if (!text || text->chart != Handle() || !out) return false;
  const int width = m_rect.right - m_rect.left, height = m_rect.bottom - m_rect.top;
  const auto* data = static_cast<const Xrt3dData*>(m_values.GetOwned(1536));
  const auto* secondData = static_cast<const Xrt3dData*>(m_values.GetOwned(1537));
  const ViewSettings3D view = ViewOf(m_values, data, BandLayout(width, height).area, secondData);
  // Measured on a scratch surface with the fonts the window draws with.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(surface);
  TextAreaPlace3D place;
  const bool placed = PlaceTextArea3D(cr, *text->values, data, view, &place);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  if (!placed) return false;
  *out = RECT{place.box.left, place.box.top, place.box.right, place.box.bottom};
  return true;
}

Projected3D Chart3DControl::Project(double x, double y, double z) const {
  return Project3D(View(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top), x, y, z);
}

bool Chart3DControl::NearestNode(int px, int py, int maxDistance, int* row, int* column, double xyz[3],
                                 int* distance) const {
  const auto* data = static_cast<const Xrt3dData*>(m_values.GetOwned(1536));
  if (!data || data->type != XRT3D_DATA_GRID) return false;
  const ViewSettings3D view = View(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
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
