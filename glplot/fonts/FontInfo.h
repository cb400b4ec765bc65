#pragma once
// Description of a text font as text-bearing plot objects store and save it.

#include <string>

namespace OvPlot {

enum FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
enum FTFontType { Bitmap = 0, Pixmap = 1, Outline = 2, Polygonal = 3, ExtrudePolygon = 4, Texture = 5 };

struct FontInfo {
  std::string name;
  FontStyle style = Regular;
  FTFontType type = Bitmap;
  int size = 0;
  bool billboarded = false;
  float depth = 0.0f;  // extrusion of ExtrudePolygon fonts; not part of equality

  bool operator==(const FontInfo& o) const {
    return name == o.name && style == o.style && type == o.type && size == o.size && billboarded == o.billboarded;
  }
  bool operator!=(const FontInfo& o) const { return !(*this == o); }

  // "Regular", "Bold", "Italic", "Bold Italic"; "" for anything else.
  static std::string FontStyleToString(int style);
  // Exact, case-sensitive; anything else gives Regular.
  static FontStyle StringToFontStyle(const std::string& text);
  static std::string FTFontTypeToString(int type);
  static FTFontType StringToFTFontType(const std::string& text);
  static bool Is2DFont(int type) { return type == Bitmap || type == Pixmap; }
};

}  // namespace OvPlot
