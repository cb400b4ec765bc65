#pragma once
// The drawing state of the GDI+ drawing context: the graphics drawn on,
// pen, fill, colours, point size, raster position and the colour, font and
// container stacks. The fonts and rectangles the context hands out draw
// through it as well, so they must not outlive the context that made it.
// Engine colours are 0x00RRGGBB (0xFFFFFFFF no colour); GDI+ wants ARGB.
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "platform/window/WinDefs.h"

namespace Gdiplus {
class Brush;
class Font;
class Graphics;
class Pen;
}  // namespace Gdiplus

namespace OvPlot {

struct FontInfo;

// colour 0xFFFFFFFF gives opaque black whatever alpha; otherwise the alpha
// byte is alpha x 255 truncated (its low 8 bits) over the colour's RGB.
unsigned ToArgb(unsigned color, float alpha);
// The GDI+ dash style of an engine line style (Solid for unknown ones).
int ToDashStyle(int lineStyle);
// The GDI+ hatch style of an engine fill style (05Percent for unknown ones).
int ToHatchStyle(int fillStyle);
// A GDI+ font for description at resolution dots per inch (-1: the
// description's size as it is), in points.
boost::shared_ptr<Gdiplus::Font> CreateGdiplusFont(const FontInfo& description, int resolution);

class GDIDrawingState {
public:
  explicit GDIDrawingState(HWND window);
  explicit GDIDrawingState(const boost::shared_ptr<Gdiplus::Graphics>& graphics);
  ~GDIDrawingState();
  GDIDrawingState(const GDIDrawingState&) = delete;
  GDIDrawingState& operator=(const GDIDrawingState&) = delete;

  void SetGraphics(const boost::shared_ptr<Gdiplus::Graphics>& graphics) { m_graphics = graphics; }
  const boost::shared_ptr<Gdiplus::Graphics>& GetGraphics() const { return m_graphics; }

  void SetColor(unsigned argb);
  unsigned GetColor() const { return m_color; }
  void SetSolidFill();
  void SetHatchFill(int style);
  bool IsSolidFill() const { return m_solid; }
  int GetHatchStyle() const { return m_hatch; }
  // The brush to fill with, made on first use after a change.
  Gdiplus::Brush* GetBrush();
  Gdiplus::Pen& GetPen() { return *m_pen; }

  void SetClearColor(unsigned argb) { m_clearColor = argb; }
  unsigned GetClearColor() const { return m_clearColor; }
  void SetPointSize(float size) { m_pointSize = size; }
  float GetPointSize() const { return m_pointSize; }
  void SetRasterPos(float x, float y) {
    m_rasterX = x;
    m_rasterY = y;
  }
  float GetRasterX() const { return m_rasterX; }
  float GetRasterY() const { return m_rasterY; }

  void SetTextFont(const boost::shared_ptr<Gdiplus::Font>& font) { m_font = font; }
  const boost::shared_ptr<Gdiplus::Font>& GetTextFont() const { return m_font; }

  void DrawPoint(float x, float y);
  void DrawText(const boost::shared_ptr<Gdiplus::Font>& font, const std::string& text, float x, float y, float angle);
  void MeasureText(const boost::shared_ptr<Gdiplus::Font>& font, const std::string& text, float& width, float& height);
  void Clear();
  void DrawSelectionRectangle(float x, float y, float width, float height, unsigned argb);

  void PushColor() { m_colors.push_back(m_color); }
  void PopColor();
  void PushFont(const boost::shared_ptr<Gdiplus::Font>& font) { m_fonts.push_back(font); }
  // The top of the font stack becomes the text font; false when empty.
  bool PopFont();
  bool HasPushedFonts() const { return !m_fonts.empty(); }
  void PushContainer();
  void PopContainer();

private:
  Gdiplus::Pen* m_pen;
  boost::shared_ptr<Gdiplus::Font> m_font;
  unsigned m_clearColor = 0xFFFFFFFFu;
  boost::shared_ptr<Gdiplus::Graphics> m_graphics;
  unsigned m_color = 0xFF000000u;
  float m_rasterX = 0, m_rasterY = 0;
  float m_pointSize = 1.0f;
  std::vector<boost::shared_ptr<Gdiplus::Font>> m_fonts;
  boost::shared_ptr<Gdiplus::Brush> m_brush;
  int m_hatch = 0;
  bool m_solid = true;
  std::vector<unsigned> m_containers;
  std::vector<unsigned> m_colors;
};

}  // namespace OvPlot
