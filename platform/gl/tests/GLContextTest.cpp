/*
 * Checks the rules for creating, switching, swapping and deleting contexts, using headless windows
 * and memory bitmaps. A typical test sets a format with SetFormatFor, gets a context from the
 * fixture's Make, makes the pair current, clears to a known colour and releases it. The release
 * matters because that is when a bitmap or a single-buffered window receives its pixels. The
 * backend choice and the current pair outlast a single call, so the fixture resets them around
 * each test.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/gl/GLContext.h"
#include "platform/gl/tests/GLTestSupport.h"

namespace {

using GLTestSupport::HeadlessWindow;

// Sets the chosen format of `wanted` flags on the surface.
int SetFormatFor(OvGLSurface& surface, std::uint32_t flags) {
  // The stencil request steers the choice away from the 16-bit depth formats, which have no
  // stencil. A failed set is reported but does not stop the test, and the index is returned either
  // way.
  PIXELFORMATDESCRIPTOR wanted = OvGL::EmptyDescriptor();
  wanted.dwFlags = flags;
  wanted.cColorBits = 24;
  wanted.cDepthBits = 24;
  wanted.cStencilBits = 8;
  const int format = OvGL::ChoosePixelFormat(&surface, &wanted);
  EXPECT_TRUE(OvGL::SetPixelFormat(&surface, format, &wanted)) << OvGL::LastError();
  return format;
}

// With the sizes asked for in SetFormatFor this selects window format 1: format 2 falls short in
// depth and stencil, and format 3 differs in double buffering.
constexpr std::uint32_t kDoubleBufferedWindowFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
// Formats 1 and 3 have equal sizes, so only the missing double-buffer flag decides here, in favour
// of format 3.
constexpr std::uint32_t kSingleBufferedWindowFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
constexpr std::uint32_t kBitmapFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL;

// Starts each test with the automatic backend and ends it with nothing current and the contexts in
// made_ deleted.
class GLContextRules : public testing::Test {
 protected:
  void SetUp() override {
    GLTestSupport::PinSoftwareRenderer();
    OvGL::SetBackend(OvGL::Backend::Auto);
  }
  void TearDown() override {
    // Surfaces declared in a test body are already destroyed at this point, so the contexts
    // deleted below have outlived them.
    OvGL::MakeCurrent(nullptr, nullptr);
    for (OvGLContext* c : made_)
      OvGL::DeleteContext(c);
  }
  // Registers the context for deletion in TearDown. A test that deletes one itself must also take
  // it out of made_, or it would be deleted twice. On failure the result is null, which callers
  // check before going on.
  OvGLContext* Make(OvGLSurface& surface) {
    OvGLContext* c = OvGL::CreateContext(&surface);
    EXPECT_NE(c, nullptr) << OvGL::LastError();
    if (c)
      made_.push_back(c);
    return c;
  }
  std::vector<OvGLContext*> made_;
};

// CTest runs this program once more with no EGL vendor at all
// (OZ_GL_EXPECT_NO_EGL set): the automatic choice then falls back to OSMesa.
bool GLRunHasNoEgl() { return std::getenv("OZ_GL_EXPECT_NO_EGL") != nullptr; }

TEST_F(GLContextRules, AutomaticChoiceTakesSurfacelessEglElseOsMesa) {
  OvGLBitmapSurface bitmap(8, 8);
  SetFormatFor(bitmap, kBitmapFlags);
  OvGLContext* context = Make(bitmap);
  ASSERT_NE(context, nullptr);
  EXPECT_STREQ(context->BackendName(), GLRunHasNoEgl() ? "OSMesa" : "EGL");
  ASSERT_TRUE(OvGL::MakeCurrent(&bitmap, context)) << OvGL::LastError();
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // A new bitmap is black, so the green expected below can only arrive through the read-back done
  // by this release.
  ASSERT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));
  EXPECT_EQ(bitmap.Bitmap().Pixel(7, 7), 0x00FF00u);
}

TEST_F(GLContextRules, AskingForEglAloneFailsWithAReasonWhenThereIsNone) {
  if (!GLRunHasNoEgl())
    GTEST_SKIP() << "EGL is present in this run";
  // A backend asked for by name must fail when it is absent, where the automatic choice would move
  // on to OSMesa.
  OvGL::SetBackend(OvGL::Backend::Egl);
  OvGLBitmapSurface bitmap(8, 8);
  SetFormatFor(bitmap, kBitmapFlags);
  EXPECT_EQ(OvGL::CreateContext(&bitmap), nullptr);
  EXPECT_FALSE(OvGL::LastError().empty());
  OvGL::SetBackend(OvGL::Backend::Auto);
}

TEST_F(GLContextRules, ContextNeedsAPixelFormat) {
  OvGLBitmapSurface bitmap(8, 8);
  EXPECT_EQ(OvGL::CreateContext(&bitmap), nullptr);
  EXPECT_EQ(OvGL::LastError(), "the surface has no pixel format");
  EXPECT_EQ(OvGL::CreateContext(nullptr), nullptr);
}

TEST_F(GLContextRules, ContextIsCurrentOnlyWithItsOwnPixelFormat) {
  HeadlessWindow window(8, 8);
  // Both surfaces share one native window, so the pixel format is all that sets them apart.
  OvGLWindowSurface doubleBuffered(window), singleBuffered(window);
  OvGLBitmapSurface bitmap(8, 8);
  ASSERT_EQ(SetFormatFor(doubleBuffered, kDoubleBufferedWindowFlags), 1);
  ASSERT_EQ(SetFormatFor(singleBuffered, kSingleBufferedWindowFlags), 3);
  ASSERT_EQ(SetFormatFor(bitmap, kBitmapFlags), 1);
  OvGLContext* context = Make(doubleBuffered);
  ASSERT_NE(context, nullptr);

  EXPECT_FALSE(OvGL::MakeCurrent(&singleBuffered, context));
  EXPECT_EQ(OvGL::LastError(), "the context was made for another pixel format");
  EXPECT_FALSE(OvGL::MakeCurrent(&bitmap, context)) << "format 1 of a bitmap is not format 1 of a window";
  // A context without a surface is refused; letting go takes null for both arguments.
  EXPECT_FALSE(OvGL::MakeCurrent(nullptr, context));
  EXPECT_EQ(OvGL::GetCurrentContext(), nullptr);

  EXPECT_TRUE(OvGL::MakeCurrent(&doubleBuffered, context));
  EXPECT_EQ(OvGL::GetCurrentContext(), context);
  EXPECT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));
  EXPECT_EQ(OvGL::GetCurrentContext(), nullptr);
  EXPECT_EQ(OvGL::GetCurrentSurface(), nullptr);
}

TEST_F(GLContextRules, OnlyACurrentDoubleBufferedWindowSwaps) {
  HeadlessWindow window(8, 8);
  OvGLWindowSurface singleBuffered(window);
  OvGLBitmapSurface bitmap(8, 8);
  SetFormatFor(singleBuffered, kSingleBufferedWindowFlags);
  SetFormatFor(bitmap, kBitmapFlags);
  OvGLContext* onBitmap = Make(bitmap);
  OvGLContext* onWindow = Make(singleBuffered);
  ASSERT_TRUE(onBitmap && onWindow);

  // The three refusals have different grounds: a surface that is not current, a current bitmap,
  // and a current window whose format has a single buffer.
  EXPECT_FALSE(OvGL::SwapBuffers(&bitmap)) << "not current";
  ASSERT_TRUE(OvGL::MakeCurrent(&bitmap, onBitmap));
  EXPECT_FALSE(OvGL::SwapBuffers(&bitmap));
  ASSERT_TRUE(OvGL::MakeCurrent(&singleBuffered, onWindow));
  EXPECT_FALSE(OvGL::SwapBuffers(&singleBuffered));
  EXPECT_EQ(OvGL::LastError(), "the pixel format is single-buffered");
}

TEST_F(GLContextRules, SingleBufferedWindowShowsItsRenderingWhenReleased) {
  HeadlessWindow window(8, 4);
  OvGLWindowSurface surface(window);
  SetFormatFor(surface, kSingleBufferedWindowFlags);
  OvGLContext* context = Make(surface);
  ASSERT_TRUE(context && OvGL::MakeCurrent(&surface, context));
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Drawing alone presents nothing; the frame reaches the window at the release that follows.
  EXPECT_EQ(window.presented, 0);
  ASSERT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));
  EXPECT_EQ(window.presented, 1);
  // Column 7 of row 3 is the top right corner of the 8 x 4 picture. Pixel returns 0 outside the
  // picture, so a frame that was too small would fail here.
  EXPECT_EQ(window.last.Pixel(7, 3), 0x0000FFu);
}

TEST_F(GLContextRules, SwitchingContextsHandsEachBitmapItsOwnRendering) {
  OvGLBitmapSurface first(8, 8), second(8, 8);
  SetFormatFor(first, kBitmapFlags);
  SetFormatFor(second, kBitmapFlags);
  OvGLContext* a = Make(first);
  OvGLContext* b = Make(second);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(OvGL::MakeCurrent(&first, a));
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(OvGL::MakeCurrent(&second, b));  // releases the first pair
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(OvGL::DeleteContext(b));  // the current one: released first
  // b was the last context registered, so this removes exactly the one just deleted and keeps
  // TearDown from deleting it again.
  made_.pop_back();
  EXPECT_EQ(OvGL::GetCurrentContext(), nullptr);
  // The first bitmap must still be red after the second context was cleared to green, which shows
  // that each release wrote to its own surface.
  EXPECT_EQ(first.Bitmap().Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(second.Bitmap().Pixel(0, 0), 0x00FF00u);
}

TEST_F(GLContextRules, ContextCurrentOnAnotherThreadCannotBeTakenOrDeleted) {
  OvGLBitmapSurface bitmap(8, 8);
  SetFormatFor(bitmap, kBitmapFlags);
  OvGLContext* context = Make(bitmap);
  ASSERT_NE(context, nullptr);

  // The two promises fix the order: the other thread takes the context, this thread tries to take
  // and delete it, and only then may the other thread let go.
  std::promise<bool> madeCurrent;
  std::promise<void> mayRelease;
  std::thread other([&] {
    const bool current = OvGL::MakeCurrent(&bitmap, context);
    // The result is sent even when it is false, so the main thread never waits for a value that
    // does not come.
    madeCurrent.set_value(current);
    mayRelease.get_future().wait();
    OvGL::MakeCurrent(nullptr, nullptr);
  });
  const bool otherHasIt = madeCurrent.get_future().get();
  // The checks up to the join are EXPECT, not ASSERT. An early return would destroy a thread that
  // is still joinable, which ends the program.
  EXPECT_TRUE(otherHasIt);
  EXPECT_FALSE(OvGL::MakeCurrent(&bitmap, context));
  EXPECT_EQ(OvGL::LastError(), "the context is current on another thread");
  EXPECT_FALSE(OvGL::DeleteContext(context));
  mayRelease.set_value();
  other.join();

  EXPECT_TRUE(OvGL::MakeCurrent(&bitmap, context)) << "free again once the other thread let go";
}

TEST_F(GLContextRules, SurfaceDestroyedWhileCurrentLeavesNothingCurrent) {
  OvGLBitmapSurface kept(8, 8);
  SetFormatFor(kept, kBitmapFlags);
  OvGLContext* context = nullptr;
  {
    // Leaving this block destroys the surface while its context is current, and the OvGLSurface
    // destructor then has ForgetSurface clear the current pair.
    OvGLBitmapSurface dropped(8, 8);
    SetFormatFor(dropped, kBitmapFlags);
    context = Make(dropped);
    ASSERT_TRUE(context && OvGL::MakeCurrent(&dropped, context));
  }
  EXPECT_EQ(OvGL::GetCurrentContext(), nullptr);
  EXPECT_EQ(OvGL::GetCurrentSurface(), nullptr);
  // Both bitmaps were set up with the same request and so have the same format, which is what
  // allows the context to move to the other surface.
  EXPECT_TRUE(OvGL::MakeCurrent(&kept, context)) << "the context lives on for another surface of its format";
}

// A toolkit's on-screen context, as the window hook hands it over.
class RecordingNativeContext : public OvGLNativeContext {
 public:
  explicit RecordingNativeContext(std::vector<std::string>& log) : log_(log) {}
  bool MakeCurrent() override {
    log_.push_back("current");
    return true;
  }
  void Release() override { log_.push_back("release"); }
  void SwapBuffers() override { log_.push_back("swap"); }

 private:
  // The log belongs to the window, which ends with the test body, before TearDown deletes the
  // context. A destructor added to this class must therefore not write to it.
  std::vector<std::string>& log_;
};

// Supplies a native context instead of the null that the base hook returns, which turns off-screen
// rendering off for this window. Window and context write to one log, so the order of calls across
// both can be compared.
class OnScreenWindow : public HeadlessWindow {
 public:
  OnScreenWindow() : HeadlessWindow(16, 16) {}
  std::unique_ptr<OvGLNativeContext> CreateNativeContext(const PIXELFORMATDESCRIPTOR& format) override {
    // Logs the depth of the format that was chosen, so the test also sees that the right
    // descriptor reached the hook: window format 1 gives "create 24".
    log.push_back("create " + std::to_string(format.cDepthBits));
    return std::make_unique<RecordingNativeContext>(log);
  }
  std::vector<std::string> log;
};

TEST_F(GLContextRules, WindowWithANativeContextDrawsThroughIt) {
  OnScreenWindow window;
  OvGLWindowSurface surface(window);
  SetFormatFor(surface, kDoubleBufferedWindowFlags);
  OvGLContext* context = Make(surface);
  ASSERT_NE(context, nullptr);
  EXPECT_STREQ(context->BackendName(), "native");
  ASSERT_TRUE(OvGL::MakeCurrent(&surface, context));
  ASSERT_TRUE(OvGL::SwapBuffers(&surface));
  ASSERT_TRUE(OvGL::MakeCurrent(nullptr, nullptr));
  // The exact sequence shows that each call reached the native context once and that nothing else
  // was called in between.
  EXPECT_EQ(window.log, (std::vector<std::string>{"create 24", "current", "swap", "release"}));
  EXPECT_EQ(window.presented, 0) << "the toolkit shows its own frames";
}

}  // namespace
