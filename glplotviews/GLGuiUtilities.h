#pragma once
// Conversions the settings pages and plot views share: a plot-engine colour
// (0x00RRGGBB, 0xFFFFFFFF automatic) shown in a colour-picker button
// (COLORREF, 0xFF000000 automatic), a plot font as a Windows font
// description, a Windows rectangle as the engine's float rectangle.
#include <memory>

#include "platform/window/WinDefs.h"

class CColourPickerXP;
class CWnd;
struct LOGFONT;

namespace OvPlot {
struct FontInfo;
class OvRectF;
}  // namespace OvPlot

namespace glguiutilities {

// The automatic values of the two sides.
constexpr unsigned kEngineAutomatic = 0xFFFFFFFFu;
constexpr unsigned long kPickerAutomatic = 0xFF000000u;

// Exchanges red and blue and maps the automatic values onto each other.
unsigned long EngineToColorRef(unsigned color);
unsigned ColorRefToEngine(unsigned long colorRef);

// Shows color in the picker (defaultText, when given, becomes the picker's
// automatic entry) and returns the value set in it.
unsigned long SetColor(CColourPickerXP* picker, unsigned color, const char* defaultText);
// A fresh picker in place of the page's button id, in the picker's first
// look; a page window made anew has new buttons, so each of its windows
// needs its own pickers. Without the button the picker stays unattached.
void AttachPicker(std::unique_ptr<CColourPickerXP>& picker, CWnd* page, UINT id);
// A device of 0 counts as 96 pixels per inch. Names of 32 or more
// characters are cut to the 31 the face-name field holds.
LOGFONT* FontInfoToLogFont(LOGFONT* result, HDC dc, const OvPlot::FontInfo& font);
void ToRectF(OvPlot::OvRectF* result, const RECT& rect);

}  // namespace glguiutilities
