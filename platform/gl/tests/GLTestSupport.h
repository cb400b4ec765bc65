#pragma once
// What the OpenGL tests share: a software renderer pinned before any context
// exists, bitmaps compared through PNG files, and windows without a screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/GLSurface.h"

namespace GLTestSupport {

// Unsets DISPLAY and WAYLAND_DISPLAY and pins Mesa's llvmpipe renderer on the
// surfaceless EGL platform. Runs before main in every test program that
// links this file; the tests call it again to be independent of link order.
void PinSoftwareRenderer();

// The bitmap as 8-bit RGB rows from the top, the layout of a PNG file.
std::vector<std::uint8_t> TopDownRgb(const OvGLDib& dib);
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
// False when the file cannot be read as a PNG; the pixels as RGB rows from the top.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgb);

// A window of adjustable size that keeps what it was shown.
class HeadlessWindow : public OvGLNativeWindow {
 public:
  HeadlessWindow(int width, int height) : width_(width), height_(height) {}
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void Present(const OvGLDib& frame) override {
    last = frame;
    ++presented;
  }
  void Resize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  OvGLDib last;
  int presented = 0;

 private:
  int width_;
  int height_;
};

}  // namespace GLTestSupport
