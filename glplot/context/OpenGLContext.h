/*
 * Implements the drawing interface for OpenGL and keeps, beside the GL state, the current font
 * with a stack of fonts, a paint device, the viewport and window rectangles, a 2D flag and a
 * screen-coordinates depth. It does not derive from WGLContext, whose header supplies
 * OvPaintDevice, and it leaves MakeCurrent() and DoneCurrent() as the empty ones of the base.
 * Another object, such as a WGLContext, therefore has to make a rendering context current before
 * the drawing calls. Plot code gets here by virtual call through GLContext; the device, 2D, depth
 * and CurrentFont() accessors need this concrete type.
 */
#pragma once
// The drawing interface over OpenGL 1.1 (immediate mode and client vertex
// arrays) that the view and the bitmap copies draw through. The context the
// drawing goes to must be current.

#include "glplot/context/WGLContext.h"
#include "glplot/draw/GLContext.h"

#include <boost/shared_ptr.hpp>
#include <vector>

namespace OvPlot {

// DrawFlatShape() and DrawBackdrop() are not overridden, so the base's false stands here and
// callers draw symbols and walls as real geometry.
class OpenGLContext : public GLContext {
public:
  OpenGLContext();
  explicit OpenGLContext(const OvPaintDevice& device);
  OpenGLContext(const OpenGLContext& other);
  OpenGLContext& operator=(const OpenGLContext& other);
  ~OpenGLContext() override;

  void BeginRubberBanding() override;
  void EndRubberBanding() override;
  void BeginSphericalBillboard() override;
  void EndSphericalBillboard() override;
  void DrawArrow(const Vector3D& from, const Vector3D& to, float radius, int subdivisions) override;
  void DrawArrow(float length, float radius, int subdivisions) override;
  void DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY, unsigned zColor,
                bool showZ) override;
  void DrawCircle(float radius, bool filled) override;
  void DrawCylinder(GLUquadric* quadric, float baseRadius, float topRadius, float height, int slices,
                    int stacks) override;
  void DrawDisk(GLUquadric* quadric, float innerRadius, float outerRadius, int slices, int loops) override;
  void DrawLine(float x1, float y1, float z1, float x2, float y2, float z2) override;
  // The three overloads are declared together because a name declared in a derived class hides
  // every base overload of that name. Leaving one out would make it uncallable through this type.
  // The same holds for DrawArrow, PushFont and SetFont.
  float LPtoDP(float length) const override;
  void LPtoDP(float& x, float& y, float& z) const override;
  void LPtoDP(float (*points)[3], int count) const override;
  void DrawLines(float (*vertices)[3], unsigned (*pairs)[2], int pairCount) override;
  void DrawPentagon(const float* v0, const float* v1, const float* v2, const float* v3,
                    const float* v4) const override;
  void DrawPoints(float (*points)[3], unsigned count) const override;
  void DrawPolygon(float (*vertices)[3], int* indices, int count) const override;
  void DrawQuad(const Vector3D& a, const Vector3D& b, const Vector3D& c, const Vector3D& d) override;
  void DrawQuads(float (*vertices)[3], float (*normals)[3], unsigned* indices, unsigned indexCount) override;
  void DrawRectangle(const OvRectF& rect) override;
  void DrawSelectionLine(const OvPointF& from, const OvPointF& to, unsigned color) override;
  void DrawSelectionRectangle(const OvRectF& rect, unsigned color) override;
  void DrawCube(float size) override;
  void DrawSphere(GLUquadric* quadric, float radius, int slices, int stacks) override;
  void DrawTetrahedron(float size) override;
  void DrawTorus(float innerRadius, float outerRadius, int sides, int rings) override;
  void DrawWireframeCube(float size) override;
  void DrawTriangle(int face, float (*vertices)[3], int (*faces)[3], float size) const override;
  void DrawTriangles(float (*vertices)[3], int (*faces)[3], int faceCount) const override;
  // The base's DisableVec() and EnableVec() loop over Disable() and Enable(), so a change here
  // reaches the batch calls too.
  void Disable(unsigned capability) override;
  void Enable(unsigned capability) override;
  void FinishDrawing() override;
  void Init() override;
  void Init2DGL() override;
  void InitLight() override;
  void LoadModelViewMatrix(const double matrix[16], bool replace) override;
  void LoadProjectionMatrix(const double matrix[16], bool reset) override;
  GLRectangle2D* MakeRectangle2D() const override;
  void PushAttrib(unsigned mask) override;
  void PopAttrib() override;
  void PushMatrix() override;
  void PopMatrix() override;
  void RasterPos(float x, float y, float z) override;
  void Rotate(float angle, float x, float y, float z) override;
  void Rotate2D(float angle) override;
  AttachEnum::AttachPoint GetDefaultTextAttach() const override { return AttachEnum::BottomLeft; }
  void Render(const std::string& text) override;
  void DrawString(float x, float y, float z, const std::string& text, float angle) override;
  void Scale(float x, float y, float z) override;
  // A default argument is taken from the static type of the caller's pointer or reference, not
  // from the override that runs. The 1.0f must therefore stay equal to the one in GLContext, or
  // the same call would draw with different alpha through the two types.
  void SetColor(unsigned color, float alpha = 1.0f) override;
  void SetPointSize(float size) override;
  void SetLineWidth(float width) override;
  void SetLineStipple(LineStyleEnum::LineStyle style) override;
  void SetPolygonFrontFace(FrontFaceType face) override;
  void SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle style) override;
  void EnableScissors(bool on) override;
  void SetScissors(const OvRectF& rect) override;
  // Only remembers the rectangle; no GL call is made here.
  void SetWindowSize(const OvRectF& rect) override { window_ = rect; }
  void GetViewport(OvRectF& rect) const override;
  void SetViewport(const OvRectF& rect) override;
  void SetPolygonStipple(FillStyleEnum::FillStyle style) override;
  void Clear(unsigned mask) override;
  void ClearDepth(float depth) override;
  void SetClearColor(unsigned color) override;
  void PushFont(const FontInfo& info) override;
  void PushFont(const boost::shared_ptr<OvFont>& font) override;
  void PopFont() override;
  OvFont* CreateFontA(const FontInfo& info) const override;
  void SetFont(const FontInfo& info) override;
  void SetFont(const boost::shared_ptr<OvFont>& font) override;
  // Dereferences font_, so a font must be set before the call. CurrentFont() hands out the pointer
  // itself, which can be tested for null.
  const OvFont& GetFont() const override { return *font_; }
  void ShadeModel(unsigned mode) override;
  // Const, like StopOrtho(), and no field is mutable, so neither can note in this object that the
  // mode is on.
  void StartOrtho() const override;
  void StopOrtho() const override;
  void StartScreenCoordinatesSystem(int width, int height, bool upward) override;
  void StopScreenCoordinatesSystem() override;
  void Translate(float x, float y, float z) override;

  const OvPaintDevice& GetPaintDevice() const { return device_; }
  bool Is2D() const { return mode2D_; }
  int ScreenCoordinatesDepth() const { return screenDepth_; }
  const boost::shared_ptr<OvFont>& CurrentFont() const { return font_; }

protected:
  // Replaces the current font alone; fontStack_ stays as it is.
  void SetOvFont(const boost::shared_ptr<OvFont>& font) { font_ = font; }
  // The resolution fonts are made at: the device's when it is valid, else
  // the font manager's default (0).
  unsigned FontResolution() const;

private:
  // Each entry shares ownership, so a stacked font lives on even if its other owners let go of it.
  std::vector<boost::shared_ptr<OvFont>> fontStack_;
  boost::shared_ptr<OvFont> font_;
  // Held by value, so later changes to a caller's device do not show here. A default-made device
  // has both resolutions 0 and is not valid.
  OvPaintDevice device_;
  int screenDepth_ = 0;
  OvRectF viewport_;
  OvRectF window_;
  bool mode2D_ = false;
};

}  // namespace OvPlot
