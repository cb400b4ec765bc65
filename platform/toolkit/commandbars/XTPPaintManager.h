#pragma once
// The command bars' look: the theme number (0-6, kept as given), its
// fonts and a few colours. The headless look is one flat style for every
// theme; the wx peers map the themes onto the looks they have.
#include <memory>

#include "platform/toolkit/commandbars/XTPCommandBarsDefs.h"

class CFont;

// Turns one colour into a lighter one: each channel moves toward 255 by
// scale thousandths of what it lacks (rounded to the nearest; scale below
// 0 darkens toward 0, results stay within 0-255).
class CXTPDrawHelpers {
public:
  static COLORREF LightenColor(long scale, COLORREF colour);
};


class CXTPPaintManager {
public:
  CXTPPaintManager();
  virtual ~CXTPPaintManager();
  // A manager of theme (a number outside 0-6 gives theme 0).
  static CXTPPaintManager* CreateTheme(XTPPaintTheme theme);
  XTPPaintTheme GetCurrentTheme() const { return m_theme; }
  // A number outside 0-6 gives theme 0.
  void SetTheme(XTPPaintTheme theme);
  // The regular and the bold font of bars, menus and tips.
  CFont* GetRegularFont();
  CFont* GetRegularBoldFont();
  CFont* GetIconFont() { return GetRegularFont(); }
  // Colours by index (the kit's colour table: 43 the menu border); a
  // lighter tint of the theme's face colour for the rest.
  virtual COLORREF GetXtremeColor(UINT index) const;
  virtual void RefreshMetrics() {}
  // The width of a popup bar's gripper column (the icon column).
  virtual int GetPopupBarGripperWidth() const { return 24; }
  static COLORREF LightenColor(long scale, COLORREF colour);
  // The few looks of the screen peers: 0 classic, 1 flat, 2 ribbon.
  int GetPeerLook() const;

private:
  XTPPaintTheme m_theme = xtpThemeOffice2000;
  std::unique_ptr<CFont> m_regular, m_bold;
};
