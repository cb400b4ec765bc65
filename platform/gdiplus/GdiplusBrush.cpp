/*
 * Builds the Cairo pattern behind each brush and prepares a Cairo context for pen strokes. Brush
 * constructors make the pattern at once and the base destructor releases it, so a pattern handed
 * out is borrowed from its brush. A pen made from a brush owns a clone of it and strokes with the
 * clone's pattern; a pen without one uses its plain colour. HatchPattern supplies the bits from
 * which HatchBrush paints its repeating tile. Colour bytes are divided by 255 because Cairo takes
 * components from 0 to 1.
 */
#include "platform/gdiplus/GdiplusBrush.h"

#include <cairo.h>

#include <cmath>

namespace Gdiplus {

namespace {
void BrushColorStop(cairo_pattern_t* p, double offset, const Color& c) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}
cairo_pattern_t* BrushSolid(const Color& c) {
  return cairo_pattern_create_rgba(c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}
}  // namespace

Brush::~Brush() {
  // Cairo counts references, so a context that still has this pattern as its source keeps it
  // alive.
  if (m_pattern) cairo_pattern_destroy(m_pattern);
}

SolidBrush::SolidBrush(const Color& color) : m_color(color) { m_pattern = BrushSolid(color); }

Status SolidBrush::GetColor(Color* color) const {
  if (color == nullptr) return InvalidParameter;
  *color = m_color;
  return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
  m_color = color;
  // A Cairo pattern cannot be recoloured, so a new one takes its place; a pointer got from
  // Pattern() before this call must not be used afterwards.
  if (m_pattern) cairo_pattern_destroy(m_pattern);
  m_pattern = BrushSolid(color);
  return Ok;
}

LinearGradientBrush::LinearGradientBrush(const PointF& p1, const PointF& p2, const Color& c1, const Color& c2)
    : m_p1(p1), m_p2(p2), m_c1(c1), m_c2(c2) {
  Make();
}

LinearGradientBrush::LinearGradientBrush(const RectF& r, const Color& c1, const Color& c2, LinearGradientMode mode)
    : m_c1(c1), m_c2(c2) {
  m_p1 = PointF(r.X, r.Y);
  switch (mode) {
    case LinearGradientModeVertical: m_p2 = PointF(r.X, r.GetBottom()); break;
    case LinearGradientModeForwardDiagonal: m_p2 = PointF(r.GetRight(), r.GetBottom()); break;
    // This direction runs from top right to bottom left, so the start point moves as well.
    case LinearGradientModeBackwardDiagonal:
      m_p1 = PointF(r.GetRight(), r.Y);
      m_p2 = PointF(r.X, r.GetBottom());
      break;
    // Horizontal, and also the answer to a mode not listed.
    default: m_p2 = PointF(r.GetRight(), r.Y); break;
  }
  Make();
}

void LinearGradientBrush::Make() {
  if (m_pattern) cairo_pattern_destroy(m_pattern);
  m_pattern = cairo_pattern_create_linear(m_p1.X, m_p1.Y, m_p2.X, m_p2.Y);
  BrushColorStop(m_pattern, 0, m_c1);
  BrushColorStop(m_pattern, 1, m_c2);
  // Past the end point the colours start over: offset 1.25 looks like 0.25.
  cairo_pattern_set_extend(m_pattern, CAIRO_EXTEND_REPEAT);
}

Status LinearGradientBrush::SetWrapMode(WrapMode mode) {
  // Clamp holds the end colours beyond the line, tile repeats them, and the remaining modes mirror
  // them.
  cairo_pattern_set_extend(m_pattern, mode == WrapModeClamp ? CAIRO_EXTEND_PAD
                                      : mode == WrapModeTile ? CAIRO_EXTEND_REPEAT
                                                             : CAIRO_EXTEND_REFLECT);
  return Ok;
}

void HatchPattern(HatchStyle style, BYTE rows[8]) {
  for (int y = 0; y < 8; ++y) {
    BYTE row = 0;
    for (int x = 0; x < 8; ++x) {
      bool on = false;
      switch (style) {
        case HatchStyleHorizontal: on = y == 0; break;
        case HatchStyleVertical: on = x == 0; break;
        case HatchStyleForwardDiagonal: on = x == y; break;
        case HatchStyleBackwardDiagonal: on = x + y == 7; break;
        case HatchStyleCross: on = x == 0 || y == 0; break;
        case HatchStyleDiagonalCross: on = x == y || x + y == 7; break;
        case HatchStyle05Percent: on = (x == 0 && y == 0) || (x == 4 && y == 4); break;
        // Two pixels in each row, shifted by two on odd rows: the rows alternate between 0x88 and
        // 0x22, which sets 16 of the 64 pixels. The 75 percent style is the exact inverse.
        case HatchStyle25Percent: on = y % 2 == 0 ? x % 4 == 0 : x % 4 == 2; break;
        case HatchStyle50Percent: on = (x + y) % 2 == 0; break;
        case HatchStyle75Percent: on = !(y % 2 == 0 ? x % 4 == 0 : x % 4 == 2); break;
        // The lines move one pixel to the right per row: row 0 is 0x88, row 1 is 0x44.
        case HatchStyleLightDownwardDiagonal: on = (x - y + 8) % 4 == 0; break;
        case HatchStyleLightUpwardDiagonal: on = (x + y) % 4 == 3; break;
        // A band three pixels wide that moves left going down: row 0 is 0x07, row 1 is 0x0E.
        case HatchStyleWideUpwardDiagonal: on = (x + y) % 8 >= 5; break;
        case HatchStyleNarrowVertical: on = x % 2 == 0; break;
        case HatchStyleNarrowHorizontal: on = y % 2 == 0; break;
        case HatchStyleSmallGrid: on = x % 4 == 0 || y % 4 == 0; break;
        default: break;
      }
      // Pixel 0 is the highest bit, so pixels 0 and 4 together give 0x88.
      if (on) row = static_cast<BYTE>(row | (0x80 >> x));
    }
    rows[y] = row;
  }
}

HatchBrush::HatchBrush(HatchStyle style, const Color& fore, const Color& back)
    : m_style(style), m_fore(fore), m_back(back) {
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_t* cr = cairo_create(tile);
  cairo_set_source_rgba(cr, back.GetR() / 255.0, back.GetG() / 255.0, back.GetB() / 255.0, back.GetA() / 255.0);
  // SOURCE replaces pixels, alpha included. It stays in force for the fill below, so a translucent
  // foreground is not blended with the background colour.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_source_rgba(cr, fore.GetR() / 255.0, fore.GetG() / 255.0, fore.GetB() / 255.0, fore.GetA() / 255.0);
  BYTE rows[8];
  HatchPattern(style, rows);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (rows[y] & (0x80 >> x)) cairo_rectangle(cr, x, y, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  // The pattern holds its own reference to the tile, which is why the surface can be released
  // below.
  m_pattern = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(m_pattern, CAIRO_EXTEND_REPEAT);
  // Nearest keeps the tile's pixels hard-edged when the context is scaled, where other filters
  // would blend neighbours.
  cairo_pattern_set_filter(m_pattern, CAIRO_FILTER_NEAREST);
  cairo_surface_destroy(tile);
}

Status HatchBrush::GetForegroundColor(Color* color) const {
  if (color == nullptr) return InvalidParameter;
  *color = m_fore;
  return Ok;
}

Status HatchBrush::GetBackgroundColor(Color* color) const {
  if (color == nullptr) return InvalidParameter;
  *color = m_back;
  return Ok;
}

Status LinearGradientBrush::GetLinearColors(Color* colors) const {
  if (colors == nullptr) return InvalidParameter;
  colors[0] = m_c1;
  colors[1] = m_c2;
  return Ok;
}

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {}
// The pen clones the brush, so the caller keeps its own and may delete it at once. A null brush
// leaves a pen with the default colour and an error status.
Pen::Pen(const Brush* brush, REAL width) : m_brush(brush ? brush->Clone() : nullptr), m_width(width) {
  if (brush == nullptr) m_status = InvalidParameter;
}
Pen::~Pen() { delete m_brush; }

Pen* Pen::Clone() const {
  // The constructor clones the brush again, so two pens never delete the same one.
  Pen* copy = m_brush ? new Pen(m_brush, m_width) : new Pen(m_color, m_width);
  copy->m_dash = m_dash;
  return copy;
}

Status Pen::SetColor(const Color& color) {
  // ApplyTo prefers the brush to the colour, so the brush has to go for the new colour to show.
  delete m_brush;
  m_brush = nullptr;
  m_color = color;
  return Ok;
}

Status Pen::GetColor(Color* color) const {
  if (color == nullptr) return InvalidParameter;
  *color = m_color;
  return Ok;
}

Status Pen::SetWidth(REAL width) {
  // Zero is accepted and comes out as the thinnest line in ApplyTo.
  if (width < 0) return InvalidParameter;
  m_width = width;
  return Ok;
}

Status Pen::SetDashStyle(DashStyle style) {
  m_dash = style;
  return Ok;
}

void Pen::ApplyTo(cairo_t* cr) const {
  // Cairo fixes a pattern to the user space in force at this call, so the caller sets its
  // transformation first.
  if (m_brush) cairo_set_source(cr, m_brush->Pattern());
  else
    cairo_set_source_rgba(cr, m_color.GetR() / 255.0, m_color.GetG() / 255.0, m_color.GetB() / 255.0,
                          m_color.GetA() / 255.0);
  // A width below one device pixel is drawn one pixel wide, as GDI+ does.
  double w = m_width, dummy = 0;
  // One device pixel is measured in user units: at a scale of 2 it is 0.5, so a width of 0.2 is
  // raised to 0.5.
  double unit = 1;
  cairo_device_to_user_distance(cr, &unit, &dummy);
  const double minimum = std::abs(unit);
  cairo_set_line_width(cr, w < minimum ? minimum : w);
  // Dashes are multiples of the width after that minimum: a width of 2 gives dashes of 6 with gaps
  // of 2.
  const double d = cairo_get_line_width(cr);
  switch (m_dash) {
    case DashStyleDash: {
      const double dashes[] = {3 * d, d};
      cairo_set_dash(cr, dashes, 2, 0);
      break;
    }
    case DashStyleDot: {
      const double dashes[] = {d, d};
      cairo_set_dash(cr, dashes, 2, 0);
      break;
    }
    case DashStyleDashDot: {
      const double dashes[] = {3 * d, d, d, d};
      cairo_set_dash(cr, dashes, 4, 0);
      break;
    }
    case DashStyleDashDotDot: {
      const double dashes[] = {3 * d, d, d, d, d, d};
      cairo_set_dash(cr, dashes, 6, 0);
      break;
    }
    // Clears the dashes that an earlier pen may have left in the same context.
    default: cairo_set_dash(cr, nullptr, 0, 0); break;
  }
}

}  // namespace Gdiplus
