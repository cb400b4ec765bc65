/*
 * Carries out OpenGL-style drawing calls in two dimensions through GDI+; the drawing methods
 * ignore z. Colours and styles are converted and stored in one GDIDrawingState, and the shapes and
 * text drawn later take their pen, brush, font and raster position from it. Fonts and rectangles
 * made here receive a pointer to that same state, so a change made through the context affects
 * them too. Attribute, matrix and font pushes must be paired with their pops, since each pop
 * restores the latest push. Without a Graphics the drawing calls do nothing.
 */
#include "glplotviews/gdi2d/GDIGLContext.h"

#include <cmath>

#include "glplotviews/gdi2d/GDIDrawingState.h"
#include "glplotviews/gdi2d/OvGDIFont.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/window/CDC.h"

namespace OvPlot {

namespace {

constexpr unsigned kGdiCurrentBit = 0x1;
constexpr unsigned kGdiColorBuffer = 0x4000;

// Takes the floats as x, y pairs; an odd one left at the end is dropped, so 5 floats give 2
// points.
std::vector<Gdiplus::PointF> GdiPoints(const std::vector<float>& xy) {
  std::vector<Gdiplus::PointF> p;
  for (std::size_t i = 0; i + 1 < xy.size(); i += 2) p.emplace_back(xy[i], xy[i + 1]);
  return p;
}

}  // namespace

GDIGLContext::GDIGLContext(HWND window) : m_state(new GDIDrawingState(window)) {}

GDIGLContext::GDIGLContext(const boost::shared_ptr<Gdiplus::Graphics>& graphics)
    : m_state(new GDIDrawingState(graphics)) {}

// The fonts hold pointers to m_state, so they go first. The placeholder is reset by hand because,
// as a member, it would otherwise be destroyed only after this body had deleted the state.
GDIGLContext::~GDIGLContext() {
  delete m_font;
  m_placeholder.reset();
  delete m_state;
}

// Fonts made from now on take their description's size unscaled; the present text font is not
// remade.
void GDIGLContext::SetGraphics(const boost::shared_ptr<Gdiplus::Graphics>& graphics) {
  m_state->SetGraphics(graphics);
  m_fontResolution = -1;
}

void GDIGLContext::Outline(const std::vector<float>& xy) const {
  const auto& g = m_state->GetGraphics();
  if (!g || xy.size() < 4) return;
  const std::vector<Gdiplus::PointF> p = GdiPoints(xy);
  g->DrawPolygon(&m_state->GetPen(), p.data(), static_cast<int>(p.size()));
}

// An area needs three points, thus 6 floats. In alternate mode, parts that the outline encloses an
// even number of times stay unfilled.
void GDIGLContext::Fill(const std::vector<float>& xy) const {
  const auto& g = m_state->GetGraphics();
  if (!g || xy.size() < 6) return;
  const std::vector<Gdiplus::PointF> p = GdiPoints(xy);
  g->FillPolygon(m_state->GetBrush(), p.data(), static_cast<int>(p.size()), Gdiplus::FillModeAlternate);
}

// The raster position is the centre: radius 3 at (10, 10) gives a box from (7, 7), 6 wide and
// high.
void GDIGLContext::DrawCircle(float radius, bool filled) {
  const auto& g = m_state->GetGraphics();
  if (!g) return;
  const float x = m_state->GetRasterX() - radius, y = m_state->GetRasterY() - radius;
  if (filled) g->FillEllipse(m_state->GetBrush(), x, y, 2 * radius, 2 * radius);
  else g->DrawEllipse(&m_state->GetPen(), x, y, 2 * radius, 2 * radius);
}

void GDIGLContext::DrawLine(float x1, float y1, float, float x2, float y2, float) {
  if (const auto& g = m_state->GetGraphics()) g->DrawLine(&m_state->GetPen(), x1, y1, x2, y2);
}

float GDIGLContext::LPtoDP(float length) const { return m_device.IsValid() ? m_device.LPtoDP(length) : length; }

void GDIGLContext::LPtoDP(float& x, float& y, float& z) const {
  if (m_device.IsValid()) m_device.LPtoDP(x, y, z);
}

void GDIGLContext::LPtoDP(float (*points)[3], int count) const {
  if (m_device.IsValid()) m_device.LPtoDP(points, count);
}

void GDIGLContext::DrawLines(float (*v)[3], unsigned (*pairs)[2], int pairCount) {
  const auto& g = m_state->GetGraphics();
  if (!g) return;
  for (int i = 0; i < pairCount; ++i) {
    const float* a = v[pairs[i][0]];
    const float* b = v[pairs[i][1]];
    g->DrawLine(&m_state->GetPen(), a[0], a[1], b[0], b[1]);
  }
}

void GDIGLContext::DrawPoints(float (*points)[3], unsigned count) const {
  for (unsigned i = 0; i < count; ++i) m_state->DrawPoint(points[i][0], points[i][1]);
}

void GDIGLContext::DrawPolygon(float (*v)[3], int* indices, int count) const {
  std::vector<float> xy;
  for (int i = 0; i < count; ++i) {
    xy.push_back(v[indices[i]][0]);
    xy.push_back(v[indices[i]][1]);
  }
  if (m_outline != 0) Outline(xy);
  else Fill(xy);
}

void GDIGLContext::DrawRectangle(const OvRectF& r) {
  const auto& g = m_state->GetGraphics();
  if (!g) return;
  if (m_outline != 0) g->DrawRectangle(&m_state->GetPen(), r.Left(), r.Top(), r.Width(), r.Height());
  else g->FillRectangle(m_state->GetBrush(), r.Left(), r.Top(), r.Width(), r.Height());
}

// The line's colour stays behind as the current colour, unlike in DrawSelectionRectangle.
void GDIGLContext::DrawSelectionLine(const OvPointF& a, const OvPointF& b, unsigned color) {
  SetColor(color, 1.0f);
  if (const auto& g = m_state->GetGraphics()) g->DrawLine(&m_state->GetPen(), a.x, a.y, b.x, b.y);
}

// Alpha 0.3 gives 76 (0x4C), so colour 0x000000FF fills as 0x4C0000FF.
void GDIGLContext::DrawSelectionRectangle(const OvRectF& r, unsigned color) {
  m_state->DrawSelectionRectangle(r.Left(), r.Top(), r.Width(), r.Height(), ToArgb(color, 0.3f));
}

// Outlines the triangle whatever m_outline says, whereas DrawTriangles follows it.
void GDIGLContext::DrawTriangle(int face, float (*v)[3], int (*faces)[3], float) const {
  std::vector<float> xy;
  for (int k = 0; k < 3; ++k) {
    xy.push_back(v[faces[face][k]][0]);
    xy.push_back(v[faces[face][k]][1]);
  }
  Outline(xy);
}

void GDIGLContext::DrawTriangles(float (*v)[3], int (*faces)[3], int faceCount) const {
  for (int f = 0; f < faceCount; ++f) {
    std::vector<float> xy;
    for (int k = 0; k < 3; ++k) {
      xy.push_back(v[faces[f][k]][0]);
      xy.push_back(v[faces[f][k]][1]);
    }
    if (m_outline != 0) Outline(xy);
    else Fill(xy);
  }
}

void GDIGLContext::FinishDrawing() {
  if (const auto& g = m_state->GetGraphics()) g->Flush(Gdiplus::FlushIntentionFlush);
}

GLRectangle2D* GDIGLContext::MakeRectangle2D() const { return new GDIGLRectangle2D(m_state); }

// The mask is recorded even if it saves nothing, so that PopAttrib knows whether a colour was
// pushed. A mask of 0xE008 has bit 0x1 clear, so neither its push nor its pop touches the colour
// stack.
void GDIGLContext::PushAttrib(unsigned mask) {
  m_attributes.push_back(mask);
  if (mask & kGdiCurrentBit) m_state->PushColor();
}

void GDIGLContext::PopAttrib() {
  if (m_attributes.empty()) return;
  const unsigned mask = m_attributes.back();
  m_attributes.pop_back();
  if (mask & kGdiCurrentBit) m_state->PopColor();
}

// A GDI+ container holds more than the transform: a clip set after this push is undone by the
// matching PopMatrix as well.
void GDIGLContext::PushMatrix() { m_state->PushContainer(); }

void GDIGLContext::PopMatrix() { m_state->PopContainer(); }

void GDIGLContext::RasterPos(float x, float y, float) { m_state->SetRasterPos(x, y); }

// Appended, so it acts after the transforms already set and turns about the outer origin: after
// Translate(10, 0), a turn of 90 takes the point (0, 0) to (0, 10).
void GDIGLContext::Rotate2D(float angle) {
  if (const auto& g = m_state->GetGraphics()) g->RotateTransform(angle, Gdiplus::MatrixOrderAppend);
}

void GDIGLContext::Render(const std::string& text) {
  m_state->DrawText(m_state->GetTextFont(), text, m_state->GetRasterX(), m_state->GetRasterY(), 0.0f);
}

void GDIGLContext::DrawString(float x, float y, float, const std::string& text, float angle) {
  m_state->DrawText(m_state->GetTextFont(), text, x, y, angle);
}

// Prepended, as in Translate, so the latest call acts on a point first: after Translate(10, 0) and
// Scale(2, 2), the point (1, 1) becomes (2, 2) and then lands at (12, 2).
void GDIGLContext::Scale(float x, float y, float) {
  if (const auto& g = m_state->GetGraphics()) g->ScaleTransform(x, y, Gdiplus::MatrixOrderPrepend);
}

void GDIGLContext::Translate(float x, float y, float) {
  if (const auto& g = m_state->GetGraphics()) g->TranslateTransform(x, y, Gdiplus::MatrixOrderPrepend);
}

void GDIGLContext::SetColor(unsigned color, float alpha) { m_state->SetColor(ToArgb(color, alpha)); }

void GDIGLContext::SetPointSize(float size) { m_state->SetPointSize(size); }

void GDIGLContext::SetLineWidth(float width) { m_state->GetPen().SetWidth(width); }

void GDIGLContext::SetLineStipple(LineStyleEnum::LineStyle style) {
  m_state->GetPen().SetDashStyle(static_cast<Gdiplus::DashStyle>(ToDashStyle(int(style))));
}

void GDIGLContext::EnableScissors(bool on) {
  // Nothing to switch on, because SetScissors puts its clip into effect at once.
  if (on) return;
  const auto& g = m_state->GetGraphics();
  if (g && !g->IsClipEmpty()) g->ResetClip();
}

void GDIGLContext::SetScissors(const OvRectF& r) {
  if (const auto& g = m_state->GetGraphics())
    g->SetClip(Gdiplus::RectF(r.Left(), r.Top(), r.Width(), r.Height()), Gdiplus::CombineModeReplace);
}

void GDIGLContext::SetWindowSize(const OvRectF& r) {
  const auto& g = m_state->GetGraphics();
  if (!g) return;
  // GDI+ refuses other calls on this Graphics until the device context is released, so no drawing
  // may come between the two and each path must reach ReleaseHDC.
  HDC dc = g->GetHDC();
  if (CDC* target = CDC::FromHandle(dc)) target->SetWindowExt(static_cast<int>(r.Width()), static_cast<int>(r.Height()));
  g->ReleaseHDC(dc);
}

void GDIGLContext::GetViewport(OvRectF& rect) const {
  const auto& g = m_state->GetGraphics();
  if (!g) return;
  HDC dc = g->GetHDC();
  // Without a target, rect keeps what the caller put in it.
  if (CDC* target = CDC::FromHandle(dc)) {
    const CPoint origin = target->GetViewportOrg();
    const CSize extent = target->GetViewportExt();
    rect = OvRectF(float(origin.x), float(origin.y), float(extent.cx), float(extent.cy));
  }
  g->ReleaseHDC(dc);
}

// Style 0 leaves the present fill as it is; 1 is solid, and the rest become hatches.
void GDIGLContext::SetPolygonStipple(FillStyleEnum::FillStyle style) {
  if (int(style) == 0) return;
  if (int(style) == 1) m_state->SetSolidFill();
  else m_state->SetHatchFill(ToHatchStyle(int(style)));
}

void GDIGLContext::Clear(unsigned mask) {
  if (mask & kGdiColorBuffer) m_state->Clear();
}

void GDIGLContext::SetClearColor(unsigned color) { m_state->SetClearColor(ToArgb(color, 1.0f)); }

void GDIGLContext::SetTextHint(const FontInfo& info) const {
  const auto& g = m_state->GetGraphics();
  if (!g) return;
  g->SetTextRenderingHint(info.type == Pixmap || info.type == Texture ? Gdiplus::TextRenderingHintAntiAlias
                                                                       : Gdiplus::TextRenderingHintSystemDefault);
}

// Although const, this makes the new font the text font of the shared state, so Render and
// DrawString use it even when it came from CreateFontA, which leaves m_font unchanged. The caller
// owns the result.
OvGDIFont* GDIGLContext::MakeFont(const FontInfo& info) const {
  boost::shared_ptr<Gdiplus::Font> font = CreateGdiplusFont(info, m_fontResolution);
  m_state->SetTextFont(font);
  SetTextHint(info);
  return new OvGDIFont(info, font, this, m_state);
}

OvFont* GDIGLContext::CreateFontA(const FontInfo& info) const { return MakeFont(info); }

// The new font is made before the old one is deleted, because info may refer to data inside the
// current font, reached through GetFont.
void GDIGLContext::SetFont(const FontInfo& info) {
  OvGDIFont* made = MakeFont(info);
  delete m_font;
  m_font = made;
}

void GDIGLContext::SetFont(const boost::shared_ptr<OvFont>& font) {
  if (font) SetFont(font->GetFontInfo());
}

// Two stacks grow together: descriptions here and GDI+ fonts in the state. With no current font a
// default description is pushed, which keeps them equally deep.
void GDIGLContext::PushFont(const FontInfo& info) {
  m_fontInfos.push_back(m_font ? m_font->GetFontInfo() : FontInfo());
  m_state->PushFont(m_state->GetTextFont());
  boost::shared_ptr<Gdiplus::Font> font = CreateGdiplusFont(info, m_fontResolution);
  m_state->SetTextFont(font);
  OvGDIFont* made = new OvGDIFont(info, font, this, m_state);
  delete m_font;
  m_font = made;
}

void GDIGLContext::PushFont(const boost::shared_ptr<OvFont>& font) {
  if (font) PushFont(font->GetFontInfo());
}

void GDIGLContext::PopFont() {
  if (!m_state->PopFont()) return;
  FontInfo taken;
  if (!m_fontInfos.empty()) {
    taken = m_fontInfos.back();
    m_fontInfos.pop_back();
  }
  delete m_font;
  m_font = nullptr;
  // The push may have happened before any text font was set; m_font then stays null and GetFont
  // falls back on its placeholder.
  if (!m_state->GetTextFont()) return;
  m_font = new OvGDIFont(taken, m_state->GetTextFont(), this, m_state);
  SetTextHint(taken);
}

// A returned reference to the current font lasts only until the next SetFont, PushFont or PopFont
// that replaces it. The placeholder has no GDI+ font and is made once, on first need.
const OvFont& GDIGLContext::GetFont() const {
  if (m_font) return *m_font;
  if (!m_placeholder) m_placeholder = std::make_unique<OvGDIFont>(FontInfo(), nullptr, this, m_state);
  return *m_placeholder;
}

// No primary colour means no fill, and no secondary colour means a plain one. With both, the
// shading runs from the secondary colour at the left or top to the primary at the right or bottom,
// spanning the rectangle exactly once.
void GDIGLRectangle2D::FillArea() const {
  if (m_state == nullptr || !m_state->GetGraphics() || GetColor() == 0xFFFFFFFFu) return;
  const OvRectF& r = GetPosition();
  const Gdiplus::RectF area(r.Left(), r.Top(), r.Width(), r.Height());
  const float alpha = GetTransparency();
  if (GetSecondaryColor() == 0xFFFFFFFFu) {
    Gdiplus::SolidBrush brush{Gdiplus::Color(ToArgb(GetColor(), alpha))};
    m_state->GetGraphics()->FillRectangle(&brush, area);
    return;
  }
  Gdiplus::LinearGradientBrush brush(area, Gdiplus::Color(ToArgb(GetSecondaryColor(), alpha)),
                                     Gdiplus::Color(ToArgb(GetColor(), alpha)),
                                     HasHorisontalShading() ? Gdiplus::LinearGradientModeHorizontal
                                                            : Gdiplus::LinearGradientModeVertical);
  brush.SetWrapMode(Gdiplus::WrapModeTile);
  m_state->GetGraphics()->FillRectangle(&brush, area);
}

// The border comes after the fill so that it lies on top, and has its own pen, which leaves the
// shared one alone.
void GDIGLRectangle2D::DrawToCache() const {
  FillArea();
  if (!IsBorderVisible() || !(GetBorderWidth() > 0) || m_state == nullptr || !m_state->GetGraphics()) return;
  Gdiplus::Pen pen(Gdiplus::Color(ToArgb(GetBorderColor(), GetTransparency())), GetBorderWidth());
  pen.SetDashStyle(static_cast<Gdiplus::DashStyle>(ToDashStyle(int(GetLineStyle()))));
  const OvRectF& r = GetPosition();
  m_state->GetGraphics()->DrawRectangle(&pen, r.Left(), r.Top(), r.Width(), r.Height());
}

// Only the border goes through context; FillArea draws straight on the Graphics of m_state. The
// settings for the border must precede DrawRectangle, and the closing PopAttrib must be reached on
// every path to balance the push.
void GDIGLRectangle2D::DrawToGLContext(GLContext& context) const {
  context.PushAttrib(0xE008);
  context.Disable(0x0B50);
  context.Enable(0x0BE2);
  context.SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle(0));
  context.SetLineStipple(GetLineStyle());
  FillArea();
  if (IsBorderVisible() && GetBorderWidth() > 0) {
    context.SetColor(GetBorderColor(), GetTransparency());
    context.SetLineWidth(GetBorderWidth());
    context.SetPointSize(GetBorderWidth());
    context.SetPolygonMode(SymbolDrawStyleEnum::SymbolDrawStyle(1));
    context.DrawRectangle(GetPosition());
  }
  context.PopAttrib();
}

}  // namespace OvPlot
