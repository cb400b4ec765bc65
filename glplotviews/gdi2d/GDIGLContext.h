#pragma once
// The plot engine's drawing interface on GDI+, so that a 2D plot draws into
// a window, an off-screen bitmap, a printer page, a metafile or a picture
// file without OpenGL. It draws straight in the target's pixels (y down)
// and ignores z; the 3D, lighting, matrix and context operations do
// nothing. Its state is kept in a GDIDrawingState, which the fonts and
// rectangles it hands out use as well.
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/context/WGLContext.h"
#include "glplot/draw/GLContext.h"
#include "glplot/draw/GLRectangle2D.h"
#include "glplot/fonts/FontInfo.h"
#include "platform/window/WinDefs.h"

namespace Gdiplus {
class Graphics;
}

namespace OvPlot {

class GDIDrawingState;
class OvGDIFont;

class GDIGLContext : public GLContext {
public:
  explicit GDIGLContext(HWND window);
  explicit GDIGLContext(const boost::shared_ptr<Gdiplus::Graphics>& graphics);
  ~GDIGLContext() override;
  GDIGLContext(const GDIGLContext&) = delete;
  GDIGLContext& operator=(const GDIGLContext&) = delete;

  // The graphics drawn on from now on; the font resolution goes back to -1.
  void SetGraphics(const boost::shared_ptr<Gdiplus::Graphics>& graphics);
  void SetFontResolution(int dpi) { m_fontResolution = dpi; }
  int GetFontResolution() const { return m_fontResolution; }
  void SetPaintDevice(const OvPaintDevice& device) { m_device = device; }
  const OvPaintDevice& GetPaintDevice() const { return m_device; }
  GDIDrawingState& GetDrawingState() const { return *m_state; }
  int GetOutlineMode() const { return m_outline; }

  void BeginRubberBanding() override {}
  void EndRubberBanding() override {}
  void BeginSphericalBillboard() override {}
  void EndSphericalBillboard() override {}
  void DrawArrow(const Vector3D&, const Vector3D&, float, int) override {}
  void DrawArrow(float, float, int) override {}
  void DrawAxis(const Vector3D&, unsigned, bool, unsigned, bool, unsigned, bool) override {}
  void DrawCircle(float radius, bool filled) override;
  void DrawCylinder(GLUquadric*, float, float, float, int, int) override {}
  void DrawDisk(GLUquadric*, float, float, int, int) override {}
  void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2) override;
  float LPtoDP(float length) const override;
  void LPtoDP(float& x, float& y, float& z) const override;
  void LPtoDP(float (*points)[3], int count) const override;
  void DrawLines(float (*vertices)[3], unsigned (*pairs)[2], int pairCount) override;
  void DrawPentagon(const float*, const float*, const float*, const float*, const float*) const override {}
  void DrawPoints(float (*points)[3], unsigned count) const override;
  void DrawPolygon(float (*vertices)[3], int* indices, int count) const override;
  void DrawQuad(const Vector3D&, const Vector3D&, const Vector3D&, const Vector3D&) override {}
  void DrawQuads(float (*)[3], float (*)[3], unsigned*, unsigned) override {}
  void DrawRectangle(const OvRectF& rect) override;
  void DrawSelectionLine(const OvPointF& from, const OvPointF& to, unsigned color) override;
  void DrawSelectionRectangle(const OvRectF& rect, unsigned color) override;
  void DrawCube(float) override {}
  void DrawSphere(GLUquadric*, float, int, int) override {}
  void DrawTetrahedron(float) override {}
  void DrawTorus(float, float, int, int) override {}
  void DrawWireframeCube(float) override {}
  void DrawTriangle(int face, float (*vertices)[3], int (*faces)[3], float size) const override;
  void DrawTriangles(float (*vertices)[3], int (*faces)[3], int faceCount) const override;
  void Disable(unsigned) override {}
  void DisableVec(const unsigned*, unsigned) override {}
  void Enable(unsigned) override {}
  void EnableVec(const unsigned*, unsigned) override {}
  void FinishDrawing() override;
  void Init() override {}
  void Init2DGL() override {}
  void InitLight() override {}
  void LoadModelViewMatrix(const double*, bool) override {}
  void LoadProjectionMatrix(const double*, bool) override {}
  // A rectangle drawn through this context's drawing state (the caller
  // owns it; it must go before the context).
  GLRectangle2D* MakeRectangle2D() const override;
  void PushAttrib(unsigned mask) override;
  void PopAttrib() override;
  void PushMatrix() override;
  void PopMatrix() override;
  void RasterPos(float x, float y, float z) override;
  void Rotate(float, float, float, float) override {}
  void Rotate2D(float angle) override;
  AttachEnum::AttachPoint GetDefaultTextAttach() const override { return AttachEnum::AttachPoint(0); }
  void Render(const std::string& text) override;
  void DrawString(float x, float y, float z, const std::string& text, float angle) override;
  void Scale(float x, float y, float z) override;
  void SetColor(unsigned color, float alpha = 1.0f) override;
  void SetPointSize(float size) override;
  void SetLineWidth(float width) override;
  void SetLineStipple(LineStyleEnum::LineStyle style) override;
  void SetPolygonFrontFace(FrontFaceType) override {}
  void SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle style) override { m_outline = int(style); }
  void EnableScissors(bool on) override;
  void SetScissors(const OvRectF& rect) override;
  void SetWindowSize(const OvRectF& rect) override;
  void GetViewport(OvRectF& rect) const override;
  void SetViewport(const OvRectF&) override {}
  void SetPolygonStipple(FillStyleEnum::FillStyle style) override;
  void Clear(unsigned mask) override;
  void ClearDepth(float) override {}
  void SetClearColor(unsigned color) override;
  void PushFont(const FontInfo& info) override;
  void PushFont(const boost::shared_ptr<OvFont>& font) override;
  void PopFont() override;
  OvFont* CreateFontA(const FontInfo& info) const override;
  void SetFont(const FontInfo& info) override;
  void SetFont(const boost::shared_ptr<OvFont>& font) override;
  // The current font; without one a font of no GDI+ face, which measures
  // nothing and draws nothing.
  const OvFont& GetFont() const override;
  void ShadeModel(unsigned) override {}
  void StartOrtho() const override {}
  void StopOrtho() const override {}
  void StartScreenCoordinatesSystem(int, int, bool) override {}
  void StopScreenCoordinatesSystem() override {}
  void Translate(float x, float y, float z) override;

  // Whether a font is current (GetFont gives the placeholder otherwise).
  bool HasFont() const { return m_font != nullptr; }

private:
  OvGDIFont* MakeFont(const FontInfo& info) const;
  void SetTextHint(const FontInfo& info) const;
  void Outline(const std::vector<float>& xy) const;
  void Fill(const std::vector<float>& xy) const;

  GDIDrawingState* m_state;
  int m_outline = 0;
  OvGDIFont* m_font = nullptr;
  int m_fontResolution = -1;
  OvPaintDevice m_device;
  std::vector<unsigned> m_attributes;
  std::vector<FontInfo> m_fontInfos;
  mutable std::unique_ptr<OvGDIFont> m_placeholder;
};

// A filled, shaded and framed rectangle that fills straight through the
// drawing state of the context that made it.
class GDIGLRectangle2D : public GLRectangle2D {
public:
  explicit GDIGLRectangle2D(GDIDrawingState* state) : m_state(state) {}
  void DrawToGLContext(GLContext& context) const override;
  void DrawToCache() const override;

private:
  void FillArea() const;
  GDIDrawingState* m_state;
};

}  // namespace OvPlot
