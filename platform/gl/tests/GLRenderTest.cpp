#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "platform/gl/GLContext.h"
#include "platform/gl/tests/GLTestSupport.h"

namespace {

using GLTestSupport::HeadlessWindow;

constexpr int kSceneWidth = 64;  // a multiple of 4, as the view's bitmaps are
constexpr int kSceneHeight = 48;

// The request of a view's memory bitmap and of its window.
PIXELFORMATDESCRIPTOR BitmapRequest() {
  PIXELFORMATDESCRIPTOR wanted = OvGL::EmptyDescriptor();
  wanted.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | PFD_STEREO_DONTCARE;
  wanted.cColorBits = 24;
  wanted.cAccumBits = 64;
  wanted.cDepthBits = 32;
  wanted.cStencilBits = 8;
  return wanted;
}

PIXELFORMATDESCRIPTOR WindowRequest() {
  PIXELFORMATDESCRIPTOR wanted = OvGL::EmptyDescriptor();
  wanted.dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_STEREO_DONTCARE;
  wanted.cColorBits = 32;
  wanted.cAccumBits = 64;
  wanted.cDepthBits = 32;
  wanted.cStencilBits = 8;
  return wanted;
}

// Window pixels with the origin at the bottom left, depth from -1 to 1.
void LoadPixelProjection(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// A scene that tells top from bottom and left from right: white ground, a red
// block at the bottom left, a blue bar along the top, a green triangle at the
// right and a black line across.
void DrawKnownScene() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_FLAT);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glColor3ub(255, 0, 0);
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(20, 0);
  glVertex2i(20, 12);
  glVertex2i(0, 12);
  glEnd();
  glColor3ub(0, 0, 255);
  glRecti(0, 40, 64, 48);
  glColor3ub(0, 160, 0);
  glBegin(GL_TRIANGLES);
  glVertex2f(36.0f, 4.0f);
  glVertex2f(60.0f, 4.0f);
  glVertex2f(60.0f, 34.0f);
  glEnd();
  glColor3ub(0, 0, 0);
  glBegin(GL_LINES);
  glVertex2f(2.5f, 20.5f);
  glVertex2f(61.5f, 30.5f);
  glEnd();
}

std::string BackendLabel(const testing::TestParamInfo<OvGL::Backend>& info) {
  return info.param == OvGL::Backend::Egl ? "EGL" : "OSMesa";
}

// A bitmap surface with a current context of the backend under test.
class GLBitmapRender : public testing::TestWithParam<OvGL::Backend> {
 protected:
  void SetUp() override {
    GLTestSupport::PinSoftwareRenderer();
    OvGL::SetBackend(GetParam());
    const int format = OvGL::ChoosePixelFormat(&bitmap_, &request_);
    ASSERT_EQ(format, 1);
    ASSERT_TRUE(OvGL::SetPixelFormat(&bitmap_, format, &request_));
    context_ = OvGL::CreateContext(&bitmap_);
    ASSERT_NE(context_, nullptr) << OvGL::LastError();
    EXPECT_STREQ(context_->BackendName(), GetParam() == OvGL::Backend::Egl ? "EGL" : "OSMesa");
    ASSERT_TRUE(OvGL::MakeCurrent(&bitmap_, context_)) << OvGL::LastError();
    LoadPixelProjection(kSceneWidth, kSceneHeight);
  }
  void TearDown() override {
    if (context_) {
      EXPECT_TRUE(OvGL::DeleteContext(context_));
    }
    OvGL::SetBackend(OvGL::Backend::Auto);
  }
  // Releases the context, which reads the rendering back into the bitmap.
  OvGLDib Finish() {
    EXPECT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));
    return bitmap_.Bitmap();
  }

  PIXELFORMATDESCRIPTOR request_ = BitmapRequest();
  OvGLBitmapSurface bitmap_{kSceneWidth, kSceneHeight};
  OvGLContext* context_ = nullptr;
};

TEST_P(GLBitmapRender, ReportsCompatibilityProfileWithoutDisplay) {
  EXPECT_EQ(std::getenv("DISPLAY"), nullptr);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  ASSERT_NE(version, nullptr);
  EXPECT_NE(std::strstr(version, "Compatibility Profile"), nullptr) << version;
  GLint profile = 0;
  glGetIntegerv(0x9126 /* context profile mask */, &profile);
  EXPECT_EQ(profile & 0x2 /* compatibility */, 0x2);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  ASSERT_NE(renderer, nullptr);
  EXPECT_NE(std::strstr(renderer, "llvmpipe"), nullptr) << renderer;
  EXPECT_EQ(OvGL::GetCurrentContext(), context_);
  EXPECT_EQ(OvGL::GetCurrentSurface(), &bitmap_);
  EXPECT_NE(OvGL::GetProcAddress("glWindowPos2i"), nullptr);
}

TEST_P(GLBitmapRender, ReadBackIsTheBottomUpBitmapOfTheReferencePicture) {
  DrawKnownScene();
  const OvGLDib dib = Finish();
  ASSERT_EQ(dib.width, kSceneWidth);
  ASSERT_EQ(dib.height, kSceneHeight);
  // Row 0 is the bottom of the picture; bytes run blue, green, red.
  EXPECT_EQ(dib.Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(dib.bits[2], 0xFF);
  EXPECT_EQ(dib.bits[0], 0x00);
  EXPECT_EQ(dib.Pixel(1, kSceneHeight - 2), 0x0000FFu);
  EXPECT_EQ(dib.Pixel(58, 6), 0x00A000u);
  EXPECT_EQ(dib.Pixel(30, 2), 0xFFFFFFu);

  // Rendered by llvmpipe (Mesa 22.3); OZ_GL_WRITE_REFERENCE=1 writes it anew.
  const std::string reference = std::string(OZ_TEST_DATA_DIR) + "/known_scene.png";
  const std::vector<std::uint8_t> rendered = GLTestSupport::TopDownRgb(dib);
  if (std::getenv("OZ_GL_WRITE_REFERENCE")) {
    ASSERT_TRUE(GLTestSupport::WritePng(reference, dib.width, dib.height, rendered));
    GTEST_SKIP() << "reference written to " << reference;
  }
  int width = 0, height = 0;
  std::vector<std::uint8_t> expected;
  ASSERT_TRUE(GLTestSupport::ReadPng(reference, width, height, expected)) << reference;
  ASSERT_EQ(width, kSceneWidth);
  ASSERT_EQ(height, kSceneHeight);
  EXPECT_TRUE(rendered == expected) << "the rendering differs from " << reference;
}

TEST_P(GLBitmapRender, DisplayListRendersTheSamePixelsAsImmediateMode) {
  DrawKnownScene();
  const OvGLDib immediate = Finish();

  ASSERT_TRUE(OvGL::MakeCurrent(&bitmap_, context_));
  const GLuint list = glGenLists(1);
  ASSERT_NE(list, 0u);
  glNewList(list, GL_COMPILE);
  DrawKnownScene();
  glEndList();
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glCallList(list);
  glDeleteLists(list, 1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  const OvGLDib listed = Finish();

  EXPECT_NE(immediate.Pixel(1, 1), immediate.Pixel(30, 2)) << "the scene was drawn";
  EXPECT_TRUE(immediate == listed);
}

struct PickCase {
  const char* what;
  int x, y;  // window pixels from the bottom left
  GLint expected;
};

// Name 7 fills the left half, 8 the right half, and 9 a nearer square
// inside the left half.
GLint PickName(int x, int y) {
  GLuint buffer[64] = {};
  glSelectBuffer(64, buffer);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  GLint viewport[4] = {0, 0, kSceneWidth, kSceneHeight};
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPickMatrix(x, y, 3, 3, viewport);
  glOrtho(0, kSceneWidth, 0, kSceneHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const struct {
    GLuint name;
    float left, bottom, right, top, z;
  } quads[] = {{7, 0, 0, 32, 48, 0.0f}, {8, 32, 0, 64, 48, 0.0f}, {9, 8, 8, 24, 24, 0.5f}};
  for (const auto& q : quads) {
    glLoadName(q.name);
    glBegin(GL_QUADS);
    glVertex3f(q.left, q.bottom, q.z);
    glVertex3f(q.right, q.bottom, q.z);
    glVertex3f(q.right, q.top, q.z);
    glVertex3f(q.left, q.top, q.z);
    glEnd();
  }
  glFlush();
  const GLint hits = glRenderMode(GL_RENDER);
  // Each record: name count, minimum depth, maximum depth, names.
  GLint picked = -1;
  GLuint nearest = 0;
  const GLuint* record = buffer;
  for (GLint i = 0; i < hits; ++i) {
    const GLuint names = record[0];
    if (names > 0 && (picked == -1 || record[1] < nearest)) {
      nearest = record[1];
      picked = static_cast<GLint>(record[3 + names - 1]);
    }
    record += 3 + names;
  }
  return picked;
}

TEST_P(GLBitmapRender, SelectionReturnsThePushedNameUnderThePickPoint) {
  const PickCase cases[] = {
      {"left half", 4, 40, 7},
      {"right half", 50, 10, 8},
      {"the nearer square over the left half", 16, 16, 9},
      {"beside the scene", 90, 90, -1},
  };
  for (const PickCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PickName(c.x, c.y), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, GLBitmapRender, testing::Values(OvGL::Backend::Egl, OvGL::Backend::OsMesa),
                         BackendLabel);

// A window rendered off screen: what a swap or an overlay shows reaches the
// window's hook.
class GLWindowRender : public testing::TestWithParam<OvGL::Backend> {
 protected:
  void SetUp() override {
    GLTestSupport::PinSoftwareRenderer();
    OvGL::SetBackend(GetParam());
    const PIXELFORMATDESCRIPTOR wanted = WindowRequest();
    ASSERT_TRUE(OvGL::SetPixelFormat(&surface_, OvGL::ChoosePixelFormat(&surface_, &wanted), &wanted));
    context_ = OvGL::CreateContext(&surface_);
    ASSERT_NE(context_, nullptr) << OvGL::LastError();
    ASSERT_TRUE(OvGL::MakeCurrent(&surface_, context_)) << OvGL::LastError();
    LoadPixelProjection(kSceneWidth, kSceneHeight);
  }
  void TearDown() override {
    if (context_) {
      EXPECT_TRUE(OvGL::DeleteContext(context_));
    }
    OvGL::SetBackend(OvGL::Backend::Auto);
  }
  // A rubber band: the outline of a rectangle in light grey.
  static void DrawRubberBand() {
    glColor3ub(200, 200, 200);
    glBegin(GL_LINE_LOOP);
    glVertex2f(10.5f, 10.5f);
    glVertex2f(50.5f, 10.5f);
    glVertex2f(50.5f, 30.5f);
    glVertex2f(10.5f, 30.5f);
    glEnd();
  }

  HeadlessWindow window_{kSceneWidth, kSceneHeight};
  OvGLWindowSurface surface_{window_};
  OvGLContext* context_ = nullptr;
};

TEST_P(GLWindowRender, SwapShowsTheFrameAndLaterDrawingDoesNot) {
  EXPECT_EQ(OvGL::GetPixelFormat(&surface_), 1);
  DrawKnownScene();
  ASSERT_TRUE(OvGL::SwapBuffers(&surface_));
  EXPECT_EQ(window_.presented, 1);
  EXPECT_EQ(window_.last.Pixel(1, 1), 0xFF0000u);
  EXPECT_TRUE(window_.last == surface_.Shown());

  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));
  EXPECT_EQ(window_.presented, 1) << "a double-buffered window shows only what is swapped";
  EXPECT_EQ(surface_.Shown().Pixel(1, 1), 0xFF0000u);
}

TEST_P(GLWindowRender, RubberBandDrawnTwiceGivesThePictureBack) {
  DrawKnownScene();
  ASSERT_TRUE(OvGL::SwapBuffers(&surface_));
  const OvGLDib scene = window_.last;

  // Depth-tested drawing is reversible too, and the caller's state stays as
  // it was around an overlay.
  glEnable(GL_DEPTH_TEST);
  ASSERT_TRUE(OvGL::BeginOverlay());
  EXPECT_FALSE(OvGL::BeginOverlay()) << "overlays do not nest";
  DrawRubberBand();
  ASSERT_TRUE(OvGL::EndOverlay());
  EXPECT_EQ(glIsEnabled(GL_COLOR_LOGIC_OP), GL_FALSE);
  EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), GL_TRUE);
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_EQ(depthWrites, GL_TRUE);
  EXPECT_EQ(window_.presented, 2);
  const OvGLDib banded = window_.last;
  EXPECT_FALSE(banded == scene);
  // White under the band turns to white XOR grey; red turns to red XOR grey.
  EXPECT_EQ(banded.Pixel(30, 10), 0xFFFFFFu ^ 0xC8C8C8u);
  EXPECT_EQ(banded.Pixel(15, 10), 0xFF0000u ^ 0xC8C8C8u);

  ASSERT_TRUE(OvGL::BeginOverlay());
  DrawRubberBand();
  ASSERT_TRUE(OvGL::EndOverlay());
  EXPECT_EQ(window_.presented, 3);
  EXPECT_TRUE(window_.last == scene) << "the second band removes the first";
  EXPECT_FALSE(OvGL::EndOverlay()) << "no overlay is open";
}

TEST_P(GLWindowRender, ResizedWindowKeepsItsContextAndDisplayLists) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  DrawKnownScene();
  glEndList();
  ASSERT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));

  window_.Resize(96, 80);
  ASSERT_TRUE(OvGL::MakeCurrent(&surface_, context_)) << OvGL::LastError();
  LoadPixelProjection(96, 80);
  EXPECT_EQ(glIsList(list), GL_TRUE);
  glCallList(list);
  ASSERT_TRUE(OvGL::SwapBuffers(&surface_));
  EXPECT_EQ(window_.last.width, 96);
  EXPECT_EQ(window_.last.height, 80);
  EXPECT_EQ(window_.last.Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(window_.last.Pixel(90, 70), 0xFFFFFFu) << "the scene covers only its own corner";
}

// A picture of another size than the window (a copy at 640 x 480, a printed
// page) is drawn by the window's own context into a frame of its own: it
// holds what was drawn, with the context's display lists, and the window's
// buffer is drawn to again afterwards.
TEST_P(GLWindowRender, FrameOfAnotherSizeHoldsItsDrawingAndHandsTheWindowBack) {
  const GLuint list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  DrawKnownScene();
  glEndList();
  EXPECT_EQ(OvGL::EndFrame().width, 0) << "no frame begun";
  ASSERT_TRUE(OvGL::BeginFrame(100, 30)) << OvGL::LastError();
  EXPECT_FALSE(OvGL::BeginFrame(10, 10)) << "frames do not nest";
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 100);
  EXPECT_EQ(viewport[3], 30);
  LoadPixelProjection(100, 30);
  glCallList(list);
  const OvGLDib frame = OvGL::EndFrame();
  ASSERT_EQ(frame.width, 100);
  ASSERT_EQ(frame.height, 30);
  EXPECT_EQ(frame.Pixel(1, 1), 0xFF0000u);
  EXPECT_EQ(frame.Pixel(90, 25), 0xFFFFFFu);
  EXPECT_EQ(window_.presented, 0) << "the window shows nothing of the frame";
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kSceneWidth);

  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(OvGL::SwapBuffers(&surface_));
  EXPECT_EQ(window_.last.width, kSceneWidth);
  EXPECT_EQ(window_.last.Pixel(1, 1), 0x0000FFu) << "the window's own buffer is drawn again";

  ASSERT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));
  EXPECT_FALSE(OvGL::BeginFrame(100, 30)) << "nothing is current";
}

TEST_P(GLWindowRender, OverlayNeedsAShownPictureOfTheWindowsSize) {
  EXPECT_FALSE(OvGL::BeginOverlay()) << "nothing swapped yet";
  EXPECT_EQ(OvGL::LastError(), "the window shows no picture of its size yet");
}

INSTANTIATE_TEST_SUITE_P(Backends, GLWindowRender, testing::Values(OvGL::Backend::Egl, OvGL::Backend::OsMesa),
                         BackendLabel);

}  // namespace
