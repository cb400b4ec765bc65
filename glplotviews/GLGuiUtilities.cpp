/*
 * Translates colours, fonts and rectangles between the plot engine and the window layer. The two
 * colour conversions test for the automatic value before they mask and swap bytes, and SetColor
 * builds on them to fill a picker button. The functions keep no state between calls.
 */
#include "glplotviews/GLGuiUtilities.h"

#include <cstring>

#include "glplot/base/OvGeometry.h"
#include "glplot/base/OvRGB.h"
#include "glplot/fonts/FontInfo.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace glguiutilities {

namespace {

// Its own inverse, so both directions share it: 0x112233 becomes 0x332211 and back.
unsigned long SwapRedBlue(unsigned long c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// a * b / c rounded half away from zero, as the Windows MulDiv; -1 for c 0.
long MulDivRounded(long a, long b, long c) {
  // The product is formed in 64 bits and rounded on magnitudes, with the sign put back last: 11 *
  // 96 / 72 is (1056 + 36) / 72 = 15.
  if (c == 0) return -1;
  long long p = static_cast<long long>(a) * b;
  bool negative = (p < 0) != (c < 0);
  long long ap = p < 0 ? -p : p, ac = c < 0 ? -static_cast<long long>(c) : c;
  long long q = (ap + ac / 2) / ac;
  return static_cast<long>(negative ? -q : q);
}

}  // namespace

unsigned long EngineToColorRef(unsigned color) {
  if (color == kEngineAutomatic) return kPickerAutomatic;
  return SwapRedBlue(color & 0x00FFFFFFu);
}

unsigned ColorRefToEngine(unsigned long colorRef) {
  // Tested before the mask, which would turn 0xFF000000 into plain black.
  if (colorRef == kPickerAutomatic || colorRef == 0xFFFFFFFFul) return kEngineAutomatic;
  return static_cast<unsigned>(SwapRedBlue(colorRef & 0x00FFFFFFul));
}

unsigned long SetColor(CColourPickerXP* picker, unsigned color, const char* defaultText) {
  if (defaultText) picker->SetDefaultText(defaultText);
  unsigned long result;
  CString caption;
  if (color == kEngineAutomatic) {
    result = kPickerAutomatic;
    // Read after SetDefaultText above, so a text given in this call is already the caption.
    caption = picker->GetDefaultText();
  } else {
    result = EngineToColorRef(color);
    // The name is looked up by the engine colour, not the swapped one; a colour without a name
    // leaves the caption empty.
    const char* name = OvPlot::OvRGB::GetColorName(color);
    caption = name ? name : "";
  }
  picker->SetColor(static_cast<COLORREF>(result));
  picker->SetWindowText(caption);
  return result;
}

void AttachPicker(std::unique_ptr<CColourPickerXP>& picker, CWnd* page, UINT id) {
  picker = std::make_unique<CColourPickerXP>();
  if (page && page->GetDlgItem(id)) {
    picker->SubclassDlgItem(id, page);
    picker->SetStyle(1);
  }
}

LOGFONT* FontInfoToLogFont(LOGFONT* result, HDC dc, const OvPlot::FontInfo& font) {
  std::memset(result, 0, sizeof(LOGFONT));
  int dpi = 96;
  if (dc) {
    if (CDC* cdc = CDC::FromHandle(dc)) dpi = cdc->GetDeviceCaps(LOGPIXELSY);
  }
  // A negative lfHeight asks for character height rather than cell height; size 11 at 96 dpi gives
  // -15.
  result->lfHeight = -MulDivRounded(font.size, dpi, 72);
  const bool bold = font.style == OvPlot::Bold || font.style == OvPlot::BoldItalic;
  const bool italic = font.style == OvPlot::Italic || font.style == OvPlot::BoldItalic;
  result->lfWeight = bold ? 700 : 400;
  result->lfItalic = italic ? 1 : 0;
  result->lfCharSet = 1;
  // The field holds 31 characters and the terminating zero.
  std::strncpy(result->lfFaceName, font.name.c_str(), sizeof(result->lfFaceName) - 1);
  result->lfFaceName[sizeof(result->lfFaceName) - 1] = '\0';
  return result;
}

void ToRectF(OvPlot::OvRectF* result, const RECT& rect) {
  // Passes width and height, not the right and bottom edges: left 10 and right 30 give a width of
  // 20.
  result->SetRect(float(rect.left), float(rect.top), float(rect.right - rect.left), float(rect.bottom - rect.top));
}

}  // namespace glguiutilities
