#pragma once
// GDI+ font families, fonts and string formats; text is drawn with Pango.
#include <string>

#include "platform/gdiplus/GdiplusTypes.h"

struct LOGFONT;

namespace Gdiplus {

class FontFamily {
public:
  FontFamily() = default;
  explicit FontFamily(const WCHAR* name, const void* collection = nullptr);
  BOOL IsAvailable() const { return !m_name.empty(); }
  Status GetFamilyName(WCHAR* name, int language = 0) const;
  // The face Pango is asked for (Liberation Sans, Serif or Mono for the
  // faces the program names).
  const std::string& Name() const { return m_name; }
  Status GetLastStatus() const { return m_status; }
  static const FontFamily* GenericSansSerif();
  static const FontFamily* GenericSerif();
  static const FontFamily* GenericMonospace();

private:
  std::string m_name;
  Status m_status = Ok;
};

class Font {
public:
  // size in unit (points by default; pixels with UnitPixel or UnitWorld).
  Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
  // From a GDI font of dc: the LOGFONT's height in the DC's pixels.
  Font(HDC dc, const LOGFONT* logFont);
  Font(HDC dc, HFONT font);
  Font* Clone() const { return new Font(*this); }
  BOOL IsAvailable() const { return m_status == Ok; }
  Status GetLastStatus() const { return m_status; }
  REAL GetSize() const { return m_size; }
  Unit GetUnit() const { return m_unit; }
  INT GetStyle() const { return m_style; }
  const std::string& FaceName() const { return m_face; }
  // The family of the font's face.
  Status GetFamily(FontFamily* family) const;
  // The em size in pixels at dpi.
  double PixelSize(double dpi) const;

private:
  Font() = default;
  void FromLogFont(HDC dc, const LOGFONT& logFont);
  std::string m_face = "Liberation Sans";
  REAL m_size = 10;
  INT m_style = FontStyleRegular;
  Unit m_unit = UnitPoint;
  Status m_status = Ok;
};

class StringFormat {
public:
  StringFormat() = default;
  Status SetAlignment(StringAlignment a) {
    m_align = a;
    return Ok;
  }
  Status SetLineAlignment(StringAlignment a) {
    m_lineAlign = a;
    return Ok;
  }
  StringAlignment GetAlignment() const { return m_align; }
  StringAlignment GetLineAlignment() const { return m_lineAlign; }
  static const StringFormat* GenericDefault();
  static const StringFormat* GenericTypographic();

private:
  StringAlignment m_align = StringAlignmentNear;
  StringAlignment m_lineAlign = StringAlignmentNear;
};

// UTF-32 text of the platform's wide strings as UTF-8.
std::string WideToUtf8(const WCHAR* text, INT length = -1);

}  // namespace Gdiplus
