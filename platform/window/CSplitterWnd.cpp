/*
 * Splits a window into a grid of panes with draggable bars in the gaps between them. CreateStatic
 * has to come first, since it makes the window and the row and column tables that CreateView
 * fills. Panes are looked up as child windows by an id that encodes their cell, while a separate
 * list owns the view objects. RecalcLayout turns ideal sizes into current ones and places the
 * panes. A drag moves only a tracker rectangle; releasing the button stores a new ideal size and
 * lays out again.
 */
#include "platform/window/CSplitterWnd.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_SETCURSOR, &CSplitterWnd::OnSetCursor)
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
  // Views go before the splitter's own window takes the children with it.
  for (auto& view : m_ownedViews)
    if (view && view->GetSafeHwnd()) view->DestroyWindow();
  // Deletes the view objects while the splitter's window, their parent, still exists.
  m_ownedViews.clear();
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int columns, DWORD style, UINT id) {
  // Pane ids leave 16 values for each coordinate, hence the upper bounds. A splitter that already
  // has its window is refused.
  if (parent == nullptr || rows < 1 || columns < 1 || rows > 16 || columns > 16 || GetSafeHwnd()) return FALSE;
  m_nMaxRows = m_nRows = rows;
  m_nMaxCols = m_nCols = columns;
  m_columns.assign(static_cast<std::size_t>(columns), CRowColInfo{});
  m_rows.assign(static_cast<std::size_t>(rows), CRowColInfo{});
  // These pointers refer into the vectors, so they must be taken again whenever the vectors are
  // resized.
  m_pColInfo = m_columns.data();
  m_pRowInfo = m_rows.data();
  CRect client;
  parent->GetClientRect(&client);
  if (!CreateModel(0, "", style | WS_CHILD, client, parent, id)) return FALSE;
  SetAnchor(ui::AnchorAll);
  return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int column, const ui::ViewFactory& factory, SIZE initialSize, CDocument* doc) {
  // An occupied cell is refused; DeleteView has to empty it first.
  if (row < 0 || column < 0 || row >= m_nRows || column >= m_nCols || !factory || GetPane(row, column) != nullptr)
    return FALSE;
  // The size counts only where the layout gives it: every column but the
  // last, every row but the last.
  m_pColInfo[column].nIdealSize = initialSize.cx;
  m_pRowInfo[row].nIdealSize = initialSize.cy;
  // Owned from here on, so the view object is deleted if creating its window fails.
  std::unique_ptr<CWnd> view(factory());
  if (view == nullptr) return FALSE;
  // The rectangle can be empty because RecalcLayout places the pane below. The id is what GetPane
  // finds it by.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                    static_cast<UINT>(IdFromRowCol(row, column))))
    return FALSE;
  if (doc != nullptr)
    if (auto* v = dynamic_cast<CView*>(view.get())) doc->AddView(v);
  m_ownedViews.push_back(std::move(view));
  RecalcLayout();
  return TRUE;
}

BOOL CSplitterWnd::CreateView(int row, int column, CRuntimeClass* viewClass, SIZE initialSize,
                              CCreateContext* context) {
  if (viewClass == nullptr) return FALSE;
  const ui::ViewFactory factory = [viewClass]() -> CWnd* {
    CCmdTarget* object = viewClass->CreateObject();
    auto* window = dynamic_cast<CWnd*>(object);
    // An object that is not a window is deleted here, and the null result makes the other overload
    // return FALSE.
    if (window == nullptr) delete object;
    return window;
  };
  CDocument* doc = context != nullptr ? context->m_pCurrentDoc : nullptr;
  if (!CreateView(row, column, factory, initialSize, doc)) return FALSE;
  // Becomes null when the pane is a window but not a CView.
  if (context != nullptr) context->m_pLastView = dynamic_cast<CView*>(GetPane(row, column));
  return TRUE;
}

void CSplitterWnd::DeleteView(int row, int column) {
  CWnd* pane = GetPane(row, column);
  if (pane == nullptr) return;
  // Forgets the active cell, so that a view created there later does not count as active.
  if (row == m_activeRow && column == m_activeCol) m_activeRow = m_activeCol = -1;
  // The view leaves its document while its window and object still exist.
  if (auto* v = dynamic_cast<CView*>(pane); v && v->GetDocument()) v->GetDocument()->RemoveView(v);
  pane->DestroyWindow();
  const auto it = std::find_if(m_ownedViews.begin(), m_ownedViews.end(),
                               [&](const std::unique_ptr<CWnd>& w) { return w.get() == pane; });
  // A pane that CreateView did not make is not in the list; only its window is destroyed.
  if (it != m_ownedViews.end()) m_ownedViews.erase(it);
}

CWnd* CSplitterWnd::GetPane(int row, int column) const {
  if (row < 0 || column < 0 || row > 15 || column > 15) return nullptr;
  return GetDlgItem(IdFromRowCol(row, column));
}

BOOL CSplitterWnd::IsChildPane(CWnd* window, int* row, int* column) const {
  if (window == nullptr || window->GetParent() != this) return FALSE;
  // The offset holds row * 16 + column: 18 is row 1, column 2. Only direct children of the
  // splitter get this far.
  const int id = window->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
  if (id < 0 || id > 0xFF) return FALSE;
  if (row) *row = id / 16;
  if (column) *column = id % 16;
  return TRUE;
}

// An index out of range leaves both outputs untouched, so callers should initialise them.
void CSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
  if (row < 0 || row >= m_nMaxRows) return;
  current = m_pRowInfo[row].nCurSize;
  minimum = m_pRowInfo[row].nMinSize;
}

// Only records the sizes; they take effect at the next RecalcLayout.
void CSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
  if (row < 0 || row >= m_nMaxRows) return;
  m_pRowInfo[row].nIdealSize = std::max(ideal, 0);
  m_pRowInfo[row].nMinSize = std::max(minimum, 0);
}

void CSplitterWnd::GetColumnInfo(int column, int& current, int& minimum) const {
  if (column < 0 || column >= m_nMaxCols) return;
  current = m_pColInfo[column].nCurSize;
  minimum = m_pColInfo[column].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int column, int ideal, int minimum) {
  if (column < 0 || column >= m_nMaxCols) return;
  m_pColInfo[column].nIdealSize = std::max(ideal, 0);
  m_pColInfo[column].nMinSize = std::max(minimum, 0);
}

// Hands out the space from first to last. With a total of 300, a gap of 6 and ideal sizes 100, 250
// and 50, the first gets 100, the second is cut to 188 and the last gets 0.
void CSplitterWnd::Layout(CRowColInfo* info, int count, int total, int gap) {
  int left = total;
  for (int i = 0; i < count; ++i) {
    CRowColInfo& c = info[i];
    if (i == count - 1) {
      // The last pane takes whatever remains; its ideal and minimum sizes are not consulted.
      c.nCurSize = std::max(left, 0);
      break;
    }
    // Smaller than its minimum a pane is not worth showing.
    int size = c.nIdealSize < c.nMinSize ? 0 : c.nIdealSize;
    // Room for the following gap is set aside first. The inner max keeps the bound valid once the
    // space has run out.
    size = std::clamp(size, 0, std::max(left - gap, 0));
    c.nCurSize = size;
    left -= size + gap;
  }
}

// Sums current sizes, so the result is right only after Layout has run for the columns.
int CSplitterWnd::ColumnStart(int column) const {
  int x = 0;
  for (int c = 0; c < column; ++c) x += m_pColInfo[c].nCurSize + m_cxSplitterGap;
  return x;
}

int CSplitterWnd::RowStart(int row) const {
  int y = 0;
  for (int r = 0; r < row; ++r) y += m_pRowInfo[r].nCurSize + m_cySplitterGap;
  return y;
}

void CSplitterWnd::RecalcLayout() {
  if (GetSafeHwnd() == nullptr || m_nRows == 0 || m_nCols == 0) return;
  CRect client;
  GetClientRect(&client);
  Layout(m_pColInfo, m_nCols, client.Width(), m_cxSplitterGap);
  Layout(m_pRowInfo, m_nRows, client.Height(), m_cySplitterGap);
  for (int r = 0; r < m_nRows; ++r)
    for (int c = 0; c < m_nCols; ++c)
      if (CWnd* pane = GetPane(r, c)) {
        const CRect rect(CPoint(ColumnStart(c), RowStart(r)), CSize(m_pColInfo[c].nCurSize, m_pRowInfo[r].nCurSize));
        // Panes already in place are left alone.
        if (rect != pane->GetRectInParent()) pane->MoveWindow(&rect);
      }
  // The bars are painted by the splitter itself, so they need a redraw when they shift.
  Invalidate();
}

// Climbs from the focus window through its parents, so focus in a control inside a pane still
// finds that pane. Without any active pane it returns null and leaves row and column unset.
CWnd* CSplitterWnd::GetActivePane(int* row, int* column) {
  CWnd* focus = CWnd::GetFocus();
  int r = -1, c = -1;
  // The pane holding the focus, else the one made active last.
  for (CWnd* w = focus; w != nullptr; w = w->GetParent())
    if (IsChildPane(w, &r, &c)) break;
  if (r < 0) {
    r = m_activeRow;
    c = m_activeCol;
  }
  CWnd* pane = GetPane(r, c);
  if (pane == nullptr) return nullptr;
  if (row) *row = r;
  if (column) *column = c;
  return pane;
}

void CSplitterWnd::SetActivePane(int row, int column, CWnd* window) {
  CWnd* pane = window ? window : GetPane(row, column);
  if (pane == nullptr) return;
  // Records the cell only when the window is a direct child pane. A given window takes precedence
  // over the row and column arguments.
  IsChildPane(pane, &m_activeRow, &m_activeCol);
  pane->SetFocus();
}

// Bar number c fills the gap after column c, so n columns have n - 1 bars. A code that is not a
// bar, an intersection included, gives an empty rectangle.
CRect CSplitterWnd::BarRect(int hit) const {
  CRect client;
  GetClientRect(&client);
  if (hit >= vSplitterBar1 && hit < vSplitterBar1 + m_nCols - 1) {
    const int c = hit - vSplitterBar1;
    const int x = ColumnStart(c) + m_pColInfo[c].nCurSize;
    return CRect(x, 0, x + m_cxSplitterGap, client.bottom);
  }
  if (hit >= hSplitterBar1 && hit < hSplitterBar1 + m_nRows - 1) {
    const int r = hit - hSplitterBar1;
    const int y = RowStart(r) + m_pRowInfo[r].nCurSize;
    return CRect(0, y, client.right, y + m_cySplitterGap);
  }
  return CRect();
}

int CSplitterWnd::HitTest(CPoint point) const {
  int column = -1, row = -1;
  for (int c = 0; c + 1 < m_nCols; ++c)
    if (BarRect(vSplitterBar1 + c).PtInRect(point)) column = c;
  for (int r = 0; r + 1 < m_nRows; ++r)
    if (BarRect(hSplitterBar1 + r).PtInRect(point)) row = r;
  // Sixteen columns have at most 15 bars, so 15 codes for each row suffice: row bar 1 with column
  // bar 2 gives offset 17, and 17 % 15 gives column 2 back in StartTracking.
  if (column >= 0 && row >= 0) return splitterIntersection1 + row * 15 + column;
  if (column >= 0) return vSplitterBar1 + column;
  if (row >= 0) return hSplitterBar1 + row;
  return noHit;
}

void CSplitterWnd::StartTracking(int hit) {
  if (hit == noHit) return;
  // An intersection drags its vertical bar.
  if (hit >= splitterIntersection1) hit = vSplitterBar1 + (hit - splitterIntersection1) % 15;
  m_htTrack = hit;
  m_rectTracker = BarRect(hit);
  CRect client;
  GetClientRect(&client);
  m_rectLimit = client;
  // Only the numeric order of the codes tells the two kinds apart, so horizontal codes have to lie
  // below vertical ones. Dragging, releasing and the cursor choice rely on the same order.
  if (hit >= vSplitterBar1) {
    const int c = hit - vSplitterBar1;
    m_rectLimit.left = ColumnStart(c);
    // Limits the bar's left edge, hence the gap subtracted. Columns of 100 and 200 with a gap of 6
    // end at 306, so the edge can go from 0 to 300.
    m_rectLimit.right = ColumnStart(c + 1) + m_pColInfo[c + 1].nCurSize - m_cxSplitterGap;
  } else {
    const int r = hit - hSplitterBar1;
    m_rectLimit.top = RowStart(r);
    m_rectLimit.bottom = RowStart(r + 1) + m_pRowInfo[r + 1].nCurSize - m_cySplitterGap;
  }
  m_bTracking = TRUE;
  // With the capture, moves and the button release arrive even when the pointer leaves the
  // splitter.
  SetCapture();
}

void CSplitterWnd::TrackColumnSize(int x, int column) {
  if (column < 0 || column >= m_nCols) return;
  const int size = x - ColumnStart(column);
  // A pane dragged below its minimum collapses: with a minimum of 50, a width of 30 is stored as
  // 0. Later columns keep their ideal sizes, and the last one absorbs the difference.
  m_pColInfo[column].nIdealSize = size < m_pColInfo[column].nMinSize ? 0 : size;
}

void CSplitterWnd::TrackRowSize(int y, int row) {
  if (row < 0 || row >= m_nRows) return;
  const int size = y - RowStart(row);
  m_pRowInfo[row].nIdealSize = size < m_pRowInfo[row].nMinSize ? 0 : size;
}

void CSplitterWnd::StopTracking(BOOL accept) {
  if (!m_bTracking) return;
  m_bTracking = FALSE;
  // Another window may have taken the capture meanwhile, and that one must not lose it.
  if (CWnd::GetCapture() == this) CWnd::ReleaseCapture();
  if (accept) {
    if (m_htTrack >= vSplitterBar1) TrackColumnSize(m_rectTracker.left, m_htTrack - vSplitterBar1);
    else TrackRowSize(m_rectTracker.top, m_htTrack - hSplitterBar1);
    RecalcLayout();
  }
  // Reset last, because the code above still needs to know which bar was dragged.
  m_htTrack = noHit;
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
  if (m_bTracking) return;
  const int hit = HitTest(point);
  if (hit == noHit) return;
  StartTracking(hit);
  // Remembers where the bar was gripped so that it does not jump: pressed at 103 on a bar at 100,
  // it stands at 147 when the mouse reaches 150.
  m_ptTrackOffset = CPoint(point.x - m_rectTracker.left, point.y - m_rectTracker.top);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) return;
  // The bar follows the mouse by the distance it moved, kept inside the
  // two panes it separates.
  if (m_htTrack >= vSplitterBar1) {
    const int left = std::clamp<int>(point.x - m_ptTrackOffset.x, m_rectLimit.left, m_rectLimit.right);
    m_rectTracker.OffsetRect(left - m_rectTracker.left, 0);
  } else {
    const int top = std::clamp<int>(point.y - m_ptTrackOffset.y, m_rectLimit.top, m_rectLimit.bottom);
    m_rectTracker.OffsetRect(0, top - m_rectTracker.top);
  }
}

LRESULT CSplitterWnd::OnSetCursor(WPARAM, LPARAM) {
  // Over a bar the pointer shows which way it moves; over a pane the pane
  // chooses (its own WM_SETCURSOR came first).
  POINT screen{0, 0};
  ::GetCursorPos(&screen);
  CPoint point(screen.x, screen.y);
  ScreenToClient(&point);
  // During a drag the tracked bar decides, so the cursor stays the same when the pointer strays
  // off the bar.
  const int hit = m_bTracking ? m_htTrack : HitTest(point);
  if (hit == noHit) return FALSE;
  // The four-way cursor appears only before a press on an intersection, since StartTracking
  // replaces that code with its vertical bar.
  const int id = hit >= splitterIntersection1 ? IDC_SIZEALL : hit >= vSplitterBar1 ? IDC_SIZEWE : IDC_SIZENS;
  ::SetCursor(LoadStandardCursor(id));
  return TRUE;
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint point) {
  if (!m_bTracking) return;
  // Treats the release point as a last move, so the final position counts even if no move message
  // preceded it.
  OnMouseMove(0, point);
  StopTracking(TRUE);
}

void CSplitterWnd::OnDrawSplitter(CDC* dc, ESplitType type, const CRect& rect) {
  // A null dc asks for a repaint of the rectangle instead of drawing at once.
  if (dc == nullptr) {
    InvalidateRect(&rect);
    return;
  }
  switch (type) {
    case splitBorder:
      dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
      break;
    case splitBar:
    case splitBox:
    case splitIntersection:
      dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
      break;
  }
}

// Bars come first and the tracker last, so the tracker stays visible where it overlaps a bar.
void CSplitterWnd::DrawDefault(CDC& dc) {
  for (int c = 0; c + 1 < m_nCols; ++c) OnDrawSplitter(&dc, splitBar, BarRect(vSplitterBar1 + c));
  for (int r = 0; r + 1 < m_nRows; ++r) OnDrawSplitter(&dc, splitBar, BarRect(hSplitterBar1 + r));
  if (m_bTracking) {
    // The tracker shows where the bar will go.
    dc.FillSolidRect(&m_rectTracker, GetSysColor(COLOR_BTNSHADOW));
  }
}
