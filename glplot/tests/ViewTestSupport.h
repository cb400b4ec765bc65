/*
 * Gives tests a GL context that needs no screen: environment variables steer EGL to Mesa's
 * software renderer, then a bitmap gets a pixel format and a context that stays current for the
 * object's lifetime. Setup fails without throwing, so a test must ask Ok() before it makes GL
 * calls or reads the picture.
 */
#pragma once
// Off-screen GL for the view and context tests: Mesa's surfaceless EGL (or
// OSMesa), never a display.
#include "platform/gl/GLContext.h"
#include "platform/gl/GLSurface.h"
#include "platform/gl/PixelFormat.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void UseOffScreenGL() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("EGL_PLATFORM", "surfaceless", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  const char* mesaVendor = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";
  // The last argument 0 keeps a vendor file already set by the user; the variables above are
  // overwritten.
  if (std::filesystem::exists(mesaVendor)) setenv("__EGL_VENDOR_LIBRARY_FILENAMES", mesaVendor, 0);
}

// A bitmap with a current legacy context for tests of GL state.
class CurrentBitmapGL {
public:
  CurrentBitmapGL(int width, int height) : bitmap_(width, height) {
    UseOffScreenGL();
    PIXELFORMATDESCRIPTOR want = OvGL::EmptyDescriptor();
    want.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | PFD_STEREO_DONTCARE;
    want.cColorBits = 24;
    want.cDepthBits = 24;
    const int format = OvGL::ChoosePixelFormat(&bitmap_, &want);
    // Returning here leaves context_ null, which is what Ok() reports.
    if (format <= 0 || !OvGL::SetPixelFormat(&bitmap_, format, &want)) return;
    context_ = OvGL::CreateContext(&bitmap_);
    if (context_ && !OvGL::MakeCurrent(&bitmap_, context_)) {
      OvGL::DeleteContext(context_);
      context_ = nullptr;
    }
  }
  ~CurrentBitmapGL() {
    if (!context_) return;
    // The context is released before it is deleted; bitmap_, being a member, outlives both steps.
    OvGL::MakeCurrent(nullptr, nullptr);
    OvGL::DeleteContext(context_);
  }
  bool Ok() const { return context_ != nullptr; }
  OvGLDib Picture() {
    // Waits for all drawing to end before the pixels are read.
    glFinish();
    return OvGL::ReadBack();
  }

private:
  OvGLBitmapSurface bitmap_;
  OvGLContext* context_ = nullptr;
};
