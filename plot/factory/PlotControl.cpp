/*
 * Puts the plot view into the static's parent, over the static's rectangle, and then hides the
 * static, while the toolbar strips its floating frame's caption during layout.
 */
#include "plot/factory/PlotControl.h"

#include "plot/window/PlotView.h"

BEGIN_MESSAGE_MAP(PlotControl, CStatic)
ON_WM_SIZE()
END_MESSAGE_MAP()

void PlotControl::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  CWnd* parent = GetParent();
  if (!m_view || !parent) return;
  CRect rect;
  GetWindowRect(&rect);
  // The view becomes a child of the parent, so its position must be in the parent's client
  // coordinates.
  parent->ScreenToClient(&rect);
  if (!m_view->CreateEx(0x204, nullptr, nullptr, 0x50810000, rect, parent, static_cast<UINT>(-1))) return;
  if (m_info) m_view->CreatePlot(m_info, rect);
  m_view->MoveWindow(rect.left + 1, rect.top + 1, rect.Width() - 1, rect.Height() - 1, TRUE);
  ShowWindow(SW_HIDE);
}

void PlotControl::OnSize(UINT type, int cx, int cy) {
  CStatic::OnSize(type, cx, cy);
  if (m_view && m_view->GetSafeHwnd()) m_view->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

IMPLEMENT_DYNCREATE(OvSubplotBar, CToolBar)

CSize OvSubplotBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  if (IsFloating()) {
    // A floating bar sits in a dock bar, whose parent is the frame.
    CWnd* frame = GetParent() ? GetParent()->GetParent() : nullptr;
    if (frame) frame->ModifyStyle(WS_CAPTION | WS_SYSMENU, 0);
  }
  return CToolBar::CalcFixedLayout(stretch, horizontal);
}
