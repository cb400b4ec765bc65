#pragma once
// The drawing context of a vector export: the OpenGL context, plus the state
// that OpenGL's feedback mode cannot see (line widths, point sizes, line
// stipples, blending, text) announced to gl2ps, plain immediate-mode
// drawing, and no texture fonts. Lives for one export.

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

  // The PostScript name of a font's face; empty when it has none.
  static std::string PostScriptName(const OvFont& font);

private:
  void ExportText(const std::string& text);
};

}  // namespace OvPlot
