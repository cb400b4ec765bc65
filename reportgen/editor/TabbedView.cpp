/*
 * Keeps several child views behind one tab control and tracks which of them is active. The tab
 * control is made while WM_CREATE is handled, and views can be added from then on. m_views owns
 * the views and m_active points at one of them. A change of tab arrives as TCN_SELCHANGE, which
 * moves m_active and then tells the two views concerned.
 */
#include "reportgen/editor/TabbedView.h"

#include "platform/window/WinDefs.h"
#include "reportgen/editor/GenerateReportView.h"

CTabbedView::CTabbedView() = default;

CTabbedView::~CTabbedView() = default;

CView* CTabbedView::AddView(std::unique_ptr<CView> view, const char* title, int icon) {
  if (!view || !m_tabs.GetSafeHwnd()) return nullptr;
  const int count = m_tabs.GetItemCount();
  if (!view->CreateEx(0, "View", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &m_tabs,
                      kFirstPaneId + static_cast<UINT>(count)))
    return nullptr;
  m_tabs.InsertItem(count, title, view->GetSafeHwnd(), icon);
  m_views.push_back(std::move(view));
  CView* added = m_views.back().get();
  // The first view becomes active right here, without an OnActivateView call from this code.
  if (!m_active) m_active = added;
  return added;
}

void CTabbedView::SetActiveView(CView* view) {
  if (!view) return;
  if (CXTPTabManagerItem* item = m_tabs.FindItem(view->GetSafeHwnd())) m_tabs.SetSelectedItem(item);
}

BOOL CTabbedView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) {
  if (m_active && m_active->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
  return CView::OnCmdMsg(id, code, extra, handlerInfo);
}

LRESULT CTabbedView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == kTabControlId && header->code == TCN_SELCHANGE) {
      OnSelectedChanged();
      return 0;
    }
  }
  const LRESULT result = CView::WindowProc(message, wParam, lParam);
  // The base class handles WM_CREATE first, and its -1 stops the tabs from being made. Returning
  // -1 here makes Windows give up the window.
  if (message == WM_CREATE && result != -1 && !m_tabs.GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    if (!m_tabs.Create(WS_CHILD | WS_VISIBLE, client, this, kTabControlId))
      return -1;
    // The tabs stand below their views, each as wide as its caption, the
    // selected one in bold and the one under the mouse lit.
    CXTPTabPaintManager* paint = m_tabs.GetPaintManager();
    paint->SetAppearance(10);
    paint->m_bHotTracking = TRUE;
    paint->m_bBoldSelected = TRUE;
    paint->DisableLunaColors(TRUE);
    paint->SetPosition(xtpTabPositionBottom);
    paint->SetLayout(0);
    // Must come last: AddView refuses views until the tab control has its window.
    InitViews();
  }
  if (message == WM_SIZE && m_tabs.GetSafeHwnd()) {
    CRect client;
    GetClientRect(&client);
    m_tabs.MoveWindow(client);
  }
  return result;
}

void CTabbedView::OnSelectedChanged() {
  // Runs before m_active moves, so an override that calls GetActiveView still gets the view being
  // left.
  UpdateDocTitle();
  CXTPTabManagerItem* item = m_tabs.GetSelectedItem();
  if (!item) return;
  CView* activated = nullptr;
  for (const auto& view : m_views)
    if (view->GetSafeHwnd() == item->GetHandle()) activated = view.get();
  if (!activated || activated == m_active) return;
  CView* deactivated = m_active;
  // Set before the calls below, so both views already find the new one active; the one left is
  // told first.
  m_active = activated;
  if (auto* gone = dynamic_cast<ReportTabActivation*>(deactivated)) gone->OnActivateView(FALSE, activated, deactivated);
  if (auto* now = dynamic_cast<ReportTabActivation*>(activated)) now->OnActivateView(TRUE, activated, deactivated);
}
