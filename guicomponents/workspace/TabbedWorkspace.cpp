/*
 * Keeps a strip of tabs in step with an MDI frame's document windows. m_tabs mirrors the control's
 * items one for one, so a tab's position is both its index in m_tabs and its item number, and
 * adding or removing a tab changes both together. UpdateContents, run on idle messages, recounts
 * what stands behind each tab, adds and removes tabs and selects the active window's tab. The
 * user's choice goes the other way: OnSelChange hands the selected tab to SetActiveTab, which
 * shows that group's windows and hides the others. Frame and policy are reached through m_client
 * and m_identifier, which may be null.
 */
#include "guicomponents/workspace/TabbedWorkspace.h"

#include <algorithm>
#include <cstdio>

#include "guicomponents/workspace/TabbedClientWnd.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/SystemServices.h"

// The policy's defaults.

OvTabbedWorkspaceWindowIdentifier::~OvTabbedWorkspaceWindowIdentifier() = default;

// The handle printed with %p differs between live windows, so by default no two windows share a
// tab.
CString OvTabbedWorkspaceWindowIdentifier::GetWindowIdentifier(const CWnd* window) {
  if (window == nullptr) return CString();
  char text[32];
  std::snprintf(text, sizeof text, "%p", static_cast<void*>(window->GetSafeHwnd()));
  return CString(text);
}

HICON OvTabbedWorkspaceWindowIdentifier::GetTabIcon(const char*) { return nullptr; }
// The window layer's frames carry no icons of their own.
HICON OvTabbedWorkspaceWindowIdentifier::GetTabIcon(const CWnd*) { return nullptr; }
CString OvTabbedWorkspaceWindowIdentifier::GetTextForTabItem(const char*) { return CString(); }

CString OvTabbedWorkspaceWindowIdentifier::GetTextForTabItem(const CWnd* window) {
  CString text;
  if (window != nullptr) window->GetWindowText(text);
  return text;
}

UINT OvTabbedWorkspaceWindowIdentifier::GetMenuID() { return 0; }
bool OvTabbedWorkspaceWindowIdentifier::GetHideNonActiveWindows() { return true; }
// Empty already for number 1, so UpdateContents leaves its first loop at once and makes no
// windowless tabs.
CString OvTabbedWorkspaceWindowIdentifier::GetNonWindowTabID(int) { return CString(); }
void OvTabbedWorkspaceWindowIdentifier::OnSetActiveTab(CString) {}

// Window states.

namespace OvMdiState {
bool IsMinimized(const CWnd* window) { return window != nullptr && (window->GetStyle() & kMinimized) != 0; }
bool IsMaximized(const CWnd* window) { return window != nullptr && (window->GetStyle() & kMaximized) != 0; }
void Minimize(CWnd* window) {
  // ModifyStyle takes the bits to clear first and the bits to set second, so a maximised window
  // (0x01000000) ends up minimised (0x20000000) without carrying both bits.
  if (window) window->ModifyStyle(kMaximized, kMinimized);
}
void Maximize(CWnd* window) {
  if (window) window->ModifyStyle(kMinimized, kMaximized);
}
void Restore(CWnd* window) {
  if (window) window->ModifyStyle(kMinimized | kMaximized, 0);
}
}  // namespace OvMdiState

// The tab strip.

BEGIN_MESSAGE_MAP(OvTabbedWorkspace, CTabCtrl)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &OvTabbedWorkspace::OnIdleUpdateCmdUI)
ON_NOTIFY_REFLECT_EX(TCN_SELCHANGE, &OvTabbedWorkspace::OnSelChange)
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_DESTROY()
ON_WM_CREATE()
END_MESSAGE_MAP()

OvTabbedWorkspace::OvTabbedWorkspace() = default;
OvTabbedWorkspace::~OvTabbedWorkspace() = default;

CMDIFrameWnd* OvTabbedWorkspace::GetParentFrame() const { return m_client ? m_client->GetParentFrame() : nullptr; }

CString OvTabbedWorkspace::GetTabWindowIdentifier(int index) const {
  if (index < 0 || index >= static_cast<int>(m_tabs.size())) return CString();
  return m_tabs[static_cast<std::size_t>(index)].identifier;
}

// The pointer leads into m_tabs and holds only until a tab is added or erased. An empty identifier
// matches nothing, so windows kept out of the strip are not found here.
OvTabbedWorkspace::TabItem* OvTabbedWorkspace::FindTabItem(const CString& identifier) {
  if (identifier.IsEmpty()) return nullptr;
  for (TabItem& tab : m_tabs)
    if (tab.identifier.Compare(identifier) == 0) return &tab;
  return nullptr;
}

CMDIChildWnd* OvTabbedWorkspace::GetFirstChild(const CString& identifier) {
  CMDIFrameWnd* frame = GetParentFrame();
  if (frame == nullptr || m_identifier == nullptr) return nullptr;
  for (CMDIChildWnd* child : frame->GetMDIChildren())
    if (m_identifier->GetWindowIdentifier(child).Compare(identifier) == 0) return child;
  return nullptr;
}

// Equal icon handles share one index: icons A, B, A give 0, 1, 0. A null icon gives -1 and is not
// stored.
int OvTabbedWorkspace::ImageIndex(HICON icon) {
  if (icon == nullptr) return -1;
  const auto it = std::find(m_icons.begin(), m_icons.end(), icon);
  if (it != m_icons.end()) return static_cast<int>(it - m_icons.begin());
  m_icons.push_back(icon);
  return static_cast<int>(m_icons.size()) - 1;
}

// Returns true only when a new tab was made; a window that joins an existing tab raises both
// counts and yields false. windowCount counts windows alone, referenceCount also the policy's
// windowless entry, and it is referenceCount that decides how long the tab lives.
bool OvTabbedWorkspace::AddTabItem(const CWnd* window) {
  if (window == nullptr || m_identifier == nullptr || dynamic_cast<const CMDIChildWnd*>(window) == nullptr)
    return false;
  const CString identifier = m_identifier->GetWindowIdentifier(window);
  if (identifier.IsEmpty()) return false;
  if (TabItem* tab = FindTabItem(identifier)) {
    ++tab->windowCount;
    ++tab->referenceCount;
    return false;
  }
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  const CString text = m_identifier->GetTextForTabItem(window);
  // The item borrows the buffer of text, so text has to stay alive until InsertItem returns.
  item.pszText = const_cast<LPTSTR>(text.GetString());
  item.iImage = ImageIndex(m_identifier->GetTabIcon(window));
  // Appending at the end of both the control and m_tabs keeps item number and position equal.
  InsertItem(GetItemCount(), &item);
  m_tabs.push_back(TabItem{static_cast<int>(m_tabs.size()), identifier, text, 1, 1});
  return true;
}

bool OvTabbedWorkspace::AddTabItem(const CString& identifier) {
  if (identifier.IsEmpty() || m_identifier == nullptr) return false;
  if (TabItem* tab = FindTabItem(identifier)) {
    ++tab->referenceCount;
    return false;
  }
  TCITEM item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  const CString text = m_identifier->GetTextForTabItem(identifier.GetString());
  item.pszText = const_cast<LPTSTR>(text.GetString());
  item.iImage = ImageIndex(m_identifier->GetTabIcon(identifier.GetString()));
  InsertItem(GetItemCount(), &item);
  // No window stands behind this tab yet: windowCount starts at 0, and the single reference keeps
  // the tab alive.
  m_tabs.push_back(TabItem{static_cast<int>(m_tabs.size()), identifier, text, 0, 1});
  return true;
}

// Drops one reference; the tab itself goes with the last one, and only then is the result true.
bool OvTabbedWorkspace::RemoveTabItem(const CString& identifier) {
  TabItem* tab = FindTabItem(identifier);
  if (tab == nullptr) return false;
  if (--tab->referenceCount >= 1) return false;
  const int position = tab->position;
  DeleteItem(position);
  m_tabs.erase(m_tabs.begin() + position);
  // Tabs behind the gap move down by one. With positions 0 to 3 and tab 1 removed, the old 2 and 3
  // become 1 and 2, and tab 0 is activated; removing tab 0 activates the new tab 0.
  for (std::size_t i = static_cast<std::size_t>(position); i < m_tabs.size(); ++i) m_tabs[i].position = static_cast<int>(i);
  if (!m_tabs.empty()) SetActiveTab(m_tabs[static_cast<std::size_t>(std::max(position - 1, 0))].identifier);
  return true;
}

bool OvTabbedWorkspace::RemoveTabItem(const CWnd* window) {
  if (window == nullptr || m_identifier == nullptr) return false;
  const CString identifier = m_identifier->GetWindowIdentifier(window);
  TabItem* tab = FindTabItem(identifier);
  if (tab == nullptr) return false;
  --tab->windowCount;
  return RemoveTabItem(identifier);
}

// Also clears m_changed, so a change noted by the client window counts as handled from here on.
void OvTabbedWorkspace::RecalcFrame() {
  CMDIFrameWnd* frame = GetParentFrame();
  if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->RecalcLayout(TRUE);
  if (m_client != nullptr) m_client->m_changed = false;
}

// Works as mark and sweep: all counts are zeroed, the policy's windowless tabs and the frame's
// windows are counted afresh, and tabs whose referenceCount stayed 0 are removed. The frame is
// laid out again only if something changed or the selection moved.
void OvTabbedWorkspace::UpdateContents() {
  CMDIFrameWnd* frame = GetParentFrame();
  if (frame == nullptr || m_identifier == nullptr) return;
  // The frame was reached through m_client, so m_client cannot be null here.
  bool changed = m_client->m_changed;
  bool added = false;
  for (TabItem& tab : m_tabs) tab.windowCount = tab.referenceCount = 0;

  auto refreshText = [&](TabItem& tab, const CString& text) {
    // Comparing with the stored text means the control is touched only when a title really
    // changed, not on every idle pass.
    if (tab.text.Compare(text) == 0) return;
    tab.text = text;
    TCITEM item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPTSTR>(text.GetString());
    SetItem(tab.position, &item);
    changed = true;
  };
  // The first empty identifier ends the list, so a policy has to return one at some number or the
  // loop does not stop.
  for (int n = 1;; ++n) {
    const CString identifier = m_identifier->GetNonWindowTabID(n);
    if (identifier.IsEmpty()) break;
    if (TabItem* tab = FindTabItem(identifier)) {
      ++tab->referenceCount;
      refreshText(*tab, m_identifier->GetTextForTabItem(identifier.GetString()));
    } else {
      AddTabItem(identifier);
      changed = added = true;
    }
  }

  int active = -1;
  CMDIChildWnd* activeChild = frame->MDIGetActive();
  // Without an active child no window is counted, so tabs held up by windows alone are swept
  // below.
  if (activeChild != nullptr) {
    for (CMDIChildWnd* child : frame->GetMDIChildren()) {
      const CString identifier = m_identifier->GetWindowIdentifier(child);
      if (identifier.IsEmpty()) continue;
      if (TabItem* tab = FindTabItem(identifier)) {
        ++tab->windowCount;
        ++tab->referenceCount;
        refreshText(*tab, m_identifier->GetTextForTabItem(child));
        if (child == activeChild) active = tab->position;
      } else {
        AddTabItem(child);
        changed = added = true;
        if (child == activeChild)
          if (TabItem* made = FindTabItem(identifier)) active = made->position;
      }
    }
  }

  for (std::size_t i = 0; i < m_tabs.size();) {
    if (m_tabs[i].referenceCount > 0) {
      ++i;
      continue;
    }
    const int removed = m_tabs[i].position;
    // The count is 0: one more removal takes it away.
    m_tabs[i].referenceCount = 1;
    // The identifier is copied because the tab that owns it is erased during the call. The index i
    // stays put, since the next tab moves into the freed place.
    RemoveTabItem(CString(m_tabs[i].identifier));
    changed = true;
    // Keeps active on the same tab: active 2 becomes 1 when tab 1 goes, while a removal behind the
    // active tab leaves it alone.
    if (active >= removed) --active;
  }

  if (active >= 0 && GetCurSel() != active) {
    // Selecting first makes position and selection equal inside SetActiveTab, which then activates
    // nothing and only adjusts which windows are visible.
    SetCurSel(active);
    SetActiveTab(m_tabs[static_cast<std::size_t>(active)].identifier);
    RecalcFrame();
  } else if (changed) {
    RecalcFrame();
  }
  // The callbacks run last, when the tabs, the selection and the layout are settled.
  if (added)
    for (const auto& callback : m_tabsAdded) callback();
}

// Moves the selection, activates the group's first window and tells the policy only if the tab is
// not selected already. The pass over the windows' visibility below does not depend on that.
void OvTabbedWorkspace::SetActiveTab(const CString& identifier) {
  if (identifier.IsEmpty() || m_identifier == nullptr) return;
  CMDIFrameWnd* frame = GetParentFrame();
  if (frame == nullptr) return;
  CMDIChildWnd* active = frame->MDIGetActive();
  TabItem* tab = FindTabItem(identifier);
  const int position = tab ? tab->position : -1;
  const int selection = GetCurSel();
  CMDIChildWnd* first = nullptr;
  if (position == -1 || position != selection) {
    // Neither the tab nor a selection exists, so the strip is refreshed from the frame instead of
    // selecting anything.
    if (position == -1 && selection == -1) {
      UpdateContents();
    } else {
      SetCurSel(position);
      first = GetFirstChild(identifier);
      if (first != nullptr) {
        if (!first->IsWindowVisible()) first->ShowWindow(SW_SHOWNA);
        frame->MDIActivate(first);
      }
      m_identifier->OnSetActiveTab(identifier);
    }
  }
  if (!m_identifier->GetHideNonActiveWindows()) return;
  if (first == nullptr) first = active;
  if (first == nullptr) return;
  const std::vector<CMDIChildWnd*> children = frame->GetMDIChildren();
  for (CMDIChildWnd* child : children) {
    const CString childId = m_identifier->GetWindowIdentifier(child);
    // Windows without a tab, those with an empty identifier among them, keep their visibility.
    if (FindTabItem(childId) == nullptr) continue;
    const bool ofTab = childId.Compare(identifier) == 0;
    if (!ofTab && child->IsWindowVisible()) {
      // No hidden window stays maximised.
      if (OvMdiState::IsMaximized(child)) OvMdiState::Restore(child);
      child->ShowWindow(SW_HIDE);
    } else if (ofTab && !child->IsWindowVisible()) {
      child->ShowWindow(SW_SHOWNA);
    }
  }
}

// The control has already moved its selection when TCN_SELCHANGE arrives, so SetActiveTab finds
// the tab selected and only changes visibility. That is why the policy is told and the first
// window activated here.
BOOL OvTabbedWorkspace::OnSelChange(NMHDR*, LRESULT* result) {
  const int selection = GetCurSel();
  CMDIFrameWnd* frame = GetParentFrame();
  if (selection >= 0 && selection < static_cast<int>(m_tabs.size()) && m_identifier != nullptr) {
    const CString identifier = m_tabs[static_cast<std::size_t>(selection)].identifier;
    SetActiveTab(identifier);
    m_identifier->OnSetActiveTab(identifier);
    if (CMDIChildWnd* first = GetFirstChild(identifier); first != nullptr && frame != nullptr) frame->MDIActivate(first);
  }
  if (frame != nullptr && frame->GetSafeHwnd() != nullptr) frame->RecalcLayout(TRUE);
  if (result) *result = 0;
  // FALSE lets the parent window handle the notification as well.
  return FALSE;
}

// Acts only on a tab with exactly one window: if that window is active and maximised it is
// restored, otherwise it is maximised.
void OvTabbedWorkspace::OnLButtonDblClk(UINT, CPoint) {
  const int selection = GetCurSel();
  if (selection < 0 || selection >= static_cast<int>(m_tabs.size())) return;
  const TabItem& tab = m_tabs[static_cast<std::size_t>(selection)];
  if (tab.windowCount != 1) return;
  CMDIChildWnd* first = GetFirstChild(tab.identifier);
  CMDIFrameWnd* frame = GetParentFrame();
  if (first == nullptr || frame == nullptr) return;
  if (frame->MDIGetActive() == first && OvMdiState::IsMaximized(first)) {
    OvMdiState::Restore(first);
  } else {
    OvMdiState::Maximize(first);
  }
}

int OvTabbedWorkspace::OnCreate(void* createStruct) {
  const int result = CTabCtrl::OnCreate(createStruct);
  // A result of -1 means creation failed, and then there is no window to register for dropping.
  if (result != -1) m_dropTarget.Register(this);
  return result;
}

CRect OvTabbedWorkspace::GetTabRect(int index) const {
  // Where the control draws it, in its row on the side its style gives.
  CRect tab;
  if (!GetItemRect(index, &tab)) return CRect();
  return tab;
}

int OvTabbedWorkspace::HitTestTab(CPoint point) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (GetTabRect(i).PtInRect(point)) return i;
  return -1;
}

// Leaves the selection alone; the next UpdateContents sees the new active window and selects its
// tab. An index of -1, which HitTestTab gives for a miss, does nothing.
void OvTabbedWorkspace::ActivateTabWindow(int index) {
  if (index < 0 || index >= static_cast<int>(m_tabs.size())) return;
  CMDIFrameWnd* frame = GetParentFrame();
  if (CMDIChildWnd* first = GetFirstChild(m_tabs[static_cast<std::size_t>(index)].identifier); first && frame)
    frame->MDIActivate(first);
}

DROPEFFECT OvTabbedWorkspaceDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint point) {
  m_tabs.ActivateTabWindow(m_tabs.HitTestTab(point));
  return DROPEFFECT_NONE;
}

void OvTabbedWorkspace::OnRButtonDown(UINT, CPoint point) {
  // A click on another tab chooses it first.
  const int hit = HitTestTab(point);
  if (hit >= 0 && hit != GetCurSel()) ClickTab(hit);
  if (m_identifier == nullptr) return;
  const UINT menuId = m_identifier->GetMenuID();
  if (menuId == 0) return;
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    CPoint screen = point;
    // TrackPopupMenu wants screen coordinates, while the click arrives in client ones. The frame
    // is passed as owner, so the chosen command goes to it.
    ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, GetParentFrame());
  }
  menu.DestroyMenu();
}

void OvTabbedWorkspace::OnDestroy() {
  m_dropTarget.Revoke();
  // Windows the workspace hid come back.
  if (CMDIFrameWnd* frame = GetParentFrame(); frame != nullptr && m_identifier != nullptr)
    for (CMDIChildWnd* child : frame->GetMDIChildren())
      if (!child->IsWindowVisible() && !m_identifier->GetWindowIdentifier(child).IsEmpty())
        child->ShowWindow(SW_SHOWNA);
  // The icon handles are only forgotten, not destroyed.
  m_icons.clear();
  m_tabs.clear();
  CTabCtrl::OnDestroy();
}

// Idle messages drive the strip, so windows opened, closed or renamed are picked up without anyone
// reporting them.
LRESULT OvTabbedWorkspace::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  UpdateContents();
  return 0;
}

// The margin is stored even before the strip has a window; only the layout needs one.
void OvTabbedWorkspace::SetOffset(unsigned long margin, bool recalcLayout) {
  m_margin = margin;
  if (GetSafeHwnd() != nullptr && recalcLayout) RecalcFrame();
}
