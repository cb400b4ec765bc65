#pragma once
// The numbers the command-bar kit shares with its callers: control types,
// flags and button styles, bar positions, themes, the request records of
// the create-bar and create-control messages and the ids of the kit's own
// commands. They are kept as the callers pass them; the wx peers map the
// themes onto the few looks they have.
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CCmdTarget;
class CMenu;
class CWnd;
class CXTPCommandBar;
class CXTPCommandBars;
class CXTPControl;
class CXTPRibbonTab;

enum XTPControlType {
  xtpControlError = 0,
  xtpControlButton = 1,
  xtpControlPopup = 2,
  xtpControlButtonPopup = 3,
  xtpControlSplitButtonPopup = 4,
  xtpControlComboBox = 5,
  xtpControlEdit = 6,
  xtpControlCustom = 7,
  xtpControlLabel = 8,
  xtpControlCheckBox = 9,
  xtpControlGallery = 10,
  xtpControlRadioButton = 11,
};

// Control flags (combined).
enum XTPControlFlags {
  xtpFlagRightAlign = 1,
  xtpFlagSkipFocus = 2,
  xtpFlagLeftPopup = 4,
  xtpFlagManualUpdate = 8,  // the update pass leaves the control alone
  xtpFlagNoMovable = 16,
  xtpFlagControlStretched = 32,
};

enum XTPButtonStyle {
  xtpButtonAutomatic = 0,
  xtpButtonCaption = 1,
  xtpButtonIcon = 2,
  xtpButtonIconAndCaption = 3,
  xtpButtonIconAndCaptionBelow = 4,
  xtpButtonCaptionAndDescription = 5,
};

enum XTPBarPosition {
  xtpBarTop = 0,
  xtpBarBottom = 1,
  xtpBarLeft = 2,
  xtpBarRight = 3,
  xtpBarFloating = 4,
  xtpBarPopup = 5,
  xtpBarListBox = 6,
  xtpBarNone = 7,
};

enum XTPBarType { xtpBarTypeNormal = 0, xtpBarTypeMenuBar = 1, xtpBarTypePopup = 2, xtpBarTypeRibbon = 3 };

// EnableDocking flags of a bar.
constexpr DWORD xtpFlagAlignTop = 1;
constexpr DWORD xtpFlagAlignBottom = 2;
constexpr DWORD xtpFlagAlignLeft = 4;
constexpr DWORD xtpFlagAlignRight = 8;
constexpr DWORD xtpFlagAlignAny = 15;
constexpr DWORD xtpFlagFloating = 16;
constexpr DWORD xtpFlagHideWrap = 32;
constexpr DWORD xtpFlagStretched = 64;

// The paint themes 0-6; numbers outside the range count as 0.
enum XTPPaintTheme {
  xtpThemeOffice2000 = 0,
  xtpThemeOfficeXP = 1,
  xtpThemeOffice2003 = 2,
  xtpThemeNativeWinXP = 3,
  xtpThemeWhidbey = 4,
  xtpThemeOffice2007 = 5,
  xtpThemeRibbon = 6,
};

enum XTPKeyboardCuesShow { xtpKeyboardCuesShowAlways = 0, xtpKeyboardCuesShowNever = 1, xtpKeyboardCuesShowWindowsDefault = 2 };

// Context-tab colours of the ribbon (the frame keeps 3, green).
enum XTPRibbonTabContextColor {
  xtpRibbonTabContextColorNone = 0,
  xtpRibbonTabContextColorBlue = 1,
  xtpRibbonTabContextColorYellow = 2,
  xtpRibbonTabContextColorGreen = 3,
  xtpRibbonTabContextColorRed = 4,
  xtpRibbonTabContextColorPurple = 5,
  xtpRibbonTabContextColorCyan = 6,
  xtpRibbonTabContextColorOrange = 7,
};

// Messages the kit sends to the frame that holds the command bars.
// wParam 0, lParam the request record; a nonzero answer means handled.
constexpr UINT WM_XTP_CREATECOMMANDBAR = 10329;
constexpr UINT WM_XTP_CREATECONTROL = 10330;
// Sent to the site before a popup opens (lParam the popup bar): the
// owner initialises the popup's controls.
constexpr UINT WM_XTP_INITCOMMANDSPOPUP = 10331;
// Sent to the site after a reset from the customisation sheet (lParam the
// bar that was reset, 0 for all).
constexpr UINT WM_XTP_CUSTOMIZATION_RESETTOOLBAR = 10332;
// WM_NOTIFY code of controls: a control was executed (the gallery's click).
constexpr UINT XTP_FN_CLICK = 100;
// Idle: the frame's command bars run their update pass (wParam as
// WM_IDLEUPDATECMDUI).
constexpr UINT XTP_ID_RIBBONCONTROLTAB = 9604;
constexpr UINT XTP_ID_RIBBONCUSTOMIZE = 9606;
constexpr UINT XTP_ID_RIBBONCUSTOMIZE_QUICKACCESS = 9607;
constexpr UINT XTP_IDS_AUTOMATIC = 9948;
constexpr UINT XTP_IDS_MORE_COLORS = 9949;
constexpr UINT XTP_ID_CUSTOMIZE = 35001;

// XTP_COMMANDBARS_CREATEBAR: the bar the kit made (a tear-off or a bar
// from a resource), the flags, and room for the caller's own bar.
struct XTP_COMMANDBARS_CREATEBAR {
  CXTPCommandBar* pCommandBar = nullptr;
  BOOL bTearOffBar = FALSE;
  BOOL bPopup = FALSE;
  BOOL bExpandBar = FALSE;
  BOOL bCustomBar = FALSE;
  UINT nID = 0;
  LPCTSTR lpcstrCaption = nullptr;
};

// XTP_COMMANDBARS_CREATECONTROL: the command id and the bar being built;
// the handler puts its control into pControl or changes controlType.
struct XTP_COMMANDBARS_CREATECONTROL {
  UINT nID = 0;
  CXTPControl* pControl = nullptr;
  BOOL bToolBar = FALSE;
  CMenu* pMenu = nullptr;
  int nIndex = 0;
  CString strCaption;
  XTPControlType controlType = xtpControlButton;
  CXTPCommandBar* pCommandBar = nullptr;
  BOOL bExpandBar = FALSE;
};

// WM_NOTIFY of a control (XTP_FN_CLICK): the control.
struct NMXTPCONTROL {
  NMHDR hdr;
  CXTPControl* pControl;
};

// WM_NOTIFY of the ribbon's tab row (id XTP_ID_RIBBONCONTROLTAB):
// TCN_SELCHANGING (pending; a nonzero answer keeps the old tab) and
// TCN_SELCHANGE.
struct NMXTPTABCHANGE {
  NMHDR hdr;
  CXTPRibbonTab* pTab;
};
