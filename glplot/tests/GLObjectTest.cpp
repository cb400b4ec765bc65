/*
 * Checks the small pieces that drawing code is built on: the conversion of system colours, the
 * order of phases when an item draws itself into a context, and objects cached in OpenGL display
 * lists. The phase test uses a recording item and a context whose methods do nothing, so it needs
 * no OpenGL. The cache test runs once for each off-screen backend on a 16 x 16 bitmap and judges
 * the result by the colour of one pixel in the middle. The fixture changes process-wide settings,
 * the environment and the chosen backend, before it creates its context.
 */
#include "glplot/draw/GLContext.h"
#include "glplot/draw/GLObject.h"

#include "platform/gl/GLContext.h"
#include "platform/gl/GLSurface.h"
#include "platform/gl/PixelFormat.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <boost/shared_ptr.hpp>

#include <cstdlib>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

using namespace OvPlot;

// The conversion swaps the lowest and the third byte: in 0x00D77800 red is 00, green 78 and blue
// D7, which gives 0x000078D7.
TEST(GLContext, SystemHighlightTurnsIntoEngineOrder) {
  // Red 0, green 120, blue 215, red in the low byte as the system gives it.
  EXPECT_EQ(SystemColorToRGB(0x00D77800u), 0x000078D7u);
  // An input whose top byte is set is not swapped; it comes out with all bits set.
  EXPECT_EQ(SystemColorToRGB(0xFF000000u), 0xFFFFFFFFu);
  EXPECT_EQ(SystemColorToRGB(0xFFFFFFFFu), 0xFFFFFFFFu);
}

namespace {

// Each override writes its name to one shared log, so the log holds both which phases ran and in
// what order.
class Phases : public GLContextItem {
public:
  std::vector<std::string> log;
  // Recorded as well, so an initialisation started by DrawGL would show up as an extra entry in
  // the log.
  void InitGLContext(GLContext&) override { log.push_back("init"); }
  void PreDrawGLContext(GLContext&) override { log.push_back("pre"); }
  void PostDrawGLContext(GLContext&) override { log.push_back("post"); }
  void DrawToGLContext(GLContext&, const OvRectF&) override { log.push_back("draw"); }
};

// A context that draws nothing, for code that only passes one along.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
class NullContext : public GLContext {
public:
  void BeginRubberBanding() override {}
  void EndRubberBanding() override {}
  void BeginSphericalBillboard() override {}
  void EndSphericalBillboard() override {}
  void DrawArrow(const Vector3D& from, const Vector3D& to, float radius, int subdivisions) override {}
  void DrawArrow(float length, float radius, int subdivisions) override {}
  void DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY, unsigned zColor, bool showZ) override {}
  void DrawCircle(float radius, bool filled) override {}
  void DrawCylinder(GLUquadric* quadric, float baseRadius, float topRadius, float height, int slices, int stacks) override {}
  void DrawDisk(GLUquadric* quadric, float innerRadius, float outerRadius, int slices, int loops) override {}
  void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2) override {}
  // The lengths and points are not converted: this overload gives 0 and the two below leave the
  // caller's coordinates as they were.
  float LPtoDP(float length) const override { return 0; }
  void LPtoDP(float& x, float& y, float& z) const override {}
  void LPtoDP(float (*points)[3], int count) const override {}
  void DrawLines(float (*vertices)[3], unsigned (*pairs)[2], int pairCount) override {}
  void DrawPentagon(const float* v0, const float* v1, const float* v2, const float* v3, const float* v4) const override {}
  void DrawPoints(float (*points)[3], unsigned count) const override {}
  void DrawPolygon(float (*vertices)[3], int* indices, int count) const override {}
  void DrawQuad(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) override {}
  void DrawQuads(float (*vertices)[3], float (*normals)[3], unsigned* indices, unsigned indexCount) override {}
  void DrawRectangle(const OvRectF& rect) override {}
  void DrawSelectionLine(const OvPointF& from, const OvPointF& to, unsigned color) override {}
  void DrawSelectionRectangle(const OvRectF& rect, unsigned color) override {}
  void DrawCube(float size) override {}
  void DrawSphere(GLUquadric* quadric, float radius, int slices, int stacks) override {}
  void DrawTetrahedron(float size) override {}
  void DrawTorus(float innerRadius, float outerRadius, int sides, int rings) override {}
  void DrawWireframeCube(float size) override {}
  void DrawTriangle(int face, float (*vertices)[3], int (*faces)[3], float size) const override {}
  void DrawTriangles(float (*vertices)[3], int (*faces)[3], int faceCount) const override {}
  void Disable(unsigned capability) override {}
  void Enable(unsigned capability) override {}
  void FinishDrawing() override {}
  void Init() override {}
  void Init2DGL() override {}
  void InitLight() override {}
  void LoadModelViewMatrix(const double matrix[16], bool replace) override {}
  void LoadProjectionMatrix(const double matrix[16], bool reset) override {}
  // Null stands for "no object" here and in CreateFontA. GetFont returns a reference and has no
  // such value, so it throws instead.
  GLRectangle2D* MakeRectangle2D() const override { return nullptr; }
  void PushAttrib(unsigned mask) override {}
  void PopAttrib() override {}
  void PushMatrix() override {}
  void PopMatrix() override {}
  void RasterPos(float x, float y, float z) override {}
  void Rotate(float angle, float x, float y, float z) override {}
  void Rotate2D(float angle) override {}
  AttachEnum::AttachPoint GetDefaultTextAttach() const override { return AttachEnum::BottomLeft; }
  void Render(const std::string& text) override {}
  void DrawString(float x, float y, float z, const std::string& text, float angle) override {}
  void Scale(float x, float y, float z) override {}
  void SetColor(unsigned color, float alpha = 1.0f) override {}
  void SetPointSize(float size) override {}
  void SetLineWidth(float width) override {}
  void SetLineStipple(LineStyleEnum::LineStyle style) override {}
  void SetPolygonFrontFace(FrontFaceType face) override {}
  void SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle style) override {}
  void EnableScissors(bool on) override {}
  void SetScissors(const OvRectF& rect) override {}
  void SetWindowSize(const OvRectF& rect) override {}
  void GetViewport(OvRectF& rect) const override {}
  void SetViewport(const OvRectF& rect) override {}
  void SetPolygonStipple(FillStyleEnum::FillStyle style) override {}
  void Clear(unsigned mask) override {}
  void ClearDepth(float depth) override {}
  void SetClearColor(unsigned color) override {}
  void PushFont(const FontInfo& info) override {}
  void PushFont(const boost::shared_ptr<OvFont>& font) override {}
  void PopFont() override {}
  OvFont* CreateFontA(const FontInfo& info) const override { return nullptr; }
  void SetFont(const FontInfo& info) override {}
  void SetFont(const boost::shared_ptr<OvFont>& font) override {}
  void ShadeModel(unsigned mode) override {}
  void StartOrtho() const override {}
  void StopOrtho() const override {}
  void StartScreenCoordinatesSystem(int width, int height, bool upward) override {}
  void StopScreenCoordinatesSystem() override {}
  void Translate(float x, float y, float z) override {}
  const OvFont& GetFont() const override { throw std::logic_error("no font in the null context"); }
};
#pragma GCC diagnostic pop

}  // namespace

TEST(GLContextItem, DrawGLRunsTheThreePhasesInOrder) {
  Phases p;
  NullContext none;
  // The whole log is compared, so a phase that is missing, repeated or added fails the check, and
  // so does "init".
  p.DrawGL(none, OvRectF(0, 0, 1, 1));
  EXPECT_EQ(p.log, (std::vector<std::string>{"pre", "draw", "post"}));
}

namespace {

// All three entry points end in DrawToCache, so the same square appears whichever one the cache
// calls. With the default matrices it spans the middle half of the picture, pixels 4 to 11 of 16,
// and so covers the pixel (8, 8) that Centre reads.
class RedSquare : public GLObject {
public:
  void Draw() const override { DrawToCache(); }
  void DrawToGLContext(GLContext&) const override { DrawToCache(); }
  void DrawToCache() const override {
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
  }
};

// Builds a bitmap context for the backend given as the test's parameter, in the order OpenGL on a
// device context needs: choose a pixel format, set it, create the context, make it current.
class CachedGL : public testing::TestWithParam<OvGL::Backend> {
protected:
  void SetUp() override {
    // With no display named and the surfaceless platform requested, EGL does not depend on a
    // running window system. These settings have to be in place before the library is first asked
    // for a display.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("EGL_PLATFORM", "surfaceless", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    const char* mesaVendor = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";
    // The last argument 0 keeps a value that is already set, unlike the 1 in the calls above,
    // which overwrites.
    if (std::filesystem::exists(mesaVendor)) setenv("__EGL_VENDOR_LIBRARY_FILENAMES", mesaVendor, 0);
    OvGL::SetBackend(GetParam());
    PIXELFORMATDESCRIPTOR want = OvGL::EmptyDescriptor();
    want.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | PFD_STEREO_DONTCARE;
    want.cColorBits = 24;
    int format = OvGL::ChoosePixelFormat(&bitmap_, &want);
    ASSERT_GT(format, 0);
    ASSERT_TRUE(OvGL::SetPixelFormat(&bitmap_, format, &want));
    context_ = OvGL::CreateContext(&bitmap_);
    // TearDown still runs after a skip, which is why it looks at context_ before releasing
    // anything.
    if (!context_) GTEST_SKIP() << OvGL::LastError();
    ASSERT_TRUE(OvGL::MakeCurrent(&bitmap_, context_));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override {
    if (context_) {
      // The context is released from the thread before it is deleted.
      OvGL::MakeCurrent(nullptr, nullptr);
      OvGL::DeleteContext(context_);
    }
    // The backend is a process-wide choice, so later tests get the automatic one back even when
    // this one was skipped.
    OvGL::SetBackend(OvGL::Backend::Auto);
  }
  // Waits until drawing has finished, then reads the picture back and returns the pixel (8, 8) as
  // 0xRRGGBB.
  std::uint32_t Centre() {
    glFinish();
    OvGLDib dib = OvGL::ReadBack();
    return dib.Pixel(8, 8);
  }
  OvGLBitmapSurface bitmap_{16, 16};
  OvGLContext* context_ = nullptr;
};

}  // namespace

TEST_P(CachedGL, ReplaysItsListAndCopiesStartUncached) {
  GLCachedObject cached;
  cached.Draw();  // never cached: nothing drawn, no failure
  EXPECT_EQ(Centre(), 0x000000u);
  RedSquare square;
  cached.CacheObject(square);
  ASSERT_TRUE(cached.IsCached());
  EXPECT_EQ(Centre(), 0x000000u);  // compiled only, not executed
  cached.Draw();
  EXPECT_EQ(Centre(), 0xFF0000u);

  // This object owns a list of its own before the assignment, so the check shows that assigning
  // drops it and does not take over the source's. Were the list shared, clearing one object would
  // delete what the other still draws.
  GLCachedObject other;
  other.CacheObject(square);
  // The number is kept because the object gives up its list below, and glIsList needs it
  // afterwards.
  const unsigned source = cached.DisplayList();
  other = cached;
  EXPECT_FALSE(other.IsCached());
  EXPECT_EQ(cached.DisplayList(), source);
  GLCachedObject copy(cached);
  EXPECT_FALSE(copy.IsCached());
  cached.ClearCache();
  // Clearing an empty cache has to be harmless, so it is done twice.
  cached.ClearCache();
  EXPECT_FALSE(cached.IsCached());
  EXPECT_EQ(glIsList(source), GL_FALSE);
}

INSTANTIATE_TEST_SUITE_P(Backends, CachedGL, testing::Values(OvGL::Backend::Egl, OvGL::Backend::OsMesa),
                         [](const testing::TestParamInfo<OvGL::Backend>& i) {
                           // The backend's name becomes the end of the test's name, so a failure
                           // tells which backend it belongs to.
                           return std::string(i.param == OvGL::Backend::Egl ? "EGL" : "OSMesa");
                         });
