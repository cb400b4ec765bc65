/*
 * Keeps one current surface and context per thread and carries rendering from the context's
 * buffers to the picture its surface shows. CreateContext wraps a window's native context or makes
 * an off-screen one; MakeCurrent claims it for the thread through an atomic owner token, and
 * releasing it reads the rendering back where the surface is to keep it. SwapBuffers and
 * EndOverlay pass the drawn buffer through ReadBack into the shown picture, from which
 * BeginOverlay later starts. BeginFrame and EndFrame divert drawing into a frame buffer object in
 * between. Calls that fail leave their reason in the thread's error string.
 */
#include "platform/gl/GLContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/gl/GLBackend.h"

// The private doors of surfaces and contexts that the calls below open.
struct OvGLSurfaceAccess {
  // Replaces only the stored picture; GLShow is the way that also presents it in a window.
  static void SetShown(OvGLSurface& surface, OvGLDib picture) { surface.shown_ = std::move(picture); }
};

struct OvGLContextAccess {
  static OvGLContext* Make(OvGLSurfaceKind kind, const PIXELFORMATDESCRIPTOR& format,
                           std::unique_ptr<OvGLBackendContext> backend) {
    return new OvGLContext(kind, format, std::move(backend));
  }
  static OvGLBackendContext& Backend(OvGLContext& context) { return *context.backend_; }
  static std::atomic<const void*>& Thread(OvGLContext& context) { return context.thread_; }
};

namespace {

// Read when an off-screen context is created, so a change leaves existing contexts on the backend
// they have. Atomic because threads may set and read it at once.
std::atomic<OvGL::Backend> glChosenBackend{OvGL::Backend::Auto};

// A frame begun by BeginFrame: its frame buffer and render buffers, and
// the binding and viewport it replaced.
struct GLFrame {
  bool active = false;
  int width = 0;
  int height = 0;
  GLuint framebuffer = 0;
  GLuint colour = 0;
  GLuint depth = 0;
  GLint previousDraw = 0;
  GLint previousRead = 0;
  // Zero in either of these two tells GLFreeFrame to leave that buffer selection alone.
  GLint previousDrawBuffer = 0;
  GLint previousReadBuffer = 0;
  GLint viewport[4] = {0, 0, 0, 0};
};

struct GLThreadState {
  // Neither pointer is owned. Surface and context are set together and cleared together, so a
  // non-null context implies a surface.
  OvGLSurface* surface = nullptr;
  OvGLContext* context = nullptr;
  // True while the attribute group pushed by BeginOverlay is still on the GL stack; whoever clears
  // it must pop that group once, with the context still current.
  bool overlay = false;
  GLFrame frame;
  std::string error;
};

thread_local GLThreadState glThread;

// A token that tells threads apart for the "current elsewhere" check.
const void* GLThreadToken() { return &glThread; }

// Returns false so that a caller can record the reason and fail in one statement. Successful calls
// do not clear the text, so it means something only after a failure.
bool GLFail(const std::string& why) {
  glThread.error = why;
  return false;
}

// A surface of width or height 0 is treated as 1 pixel, because a drawing buffer and a read-back
// need a size. MakeCurrent, ReadBack and BeginOverlay all take their sizes from this pair, which
// keeps them in agreement.
int GLSurfaceWidth(const OvGLSurface& surface) { return std::max(surface.Width(), 1); }
int GLSurfaceHeight(const OvGLSurface& surface) { return std::max(surface.Height(), 1); }

// Compares the descriptors byte for byte, so a difference in any field, even one that does not
// affect rendering, makes the formats differ.
bool GLSameFormat(const PIXELFORMATDESCRIPTOR& a, const PIXELFORMATDESCRIPTOR& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A window without a native context shows what the provider hands it.
void GLShow(OvGLSurface& surface, OvGLDib picture) {
  // The picture is moved into the surface first; Present must then be given surface.Shown(), since
  // the parameter no longer holds the pixels.
  OvGLSurfaceAccess::SetShown(surface, std::move(picture));
  if (surface.Kind() == OvGLSurfaceKind::Window)
    static_cast<OvGLWindowSurface&>(surface).Window().Present(surface.Shown());
}

}  // namespace

namespace OvGL {
namespace {
// Declared ahead because GLReleaseCurrent needs it before the frame buffer code is defined.
void GLDropFrame();
}  // namespace
}  // namespace OvGL

namespace {

// What releasing the current pair leaves behind: a bitmap and a
// single-buffered off-screen window receive the rendering.
void GLReleaseCurrent() {
  // Works in a fixed order: end the frame, end the overlay, read the pixels, release the backend,
  // give up ownership. All but the last need the context current, and the frame must go first so
  // that ReadBack sees the surface's own buffer and not the frame's.
  GLThreadState& t = glThread;
  if (!t.context)
    return;
  // A frame left begun goes with the context's turn.
  OvGL::GLDropFrame();
  OvGLBackendContext& backend = OvGLContextAccess::Backend(*t.context);
  if (t.overlay) {
    glPopAttrib();
    t.overlay = false;
  }
  // A bitmap takes the rendering whatever its format. An off-screen window does so only when
  // single-buffered; with double buffering, drawing that was not swapped is dropped. A native
  // window is left as it is.
  const bool keepsRendering = t.surface->Kind() == OvGLSurfaceKind::Bitmap ||
                              (!backend.IsNative() && !(t.context->Format().dwFlags & PFD_DOUBLEBUFFER));
  if (keepsRendering) {
    glFinish();
    GLShow(*t.surface, OvGL::ReadBack());
  }
  backend.Release();
  // Cleared only after the backend has let go, because from this store on another thread may claim
  // the context.
  OvGLContextAccess::Thread(*t.context) = nullptr;
  t.context = nullptr;
  t.surface = nullptr;
}

std::unique_ptr<OvGLBackendContext> GLCreateOffscreen(const PIXELFORMATDESCRIPTOR& format, std::string& error) {
  const OvGL::Backend choice = glChosenBackend.load();
  std::string eglError, osMesaError;
  // Auto tries EGL and then OSMesa; Egl stops at its own failure; OsMesa skips this block, which
  // leaves eglError empty.
  if (choice != OvGL::Backend::OsMesa) {
    if (auto egl = OvGLBackends::CreateEgl(format, eglError))
      return egl;
    if (choice == OvGL::Backend::Egl) {
      error = eglError;
      return nullptr;
    }
  }
  if (auto osMesa = OvGLBackends::CreateOsMesa(format, osMesaError))
    return osMesa;
  // After Auto has failed twice both reasons are joined as "EGL reason; OSMesa reason"; when EGL
  // was not tried, only the second is given.
  error = eglError.empty() ? osMesaError : eglError + "; " + osMesaError;
  return nullptr;
}

}  // namespace

OvGLBackendContext::~OvGLBackendContext() = default;

namespace {

class NativeBackendContext : public OvGLBackendContext {
 public:
  explicit NativeBackendContext(std::unique_ptr<OvGLNativeContext> native) : native_(std::move(native)) {}
  // The size is ignored: the native context draws into the window's own buffers, so there is no
  // buffer to make here.
  bool MakeCurrent(int, int, std::string& error) override {
    if (native_->MakeCurrent())
      return true;
    error = "the window's context cannot be made current";
    return false;
  }
  void Release() override { native_->Release(); }
  const char* Name() const override { return "native"; }
  bool IsNative() const override { return true; }
  void SwapBuffers() override { native_->SwapBuffers(); }
  void* GetProcAddress(const char* name) const override { return OvGLBackends::GetEglProcAddress(name); }

 private:
  std::unique_ptr<OvGLNativeContext> native_;
};

}  // namespace

// The pointer is only compared, never followed, so the surface may already be partly destroyed. A
// surface that is not current on this thread is left alone.
void OvGLBackends::ForgetSurface(const void* surface) {
  GLThreadState& t = glThread;
  if (!t.context || t.surface != surface)
    return;
  if (t.overlay) {
    // Popped before the release, while the context whose stack holds the group is still current.
    glPopAttrib();
    t.overlay = false;
  }
  OvGLContextAccess::Backend(*t.context).Release();
  OvGLContextAccess::Thread(*t.context) = nullptr;
  t.context = nullptr;
  t.surface = nullptr;
}

std::unique_ptr<OvGLBackendContext> OvGLBackends::WrapNative(std::unique_ptr<OvGLNativeContext> native) {
  return std::make_unique<NativeBackendContext>(std::move(native));
}

OvGLContext::OvGLContext(OvGLSurfaceKind kind, const PIXELFORMATDESCRIPTOR& format,
                         std::unique_ptr<OvGLBackendContext> backend)
    : kind_(kind), format_(format), backend_(std::move(backend)) {}

OvGLContext::~OvGLContext() = default;

const char* OvGLContext::BackendName() const { return backend_->Name(); }

namespace OvGL {

void SetBackend(Backend backend) { glChosenBackend.store(backend); }
Backend GetBackend() { return glChosenBackend.load(); }

int DescribePixelFormat(const OvGLSurface* surface, int index, unsigned size, PIXELFORMATDESCRIPTOR* descriptor) {
  if (!surface)
    return 0;
  const auto& formats = OfferedFormats(surface->Kind());
  // Format numbers start at 1, so index 1 copies formats[0]. A smaller size copies just the front
  // of the descriptor, and a null descriptor or an index out of range still yields the count.
  if (descriptor && index >= 1 && index <= static_cast<int>(formats.size()))
    std::memcpy(descriptor, &formats[static_cast<std::size_t>(index - 1)],
                std::min<std::size_t>(size, sizeof(PIXELFORMATDESCRIPTOR)));
  return static_cast<int>(formats.size());
}

int ChoosePixelFormat(const OvGLSurface* surface, const PIXELFORMATDESCRIPTOR* wanted) {
  if (!surface || !wanted)
    return 0;
  return ChooseFormat(OfferedFormats(surface->Kind()), *wanted);
}

// The descriptor argument is ignored; the index alone selects the format.
bool SetPixelFormat(OvGLSurface* surface, int index, const PIXELFORMATDESCRIPTOR*) {
  if (!surface)
    return GLFail("no surface");
  // SetFormat does not say why it refused, so the reason is worked out afterwards: a non-zero
  // format number means one was set earlier, otherwise the index was bad.
  if (!surface->SetFormat(index))
    return GLFail(surface->PixelFormat() ? "the surface already has a pixel format" : "no such pixel format");
  return true;
}

int GetPixelFormat(const OvGLSurface* surface) { return surface ? surface->PixelFormat() : 0; }

OvGLContext* CreateContext(OvGLSurface* surface) {
  if (!surface || !surface->Format()) {
    GLFail("the surface has no pixel format");
    return nullptr;
  }
  const PIXELFORMATDESCRIPTOR& format = *surface->Format();
  std::unique_ptr<OvGLBackendContext> backend;
  if (surface->Kind() == OvGLSurfaceKind::Window) {
    // A null result is no error: the window then gets an off-screen context, whose pictures reach
    // it through Present.
    if (auto native = static_cast<OvGLWindowSurface*>(surface)->Window().CreateNativeContext(format))
      backend = OvGLBackends::WrapNative(std::move(native));
  }
  std::string error;
  if (!backend)
    backend = GLCreateOffscreen(format, error);
  if (!backend) {
    GLFail(error);
    return nullptr;
  }
  return OvGLContextAccess::Make(surface->Kind(), format, std::move(backend));
}

// The checks come before GLReleaseCurrent, so a call they refuse leaves the current pair in place.
// After that point a failure leaves nothing current on this thread.
bool MakeCurrent(OvGLSurface* surface, OvGLContext* context) {
  if (!context) {
    GLReleaseCurrent();
    return true;
  }
  if (!surface)
    return GLFail("no surface");
  std::atomic<const void*>& owner = OvGLContextAccess::Thread(*context);
  const void* holder = owner.load();
  // This thread's own token is accepted, which allows the same context to be moved to another
  // surface; GLReleaseCurrent then resets the token to null and the exchange below can succeed.
  if (holder && holder != GLThreadToken())
    return GLFail("the context is current on another thread");
  if (!surface->Format() || surface->Kind() != context->Kind() || !GLSameFormat(*surface->Format(), context->Format()))
    return GLFail("the context was made for another pixel format");
  GLReleaseCurrent();
  // Claimed before the backend is touched, so two threads cannot both take it.
  const void* expected = nullptr;
  // The earlier check was only a load, so another thread may have claimed the context since; the
  // exchange succeeds only if the token is still null.
  if (!owner.compare_exchange_strong(expected, GLThreadToken()))
    return GLFail("the context is current on another thread");
  std::string error;
  if (!OvGLContextAccess::Backend(*context).MakeCurrent(GLSurfaceWidth(*surface), GLSurfaceHeight(*surface), error)) {
    // Gives the claim back, or the context would count as current here and other threads could not
    // take it.
    owner.store(nullptr);
    return GLFail(error);
  }
  glThread.surface = surface;
  glThread.context = context;
  return true;
}

bool DeleteContext(OvGLContext* context) {
  if (!context)
    return GLFail("no context");
  const void* owner = OvGLContextAccess::Thread(*context);
  if (owner && owner != GLThreadToken())
    return GLFail("the context is current on another thread");
  // Goes through the full release, so a bitmap still receives its rendering before the context is
  // destroyed.
  if (glThread.context == context)
    GLReleaseCurrent();
  delete context;
  return true;
}

OvGLContext* GetCurrentContext() { return glThread.context; }
OvGLSurface* GetCurrentSurface() { return glThread.surface; }

bool SwapBuffers(OvGLSurface* surface) {
  GLThreadState& t = glThread;
  if (!surface || surface != t.surface || !t.context || surface->Kind() != OvGLSurfaceKind::Window)
    return GLFail("the window's context is not current");
  if (!(t.context->Format().dwFlags & PFD_DOUBLEBUFFER))
    return GLFail("the pixel format is single-buffered");
  OvGLBackendContext& backend = OvGLContextAccess::Backend(*t.context);
  glFinish();
  // The shown picture is what overlays are later drawn over.
  if (backend.IsNative()) {
    // Read before the swap, since the contents of the back buffer are undefined afterwards. The
    // swap itself puts the picture on screen, so nothing is presented here.
    OvGLSurfaceAccess::SetShown(*surface, ReadBack());
    backend.SwapBuffers();
  } else {
    GLShow(*surface, ReadBack());
  }
  return true;
}

void* GetProcAddress(const char* name) {
  if (!name)
    return nullptr;
  // A current context is asked through its own backend, because an OSMesa context has other entry
  // points than an EGL one.
  if (glThread.context)
    return OvGLContextAccess::Backend(*glThread.context).GetProcAddress(name);
  return OvGLBackends::GetEglProcAddress(name);
}

std::string LastError() { return glThread.error; }

namespace {
// Pixels read back pack as a bitmap's rows, padded to 4 bytes; the caller
// pops the client state after the read.
void PushBitmapPackState() {
  // Saves the caller's pixel-store settings; each call needs one matching glPopClientAttrib.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // the bitmap's rows are padded to 4 bytes
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glPixelStorei(GL_PACK_LSB_FIRST, GL_FALSE);
}
}  // namespace

OvGLDib ReadBack() {
  if (!glThread.surface)
    return OvGLDib();
  // Sized with the same clamped width and height that MakeCurrent gave the backend.
  OvGLDib dib(GLSurfaceWidth(*glThread.surface), GLSurfaceHeight(*glThread.surface));
  GLint readBuffer = 0, drawBuffer = 0;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glGetIntegerv(GL_DRAW_BUFFER, &drawBuffer);
  PushBitmapPackState();
  // The buffer being drawn is the one that holds the rendering.
  glReadBuffer(static_cast<GLenum>(drawBuffer));
  // Rows arrive from the bottom up with 3 bytes per pixel. At width 5 a row is 15 bytes and GL
  // pads it to 16, so dib.bits must have rows laid out that way.
  glReadPixels(0, 0, dib.width, dib.height, GL_BGR, GL_UNSIGNED_BYTE, dib.bits.data());
  // The caller's read buffer goes back, so reading the picture leaves no trace in the GL state.
  glReadBuffer(static_cast<GLenum>(readBuffer));
  glPopClientAttrib();
  return dib;
}

namespace {

// The frame buffer entry points (core since 3.0, the ARB extension before).
constexpr GLenum kFramebuffer = 0x8D40, kRenderbuffer = 0x8D41, kColourAttachment0 = 0x8CE0;
constexpr GLenum kDepthStencilAttachment = 0x821A, kFramebufferComplete = 0x8CD5;
constexpr GLenum kDrawFramebufferBinding = 0x8CA6, kReadFramebufferBinding = 0x8CAA;
constexpr GLenum kDrawFramebuffer = 0x8CA9, kReadFramebuffer = 0x8CA8;
constexpr GLenum kRgba8 = 0x8058, kDepth24Stencil8 = 0x88F0;

struct GLFrameCalls {
  void (*genFramebuffers)(GLsizei, GLuint*) = nullptr;
  void (*deleteFramebuffers)(GLsizei, const GLuint*) = nullptr;
  void (*bindFramebuffer)(GLenum, GLuint) = nullptr;
  void (*genRenderbuffers)(GLsizei, GLuint*) = nullptr;
  void (*deleteRenderbuffers)(GLsizei, const GLuint*) = nullptr;
  void (*bindRenderbuffer)(GLenum, GLuint) = nullptr;
  void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei) = nullptr;
  void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint) = nullptr;
  GLenum (*checkFramebufferStatus)(GLenum) = nullptr;
  // BeginFrame refuses to start unless this holds, so later steps can call the pointers without
  // testing them.
  bool Complete() const {
    return genFramebuffers && deleteFramebuffers && bindFramebuffer && genRenderbuffers && deleteRenderbuffers &&
           bindRenderbuffer && renderbufferStorage && framebufferRenderbuffer && checkFramebufferStatus;
  }
};

template <typename F>
void GLLoad(F& target, const char* name) {
  // The cast trusts that the name and the type of the target match; a wrong pairing compiles
  // without complaint.
  target = reinterpret_cast<F>(OvGL::GetProcAddress(name));
}

// Looked up for the current context each time: contexts of different
// backends (a window's own, EGL, OSMesa) have entry points of their own.
GLFrameCalls GLCurrentFrameCalls() {
  GLFrameCalls c;
  GLLoad(c.genFramebuffers, "glGenFramebuffers");
  GLLoad(c.deleteFramebuffers, "glDeleteFramebuffers");
  GLLoad(c.bindFramebuffer, "glBindFramebuffer");
  GLLoad(c.genRenderbuffers, "glGenRenderbuffers");
  GLLoad(c.deleteRenderbuffers, "glDeleteRenderbuffers");
  GLLoad(c.bindRenderbuffer, "glBindRenderbuffer");
  GLLoad(c.renderbufferStorage, "glRenderbufferStorage");
  GLLoad(c.framebufferRenderbuffer, "glFramebufferRenderbuffer");
  GLLoad(c.checkFramebufferStatus, "glCheckFramebufferStatus");
  return c;
}

// Asked in addition to looking up the entry points, since a lookup may give a non-null address for
// a function the context does not support. "4.6" passes by its version; "2.1" passes only when the
// extension is listed. Needs a current context.
bool GLHasFramebufferObjects() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version != nullptr && version[0] >= '3' && version[0] <= '9' && version[1] == '.') return true;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

// Expects the frame's context to be current. The old bindings return first because draw and read
// buffer selections belong to the bound frame buffer: set earlier, they would land on the frame
// about to be deleted. Names still 0 are skipped, and the final reset clears active.
void GLFreeFrame(const GLFrameCalls& calls, GLFrame& frame) {
  calls.bindFramebuffer(kDrawFramebuffer, static_cast<GLuint>(frame.previousDraw));
  calls.bindFramebuffer(kReadFramebuffer, static_cast<GLuint>(frame.previousRead));
  if (frame.previousDrawBuffer) glDrawBuffer(static_cast<GLenum>(frame.previousDrawBuffer));
  if (frame.previousReadBuffer) glReadBuffer(static_cast<GLenum>(frame.previousReadBuffer));
  if (frame.colour) calls.deleteRenderbuffers(1, &frame.colour);
  if (frame.depth) calls.deleteRenderbuffers(1, &frame.depth);
  if (frame.framebuffer) calls.deleteFramebuffers(1, &frame.framebuffer);
  glViewport(frame.viewport[0], frame.viewport[1], frame.viewport[2], frame.viewport[3]);
  frame = GLFrame();
}

}  // namespace

namespace {

// Does nothing without a frame begun; otherwise the drawing is discarded and the context's earlier
// state restored.
void GLDropFrame() {
  if (glThread.frame.active) GLFreeFrame(GLCurrentFrameCalls(), glThread.frame);
}

}  // namespace

bool BeginFrame(int width, int height) {
  GLThreadState& t = glThread;
  if (!t.context) return GLFail("nothing is current");
  if (t.frame.active) return GLFail("a frame is already being drawn");
  if (width <= 0 || height <= 0) return GLFail("a frame needs a size");
  if (!GLHasFramebufferObjects()) return GLFail("the context offers no frame buffer objects");
  const GLFrameCalls calls = GLCurrentFrameCalls();
  if (!calls.Complete()) return GLFail("the context offers no frame buffer objects");
  // Built up in a local copy and stored in the thread state only once complete, so EndFrame and
  // GLDropFrame cannot meet a half-made frame.
  GLFrame frame;
  frame.active = true;
  frame.width = width;
  frame.height = height;
  // These queries must run before the new frame buffer is bound, or they would record the frame's
  // own state.
  glGetIntegerv(kDrawFramebufferBinding, &frame.previousDraw);
  glGetIntegerv(kReadFramebufferBinding, &frame.previousRead);
  glGetIntegerv(GL_VIEWPORT, frame.viewport);
  glGetIntegerv(GL_DRAW_BUFFER, &frame.previousDrawBuffer);
  glGetIntegerv(GL_READ_BUFFER, &frame.previousReadBuffer);
  calls.genFramebuffers(1, &frame.framebuffer);
  // This target binds for drawing and reading at once, which is why the two old bindings were
  // saved separately.
  calls.bindFramebuffer(kFramebuffer, frame.framebuffer);
  calls.genRenderbuffers(1, &frame.colour);
  calls.bindRenderbuffer(kRenderbuffer, frame.colour);
  calls.renderbufferStorage(kRenderbuffer, kRgba8, width, height);
  calls.framebufferRenderbuffer(kFramebuffer, kColourAttachment0, kRenderbuffer, frame.colour);
  calls.genRenderbuffers(1, &frame.depth);
  calls.bindRenderbuffer(kRenderbuffer, frame.depth);
  // One buffer serves both depth and stencil, and its layout does not depend on the pixel format
  // of the context.
  calls.renderbufferStorage(kRenderbuffer, kDepth24Stencil8, width, height);
  calls.framebufferRenderbuffer(kFramebuffer, kDepthStencilAttachment, kRenderbuffer, frame.depth);
  calls.bindRenderbuffer(kRenderbuffer, 0);
  if (calls.checkFramebufferStatus(kFramebuffer) != kFramebufferComplete) {
    // Freed before the buffers named for it are set, which nothing changed.
    frame.previousDrawBuffer = frame.previousReadBuffer = 0;
    GLFreeFrame(calls, frame);
    // An error the failed allocation left must not reach the caller's checks.
    while (glGetError() != GL_NO_ERROR) {
    }
    return GLFail("no frame buffer of this size");
  }
  glDrawBuffer(kColourAttachment0);
  glReadBuffer(kColourAttachment0);
  // The viewport is context state and still has the size used before, so it is set to cover the
  // frame.
  glViewport(0, 0, width, height);
  t.frame = frame;
  return true;
}

OvGLDib EndFrame() {
  GLThreadState& t = glThread;
  if (!t.context || !t.frame.active) return OvGLDib();
  GLFrame& frame = t.frame;
  // From here the pixels are read while the frame is still bound; GLFreeFrame comes last because
  // it deletes the buffers and resets the width and height used below.
  glFinish();
  OvGLDib dib(frame.width, frame.height);
  PushBitmapPackState();
  glReadBuffer(kColourAttachment0);
  glReadPixels(0, 0, dib.width, dib.height, GL_BGR, GL_UNSIGNED_BYTE, dib.bits.data());
  glPopClientAttrib();
  GLFreeFrame(GLCurrentFrameCalls(), frame);
  return dib;
}

bool BeginOverlay() {
  GLThreadState& t = glThread;
  if (!t.context || !t.surface || t.surface->Kind() != OvGLSurfaceKind::Window)
    return GLFail("no window's context is current");
  if (t.overlay)
    return GLFail("an overlay is already being drawn");
  // glDrawPixels will read width times height pixels from this picture, so one of another size is
  // refused below. After a resize the window must be drawn and shown again before an overlay can
  // begin.
  const OvGLDib& shown = t.surface->Shown();
  const int width = GLSurfaceWidth(*t.surface), height = GLSurfaceHeight(*t.surface);
  if (shown.width != width || shown.height != height)
    return GLFail("the window shows no picture of its size yet");

  // Put the shown picture back, untouched by any state the caller left on.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // Client state has its own stack: the server group above does not cover the unpack settings
  // changed below.
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  // Each of these could change or discard the pixels on their way into the buffer, and the picture
  // must arrive exactly as stored.
  for (GLenum capability : {GL_LIGHTING, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_DEPTH_TEST, GL_BLEND, GL_FOG,
                            GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_COLOR_LOGIC_OP, GL_DITHER})
    glDisable(capability);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, width, height);
  glPixelZoom(1.0f, 1.0f);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glMatrixMode(GL_PROJECTION);
  // The attribute group saves the matrix mode but not the matrices, so both are pushed and popped
  // by hand.
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // With identity matrices, (-1, -1) is the lower left corner of the viewport, which is where the
  // first row of a bottom-up picture belongs.
  glRasterPos2f(-1.0f, -1.0f);
  glDrawPixels(width, height, GL_BGR, GL_UNSIGNED_BYTE, shown.bits.data());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();

  // Depth writes stay off so that a second drawing reaches exactly the
  // pixels of the first, whatever the depth function.
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
  // Drawing now combines with the picture bit by bit: 0x0F over 0xFF gives 0xF0, and the same
  // drawing again gives 0xFF back. The group pushed just above holds the caller's logic operation,
  // enables and depth mask until the overlay ends.
  glEnable(GL_COLOR_LOGIC_OP);
  glLogicOp(GL_XOR);
  glDepthMask(GL_FALSE);
  t.overlay = true;
  return true;
}

bool EndOverlay() {
  GLThreadState& t = glThread;
  if (!t.overlay || !t.context)
    return GLFail("no overlay is being drawn");
  // Ends XOR drawing and restores the caller's state before the result is read and shown.
  glPopAttrib();
  t.overlay = false;
  glFinish();
  OvGLBackendContext& backend = OvGLContextAccess::Backend(*t.context);
  if (backend.IsNative()) {
    // As in SwapBuffers, the picture is taken before the swap; it becomes the one the next
    // BeginOverlay puts back.
    OvGLSurfaceAccess::SetShown(*t.surface, ReadBack());
    backend.SwapBuffers();
  } else {
    GLShow(*t.surface, ReadBack());
  }
  return true;
}

}  // namespace OvGL
