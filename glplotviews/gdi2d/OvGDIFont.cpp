/*
 * Wraps a GDI+ font together with its description and passes drawing and measuring on to the
 * drawing state shared with the context. The queries check for a missing font or state first and
 * then answer with an empty, zero or regular value.
 */
#include "glplotviews/gdi2d/OvGDIFont.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>

#include "glplotviews/gdi2d/GDIDrawingState.h"
#include "glplotviews/gdi2d/GDIGLContext.h"
#include "platform/gdiplus/Gdiplus.h"

namespace OvPlot {

OvGDIFont::OvGDIFont(const FontInfo& description, const boost::shared_ptr<Gdiplus::Font>& font,
                     const GDIGLContext* context, GDIDrawingState* state)
    : m_font(font), m_info(description), m_context(context), m_state(state) {}

OvGDIFont::~OvGDIFont() = default;

const GLContext* OvGDIFont::GetContext() const { return m_context; }

OvFont* OvGDIFont::Clone() const {
  boost::shared_ptr<Gdiplus::Font> copy;
  // The clone gets a GDI+ font of its own but keeps the same raw context and state pointers, so it
  // is bound to their lifetime as well.
  if (m_font) copy.reset(m_font->Clone());
  return new OvGDIFont(m_info, copy, m_context, m_state);
}

OvFont* OvGDIFont::CloneWithInfo(const FontInfo& info) const {
  // Without a context the resolution is -1, the value a context also starts with.
  const int resolution = m_context ? m_context->GetFontResolution() : -1;
  return new OvGDIFont(info, CreateGdiplusFont(info, resolution), m_context, m_state);
}

std::string OvGDIFont::GetName() const {
  if (!m_font) return std::string();
  Gdiplus::FontFamily family;
  if (m_font->GetFamily(&family) != Gdiplus::Ok) return std::string();
  WCHAR name[33] = {};
  if (family.GetFamilyName(name) != Gdiplus::Ok) return std::string();
  // GDI+ fills at most 32 characters, so the 33rd element is there to guarantee the terminating
  // zero the loop stops at.
  name[32] = 0;
  // Character by character in the current locale's encoding.
  std::string out;
  std::mbstate_t state{};
  for (const WCHAR* p = name; *p; ++p) {
    char buffer[MB_LEN_MAX];
    const std::size_t n = std::wcrtomb(buffer, *p, &state);
    // A character the locale cannot encode becomes a question mark. The conversion state is
    // unspecified after such a failure and must be reset before the next character.
    if (n == static_cast<std::size_t>(-1)) {
      out += '?';
      state = std::mbstate_t{};
    } else {
      out.append(buffer, n);
    }
  }
  return out;
}

FontStyle OvGDIFont::GetStyle() const {
  if (!m_font) return Regular;
  switch (m_font->GetStyle()) {
    case Gdiplus::FontStyleBold: return Bold;
    case Gdiplus::FontStyleItalic: return Italic;
    case Gdiplus::FontStyleBoldItalic: return BoldItalic;
    default: return Regular;
  }
}

unsigned OvGDIFont::GetResolution() const {
  if (m_state == nullptr || !m_state->GetGraphics()) return 0;
  return static_cast<unsigned>(m_state->GetGraphics()->GetDpiX());
}

void OvGDIFont::Render(const std::string& text) {
  if (m_state) m_state->DrawText(m_font, text, m_state->GetRasterX(), m_state->GetRasterY(), 0.0f);
}

float OvGDIFont::GetTextHeight(const std::string& text) {
  float w = 0, h = 0;
  GetTextSize(text, w, h);
  return h;
}

float OvGDIFont::GetTextAdvance(const std::string& text) {
  float w = 0, h = 0;
  GetTextSize(text, w, h);
  return w;
}

void OvGDIFont::GetTextSize(const std::string& text, float& width, float& height) {
  // Cleared first, so that without a drawing state the size, and the height and advance taken from
  // it, are 0.
  width = height = 0;
  if (m_state) m_state->MeasureText(m_font, text, width, height);
}

}  // namespace OvPlot
