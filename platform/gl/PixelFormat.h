#pragma once
// Pixel formats of OpenGL drawing surfaces, in the descriptor shape the
// rendering-context code fills in, and the chooser that matches a request
// against the formats a kind of surface offers.
#include <cstdint>
#include <vector>

// One pixel format: what a surface can be given before a context is made for
// it. 40 bytes, as callers set nSize.
struct PIXELFORMATDESCRIPTOR {
  std::uint16_t nSize;
  std::uint16_t nVersion;
  std::uint32_t dwFlags;
  std::uint8_t iPixelType;
  std::uint8_t cColorBits;
  std::uint8_t cRedBits;
  std::uint8_t cRedShift;
  std::uint8_t cGreenBits;
  std::uint8_t cGreenShift;
  std::uint8_t cBlueBits;
  std::uint8_t cBlueShift;
  std::uint8_t cAlphaBits;
  std::uint8_t cAlphaShift;
  std::uint8_t cAccumBits;
  std::uint8_t cAccumRedBits;
  std::uint8_t cAccumGreenBits;
  std::uint8_t cAccumBlueBits;
  std::uint8_t cAccumAlphaBits;
  std::uint8_t cDepthBits;
  std::uint8_t cStencilBits;
  std::uint8_t cAuxBuffers;
  std::int8_t iLayerType;
  std::uint8_t bReserved;
  std::uint32_t dwLayerMask;
  std::uint32_t dwVisibleMask;
  std::uint32_t dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor keeps its 40-byte size");

// Flag bits of dwFlags.
constexpr std::uint32_t PFD_DOUBLEBUFFER = 0x00000001;
constexpr std::uint32_t PFD_STEREO = 0x00000002;
constexpr std::uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr std::uint32_t PFD_DRAW_TO_BITMAP = 0x00000008;
constexpr std::uint32_t PFD_SUPPORT_GDI = 0x00000010;
constexpr std::uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
constexpr std::uint32_t PFD_GENERIC_FORMAT = 0x00000040;
constexpr std::uint32_t PFD_NEED_PALETTE = 0x00000080;
constexpr std::uint32_t PFD_NEED_SYSTEM_PALETTE = 0x00000100;
constexpr std::uint32_t PFD_SWAP_EXCHANGE = 0x00000200;
constexpr std::uint32_t PFD_SWAP_COPY = 0x00000400;
constexpr std::uint32_t PFD_SWAP_LAYER_BUFFERS = 0x00000800;
constexpr std::uint32_t PFD_GENERIC_ACCELERATED = 0x00001000;
constexpr std::uint32_t PFD_SUPPORT_DIRECTDRAW = 0x00002000;
// Request-only bits.
constexpr std::uint32_t PFD_DEPTH_DONTCARE = 0x20000000;
constexpr std::uint32_t PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
constexpr std::uint32_t PFD_STEREO_DONTCARE = 0x80000000;

constexpr std::uint8_t PFD_TYPE_RGBA = 0;
constexpr std::uint8_t PFD_TYPE_COLORINDEX = 1;
constexpr std::int8_t PFD_MAIN_PLANE = 0;

// What a pixel format is set on: a window (on screen, or a headless window
// rendered off screen) or a memory bitmap.
enum class OvGLSurfaceKind { Window, Bitmap };

namespace OvGL {

// The formats a surface of this kind offers, in index order (index 1 is the
// first). Every one can be created by each off-screen backend.
const std::vector<PIXELFORMATDESCRIPTOR>& OfferedFormats(OvGLSurfaceKind kind);

// The platform's chooser: the 1-based index in `offered` of the format that
// best matches `wanted`, or 0 when the request is malformed (size not 40 or
// version not 1) or no format has what it insists on.
//
// A format qualifies when it has every surface and support bit wanted
// (window, bitmap, OpenGL, GDI), stereo when wanted without "don't care", the
// same pixel type and the same layer type. Of those, the first is taken by
// these keys in turn, each smaller being better:
//   1. how many of colour, alpha, depth (unless "don't care"), stencil,
//      accumulation and auxiliary sizes fall short of the request;
//   2. whether double buffering differs from the request (unless "don't
//      care");
//   3. the total bits short;
//   4. the total bits beyond the request.
int ChooseFormat(const std::vector<PIXELFORMATDESCRIPTOR>& offered,
                 const PIXELFORMATDESCRIPTOR& wanted);

// A descriptor with size and version set and everything else zero.
PIXELFORMATDESCRIPTOR EmptyDescriptor();

}  // namespace OvGL
