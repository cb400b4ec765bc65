#pragma once
// The backends behind an OvGLContext: an EGL or OSMesa context rendering off
// screen, or a window's native context. Private to this library.
#include <memory>
#include <string>

#include "platform/gl/PixelFormat.h"

class OvGLNativeContext;

class OvGLBackendContext {
 public:
  virtual ~OvGLBackendContext();
  // Makes the context current on this thread with a drawing buffer of the
  // given size (kept across calls while the size stays).
  virtual bool MakeCurrent(int width, int height, std::string& error) = 0;
  virtual void Release() = 0;
  virtual const char* Name() const = 0;
  virtual bool IsNative() const { return false; }
  virtual void SwapBuffers() {}
  virtual void* GetProcAddress(const char* name) const = 0;
};

namespace OvGLBackends {
std::unique_ptr<OvGLBackendContext> CreateEgl(const PIXELFORMATDESCRIPTOR& format, std::string& error);
std::unique_ptr<OvGLBackendContext> CreateOsMesa(const PIXELFORMATDESCRIPTOR& format, std::string& error);
std::unique_ptr<OvGLBackendContext> WrapNative(std::unique_ptr<OvGLNativeContext> native);
// Called as a surface goes away: when it is this thread's current surface,
// its context is released without reading anything back.
void ForgetSurface(const void* surface);
// Entry points when no context is current.
void* GetEglProcAddress(const char* name);
}  // namespace OvGLBackends
