#include "platform/toolkit/docking/TabClientWnd.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/toolkit/docking/DockingPaneManager.h"
#include "platform/toolkit/docking/SiteHook.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"

namespace {
std::set<HWND>& Declined(const CXTPTabClientWnd* client) {
  // Children AddItem gave no tab, per tab client, so that they are not
  // offered again at every idle pass.
  static std::map<const CXTPTabClientWnd*, std::set<HWND>> declined;
  return declined[client];
}
void ForgetDeclined(const CXTPTabClientWnd* client) {
  Declined(client).clear();
}
}  // namespace

COLORREF CXTPTabClientWnd::CWorkspace::GetItemColor(const CXTPTabManagerItem* item) const {
  return m_owner.GetItemColor(item);
}

void CXTPTabClientWnd::CWorkspace::OnItemsChanged() {
  if (m_owner.GetSafeHwnd() != nullptr) m_owner.Invalidate();
}

CXTPTabClientWnd::CXTPTabClientWnd() : m_workspace(*this) {}

CXTPTabClientWnd::~CXTPTabClientWnd() {
  Detach();
  ForgetDeclined(this);
}

CMDIFrameWnd* CXTPTabClientWnd::GetMDIFrame() const {
  return m_frame != nullptr ? dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandle(m_frame)) : nullptr;
}

BOOL CXTPTabClientWnd::Attach(CMDIFrameWnd* frame, BOOL) {
  if (frame == nullptr || frame->GetSafeHwnd() == nullptr || m_frame != nullptr) return FALSE;
  if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), frame, 0)) return FALSE;
  m_frame = frame->GetSafeHwnd();
  m_hookToken = toolkit::SiteHook::Add(m_frame, [this](UINT message, WPARAM, LPARAM) {
    if (message == WM_SIZE) Layout();
    if (message == WM_NCDESTROY) {
      m_frame = nullptr;
      m_hookToken = 0;
    }
  });
  UpdateContents();
  return TRUE;
}

void CXTPTabClientWnd::Detach() {
  if (m_frame != nullptr) toolkit::SiteHook::Remove(m_frame, m_hookToken);
  m_frame = nullptr;
  m_hookToken = 0;
  m_workspace.DeleteAllItems();
  ForgetDeclined(this);
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

CString CXTPTabClientWnd::GetItemText(CWnd* child) const {
  if (child == nullptr) return CString();
  const auto* text = reinterpret_cast<LPCTSTR>(child->SendMessage(WM_XTP_GETWINDOWTEXT));
  if (text != nullptr && *text != '\0') return CString(text);
  CString caption;
  child->GetWindowText(caption);
  return caption;
}

CString CXTPTabClientWnd::GetItemTooltip(const CXTPTabManagerItem* item) const {
  if (item == nullptr) return CString();
  CWnd* child = CWnd::FromHandle(item->GetHandle());
  if (child != nullptr) {
    const auto* text = reinterpret_cast<LPCTSTR>(child->SendMessage(WM_XTP_GETTABTOOLTIP));
    if (text != nullptr) return CString(text);
  }
  return item->GetCaption();
}

COLORREF CXTPTabClientWnd::GetItemColor(const CXTPTabManagerItem* item) const {
  return item != nullptr ? item->GetColor() : xtpTabColorNone;
}

CXTPTabManagerItem* CXTPTabClientWnd::AddItem(CWnd* child) {
  if (child == nullptr) return nullptr;
  return m_workspace.InsertItem(m_workspace.GetItemCount(), GetItemText(child), child->GetSafeHwnd());
}

void CXTPTabClientWnd::EditTabCaption(CXTPTabManagerItem*) {}

CRect CXTPTabClientWnd::GetWorkspaceRect() const {
  CRect rect;
  if (m_workspace.GetSelectedItem() != nullptr)
    rect = m_workspace.GetClientArea();
  else
    GetClientRect(&rect);
  return rect;
}

void CXTPTabClientWnd::UpdateContents() {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (frame == nullptr || m_updating) return;
  m_updating = true;
  const std::vector<CMDIChildWnd*> children = frame->GetMDIChildren();
  auto isChild = [&](HWND h) {
    return std::any_of(children.begin(), children.end(), [h](CMDIChildWnd* c) { return c->GetSafeHwnd() == h; });
  };
  for (int i = m_workspace.GetItemCount(); i-- > 0;)
    if (!isChild(m_workspace.GetItem(i)->GetHandle())) m_workspace.DeleteItem(i);
  std::set<HWND>& declined = Declined(this);
  for (auto it = declined.begin(); it != declined.end();) it = isChild(*it) ? std::next(it) : declined.erase(it);
  for (CMDIChildWnd* child : children) {
    const HWND h = child->GetSafeHwnd();
    if (m_workspace.FindItem(h) != nullptr || declined.count(h) != 0) continue;
    if (AddItem(child) == nullptr) declined.insert(h);
  }
  for (int i = 0; i < m_workspace.GetItemCount(); ++i) {
    CXTPTabManagerItem* item = m_workspace.GetItem(i);
    item->SetCaption(GetItemText(CWnd::FromHandle(item->GetHandle())));
  }
  if (CMDIChildWnd* active = frame->MDIGetActive())
    if (CXTPTabManagerItem* item = m_workspace.FindItem(active->GetSafeHwnd()); item != nullptr && !item->IsSelected())
      m_workspace.SetSelectedItem(item);
  m_updating = false;
  Layout();
}

void CXTPTabClientWnd::Refresh() {
  Layout();
  Invalidate();
}

CRect CXTPTabClientWnd::StripRect() const {
  CRect client;
  GetClientRect(&client);
  const int h = std::min<int>(const_cast<CXTPTabClientWnd*>(this)->GetPaintManager()->GetStripHeight(), client.Height());
  return CRect(client.left, client.top, client.right, client.top + h);
}

void CXTPTabClientWnd::Layout() {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (frame == nullptr || GetSafeHwnd() == nullptr) return;
  CRect area = toolkit::SiteFreeRect(*frame);
  for (CWnd* child : frame->GetChildren())
    if (auto* panes = dynamic_cast<CXTPDockingPaneManager*>(child); panes != nullptr && panes->GetSite() == frame) {
      panes->OvUpdateLayout();
      area = panes->OvGetWorkspaceRect();
      break;
    }
  if (GetRectInParent() != area) MoveWindow(&area);
  const CRect strip = StripRect();
  m_workspace.LayoutTabs(strip);
  PlaceChildren();
  Invalidate();
}

void CXTPTabClientWnd::PlaceChildren() {
  // The area below the tabs, in the tab client's and in the frame's
  // coordinates; a child frame with a tab fills it.
  CRect client;
  GetClientRect(&client);
  client.top = std::min(client.bottom, StripRect().bottom);
  m_workspace.SetClientArea(client);
  const CRect area = GetRectInParent();
  const CRect inFrame(area.left + client.left, area.top + client.top, area.left + client.right, area.top + client.bottom);
  for (int i = 0; i < m_workspace.GetItemCount(); ++i) {
    CWnd* child = CWnd::FromHandle(m_workspace.GetItem(i)->GetHandle());
    if (child != nullptr && child->GetRectInParent() != inFrame) child->MoveWindow(&inFrame);
  }
}

void CXTPTabClientWnd::OvClickTab(int index) {
  CXTPTabManagerItem* item = m_workspace.GetItem(index);
  CMDIFrameWnd* frame = GetMDIFrame();
  if (item == nullptr || frame == nullptr) return;
  if (CWnd* child = CWnd::FromHandle(item->GetHandle())) frame->MDIActivate(child);
  m_workspace.SetSelectedItem(item);
}

std::vector<std::string> CXTPTabClientWnd::OvDescribe() const {
  std::vector<std::string> lines;
  for (int i = 0; i < m_workspace.GetItemCount(); ++i) {
    const CXTPTabManagerItem* item = m_workspace.GetItem(i);
    lines.push_back(item->GetCaption().str() + (item->IsSelected() ? " [selected]" : ""));
  }
  return lines;
}

LRESULT CXTPTabClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const bool mouse = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK ||
                     message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_MBUTTONDOWN ||
                     message == WM_MBUTTONUP;
  if (mouse)
    if (CMDIFrameWnd* frame = GetMDIFrame(); frame != nullptr &&
                                             frame->SendMessage(WM_XTP_PRETRANSLATEMOUSEMSG, message, lParam) != 0)
      return 0;
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CXTPTabClientWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_IDLEUPDATECMDUI:
      UpdateContents();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the children cover the rest; only the strip is drawn
    case WM_LBUTTONDOWN: {
      const CPoint point(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                         static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
      if (CXTPTabManagerItem* item = HitTest(point)) {
        OvClickTab(item->GetIndex());
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CXTPTabClientWnd::DrawDefault(CDC& dc) { m_workspace.DrawTabs(dc, StripRect()); }
