/*
 * Keeps a LOGFONT in step with one font property of the 3D chart or of a text area. A setter for a
 * single field first calls Current() to refresh the record, then changes the field and calls
 * Push(), so that other fields set meanwhile through the same text area survive. SetLogFont
 * replaces the whole record and needs no refresh.
 */
#include "plot/chart/xrt3d/Xrt3DFont.h"

#include <cstring>
#include <string>

#include "platform/charts/ch3d/Xrt3d.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace {

int Screen3DDotsPerInch() {
  CDC screen;
  const int ppi = screen.GetDeviceCaps(LOGPIXELSY);
  return ppi > 0 ? ppi : 96;
}

// a * b / c rounded half away from zero, as the system's MulDiv.
int Font3DMulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long divisor = c > 0 ? c : -c;
  const bool negative = (product < 0) != (c < 0);
  // Adding half the divisor before dividing does the rounding: 10 * 96 / 72 is (960 + 36) / 72 =
  // 13.
  const long long magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

Xrt3DFont::Xrt3DFont(int chart, int property) : m_chart(chart), m_property(property) {
  // A negative height asks GDI for character height without internal leading; 10 points at 96 dots
  // per inch give -13.
  m_font.lfHeight = -Font3DMulDiv(10, Screen3DDotsPerInch(), 72);
  m_font.lfWeight = 400;
  std::strcpy(m_font.lfFaceName, "Arial");
}

Xrt3DLabelFont::Xrt3DLabelFont(int text) : Xrt3DFont(0, 2051) {
  // Must be set before Current(), which otherwise returns the Arial default.
  m_text = text;
  Current();
}

const LOGFONT& Xrt3DFont::Current() const {
  if (m_text == 0) return m_font;
  HFONT handle = nullptr;
  Xrt3dTextGetValues(m_text, m_property, &handle, 0);
  // Without a font handle the last known record stands.
  if (CFont* font = handle ? CFont::FromHandle(handle) : nullptr) font->GetLogFont(&m_font);
  return m_font;
}

void Xrt3DFont::Push() {
  CFont font;
  // On failure the control keeps its old font while m_font already holds the change.
  if (!font.CreateFontIndirect(&m_font)) return;
  if (m_text != 0)
    Xrt3dTextSetValues(m_text, m_property, static_cast<HFONT>(font), 0);
  else
    Xrt3dSetValues(m_chart, m_property, static_cast<HFONT>(font), 0);
  font.DeleteObject();
}

void Xrt3DFont::CopyFrom(const Font& other) {
  LOGFONT font{};
  other.GetLogFont(&font);
  SetLogFont(font);
}

// Undoes the conversion: -13 at 96 dots per inch gives 10 points again.
int Xrt3DFont::GetSize() const { return -Font3DMulDiv(Current().lfHeight, 72, Screen3DDotsPerInch()); }
void Xrt3DFont::GetLogFont(LOGFONT* out) const {
  if (out) *out = Current();
}
void Xrt3DFont::SetLogFont(const LOGFONT& font) {
  m_font = font;
  m_font.lfFaceName[sizeof m_font.lfFaceName - 1] = '\0';
  Push();
}
CString Xrt3DFont::GetName() const {
  Current();
  return CString(std::string(m_font.lfFaceName, strnlen(m_font.lfFaceName, sizeof m_font.lfFaceName)).c_str());
}
void Xrt3DFont::GetName(char* buffer) const { CopyFaceName(GetName(), buffer); }
void Xrt3DFont::SetBold(bool bold) {
  Current();
  m_font.lfWeight = bold ? 700 : 400;
  Push();
}
void Xrt3DFont::SetCharSet(short charSet) {
  Current();
  m_font.lfCharSet = static_cast<BYTE>(charSet);
  Push();
}
void Xrt3DFont::SetSize(int points) {
  Current();
  m_font.lfHeight = -Font3DMulDiv(points, Screen3DDotsPerInch(), 72);
  Push();
}
void Xrt3DFont::SetItalic(bool italic) {
  Current();
  m_font.lfItalic = italic ? 1 : 0;
  Push();
}
void Xrt3DFont::SetName(const char* name) {
  Current();
  CopyFaceName(name ? name : "", m_font.lfFaceName);
  Push();
}
void Xrt3DFont::SetStrikeThrough(bool strike) {
  Current();
  m_font.lfStrikeOut = strike ? 1 : 0;
  Push();
}
void Xrt3DFont::SetUnderline(bool underline) {
  Current();
  m_font.lfUnderline = underline ? 1 : 0;
  Push();
}
void Xrt3DFont::SetWeight(short weight) {
  Current();
  m_font.lfWeight = weight;
  Push();
}
