/*
 * Draws rectangles and markers into a small off-screen bitmap and compares the pixels read back
 * with values worked out from the drawing rules. The DrawableGLTest fixture owns one bitmap
 * context per test, skips the test when there is none, and sets up coordinates that the helpers
 * for clearing and reading rely on. Rectangles are drawn directly, through OpenGLContext and from
 * a GLCachedObject, and the frames are compared. Defaults, area strings and settings are checked
 * in plain tests outside the fixture.
 */
#include "glplot/context/GLHelpers.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/draw/GLMarker.h"
#include "glplot/draw/GLRectangle2D.h"
#include "glplot/settings/ConfigObj.h"

#include "glplot/tests/ViewTestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// The tests use fixed coordinates, and the stipple test reads columns 0 to 95, so the bitmap
// cannot be made narrower than 96.
constexpr int kSmallW = 100;
constexpr int kSmallH = 60;

struct Rgba {
  int r, g, b, a;
};

// Splits 0xRRGGBB, so 0x336699 gives 51, 102, 153. The top byte is ignored and alpha is set to
// 255.
Rgba Channels(unsigned c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), 255}; }

// A bitmap in window coordinates, y growing downwards as the plots draw.
class DrawableGLTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The skip returns from SetUp before any GL call is made without a context.
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
    glViewport(0, 0, kSmallW, kSmallH);
    // Dithering could shift single channel values, and many comparisons here allow no deviation.
    glDisable(GL_DITHER);
    // Flat shading would give each primitive a single colour and the gradient tests could not
    // pass.
    glShadeModel(GL_SMOOTH);
    StartScreenCoordinatesSystem(kSmallW, kSmallH, false);
    ClearTo(0xFFFFFF);
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp as well, so the coordinate system is stopped only if it
    // could have been started.
    if (gl_.Ok()) StopScreenCoordinatesSystem();
  }
  static void ClearTo(unsigned color) {
    glSetClearColor(color);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // x, y in window pixels from the top left.
  static Rgba Pixel(int x, int y) {
    unsigned char p[4] = {};
    // GL counts rows from the bottom, so y is flipped: y 0 reads row 59 and y 59 reads row 0.
    glReadPixels(x, kSmallH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
  }
  static std::vector<unsigned char> Frame() {
    glFinish();
    // A row takes 100 * 4 = 400 bytes, a multiple of GL's default pack alignment of 4, so the rows
    // follow each other without padding.
    std::vector<unsigned char> all(size_t(kSmallW) * kSmallH * 4);
    glReadPixels(0, 0, kSmallW, kSmallH, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
    return all;
  }
  // Alpha is not compared, so the fourth number of an expected colour has no effect.
  static void ExpectNear(const Rgba& got, const Rgba& want, int tol, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
  }
  // As a member it is created before SetUp and destroyed after TearDown, both of which make GL
  // calls.
  CurrentBitmapGL gl_{kSmallW, kSmallH};
};

// The fill colour the drawing rules give at a pixel centre: linear between
// the two colours along y (first colour at the larger y) or along x with
// horizontal shading (first colour at the smaller x).
Rgba ExpectedFill(const GLRectangle2D& r, int px, int py) {
  // A position with negative width or height must give the same gradient, so the edges are ordered
  // first.
  const OvRectF o = r.GetPosition().Normalized();
  // 0xFFFFFFFF stands for no second colour; using the first at both ends makes the mix constant.
  const unsigned second = r.GetSecondaryColor() == 0xFFFFFFFFu ? r.GetColor() : r.GetSecondaryColor();
  const Rgba a = Channels(r.GetColor()), b = Channels(second);
  double t;  // weight of the first colour
  // The added 0.5 moves to the pixel centre, where GL samples. With top 10 and height 40, row 11
  // has t = 1.5 / 40 = 0.0375, so red over blue gives about 10 red and 245 blue.
  if (r.HasHorisontalShading())
    t = 1.0 - (px + 0.5 - o.Left()) / o.Width();
  else
    t = (py + 0.5 - o.Top()) / o.Height();
  auto mix = [t](int x, int y) { return int(std::lround(x * t + y * (1.0 - t))); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

}  // namespace

TEST(GLRectangle2D, DefaultsAndTheContextMakesOne) {
  OpenGLContext ctx;
  // The context hands over ownership of the rectangle, which the unique_ptr releases.
  std::unique_ptr<GLRectangle2D> r(ctx.MakeRectangle2D());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetColor(), 0xFFFFFFu);
  EXPECT_EQ(r->GetSecondaryColor(), 0xFFFFFFFFu);
  EXPECT_EQ(r->GetBorderColor(), 0x000000u);
  EXPECT_FLOAT_EQ(r->GetBorderWidth(), 2.0f);
  EXPECT_FLOAT_EQ(r->GetTransparency(), 1.0f);
  EXPECT_TRUE(r->IsBorderVisible());
  EXPECT_FALSE(r->HasHorisontalShading());
  EXPECT_EQ(r->GetLineStyle(), LineStyleEnum::Solid);
}

TEST_F(DrawableGLTest, FillShadesBetweenTheTwoColoursAlongTheChosenAxis) {
  const struct {
    const char* name;
    unsigned color, secondary;
    bool horizontal;
  } cases[] = {
      {"vertical", 0xFF0000, 0x0000FF, false},
      {"horizontal", 0x00FF00, 0x202020, true},
      {"one colour without a second", 0x336699, 0xFFFFFFFFu, false},
      {"one colour, horizontal, without a second", 0x996633, 0xFFFFFFFFu, true},
  };
  for (const auto& c : cases) {
    // Without a fresh background, pixels left from the previous case could satisfy this one.
    ClearTo(0xFFFFFF);
    GLRectangle2D r;
    r.SetPosition(OvRectF(10, 10, 80, 40));
    r.SetColor(c.color);
    r.SetSecondaryColor(c.secondary);
    r.SetHorisontalShading(c.horizontal);
    r.SetBorderVisible(false);
    r.Draw();
    // Samples 7 rows by 12 columns; the tolerance of 2 allows for rounding in GL's colour
    // interpolation.
    for (int y = 11; y < 50; y += 6)
      for (int x = 11; x < 90; x += 7)
        ExpectNear(Pixel(x, y), ExpectedFill(r, x, y), 2,
                   std::string(c.name) + " at " + std::to_string(x) + "," + std::to_string(y));
    // Nothing outside the rectangle.
    ExpectNear(Pixel(5, 30), {255, 255, 255, 255}, 0, c.name);
    ExpectNear(Pixel(50, 55), {255, 255, 255, 255}, 0, c.name);
  }
}

TEST_F(DrawableGLTest, BorderIsDrawnOnlyWhenVisibleAndWiderThanNothing) {
  const struct {
    const char* name;
    bool visible;
    float width;
    bool framed;
  } cases[] = {{"visible, 2", true, 2.0f, true}, {"visible, 0", true, 0.0f, false}, {"hidden, 2", false, 2.0f, false}};
  for (const auto& c : cases) {
    ClearTo(0xFFFFFF);
    GLRectangle2D r;
    r.SetPosition(OvRectF(10, 10, 80, 40));
    r.SetColor(0x00FF00);
    r.SetBorderColor(0x0000FF);
    r.SetBorderVisible(c.visible);
    r.SetBorderWidth(c.width);
    r.Draw();
    // The outline's line of width 2 covers the pixel rows either side of each edge.
    const Rgba edge = c.framed ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 255};
    // The fill covers x 10..89 and y 10..49. These four probes lie one pixel outside it, so blue
    // there can come only from the outline.
    ExpectNear(Pixel(50, 9), edge, 0, std::string(c.name) + " above the top edge");
    ExpectNear(Pixel(9, 30), edge, 0, std::string(c.name) + " left of the left edge");
    ExpectNear(Pixel(90, 30), edge, 0, std::string(c.name) + " right of the right edge");
    ExpectNear(Pixel(50, 50), edge, 0, std::string(c.name) + " below the bottom edge");
    ExpectNear(Pixel(50, 30), {0, 255, 0, 255}, 0, std::string(c.name) + " inside");
  }
}

TEST_F(DrawableGLTest, NoColourLeavesTheInsideAndDrawsTheFrame) {
  GLRectangle2D r;
  r.SetPosition(OvRectF(10, 10, 80, 40));
  // Without a first colour nothing is filled, even though a second colour is set.
  r.SetColor(0xFFFFFFFFu);
  r.SetSecondaryColor(0xFF0000);
  r.SetBorderColor(0x000000);
  // On grey, a fill in white or red would show up at once, while on the usual white background a
  // white one would go unnoticed.
  ClearTo(0x808080);
  r.Draw();
  ExpectNear(Pixel(50, 30), {128, 128, 128, 255}, 0, "inside");
  ExpectNear(Pixel(50, 10), {0, 0, 0, 255}, 0, "frame");
}

TEST_F(DrawableGLTest, ARectangleGivenFromItsFarCornerDrawsTheSame) {
  GLRectangle2D r;
  r.SetColor(0xFF0000);
  r.SetSecondaryColor(0x0000FF);
  r.SetBorderColor(0x00FF00);
  r.SetPosition(OvRectF(10, 10, 80, 40));
  r.Draw();
  const auto ordered = Frame();
  ClearTo(0xFFFFFF);
  // Starting at 90,50 with size -80,-40 spans the same area. The gradient must not flip with the
  // corners, so the two-colour frame has to match byte for byte.
  r.SetPosition(OvRectF(90, 50, -80, -40));
  r.Draw();
  EXPECT_EQ(Frame(), ordered);
}

TEST_F(DrawableGLTest, ThroughTheContextTheSamePictureButBlended) {
  OpenGLContext ctx;
  GLRectangle2D r;
  r.SetPosition(OvRectF(10, 10, 80, 40));
  r.SetColor(0xFF0000);
  r.SetSecondaryColor(0x0000FF);
  r.SetBorderColor(0x000000);
  r.Draw();
  const auto direct = Frame();
  // At full opacity blending leaves the colours as they are, so both ways of drawing must give
  // identical frames.
  ClearTo(0xFFFFFF);
  r.DrawToGLContext(ctx);
  EXPECT_EQ(Frame(), direct);

  // Half transparent over white: the direct drawing does not blend, the
  // context's does; both leave blending, lighting and the polygon mode as found.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Lighting is off by default; it is switched on so that a drawing call which turns it off and
  // forgets to restore it is noticed.
  glEnable(GL_LIGHTING);
  // With a single colour the expected value does not depend on where in the gradient the probe
  // lies.
  r.SetSecondaryColor(0xFFFFFFFFu);
  r.SetTransparency(0.5f);
  for (bool viaContext : {false, true}) {
    ClearTo(0xFFFFFF);
    if (viaContext)
      r.DrawToGLContext(ctx);
    else
      r.Draw();
    // Blending red at 0.5 over white keeps red at 255 and gives green and blue 0.5 * 255 = 127.5,
    // hence 128 with a tolerance of 1.
    const Rgba want = viaContext ? Rgba{255, 128, 128, 255} : Rgba{255, 0, 0, 255};
    ExpectNear(Pixel(50, 30), want, 1, viaContext ? "context" : "direct");
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    // GL_POLYGON_MODE returns two values, for front and back, so a single GLint would be overrun.
    GLint mode[2];
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
  }
}

TEST_F(DrawableGLTest, ARecordedRectangleReplaysTheSamePicture) {
  GLRectangle2D r;
  r.SetPosition(OvRectF(10, 10, 80, 40));
  r.SetColor(0xFF0000);
  r.SetSecondaryColor(0x0000FF);
  r.Draw();
  const auto direct = Frame();
  ClearTo(0xFFFFFF);
  GLCachedObject cache;
  cache.CacheObject(r);
  // Whatever reached the bitmap while recording is wiped, so the compared frame comes from the
  // replay alone.
  ClearTo(0xFFFFFF);
  cache.Draw();
  EXPECT_EQ(Frame(), direct);
}

namespace {

bool Lit(const Rgba& p) { return p.r == 255 && p.g == 0 && p.b == 0; }

}  // namespace

TEST_F(DrawableGLTest, MarkerLinesCrossTheAreaUnderTheirConditions) {
  // Area x 20..80, y 10..50; the far edges are not part of it.
  const OvRectF area(20, 10, 60, 40);
  const struct {
    const char* name;
    MarkerTypeEnum::MarkerType type;
    // A value ending in .5 is a pixel centre, so y 30.5 lights row 30 and no neighbouring row.
    OvPointF pixel;
    int row;     // lit row, -1 none
    int column;  // lit column, -1 none
  } cases[] = {
      {"horizontal", MarkerTypeEnum::Horizontal, {50.5f, 30.5f}, 30, -1},
      {"horizontal left of the area", MarkerTypeEnum::Horizontal, {10.5f, 30.5f}, 30, -1},
      {"horizontal below the area", MarkerTypeEnum::Horizontal, {50.5f, 50.5f}, -1, -1},
      {"vertical", MarkerTypeEnum::Vertical, {40.5f, 30.5f}, -1, 40},
      {"vertical on the right edge", MarkerTypeEnum::Vertical, {80.0f, 30.5f}, -1, -1},
      {"cross", MarkerTypeEnum::Both, {40.5f, 30.5f}, 30, 40},
      {"cross left of the area", MarkerTypeEnum::Both, {10.5f, 30.5f}, -1, -1},
  };
  // A horizontal line depends only on y and a vertical one only on x, so a point left of the area
  // still draws its row. The cross needs the point inside in both directions and otherwise draws
  // neither line.
  OpenGLContext ctx;
  for (const auto& c : cases) {
    ClearTo(0x000000);
    GLMarker m;
    m.SetMarkerType(c.type);
    m.SetLineColor(0xFF0000);
    m.SetLineStyle(LineStyleEnum::Solid);
    m.DrawToGLContext(ctx, area, c.pixel);
    int lit = 0;
    // The whole bitmap is scanned so that stray pixels are found anywhere; a row or column of -1
    // matches no pixel.
    for (int y = 0; y < kSmallH; ++y)
      for (int x = 0; x < kSmallW; ++x) {
        if (!Lit(Pixel(x, y))) continue;
        ++lit;
        EXPECT_TRUE(y == c.row || x == c.column) << c.name << ": stray pixel " << x << "," << y;
        EXPECT_TRUE(x >= 20 && x < 80 && y >= 10 && y < 50) << c.name << ": outside " << x << "," << y;
      }
    if (c.row >= 0) {
      // The end pixels 20 and 79 are not required, since GL's line rules may leave out the last
      // pixel of a line.
      for (int x = 21; x < 79; ++x) EXPECT_TRUE(Lit(Pixel(x, c.row))) << c.name << " at x " << x;
    }
    if (c.column >= 0) {
      for (int y = 11; y < 49; ++y) EXPECT_TRUE(Lit(Pixel(c.column, y))) << c.name << " at y " << y;
    }
    if (c.row < 0 && c.column < 0) {
      EXPECT_EQ(lit, 0) << c.name;
    }
  }
}

TEST_F(DrawableGLTest, MarkerDefaultsToAWhiteShortDashAndRestoresTheStipple) {
  OpenGLContext ctx;
  ClearTo(0x000000);
  GLMarker m;
  EXPECT_EQ(m.GetLineColor(), 0xFFFFFFu);
  EXPECT_EQ(m.GetLineStyle(), LineStyleEnum::ShortDash);
  EXPECT_EQ(m.GetMarkerType(), MarkerTypeEnum::Horizontal);
  // The area is 96 pixels wide, exactly twelve stipple periods of 8, so the row ends on a complete
  // run.
  m.DrawToGLContext(ctx, OvRectF(0, 0, 96, 60), OvPointF(5.5f, 20.5f));
  // Short dash: stipple 0xAAAA repeated 4 times, so runs of 4 pixels on and 4 off.
  std::string row;
  for (int x = 0; x < 96; ++x) row += Pixel(x, 20).r == 255 ? '#' : '.';
  std::string want;
  // GL reads the pattern from its lowest bit, which is 0 in 0xAAAA, so the line starts with four
  // dark pixels.
  for (int i = 0; i < 96 / 8; ++i) want += "....####";
  EXPECT_EQ(row, want);
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

namespace {

// Returns a preset pixel and result from GetPixel, so no real scale is needed. It has no base
// class, so GetAreaString has to work with any axes type offering such a GetPixel. The requested
// value is kept in asked, which is mutable because GetPixel is const.
struct FakeAxes {
  bool ok = true;
  float x = 0, y = 0;
  mutable OvPointF asked;
  bool GetPixel(const OvRectF&, const OvPointF& value, float& px, float& py) const {
    asked = value;
    px = x;
    py = y;
    return ok;
  }
};

}  // namespace

TEST(GLMarker, AreaStringNamesTheMarkerUnderTheMouse) {
  // px and py are what the axes report for the marker. Horizontal compares only y, Vertical only
  // x, and Both needs the two to match. A marker at 25.5 does not match mouse y 25, so the
  // fraction is not cut off. A failed conversion gives an empty string.
  const struct {
    MarkerTypeEnum::MarkerType type;
    float px, py;
    OvPoint mouse;
    bool axesOk;
    const char* want;
  } cases[] = {
      {MarkerTypeEnum::Horizontal, 40, 25, {3, 25}, true, "Marker"},
      {MarkerTypeEnum::Horizontal, 40, 25.5f, {40, 25}, true, ""},
      {MarkerTypeEnum::Vertical, 40, 25, {40, 99}, true, "Marker"},
      {MarkerTypeEnum::Vertical, 40, 25, {41, 25}, true, ""},
      {MarkerTypeEnum::Both, 40, 25, {40, 25}, true, "Marker"},
      {MarkerTypeEnum::Both, 40, 25, {40, 26}, true, ""},
      {MarkerTypeEnum::Both, 40, 25, {39, 25}, true, ""},
      {MarkerTypeEnum::Horizontal, 40, 25, {3, 25}, false, ""},
  };
  for (const auto& c : cases) {
    GLMarker m;
    m.SetMarkerType(c.type);
    m.SetPosition(OvPointF(1.5f, 2.5f));
    auto axes = std::make_shared<FakeAxes>();
    axes->ok = c.axesOk;
    axes->x = c.px;
    axes->y = c.py;
    EXPECT_EQ(m.GetAreaString(OvRectF(0, 0, 100, 100), c.mouse, axes), c.want)
        << c.type << " mouse " << c.mouse.x << "," << c.mouse.y;
    // The marker's position is a value on the axes, not a pixel, and must reach GetPixel
    // unchanged, also when the conversion fails.
    EXPECT_EQ(axes->asked, OvPointF(1.5f, 2.5f));
  }
  GLMarker m;
  // A null axes pointer is accepted and names nothing.
  EXPECT_EQ(m.GetAreaString(OvRectF(0, 0, 100, 100), OvPoint(0, 0), std::shared_ptr<FakeAxes>()), "");
}

TEST(GLMarker, SettingsWriteTheLineAndReadOnlyWhatIsPresent) {
  ConfigObj doc;
  ConfigNode node = doc.AddNode("Marker");
  GLMarker saved;
  saved.SetLineColor(0x123456);
  saved.SetLineWidth(2.5f);
  saved.SetLineStyle(LineStyleEnum::DashDot);
  saved.SaveToConfig(node);
  EXPECT_EQ(node.GetIntAttribute("LineColor"), 0x123456);
  // The line style is saved as its number, so renumbering the enum would change the meaning of
  // stored settings.
  EXPECT_EQ(node.GetIntAttribute("LineStyle"), 5);

  GLMarker read;
  read.InitFromConfig(node);
  EXPECT_EQ(read.GetLineColor(), 0x123456u);
  EXPECT_FLOAT_EQ(read.GetLineWidth(), 2.5f);
  EXPECT_EQ(read.GetLineStyle(), LineStyleEnum::DashDot);

  ConfigNode partial = doc.AddNode("Partial");
  // Only the width is present; colour and style must keep the marker's defaults instead of turning
  // into zero.
  partial.SetFloatAttribute("LineWidth", 3.0f);
  GLMarker some;
  some.InitFromConfig(partial);
  EXPECT_FLOAT_EQ(some.GetLineWidth(), 3.0f);
  EXPECT_EQ(some.GetLineColor(), 0xFFFFFFu);
  EXPECT_EQ(some.GetLineStyle(), LineStyleEnum::ShortDash);
}
