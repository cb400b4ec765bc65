/*
 * Fills the one process-wide table of system colours and metrics, so that drawing code reads plain
 * fields instead of asking the system each time. The global object fills itself in its
 * constructor, and the values then stay as they are until an update method runs again: a change of
 * the system colours shows only after UpdateSysColors.
 */
#include "guicomponents/GuiData.h"

#include "guicomponents/GuiWinDefs.h"
#include "platform/window/SystemServices.h"

namespace {
constexpr int kSmCxSmIcon = 49, kSmCySmIcon = 50, kSmCxSize = 30, kSmCySize = 31, kSmCxHThumb = 10,
              kSmCyVThumb = 9;
}  // namespace

// Filled during static initialisation, whose order between source files is not fixed, so a
// constructor of another global must not rely on these values.
GUI_AUX_DATA guiData;

GUI_AUX_DATA::GUI_AUX_DATA() {
  UpdateSysColors();
  UpdateSysMetrics();
}

GUI_AUX_DATA::~GUI_AUX_DATA() = default;

void GUI_AUX_DATA::UpdateSysColors() {
  clrBtnFace = GetSysColor(COLOR_BTNFACE);
  clrBtnShadow = GetSysColor(COLOR_BTNSHADOW);
  clr3DDkShadow = GetSysColor(COLOR_3DDKSHADOW);
  clrBtnHilite = GetSysColor(COLOR_BTNHIGHLIGHT);
  clr3DLight = GetSysColor(COLOR_3DLIGHT);
  clrBtnText = GetSysColor(COLOR_BTNTEXT);
  clrGrayText = GetSysColor(COLOR_GRAYTEXT);
  clrHighlight = GetSysColor(COLOR_HIGHLIGHT);
  clrHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  clrMenu = GetSysColor(guiwin::kColorMenu);
  clrMenuText = GetSysColor(guiwin::kColorMenuText);
  clrWindow = GetSysColor(COLOR_WINDOW);
  clrWindowFrame = GetSysColor(COLOR_WINDOWFRAME);
  clrWindowText = GetSysColor(COLOR_WINDOWTEXT);
  clrActiveCaption = GetSysColor(guiwin::kColorActiveCaption);
}

void GUI_AUX_DATA::UpdateSysMetrics() {
  cxSmIcon = GetSystemMetrics(kSmCxSmIcon);
  cySmIcon = GetSystemMetrics(kSmCySmIcon);
  cxSize = GetSystemMetrics(kSmCxSize);
  cySize = GetSystemMetrics(kSmCySize);
  cxHThumb = GetSystemMetrics(kSmCxHThumb);
  cyVThumb = GetSystemMetrics(kSmCyVThumb);
  cxVScroll = GetSystemMetrics(SM_CXVSCROLL);
}
