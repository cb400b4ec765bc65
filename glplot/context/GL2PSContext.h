#pragma once
// The drawing context of a vector export: the OpenGL context, plus the state
// that OpenGL's feedback mode cannot see (line widths, point sizes, line
// stipples, blending, text) announced to gl2ps, plain immediate-mode
// drawing, and no texture fonts. Texts are written as text elements of the
// file and filled symbols as one outline each, not as the many triangles
// their glyphs and lit faces would give; both in the places and sizes the
// window shows them. Lives for one export.

#include "glplot/context/OpenGLContext.h"

namespace OvPlot {

class GL2PSContext : public OpenGLContext {
public:
  GL2PSContext() = default;
  GL2PSContext(const GL2PSContext& other) = default;
  GL2PSContext& operator=(const GL2PSContext& other) = default;
  ~GL2PSContext() override;

  void DrawLines(float (*vertices)[3], unsigned (*pairs)[2], int pairCount) override;
  void DrawQuads(float (*vertices)[3], float (*normals)[3], unsigned* indices, unsigned indexCount) override;
  void DrawCube(float size) override;
  bool DrawFlatShape(const FlatShape& shape) override;
  bool DrawBackdrop(const float (*corners)[3], int count) override;
  void DrawAxis(const Vector3D& lengths, unsigned xColor, bool showX, unsigned yColor, bool showY, unsigned zColor,
                bool showZ) override;
  void DrawWireframeCube(float size) override;
  void DrawTriangles(float (*vertices)[3], int (*faces)[3], int faceCount) const override;
  void Disable(unsigned capability) override;
  void Enable(unsigned capability) override;
  void Init() override;
  void Init2DGL() override;
  void Render(const std::string& text) override;
  void DrawString(float x, float y, float z, const std::string& text, float angle) override;
  void SetPointSize(float size) override;
  void SetLineWidth(float width) override;
  void SetLineStipple(LineStyleEnum::LineStyle style) override;
  OvFont* CreateFontA(const FontInfo& info) const override;
  void SetFont(const FontInfo& info) override;
  void SetFont(const boost::shared_ptr<OvFont>& font) override;

  // The gl2ps format of the page (GL2PS_SVG, GL2PS_EPS, ...). SVG and EPS
  // pages take texts and symbols as elements of their own; the others as
  // gl2ps texts and OpenGL's shapes.
  void SetFileFormat(int format) { format_ = format; }

  // The PostScript name of a font's face; empty when it has none.
  static std::string PostScriptName(const OvFont& font);

  // The font's em in pixels, as its glyphs are made for the screen.
  static float EmPixels(const OvFont& font);

private:
  // A text at the current raster position, upright and at the font's size.
  void ExportText(const std::string& text);
  // A text whose glyphs would be shapes in the current model frame, from
  // its origin, turned and sized as they would be seen.
  void ExportShapedText(const std::string& text);
  // The element of each file kind, at the current raster position (its
  // depth orders it among the scene's shapes).
  void Emit(const std::string& svg, const std::string& postScript);
  float PageHeight();
  bool OwnElements() const;
  float pageHeight_ = -1.0f;
  int format_ = -1;
};

}  // namespace OvPlot
