#pragma once
// Drawing surfaces an OpenGL context renders into: a window and a memory
// bitmap, and the bottom-up 24-bit device-independent bitmap that renderings
// are read back as.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gl/PixelFormat.h"

// A bottom-up 24-bit device-independent bitmap: row 0 is the bottom row of the
// picture, each row holds blue, green, red per pixel and is padded to a
// multiple of 4 bytes.
struct OvGLDib {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  OvGLDib() = default;
  OvGLDib(int width, int height);
  static int StrideFor(int width) { return (width * 3 + 3) & ~3; }
  int Stride() const { return StrideFor(width); }
  bool Empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x of bottom-up row y as 0x00RRGGBB.
  std::uint32_t Pixel(int x, int y) const;
  // The 40-byte bitmap header (24 bits per pixel, no compression, positive
  // height, the given resolution) followed by the rows: the layout of a
  // packed bitmap on the clipboard.
  std::vector<std::uint8_t> Packed(std::int32_t pixelsPerMetre = 2834) const;
  bool operator==(const OvGLDib& other) const = default;
};

// A context made by the toolkit for an on-screen window (a GL canvas with a
// compatibility-profile context).
class OvGLNativeContext {
 public:
  virtual ~OvGLNativeContext();
  virtual bool MakeCurrent() = 0;
  virtual void Release() = 0;
  virtual void SwapBuffers() = 0;
};

// The hook through which a window takes part: its size, and either a native
// on-screen context or, for a window without one (headless, tests), the
// frames rendered for it off screen.
class OvGLNativeWindow {
 public:
  virtual ~OvGLNativeWindow();
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  // Bits per pixel times planes of the window's device.
  virtual int ColourBits() const { return 32; }
  // A native context for `format`, or null to render off screen and hand
  // each shown frame to Present.
  virtual std::unique_ptr<OvGLNativeContext> CreateNativeContext(const PIXELFORMATDESCRIPTOR& format);
  // The picture the window now shows (off-screen rendering only).
  virtual void Present(const OvGLDib& frame);
};

// What a pixel format is set on and a context is made for.
class OvGLSurface {
 public:
  virtual ~OvGLSurface();
  OvGLSurface(const OvGLSurface&) = delete;
  OvGLSurface& operator=(const OvGLSurface&) = delete;

  OvGLSurfaceKind Kind() const { return kind_; }
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int ColourBits() const = 0;
  // 0 until a pixel format is set; a surface takes one format for its life.
  int PixelFormat() const { return pixelFormat_; }
  const PIXELFORMATDESCRIPTOR* Format() const;
  bool SetFormat(int index);
  // The picture last shown: the frame of the last buffer swap or overlay of a
  // window; for a bitmap, what the last rendering left in it.
  const OvGLDib& Shown() const { return shown_; }

 protected:
  explicit OvGLSurface(OvGLSurfaceKind kind) : kind_(kind) {}
  void SetShown(OvGLDib picture) { shown_ = std::move(picture); }

 private:
  friend struct OvGLSurfaceAccess;
  OvGLSurfaceKind kind_;
  int pixelFormat_ = 0;
  OvGLDib shown_;
};

// A window. The native window must outlive the surface.
class OvGLWindowSurface : public OvGLSurface {
 public:
  explicit OvGLWindowSurface(OvGLNativeWindow& window);
  int Width() const override;
  int Height() const override;
  int ColourBits() const override;
  OvGLNativeWindow& Window() const { return window_; }

 private:
  OvGLNativeWindow& window_;
};

// A memory bitmap of fixed size that a rendering is read back into when its
// context is released.
class OvGLBitmapSurface : public OvGLSurface {
 public:
  OvGLBitmapSurface(int width, int height);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int ColourBits() const override { return 24; }
  const OvGLDib& Bitmap() const { return Shown(); }

 private:
  int width_;
  int height_;
};
