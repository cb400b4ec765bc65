/*
 * Keeps the size, pixel format and last shown picture of the things a context draws into, and
 * stores such pictures as padded bottom-up rows. A surface accepts one 1-based format index
 * through SetFormat, and Format turns it back into a descriptor from the table of the surface's
 * kind. A window surface asks its native window for size and colour depth on every call, so a
 * resize is seen at once, while a bitmap surface never changes size.
 */
#include "platform/gl/GLSurface.h"

#include <algorithm>

#include "platform/gl/GLBackend.h"

namespace {

// Emits the lowest byte first whatever the host's byte order: 40 written as 4 bytes gives 28 00 00
// 00 in hexadecimal.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Negative sizes become 0 before Stride and the allocation use them. A 5 x 2 bitmap has a stride
// of (15 + 3) & ~3 = 16, so it holds 32 bytes.
OvGLDib::OvGLDib(int w, int h) : width(std::max(w, 0)), height(std::max(h, 0)) {
  bits.assign(static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(height), 0);
}

std::uint32_t OvGLDib::Pixel(int x, int y) const {
  // A point outside the picture reads as 0, which a caller cannot tell from a black pixel.
  if (x < 0 || y < 0 || x >= width || y >= height)
    return 0;
  // Rows are stepped by the padded stride, not by width * 3. With a width of 5, pixel (2, 1)
  // starts at 1 * 16 + 6 = 22, with blue at 22, green at 23 and red at 24.
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(Stride()) + static_cast<std::size_t>(x) * 3;
  return (static_cast<std::uint32_t>(bits[at + 2]) << 16) | (static_cast<std::uint32_t>(bits[at + 1]) << 8) | bits[at];
}

std::vector<std::uint8_t> OvGLDib::Packed(std::int32_t pixelsPerMetre) const {
  std::vector<std::uint8_t> out;
  out.reserve(40 + bits.size());
  PutLittleEndian(out, 40, 4);                                    // header size
  PutLittleEndian(out, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(height), 4);    // positive: bottom-up
  PutLittleEndian(out, 1, 2);                                     // planes
  PutLittleEndian(out, 24, 2);                                    // bits per pixel
  PutLittleEndian(out, 0, 4);                                     // no compression
  // The size counts the row padding, so it matches the bytes appended below.
  PutLittleEndian(out, static_cast<std::uint32_t>(bits.size()), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(pixelsPerMetre), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(pixelsPerMetre), 4);
  PutLittleEndian(out, 0, 4);                                     // colours used
  PutLittleEndian(out, 0, 4);                                     // important colours
  out.insert(out.end(), bits.begin(), bits.end());
  return out;
}

OvGLNativeContext::~OvGLNativeContext() = default;

OvGLNativeWindow::~OvGLNativeWindow() = default;

std::unique_ptr<OvGLNativeContext> OvGLNativeWindow::CreateNativeContext(const PIXELFORMATDESCRIPTOR&) {
  return nullptr;
}

void OvGLNativeWindow::Present(const OvGLDib&) {}

// The derived part is already destroyed when this runs, so ForgetSurface must not ask this surface
// for its width, height or colour bits, which are pure virtual here.
OvGLSurface::~OvGLSurface() { OvGLBackends::ForgetSurface(this); }

const PIXELFORMATDESCRIPTOR* OvGLSurface::Format() const {
  const auto& formats = OvGL::OfferedFormats(kind_);
  // Index 0 means that no format has been set, so the result is null until SetFormat succeeds.
  if (pixelFormat_ < 1 || pixelFormat_ > static_cast<int>(formats.size()))
    return nullptr;
  return &formats[static_cast<std::size_t>(pixelFormat_ - 1)];
}

bool OvGLSurface::SetFormat(int index) {
  // A second call fails even with the index already set.
  if (pixelFormat_ != 0 || index < 1 || index > static_cast<int>(OvGL::OfferedFormats(kind_).size()))
    return false;
  pixelFormat_ = index;
  return true;
}

OvGLWindowSurface::OvGLWindowSurface(OvGLNativeWindow& window)
    : OvGLSurface(OvGLSurfaceKind::Window), window_(window) {}

int OvGLWindowSurface::Width() const { return window_.ClientWidth(); }
int OvGLWindowSurface::Height() const { return window_.ClientHeight(); }
int OvGLWindowSurface::ColourBits() const { return window_.ColourBits(); }

// The first picture is sized from the clamped members, so Shown agrees with Width and Height from
// the start.
OvGLBitmapSurface::OvGLBitmapSurface(int width, int height)
    : OvGLSurface(OvGLSurfaceKind::Bitmap), width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // A new bitmap is black, as a fresh device-independent section is.
  SetShown(OvGLDib(width_, height_));
}
