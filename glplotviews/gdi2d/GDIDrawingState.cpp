/*
 * Draws points, text and selection rectangles on a GDI+ Graphics, using a pen, a brush and colours
 * kept between calls. Colour changes reach the pen at once, while the brush is a cache that is
 * dropped on a change and rebuilt by GetBrush when a fill next needs it. The free functions turn
 * engine colours, styles and font descriptions into GDI+ forms. The Graphics may be null; drawing
 * then does nothing.
 */
#include "glplotviews/gdi2d/GDIDrawingState.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cwchar>

#include "glplot/fonts/FontInfo.h"
#include "platform/gdiplus/Gdiplus.h"

namespace OvPlot {

namespace {

// The narrow text as wide characters, one multibyte character of the
// current locale at a time; a byte that starts no valid character stands
// for itself, and a zero byte ends the text.
std::wstring GdiStateWide(const std::string& text) {
  std::wstring out;
  std::mbstate_t state{};
  std::size_t i = 0;
  while (i < text.size()) {
    wchar_t c = 0;
    const std::size_t n = std::mbrtowc(&c, text.data() + i, text.size() - i, &state);
    if (n == 0) break;
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
      out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
      // After a failed or cut-off character the conversion state can't be reused, so it starts
      // afresh at the next byte; otherwise one bad byte could spoil the text after it.
      state = std::mbstate_t{};
      ++i;
      continue;
    }
    out += c;
    i += n;
  }
  return out;
}

}  // namespace

// Colour 0x00FF0000 with alpha 0.5 gives 127.5, cut to 127 (0x7F), hence 0x7FFF0000. An alpha
// above 1 wraps: 2.0 gives 510, whose low byte is 0xFE.
unsigned ToArgb(unsigned color, float alpha) {
  if (color == 0xFFFFFFFFu) return 0xFF000000u;
  const unsigned a = static_cast<unsigned>(static_cast<long long>(alpha * 255.0f)) & 0xFFu;
  return (a << 24) | (color & 0x00FFFFFFu);
}

int ToDashStyle(int lineStyle) {
  switch (lineStyle) {
    case 1: return Gdiplus::DashStyleDash;
    case 2: return Gdiplus::DashStyleDot;
    case 3: return Gdiplus::DashStyleDashDot;
    case 4: return Gdiplus::DashStyleDashDotDot;
    case 5: return Gdiplus::DashStyleDashDot;
    default: return Gdiplus::DashStyleSolid;
  }
}

int ToHatchStyle(int fillStyle) {
  switch (fillStyle) {
    case 2: return Gdiplus::HatchStyle25Percent;
    case 3: return Gdiplus::HatchStyle50Percent;
    case 4: return Gdiplus::HatchStyle75Percent;
    case 5: return Gdiplus::HatchStyleNarrowHorizontal;
    case 6: return Gdiplus::HatchStyleNarrowVertical;
    case 7: return Gdiplus::HatchStyleLightDownwardDiagonal;
    case 8: return Gdiplus::HatchStyleLightUpwardDiagonal;
    case 9: return Gdiplus::HatchStyleDiagonalCross;
    case 10: return Gdiplus::HatchStyleSmallGrid;
    case 11: return Gdiplus::HatchStyleWideUpwardDiagonal;
    case 12: return Gdiplus::HatchStyleCross;
    case 13: return Gdiplus::HatchStyleDiagonalCross;
    case 14: return Gdiplus::HatchStyleForwardDiagonal;
    case 15: return Gdiplus::HatchStyleHorizontal;
    case 16: return Gdiplus::HatchStyleVertical;
    default: return Gdiplus::HatchStyle05Percent;
  }
}

// At resolution 96 a size of 10 becomes 13.33 and is rounded to 13; at -1 it stays 10. A style
// outside the three tested for becomes regular.
boost::shared_ptr<Gdiplus::Font> CreateGdiplusFont(const FontInfo& description, int resolution) {
  const std::wstring name = GdiStateWide(description.name);
  Gdiplus::FontFamily family(name.c_str());
  // As MulDiv rounds: half away from zero.
  const double em = resolution == -1 ? double(description.size)
                                     : std::round(double(description.size) * resolution / 72.0);
  int style = Gdiplus::FontStyleRegular;
  if (description.style == Bold || description.style == Italic || description.style == BoldItalic)
    style = static_cast<int>(description.style);
  return boost::shared_ptr<Gdiplus::Font>(
      new Gdiplus::Font(&family, static_cast<Gdiplus::REAL>(em), style, Gdiplus::UnitPoint));
}

GDIDrawingState::GDIDrawingState(HWND window)
    : GDIDrawingState(window ? boost::shared_ptr<Gdiplus::Graphics>(new Gdiplus::Graphics(window))
                             : boost::shared_ptr<Gdiplus::Graphics>()) {}

GDIDrawingState::GDIDrawingState(const boost::shared_ptr<Gdiplus::Graphics>& graphics)
    : m_pen(new Gdiplus::Pen(Gdiplus::Color(0xFF000000u), 1.0f)), m_graphics(graphics) {}

GDIDrawingState::~GDIDrawingState() { delete m_pen; }

void GDIDrawingState::SetColor(unsigned argb) {
  m_color = argb;
  m_pen->SetColor(Gdiplus::Color(argb));
  m_brush.reset();
}

void GDIDrawingState::SetSolidFill() {
  if (!m_solid) m_brush.reset();
  m_solid = true;
}

// Asking again for the hatch in use keeps the cached brush; a new style or a move from solid fill
// drops it.
void GDIDrawingState::SetHatchFill(int style) {
  if (m_solid || style != m_hatch) m_brush.reset();
  m_hatch = style;
  m_solid = false;
}

// The cache owns the brush, so the pointer is good only until the next change of colour or fill;
// fetch it anew for each drawing call. A hatch is drawn in m_color on a ground of m_clearColor.
Gdiplus::Brush* GDIDrawingState::GetBrush() {
  if (!m_brush) {
    if (m_solid)
      m_brush.reset(new Gdiplus::SolidBrush(Gdiplus::Color(m_color)));
    else
      m_brush.reset(new Gdiplus::HatchBrush(static_cast<Gdiplus::HatchStyle>(m_hatch), Gdiplus::Color(m_color),
                                            Gdiplus::Color(m_clearColor)));
  }
  return m_brush.get();
}

void GDIDrawingState::DrawPoint(float x, float y) {
  if (!m_graphics) return;
  // Up to size 1 the pen outlines a unit square with its corner at (x, y). Larger points are
  // filled squares centred there: size 4 at (10, 10) spans 8 to 12 both ways.
  if (m_pointSize <= 1.0f) {
    m_graphics->DrawRectangle(m_pen, x, y, 1.0f, 1.0f);
  } else {
    const float s = m_pointSize;
    m_graphics->FillRectangle(GetBrush(), x - s / 2, y - s / 2, s, s);
  }
}

void GDIDrawingState::DrawText(const boost::shared_ptr<Gdiplus::Font>& font, const std::string& text, float x, float y,
                               float angle) {
  if (!m_graphics) return;
  const std::wstring wide = GdiStateWide(text);
  const int n = static_cast<int>(wide.size());
  if (angle == 0.0f) {
    m_graphics->DrawString(wide.c_str(), n, font.get(), Gdiplus::RectF(x, y, 0, 0), nullptr, GetBrush());
    return;
  }
  // The container confines the turn to this one string. The rotation acts first, about the text's
  // own origin, and the translation then carries that origin to (x, y). GDI+ turns clockwise for
  // positive angles, so an angle of 90 is passed as 270 and the text runs upwards.
  const Gdiplus::GraphicsContainer c = m_graphics->BeginContainer();
  m_graphics->RotateTransform(360.0f - angle, Gdiplus::MatrixOrderPrepend);
  m_graphics->TranslateTransform(x, y, Gdiplus::MatrixOrderAppend);
  m_graphics->DrawString(wide.c_str(), n, font.get(), Gdiplus::RectF(0, 0, 0, 0), nullptr, GetBrush());
  m_graphics->EndContainer(c);
}

void GDIDrawingState::MeasureText(const boost::shared_ptr<Gdiplus::Font>& font, const std::string& text, float& width,
                                  float& height) {
  // Cleared first, so a missing Graphics or font, or a failed measurement, reports zero.
  width = height = 0;
  if (!m_graphics || !font) return;
  const std::wstring wide = GdiStateWide(text);
  Gdiplus::RectF box;
  if (m_graphics->MeasureString(wide.c_str(), static_cast<int>(wide.size()), font.get(), Gdiplus::PointF(0, 0),
                                nullptr, &box) == Gdiplus::Ok) {
    width = box.Width;
    height = box.Height;
  }
}

void GDIDrawingState::Clear() {
  if (m_graphics) m_graphics->Clear(Gdiplus::Color(m_clearColor));
}

// Uses its own brush and pen, so the current colour and fill survive. The frame's colour doesn't
// depend on argb.
void GDIDrawingState::DrawSelectionRectangle(float x, float y, float width, float height, unsigned argb) {
  if (!m_graphics) return;
  Gdiplus::SolidBrush fill{Gdiplus::Color(argb)};
  m_graphics->FillRectangle(&fill, x, y, width, height);
  Gdiplus::Pen frame(Gdiplus::Color(0x66668080u), 2.0f);
  m_graphics->DrawRectangle(&frame, x, y, width, height);
}

// PushColor saves only the ARGB value, so the pen must be recoloured and the brush dropped, as in
// SetColor.
void GDIDrawingState::PopColor() {
  if (m_colors.empty()) return;
  m_color = m_colors.back();
  m_colors.pop_back();
  m_pen->SetColor(Gdiplus::Color(m_color));
  m_brush.reset();
}

bool GDIDrawingState::PopFont() {
  if (m_fonts.empty()) return false;
  // The saved font may be null, so returning true doesn't promise that a text font is set.
  m_font = m_fonts.back();
  m_fonts.pop_back();
  return true;
}

void GDIDrawingState::PushContainer() {
  if (m_graphics) m_containers.push_back(m_graphics->BeginContainer());
}

void GDIDrawingState::PopContainer() {
  if (m_containers.empty()) return;
  if (m_graphics) m_graphics->EndContainer(m_containers.back());
  m_containers.pop_back();
}

}  // namespace OvPlot
