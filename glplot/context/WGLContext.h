#pragma once
// Binds an OpenGL rendering context to a drawing surface (a window, or a
// bitmap for copies and printing): chooses the pixel format with its own
// scoring chooser, makes the context current and runs one guarded
// draw-and-swap cycle. The surface stands where a device context would.

#include "platform/gl/PixelFormat.h"

#include <vector>

class OvGLContext;
class OvGLSurface;

namespace OvPlot {

class WGLContext {
public:
  WGLContext() = default;
  virtual ~WGLContext();
  // Not copyable: the surface is owned, and two owners would free it twice.
  WGLContext(const WGLContext&) = delete;
  WGLContext& operator=(const WGLContext&) = delete;

  virtual void InitGL() { ready_ = true; }
  virtual void DrawWGL() {}
  virtual void MakeCurrent();
  virtual void DoneCurrent();
  virtual void ClearCurrent();
  virtual bool CreateContext();
  virtual void UpdateGL(OvGLSurface* surface, OvGLContext* context);
  virtual void DeleteRC();

  // The context owns the surface from here on.
  void ConnectWithDC(OvGLSurface* surface);
  OvGLSurface* GetGLDC() const { return surface_; }
  OvGLContext* GetRC() const { return context_; }
  bool IsContextInitialized() const { return context_ != nullptr; }
  bool IsUpdateGLOK() const { return ready_; }
  void SetUpdateGL(bool ready) { ready_ = ready; }

  bool SetWindowPixelFormat(bool systemChooser = false);
  bool SetMemDcPixelFormat(bool systemChooser = false);
  void UpdateWindowGL();

  // The scoring chooser over the surface's formats (index from 1); falls
  // back to the platform's chooser when no format passes. A malformed
  // request gives 0 and sets LastError() to 0.
  static int ChoosePixelFormat(const OvGLSurface* surface, const PIXELFORMATDESCRIPTOR* wanted,
                               unsigned long avoid);
  // The same over a list of descriptors; -1 when none passes the filter.
  static int ChooseFromList(const std::vector<PIXELFORMATDESCRIPTOR>& formats, const PIXELFORMATDESCRIPTOR& wanted,
                            unsigned long avoid);
  // The score of one format (lower is better); -1 when it is filtered out.
  static int Score(const PIXELFORMATDESCRIPTOR& format, const PIXELFORMATDESCRIPTOR& wanted, unsigned long avoid);
  static int LastError();

private:
  bool SetFormat(const PIXELFORMATDESCRIPTOR& wanted, bool systemChooser, bool window);

  OvGLContext* context_ = nullptr;
  bool ready_ = false;
  OvGLSurface* surface_ = nullptr;
};

// A drawing surface's logical and physical sizes and resolutions, and the
// conversions between them.
struct OvPointF;
class OvRectF;
class OvRect;

class OvPaintDevice {
public:
  OvPaintDevice() = default;
  OvPaintDevice(int logicalWidth, int logicalHeight, int physicalWidth, int physicalHeight, int physicalDPI,
                int logicalDPI)
      : logHeight_(logicalHeight),
        logWidth_(logicalWidth),
        physHeight_(physicalHeight),
        physWidth_(physicalWidth),
        logDPI_(logicalDPI),
        physDPI_(physicalDPI) {}

  void SetLogSize(int w, int h) {
    logWidth_ = w;
    logHeight_ = h;
  }
  void SetPhysSize(int w, int h) {
    physWidth_ = w;
    physHeight_ = h;
  }
  void SetLogicalDPI(int d) { logDPI_ = d; }
  void SetPhysicalDPI(int d) { physDPI_ = d; }
  int LogWidth() const { return logWidth_; }
  int LogHeight() const { return logHeight_; }
  int PhysWidth() const { return physWidth_; }
  int PhysHeight() const { return physHeight_; }
  int LogicalDPI() const { return logDPI_; }
  int PhysicalDPI() const { return physDPI_; }
  bool IsValid() const { return logDPI_ != 0; }
  float GetXScale() const { return float(physWidth_) / float(logWidth_); }
  float GetYScale() const { return GetXScale(); }

  float LPtoDP(float v) const;
  float DPtoLP(float v) const;
  void LPtoDP(OvPointF& p) const;
  void DPtoLP(OvPointF& p) const;
  void LPtoDP(OvRectF& r) const;
  void DPtoLP(OvRectF& r) const;
  void LPtoDP(OvRect& r) const;
  void LPtoDP(float& x, float& y, float& z) const;
  void DPtoLP(float& x, float& y, float& z) const;
  void LPtoDP(float (*points)[3], int n) const;
  void DPtoLP(float (*points)[3], int n) const;

private:
  float Ratio() const { return float(physDPI_) / float(logDPI_); }
  float InverseRatio() const { return float(logDPI_) / float(physDPI_); }

  int logHeight_ = 0;
  int logWidth_ = 0;
  int physHeight_ = 0;
  int physWidth_ = 0;
  int logDPI_ = 0;
  int physDPI_ = 0;
};

}  // namespace OvPlot
