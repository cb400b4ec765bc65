/*
 * Supplies the fonts, tints and look number that go with a theme. SetTheme settles the theme,
 * which the colour and look queries then read; the fonts do not depend on it, are made on first
 * request and stay owned by the manager.
 */
#include "platform/toolkit/commandbars/XTPPaintManager.h"

#include <algorithm>

#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {
// (255 - c) * scale / 1000 rounded half away from zero, added to c.
int LightenChannel(int c, long scale) {
  // Positive scales work on the distance to 255, negative ones on the distance to 0. Channel 100
  // at 300 gives 46.5, rounded to 47, so 147; at -300 it gives 70.
  const long room = scale >= 0 ? 255 - c : c;
  const long product = room * scale;
  const long step = product >= 0 ? (product + 500) / 1000 : -((-product + 500) / 1000);
  return std::clamp(static_cast<int>(c + step), 0, 255);
}
}  // namespace

COLORREF CXTPDrawHelpers::LightenColor(long scale, COLORREF colour) {
  return RGB(LightenChannel(GetRValue(colour), scale), LightenChannel(GetGValue(colour), scale),
             LightenChannel(GetBValue(colour), scale));
}

CXTPPaintManager::CXTPPaintManager() = default;
CXTPPaintManager::~CXTPPaintManager() = default;

// The caller owns the returned manager.
CXTPPaintManager* CXTPPaintManager::CreateTheme(XTPPaintTheme theme) {
  auto* manager = new CXTPPaintManager;
  manager->SetTheme(theme);
  return manager;
}

void CXTPPaintManager::SetTheme(XTPPaintTheme theme) {
  m_theme = theme >= xtpThemeOffice2000 && theme <= xtpThemeRibbon ? theme : xtpThemeOffice2000;
  RefreshMetrics();
}

CFont* CXTPPaintManager::GetRegularFont() {
  if (!m_regular) {
    m_regular = std::make_unique<CFont>();
    m_regular->CreatePointFont(80, "Liberation Sans");
  }
  return m_regular.get();
}

CFont* CXTPPaintManager::GetRegularBoldFont() {
  if (!m_bold) {
    LOGFONT lf{};
    GetRegularFont()->GetLogFont(&lf);
    // Starting from the regular font's description keeps face and size the same; only the weight
    // differs.
    lf.lfWeight = FW_BOLD;
    m_bold = std::make_unique<CFont>();
    m_bold->CreateFontIndirect(&lf);
  }
  return m_bold.get();
}

COLORREF CXTPPaintManager::GetXtremeColor(UINT index) const {
  if (index == 43) return GetSysColor(COLOR_BTNSHADOW);  // the menu border
  // Themes numbered from xtpThemeOffice2007 up get the stronger tint, 30 percent of the way to
  // white instead of 10.
  return LightenColor(m_theme >= xtpThemeOffice2007 ? 300 : 100, GetSysColor(COLOR_BTNFACE));
}

COLORREF CXTPPaintManager::LightenColor(long scale, COLORREF colour) { return CXTPDrawHelpers::LightenColor(scale, colour); }

int CXTPPaintManager::GetPeerLook() const {
  switch (m_theme) {
    case xtpThemeOffice2000:
    case xtpThemeNativeWinXP:
      return 0;
    case xtpThemeOffice2007:
    case xtpThemeRibbon:
      return 2;
    default:
      return 1;
  }
}
