// OSMesa renders into memory without any display. Its library is loaded at
// run time, so that programs that never fall back to it do not load it.
//
// OSMesa cannot be reached through the GL dispatch of libGL: libGL only
// forwards to contexts of the window-system libraries, so while an OSMesa
// context is current the plain GL calls of a program reach OSMesa only when
// the program links libOSMesa ahead of libGL (its GL entry points then come
// first; they serve EGL contexts of Mesa as well). Making a context current
// therefore checks that GL calls arrive, and refuses the fallback otherwise.
#include <GL/osmesa.h>
#include <dlfcn.h>

#include <mutex>
#include <vector>

#include "platform/gl/GLBackend.h"

namespace {

struct OsMesaApi {
  OSMesaContext (*createAttribs)(const int*, OSMesaContext) = nullptr;
  OSMesaContext (*createExt)(GLenum, GLint, GLint, GLint, OSMesaContext) = nullptr;
  GLboolean (*makeCurrent)(OSMesaContext, void*, GLenum, GLsizei, GLsizei) = nullptr;
  void (*destroy)(OSMesaContext) = nullptr;
  OSMESAproc (*getProcAddress)(const char*) = nullptr;
  std::string error;
};

const OsMesaApi& OsMesa() {
  static OsMesaApi api;
  static std::once_flag once;
  std::call_once(once, [] {
    void* library = nullptr;
    for (const char* name : {"libOSMesa.so.8", "libOSMesa.so.6", "libOSMesa.so"}) {
      if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr)
        break;
    }
    if (!library) {
      api.error = "the OSMesa library is not installed";
      return;
    }
    // Kept loaded for the process: contexts may live until exit.
    api.createAttribs = reinterpret_cast<decltype(api.createAttribs)>(dlsym(library, "OSMesaCreateContextAttribs"));
    api.createExt = reinterpret_cast<decltype(api.createExt)>(dlsym(library, "OSMesaCreateContextExt"));
    api.makeCurrent = reinterpret_cast<decltype(api.makeCurrent)>(dlsym(library, "OSMesaMakeCurrent"));
    api.destroy = reinterpret_cast<decltype(api.destroy)>(dlsym(library, "OSMesaDestroyContext"));
    api.getProcAddress = reinterpret_cast<decltype(api.getProcAddress)>(dlsym(library, "OSMesaGetProcAddress"));
    if (!api.createExt || !api.makeCurrent || !api.destroy || !api.getProcAddress)
      api.error = "the OSMesa library lacks its context functions";
  });
  return api;
}

class OsMesaBackendContext : public OvGLBackendContext {
 public:
  explicit OsMesaBackendContext(OSMesaContext context) : context_(context) {}
  ~OsMesaBackendContext() override { OsMesa().destroy(context_); }

  bool MakeCurrent(int width, int height, std::string& error) override {
    const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (buffer_.size() != needed)
      buffer_.assign(needed, 0);
    if (!OsMesa().makeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, width, height)) {
      error = "OSMesa cannot make the context current";
      return false;
    }
    if (glGetString(GL_VERSION) == nullptr) {
      Release();
      error = "GL calls of this program do not reach OSMesa (libOSMesa must be linked ahead of libGL)";
      return false;
    }
    return true;
  }

  void Release() override { OsMesa().makeCurrent(nullptr, nullptr, 0, 0, 0); }
  const char* Name() const override { return "OSMesa"; }
  void* GetProcAddress(const char* name) const override {
    return reinterpret_cast<void*>(OsMesa().getProcAddress(name));
  }

 private:
  OSMesaContext context_;
  std::vector<unsigned char> buffer_;  // RGBA rows, bottom-up
};

}  // namespace

namespace OvGLBackends {

std::unique_ptr<OvGLBackendContext> CreateOsMesa(const PIXELFORMATDESCRIPTOR& format, std::string& error) {
  const OsMesaApi& api = OsMesa();
  if (!api.error.empty()) {
    error = api.error;
    return nullptr;
  }
  OSMesaContext context = nullptr;
  if (api.createAttribs) {
    const int attributes[] = {OSMESA_FORMAT, OSMESA_RGBA,
                              OSMESA_DEPTH_BITS, format.cDepthBits,
                              OSMESA_STENCIL_BITS, format.cStencilBits,
                              OSMESA_ACCUM_BITS, 0,
                              OSMESA_PROFILE, OSMESA_COMPAT_PROFILE,
                              0};
    context = api.createAttribs(attributes, nullptr);
  }
  if (!context)
    context = api.createExt(OSMESA_RGBA, format.cDepthBits, format.cStencilBits, 0, nullptr);
  if (!context) {
    error = "OSMesa cannot create an OpenGL context";
    return nullptr;
  }
  return std::make_unique<OsMesaBackendContext>(context);
}

}  // namespace OvGLBackends
