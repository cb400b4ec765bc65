/*
 * Holds the fixed tables of pixel formats for windows and bitmaps and picks the entry closest to a
 * request. Table entries start from EmptyDescriptor, and ChooseFormat turns down a request that
 * lacks the same size and version. The index it returns is 1-based and is looked up again in the
 * same table by the surface, so reordering entries changes what a stored index means.
 */
#include "platform/gl/PixelFormat.h"

#include <array>
#include <tuple>

namespace {

// Accumulation, auxiliary and mask fields stay 0 from EmptyDescriptor. The sizes are narrowed to 8
// bits, so arguments must lie within 0 to 255.
PIXELFORMATDESCRIPTOR MakeOfferedFormat(std::uint32_t flags, int colour, int alpha, int depth, int stencil) {
  PIXELFORMATDESCRIPTOR f = OvGL::EmptyDescriptor();
  f.dwFlags = flags;
  f.iPixelType = PFD_TYPE_RGBA;
  f.cColorBits = static_cast<std::uint8_t>(colour);
  f.cRedBits = f.cGreenBits = f.cBlueBits = 8;
  // Bytes in memory are blue, green, red (and alpha), as in a device-independent bitmap.
  f.cRedShift = 16;
  f.cGreenShift = 8;
  f.cBlueShift = 0;
  f.cAlphaBits = static_cast<std::uint8_t>(alpha);
  // With alpha present it takes the top byte of a 32-bit pixel, bits 24 to 31, above red.
  f.cAlphaShift = alpha ? 24 : 0;
  f.cDepthBits = static_cast<std::uint8_t>(depth);
  f.cStencilBits = static_cast<std::uint8_t>(stencil);
  f.iLayerType = PFD_MAIN_PLANE;
  return f;
}

}  // namespace

namespace OvGL {

PIXELFORMATDESCRIPTOR EmptyDescriptor() {
  PIXELFORMATDESCRIPTOR f{};
  f.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  f.nVersion = 1;
  return f;
}

// Both tables are built on the first call and never change, so the pointers that
// OvGLSurface::Format returns into them stay valid.
const std::vector<PIXELFORMATDESCRIPTOR>& OfferedFormats(OvGLSurfaceKind kind) {
  // No accumulation buffers: the software renderers behind the off-screen
  // backends do not offer them, and no drawing uses one.
  static const std::vector<PIXELFORMATDESCRIPTOR> window = {
      MakeOfferedFormat(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 32, 8, 24, 8),
      MakeOfferedFormat(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER, 32, 8, 16, 0),
      MakeOfferedFormat(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, 32, 8, 24, 8),
  };
  // Neither bitmap format is double-buffered. A request for double buffering still gets one,
  // because that difference only lowers the rank.
  static const std::vector<PIXELFORMATDESCRIPTOR> bitmap = {
      MakeOfferedFormat(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI | PFD_GENERIC_FORMAT, 24, 0, 24, 8),
      MakeOfferedFormat(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI | PFD_GENERIC_FORMAT, 24, 0, 16, 0),
  };
  return kind == OvGLSurfaceKind::Window ? window : bitmap;
}

int ChooseFormat(const std::vector<PIXELFORMATDESCRIPTOR>& offered, const PIXELFORMATDESCRIPTOR& wanted) {
  if (wanted.nSize != sizeof(PIXELFORMATDESCRIPTOR) || wanted.nVersion != 1)
    return 0;
  constexpr std::uint32_t insisted =
      PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_OPENGL | PFD_SUPPORT_GDI;
  const bool stereoMatters = !(wanted.dwFlags & PFD_STEREO_DONTCARE);
  const bool doubleMatters = !(wanted.dwFlags & PFD_DOUBLEBUFFER_DONTCARE);
  const bool depthMatters = !(wanted.dwFlags & PFD_DEPTH_DONTCARE);

  int best = 0;
  std::tuple<int, int, int, int> bestKey{};
  for (std::size_t i = 0; i < offered.size(); ++i) {
    const PIXELFORMATDESCRIPTOR& f = offered[i];
    // Leaves the bits that are wanted, insisted on and absent from this format. Other request
    // flags, such as PFD_GENERIC_FORMAT, have no influence on the choice.
    if ((wanted.dwFlags & insisted & ~f.dwFlags) != 0)
      continue;
    if (stereoMatters && (wanted.dwFlags & PFD_STEREO) && !(f.dwFlags & PFD_STEREO))
      continue;
    if (f.iPixelType != wanted.iPixelType || f.iLayerType != wanted.iLayerType)
      continue;
    // With "don't care" both depths count as 0, so depth adds neither a shortage nor an excess.
    const std::array<std::pair<int, int>, 6> sizes = {{
        {wanted.cColorBits, f.cColorBits},
        {wanted.cAlphaBits, f.cAlphaBits},
        {depthMatters ? wanted.cDepthBits : 0, depthMatters ? f.cDepthBits : 0},
        {wanted.cStencilBits, f.cStencilBits},
        {wanted.cAccumBits, f.cAccumBits},
        {wanted.cAuxBuffers, f.cAuxBuffers},
    }};
    // For example, 24 colour, 32 depth, 8 stencil and 64 accumulation bits against the first
    // bitmap format fall short in two sizes by 8 + 64 = 72 bits. The second format falls short in
    // three, so the first wins on the count alone.
    int shortCount = 0, shortBits = 0, extraBits = 0;
    for (const auto& [want, have] : sizes) {
      if (have < want) {
        ++shortCount;
        shortBits += want - have;
      } else {
        extraBits += have - want;
      }
    }
    const int doubleDiffers =
        doubleMatters && ((wanted.dwFlags & PFD_DOUBLEBUFFER) != (f.dwFlags & PFD_DOUBLEBUFFER)) ? 1 : 0;
    const std::tuple<int, int, int, int> key{shortCount, doubleDiffers, shortBits, extraBits};
    // The test for 0 lets the first qualifying format in, since no key is smaller than the zeroed
    // bestKey. The strict comparison keeps the earlier format on a tie.
    if (best == 0 || key < bestKey) {
      best = static_cast<int>(i) + 1;
      bestKey = key;
    }
  }
  return best;
}

}  // namespace OvGL
