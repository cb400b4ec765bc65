/*
 * Turns font styles and types into names and back through two tables indexed by enum value, so
 * their order must follow FontStyle and FTFontType.
 */
#include "glplot/fonts/FontInfo.h"

namespace OvPlot {

namespace {
const char* const kStyles[] = {"Regular", "Bold", "Italic", "Bold Italic"};
const char* const kTypes[] = {"Bitmap", "Pixmap", "Outline", "Polygonal", "ExtrudePolygon", "Texture"};
}  // namespace

std::string FontInfo::FontStyleToString(int style) { return style >= 0 && style < 4 ? kStyles[style] : ""; }

FontStyle FontInfo::StringToFontStyle(const std::string& text) {
  for (int i = 0; i < 4; ++i)
    if (text == kStyles[i]) return FontStyle(i);
  return Regular;
}

std::string FontInfo::FTFontTypeToString(int type) { return type >= 0 && type < 6 ? kTypes[type] : ""; }

FTFontType FontInfo::StringToFTFontType(const std::string& text) {
  for (int i = 0; i < 6; ++i)
    if (text == kTypes[i]) return FTFontType(i);
  // Unknown text gives Bitmap, so a caller cannot tell it from the name "Bitmap".
  return Bitmap;
}

}  // namespace OvPlot
