/*
 * Takes a surface from pixel format to finished picture, and converts lengths between logical and
 * physical resolution. The order is ConnectWithDC(), one of the two format calls, CreateContext(),
 * InitGL() to set the ready flag, then UpdateWindowGL() for each picture and DeleteRC() at the
 * end. The format calls fill in a request and pass it to SetFormat(), which picks a format by
 * score or by the platform's chooser. UpdateWindowGL() guards UpdateGL(), which calls the virtual
 * DrawWGL() between making the context current and restoring the previous one. OvPaintDevice is
 * independent of all this and scales by the ratio of its two DPI values.
 */
#include "glplot/context/WGLContext.h"

#include "glplot/base/OvGeometry.h"

#include "platform/gl/GLContext.h"
#include "platform/gl/GLSurface.h"

#include <GL/gl.h>

namespace OvPlot {

namespace {

thread_local int t_lastError = 0;

// Flags that Score() treats as hard conditions: a requested one must be present and an avoided one
// absent. Their order does not matter, as a single failure rejects the format.
const std::uint32_t kFilterBits[] = {
    PFD_DOUBLEBUFFER,   PFD_STEREO,        PFD_DRAW_TO_WINDOW,     PFD_DRAW_TO_BITMAP,      PFD_SUPPORT_GDI,
    PFD_SUPPORT_OPENGL, PFD_GENERIC_FORMAT, PFD_NEED_PALETTE,      PFD_NEED_SYSTEM_PALETTE, PFD_SWAP_EXCHANGE,
    PFD_SWAP_COPY,      PFD_SWAP_LAYER_BUFFERS, PFD_GENERIC_ACCELERATED, PFD_SUPPORT_DIRECTDRAW};

// Cost of one size, moved to its own place in the score; an exact match costs nothing. With 32
// depth bits wanted and k 32, a 24-bit format costs 7 << 13 and a 16-bit one 15 << 13, so the
// deeper one wins.
int SizePenalty(int wanted, int have, int k, int shift) {
  if (wanted < have) return (k - have) << shift;
  if (have < wanted) return (k - 1 - have) << shift;
  return 0;
}

}  // namespace

int WGLContext::LastError() { return t_lastError; }

int WGLContext::Score(const PIXELFORMATDESCRIPTOR& c, const PIXELFORMATDESCRIPTOR& wanted, unsigned long avoid) {
  for (std::uint32_t bit : kFilterBits) {
    // Don't care skips the avoid test as well as the wanted one.
    if (bit == PFD_DOUBLEBUFFER && (wanted.dwFlags & PFD_DOUBLEBUFFER_DONTCARE)) continue;
    if (bit == PFD_STEREO && (wanted.dwFlags & PFD_STEREO_DONTCARE)) continue;
    if ((wanted.dwFlags & bit) && !(c.dwFlags & bit)) return -1;
    if ((avoid & bit) && (c.dwFlags & bit)) return -1;
  }
  int score = 0;
  // Bit 30 outweighs all the penalties below together, so a format of the wrong pixel type wins
  // only when no format of the right type passes.
  if (c.iPixelType != wanted.iPixelType) score |= 0x40000000;
  const bool generic = c.dwFlags & PFD_GENERIC_FORMAT, accelerated = c.dwFlags & PFD_GENERIC_ACCELERATED;
  if (!(wanted.dwFlags & PFD_GENERIC_FORMAT)) {
    // With no generic format requested, a driver's own format costs nothing, an accelerated
    // generic one less than a pure software one.
    if (generic) score |= accelerated ? 0x100000 : 0x200000;
  } else if (avoid & PFD_GENERIC_ACCELERATED) {
    if (!generic)
      score |= 0x200000;
    else if (accelerated)
      score |= 0x100000;
  } else {
    if (!generic)
      score |= 0x200000;
    else if (!accelerated)
      score |= 0x100000;
  }
  // Colour sits highest among the sizes, in bits 25 to 29 for depths up to 32; the layer type in
  // bit 0 only breaks near ties.
  score |= SizePenalty(wanted.cColorBits, c.cColorBits, 32, 25);
  score |= SizePenalty(wanted.cAlphaBits, c.cAlphaBits, 8, 10);
  score |= SizePenalty(wanted.cAccumBits, c.cAccumBits, 64, 4);
  score |= SizePenalty(wanted.cDepthBits, c.cDepthBits, 32, 13);
  score |= SizePenalty(wanted.cStencilBits, c.cStencilBits, 32, 18);
  score |= SizePenalty(wanted.cAuxBuffers, c.cAuxBuffers, 8, 1);
  if (c.iLayerType != wanted.iLayerType) score |= 1;
  return score;
}

int WGLContext::ChooseFromList(const std::vector<PIXELFORMATDESCRIPTOR>& formats,
                               const PIXELFORMATDESCRIPTOR& wanted, unsigned long avoid) {
  int best = -1, bestScore = 0x7FFFFFFF;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    int s = Score(formats[i], wanted, avoid);
    if (s < 0) continue;
    // Strictly less, so the earliest of equal formats wins: scores -1, 64, 64 give 2, counted from
    // 1 as the platform numbers formats.
    if (s < bestScore) {
      best = int(i) + 1;
      bestScore = s;
    }
  }
  return best;
}

int WGLContext::ChoosePixelFormat(const OvGLSurface* surface, const PIXELFORMATDESCRIPTOR* wanted,
                                  unsigned long avoid) {
  // 40 is the byte size of a PIXELFORMATDESCRIPTOR and 1 its version.
  if (!wanted || wanted->nSize != 40 || wanted->nVersion != 1) {
    t_lastError = 0;
    return 0;
  }
  std::vector<PIXELFORMATDESCRIPTOR> formats;
  const int n = OvGL::DescribePixelFormat(surface, 1, 0, nullptr);
  for (int i = 1; i <= n; ++i) {
    PIXELFORMATDESCRIPTOR d{};
    // Stops instead of skipping: a gap would shift the later entries, and list position plus one
    // must stay the format number.
    if (OvGL::DescribePixelFormat(surface, i, sizeof d, &d) == 0) break;
    formats.push_back(d);
  }
  int best = ChooseFromList(formats, *wanted, avoid);
  return best > 0 ? best : OvGL::ChoosePixelFormat(surface, wanted);
}

WGLContext::~WGLContext() {
  // Owners call DeleteRC first; what is left is released here rather than lost.
  if (context_) OvGL::DeleteContext(context_);
  // Still set when a surface was connected but no context made, since DeleteRC() returns early
  // then. After a full DeleteRC() it is null.
  delete surface_;
}

void WGLContext::ConnectWithDC(OvGLSurface* surface) {
  // Reconnecting the same surface must not free it; passing null frees the old one.
  if (surface_ != surface) delete surface_;
  surface_ = surface;
}

bool WGLContext::SetFormat(const PIXELFORMATDESCRIPTOR& wanted, bool systemChooser, bool window) {
  int format = systemChooser ? OvGL::ChoosePixelFormat(surface_, &wanted) : ChoosePixelFormat(surface_, &wanted, 0);
  if (format <= 0) {
    // Neither chooser found a format, so take the first double-buffered one for a window, or
    // format 1 if there is none or the target is a bitmap.
    format = 1;
    if (window) {
      const int n = OvGL::DescribePixelFormat(surface_, 1, 0, nullptr);
      for (int i = 1; i <= n; ++i) {
        PIXELFORMATDESCRIPTOR d{};
        OvGL::DescribePixelFormat(surface_, i, sizeof d, &d);
        if (d.dwFlags & PFD_DOUBLEBUFFER) {
          format = i;
          break;
        }
      }
    }
  }
  PIXELFORMATDESCRIPTOR chosen{};
  // The call fills in chosen and returns the number of formats, or 0 on failure. Either way a
  // format above the result is refused: with no formats, 1 > 0 gives false.
  if (format > OvGL::DescribePixelFormat(surface_, format, sizeof chosen, &chosen)) return false;
  return OvGL::SetPixelFormat(surface_, format, &chosen);
}

bool WGLContext::SetWindowPixelFormat(bool systemChooser) {
  if (!surface_) return false;
  PIXELFORMATDESCRIPTOR want = OvGL::EmptyDescriptor();
  want.dwFlags = PFD_DOUBLEBUFFER | PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_STEREO_DONTCARE;
  want.iPixelType = PFD_TYPE_RGBA;
  want.cColorBits = std::uint8_t(surface_->ColourBits());
  // Sizes are wishes that only add to the score; the flags above are what can reject a format.
  want.cAccumBits = 64;
  want.cDepthBits = 32;
  want.cStencilBits = 8;
  want.iLayerType = PFD_MAIN_PLANE;
  return SetFormat(want, systemChooser, true);
}

bool WGLContext::SetMemDcPixelFormat(bool systemChooser) {
  if (!surface_) return false;
  PIXELFORMATDESCRIPTOR want = OvGL::EmptyDescriptor();
  // Requesting PFD_GENERIC_FORMAT makes the scoring chooser reject every format that is not
  // generic. Double buffering is not asked for, as a bitmap is never shown by a swap.
  want.dwFlags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_GENERIC_FORMAT | PFD_STEREO_DONTCARE;
  want.iPixelType = PFD_TYPE_RGBA;
  want.cColorBits = 24;
  want.cAccumBits = 64;
  want.cDepthBits = 32;
  want.cStencilBits = 8;
  want.iLayerType = PFD_MAIN_PLANE;
  return SetFormat(want, systemChooser, false);
}

bool WGLContext::CreateContext() {
  // The surface needs its pixel format first. The old pointer is overwritten, so DeleteRC() comes
  // before a second call.
  context_ = OvGL::CreateContext(surface_);
  return context_ != nullptr;
}

void WGLContext::MakeCurrent() {
  if (surface_ && context_) OvGL::MakeCurrent(surface_, context_);
}

void WGLContext::DoneCurrent() {
  if (surface_) OvGL::MakeCurrent(surface_, nullptr);
}

void WGLContext::ClearCurrent() {
  if (surface_ && context_) OvGL::MakeCurrent(nullptr, nullptr);
}

void WGLContext::UpdateWindowGL() {
  if (!ready_ || !surface_ || !context_) return;
  // Lowered while drawing, so a repaint that arrives from inside DrawWGL() returns at the test
  // above instead of nesting. Calling UpdateGL() directly bypasses this guard.
  ready_ = false;
  UpdateGL(surface_, context_);
  ready_ = true;
}

void WGLContext::UpdateGL(OvGLSurface* surface, OvGLContext* context) {
  // Tests this object's own pair, not the arguments, which may name another surface and context.
  if (!surface_ || !context_) return;
  OvGLSurface* oldSurface = OvGL::GetCurrentSurface();
  OvGLContext* oldContext = OvGL::GetCurrentContext();
  const bool changed = oldSurface != surface || oldContext != context;
  if (changed) OvGL::MakeCurrent(surface, context);
  DrawWGL();
  // Waits until the drawing is complete before the swap, or before a bitmap's pixels are used.
  glFinish();
  const PIXELFORMATDESCRIPTOR* f = surface ? surface->Format() : nullptr;
  if (f && (f->dwFlags & PFD_DOUBLEBUFFER)) OvGL::SwapBuffers(surface);
  if (changed) OvGL::MakeCurrent(oldSurface, oldContext);
}

void WGLContext::DeleteRC() {
  if (!context_) return;
  ready_ = false;
  // The context is released before it is deleted, and the surface goes last because the context
  // was drawing to it.
  OvGL::MakeCurrent(nullptr, nullptr);
  OvGL::DeleteContext(context_);
  context_ = nullptr;
  delete surface_;
  surface_ = nullptr;
}

// ---- paint device ----------------------------------------------------------

float OvPaintDevice::LPtoDP(float v) const { return float(double(physDPI_) * v / logDPI_); }
// Needs a non-zero physical DPI, which IsValid() does not test. With logical 96 and physical 300,
// 300 device units give 96.
float OvPaintDevice::DPtoLP(float v) const { return float(double(logDPI_) * v / physDPI_); }

void OvPaintDevice::LPtoDP(OvPointF& p) const {
  p.x = LPtoDP(p.x);
  p.y = LPtoDP(p.y);
}

void OvPaintDevice::DPtoLP(OvPointF& p) const {
  p.x = DPtoLP(p.x);
  p.y = DPtoLP(p.y);
}

void OvPaintDevice::LPtoDP(OvRectF& r) const {
  const float k = Ratio();
  // Position scales along with size: at ratio 2, left 10 and width 30 become 20 and 60.
  r = OvRectF(r.Left() * k, r.Top() * k, r.Width() * k, r.Height() * k);
}

void OvPaintDevice::DPtoLP(OvRectF& r) const {
  const float k = InverseRatio();
  r = OvRectF(r.Left() * k, r.Top() * k, r.Width() * k, r.Height() * k);
}

void OvPaintDevice::LPtoDP(OvRect& r) const {
  const float k = Ratio();
  // Each value is cut toward zero on its own: at 150 over 96 DPI, left 10 and width 33 become 15
  // and 51.
  r = OvRect(int(r.Left() * k), int(r.Top() * k), int(r.Width() * k), int(r.Height() * k));
}

// The third coordinate is left unchanged, here and in the array forms that call this.
void OvPaintDevice::LPtoDP(float& x, float& y, float&) const {
  x *= Ratio();
  y *= Ratio();
}

void OvPaintDevice::DPtoLP(float& x, float& y, float&) const {
  x *= InverseRatio();
  y *= InverseRatio();
}

void OvPaintDevice::LPtoDP(float (*points)[3], int n) const {
  for (int i = 0; i < n; ++i) LPtoDP(points[i][0], points[i][1], points[i][2]);
}

void OvPaintDevice::DPtoLP(float (*points)[3], int n) const {
  for (int i = 0; i < n; ++i) DPtoLP(points[i][0], points[i][1], points[i][2]);
}

}  // namespace OvPlot
