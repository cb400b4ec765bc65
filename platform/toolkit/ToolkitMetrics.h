#pragma once
// What the toolkit's owner-drawn windows share: their fonts (the
// Liberation faces, so that sizes are the same on every machine), a text
// measurer over a memory context, and the stock icons they paint.
#include <memory>

#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CDC;
class CFont;
class CBitmap;

namespace toolkit {

// The horizontal dialog base unit in pixels (a dialog unit is a quarter).
constexpr int kBaseUnitX = 6;

enum class FontRole { Body, Bold, MainInstruction, CommandLink, Caption };

// One font of each role, made on first use.
class FontSet {
public:
  FontSet();
  ~FontSet();
  CFont& Font(FontRole role);
  // The LOGFONT height of a role's font (negative: character height).
  static int Height(FontRole role);
  static const char* Face() { return "Liberation Sans"; }

private:
  std::unique_ptr<CFont> m_fonts[5];
};

// Measures text as DrawText lays it out.
class TextMeasure {
public:
  TextMeasure();
  ~TextMeasure();
  // One line (no wrapping); an empty text is as high as a line.
  CSize Line(const CString& text, FontRole role);
  // Wrapped at width: the width used and the height.
  CSize Wrapped(const CString& text, FontRole role, int width);
  CDC& Dc() { return *m_dc; }
  FontSet& Fonts() { return m_fonts; }

private:
  std::unique_ptr<CBitmap> m_bitmap;
  std::unique_ptr<CDC> m_dc;
  FontSet m_fonts;
};

// Paints a stock icon (error, warning, information, question, shield) into
// rect: a coloured disc or triangle with its sign.
void DrawStockIcon(CDC& dc, const CRect& rect, UINT icon);

}  // namespace toolkit
