#include "platform/window/CFrameWnd.h"

#include <algorithm>

#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CDocument.h"
#include "platform/window/CWinApp.h"

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCTSTR, LPCTSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCTSTR, DWORD exStyle,
                       void*) {
  return CreateModel(exStyle, title, style, rect, parent, 0);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_activeView != nullptr && m_activeView->m_hWnd != nullptr &&
      m_activeView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app != nullptr && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITMENUPOPUP) {
    UpdateMenuCmdUI(reinterpret_cast<CMenu*>(wParam));
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CFrameWnd::SetActiveView(CView* view, BOOL) { m_activeView = view; }

void CFrameWnd::UpdateMenuCmdUI(CMenu* popup) {
  if (popup == nullptr) return;
  CFrameWnd* target = GetActiveFrame();
  if (target == nullptr) target = this;
  const int count = popup->GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const UINT id = popup->GetMenuItemID(i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and sub-menus
    CCmdUI state;
    state.m_pMenu = popup;
    state.m_nIndex = static_cast<UINT>(i);
    state.m_nIndexMax = static_cast<UINT>(count);
    state.m_nID = id;
    if (target->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
    if (!m_bAutoMenuEnable) continue;
    AFX_CMDHANDLERINFO info;
    state.Enable(target->OnCmdMsg(id, static_cast<int>(CN_COMMAND), &state, &info));
  }
}

BOOL CMDIChildWnd::Create(LPCTSTR className, LPCTSTR title, DWORD style, const RECT& rect, CFrameWnd* parent) {
  m_frame = dynamic_cast<CMDIFrameWnd*>(parent);
  if (!CFrameWnd::Create(className, title, style | WS_CHILD, rect, parent)) return FALSE;
  MDIActivate();
  return TRUE;
}

void CMDIChildWnd::MDIActivate() {
  if (m_frame != nullptr) m_frame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy() {
  CMDIFrameWnd* frame = m_frame;
  const HWND self = m_hWnd;
  DestroyWindow();
  if (frame != nullptr && frame->m_active == self) {
    frame->m_active = nullptr;
    const auto children = frame->GetMDIChildren();
    if (!children.empty()) frame->MDIActivate(children.back());
  }
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (maximized) *maximized = FALSE;
  return dynamic_cast<CMDIChildWnd*>(FromHandle(m_active));
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  if (child == nullptr || child->GetParent() != this) return;
  const bool changed = m_active != child->m_hWnd;
  m_active = child->m_hWnd;
  // The frame's active child is what a native frame shows in front.
  if (changed) NotifyPeer(ui::Change::Selection);
}

void CMDIFrameWnd::MDINext() {
  const auto children = GetMDIChildren();
  if (children.empty()) return;
  auto it = std::find(children.begin(), children.end(), MDIGetActive());
  const std::size_t next = it == children.end() ? 0 : (static_cast<std::size_t>(it - children.begin()) + 1) % children.size();
  MDIActivate(children[next]);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* child = MDIGetActive();
  return child ? static_cast<CFrameWnd*>(child) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The active child (and its view) sees a command before the main frame.
  CMDIChildWnd* child = MDIGetActive();
  if (child != nullptr && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

std::vector<CMDIChildWnd*> CMDIFrameWnd::GetMDIChildren() const {
  std::vector<CMDIChildWnd*> out;
  for (CWnd* c : GetChildren())
    if (auto* child = dynamic_cast<CMDIChildWnd*>(c)) out.push_back(child);
  return out;
}
