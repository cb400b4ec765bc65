/*
 * Tests how a GL context for windows and bitmaps is chosen, scaled and run. The chooser tests feed
 * hand-made descriptors to the scoring functions, where a lower score is better, 0 is a perfect
 * match and -1 a rejection, so they need no GL at all. The bitmap test then walks the whole life
 * of a context, once for each backend: connect a surface, set its pixel format, create the
 * context, initialise, draw, delete. Each step relies on the one before it.
 */
#include "glplot/base/OvGeometry.h"
#include "glplot/context/WGLContext.h"

#include "platform/gl/GLContext.h"
#include "platform/gl/GLSurface.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace OvPlot;

namespace {

// Fields not named here keep the values of the empty descriptor, so two results differ only in
// what a test passes in.
PIXELFORMATDESCRIPTOR Format(std::uint32_t flags, int colour, int depth) {
  PIXELFORMATDESCRIPTOR d = OvGL::EmptyDescriptor();
  d.dwFlags = flags;
  d.cColorBits = std::uint8_t(colour);
  d.cDepthBits = std::uint8_t(depth);
  return d;
}

constexpr std::uint32_t kWin = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;

}  // namespace

TEST(PixelFormatChooser, PenaltiesFollowTheTable) {
  PIXELFORMATDESCRIPTOR want = Format(kWin, 24, 32);
  // Depth 32 wanted: 24 costs (31 - 24) << 13, 16 costs (31 - 16) << 13.
  EXPECT_EQ(WGLContext::Score(Format(kWin, 24, 24), want, 0), (31 - 24) << 13);
  EXPECT_EQ(WGLContext::Score(Format(kWin, 24, 16), want, 0), (31 - 16) << 13);
  // Positions count from 1. The penalties are 15 << 13 = 122880 for depth 16 and 7 << 13 = 57344
  // for depth 24, so the second format wins.
  EXPECT_EQ(WGLContext::ChooseFromList({Format(kWin, 24, 16), Format(kWin, 24, 24)}, want, 0), 2);
  // Colour 24 wanted: 32 bits cost (32 - 32) << 25 = 0, 16 bits (31 - 16) << 25.
  PIXELFORMATDESCRIPTOR wantColour = Format(kWin, 24, 0);
  EXPECT_EQ(WGLContext::Score(Format(kWin, 32, 0), wantColour, 0), 0);
  // Colour weighs far more than depth: a single step costs 1 << 25, above the whole 15 << 13
  // charged for depth 16.
  EXPECT_EQ(WGLContext::Score(Format(kWin, 16, 0), wantColour, 0), (31 - 16) << 25);
  EXPECT_EQ(WGLContext::ChooseFromList({Format(kWin, 16, 0), Format(kWin, 32, 0)}, wantColour, 0), 2);
  // Equal scores: the first stays.
  EXPECT_EQ(WGLContext::ChooseFromList({Format(kWin, 24, 32), Format(kWin, 24, 32)}, want, 0), 1);
}

TEST(PixelFormatChooser, FilterAccelerationAndLayers) {
  PIXELFORMATDESCRIPTOR want = Format(kWin, 24, 32);
  // The request asks for double buffering and this format lacks it, so it is rejected, until the
  // "don't care" flag lifts the condition.
  EXPECT_EQ(WGLContext::Score(Format(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 24, 32), want, 0), -1);
  want.dwFlags |= PFD_DOUBLEBUFFER_DONTCARE;
  EXPECT_EQ(WGLContext::Score(Format(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 24, 32), want, 0), 0);
  // The third argument names flags that a format must not have.
  EXPECT_EQ(WGLContext::Score(Format(kWin | PFD_SUPPORT_GDI, 24, 32), want, PFD_SUPPORT_GDI), -1);
  // A generic format costs 0x200000, or half as much if it is accelerated.
  EXPECT_EQ(WGLContext::Score(Format(kWin | PFD_GENERIC_FORMAT, 24, 32), want, 0), 0x200000);
  EXPECT_EQ(WGLContext::Score(Format(kWin | PFD_GENERIC_FORMAT | PFD_GENERIC_ACCELERATED, 24, 32), want, 0),
            0x100000);
  PIXELFORMATDESCRIPTOR generic = Format(kWin | PFD_GENERIC_FORMAT, 24, 32);
  // Wanting the generic bit filters out the others before any score.
  EXPECT_EQ(WGLContext::Score(Format(kWin, 24, 32), generic, 0), -1);
  EXPECT_EQ(WGLContext::Score(Format(kWin | PFD_GENERIC_FORMAT, 24, 32), generic, 0), 0x100000);
  // Once acceleration is ruled out by the third argument, its absence is no longer charged.
  EXPECT_EQ(WGLContext::Score(Format(kWin | PFD_GENERIC_FORMAT, 24, 32), generic, PFD_GENERIC_ACCELERATED), 0);
  PIXELFORMATDESCRIPTOR overlay = Format(kWin, 24, 32);
  overlay.iLayerType = 1;
  overlay.iPixelType = PFD_TYPE_COLORINDEX;
  // Another layer and pixel type are penalised, not rejected, but the penalty exceeds all others
  // in these tests.
  EXPECT_EQ(WGLContext::Score(overlay, Format(kWin, 24, 32), 0), 0x40000000 | 1);
  EXPECT_EQ(WGLContext::ChooseFromList({}, want, 0), -1);
}

TEST(PixelFormatChooser, MalformedRequestGivesZeroAndClearsTheError) {
  OvGLBitmapSurface bitmap(8, 8);
  PIXELFORMATDESCRIPTOR bad = OvGL::EmptyDescriptor();
  bad.nSize = 0;
  EXPECT_EQ(WGLContext::ChoosePixelFormat(&bitmap, &bad, 0), 0);
  EXPECT_EQ(WGLContext::LastError(), 0);
}

TEST(OvPaintDevice, ConversionsKeepPhysicalSizes) {
  // Two separate ratios are at work: lengths convert by resolution, 600 / 96 = 6.25, while
  // GetXScale compares the extents, 4800 / 400 = 12.
  OvPaintDevice d(400, 300, 4800, 3600, 600, 96);
  EXPECT_FLOAT_EQ(d.LPtoDP(1.0f), 6.25f);
  EXPECT_FLOAT_EQ(d.GetXScale(), 12.0f);
  EXPECT_FLOAT_EQ(d.DPtoLP(6.25f), 1.0f);
  OvRect r(1, 2, 10, 4);
  d.LPtoDP(r);
  // Integer rectangles lose their fractions: 2 * 6.25 = 12.5 becomes 12 and 62.5 becomes 62. The
  // float form below keeps them and converts back exactly.
  EXPECT_EQ(r, OvRect(6, 12, 62, 25));
  OvRectF rf(1, 2, 10, 4);
  d.LPtoDP(rf);
  EXPECT_FLOAT_EQ(rf.Width(), 62.5f);
  d.DPtoLP(rf);
  EXPECT_FLOAT_EQ(rf.Width(), 10.0f);
  float pts[2][3] = {{1, 2, 3}, {4, 5, 6}};
  d.LPtoDP(pts, 2);
  EXPECT_FLOAT_EQ(pts[1][0], 25.0f);
  // Only x and y are scaled; z passes through.
  EXPECT_FLOAT_EQ(pts[1][2], 6.0f);
  EXPECT_FALSE(OvPaintDevice().IsValid());
  EXPECT_TRUE(d.IsValid());
}

namespace {

class Painter : public WGLContext {
public:
  int draws = 0;
  bool nested = false;
  void DrawWGL() override {
    ++draws;
    if (nested) UpdateWindowGL();  // ignored while drawing
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

class BitmapContext : public testing::TestWithParam<OvGL::Backend> {
protected:
  void SetUp() override {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("EGL_PLATFORM", "surfaceless", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* mesaVendor = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";
    if (std::filesystem::exists(mesaVendor)) setenv("__EGL_VENDOR_LIBRARY_FILENAMES", mesaVendor, 0);
    OvGL::SetBackend(GetParam());
  }
  // The backend choice is not tied to a context and would carry over into later tests.
  void TearDown() override { OvGL::SetBackend(OvGL::Backend::Auto); }
};

}  // namespace

TEST_P(BitmapContext, RendersIntoABitmapWithoutSwapping) {
  Painter p;
  auto* bitmap = new OvGLBitmapSurface(16, 8);
  p.ConnectWithDC(bitmap);
  ASSERT_TRUE(p.SetMemDcPixelFormat(false));
  ASSERT_TRUE(p.CreateContext()) << OvGL::LastError();
  p.InitGL();
  // Makes DrawWGL ask for another update from inside the draw. If that request were not ignored,
  // the calls would recurse without end.
  p.nested = true;
  p.UpdateWindowGL();
  EXPECT_EQ(p.draws, 1);
  EXPECT_TRUE(p.IsUpdateGLOK());
  EXPECT_EQ(OvGL::GetCurrentContext(), nullptr);  // the previous (empty) pair is back
  // The picture is checked while the surface is still connected, because DeleteRC also drops the
  // device.
  EXPECT_EQ(bitmap->Bitmap().Pixel(3, 3), 0x0000FFu);
  p.DeleteRC();
  EXPECT_FALSE(p.IsContextInitialized());
  EXPECT_FALSE(p.IsUpdateGLOK());
  EXPECT_EQ(p.GetGLDC(), nullptr);
  p.UpdateWindowGL();  // nothing connected: nothing happens
  EXPECT_EQ(p.draws, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, BitmapContext, testing::Values(OvGL::Backend::Egl, OvGL::Backend::OsMesa),
                         [](const testing::TestParamInfo<OvGL::Backend>& i) {
                           return std::string(i.param == OvGL::Backend::Egl ? "EGL" : "OSMesa");
                         });
