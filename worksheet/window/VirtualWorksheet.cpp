#include "worksheet/window/VirtualWorksheet.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "utilities/Exception.h"

namespace {

// The page keys (VK_PRIOR, VK_NEXT).
constexpr UINT kPageUpKey = 0x21;
constexpr UINT kPageDownKey = 0x22;

CString WorksheetText(unsigned id, const char* fallback) {
  CString text;
  return text.LoadString(id) ? text : CString(fallback);
}

}  // namespace

BEGIN_MESSAGE_MAP(VirtualWorksheet, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

VirtualWorksheet::VirtualWorksheet() : VirtualWorksheet(nullptr, nullptr) {}

VirtualWorksheet::VirtualWorksheet(CWnd*, BaseWorksheetInterface* sheet) : m_interface(sheet) {
  m_screenPens.SetPens(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), RGB(255, 255, 255));
}

VirtualWorksheet::~VirtualWorksheet() {
  if (m_interface != nullptr) {
    m_interface->WorksheetClosed();
    if (!m_interface->IsDestructing() && m_interface->GetAutoDestruct()) delete m_interface;
  }
  m_interface = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL VirtualWorksheet::CreateWorksheet(CWnd* parent, BaseWorksheetInterface* sheet, const CRect& rect, UINT id) {
  m_interface = sheet;
  return Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, parent, id);
}

int VirtualWorksheet::OnCreate(void* createStruct) {
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  if (m_interface) InitWorksheet();
  return 0;
}

void VirtualWorksheet::InitWorksheet() {
  m_columnButtons = std::make_unique<ButtonArray>(this, this, &m_screenPens, ButtonArray::Horizontal);
  m_rowButtons = std::make_unique<ButtonArray>(this, this, &m_screenPens, ButtonArray::Vertical);
  m_cells = std::make_unique<CellMatrix>(this, this);
  m_corner = std::make_unique<WorksheetButton>(0, 0, "", 0, 0, GetColWidth(0), GetRowHeight(0), &m_screenPens);
  m_corner->SetOwner(this);
  m_corner->SetVisibility(true);
  const bool menus = m_interface->GetEnableWorksheetButtonDropDownMenu();
  m_columnButtons->SetButtonDropDownMenu(menus);
  m_rowButtons->SetButtonDropDownMenu(menus);
  m_interface->AttachWindow(this);
  m_interface->SetupWorksheet(nullptr);
  ShowScrollBar(SB_HORZ, FALSE);
  ShowScrollBar(SB_VERT, FALSE);
  m_horizontalBar = m_verticalBar = false;
}

void VirtualWorksheet::InterfaceDestroyed() { m_interface = nullptr; }

// ---- support access ----

int VirtualWorksheet::GetColWidth(int cellColumn) {
  return m_interface ? m_interface->GetColWidth(CellToWorksheetCol(cellColumn)) : 0;
}

int VirtualWorksheet::GetRowHeight(int cellRow) {
  return m_interface ? m_interface->GetRowHeight(CellToWorksheetRow(cellRow)) : 0;
}

const FieldDef* VirtualWorksheet::GetFieldDef(int cellColumn, int cellRow) {
  return m_interface->GetFieldDef(CellToWorksheetCol(cellColumn), CellToWorksheetRow(cellRow), true);
}

CString VirtualWorksheet::GetData(int cellColumn, int cellRow) {
  return GetWorksheetData(CellToWorksheetCol(cellColumn), CellToWorksheetRow(cellRow));
}

CString VirtualWorksheet::GetWorksheetData(int column, int row) {
  if (m_interface == nullptr || column > m_interface->GetCols() || row > m_interface->GetRows()) return CString();
  if (m_interface->AutoNumberButtons() && (column == 0 || row == 0)) {
    if (column == 0 && row == 0) return CString();
    CString number;
    number.Format("%d", column == 0 ? row : column);
    return number;
  }
  return m_interface->GetData(column, row);
}

// ---- coordinates ----

int VirtualWorksheet::CellToWorksheetCol(int c) const {
  const int locked = m_interface ? m_interface->GetLockedCols() : 0;
  return c <= locked ? c : c + m_leftColumn - 1;
}

int VirtualWorksheet::CellToWorksheetRow(int r) const {
  const int locked = m_interface ? m_interface->GetLockedRows() : 0;
  return r <= locked ? r : r + m_topRow - 1;
}

int VirtualWorksheet::WorksheetToCellCol(int c) const {
  const int locked = m_interface ? m_interface->GetLockedCols() : 0;
  const int buttons = m_columnButtons ? m_columnButtons->GetNumButtons() : 0;
  if (c < 0) return -5;
  if (c <= locked) return c <= buttons ? c : -1;
  if (c < locked + m_leftColumn) return -2;
  const int cell = c - m_leftColumn + 1;
  return cell <= buttons ? cell : -1;
}

int VirtualWorksheet::WorksheetToCellRow(int r) const {
  const int locked = m_interface ? m_interface->GetLockedRows() : 0;
  const int buttons = m_rowButtons ? m_rowButtons->GetNumButtons() : 0;
  if (r < 0) return -5;
  if (r <= locked) return r <= buttons ? r : -3;
  if (r < locked + m_topRow) return -4;
  const int cell = r - m_topRow + 1;
  return cell <= buttons ? cell : -3;
}

// ---- batching ----

void VirtualWorksheet::NoUpdates() {
  ++m_noUpdatesCount;
  VWS_UpdateControl.bNoUpdates = true;
}

void VirtualWorksheet::DoUpdates() {
  if (--m_noUpdatesCount < 0) {
    OvMessageBox(this, WorksheetText(22015, "Internal error!\nUnbalanced DoUpdates in VirtualWorksheet!"), nullptr,
                 MB_ICONERROR);
    m_noUpdatesCount = 0;
  }
  if (m_noUpdatesCount == 0) VWS_UpdateControl.bNoUpdates = false;
}

void VirtualWorksheet::ResetOff() {
  ++m_resetOffCount;
  m_resetSuspended = true;
}

void VirtualWorksheet::ResetOn() {
  if (m_resetOffCount <= 0) return;
  if (--m_resetOffCount == 0) {
    m_resetSuspended = false;
    if (m_resetPending) {
      m_resetPending = false;
      Reset();
    }
  }
}

void VirtualWorksheet::Layout() {
  CRect client;
  GetClientRect(&client);
  m_corner->MoveField(CRect(0, 0, GetColWidth(0), GetRowHeight(0)), this);
  m_columnButtons->Resize(client, GetColWidth(0), 0);
  m_rowButtons->Resize(client, 0, GetRowHeight(0));
  m_cells->Resize(*m_columnButtons, *m_rowButtons);
}

void VirtualWorksheet::Reset() {
  if (m_resetSuspended) {
    m_resetPending = true;
    return;
  }
  if (m_interface == nullptr || !m_columnButtons || m_notReady) return;
  NoUpdates();
  if (m_active.x > m_interface->GetCols()) m_active.x = m_interface->GetCols();
  if (m_active.y > m_interface->GetRows()) m_active.y = m_interface->GetRows();
  if (m_active.x < 0 && m_interface->GetCols() > 0) m_active.x = 1;
  if (m_active.y < 0 && m_interface->GetRows() > 0) m_active.y = 1;
  CRect client;
  GetClientRect(&client);
  SetScrollBars(client.Width(), client.Height());
  GetClientRect(&client);
  m_corner->MoveField(CRect(0, 0, GetColWidth(0), GetRowHeight(0)), this);
  m_columnButtons->Reset(client, GetColWidth(0), 0);
  m_rowButtons->Reset(client, 0, GetRowHeight(0));
  m_cells->Reset(*m_columnButtons, *m_rowButtons);
  DrawActive();
  DoUpdates();
  Invalidate(TRUE);
}

void VirtualWorksheet::UpdateCell(int column, int row) {
  if (m_resetSuspended) {
    Reset();
    return;
  }
  if (!m_cells || m_notReady) return;
  const int c = WorksheetToCellCol(column), r = WorksheetToCellRow(row);
  if (c < 0 || r < 0) return;
  if (c == 0 && r == 0) {
    m_corner->SetData(GetWorksheetData(0, 0), this);
  } else if (r == 0) {
    m_columnButtons->FetchText(c);
  } else if (c == 0) {
    m_rowButtons->FetchText(r);
  } else {
    m_cells->GetCell(c, r)->SetData(GetData(c, r), this);
  }
}

// ---- scroll bars ----

int VirtualWorksheet::VisibleScrollableRows() const {
  const int locked = m_interface->GetLockedRows();
  return std::max(0, m_rowButtons->GetNumButtons() - locked);
}

int VirtualWorksheet::VisibleScrollableColumns() const {
  const int locked = m_interface->GetLockedCols();
  return std::max(0, m_columnButtons->GetNumButtons() - locked);
}

void VirtualWorksheet::SetScrollBars(int width, int height) {
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL), barWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int heightWith = m_horizontalBar ? height : height - barHeight;
  const int heightWithout = m_horizontalBar ? height + barHeight : height;
  const int widthWith = m_verticalBar ? width : width - barWidth;
  const int widthWithout = m_verticalBar ? width + barWidth : width;
  const long totalWidth = m_interface->GetTotalWidth(), totalHeight = m_interface->GetTotalHeight();
  const bool horizontal =
      !(widthWith >= totalWidth || (widthWithout >= totalWidth && heightWithout >= totalHeight));
  const bool vertical = (horizontal ? heightWith : heightWithout) < totalHeight;
  if (horizontal != m_horizontalBar) ShowScrollBar(SB_HORZ, horizontal);
  if (vertical != m_verticalBar) ShowScrollBar(SB_VERT, vertical);
  m_horizontalBar = horizontal;
  m_verticalBar = vertical;

  CRect client;
  GetClientRect(&client);
  bool lowered = false;
  auto fit = [&](int count, int locked, int space, auto size, int& first, int bar, bool shown, long total) {
    for (int i = 0; i <= locked; ++i) space -= size(i);
    int n = 0;
    for (int i = count; i > locked && space >= size(i); --i) {
      space -= size(i);
      ++n;
    }
    const int largest = std::max(1, count - locked - n + 1);
    if (first > largest) {
      first = largest;
      lowered = true;
    }
    const int clientSpace = bar == SB_HORZ ? client.Width() : client.Height();
    if (shown && clientSpace < total) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      info.nMin = 1;
      info.nMax = count - locked;
      info.nPage = static_cast<UINT>(std::max(1, n));
      info.nPos = first;
      SetScrollInfo(bar, &info, TRUE);
    }
  };
  fit(m_interface->GetCols(), m_interface->GetLockedCols(), client.Width(),
      [this](int c) { return m_interface->GetColWidth(c); }, m_leftColumn, SB_HORZ, m_horizontalBar, totalWidth);
  fit(m_interface->GetRows(), m_interface->GetLockedRows(), client.Height(),
      [this](int r) { return m_interface->GetRowHeight(r); }, m_topRow, SB_VERT, m_verticalBar, totalHeight);
  if (lowered) Invalidate(TRUE);
}

// ---- scrolling ----

void VirtualWorksheet::ScrollVertical(int pos) {
  if (!m_verticalBar) return;
  SetScrollPos(SB_VERT, pos, TRUE);
  const int now = GetScrollPos(SB_VERT);
  if (now != m_topRow) ScrollRows(now);
}

void VirtualWorksheet::ScrollHorizontal(int pos) {
  if (!m_horizontalBar) return;
  SetScrollPos(SB_HORZ, pos, TRUE);
  const int now = GetScrollPos(SB_HORZ);
  if (now != m_leftColumn) ScrollColumns(now);
}

void VirtualWorksheet::ScrollRows(int newTop) {
  NoUpdates();
  const int locked = m_interface->GetLockedRows();
  int frozen = 0;
  for (int r = 0; r <= locked; ++r) frozen += m_interface->GetRowHeight(r);
  CRect client;
  GetClientRect(&client);
  CRect repaint(0, frozen, client.right, client.bottom);
  const int distance = std::abs(newTop - m_topRow);
  const int buttons = m_rowButtons->GetNumButtons();
  if (distance < buttons - locked - 1) {
    const bool down = newTop > m_topRow;
    int d = 0;
    const int from = down ? locked + m_topRow : locked + newTop, to = down ? locked + newTop : locked + m_topRow;
    for (int r = from; r < to; ++r) d += m_interface->GetRowHeight(r);
    CRect moving(0, frozen, client.right, client.bottom);
    ScrollWindow(0, down ? -d : d, &moving, &moving);
    // Shift contents so that no source is overwritten before it is copied.
    const int first = locked + 1, keep = buttons - distance;
    auto shift = [&](int target, int source) {
      *m_rowButtons->GetButton(target) = *m_rowButtons->GetButton(source);
      for (int c = 1; c <= m_cells->GetNumColumns(); ++c) *m_cells->GetCell(c, target) = *m_cells->GetCell(c, source);
    };
    if (down) {
      for (int i = first; i < first + keep - locked; ++i) shift(i, i + distance);
    } else {
      for (int i = buttons; i >= first + distance; --i) shift(i, i - distance);
    }
    m_topRow = newTop;
    m_rowButtons->Resize(client, 0, m_interface->GetRowHeight(0));
    m_cells->Resize(*m_columnButtons, *m_rowButtons);
    const int newButtons = m_rowButtons->GetNumButtons();
    const int firstNew = down ? first + keep - locked : first;
    const int lastNew = down ? newButtons : std::min(newButtons, first + distance - 1);
    for (int i = firstNew; i <= lastNew; ++i) {
      m_rowButtons->FetchText(i);
      for (int c = 1; c <= m_cells->GetNumColumns(); ++c) m_cells->Fetch(c, i);
    }
    repaint = down ? CRect(0, client.bottom - d, client.right, client.bottom)
                   : CRect(0, frozen, client.right, frozen + d);
  } else {
    m_topRow = newTop;
    m_rowButtons->Reset(client, 0, m_interface->GetRowHeight(0));
    m_cells->Reset(*m_columnButtons, *m_rowButtons);
  }
  DoUpdates();
  DrawActive();
  InvalidateRect(&repaint, TRUE);
}

void VirtualWorksheet::ScrollColumns(int newLeft) {
  NoUpdates();
  const int locked = m_interface->GetLockedCols();
  int frozen = 0;
  for (int c = 0; c <= locked; ++c) frozen += m_interface->GetColWidth(c);
  CRect client;
  GetClientRect(&client);
  CRect repaint(frozen, 0, client.right, client.bottom);
  const int distance = std::abs(newLeft - m_leftColumn);
  const int buttons = m_columnButtons->GetNumButtons();
  if (distance < buttons - locked - 1) {
    const bool right = newLeft > m_leftColumn;
    int d = 0;
    const int from = right ? locked + m_leftColumn : locked + newLeft;
    const int to = right ? locked + newLeft : locked + m_leftColumn;
    for (int c = from; c < to; ++c) d += m_interface->GetColWidth(c);
    CRect moving(frozen, 0, client.right, client.bottom);
    ScrollWindow(right ? -d : d, 0, &moving, &moving);
    const int first = locked + 1, keep = buttons - distance;
    auto shift = [&](int target, int source) {
      *m_columnButtons->GetButton(target) = *m_columnButtons->GetButton(source);
      for (int r = 1; r <= m_cells->GetNumRows(); ++r) *m_cells->GetCell(target, r) = *m_cells->GetCell(source, r);
    };
    if (right) {
      for (int i = first; i < first + keep - locked; ++i) shift(i, i + distance);
    } else {
      for (int i = buttons; i >= first + distance; --i) shift(i, i - distance);
    }
    m_leftColumn = newLeft;
    m_columnButtons->Resize(client, m_interface->GetColWidth(0), 0);
    m_cells->Resize(*m_columnButtons, *m_rowButtons);
    const int newButtons = m_columnButtons->GetNumButtons();
    const int firstNew = right ? first + keep - locked : first;
    const int lastNew = right ? newButtons : std::min(newButtons, first + distance - 1);
    for (int i = firstNew; i <= lastNew; ++i) {
      m_columnButtons->FetchText(i);
      for (int r = 1; r <= m_cells->GetNumRows(); ++r) m_cells->Fetch(i, r);
    }
    repaint = right ? CRect(client.right - d, 0, client.right, client.bottom)
                    : CRect(frozen, 0, frozen + d, client.bottom);
  } else {
    m_leftColumn = newLeft;
    m_columnButtons->Reset(client, m_interface->GetColWidth(0), 0);
    m_cells->Reset(*m_columnButtons, *m_rowButtons);
  }
  DoUpdates();
  DrawActive();
  InvalidateRect(&repaint, TRUE);
}

void VirtualWorksheet::VerticalScroll(UINT code, int trackPos) {
  if (!m_verticalBar) return;
  const int p = VisibleScrollableRows();
  const int page = p < 2 ? 1 : p - 1;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(SB_VERT, &info);
  switch (code) {
    case SB_LINEUP: ScrollVertical(m_topRow - 1); break;
    case SB_LINEDOWN: ScrollVertical(m_topRow + 1); break;
    case SB_PAGEUP: ScrollVertical(m_topRow - page); break;
    case SB_PAGEDOWN: ScrollVertical(m_topRow + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollVertical(trackPos); break;
    case SB_TOP: ScrollVertical(0); break;
    case SB_BOTTOM: ScrollVertical(info.nMax - static_cast<int>(info.nPage)); break;
    default: break;
  }
}

void VirtualWorksheet::OnVScroll(UINT code, UINT pos, CScrollBar*) { VerticalScroll(code, static_cast<int>(pos)); }

void VirtualWorksheet::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  if (!m_horizontalBar) return;
  const int p = VisibleScrollableColumns();
  const int page = p < 2 ? 1 : p - 1;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  GetScrollInfo(SB_HORZ, &info);
  switch (code) {
    case SB_LINELEFT: ScrollHorizontal(m_leftColumn - 1); break;
    case SB_LINERIGHT: ScrollHorizontal(m_leftColumn + 1); break;
    case SB_PAGELEFT: ScrollHorizontal(m_leftColumn - page); break;
    case SB_PAGERIGHT: ScrollHorizontal(m_leftColumn + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollHorizontal(static_cast<int>(pos)); break;
    case SB_TOP: ScrollHorizontal(0); break;
    case SB_BOTTOM: ScrollHorizontal(info.nMax - static_cast<int>(info.nPage)); break;
    default: break;
  }
}

// ---- active cell ----

void VirtualWorksheet::DrawActive() {
  if (!m_cells) return;
  // Clear the old mark, then set the new one.
  if (m_drawnActive.x >= 1 && m_drawnActive.y >= 1 && m_drawnActive.x <= m_cells->GetNumColumns() &&
      m_drawnActive.y <= m_cells->GetNumRows())
    m_cells->GetCell(m_drawnActive.x, m_drawnActive.y)->SetActive(false, this);
  m_drawnActive = CPoint(-1, -1);
  if (m_active.x < 1 || m_active.y < 1) return;
  const int c = WorksheetToCellCol(m_active.x), r = WorksheetToCellRow(m_active.y);
  if (c < 1 || r < 1 || c > m_cells->GetNumColumns() || r > m_cells->GetNumRows()) return;
  m_cells->GetCell(c, r)->SetActive(true, this);
  m_drawnActive = CPoint(c, r);
}

void VirtualWorksheet::SetActiveCell(int column, int row) {
  if (m_interface == nullptr) return;
  column = std::clamp(column, 1, std::max(1, m_interface->GetCols()));
  row = std::clamp(row, 1, std::max(1, m_interface->GetRows()));
  m_active = CPoint(column, row);
  MakeVisible(column, row);
  DrawActive();
  m_interface->ActiveCellChanged(column, row);
}

void VirtualWorksheet::MakeVisible(int column, int row) {
  if (column < 0 || row < 0) throw Exception("MakeVisible: negative cell coordinate");
  if (m_interface == nullptr || !m_cells) return;
  const int lockedRows = m_interface->GetLockedRows(), lockedCols = m_interface->GetLockedCols();
  if (row > lockedRows) {
    const int shown = std::max(1, VisibleScrollableRows() - 1);  // the last row may be cut
    if (row - lockedRows < m_topRow) ScrollVertical(row - lockedRows);
    else if (row - lockedRows >= m_topRow + shown) ScrollVertical(row - lockedRows - shown + 1);
  }
  if (column > lockedCols) {
    const int shown = std::max(1, VisibleScrollableColumns() - 1);
    if (column - lockedCols < m_leftColumn) ScrollHorizontal(column - lockedCols);
    else if (column - lockedCols >= m_leftColumn + shown) ScrollHorizontal(column - lockedCols - shown + 1);
  }
}

void VirtualWorksheet::OnKeyDown(UINT key, UINT, UINT) {
  if (m_interface == nullptr) return;
  CPoint at = m_active.x < 1 ? CPoint(1, 1) : m_active;
  const int page = std::max(1, VisibleScrollableRows() - 1);
  switch (key) {
    case VK_LEFT: --at.x; break;
    case VK_RIGHT: ++at.x; break;
    case VK_UP: --at.y; break;
    case VK_DOWN: ++at.y; break;
    case kPageUpKey: at.y -= page; break;
    case kPageDownKey: at.y += page; break;
    case VK_HOME: at.x = 1; break;
    case VK_END: at.x = m_interface->GetCols(); break;
    default: return;
  }
  SetActiveCell(at.x, at.y);
}

// ---- painting and sizing ----

void VirtualWorksheet::OnSize(UINT, int cx, int cy) {
  if (m_notReady || !m_interface || !m_columnButtons) return;
  Default();
  if (cx > 0 && cy > 0) {
    NoUpdates();
    SetScrollBars(cx, cy);
    Layout();
    DrawActive();
    DoUpdates();
  } else {
    ShowScrollBar(SB_BOTH, FALSE);
    m_horizontalBar = m_verticalBar = false;
  }
}

void VirtualWorksheet::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Paint(dc, client);
}

void VirtualWorksheet::Paint(CDC& dc, const CRect& update) {
  if (m_interface == nullptr || !m_columnButtons) return;
  if (m_notReady) {
    m_notReady = false;
    NoUpdates();
    CRect client;
    GetClientRect(&client);
    SetScrollBars(client.Width(), client.Height());
    Layout();
    DrawActive();
    DoUpdates();
  }
  auto intersects = [&](const WorksheetField& f) {
    return f.GetX() < update.right && f.GetX() + f.GetWidth() > update.left && f.GetY() < update.bottom &&
           f.GetY() + f.GetHeight() > update.top;
  };
  if (intersects(*m_corner)) m_corner->Show(&dc);
  for (int i = 1; i <= m_columnButtons->GetNumButtons(); ++i)
    if (intersects(*m_columnButtons->GetButton(i))) m_columnButtons->GetButton(i)->Show(&dc);
  for (int i = 1; i <= m_rowButtons->GetNumButtons(); ++i)
    if (intersects(*m_rowButtons->GetButton(i))) m_rowButtons->GetButton(i)->Show(&dc);
  for (int c = 1; c <= m_cells->GetNumColumns(); ++c)
    for (int r = 1; r <= m_cells->GetNumRows(); ++r)
      if (intersects(*m_cells->GetCell(c, r))) m_cells->GetCell(c, r)->Show(&dc);
  CRect client;
  GetClientRect(&client);
  const WorksheetField* lastColumn =
      m_columnButtons->GetNumButtons() > 0 ? m_columnButtons->GetButton(m_columnButtons->GetNumButtons()) : m_corner.get();
  const int right = lastColumn->GetX() + lastColumn->GetWidth() - 1;
  if (right < update.right) dc.FillSolidRect(CRect(right + 1, 0, client.right, client.bottom), RGB(255, 255, 255));
  const WorksheetField* lastRow =
      m_rowButtons->GetNumButtons() > 0 ? m_rowButtons->GetButton(m_rowButtons->GetNumButtons()) : m_corner.get();
  const int bottom = lastRow->GetY() + lastRow->GetHeight() - 1;
  if (bottom < update.bottom) dc.FillSolidRect(CRect(0, bottom + 1, client.right, client.bottom), RGB(255, 255, 255));
}
