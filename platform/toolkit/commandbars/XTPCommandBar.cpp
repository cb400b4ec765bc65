/*
 * Keeps the control lists of tool bars and popups, refreshes their state through the site's
 * command handlers and tracks popups until a command is chosen. A popup is opened in a fixed
 * order: the site is told, the update pass runs, then tracking starts. Tracking runs the popup's
 * own window, an installed tool bar tracker or a menu built from the controls. Unless the caller
 * asked for the command itself, the choice is then executed by its control or sent to the site.
 */
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPControlColor.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"

// Clone creates its copy through this class information; a derived bar without an entry of its own
// would be cloned as its nearest base that has one.
IMPLEMENT_DYNCREATE(CXTPCommandBar, CWnd)
IMPLEMENT_DYNCREATE(CXTPToolBar, CXTPCommandBar)
IMPLEMENT_DYNCREATE(CXTPPopupBar, CXTPCommandBar)
IMPLEMENT_DYNCREATE(CXTPPopupToolBar, CXTPPopupBar)
IMPLEMENT_DYNCREATE(CXTPMiniToolBar, CXTPPopupToolBar)

CXTPCommandBar::CXTPCommandBar() : m_controls(new CXTPControls(this)) {}

CXTPCommandBar::~CXTPCommandBar() {
  delete m_controls;
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CXTPCommandBar::InternalRelease() {
  // The count starts at 1 for the creator, so a bar nobody else holds dies with the creator's
  // single release. Nothing may touch the bar after a release that could be the last.
  if (--m_refs == 0) delete this;
}

CWnd* CXTPCommandBar::GetSite() const {
  if (m_commandBars != nullptr && m_commandBars->GetSite() != nullptr) return m_commandBars->GetSite();
  // A popup with neither command bars nor a window has no site, so callers must be ready for null.
  return GetSafeHwnd() != nullptr ? GetOwner() : nullptr;
}

void CXTPCommandBar::SetVisible(BOOL visible) {
  // The flag is kept even without a window, and the idle update pass reads it to leave hidden bars
  // out.
  m_shown = visible;
  if (GetSafeHwnd() != nullptr) ShowWindow(visible ? SW_SHOWNA : SW_HIDE);
  if (auto* frame = dynamic_cast<CFrameWnd*>(GetSite()); frame != nullptr && GetSafeHwnd() != nullptr)
    frame->RecalcLayout();
}

BOOL CXTPCommandBar::LoadMenu(CMenu* menu) {
  if (menu == nullptr) return FALSE;
  bool group = false;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    const UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      // A separator is only remembered and marks the next item as the start of a group. Several in
      // a row therefore count as one, and one at the end of the menu has no effect.
      group = true;
      continue;
    }
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    CXTPControl* control = nullptr;
    if (CMenu* sub = menu->GetSubMenu(i)) {
      control = m_controls->Add(xtpControlPopup, 0, text);
      if (auto* popup = dynamic_cast<CXTPControlPopup*>(control)) popup->SetCommandBar(sub);
    } else {
      control = m_controls->Add(xtpControlButton, static_cast<int>(menu->GetMenuItemID(i)), text);
    }
    if (control != nullptr && group) control->SetBeginGroup(TRUE);
    group = false;
  }
  return TRUE;
}

std::vector<CXTPControl*> CXTPCommandBar::GetUpdatedControls() const {
  std::vector<CXTPControl*> controls;
  for (int i = 0; i < m_controls->GetCount(); ++i) controls.push_back(m_controls->GetAt(i));
  return controls;
}

void CXTPCommandBar::OnUpdateCmdUI(BOOL disableIfNoHandler) {
  CWnd* site = GetSite();
  if (site == nullptr) return;
  std::vector<CXTPControl*> controls = GetUpdatedControls();
  // A handler may remove controls (or rebuild the bar) while the pass runs:
  // each control stays alive until the pass is over.
  for (CXTPControl* c : controls) c->InternalAddRef();
  // The bar holds itself as well, since a handler may release the last outside reference during
  // the pass.
  InternalAddRef();
  for (CXTPControl* c : controls) {
    if ((c->GetFlags() & xtpFlagManualUpdate) || c->GetControls() == nullptr) continue;
    CXTPControlCmdUI state(*c);
    // An update handler that only checks its control (the active plot tool)
    // leaves the enabling to the command's handler, as one without an update
    // handler does: a control disabled while no window took its command
    // comes back with the window that does.
    site->OnCmdMsg(state.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    // The second question, whether the command has a handler, is put only when the update handler
    // did not set the enabled state itself and the control has a positive id.
    if (!disableIfNoHandler || state.m_bEnableChanged || c->GetID() <= 0) continue;
    // Drop-downs and labels do nothing of their own: only commands are
    // disabled for want of a handler.
    const XTPControlType type = c->GetType();
    if (type == xtpControlPopup || type == xtpControlButtonPopup || type == xtpControlLabel) continue;
    AFX_CMDHANDLERINFO info;
    // With a handler info passed, OnCmdMsg only reports whether a handler exists and does not run
    // the command. The control is enabled or disabled by that answer.
    c->SetEnabled(site->OnCmdMsg(state.m_nID, static_cast<int>(CN_COMMAND), &state, &info));
  }
  for (CXTPControl* c : controls) c->InternalRelease();
  // What the pass changed reaches the screen's widget as one repaint.
  if (GetSafeHwnd() != nullptr) {
    // The described lines are compared with those of the last pass, so an idle pass that changes
    // nothing causes no repaint.
    std::vector<std::string> shown = DescribeItems();
    if (shown != m_lastShown) {
      m_lastShown = std::move(shown);
      Invalidate();
    }
  }
  // This may delete the bar, so it has to stay the last statement.
  InternalRelease();
}

LRESULT CXTPCommandBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IDLEUPDATECMDUI) {
    if (!IsVisible()) return 0;
    auto* frame = dynamic_cast<CFrameWnd*>(GetSite());
    // Both sides must agree before controls are disabled for want of a handler: a nonzero wParam
    // has no effect when the frame has m_bAutoMenuEnable off. Without a frame wParam alone
    // decides.
    OnUpdateCmdUI(wParam != 0 && (frame == nullptr || frame->m_bAutoMenuEnable));
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CXTPCommandBar::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  dc.SetBkMode(TRANSPARENT);
  int x = client.left + 4;
  for (int i = 0; i < m_controls->GetCount(); ++i) {
    const CXTPControl* c = m_controls->GetAt(i);
    if (!c->IsVisible()) continue;
    dc.SetTextColor(c->GetEnabled() ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    CRect r(x, client.top, client.right, client.bottom);
    // This call only measures: it shrinks r to the text. The full height is then restored so that
    // the drawing call centres the caption in the bar. A caption 40 pixels wide at x = 4 ends at
    // 44, and the next one starts at 56.
    dc.DrawText(c->GetCaption(), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_CALCRECT);
    r.top = client.top;
    r.bottom = client.bottom;
    dc.DrawText(c->GetCaption(), &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    x = r.right + 12;
  }
}

void CXTPCommandBar::DescribeControl(const CXTPControl* control, const std::string& indent, std::vector<std::string>& out) {
  if (control == nullptr || !control->IsVisible()) return;
  out.push_back(indent + control->Describe());
}

std::vector<std::string> CXTPCommandBar::DescribeItems() const {
  std::vector<std::string> out;
  for (int i = 0; i < m_controls->GetCount(); ++i) DescribeControl(m_controls->GetAt(i), "", out);
  return out;
}

CXTPControl* CXTPCommandBar::FindReachable(UINT id) const {
  CXTPControl* c = m_controls->FindControl(xtpControlError, static_cast<int>(id), TRUE, FALSE);
  // A disabled control counts as not found, so pressing, opening and choosing all refuse it.
  return c != nullptr && c->GetEnabled() ? c : nullptr;
}

bool CXTPCommandBar::PressItem(UINT id) {
  CXTPControl* c = FindReachable(id);
  if (c == nullptr) return false;
  c->OnClick();
  return true;
}

bool CXTPCommandBar::OpenItem(UINT id) {
  // The cast gives null both for a missing or disabled control and for one that is no popup, so
  // one test covers them all.
  auto* popup = dynamic_cast<CXTPControlPopup*>(FindReachable(id));
  if (popup == nullptr || popup->GetCommandBar() == nullptr) return false;
  popup->OpenPopup();
  return true;
}

bool CXTPCommandBar::ChooseItem(UINT id, int index) {
  CXTPControl* c = FindReachable(id);
  return c != nullptr && c->ChooseEntry(index);
}

CXTPCommandBar* CXTPCommandBar::Clone() {
  CCmdTarget* made = GetRuntimeClass()->CreateObject();
  auto* copy = dynamic_cast<CXTPCommandBar*>(made);
  // When the runtime class yields no command bar, the copy becomes a plain popup bar. Either way
  // the caller owns the single reference the copy starts with.
  if (copy == nullptr) {
    delete made;
    copy = new CXTPPopupBar;
  }
  copy->Copy(this);
  return copy;
}

void CXTPCommandBar::Copy(CXTPCommandBar* from) {
  // Copying a bar onto itself has to stop here, because the list is emptied before the source's
  // controls are read.
  if (from == nullptr || from == this) return;
  m_commandBars = from->m_commandBars;
  m_ownerWindow = from->m_ownerWindow;
  m_barId = from->m_barId;
  m_title = from->m_title;
  m_position = from->m_position;
  m_barWidth = from->m_barWidth;
  m_iconSize = from->m_iconSize;
  m_dockingFlags = from->m_dockingFlags;
  m_customizable = from->m_customizable;
  m_gripper = from->m_gripper;
  m_controls->RemoveAll();
  for (int i = 0; i < from->m_controls->GetCount(); ++i) m_controls->AddClone(from->m_controls->GetAt(i), -1, TRUE);
}

// ---- tool bars ----

BOOL CXTPToolBar::CreateToolBar(DWORD style, CWnd* parent, UINT id) {
  if (parent == nullptr || parent->GetSafeHwnd() == nullptr) return FALSE;
  return CreateEx(0, "OvCommandBar", GetTitle(), WS_CHILD | style, CRect(0, 0, 0, 0), parent, id);
}

BOOL CXTPToolBar::LoadToolBar(UINT id) {
  OvToolBarLayout layout;
  if (!OvLoadToolBarResource(MAKEINTRESOURCE(id), layout)) return FALSE;
  SetBarID(id);
  bool group = false;
  for (UINT command : layout.commands) {
    // A command of 0 is a separator: the commands 101, 0, 102 give two buttons, the second of
    // which begins a group.
    if (command == 0) {
      group = true;
      continue;
    }
    CXTPControl* c = m_controls->Add(xtpControlButton, static_cast<int>(command));
    if (c != nullptr && group) c->SetBeginGroup(TRUE);
    group = false;
  }
  if (m_commandBars != nullptr) m_commandBars->GetImageManager()->SetIcons(id);
  // This comes after the loop, when the list holds the resource's buttons.
  m_controls->CreateOriginalControls();
  return TRUE;
}

// ---- popups ----

CXTPPopupBar* CXTPPopupBar::CreatePopupBar(CXTPCommandBars* bars) {
  auto* popup = new CXTPPopupBar;
  popup->SetCommandBars(bars);
  popup->SetPosition(xtpBarPopup);
  return popup;
}

void CXTPPopupBar::SetTearOffPopup(LPCTSTR caption, UINT id, int width) {
  m_tearOff = TRUE;
  m_tearOffCaption = caption != nullptr ? caption : "";
  m_tearOffId = id;
  m_tearOffWidth = width;
}

CXTPToolBar* CXTPPopupBar::TearOff() {
  if (!m_tearOff || m_commandBars == nullptr) return nullptr;
  CXTPToolBar* bar = m_commandBars->Add(m_tearOffCaption, xtpBarFloating);
  if (bar == nullptr) return nullptr;
  bar->SetBarID(m_tearOffId);
  bar->SetWidth(m_tearOffWidth);
  // The popup keeps its own controls and the new bar gets clones. The bar is filled before the
  // notification below, so whoever receives it finds the controls in place.
  for (int i = 0; i < m_controls->GetCount(); ++i) bar->GetControls()->AddClone(m_controls->GetAt(i), -1, TRUE);
  XTP_COMMANDBARS_CREATEBAR request;
  request.pCommandBar = bar;
  request.bTearOffBar = TRUE;
  request.nID = m_tearOffId;
  request.lpcstrCaption = m_tearOffCaption;
  m_commandBars->NotifyCreateBar(request);
  return bar;
}

UINT CXTPPopupBar::Popup(int x, int y, UINT flags, CWnd* owner) {
  CWnd* site = GetSite();
  // The site is told first so that it can still change the controls; the update pass then sets the
  // state of what will really be shown.
  if (site != nullptr) site->SendMessage(WM_XTP_INITCOMMANDSPOPUP, 0, reinterpret_cast<LPARAM>(this));
  auto* frame = dynamic_cast<CFrameWnd*>(site);
  OnUpdateCmdUI(frame == nullptr || frame->m_bAutoMenuEnable);
  return Track(x, y, flags, owner);
}

namespace {
// The popup's controls as a menu model: hidden ones left out, a separator
// before each group, sub-popups as sub-menus (updated as they are built).
void BuildMenu(CXTPCommandBar& bar, CMenu& menu, std::vector<std::unique_ptr<CMenu>>& keep, int depth) {
  menu.CreatePopupMenu();
  CXTPControls* controls = bar.GetControls();
  bool first = true;
  for (int i = 0; i < controls->GetCount(); ++i) {
    CXTPControl* c = controls->GetAt(i);
    if (!c->IsVisible()) continue;
    // A separator goes only between visible items. If the controls before a group are all hidden,
    // the menu does not start with a line.
    if (c->GetBeginGroup() && !first) menu.AppendMenu(MF_SEPARATOR);
    first = false;
    UINT flags = MF_STRING;
    if (!c->GetEnabled()) flags |= MF_GRAYED;
    // Only a check state of exactly 1 gets a mark.
    if (c->GetChecked() == 1) flags |= MF_CHECKED;
    CXTPCommandBar* sub = c->GetCommandBar();
    const XTPControlType type = c->GetType();
    // The depth limit ends the recursion when popups contain each other; at depth 16 a popup is
    // added as a plain item.
    if (sub != nullptr && depth < 16 &&
        (type == xtpControlPopup || type == xtpControlButtonPopup || type == xtpControlSplitButtonPopup)) {
      // A sub-popup finds its site through the command bars, so it needs them before its update
      // pass can reach any handler.
      if (sub->GetCommandBars() == nullptr) sub->SetCommandBars(bar.GetCommandBars());
      sub->OnUpdateCmdUI(TRUE);
      keep.push_back(std::make_unique<CMenu>());
      // The nested call may make the vector grow, which moves its pointers but not the menus they
      // own. The plain pointer stays good, and keep must outlive the tracking of the menu.
      CMenu* subMenu = keep.back().get();
      BuildMenu(*sub, *subMenu, keep, depth + 1);
      menu.AppendMenu(flags | MF_POPUP, reinterpret_cast<UINT_PTR>(subMenu), c->GetCaption());
    } else {
      menu.AppendMenu(flags, static_cast<UINT_PTR>(c->GetID()), c->GetCaption());
    }
  }
}
}  // namespace

namespace {
XTPPopupToolBarTracker g_toolBarTracker = nullptr;
}  // namespace

XTPPopupToolBarTracker XTPSetPopupToolBarTracker(XTPPopupToolBarTracker tracker) {
  // The former tracker is handed back so that a caller can install its own for a while and then
  // restore it.
  XTPPopupToolBarTracker previous = g_toolBarTracker;
  g_toolBarTracker = tracker;
  return previous;
}

namespace {
XTPPopupWindowTracker g_windowTracker;
}  // namespace

XTPPopupWindowTracker XTPSetPopupWindowTracker(XTPPopupWindowTracker tracker) {
  XTPPopupWindowTracker previous = std::move(g_windowTracker);
  g_windowTracker = std::move(tracker);
  return previous;
}

namespace {
// The tracked popups by window, in the order they began tracking.
std::vector<HWND>& TrackedPopups() {
  static std::vector<HWND> popups;
  return popups;
}
}  // namespace

CXTPPopupBar* CXTPPopupBar::GetTrackedPopup() {
  // Windows are kept rather than pointers, so that a popup destroyed meanwhile is noticed by the
  // lookup instead of being used. Dead entries are dropped from the end until a popup that still
  // tracks is found.
  std::vector<HWND>& popups = TrackedPopups();
  while (!popups.empty()) {
    auto* popup = dynamic_cast<CXTPPopupBar*>(CWnd::FromHandle(popups.back()));
    if (popup != nullptr && popup->m_tracking) return popup;
    popups.pop_back();  // gone, or no longer tracking
  }
  return nullptr;
}

BOOL CXTPPopupBar::SetTrackingMode(int mode, BOOL, BOOL) {
  const BOOL on = mode != 0 ? TRUE : FALSE;
  if (on == m_tracking) return FALSE;
  m_tracking = on;
  std::vector<HWND>& popups = TrackedPopups();
  if (GetSafeHwnd() != nullptr) {
    // The window is removed before it is added again, so it is listed once at most and a popup
    // that starts tracking becomes the innermost.
    popups.erase(std::remove(popups.begin(), popups.end(), GetSafeHwnd()), popups.end());
    if (on) popups.push_back(GetSafeHwnd());
  }
  // The mode and the list are already up to date when the window hides, so code that runs because
  // of the hiding sees the tracking as ended.
  if (!on && GetSafeHwnd() != nullptr) ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CXTPPopupBar::Popup(CXTPControlPopup* controlPopup, BOOL selectFirst) {
  if (GetSafeHwnd() == nullptr) return FALSE;
  m_controlPopup = controlPopup;
  // The mode goes on before the window is shown, so the popup already counts as tracked when it
  // appears.
  SetTrackingMode(TRUE, selectFirst, FALSE);
  CRect r;
  GetWindowRect(&r);
  UpdateLocation(r.Size());
  ShowWindow(SW_SHOWNA);
  return TRUE;
}

void CXTPPopupBar::UpdateLocation(CSize size) {
  if (GetSafeHwnd() == nullptr) return;
  // The tracking point is on the screen; a window with an owner is placed
  // in the owner's coordinates.
  CPoint at = m_trackPoint;
  // With the parent's client area starting at (100, 50) on the screen, a tracking point of (500,
  // 300) becomes (400, 250).
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&at);
  SetWindowPos(nullptr, at.x, at.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CXTPPopupBar::IsTrackingForResult() const { return m_tracking && (m_trackFlags & TPM_RETURNCMD) != 0; }

void CXTPPopupBar::EndTracking(UINT result) {
  // The result is stored before the mode goes off, because going off hides the window and lets the
  // loop return to TrackWindow, which reads it.
  m_trackResult = result;
  SetTrackingMode(FALSE);
}

BOOL CXTPPopupBar::OnHookKeyDown(UINT key, LPARAM) {
  // Other keys, and Escape while nothing is tracked, are left to the caller.
  if (key != VK_ESCAPE || !m_tracking) return FALSE;
  EndTracking(0);
  return TRUE;
}

UINT CXTPPopupBar::TrackWindow(int x, int y, UINT flags, CWnd* owner) {
  m_trackPoint = CPoint(x, y);
  m_trackFlags = flags;
  // Zero stands until EndTracking gives a result, so a popup closed in another way counts as no
  // choice.
  m_trackResult = 0;
  // A tracking still running is ended first; otherwise switching the mode on would be refused as
  // no change and the popup would not move to the end of the list.
  if (m_tracking) SetTrackingMode(FALSE);
  // Opening can fail for want of a window, or the tracking may already have ended while the popup
  // opened; in both cases there is no loop to run.
  if (!Popup(static_cast<CXTPControlPopup*>(nullptr), FALSE) || !m_tracking) {
    SetTrackingMode(FALSE);
    return 0;
  }
  // The handle is taken before the loop, because the window may be destroyed in it. The lookup
  // afterwards then no longer leads to this popup, and the mode is left alone.
  const HWND self = m_hWnd;
  if (g_windowTracker) {
    g_windowTracker(*this);
  } else {
    ui::Context::Get().RunModal(*this);
  }
  // A loop that gave up leaves the popup closed without a choice.
  if (CWnd::FromHandle(self) == this && m_tracking) SetTrackingMode(FALSE);
  const UINT chosen = m_trackResult;
  // If 105 was chosen, a caller with TPM_RETURNCMD gets 105 and must act on it. Without the flag
  // 105 goes to the site as WM_COMMAND, and the answer is just TRUE.
  if (chosen == 0 || (flags & TPM_RETURNCMD)) return chosen;
  CWnd* site = GetSite();
  if (site != nullptr) site->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  (void)owner;
  return TRUE;
}

UINT CXTPPopupBar::Track(int x, int y, UINT flags, CWnd* owner) {
  if (IsWindowedPopup()) return TrackWindow(x, y, flags, owner);
  CWnd* site = GetSite();
  // The owner passed in comes first, then the popup's owner window, then the site.
  if (owner == nullptr) owner = m_ownerWindow != nullptr ? m_ownerWindow : site;
  UINT chosen = 0;
  // A gallery or a slider is no menu item: popups that hold one show as
  // windows too.
  bool shownAsBar = dynamic_cast<CXTPPopupToolBar*>(this) != nullptr;
  for (int i = 0; !shownAsBar && i < m_controls->GetCount(); ++i) {
    CXTPControl* c = m_controls->GetAt(i);
    // Only visible galleries and sliders count; a hidden one does not turn a menu into a bar.
    shownAsBar = c->IsVisible() && (dynamic_cast<CXTPControlGallery*>(c) != nullptr || dynamic_cast<CXTPControlSlider*>(c) != nullptr);
  }
  // The tracker is asked only for bar-shaped popups. When it declines, the same popup is tracked
  // as a menu, so chosen must come from one path or the other.
  if (g_toolBarTracker == nullptr || !shownAsBar || !g_toolBarTracker(*this, x, y, flags, owner, chosen)) {
    std::vector<std::unique_ptr<CMenu>> keep;
    CMenu menu;
    BuildMenu(*this, menu, keep, 0);
    // The command is requested as a return value whatever the caller's flags are, so that the
    // choice is carried out below and not by the menu as well. Of the caller's flags only
    // TPM_RIGHTBUTTON is passed on.
    chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | (flags & TPM_RIGHTBUTTON), x, y, owner));
  }
  if (chosen == 0 || (flags & TPM_RETURNCMD)) return chosen;
  // The control itself executes when the id is found in the popup; an id that belongs to no
  // control there goes to the site as a plain command.
  if (CXTPControl* c = m_controls->FindControl(xtpControlError, static_cast<int>(chosen), TRUE, TRUE)) {
    c->OnExecute();
  } else if (site != nullptr) {
    site->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  }
  return TRUE;
}

CXTPPopupToolBar* CXTPPopupToolBar::CreatePopupToolBar(CXTPCommandBars* bars) {
  auto* popup = new CXTPPopupToolBar;
  popup->SetCommandBars(bars);
  popup->SetPosition(xtpBarPopup);
  return popup;
}

CXTPMiniToolBar* CXTPMiniToolBar::CreateMiniToolBar(LPCTSTR title, CXTPCommandBars* bars, UINT id) {
  auto* bar = new CXTPMiniToolBar;
  bar->SetTitle(title);
  bar->SetCommandBars(bars);
  bar->SetBarID(id);
  bar->SetPosition(xtpBarPopup);
  return bar;
}

BOOL CXTPMiniToolBar::TrackMiniBar(UINT flags, int x, int y) { return Popup(x, y, flags, nullptr) != 0; }

UINT CXTPMiniToolBar::TrackPopupMenu(CXTPPopupBar* popup, UINT flags, int x, int y) {
  // Without a popup the mini bar is tracked alone.
  if (popup == nullptr) return Popup(x, y, flags, nullptr);
  // One menu model of both; the copies route as the originals do.
  CXTPPopupBar* both = CXTPPopupBar::CreatePopupBar(GetCommandBars() != nullptr ? GetCommandBars() : popup->GetCommandBars());
  // The popup's owner window wins over the mini bar's.
  both->SetOwnerWindow(popup->GetOwnerWindow() != nullptr ? popup->GetOwnerWindow() : GetOwnerWindow());
  for (int i = 0; i < m_controls->GetCount(); ++i) both->GetControls()->AddClone(m_controls->GetAt(i), -1, TRUE);
  const int first = both->GetControls()->GetCount();
  for (int i = 0; i < popup->GetControls()->GetCount(); ++i)
    both->GetControls()->AddClone(popup->GetControls()->GetAt(i), -1, TRUE);
  // With three controls in the mini bar, index 3 is the popup's first one and gets the separator.
  // An empty mini bar needs none, and an empty popup has no control to mark.
  if (CXTPControl* c = both->GetControls()->GetAt(first); c != nullptr && first > 0) c->SetBeginGroup(TRUE);
  const UINT result = both->Popup(x, y, flags, nullptr);
  // The joint popup lived only for this call; its single reference goes here, while the mini bar
  // and the popup keep their own controls.
  both->InternalRelease();
  return result;
}

UINT CXTPMiniToolBar::Track(int x, int y, UINT flags, CWnd* owner) { return CXTPPopupBar::Track(x, y, flags, owner); }
