#pragma once
// The one drawing interface every plot object draws through, so that the same
// drawing code can target an OpenGL window or bitmap, a vector export or a 2D
// view. Colours are 0x00RRGGBB; 0xFFFFFFFF (no colour) keeps the current one.

#include "glplot/base/OvGeometry.h"
#include "glplot/base/Vector3D.h"
#include "glplot/draw/StyleEnums.h"

#include <string>

class GLUquadric;

namespace boost {
template <class T>
class shared_ptr;
}

namespace OvPlot {

struct FlatShape;
struct FontInfo;
class GLRectangle2D;
class OvFont;

class GLContext {
public:
  enum FrontFaceType { CounterClockwise = 0, Clockwise = 1 };

  virtual ~GLContext() = default;
  virtual void MakeCurrent() {}
  virtual void DoneCurrent() {}
  virtual void BeginRubberBanding() = 0;
  virtual void EndRubberBanding() = 0;
  virtual void BeginSphericalBillboard() = 0;
  virtual void EndSphericalBillboard() = 0;
  virtual void DrawArrow(const Vector3D& from, const Vector3D& to, float radius, int subdivisions) = 0;
  virtual void DrawArrow(float length, float radius, int subdivisions) = 0;
  virtual void DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY,
                        unsigned zColor, bool showZ) = 0;
  virtual void DrawCircle(float radius, bool filled) = 0;
  virtual void DrawCylinder(GLUquadric* quadric, float baseRadius, float topRadius, float height, int slices,
                            int stacks) = 0;
  virtual void DrawDisk(GLUquadric* quadric, float innerRadius, float outerRadius, int slices, int loops) = 0;
  virtual void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2) = 0;
  // The system highlight colour as 0x00RRGGBB; no colour when the system has none.
  virtual unsigned GetDefaultHighlightColor() const;
  virtual float LPtoDP(float length) const = 0;
  virtual void LPtoDP(float& x, float& y, float& z) const = 0;
  virtual void LPtoDP(float (*points)[3], int count) const = 0;
  virtual void DrawLines(float (*vertices)[3], unsigned (*pairs)[2], int pairCount) = 0;
  virtual void DrawPentagon(const float* v0, const float* v1, const float* v2, const float* v3,
                            const float* v4) const = 0;
  virtual void DrawPoints(float (*points)[3], unsigned count) const = 0;
  virtual void DrawPolygon(float (*vertices)[3], int* indices, int count) const = 0;
  virtual void DrawQuad(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) = 0;
  virtual void DrawQuads(float (*vertices)[3], float (*normals)[3], unsigned* indices, unsigned indexCount) = 0;
  virtual void DrawRectangle(const OvRectF& rect) = 0;
  virtual void DrawSelectionLine(const OvPointF& from, const OvPointF& to, unsigned color) = 0;
  virtual void DrawSelectionRectangle(const OvRectF& rect, unsigned color) = 0;
  virtual void DrawCube(float size) = 0;
  // A symbol as one flat outline in the current colour (FlatShape), where
  // the context's picture is flat; false when it draws the shape itself.
  virtual bool DrawFlatShape(const FlatShape&) { return false; }
  // A flat polygon in the current colour behind everything else drawn (a
  // wall of the plot cube), where the context's picture is flat; false when
  // it draws the polygon itself.
  virtual bool DrawBackdrop(const float (*)[3], int) { return false; }
  virtual void DrawSphere(GLUquadric* quadric, float radius, int slices, int stacks) = 0;
  virtual void DrawTetrahedron(float size) = 0;
  virtual void DrawTorus(float innerRadius, float outerRadius, int sides, int rings) = 0;
  virtual void DrawWireframeCube(float size) = 0;
  virtual void DrawTriangle(int face, float (*vertices)[3], int (*faces)[3], float size) const = 0;
  virtual void DrawTriangles(float (*vertices)[3], int (*faces)[3], int faceCount) const = 0;
  virtual void Disable(unsigned capability) = 0;
  virtual void DisableVec(const unsigned* capabilities, unsigned count) {
    for (unsigned i = 0; i < count; ++i) Disable(capabilities[i]);
  }
  virtual void Enable(unsigned capability) = 0;
  virtual void EnableVec(const unsigned* capabilities, unsigned count) {
    for (unsigned i = 0; i < count; ++i) Enable(capabilities[i]);
  }
  virtual void FinishDrawing() = 0;
  virtual void Init() = 0;
  virtual void Init2DGL() = 0;
  virtual void InitLight() = 0;
  virtual void LoadModelViewMatrix(const double matrix[16], bool replace) = 0;
  virtual void LoadProjectionMatrix(const double matrix[16], bool reset) = 0;
  virtual GLRectangle2D* MakeRectangle2D() const = 0;
  virtual void PushAttrib(unsigned mask) = 0;
  virtual void PopAttrib() = 0;
  virtual void PushMatrix() = 0;
  virtual void PopMatrix() = 0;
  virtual void RasterPos(float x, float y, float z) = 0;
  virtual void Rotate(float angle, float x, float y, float z) = 0;
  virtual void Rotate2D(float angle) = 0;
  virtual AttachEnum::AttachPoint GetDefaultTextAttach() const = 0;
  virtual void Render(const std::string& text) = 0;
  virtual void DrawString(float x, float y, float z, const std::string& text, float angle) = 0;
  virtual void Scale(float x, float y, float z) = 0;
  virtual void SetColor(unsigned color, float alpha = 1.0f) = 0;
  virtual void SetPointSize(float size) = 0;
  virtual void SetLineWidth(float width) = 0;
  virtual void SetLineStipple(LineStyleEnum::LineStyle style) = 0;
  virtual void SetPolygonFrontFace(FrontFaceType face) = 0;
  virtual void SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle style) = 0;
  virtual void EnableScissors(bool on) = 0;
  virtual void SetScissors(const OvRectF& rect) = 0;
  virtual void SetWindowSize(const OvRectF& rect) = 0;
  virtual void GetViewport(OvRectF& rect) const = 0;
  virtual void SetViewport(const OvRectF& rect) = 0;
  virtual void SetPolygonStipple(FillStyleEnum::FillStyle style) = 0;
  virtual void Clear(unsigned mask) = 0;
  virtual void ClearDepth(float depth) = 0;
  virtual void SetClearColor(unsigned color) = 0;
  virtual void PushFont(const FontInfo& info) = 0;
  virtual void PushFont(const boost::shared_ptr<OvFont>& font) = 0;
  virtual void PopFont() = 0;
  virtual OvFont* CreateFontA(const FontInfo& info) const = 0;
  virtual void SetFont(const FontInfo& info) = 0;
  virtual void SetFont(const boost::shared_ptr<OvFont>& font) = 0;
  virtual const OvFont& GetFont() const = 0;
  virtual void ShadeModel(unsigned mode) = 0;
  virtual void StartOrtho() const = 0;
  virtual void StopOrtho() const = 0;
  virtual void StartScreenCoordinatesSystem(int width, int height, bool upward) = 0;
  virtual void StopScreenCoordinatesSystem() = 0;
  virtual void Translate(float x, float y, float z) = 0;
};

// Turns a 0x00BBGGRR system colour into the engine's 0x00RRGGBB; the two
// "no colour" answers give no colour.
unsigned SystemColorToRGB(unsigned colorref);

}  // namespace OvPlot
