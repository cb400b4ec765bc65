/*
 * Forces Mesa's software rendering through environment variables and carries bitmaps to PNG files
 * and back for comparison. A namespace-scope constant does the pinning during static
 * initialisation, so the variables are in place before main. TopDownRgb yields the tightly packed
 * RGB rows, top row first, that WritePng takes and ReadPng returns, so a drawn frame and a stored
 * picture can be compared byte by byte.
 */
#include "platform/gl/tests/GLTestSupport.h"

#include <png.h>

#include <cstdlib>
#include <filesystem>

namespace GLTestSupport {

void PinSoftwareRenderer() {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("EGL_PLATFORM", "surfaceless", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // llvmpipe and softpipe differ in edge pixels; the reference pictures are llvmpipe's.
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  // Mesa's EGL, unless the run chose the vendors itself (the run without EGL).
  const char* mesaVendor = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";
  if (std::filesystem::exists(mesaVendor))
    setenv("__EGL_VENDOR_LIBRARY_FILENAMES", mesaVendor, 0);
}

namespace {
// Before any test creates a context.
const bool glRendererPinned = (PinSoftwareRenderer(), true);
}  // namespace

// Row 0 of the bitmap is the bottom one, so the loop counts down from height - 1. A pixel of
// 0x102030 is pushed as 0x10, 0x20, 0x30, each cast keeping the low byte.
std::vector<std::uint8_t> TopDownRgb(const OvGLDib& dib) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(dib.width) * static_cast<std::size_t>(dib.height) * 3);
  for (int row = dib.height - 1; row >= 0; --row) {
    for (int x = 0; x < dib.width; ++x) {
      const std::uint32_t pixel = dib.Pixel(x, row);
      rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
      rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
      rgb.push_back(static_cast<std::uint8_t>(pixel));
    }
  }
  return rgb;
}

// rgb must hold width * height * 3 bytes: libpng gets only the pointer, and a row stride of 0
// means rows without padding.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return false;
  // Set between the two libpng calls, because it decides both what PNG_IMAGE_SIZE counts and what
  // the pixels are converted to.
  image.format = PNG_FORMAT_RGB;
  // The zeros matter for pictures with transparency: given no background colour, libpng blends
  // them onto what the buffer holds, here black.
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

}  // namespace GLTestSupport
