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
  m_groupOf.clear();
  m_groupCount = 1;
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
    if (!isChild(m_workspace.GetItem(i)->GetHandle())) {
      m_groupOf.erase(m_workspace.GetItem(i)->GetHandle());
      m_workspace.DeleteItem(i);
    }
  CompactGroups();
  // A new child joins the group of the tab that was selected.
  const int newGroup = m_workspace.GetSelectedItem() != nullptr ? GroupOf(m_workspace.GetSelectedItem()->GetHandle()) : 0;
  std::set<HWND>& declined = Declined(this);
  for (auto it = declined.begin(); it != declined.end();) it = isChild(*it) ? std::next(it) : declined.erase(it);
  for (CMDIChildWnd* child : children) {
    const HWND h = child->GetSafeHwnd();
    if (m_workspace.FindItem(h) != nullptr || declined.count(h) != 0) continue;
    if (AddItem(child) == nullptr)
      declined.insert(h);
    else if (newGroup != 0)
      m_groupOf[h] = newGroup;
  }
  for (int i = 0; i < m_workspace.GetItemCount(); ++i) {
    CXTPTabManagerItem* item = m_workspace.GetItem(i);
    item->SetCaption(GetItemText(CWnd::FromHandle(item->GetHandle())));
  }
  if (CMDIChildWnd* active = frame->MDIGetActive())
    if (CXTPTabManagerItem* item = m_workspace.FindItem(active->GetSafeHwnd()); item != nullptr && !item->IsSelected())
      m_workspace.SetSelectedItem(item);
  m_updating = false;
  // A tab added, dropped, renamed or selected has drawn the strip again.
  Layout(false);
}

void CXTPTabClientWnd::Refresh() {
  Layout();
  Invalidate();
}

CRect CXTPTabClientWnd::StripRect() const { return StripRect(0); }

CRect CXTPTabClientWnd::StripRect(int group) const {
  // The strip stands on the side the paint manager's position gives.
  return const_cast<CXTPTabClientWnd*>(this)->GetPaintManager()->GetStripRect(GetGroupRect(group));
}

CRect CXTPTabClientWnd::GetGroupRect(int group) const {
  if (group < 0 || group >= m_groupCount) return CRect();
  CRect client;
  GetClientRect(&client);
  if (m_groupCount == 1) return client;
  // Equal parts, the last taking what the division leaves.
  if (m_groupsHorizontal) {
    const int h = client.Height() / m_groupCount;
    const int top = client.top + group * h;
    return CRect(client.left, top, client.right, group + 1 == m_groupCount ? client.bottom : top + h);
  }
  const int w = client.Width() / m_groupCount;
  const int left = client.left + group * w;
  return CRect(left, client.top, group + 1 == m_groupCount ? client.right : left + w, client.bottom);
}

int CXTPTabClientWnd::GroupOf(HWND child) const {
  const auto it = m_groupOf.find(child);
  return it != m_groupOf.end() ? it->second : 0;
}

int CXTPTabClientWnd::GetItemGroup(const CXTPTabManagerItem* item) const {
  return item != nullptr ? GroupOf(item->GetHandle()) : -1;
}

void CXTPTabClientWnd::CompactGroups() {
  std::set<int> used;
  for (int i = 0; i < m_workspace.GetItemCount(); ++i) used.insert(GroupOf(m_workspace.GetItem(i)->GetHandle()));
  std::map<int, int> renumber;
  for (int g : used) renumber.emplace(g, static_cast<int>(renumber.size()));
  for (auto it = m_groupOf.begin(); it != m_groupOf.end();) {
    it->second = renumber[it->second];
    it = it->second == 0 ? m_groupOf.erase(it) : std::next(it);
  }
  m_groupCount = std::max<int>(1, static_cast<int>(used.size()));
}

BOOL CXTPTabClientWnd::CanDoWorkspaceCommand(UINT id) const {
  const CXTPTabManagerItem* selected = m_workspace.GetSelectedItem();
  if (selected == nullptr || !IsAttached()) return FALSE;
  const int group = GroupOf(selected->GetHandle());
  switch (id) {
    case XTP_ID_WORKSPACE_NEWHORIZONTAL:
    case XTP_ID_WORKSPACE_NEWVERTICAL: {
      // The tab's group keeps a tab, and the groups keep one direction.
      int inGroup = 0;
      for (int i = 0; i < m_workspace.GetItemCount(); ++i)
        if (GroupOf(m_workspace.GetItem(i)->GetHandle()) == group) ++inGroup;
      const BOOL horizontal = id == XTP_ID_WORKSPACE_NEWHORIZONTAL;
      return inGroup > 1 && (m_groupCount == 1 || m_groupsHorizontal == horizontal);
    }
    case XTP_ID_WORKSPACE_MOVENEXT: return group + 1 < m_groupCount;
    case XTP_ID_WORKSPACE_MOVEPREVIOUS: return group > 0;
    default: return FALSE;
  }
}

BOOL CXTPTabClientWnd::DoWorkspaceCommand(UINT id) {
  if (!CanDoWorkspaceCommand(id)) return FALSE;
  const HWND selected = m_workspace.GetSelectedItem()->GetHandle();
  const int group = GroupOf(selected);
  if (id == XTP_ID_WORKSPACE_NEWHORIZONTAL || id == XTP_ID_WORKSPACE_NEWVERTICAL) {
    // The new group comes right after the tab's own.
    for (auto& [child, g] : m_groupOf)
      if (g > group) ++g;
    m_groupOf[selected] = group + 1;
    ++m_groupCount;
    m_groupsHorizontal = id == XTP_ID_WORKSPACE_NEWHORIZONTAL;
  } else {
    const int to = id == XTP_ID_WORKSPACE_MOVENEXT ? group + 1 : group - 1;
    if (to == 0)
      m_groupOf.erase(selected);
    else
      m_groupOf[selected] = to;
    CompactGroups();
  }
  Refresh();
  return TRUE;
}

void CXTPTabClientWnd::TileGroups(BOOL horizontal) {
  m_groupOf.clear();
  for (int i = 1; i < m_workspace.GetItemCount(); ++i) m_groupOf[m_workspace.GetItem(i)->GetHandle()] = i;
  m_groupCount = std::max(1, m_workspace.GetItemCount());
  m_groupsHorizontal = horizontal;
  Refresh();
}

void CXTPTabClientWnd::MergeGroups() {
  m_groupOf.clear();
  m_groupCount = 1;
  Refresh();
}

void CXTPTabClientWnd::Layout(bool repaint) {
  CMDIFrameWnd* frame = GetMDIFrame();
  if (frame == nullptr || GetSafeHwnd() == nullptr) return;
  CRect area = toolkit::SiteFreeRect(*frame);
  for (CWnd* child : frame->GetChildren())
    if (auto* panes = dynamic_cast<CXTPDockingPaneManager*>(child); panes != nullptr && panes->GetSite() == frame) {
      panes->OvUpdateLayout(repaint);
      area = panes->OvGetWorkspaceRect();
      break;
    }
  const auto tabRects = [this] {
    std::vector<CRect> rects;
    for (int i = 0; i < m_workspace.GetItemCount(); ++i) rects.push_back(m_workspace.GetItem(i)->GetRect());
    return rects;
  };
  const std::vector<CRect> before = repaint ? std::vector<CRect>() : tabRects();
  const bool moved = GetRectInParent() != area;
  if (moved) MoveWindow(&area);
  for (int g = 0; g < m_groupCount; ++g)
    m_workspace.LayoutTabs(StripRect(g), [this, g](const CXTPTabManagerItem& item) { return GroupOf(item.GetHandle()) == g; });
  PlaceChildren();
  if (repaint || moved || tabRects() != before) Invalidate();
}

void CXTPTabClientWnd::PlaceChildren() {
  // The area beside a group's tabs (below them at the top, and so on), in
  // the tab client's and in the
  // frame's coordinates; a child frame with a tab fills its group's. The
  // workspace's area is that of the selected tab's group.
  auto beside = [this](int group) { return GetPaintManager()->GetClientRect(GetGroupRect(group)); };
  const CXTPTabManagerItem* selected = m_workspace.GetSelectedItem();
  m_workspace.SetClientArea(beside(selected != nullptr ? GroupOf(selected->GetHandle()) : 0));
  // A toolkit's notebook that shows the tabs places the pages below its own
  // tab row, whose height is not the strip's.
  if (const ui::Peer* peer = GetPeer(); peer != nullptr && peer->PlacesChildren()) return;
  const CRect area = GetRectInParent();
  for (int i = 0; i < m_workspace.GetItemCount(); ++i) {
    CWnd* child = CWnd::FromHandle(m_workspace.GetItem(i)->GetHandle());
    const CRect client = beside(GroupOf(m_workspace.GetItem(i)->GetHandle()));
    const CRect inFrame(area.left + client.left, area.top + client.top, area.left + client.right, area.top + client.bottom);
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
    std::string line = item->GetCaption().str() + (item->IsSelected() ? " [selected]" : "");
    if (m_groupCount > 1) line += " [group " + std::to_string(GroupOf(item->GetHandle())) + "]";
    lines.push_back(line);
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

void CXTPTabClientWnd::DrawDefault(CDC& dc) {
  for (int g = 0; g < m_groupCount; ++g)
    m_workspace.DrawTabs(dc, StripRect(g), [this, g](const CXTPTabManagerItem& item) { return GroupOf(item.GetHandle()) == g; });
}
