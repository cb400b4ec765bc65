#include "guicomponents/workspace/TabbedClientWnd.h"

#include "platform/window/CFrameWnd.h"

OvTabbedClientWnd::OvTabbedClientWnd() = default;
OvTabbedClientWnd::~OvTabbedClientWnd() {
  if (IsAttached()) Detach();
}

int OvTabbedClientWnd::Attach(CMDIFrameWnd* frame, OvTabbedWorkspaceWindowIdentifier* identifier,
                              unsigned long style) {
  if (IsAttached() || frame == nullptr || identifier == nullptr || frame->GetSafeHwnd() == nullptr) return FALSE;
  m_tabs.m_identifier = identifier;
  m_tabs.m_client = this;
  m_frame = frame;
  if (!m_tabs.Create(style | WS_CHILD | WS_VISIBLE | kTabsFocusNever, CRect(0, 0, 0, 0), frame, 1000)) {
    Detach();
    return FALSE;
  }
  frame->RecalcLayout(TRUE);
  m_tabs.UpdateContents();
  return TRUE;
}

int OvTabbedClientWnd::Detach() {
  if (!IsAttached()) return FALSE;
  if (m_tabs.GetSafeHwnd() != nullptr) m_tabs.DestroyWindow();
  m_tabs.m_client = nullptr;
  CMDIFrameWnd* frame = m_frame;
  m_frame = nullptr;
  if (frame->GetSafeHwnd() != nullptr) frame->RecalcLayout(TRUE);
  return TRUE;
}

void OvTabbedClientWnd::SetTabCtrlStyle(int style) {
  if (IsAttached() && m_tabs.GetSafeHwnd() != nullptr) m_tabs.ModifyStyle(0, static_cast<DWORD>(style));
}

void OvTabbedClientWnd::SetActiveTab(const CString& identifier) {
  if (IsAttached()) m_tabs.SetActiveTab(identifier);
}

CString OvTabbedClientWnd::GetTabWindowIdentifier(int index) const {
  return IsAttached() ? m_tabs.GetTabWindowIdentifier(index) : CString();
}

void OvTabbedClientWnd::OnMDIDestroy(CWnd* window) {
  if (IsAttached()) m_tabs.RemoveTabItem(window);
  m_changed = true;
}

void OvTabbedClientWnd::OnClientShown(bool shown) {
  if (m_tabs.GetSafeHwnd() == nullptr) return;
  if (shown) {
    m_tabs.ModifyStyle(0, WS_VISIBLE);
  } else {
    m_tabs.ModifyStyle(WS_VISIBLE, 0);
  }
}

CRect OvTabbedClientWnd::CalcClientRect(const CRect& given) {
  CRect rect = given;
  if (!IsAttached() || m_tabs.GetSafeHwnd() == nullptr || (m_tabs.GetStyle() & WS_VISIBLE) == 0) return rect;
  const int m = static_cast<int>(m_tabs.GetOffset());
  m_tabs.MoveWindow(&given);
  auto takeMargin = [m](CRect& r) {
    if (2 * m < r.Height()) {
      r.top += m;
      r.bottom -= m;
    } else {
      r.top = r.bottom;
    }
    if (2 * m < r.Width()) {
      r.left += m;
      r.right -= m;
    } else {
      r.left = r.right;
    }
  };
  takeMargin(rect);
  // The row's room, on whichever side it stands, is what the tab control
  // says its display area leaves.
  m_tabs.AdjustRect(FALSE, &rect);
  if (rect.bottom < rect.top || rect.right < rect.left) rect = CRect(0, 0, 0, 0);
  return rect;
}
