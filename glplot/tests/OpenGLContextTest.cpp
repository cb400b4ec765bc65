/*
 * Checks the OpenGL and vector export contexts against what OpenGL itself reports: state read back
 * with glGet calls, or pixels of an off-screen picture. The fixture supplies a current 400 x 300
 * bitmap context, and its tests are skipped where none can be made. Screen coordinates run
 * downwards from the top, while OpenGL viewports and picture rows run upwards from the bottom,
 * hence the conversions such as 299 - y.
 */
#include "glplot/context/GL2PSContext.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/context/OpenGLContext.h"
#include "glplot/fonts/FTHandler.h"
#include "glplot/fonts/OvFont.h"

#include "glplot/tests/ViewTestSupport.h"

#include <boost/shared_ptr.hpp>

#include <vector>

#include <GL/gl.h>
#include <gtest/gtest.h>

using namespace OvPlot;

namespace {

// GoogleTest builds a new fixture for each test. As a member, gl_ exists before SetUp asks whether
// it worked, and it outlives the contexts and fonts that are local to the test body.
class OpenGLContextTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!gl_.Ok()) GTEST_SKIP() << "no off-screen GL: " << OvGL::LastError();
  }
  // Callers compare with a depth read beforehand, so they need not know how many matrices are on
  // the stack at the start.
  static int Depth(GLenum stack) {
    GLint d = 0;
    glGetIntegerv(stack, &d);
    return d;
  }
  CurrentBitmapGL gl_{400, 300};
};

}  // namespace

TEST_F(OpenGLContextTest, ViewportIsMeasuredFromTheWindowTop) {
  OpenGLContext ctx;
  ctx.SetWindowSize(OvRectF(0, 0, 400, 300));
  ctx.SetViewport(OvRectF(50, 10, 100, 100));  // left 50, top 10
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(v[0], 50);
  EXPECT_EQ(v[1], 300 - (10 + 100));
  EXPECT_EQ(v[2], 100);
  EXPECT_EQ(v[3], 100);
  // The case of the view's layout: left 10, top 50.
  ctx.SetViewport(OvRectF(10, 50, 100, 100));
  glGetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(v[0], 10);
  EXPECT_EQ(v[1], 150);
  // The viewport comes back in OpenGL's terms, not as it was set: top 50 and height 100 in a
  // window 300 high return as 300 - (50 + 100) = 150.
  OvRectF back;
  ctx.GetViewport(back);
  EXPECT_EQ(back, OvRectF(10, 150, 100, 100));
}

TEST_F(OpenGLContextTest, FirstViewportBecomesTheWindowWhenNoneWasSet) {
  OpenGLContext ctx;
  ctx.SetViewport(OvRectF(0, 0, 200, 100));
  ctx.SetViewport(OvRectF(0, 0, 50, 50));
  GLint v[4];
  glGetIntegerv(GL_VIEWPORT, v);
  EXPECT_EQ(v[1], 50);  // 100 - 50: the first viewport is the window
}

TEST_F(OpenGLContextTest, AlphaIsTruncatedAndNoColourKeepsTheCurrentOne) {
  OpenGLContext ctx;
  // Colours are 0xRRGGBB. The second case tells truncation from rounding: 0.3 * 255 = 76.5 must
  // give 76.
  const struct {
    unsigned color;
    float alpha;
    int r, g, b, a;
  } cases[] = {{0x102030, 1.0f, 0x10, 0x20, 0x30, 255}, {0xFF0000, 0.3f, 255, 0, 0, 76}, {0x00FF00, 0.0f, 0, 255, 0, 0}};
  for (const auto& c : cases) {
    ctx.SetColor(c.color, c.alpha);
    GLfloat now[4];
    glGetFloatv(GL_CURRENT_COLOR, now);
    // OpenGL returns floats, and a bare cast could land one below the byte that was set; adding
    // 0.5 rounds to the nearest.
    EXPECT_EQ(int(now[0] * 255.0f + 0.5f), c.r);
    EXPECT_EQ(int(now[1] * 255.0f + 0.5f), c.g);
    EXPECT_EQ(int(now[2] * 255.0f + 0.5f), c.b);
    EXPECT_EQ(int(now[3] * 255.0f + 0.5f), c.a) << c.alpha;
  }
  // This value means no colour. The alpha passed with it is ignored as well: it stays at the 0 of
  // the last case instead of becoming 255.
  ctx.SetColor(0xFFFFFFFFu, 1.0f);
  GLfloat now[4];
  glGetFloatv(GL_CURRENT_COLOR, now);
  EXPECT_EQ(int(now[1] * 255.0f + 0.5f), 255);  // still the green of the last case
  EXPECT_EQ(int(now[3] * 255.0f + 0.5f), 0);
}

TEST_F(OpenGLContextTest, LineStylesGiveTheirRepeatFactorsAndPatterns) {
  OpenGLContext ctx;
  // The factor stretches each bit of the pattern. The alternating bits of 0xAAAA give 10 pixels on
  // and 10 off at factor 10, but 4 and 4 at factor 4, so long and short dashes differ by the
  // factor alone.
  const struct {
    LineStyleEnum::LineStyle style;
    int factor;
    int pattern;
  } cases[] = {{LineStyleEnum::LongDash, 10, 0xAAAA},
               {LineStyleEnum::Dotted, 1, 0x0101},
               {LineStyleEnum::ShortDash, 4, 0xAAAA},
               {LineStyleEnum::LongShortDash, 3, 0x1C47},
               {LineStyleEnum::DashDot, 2, 0x1C47}};
  for (const auto& c : cases) {
    ctx.SetLineStipple(c.style);
    GLint factor = 0, pattern = 0;
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &factor);
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_EQ(factor, c.factor) << c.style;
    EXPECT_EQ(pattern, c.pattern) << c.style;
  }
  // An unknown style leaves the last stipple; Solid switches it off.
  ctx.SetLineStipple(static_cast<LineStyleEnum::LineStyle>(42));
  GLint pattern = 0;
  glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
  EXPECT_EQ(pattern, 0x1C47);
  ctx.SetLineStipple(LineStyleEnum::Solid);
  EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
}

TEST_F(OpenGLContextTest, FillStylesChooseTheFullOrHalfRowMask) {
  OpenGLContext ctx;
  // A polygon stipple has 32 rows of 32 bits, so 4 bytes make a row: bytes 0 to 3 are row 0, byte
  // 4 begins row 1 and byte 8 begins row 2.
  GLubyte mask[128];
  ctx.SetPolygonStipple(FillStyleEnum::Fill50);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_STIPPLE));
  glGetPolygonStipple(mask);
  EXPECT_EQ(mask[0], 0xFF);
  EXPECT_EQ(mask[3], 0xFF);
  EXPECT_EQ(mask[4], 0x00);  // row 1
  ctx.SetPolygonStipple(FillStyleEnum::Fill25);
  // The quarter fill also blanks part of the filled rows: byte 1 is set, but byte 2 of the same
  // row is empty.
  glGetPolygonStipple(mask);
  EXPECT_EQ(mask[1], 0xFF);
  EXPECT_EQ(mask[2], 0x00);
  EXPECT_EQ(mask[8], 0xFF);  // row 2
  // None keeps the stipple on; Solid turns it off.
  ctx.SetPolygonStipple(FillStyleEnum::None);
  EXPECT_TRUE(glIsEnabled(GL_POLYGON_STIPPLE));
  ctx.SetPolygonStipple(FillStyleEnum::SolidFill);
  EXPECT_FALSE(glIsEnabled(GL_POLYGON_STIPPLE));
}

TEST_F(OpenGLContextTest, NestedScreenCoordinatesPushEachMatrixOnce) {
  OpenGLContext ctx;
  const int projection = Depth(GL_PROJECTION_STACK_DEPTH), modelView = Depth(GL_MODELVIEW_STACK_DEPTH);
  // Starts and stops are counted. The inner start pushes nothing and the first stop pops nothing;
  // the saved matrices return only with the last stop, so every start needs its stop.
  ctx.StartScreenCoordinatesSystem(-1, -1, false);
  ctx.StartScreenCoordinatesSystem(-1, -1, false);
  EXPECT_EQ(Depth(GL_PROJECTION_STACK_DEPTH), projection + 1);
  EXPECT_EQ(Depth(GL_MODELVIEW_STACK_DEPTH), modelView + 1);
  ctx.StopScreenCoordinatesSystem();
  EXPECT_EQ(Depth(GL_PROJECTION_STACK_DEPTH), projection + 1);
  ctx.StopScreenCoordinatesSystem();
  EXPECT_EQ(Depth(GL_PROJECTION_STACK_DEPTH), projection);
  EXPECT_EQ(Depth(GL_MODELVIEW_STACK_DEPTH), modelView);
}

TEST_F(OpenGLContextTest, ScreenCoordinatesPutTheOriginTopLeft) {
  OpenGLContext ctx;
  glViewport(0, 0, 400, 300);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ctx.StartScreenCoordinatesSystem(-1, -1, false);
  ctx.SetColor(0xFF0000);
  ctx.DrawRectangle(OvRectF(0, 0, 10, 10));
  ctx.StopScreenCoordinatesSystem();
  const OvGLDib picture = gl_.Picture();
  EXPECT_EQ(picture.Pixel(5, 299 - 5), 0xFF0000u);  // bottom-up rows
  // Row 5 from the bottom is screen row 294, far below the rectangle. It would be red if the
  // origin were at the bottom left.
  EXPECT_EQ(picture.Pixel(5, 5), 0xFFFFFFu);
}

TEST_F(OpenGLContextTest, SelectionRectangleOverlayIsTranslucentGrey) {
  // The free helper blends alpha 76 over white.
  glViewport(0, 0, 400, 300);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // The shades expected below rest on this blend function.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawSelectionRectangle(OvRectF(100, 100, -50, -50), 0x000000);  // normalised to (50, 50)-(100, 100)
  const OvGLDib picture = gl_.Picture();
  const unsigned inside = picture.Pixel(75, 299 - 75) & 0xFF;
  // Black at alpha 76 over white leaves 255 * (1 - 76 / 255) = 179 in each channel; the tolerance
  // of 2 allows for rounding.
  EXPECT_NEAR(int(inside), 255 - 76, 2);
  EXPECT_EQ(picture.Pixel(20, 20), 0xFFFFFFu);

  // Without a colour of its own the area takes the current colour, still translucent.
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(0, 0, 1);
  DrawSelectionRectangle(OvRectF(50, 50, 50, 50), 0xFFFFFFFFu);
  const unsigned blue = gl_.Picture().Pixel(75, 299 - 75);
  // Blue over white lowers red to about 179 but leaves the blue channel full, so red shows the
  // translucency and blue the colour.
  EXPECT_NEAR(int((blue >> 16) & 0xFF), 255 - 76, 2) << std::hex << blue;
  EXPECT_EQ(blue & 0xFF, 0xFFu) << std::hex << blue;
}

TEST_F(OpenGLContextTest, FontStackRestoresThePreviousFontObject) {
  OpenGLContext ctx;
  ctx.PopFont();  // empty: nothing happens
  FontInfo info;
  info.name = FTHandler::GetDefaultFontName();
  info.type = Pixmap;
  info.size = 12;
  ctx.SetFont(info);
  ASSERT_TRUE(ctx.CurrentFont());
  const OvFont* first = ctx.CurrentFont().get();
  EXPECT_EQ(first->GetContext(), &ctx);
  FontInfo bigger = info;
  bigger.size = 20;
  ctx.PushFont(bigger);
  EXPECT_NE(ctx.CurrentFont().get(), first);
  ctx.PopFont();
  // Comparing pointers shows that the very same font object is back, not an equal one made anew.
  EXPECT_EQ(ctx.CurrentFont().get(), first);
  // A font of another context is made again for this one.
  OpenGLContext other;
  other.SetFont(ctx.CurrentFont());
  ASSERT_TRUE(other.CurrentFont());
  EXPECT_EQ(other.CurrentFont()->GetContext(), &other);
  // The new font belongs to the other context but is described by the same settings, including the
  // size of 12.
  EXPECT_EQ(other.CurrentFont()->GetFontInfo(), info);
}

// A texture font is asked for, but both SetFont and CreateFontA must answer with a polygonal one
// that the export can write as shapes. Name and style are kept; only the type is replaced.
TEST_F(OpenGLContextTest, VectorExportTakesPolygonsForTextureFonts) {
  GL2PSContext ctx;
  FontInfo info;
  info.name = FTHandler::GetDefaultFontName();
  info.style = Bold;
  info.type = Texture;
  info.size = 14;
  ctx.SetFont(info);
  ASSERT_TRUE(ctx.CurrentFont());
  EXPECT_EQ(ctx.CurrentFont()->GetFontType(), Polygonal);
  EXPECT_EQ(ctx.CurrentFont()->GetName(), info.name);
  EXPECT_EQ(ctx.CurrentFont()->GetStyle(), Bold);
  // CreateFontA returns a raw pointer that the caller has to delete.
  std::unique_ptr<OvFont> made(ctx.CreateFontA(info));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetFontType(), Polygonal);
  // A pixmap font's text goes to the file under its face's PostScript name.
  FontInfo pixmap = info;
  pixmap.type = Pixmap;
  std::unique_ptr<OvFont> font(ctx.CreateFontA(pixmap));
  ASSERT_TRUE(font);
  EXPECT_FALSE(GL2PSContext::PostScriptName(*font).empty());
}

TEST_F(OpenGLContextTest, VectorExportLineWidthLeavesOpenGLAlone) {
  GL2PSContext ctx;
  // A known width is set first, so that a change made through the export context would show.
  glLineWidth(1.0f);
  ctx.SetLineWidth(3.0f);  // no page is open: gl2ps ignores it
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 1.0f);
}

// A zero vector has no direction, and dividing by its length would give NaN; the x axis stands in
// for it. The second vector has length 5, so 3 and 4 become 0.6 and 0.8. No OpenGL context is
// needed, hence the plain TEST.
TEST(GLHelpers, ZeroVectorNormalisesToTheXAxis) {
  float v[3] = {0, 0, 0};
  NormalizeVector(v);
  EXPECT_EQ(v[0], 1.0f);
  float w[3] = {0, 3, 4};
  NormalizeVector(w);
  EXPECT_FLOAT_EQ(w[1], 0.6f);
  EXPECT_FLOAT_EQ(w[2], 0.8f);
}

namespace {

// Rows (top-down) of the picture that hold dark pixels.
std::vector<int> DarkRows(const OvGLDib& picture) {
  std::vector<int> rows;
  // The picture is walked from its bottom row, so the result runs from the lowest screen row to
  // the highest: in a picture 300 high, y = 0 is entered as row 299. Each row appears at most
  // once. Testing the blue byte is enough for black text on white.
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if ((picture.Pixel(x, y) & 0xFF) < 128) {
        rows.push_back(picture.height - 1 - y);
        break;
      }
  return rows;
}

}  // namespace

TEST_F(OpenGLContextTest, OutlineTextIn2DReadsUprightAboveItsBaseline) {
  OpenGLContext ctx;
  ctx.Init2DGL();
  glViewport(0, 0, 400, 300);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // With y running downwards the outlines are mirrored and their winding is reversed, so face
  // culling could drop them.
  glDisable(GL_CULL_FACE);
  FontInfo info;
  info.name = FTHandler::GetDefaultFontName();
  info.type = Polygonal;
  info.size = 40;
  ctx.SetFont(info);
  ASSERT_TRUE(ctx.CurrentFont());
  ctx.StartScreenCoordinatesSystem(-1, -1, false);
  ctx.SetColor(0x000000);
  ctx.DrawString(50, 150, 0, "T", 0);
  ctx.StopScreenCoordinatesSystem();
  const std::vector<int> rows = DarkRows(gl_.Picture());
  ASSERT_FALSE(rows.empty());
  // The front entry is the lowest dark row on the screen; if it is above row 150, the whole glyph
  // is.
  EXPECT_LT(rows.front(), 150);  // the glyph rises above the baseline (y down)
  EXPECT_LE(rows.back(), 151);
}

TEST_F(OpenGLContextTest, BitmapTextIgnoresTheAngle) {
  OpenGLContext ctx;
  FontInfo info;
  info.name = FTHandler::GetDefaultFontName();
  info.type = Pixmap;
  info.size = 20;
  ctx.SetFont(info);
  ASSERT_TRUE(ctx.CurrentFont());
  // Each call clears the picture and draws the same text again, so two results can differ by the
  // angle alone.
  auto draw = [&](float angle) {
    glViewport(0, 0, 400, 300);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ctx.StartScreenCoordinatesSystem(-1, -1, false);
    ctx.SetColor(0x000000);
    ctx.DrawString(50, 150, 0, "Text", angle);
    ctx.StopScreenCoordinatesSystem();
    return gl_.Picture();
  };
  const OvGLDib flat = draw(0), turned = draw(90);
  // Without this check, two blank pictures would also compare equal.
  EXPECT_FALSE(DarkRows(flat).empty());
  EXPECT_TRUE(flat == turned);
}
