#pragma once
// Command bars: tool bars, popup bars (menus, drop-downs of controls,
// context menus), popup tool bars and the mini tool bar. A bar is a child
// window of its site (the frame that holds the command bars) with a
// control list; popup bars have no window until they are tracked. The
// headless look is one flat style; the driver reaches the controls through
// ui::ItemHost.
#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/commandbars/XTPCommandBarsDefs.h"
#include "platform/window/CWnd.h"
#include "platform/window/ItemHost.h"

class CXTPControls;
class CXTPControl;
class CXTPControlPopup;

class CXTPCommandBar : public CWnd, public ui::ItemHost {
  DECLARE_DYNCREATE(CXTPCommandBar)

public:
  CXTPCommandBar();
  ~CXTPCommandBar() override;

  // Reference counts (popup bars are shared by the controls that open them).
  void InternalAddRef() { ++m_refs; }
  void InternalRelease();

  CXTPControls* GetControls() const { return m_controls; }
  CXTPCommandBars* GetCommandBars() const { return m_commandBars; }
  void SetCommandBars(CXTPCommandBars* bars) { m_commandBars = bars; }
  // The frame the commands go to: the command bars' site, else the owner.
  CWnd* GetSite() const;
  UINT GetBarID() const { return m_barId; }
  void SetBarID(UINT id) { m_barId = id; }
  const CString& GetTitle() const { return m_title; }
  void SetTitle(LPCTSTR title) { m_title = title; }
  XTPBarPosition GetPosition() const { return m_position; }
  void SetPosition(XTPBarPosition position) { m_position = position; }
  virtual XTPBarType GetType() const { return xtpBarTypeNormal; }
  int GetWidth() const { return m_barWidth; }
  void SetWidth(int width) { m_barWidth = width; }
  CSize GetIconSize() const { return m_iconSize; }
  void SetIconSize(CSize size) { m_iconSize = size; }
  void EnableDocking(DWORD flags) { m_dockingFlags = flags; }
  DWORD GetDockingFlags() const { return m_dockingFlags; }
  void EnableCustomization(BOOL enable = TRUE) { m_customizable = enable; }
  BOOL IsCustomizable() const { return m_customizable; }
  void ShowGripper(BOOL show) { m_gripper = show; }
  BOOL IsGripperVisible() const { return m_gripper; }
  BOOL IsVisible() const { return m_shown; }
  virtual void SetVisible(BOOL visible);
  // Owner of popups: gets WM_NOTIFY of the controls (null: the site).
  void SetOwnerWindow(CWnd* owner) { m_ownerWindow = owner; }
  CWnd* GetOwnerWindow() const { return m_ownerWindow; }

  // Fills the bar from menu: items as buttons (separators start groups),
  // sub-menus as popups, every item through the create-control request.
  BOOL LoadMenu(CMenu* menu);

  // The update pass: every control without xtpFlagManualUpdate gets the
  // update handlers of the site; with disableIfNoHandler a control whose
  // command nobody handles is disabled.
  virtual void OnUpdateCmdUI(BOOL disableIfNoHandler = TRUE);
  // The bar's controls in update order (a ribbon adds its tabs' groups).
  virtual std::vector<CXTPControl*> GetUpdatedControls() const;

  // ui::ItemHost.
  std::vector<std::string> DescribeItems() const override;
  bool PressItem(UINT id) override;
  bool OpenItem(UINT id) override;
  bool ChooseItem(UINT id, int index) override;
  bool SelectItem(UINT) override { return false; }
  // The visible, enabled control of id a user can reach on the bar (null:
  // none).
  virtual CXTPControl* FindReachable(UINT id) const;

  // A copy of this bar (same class, state and cloned controls).
  virtual CXTPCommandBar* Clone();
  void Copy(CXTPCommandBar* from);

protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawDefault(CDC& dc) override;
  // Lists one control with indent.
  static void DescribeControl(const CXTPControl* control, const std::string& indent, std::vector<std::string>& out);

  CXTPControls* m_controls;
  CXTPCommandBars* m_commandBars = nullptr;
  CWnd* m_ownerWindow = nullptr;

private:
  int m_refs = 1;
  std::vector<std::string> m_lastShown;
  UINT m_barId = 0;
  CString m_title;
  XTPBarPosition m_position = xtpBarTop;
  int m_barWidth = 0;
  CSize m_iconSize = CSize(16, 16);
  DWORD m_dockingFlags = xtpFlagAlignAny | xtpFlagFloating;
  BOOL m_customizable = TRUE;
  BOOL m_gripper = TRUE;
  BOOL m_shown = TRUE;
};

class CXTPToolBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPToolBar)

public:
  // Creates the bar's window on the site, docked at the top.
  BOOL CreateToolBar(DWORD style, CWnd* parent, UINT id);
  // The buttons of the toolbar resource (RT_TOOLBAR) id, each through the
  // create-control request; the bar id becomes id.
  BOOL LoadToolBar(UINT id);
};

class CXTPPopupBar;
// What shows tool-bar-shaped popups (popup tool bars, the mini tool bar,
// popups that hold a gallery) on a screen: true when it showed the popup, with the command chosen (0:
// dismissed); installed by the screen backend. Without one, or when it
// declines (no screen), they are tracked as menu models.
typedef bool (*XTPPopupToolBarTracker)(CXTPPopupBar& popup, int x, int y, UINT flags, CWnd* owner, UINT& chosen);
XTPPopupToolBarTracker XTPSetPopupToolBarTracker(XTPPopupToolBarTracker tracker);
// What runs the loop of a popup that is a window of its own while it is
// tracked: returns when the tracking has ended or the loop gave up. Without
// one the context's modal runner runs it (a nested loop on screen that ends
// when the popup hides; headless it returns at once, closing the popup
// without a choice). Tests install one to act on the open popup.
typedef std::function<void(CXTPPopupBar& popup)> XTPPopupWindowTracker;
XTPPopupWindowTracker XTPSetPopupWindowTracker(XTPPopupWindowTracker tracker);

// A menu-like popup: no window of its own until tracked.
class CXTPPopupBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPPopupBar)

public:
  static CXTPPopupBar* CreatePopupBar(CXTPCommandBars* bars);
  XTPBarType GetType() const override { return xtpBarTypePopup; }
  // A tear-off popup: its caption, the tear-off bar's id and width.
  void SetTearOffPopup(LPCTSTR caption, UINT id, int width = 400);
  BOOL IsTearOffPopup() const { return m_tearOff; }
  UINT GetTearOffId() const { return m_tearOffId; }
  const CString& GetTearOffCaption() const { return m_tearOffCaption; }
  // Tears the popup off: a floating toolbar of its controls, offered to the
  // site through WM_XTP_CREATECOMMANDBAR (bTearOffBar) first.
  CXTPToolBar* TearOff();
  void SetDefaultItem(UINT id) { m_defaultItem = id; }
  // Opens the popup at (x, y) for tracking: WM_XTP_INITCOMMANDSPOPUP to the
  // site, the update pass, then the kit's tracking. Returns the chosen
  // command (0: none). Without TPM_RETURNCMD the chosen control executes.
  virtual UINT Popup(int x, int y, UINT flags = 0, CWnd* owner = nullptr);
  // What the popup's tracking shows and answers: the controls as a menu
  // model (CMenu::TrackPopupMenu, the window layer's popup handler).
  virtual UINT Track(int x, int y, UINT flags, CWnd* owner);

  // Popups that are windows of their own (a filter field over a list, say)
  // answer TRUE: tracking then opens the window (the opening operation
  // below), runs the popup window tracker until the tracking mode goes off
  // and answers what EndTracking gave (0: closed without a choice).
  virtual BOOL IsWindowedPopup() const { return FALSE; }
  // Tracking on or off; FALSE when the popup already is in that mode.
  // Going off hides the popup's window, which ends its loop.
  virtual BOOL SetTrackingMode(int mode, BOOL selectFirst = FALSE, BOOL keyboard = FALSE);
  BOOL IsTrackingMode() const { return m_tracking; }
  // The opening operation of a windowed popup: tracking on, placed at the
  // tracking point with its present size, shown. FALSE without a window.
  virtual BOOL Popup(CXTPControlPopup* controlPopup, BOOL selectFirst = FALSE);
  // Places the window at the tracking point with size.
  void UpdateLocation(CSize size);
  CPoint GetTrackingPoint() const { return m_trackPoint; }
  UINT GetTrackingFlags() const { return m_trackFlags; }
  // True while a tracking that returns the command runs.
  BOOL IsTrackingForResult() const;
  // Ends the tracking with result as the chosen command.
  void EndTracking(UINT result);
  // The control that opened the popup (null: opened on its own).
  CXTPControlPopup* GetControlPopup() const { return m_controlPopup; }
  void SetControlPopup(CXTPControlPopup* control) { m_controlPopup = control; }
  // Keys while tracked: Escape closes the popup without a choice. TRUE
  // when the key was taken.
  virtual BOOL OnHookKeyDown(UINT key, LPARAM keyData);
  // The popup tracked last that still tracks (the innermost of nested
  // ones), or null: the frame hands it the keys first.
  static CXTPPopupBar* GetTrackedPopup();

private:
  UINT TrackWindow(int x, int y, UINT flags, CWnd* owner);

  BOOL m_tracking = FALSE;
  CPoint m_trackPoint;
  UINT m_trackFlags = 0;
  UINT m_trackResult = 0;
  CXTPControlPopup* m_controlPopup = nullptr;
  BOOL m_tearOff = FALSE;
  UINT m_tearOffId = 0;
  int m_tearOffWidth = 0;
  CString m_tearOffCaption;
  UINT m_defaultItem = 0;
};

// A popup whose controls are laid out as a tool bar (the colour popup).
class CXTPPopupToolBar : public CXTPPopupBar {
  DECLARE_DYNCREATE(CXTPPopupToolBar)

public:
  static CXTPPopupToolBar* CreatePopupToolBar(CXTPCommandBars* bars);
};

// The small tool bar shown over a context menu (plots and lists): a popup
// tool bar with a bar id and a width, registered among the context menus.
class CXTPMiniToolBar : public CXTPPopupToolBar {
  DECLARE_DYNCREATE(CXTPMiniToolBar)

public:
  static CXTPMiniToolBar* CreateMiniToolBar(LPCTSTR title, CXTPCommandBars* bars, UINT id = 0);
  // Shows the mini bar with the popup menu under it and tracks the menu;
  // returns what the menu's tracking returns.
  BOOL TrackMiniBar(UINT flags, int x, int y);
  // Shows the mini bar over popup and tracks both as one: the mini bar's
  // controls first, then the popup's. Returns as CXTPPopupBar::Popup.
  UINT TrackPopupMenu(CXTPPopupBar* popup, UINT flags, int x, int y);
  UINT Track(int x, int y, UINT flags, CWnd* owner) override;
};
