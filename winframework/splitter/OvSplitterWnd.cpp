#include "winframework/splitter/OvSplitterWnd.h"

#include "platform/window/CDC.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/SystemServices.h"

BEGIN_MESSAGE_MAP(OvSplitterWnd, CSplitterWnd)
ON_WM_SIZE()
END_MESSAGE_MAP()

OvSplitterWnd::OvSplitterWnd() = default;
OvSplitterWnd::~OvSplitterWnd() = default;

void OvSplitterWnd::HideColumn(int column) {
  if (m_hiddenCol != -1 || m_nCols <= 1 || column < 0 || column >= m_nCols) return;
  m_hiddenCol = column;
  int activeRow = -1, activeCol = -1;
  if (GetActivePane(&activeRow, &activeCol) != nullptr && activeCol == column)
    SetActivePane(activeRow, column + 1 < m_nCols ? column + 1 : 0);
  for (int r = 0; r < m_nRows; ++r) {
    CWnd* hidden = GetPane(r, column);
    if (hidden == nullptr) continue;
    hidden->ShowWindow(SW_HIDE);
    hidden->SetDlgCtrlID(IdFromRowCol(r, m_nCols));
    for (int c = column + 1; c < m_nCols; ++c)
      if (CWnd* pane = GetPane(r, c)) pane->SetDlgCtrlID(IdFromRowCol(r, c - 1));
  }
  --m_nCols;
  m_pColInfo[m_nCols].nIdealSize = m_pColInfo[column].nCurSize;
  RecalcLayout();
}

void OvSplitterWnd::ShowColumn() {
  if (m_hiddenCol == -1) return;
  const int width = m_pColInfo[m_nCols].nIdealSize;
  ++m_nCols;
  const int column = m_hiddenCol;
  m_hiddenCol = -1;
  for (int r = 0; r < m_nRows; ++r) {
    CWnd* shown = GetDlgItem(IdFromRowCol(r, m_nCols));
    if (shown == nullptr) continue;
    shown->ShowWindow(SW_SHOWNA);
    for (int c = m_nCols - 2; c >= column; --c)
      if (CWnd* pane = GetPane(r, c)) pane->SetDlgCtrlID(IdFromRowCol(r, c + 1));
    shown->SetDlgCtrlID(IdFromRowCol(r, column));
  }
  for (int c = m_nCols - 1; c > column; --c) m_pColInfo[c].nIdealSize = m_pColInfo[c - 1].nCurSize;
  m_pColInfo[column].nIdealSize = width;
  RecalcLayout();
}

void OvSplitterWnd::HideRow(int row) {
  if (m_hiddenRow != -1 || m_nRows <= 1 || row < 0 || row >= m_nRows) return;
  m_hiddenRow = row;
  int activeRow = -1, activeCol = -1;
  if (GetActivePane(&activeRow, &activeCol) != nullptr && activeRow == row)
    SetActivePane(row + 1 < m_nRows ? row + 1 : 0, activeCol);
  for (int c = 0; c < m_nCols; ++c) {
    CWnd* hidden = GetPane(row, c);
    if (hidden == nullptr) continue;
    hidden->ShowWindow(SW_HIDE);
    hidden->SetDlgCtrlID(IdFromRowCol(m_nRows, c));
    for (int r = row + 1; r < m_nRows; ++r)
      if (CWnd* pane = GetPane(r, c)) pane->SetDlgCtrlID(IdFromRowCol(r - 1, c));
  }
  --m_nRows;
  m_pRowInfo[m_nRows].nIdealSize = m_pRowInfo[row].nCurSize;
  RecalcLayout();
}

void OvSplitterWnd::ShowRow() {
  if (m_hiddenRow == -1) return;
  const int height = m_pRowInfo[m_nRows].nIdealSize;
  ++m_nRows;
  const int row = m_hiddenRow;
  m_hiddenRow = -1;
  for (int c = 0; c < m_nCols; ++c) {
    CWnd* shown = GetDlgItem(IdFromRowCol(m_nRows, c));
    if (shown == nullptr) continue;
    shown->ShowWindow(SW_SHOWNA);
    for (int r = m_nRows - 2; r >= row; --r)
      if (CWnd* pane = GetPane(r, c)) pane->SetDlgCtrlID(IdFromRowCol(r + 1, c));
    shown->SetDlgCtrlID(IdFromRowCol(row, c));
  }
  for (int r = m_nRows - 1; r > row; --r) m_pRowInfo[r].nIdealSize = m_pRowInfo[r - 1].nCurSize;
  m_pRowInfo[row].nIdealSize = height;
  RecalcLayout();
}

BOOL OvSplitterWnd::SwitchView(int row, int column, CView* view) {
  CWnd* current = GetPane(row, column);
  if (view == nullptr || current == view) return FALSE;
  const int id = current ? current->GetDlgCtrlID() : IdFromRowCol(row, column);
  if (current) current->SetDlgCtrlID(view->GetDlgCtrlID());
  view->SetDlgCtrlID(id);
  if (current) current->ShowWindow(SW_HIDE);
  view->ShowWindow(SW_SHOW);
  RecalcLayout();
  return TRUE;
}

BOOL OvSplitterWnd::ReplaceView(int row, int column, CRuntimeClass* viewClass) {
  CWnd* current = GetPane(row, column);
  if (viewClass == nullptr || (current != nullptr && current->GetRuntimeClass() == viewClass)) return FALSE;
  auto* view = dynamic_cast<CView*>(current);
  CDocument* document = view ? view->GetDocument() : nullptr;
  const int id = current ? current->GetDlgCtrlID() : IdFromRowCol(row, column);
  int rowSize = 0, rowMin = 0, colSize = 0, colMin = 0;
  GetRowInfo(row, rowSize, rowMin);
  GetColumnInfo(column, colSize, colMin);
  DeleteView(row, column);
  CCreateContext context;
  context.m_pCurrentDoc = document;
  context.m_pNewViewClass = viewClass;
  if (!CreateView(row, column, viewClass, CSize(colSize, rowSize), &context)) return FALSE;
  if (CWnd* pane = GetPane(row, column)) pane->SetDlgCtrlID(id);
  SetRowInfo(row, rowSize, rowMin);
  SetColumnInfo(column, colSize, colMin);
  RecalcLayout();
  return TRUE;
}

void OvSplitterWnd::KeepTracked(CRowColInfo* info, int tracked, int count, int& keptSize, int gap, int total) {
  if (tracked <= 0 || tracked >= count) return;
  if (keptSize < 0) keptSize = info[tracked].nCurSize + gap;
  int left = total - keptSize;
  if (left < 0) {
    if (keptSize > info[tracked - 1].nMinSize) left = total - info[tracked - 1].nMinSize;
    if (left < 0) left = total;
  }
  info[tracked - 1].nIdealSize = left;
}

void OvSplitterWnd::OnSize(UINT type, int cx, int cy) {
  // A window that grows or shrinks gives the change to the neighbour of the
  // kept column (row), never to it.
  // Before the first layout the sizes are not known; that layout gives the
  // kept size.
  if (m_laidOut && m_trackedCol > 0 && m_trackedCol < m_nMaxCols)
    KeepTracked(m_pColInfo, m_trackedCol, m_nMaxCols, m_trackedColWidth, GetColumnSplitterGap(), cx);
  if (m_laidOut && m_trackedRow > 0 && m_trackedRow < m_nMaxRows)
    KeepTracked(m_pRowInfo, m_trackedRow, m_nMaxRows, m_trackedRowHeight, GetRowSplitterGap(), cy);
  CSplitterWnd::OnSize(type, cx, cy);
  m_laidOut = m_laidOut || (cx > 0 && cy > 0);
}

void OvSplitterWnd::StopTracking(BOOL accept) {
  const bool wasTracking = m_bTracking != FALSE;
  CSplitterWnd::StopTracking(accept);
  if (!wasTracking) return;
  // The dragged size is the one kept from now on.
  if (m_trackedCol > 0 && m_trackedCol < m_nMaxCols)
    m_trackedColWidth = m_pColInfo[m_trackedCol].nCurSize + GetColumnSplitterGap();
  if (m_trackedRow > 0 && m_trackedRow < m_nMaxRows)
    m_trackedRowHeight = m_pRowInfo[m_trackedRow].nCurSize + GetRowSplitterGap();
}

void OvSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) {
  if (!m_flat) {
    CSplitterWnd::OnDrawSplitter(dc, type, rect);
    return;
  }
  if (dc == nullptr) {
    InvalidateRect(&rect, FALSE);
    return;
  }
  CRect r = rect;
  switch (type) {
    case splitBox:
      dc->Draw3dRect(&r, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_WINDOWFRAME));
      r.InflateRect(-1, -1);
      [[fallthrough]];
    case splitBar:
      dc->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
      r.InflateRect(-1, -1);
      dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
      break;
    case splitBorder:
      dc->Draw3dRect(&r, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE));
      r.InflateRect(-1, -1);
      dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
      break;
    case splitIntersection:
      dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
      break;
  }
}
