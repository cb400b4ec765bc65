/*
 * Creates desktop OpenGL contexts that render into EGL pbuffers, with no window system involved.
 * CreateEgl takes the process-wide display, picks a config for the pixel format, creates a context
 * and hands all three to an EglBackendContext, which makes its pbuffer only when MakeCurrent first
 * learns a size. The backend object destroys its context and pbuffer but not the display, which it
 * shares with other contexts. When creation or MakeCurrent fails, the result is null or false and
 * the reason goes into the error string.
 */
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gl/GLBackend.h"

namespace {

// Mesa's platform for rendering without any window system.
constexpr EGLenum kEglPlatformSurfaceless = 0x31DD;

struct EglDisplayState {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;
};

bool EglHasExtension(const char* list, const char* name) {
  // eglQueryString gives null where EGL has no client extensions, which counts here as an empty
  // list.
  if (!list)
    return false;
  const std::size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    // Only a whole word of the space-separated list matches: the name must start the list or
    // follow a space, and end at a space or the terminator. Looking for EGL_foo in "EGL_foo_bar
    // EGL_foo" passes over the first hit, since '_' follows it, and takes the second.
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
      return true;
  }
  return false;
}

// One display for the process, initialised on first use and kept: tearing
// EGL down while other threads may still hold contexts is not worth the risk.
const EglDisplayState& EglDisplay() {
  static EglDisplayState state;
  static std::once_flag once;
  // A failure is kept as well: the lambda returns normally, so the flag counts as done and later
  // callers get the same error without a new attempt. Threads that arrive meanwhile wait until
  // state is filled in.
  std::call_once(once, [] {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!EglHasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
      state.error = "EGL offers no surfaceless platform";
      return;
    }
    EGLDisplay display = eglGetPlatformDisplay(kEglPlatformSurfaceless, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
      state.error = "the surfaceless EGL display cannot be initialised";
      return;
    }
    state.display = display;
  });
  return state;
}

EGLint EglAttrib(EGLDisplay display, EGLConfig config, EGLint name) {
  // Stays 0 when the query fails, so such a config is turned down by the mask and 8-bit colour
  // tests.
  EGLint value = 0;
  eglGetConfigAttrib(display, config, name, &value);
  return value;
}

// The config of 8-bit red, green and blue that holds the format's alpha,
// depth and stencil with the fewest bits to spare.
EGLConfig EglChooseConfig(EGLDisplay display, const PIXELFORMATDESCRIPTOR& format) {
  EGLint count = 0;
  if (!eglGetConfigs(display, nullptr, 0, &count) || count <= 0)
    return nullptr;
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  eglGetConfigs(display, configs.data(), count, &count);
  EGLConfig best = nullptr;
  long bestSpare = LONG_MAX;
  for (EGLint i = 0; i < count; ++i) {
    EGLConfig c = configs[static_cast<std::size_t>(i)];
    if (!(EglAttrib(display, c, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) ||
        !(EglAttrib(display, c, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) ||
        EglAttrib(display, c, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER ||
        EglAttrib(display, c, EGL_RED_SIZE) != 8 || EglAttrib(display, c, EGL_GREEN_SIZE) != 8 ||
        EglAttrib(display, c, EGL_BLUE_SIZE) != 8)
      continue;
    const EGLint alpha = EglAttrib(display, c, EGL_ALPHA_SIZE);
    const EGLint depth = EglAttrib(display, c, EGL_DEPTH_SIZE);
    const EGLint stencil = EglAttrib(display, c, EGL_STENCIL_SIZE);
    if (alpha < format.cAlphaBits || depth < format.cDepthBits || stencil < format.cStencilBits)
      continue;
    // With 0 alpha, 24 depth and 8 stencil bits wanted, a config of 8/24/8 has 8 to spare and one
    // of 0/24/8 has none, so the second wins. The test above keeps each term from being negative,
    // and the strict comparison below leaves the first of equals in place.
    const long spare = (alpha - format.cAlphaBits) + (depth - format.cDepthBits) + (stencil - format.cStencilBits);
    if (spare < bestSpare) {
      best = c;
      bestSpare = spare;
    }
  }
  return best;
}

class EglBackendContext : public OvGLBackendContext {
 public:
  EglBackendContext(EGLDisplay display, EGLConfig config, EGLContext context)
      : display_(display), config_(config), context_(context) {}
  ~EglBackendContext() override {
    if (surface_ != EGL_NO_SURFACE)
      eglDestroySurface(display_, surface_);
    eglDestroyContext(display_, context_);
  }

  bool MakeCurrent(int width, int height, std::string& error) override {
    // The bound API is per-thread state in EGL, and this thread need not be the one that created
    // the context.
    eglBindAPI(EGL_OPENGL_API);
    if (surface_ == EGL_NO_SURFACE || width != width_ || height != height_) {
      const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
      // The new pbuffer is made before the old one goes, so a failure here leaves surface_ and its
      // recorded size as they were.
      EGLSurface surface = eglCreatePbufferSurface(display_, config_, attributes);
      if (surface == EGL_NO_SURFACE) {
        error = "EGL cannot make a drawing buffer of this size";
        return false;
      }
      // Destroying a current surface is deferred by EGL until it is released.
      if (surface_ != EGL_NO_SURFACE)
        eglDestroySurface(display_, surface_);
      surface_ = surface;
      width_ = width;
      height_ = height;
    }
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
      error = "EGL cannot make the context current";
      return false;
    }
    return true;
  }

  void Release() override { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }
  const char* Name() const override { return "EGL"; }
  void* GetProcAddress(const char* name) const override {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
  }

 private:
  EGLDisplay display_;
  EGLConfig config_;
  EGLContext context_;
  EGLSurface surface_ = EGL_NO_SURFACE;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace

namespace OvGLBackends {

std::unique_ptr<OvGLBackendContext> CreateEgl(const PIXELFORMATDESCRIPTOR& format, std::string& error) {
  const EglDisplayState& state = EglDisplay();
  if (state.display == EGL_NO_DISPLAY) {
    error = state.error;
    return nullptr;
  }
  EGLConfig config = EglChooseConfig(state.display, format);
  if (!config) {
    error = "EGL has no configuration for the pixel format";
    return nullptr;
  }
  // Has to come before eglCreateContext, which makes a context for whichever API is bound on the
  // thread.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "EGL offers no desktop OpenGL";
    return nullptr;
  }
  // A compatibility profile keeps immediate mode, display lists and
  // selection; where a driver has none of version 3.2 or later, its legacy
  // context is one by definition.
  const EGLint compatibility[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 2,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(state.display, config, EGL_NO_CONTEXT, compatibility);
  if (context == EGL_NO_CONTEXT)
    context = eglCreateContext(state.display, config, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) {
    error = "EGL cannot create an OpenGL context";
    return nullptr;
  }
  return std::make_unique<EglBackendContext>(state.display, config, context);
}

void* GetEglProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace OvGLBackends
