/*
 * Turns the face names, sizes and style flags of callers into a face, a style and an em size for
 * text drawing. Names given to a FontFamily or found in a LOGFONT pass through FontFace, so the
 * substitution is the same on both routes. Constructors report bad input through the status alone,
 * and a Font that fails keeps its default face. Fonts made from GDI data are in pixels; the others
 * keep their unit until PixelSize gets a resolution.
 */
#include "platform/gdiplus/GdiplusFont.h"

#include <string>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "platform/classlib/Utf8Append.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace Gdiplus {

namespace {

// The faces the program names resolve to the Liberation fonts, as the
// window layer's GDI fonts do.
std::string FontFace(std::string name, BYTE pitchAndFamily = 0) {
  std::string lower = name;
  // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
  // above 0x7F can have as char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.empty()) {
    // The high four bits hold the family and the low ones the pitch, which is masked off.
    const int family = pitchAndFamily & 0xF0;
    if (family == 0x10) return "Liberation Serif";  // FF_ROMAN
    if (family == 0x30) return "Liberation Mono";   // FF_MODERN
    return "Liberation Sans";
  }
  // Monospace is tested first, so that a name with both "sans" and "mono" in it becomes Mono.
  if (lower.find("courier") != std::string::npos || lower.find("consol") != std::string::npos ||
      lower.find("mono") != std::string::npos)
    return "Liberation Mono";
  // "MS Sans Serif" contains "serif" too; the inner test sends it to Sans.
  if (lower.find("times") != std::string::npos || lower.find("serif") != std::string::npos ||
      lower.find("georgia") != std::string::npos)
    return lower.find("sans") != std::string::npos ? "Liberation Sans" : "Liberation Serif";
  if (lower.find("arial") != std::string::npos || lower.find("helvet") != std::string::npos ||
      lower.find("tahoma") != std::string::npos || lower.find("verdana") != std::string::npos ||
      lower.find("segoe") != std::string::npos || lower.find("ms shell") != std::string::npos ||
      lower.find("sans") != std::string::npos || lower.find("swiss") != std::string::npos)
    return "Liberation Sans";
  // An unknown face keeps its name in the original case.
  return name;
}

}  // namespace

std::string WideToUtf8(const WCHAR* text, INT length) {
  std::string out;
  if (text == nullptr) return out;
  // A negative length means zero-terminated text; otherwise exactly length characters are read,
  // zeros included.
  const std::size_t n = length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length);
  for (std::size_t i = 0; i < n; ++i) {
    auto c = static_cast<std::uint32_t>(text[i]);
    // AppendCodePoint checks nothing, so invalid values are replaced here. Surrogate halves are
    // not joined: a pair gives U+FFFD twice.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    utf8::AppendCodePoint(out, c);
  }
  return out;
}

FontFamily::FontFamily(const WCHAR* name, const void*) {
  // FontFace never returns an empty name, so IsAvailable is false only for a default-constructed
  // family.
  m_name = FontFace(WideToUtf8(name));
  if (name == nullptr) m_status = InvalidParameter;
}

Status FontFamily::GetFamilyName(WCHAR* name, int) const {
  if (name == nullptr) return InvalidParameter;
  std::size_t i = 0;
  // At most 31 characters and the closing zero are written, so the caller's buffer needs room for
  // 32.
  for (; i < m_name.size() && i < 31; ++i) name[i] = static_cast<unsigned char>(m_name[i]);
  name[i] = 0;
  return Ok;
}

const FontFamily* FontFamily::GenericSansSerif() {
  // Made on first use and shared by all callers, who must not delete it.
  static const FontFamily family(L"Liberation Sans");
  return &family;
}
const FontFamily* FontFamily::GenericSerif() {
  static const FontFamily family(L"Liberation Serif");
  return &family;
}
const FontFamily* FontFamily::GenericMonospace() {
  static const FontFamily family(L"Liberation Mono");
  return &family;
}

Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit) : m_size(emSize), m_style(style), m_unit(unit) {
  // Written as !(emSize > 0) so that a NaN is refused as well.
  if (family == nullptr || !family->IsAvailable() || !(emSize > 0)) m_status = InvalidParameter;
  else m_face = family->Name();
}

// Delegating with a null family starts the font as InvalidParameter; the body lifts that only when
// the name and size are good.
Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit)
    : Font(static_cast<const FontFamily*>(nullptr), emSize, style, unit) {
  const FontFamily family(familyName);
  if (family.IsAvailable() && emSize > 0) {
    m_face = family.Name();
    m_status = Ok;
  }
}

Status Font::GetFamily(FontFamily* family) const {
  if (family == nullptr) return InvalidParameter;
  if (m_status != Ok) return m_status;
  std::wstring wide;
  for (unsigned char c : m_face) wide += static_cast<wchar_t>(c);
  *family = FontFamily(wide.c_str());
  return Ok;
}

Font::Font(HDC dc, const LOGFONT* logFont) {
  if (logFont == nullptr) m_status = InvalidParameter;
  else FromLogFont(dc, *logFont);
}

Font::Font(HDC dc, HFONT font) {
  CFont* f = CFont::FromHandle(font);
  LOGFONT lf{};
  if (f == nullptr || f->GetLogFont(&lf) == 0) m_status = InvalidParameter;
  else FromLogFont(dc, lf);
}

void Font::FromLogFont(HDC, const LOGFONT& lf) {
  // strnlen copes with a face name that fills its array without a closing zero.
  m_face = FontFace(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName)), lf.lfPitchAndFamily);
  // A negative height is the character height; a positive one the cell
  // height, of which the character takes about 0.87 in these faces.
  m_size = lf.lfHeight < 0 ? static_cast<REAL>(-lf.lfHeight)
           : lf.lfHeight > 0 ? static_cast<REAL>(lf.lfHeight * 0.87)
                              : 13.0f;
  m_unit = UnitPixel;
  // Weights from 600 up count as bold, so 500 stays regular.
  m_style = (lf.lfWeight >= 600 ? FontStyleBold : 0) | (lf.lfItalic ? FontStyleItalic : 0) |
            (lf.lfUnderline ? FontStyleUnderline : 0) | (lf.lfStrikeOut ? FontStyleStrikeout : 0);
}

// 10 points at 96 dpi are 13.33 pixels; pixel and world sizes ignore dpi.
double Font::PixelSize(double dpi) const {
  switch (m_unit) {
    case UnitPoint: return m_size * dpi / 72.0;
    case UnitInch: return m_size * dpi;
    case UnitDocument: return m_size * dpi / 300.0;
    case UnitMillimeter: return m_size * dpi / 25.4;
    default: return m_size;
  }
}

const StringFormat* StringFormat::GenericDefault() {
  static const StringFormat format;
  return &format;
}
const StringFormat* StringFormat::GenericTypographic() {
  static const StringFormat format;
  return &format;
}

}  // namespace Gdiplus
