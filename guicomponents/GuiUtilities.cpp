/*
 * Routes menu and command state through the update handlers of a target window, and builds tool
 * bars and context menus on top of that. DisplayContextMenu finds the point and the target, lets
 * EnableMenu ask the target about each item, and then tracks the menu with that same target, so
 * the window that decided the states also gets the command. The rest splits prompt texts, lists
 * MDI children and recolours button bitmaps from guiData.
 */
#include "guicomponents/GuiUtilities.h"

#include <memory>

#include "guicomponents/CCJMenu.h"
#include "guicomponents/GuiData.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CPropertySheet.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ControlBars.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/app/OvApp.h"

namespace {
// The command-update routing: the update handler decides; without one a
// command with a command handler is enabled, and one without is disabled
// when asked to.
void DoUpdate(CCmdUI& state, CCmdTarget* target, bool disableIfNoHandler) {
  if (target == nullptr) return;
  if (target->OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) return;
  if (!disableIfNoHandler) return;
  // With a handler-info structure, OnCmdMsg only reports whether a command handler exists and does
  // not run it.
  AFX_CMDHANDLERINFO info{};
  const bool handler = target->OnCmdMsg(state.m_nID, CN_COMMAND, nullptr, &info) != FALSE;
  state.Enable(handler);
}
}  // namespace

// The first pass lets the update handler decide, or else the presence of a command handler. The
// second runs only while the answer is still yes and can change it only through an update handler.
// Id 0 and ids whose low word is 0xFFFF end as disabled whatever the handlers said. Without a main
// window both passes do nothing, and any other id counts as enabled.
bool GUI::Enabler::IsEnable(unsigned id) {
  m_nID = id;
  m_enabled = true;
  CWnd* main = AfxGetMainWnd();
  DoUpdate(*this, main, true);
  if (m_enabled) DoUpdate(*this, main, false);
  if (id == 0 || (id & 0xFFFFu) == 0xFFFFu) m_enabled = false;
  return m_enabled;
}

int GUI::CreateToolBar(CFrameWnd* frame, CToolBar* bar, UINT id, UINT bitmapId, const char* title, DWORD style,
                       DWORD barStyle) {
  if (frame == nullptr || bar == nullptr) return 0;
  bar->SetBorders(1, 1, 1, 1);
  if (!bar->Create(frame, style, id)) return 0;
  // A bitmapId of 0 means that the tool-bar resource has the same number as the bar itself.
  if (!bar->LoadToolBar(bitmapId != 0 ? bitmapId : id)) return 0;
  bar->SetBarStyle(bar->GetBarStyle() | barStyle);
  bar->SetWindowText(title);
  return 1;
}

int GUI::CreateToolBar(CFrameWnd* frame, CToolBar* bar, UINT id, const char* title, DWORD style, DWORD barStyle) {
  return CreateToolBar(frame, bar, id, 0, title, style, barStyle);
}

CPoint GUI::ContextMenuPoint(CWnd* window, CPoint point) {
  // Both coordinates must be -1 to mean the keyboard; (-1, 40) is a real place on a monitor to the
  // left. For a client area that starts at screen (200, 100), the keyboard case gives (205, 105).
  if (window == nullptr || point.x != -1 || point.y != -1) return point;
  CRect client;
  window->GetClientRect(&client);
  CPoint corner = client.TopLeft();
  window->ClientToScreen(&corner);
  corner.Offset(5, 5);
  return corner;
}

// An explicit command window wins. Otherwise dialogs and property pages keep their own commands,
// and other windows climb through their WS_CHILD parents to the top.
CWnd* GUI::ContextMenuTarget(CWnd* window, bool routeToFrame, CWnd* commandWindow) {
  if (commandWindow != nullptr) return commandWindow;
  if (!routeToFrame || window == nullptr || dynamic_cast<CDialog*>(window) != nullptr ||
      dynamic_cast<CPropertyPage*>(window) != nullptr)
    return window;
  // A control inside a dialog keeps its commands: its top is not a frame.
  CWnd* top = window;
  while ((top->GetStyle() & WS_CHILD) != 0 && top->GetParent() != nullptr) top = top->GetParent();
  return dynamic_cast<CFrameWnd*>(top) != nullptr ? top : window;
}

BOOL GUI::DisplayContextMenu(CWnd* window, CPoint point, CCJMenu* menu, bool routeToFrame, CWnd* commandWindow) {
  if (window == nullptr || menu == nullptr) return 0;
  point = ContextMenuPoint(window, point);
  menu->UpdateMenu(menu);
  if (auto* app = dynamic_cast<OvApp*>(AfxGetApp())) {
    const unsigned* ids = nullptr;
    unsigned count = 0;
    app->GetToolbarIDs(ids, count);
    if (ids != nullptr && count > 0) menu->LoadToolbars(ids, static_cast<int>(count));
  }
  // The states must be set before TrackPopupMenu, which shows the items as they are at that
  // moment.
  CWnd* target = ContextMenuTarget(window, routeToFrame, commandWindow);
  GUIUtilities::EnableMenu(target, menu);
  return menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, target);
}

BOOL GUI::DisplayContextMenu(CWnd* window, UINT menuId, CPoint point, bool routeToFrame, CWnd* commandWindow) {
  CCJMenu menu;
  if (!menu.LoadMenu(menuId)) return 0;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return 0;
  // The first sub-menu as a kit menu of its own.
  CCJMenu shown;
  shown.CreatePopupMenu();
  for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
    // The id tells the kind of item: 0 is a separator, and -1 is an entry that opens a sub-menu
    // and has no command of its own.
    const UINT id = popup->GetMenuItemID(i);
    CString text;
    popup->GetMenuString(i, text, MF_BYPOSITION);
    if (id == 0) shown.AppendMenu(MF_SEPARATOR);
    else if (id == static_cast<UINT>(-1)) shown.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup->GetSubMenu(i)), text);
    else shown.AppendMenu(popup->GetMenuState(i, MF_BYPOSITION) & ~MF_POPUP, id, text);
  }
  const BOOL shownOk = DisplayContextMenu(window, point, &shown, routeToFrame, commandWindow);
  // Destroyed only after the display has returned, because the nested entries of the shown menu
  // were appended from this menu's sub-menus.
  menu.DestroyMenu();
  return shownOk;
}

void GUIUtilities::EnableMenu(CWnd* target, CMenu* menu) {
  if (target == nullptr || menu == nullptr) return;
  CCmdUI state;
  state.m_pMenu = menu;
  state.m_nIndexMax = static_cast<UINT>(menu->GetMenuItemCount());
  // The state addresses items by position, so m_nIndex must match the item whose id is passed on.
  // Commands without an update handler keep the state they had, since the routing is told not to
  // disable them.
  for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
    const UINT id = menu->GetMenuItemID(static_cast<int>(state.m_nIndex));
    if (id == 0) continue;
    if (id == static_cast<UINT>(-1)) {
      CMenu* sub = menu->GetSubMenu(static_cast<int>(state.m_nIndex));
      if (sub == nullptr) continue;
      // A sub-menu entry has no id, so it is offered to the handler of its first command. While
      // m_pSubMenu is set, the handler can tell this call from the one for the command itself; it
      // is cleared again so that later plain items do not look like sub-menus.
      const UINT first = sub->GetMenuItemCount() > 0 ? sub->GetMenuItemID(0) : 0;
      if (first != 0 && first != static_cast<UINT>(-1)) {
        state.m_nID = first;
        state.m_pSubMenu = sub;
        DoUpdate(state, target, false);
        state.m_pSubMenu = nullptr;
      }
      EnableMenu(target, sub);
      continue;
    }
    state.m_nID = id;
    DoUpdate(state, target, false);
  }
}

int GUIUtilities::GetMDIChildWnds(std::vector<CMDIChildWnd*>* windows, bool visibleOnly) {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (frame == nullptr) return 0;
  // The active child is only the way to the window that holds all the children; without one the
  // count is 0. The siblings come in z-order, topmost first, and are added to the list without
  // clearing it. A null list just counts.
  CMDIChildWnd* active = frame->MDIGetActive();
  if (active == nullptr || active->GetParent() == nullptr) return 0;
  int count = 0;
  for (CWnd* w = active->GetParent()->GetWindow(GW_CHILD); w != nullptr; w = w->GetWindow(GW_HWNDNEXT)) {
    auto* child = dynamic_cast<CMDIChildWnd*>(w);
    if (child == nullptr) continue;
    if (visibleOnly && (w->GetStyle() & WS_VISIBLE) == 0) continue;
    ++count;
    if (windows != nullptr) windows->push_back(child);
  }
  return count;
}

// For "Opens a file\nOpen" the line feed is at 12: the first part is "Opens a file", the second
// "Open". A text without a line feed is returned whole for either part.
CString PromptPart(const CString& text, bool second) {
  const int lf = text.Find('\n');
  if (lf < 0) return text;
  return second ? text.Mid(lf + 1) : text.Left(lf);
}

CString LoadCommandText(UINT id, bool tipText) {
  return PromptPart(CString(LanguageString::Get(id)), tipText);
}

bool LoadSysColorBitmap(CBitmap& bitmap, UINT id) {
  if (!bitmap.LoadBitmap(id)) return false;
  // The stock button greys become the current system colours.
  const struct {
    COLORREF from;
    COLORREF to;
  } map[] = {{RGB(0, 0, 0), guiData.clrBtnText},
             {RGB(128, 128, 128), guiData.clrBtnShadow},
             {RGB(192, 192, 192), guiData.clrBtnFace},
             {RGB(255, 255, 255), guiData.clrBtnHilite}};
  CDC dc;
  // The bitmap is loaded by now, so without a device context it is still reported as loaded, in
  // its stock colours.
  if (!dc.CreateCompatibleDC(nullptr)) return true;
  CBitmap* old = dc.SelectObject(&bitmap);
  const CSize size = bitmap.GetBitmapDimension();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      // Read once per pixel and matched exactly. A black pixel that becomes the text colour is
      // therefore not mapped a second time, even if that colour is itself in the table.
      const COLORREF c = dc.GetPixel(x, y);
      for (const auto& m : map)
        if (c == m.from && m.from != m.to) {
          dc.SetPixel(x, y, m.to);
          break;
        }
    }
  // The bitmap must leave the device context before the context goes, so that the caller can
  // select it elsewhere.
  dc.SelectObject(old);
  return true;
}
