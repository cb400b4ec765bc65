// Stamped symbols against the same symbols drawn one by one with Cairo: the
// pixels may differ only by the sub-pixel rounding of the positions, on
// every shape, size, background, offset and clip, and a surface the stamps
// cannot take is refused so that the caller draws one by one.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/charts/ch2d/SymbolStamps.h"

namespace {

using ovch::SymbolStamps;

constexpr int kSide = 64;

struct Point {
  double x, y;
};

// Overlapping points at all kinds of fractions, some across the clip's and
// the surface's edges.
std::vector<Point> ScatteredPoints() {
  std::vector<Point> points;
  for (int i = 0; i < 120; ++i)
    points.push_back({-3 + std::fmod(i * 7.37, kSide + 6.0), -3 + std::fmod(i * 3.91 + i * i * 0.013, kSide + 6.0)});
  return points;
}

void Shape(cairo_t* cr, int shape, double x, double y, double size, double red) {
  const double r = size / 2;
  cairo_set_source_rgba(cr, red, 0.2, 0.6, shape == 3 ? 0.5 : 1.0);
  cairo_set_line_width(cr, 1);
  cairo_new_path(cr);
  switch (shape) {
  case 1: cairo_arc(cr, x, y, r, 0, 2 * M_PI); cairo_fill(cr); break;
  case 2: cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r); cairo_fill(cr); break;
  case 3: cairo_arc(cr, x, y, r, 0, 2 * M_PI); cairo_fill(cr); break;  // half transparent
  default: cairo_move_to(cr, x - r, y - r); cairo_line_to(cr, x + r, y + r); cairo_stroke(cr); break;
  }
}

struct Canvas {
  explicit Canvas(cairo_format_t format) {
    surface = cairo_image_surface_create(format, kSide, kSide);
    cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.9, 0.95, 0.3);
    cairo_paint(cr);
  }
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  uint32_t Pixel(int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  cairo_surface_t* surface;
  cairo_t* cr;
};

int LargestDifference(Canvas& a, Canvas& b, bool alpha) {
  int largest = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const uint32_t p = a.Pixel(x, y), q = b.Pixel(x, y);
      for (int shift = 0; shift < (alpha ? 32 : 24); shift += 8)
        largest = std::max(largest, std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((q >> shift) & 0xFF)));
    }
  return largest;
}

struct Case {
  const char* name;
  int shape;
  double size;
  cairo_format_t format;
  int offset;  // a whole-pixel translation of user space
  bool clip;
};

class StampedLikeDrawn : public ::testing::TestWithParam<Case> {};

TEST_P(StampedLikeDrawn, PixelsDifferOnlyByTheSubPixelRounding) {
  const Case c = GetParam();
  Canvas drawn(c.format), stamped(c.format);
  for (Canvas* canvas : {&drawn, &stamped}) {
    cairo_translate(canvas->cr, c.offset, -c.offset);
    if (c.clip) {
      cairo_rectangle(canvas->cr, 10 - c.offset, 12 + c.offset, 30, 40);
      cairo_clip(canvas->cr);
    }
  }
  const std::vector<Point> points = ScatteredPoints();
  for (const Point& p : points) Shape(drawn.cr, c.shape, p.x, p.y, c.size, 0.8);
  SymbolStamps stamps([&](cairo_t* cr, double x, double y) { Shape(cr, c.shape, x, y, c.size, 0.8); }, c.size / 2 + 1);
  ASSERT_TRUE(stamps.Begin(stamped.cr));
  for (const Point& p : points) stamps.Stamp(p.x, p.y);
  stamps.End();
  // Half a sixteenth of a pixel moves an edge's coverage by 1/32 at most
  // in each direction: 16 of 255 levels.
  EXPECT_LE(LargestDifference(drawn, stamped, c.format == CAIRO_FORMAT_ARGB32), 16);
  // Cairo still draws on the surface afterwards.
  cairo_set_source_rgb(stamped.cr, 0, 0, 0);
  cairo_reset_clip(stamped.cr);
  cairo_identity_matrix(stamped.cr);
  cairo_rectangle(stamped.cr, 0, 0, 1, 1);
  cairo_fill(stamped.cr);
  EXPECT_EQ(stamped.Pixel(0, 0) & 0xFFFFFF, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, StampedLikeDrawn,
    ::testing::Values(Case{"SmallDisc", 1, 3, CAIRO_FORMAT_RGB24, 0, false},
                      Case{"LargeDisc", 1, 11, CAIRO_FORMAT_ARGB32, 0, false},
                      Case{"Box", 2, 6, CAIRO_FORMAT_RGB24, 0, true},
                      Case{"TranslucentDisc", 3, 7, CAIRO_FORMAT_ARGB32, 0, true},
                      Case{"Stroke", 4, 5, CAIRO_FORMAT_RGB24, 3, false},
                      Case{"MovedAndClipped", 1, 4, CAIRO_FORMAT_ARGB32, 5, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(SymbolStamps, ALongSeriesGivesThePixelsOfItsSymbolsOneByOne) {
  // Enough translucent, overlapping symbols for the series to be blended by
  // bands of rows: every pixel as the symbols stamped one after the other
  // leave it, across the clip's edges and the bands' boundaries.
  struct Setting {
    int shape;
    double size;
    bool clip;
  };
  for (const Setting& setting : {Setting{3, 7, false}, Setting{3, 9, true}, Setting{2, 4, true}}) {
    SCOPED_TRACE(setting.shape);
    Canvas one(CAIRO_FORMAT_ARGB32), all(CAIRO_FORMAT_ARGB32);
    for (Canvas* canvas : {&one, &all})
      if (setting.clip) {
        cairo_rectangle(canvas->cr, 5, 9, 50, 41);
        cairo_clip(canvas->cr);
      }
    std::vector<Point> points;
    for (int i = 0; i < 90000; ++i)
      points.push_back({-4 + std::fmod(i * 0.7371, kSide + 8.0), -4 + std::fmod(i * 0.3917 + i * 1e-5 * i, kSide + 8.0)});
    points[17] = {std::nan(""), 3};
    const auto draw = [&](cairo_t* cr, double x, double y) { Shape(cr, setting.shape, x, y, setting.size, 0.7); };
    SymbolStamps single(draw, setting.size / 2 + 1), whole(draw, setting.size / 2 + 1);
    ASSERT_TRUE(single.Begin(one.cr));
    for (std::size_t i = 0; i < points.size(); ++i)
      if (i % 1000 != 5) single.Stamp(points[i].x, points[i].y);
    single.End();
    ASSERT_TRUE(whole.Begin(all.cr));
    whole.StampAll(points.size(), [&](std::size_t i, double& x, double& y) {
      x = points[i].x;
      y = points[i].y;
      return i % 1000 != 5;
    });
    whole.End();
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) ASSERT_EQ(all.Pixel(x, y), one.Pixel(x, y)) << x << ", " << y;
  }
}

TEST(SymbolStamps, RefusesWhatItCannotStampExactly) {
  SymbolStamps stamps([](cairo_t* cr, double x, double y) { Shape(cr, 1, x, y, 3, 1); }, 2.5);
  {
    Canvas scaled(CAIRO_FORMAT_ARGB32);
    cairo_scale(scaled.cr, 2, 2);
    EXPECT_FALSE(stamps.Begin(scaled.cr));
  }
  {
    Canvas half(CAIRO_FORMAT_ARGB32);
    cairo_translate(half.cr, 0.5, 0);
    EXPECT_FALSE(stamps.Begin(half.cr));
  }
  {
    Canvas round(CAIRO_FORMAT_ARGB32);
    cairo_arc(round.cr, 30, 30, 10, 0, 2 * M_PI);
    cairo_clip(round.cr);
    EXPECT_FALSE(stamps.Begin(round.cr));
  }
  {
    Canvas other(CAIRO_FORMAT_ARGB32);
    cairo_set_operator(other.cr, CAIRO_OPERATOR_SOURCE);
    EXPECT_FALSE(stamps.Begin(other.cr));
  }
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  EXPECT_FALSE(stamps.Begin(cr));
  cairo_destroy(cr);
  cairo_surface_destroy(recording);
}

}  // namespace
