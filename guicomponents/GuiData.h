#pragma once
// The process-wide table of system colours and metrics the library's
// controls and the kit's flat controls and menus draw with.
#include "platform/window/WinDefs.h"

struct GUI_AUX_DATA {
  GUI_AUX_DATA();
  virtual ~GUI_AUX_DATA();
  GUI_AUX_DATA(const GUI_AUX_DATA&) = default;
  GUI_AUX_DATA& operator=(const GUI_AUX_DATA&) = default;

  void UpdateSysColors();
  void UpdateSysMetrics();
  void LoadSysCursors() {}
  void LoadSysIcons() {}
  void LoadSysFonts() {}
  void FreeSysCursors() {}
  void FreeSysIcons() {}
  void FreeSysFonts() {}

  COLORREF clrBtnFace, clrBtnShadow, clr3DDkShadow, clrBtnHilite, clr3DLight, clrBtnText, clrGrayText,
      clrHighlight, clrHighlightText, clrMenu, clrMenuText, clrWindow, clrWindowFrame, clrWindowText,
      clrActiveCaption;
  int cxSmIcon, cySmIcon, cxSize, cySize, cxHThumb, cyVThumb, cxVScroll;
};

extern GUI_AUX_DATA guiData;
