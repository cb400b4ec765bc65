#include "plot/chart/xrt2d/XrtFont.h"

#include <cstring>

#include "plot/chart/xrt2d/XrtProperties.h"
#include "platform/window/CDC.h"

namespace {

int ScreenDotsPerInch() {
  CDC screen;
  const int ppi = screen.GetDeviceCaps(LOGPIXELSY);
  return ppi > 0 ? ppi : 96;
}

// a * b / c rounded half away from zero, as the system's MulDiv.
int FontMulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long half = (c > 0 ? c : -c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = ((product < 0 ? -product : product) + half) / (c > 0 ? c : -c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

Xrt2DFont::Xrt2DFont(int chart, int property) : m_chart(chart), m_property(property) {
  static_assert(sizeof(LOGFONT) == 60, "the control's font record is 60 bytes");
  if (const void* raw = xrt::GetRecord(chart, property)) std::memcpy(&m_font, raw, sizeof m_font);
}

void Xrt2DFont::Write() { xrt::SetRecord(m_chart, m_property, &m_font); }

void Xrt2DFont::CopyFrom(const Font& other) {
  LOGFONT font{};
  other.GetLogFont(&font);
  SetLogFont(font);
}

int Xrt2DFont::GetSize() const { return -FontMulDiv(m_font.lfHeight, 72, ScreenDotsPerInch()); }

void Xrt2DFont::GetLogFont(LOGFONT* out) const {
  if (out) *out = m_font;
}

void Xrt2DFont::SetLogFont(const LOGFONT& font) {
  m_font = font;
  m_font.lfFaceName[sizeof m_font.lfFaceName - 1] = '\0';
  Write();
}

CString Xrt2DFont::GetName() const {
  return CString(std::string(m_font.lfFaceName, strnlen(m_font.lfFaceName, sizeof m_font.lfFaceName)).c_str());
}

void Xrt2DFont::GetName(char* buffer) const { CopyFaceName(GetName(), buffer); }

void Xrt2DFont::SetBold(bool bold) {
  m_font.lfWeight = bold ? 700 : 400;
  Write();
}
void Xrt2DFont::SetCharSet(short charSet) {
  m_font.lfCharSet = static_cast<BYTE>(charSet);
  Write();
}
void Xrt2DFont::SetSize(int points) {
  m_font.lfHeight = -FontMulDiv(points, ScreenDotsPerInch(), 72);
  Write();
}
void Xrt2DFont::SetItalic(bool italic) {
  m_font.lfItalic = italic ? 1 : 0;
  Write();
}
void Xrt2DFont::SetName(const char* name) {
  // The field holds 31 characters and the terminator; longer names are cut.
  CopyFaceName(name ? name : "", m_font.lfFaceName);
  Write();
}
void Xrt2DFont::SetStrikeThrough(bool strike) {
  m_font.lfStrikeOut = strike ? 1 : 0;
  Write();
}
void Xrt2DFont::SetUnderline(bool underline) {
  m_font.lfUnderline = underline ? 1 : 0;
  Write();
}
void Xrt2DFont::SetWeight(short weight) {
  m_font.lfWeight = weight;
  Write();
}
