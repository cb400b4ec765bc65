/*
 * Fills cairo paths with solid colours or two-colour patterns of 8 by 8 pixels. FillPatternBit
 * decides each pixel, SetFillSource builds a repeating source from them, and FillPathPreserve
 * fills with it and keeps the path for an outline.
 */
#include "platform/charts/common/ChartFill.h"

#include <cairo.h>

#include <cstdint>

#include "platform/charts/common/ChartPicture.h"

namespace ovch {

// Masking with 7 repeats the cell in both directions, negative coordinates included: -1 becomes 7.
bool FillPatternBit(int pattern, int x, int y) {
  x &= 7;
  y &= 7;
  const int sum = (x + y) & 7, diff = (x - y) & 7;
  switch (pattern) {
  case 1: return false;
  case 3: return x % 2 == 0 && y % 2 == 0;
  case 4: return (x + y) % 2 == 0;
  case 5: return !(x % 2 == 1 && y % 2 == 1);
  case 6: return y < 4;
  case 7: return x < 4;
  case 8: return sum < 4;
  case 9: return diff < 4;
  case 10: return diff < 2;
  case 11: return x == 0 || y == 0;
  case 12: return diff == 0;
  case 13: return x < 2 || y < 2;
  case 14: return sum == 7 || diff == 0;
  case 15: return sum == 7;
  case 16: return y == 0;
  case 17: return x == 0;
  default: return true;
  }
}

namespace {
// Swaps red and blue and sets full alpha, so 0x0000FF becomes 0xFFFF0000. Opaque colours need no
// premultiplying.
uint32_t Premultiplied(unsigned colorRef) {
  return 0xFF000000u | ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}
}  // namespace

bool SetFillSource(cairo_t* cr, int pattern, unsigned foreground, unsigned background, bool withBackground) {
  if (!cr || pattern == kFillNone) return false;
  if (pattern < 1 || pattern > kFillPatternCount || pattern == kFillSolid) {
    SetSourceColorRef(cr, foreground);
    return true;
  }
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_flush(cell);
  unsigned char* data = cairo_image_surface_get_data(cell);
  const int stride = cairo_image_surface_get_stride(cell);
  // Without a background the other pixels are 0, fully transparent, and what lies beneath shows
  // through.
  const uint32_t fg = Premultiplied(foreground), bg = withBackground ? Premultiplied(background) : 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      reinterpret_cast<uint32_t*>(data + y * stride)[x] = FillPatternBit(pattern, x, y) ? fg : bg;
  cairo_surface_mark_dirty(cell);
  cairo_pattern_t* source = cairo_pattern_create_for_surface(cell);
  // The pattern holds its own reference to the surface, so this one can go.
  cairo_surface_destroy(cell);
  cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
  // Pattern space is device space: user (0, 0) lies at the device point the
  // current transformation gives it, whatever translation drawing started at.
  double ox = 0, oy = 0;
  cairo_user_to_device(cr, &ox, &oy);
  cairo_matrix_t matrix;
  cairo_get_matrix(cr, &matrix);
  // As the pattern follows device pixels, a scaled drawing keeps its cells 8 device pixels wide.
  matrix.x0 = ox;
  matrix.y0 = oy;
  cairo_pattern_set_matrix(source, &matrix);
  cairo_set_source(cr, source);
  cairo_pattern_destroy(source);
  return true;
}

// False means nothing was filled; the path remains either way.
bool FillPathPreserve(cairo_t* cr, int pattern, unsigned foreground, unsigned background, bool withBackground) {
  if (!SetFillSource(cr, pattern, foreground, background, withBackground)) return false;
  cairo_fill_preserve(cr);
  return true;
}

}  // namespace ovch
