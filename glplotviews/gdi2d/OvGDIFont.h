#pragma once
// The plot engine's font over a GDI+ font: what the GDI+ drawing context
// answers when plot texts ask for a font. It measures and draws through the
// context's drawing state, which it does not own: a font must go before
// the context that made it.
#include <boost/shared_ptr.hpp>

#include "glplot/fonts/OvFont.h"

namespace Gdiplus {
class Font;
}

namespace OvPlot {

class GDIDrawingState;
class GDIGLContext;

class OvGDIFont : public OvFont {
public:
  OvGDIFont(const FontInfo& description, const boost::shared_ptr<Gdiplus::Font>& font, const GDIGLContext* context,
            GDIDrawingState* state);
  ~OvGDIFont() override;

  const GLContext* GetContext() const override;
  void ResetGlyphs() override {}
  OvFont* Clone() const override;
  // A font for another description on the same context and drawing state,
  // made at the context's font resolution as the context makes its own.
  OvFont* CloneWithInfo(const FontInfo& info) const override;
  // The family name of the GDI+ font (at most 32 characters).
  std::string GetName() const override;
  FontStyle GetStyle() const override;
  const FontInfo& GetFontInfo() const override { return m_info; }
  FTFontType GetFontType() const override { return m_info.type; }
  // GDI+ fonts scale to every size.
  bool Is3D() const override { return true; }
  unsigned GetFaceSize() const override { return static_cast<unsigned>(m_info.size); }
  // The horizontal resolution of the drawing state's graphics; 0 without.
  unsigned GetResolution() const override;
  void Render(const std::string& text) override;
  void ExportText(const std::string&) override {}
  float GetTextHeight(const std::string& text) override;
  float GetTextAdvance(const std::string& text) override;
  void GetTextSize(const std::string& text, float& width, float& height) override;

  const boost::shared_ptr<Gdiplus::Font>& GetGdiplusFont() const { return m_font; }

private:
  boost::shared_ptr<Gdiplus::Font> m_font;
  FontInfo m_info;
  const GDIGLContext* m_context;
  GDIDrawingState* m_state;
};

}  // namespace OvPlot
