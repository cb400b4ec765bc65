/*
 * Reads and changes one LOGFONT of the chart or of a text area. The field setters share one
 * sequence: Current refills m_font from the control, one field changes, and Write sends the whole
 * record back. Without the first step, old values would overwrite changes made through another
 * wrapper. SetLogFont replaces the entire record and so needs no read.
 */
#include "plot/chart/xrt2d/XrtFont.h"

#include <cstring>

#include "plot/chart/xrt2d/XrtProperties.h"
#include "platform/window/CDC.h"

namespace {

int ScreenDotsPerInch() {
  CDC screen;
  const int ppi = screen.GetDeviceCaps(LOGPIXELSY);
  // The fallback also keeps the result usable as the divisor in GetSize.
  return ppi > 0 ? ppi : 96;
}

// a * b / c rounded half away from zero, as the system's MulDiv.
int FontMulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  // Half the divisor is added before dividing. At 96 pixels per inch, 10 points give (960 + 36) /
  // 72 = 13, stored as -13; reading back gives (936 + 48) / 96 = 10.
  const long long half = (c > 0 ? c : -c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

Xrt2DFont::Xrt2DFont(int chart, int property, bool textArea) : m_chart(chart), m_property(property), m_textArea(textArea) {
  static_assert(sizeof(LOGFONT) == 60, "the control's font record is 60 bytes");
  Current();
}

const LOGFONT& Xrt2DFont::Current() const {
  const void* raw = nullptr;
  if (m_textArea) XrtTextAreaGetValues(m_chart, m_property, &raw, 0);
  else raw = xrt::GetRecord(m_chart, m_property);
  // Without a record from the control, m_font keeps its last contents, zeros at first.
  if (raw) std::memcpy(&m_font, raw, sizeof m_font);
  return m_font;
}

void Xrt2DFont::Write() {
  if (m_textArea) XrtTextAreaSetValues(m_chart, m_property, &m_font, 0);
  else xrt::SetRecord(m_chart, m_property, &m_font);
}

void Xrt2DFont::CopyFrom(const Font& other) {
  LOGFONT font{};
  other.GetLogFont(&font);
  SetLogFont(font);
}

int Xrt2DFont::GetSize() const { return -FontMulDiv(Current().lfHeight, 72, ScreenDotsPerInch()); }

void Xrt2DFont::GetLogFont(LOGFONT* out) const {
  if (out) *out = Current();
}

void Xrt2DFont::SetLogFont(const LOGFONT& font) {
  m_font = font;
  // The caller's face name may fill the whole array, so the terminator is forced.
  m_font.lfFaceName[sizeof m_font.lfFaceName - 1] = '\0';
  Write();
}

CString Xrt2DFont::GetName() const {
  const LOGFONT& font = Current();
  // The length is bounded because the control's record may lack a terminator.
  return CString(std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)).c_str());
}

void Xrt2DFont::GetName(char* buffer) const { CopyFaceName(GetName(), buffer); }

void Xrt2DFont::SetBold(bool bold) {
  Current();
  // Replaces any other weight. IsBold accepts exactly 700, so a weight of 800 reads as not bold.
  m_font.lfWeight = bold ? 700 : 400;
  Write();
}
void Xrt2DFont::SetCharSet(short charSet) {
  Current();
  m_font.lfCharSet = static_cast<BYTE>(charSet);
  Write();
}
void Xrt2DFont::SetSize(int points) {
  Current();
  m_font.lfHeight = -FontMulDiv(points, ScreenDotsPerInch(), 72);
  Write();
}
void Xrt2DFont::SetItalic(bool italic) {
  Current();
  m_font.lfItalic = italic ? 1 : 0;
  Write();
}
void Xrt2DFont::SetName(const char* name) {
  Current();
  // The field holds 31 characters and the terminator; longer names are cut.
  CopyFaceName(name ? name : "", m_font.lfFaceName);
  Write();
}
void Xrt2DFont::SetStrikeThrough(bool strike) {
  Current();
  m_font.lfStrikeOut = strike ? 1 : 0;
  Write();
}
void Xrt2DFont::SetUnderline(bool underline) {
  Current();
  m_font.lfUnderline = underline ? 1 : 0;
  Write();
}
void Xrt2DFont::SetWeight(short weight) {
  Current();
  m_font.lfWeight = weight;
  Write();
}
