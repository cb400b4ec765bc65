#pragma once
// OpenGL rendering contexts over the surfaces of platform/gl/GLSurface.h, with
// the calls that the rendering-context code is written against: choose,
// describe and set a pixel format, create a context, make it current, swap
// buffers, delete it.
//
// Off screen (bitmaps, and windows without a native context) a context is a
// compatibility-profile context of Mesa's surfaceless EGL platform, or of
// OSMesa when EGL cannot give one. Legacy OpenGL (immediate mode, display
// lists, selection) works in either. On screen the window's native context
// is used. Contexts belong to the thread that makes them current; a surface
// destroyed while current on its thread is released first, its rendering
// dropped.
//
// Exclusive-or drawing over the shown picture (rubber bands) is an overlay
// redraw: BeginOverlay puts the shown picture back into the buffer drawn to
// and switches the colour logic operation to XOR (depth writes off); EndOverlay shows the result
// and keeps it as the new shown picture. Drawing the same thing twice between
// such pairs therefore gives the picture back, without ever drawing into a
// front buffer.
#include <atomic>
#include <memory>
#include <string>

#include "platform/gl/GLSurface.h"

class OvGLBackendContext;

namespace OvGL {
enum class Backend { Auto, Egl, OsMesa };
}

class OvGLContext {
 public:
  ~OvGLContext();
  OvGLContext(const OvGLContext&) = delete;
  OvGLContext& operator=(const OvGLContext&) = delete;

  // The pixel format (descriptor) the context was made for.
  const PIXELFORMATDESCRIPTOR& Format() const { return format_; }
  OvGLSurfaceKind Kind() const { return kind_; }
  // "EGL", "OSMesa" or "native".
  const char* BackendName() const;

 private:
  friend struct OvGLContextAccess;
  OvGLContext(OvGLSurfaceKind kind, const PIXELFORMATDESCRIPTOR& format,
              std::unique_ptr<OvGLBackendContext> backend);
  OvGLSurfaceKind kind_;
  PIXELFORMATDESCRIPTOR format_;
  std::unique_ptr<OvGLBackendContext> backend_;
  std::atomic<const void*> thread_{nullptr};  // the thread it is current on, or null
};

namespace OvGL {

// Which off-screen backend new contexts use (Auto: EGL, else OSMesa).
void SetBackend(Backend backend);
Backend GetBackend();

// The number of formats the surface offers; when `descriptor` is given and
// `index` is one of them, that format is copied into it (at most `size`
// bytes). 0 when the surface is null.
int DescribePixelFormat(const OvGLSurface* surface, int index, unsigned size, PIXELFORMATDESCRIPTOR* descriptor);
// The platform chooser (OvGL::ChooseFormat) over the surface's formats.
int ChoosePixelFormat(const OvGLSurface* surface, const PIXELFORMATDESCRIPTOR* wanted);
// Sets the surface's format once; false for a bad index or a surface that
// already has a format.
bool SetPixelFormat(OvGLSurface* surface, int index, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(const OvGLSurface* surface);

// A context for the surface's pixel format; null (reason in LastError) when
// the surface has no format or no backend can make one. The caller deletes it
// with DeleteContext.
OvGLContext* CreateContext(OvGLSurface* surface);
// Makes the pair current on this thread, releasing what was current (a
// bitmap, or a single-buffered window, receives its rendering then).
// MakeCurrent(x, nullptr) only releases. False when the context was made for
// another pixel format, is current on another thread, or the backend fails.
bool MakeCurrent(OvGLSurface* surface, OvGLContext* context);
bool DeleteContext(OvGLContext* context);
OvGLContext* GetCurrentContext();
OvGLSurface* GetCurrentSurface();
// Shows the rendering of a double-buffered window (the current context must
// be the surface's); false for anything else.
bool SwapBuffers(OvGLSurface* surface);
// The address of a GL entry point by name, null when unknown.
void* GetProcAddress(const char* name);
// Why the last failing call of this thread failed.
std::string LastError();

// The current rendering read back as a bottom-up 24-bit bitmap of the
// surface's size; empty when nothing is current.
OvGLDib ReadBack();

// A picture of the given size drawn by the current context into frame
// buffers of its own, whatever its surface shows (a hidden window, a window
// of another size): what is drawn between the two calls lands there, and
// EndFrame reads it back as a bottom-up 24-bit bitmap, puts the context's
// own drawing buffer back and frees the frame. The context keeps its
// display lists and textures, so nothing needs making again. BeginFrame is
// false (and changes nothing) when nothing is current, the context offers
// no frame buffer objects, or they cannot be made that size; EndFrame
// gives an empty bitmap without a frame begun.
bool BeginFrame(int width, int height);
OvGLDib EndFrame();

// Overlay drawing over the shown picture of the current window (see above).
bool BeginOverlay();
bool EndOverlay();

}  // namespace OvGL
