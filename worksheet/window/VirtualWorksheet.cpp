/*
 * Runs a scrolling grid window over a BaseWorksheetInterface, which supplies sizes, texts and
 * field definitions, while the window holds fields just for the part that fits. Fields are
 * addressed in cell coordinates, and four conversion methods relate these to sheet coordinates
 * through the frozen counts and the scroll position. Cursor keys lead to a move of the active cell
 * or a change of the selection, then to MakeVisible and the scroll methods, and DrawSelection
 * marks the result. Reset rebuilds everything from the sheet, Layout just fits it to the window.
 * Paint does the first layout and clears m_notReady.
 */
#include "worksheet/window/VirtualWorksheet.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"
#include "utilities/Exception.h"
#include "winframework/controls/FlyByWindow.h"
#include "worksheet/editing/VWSComboBox.h"
#include "worksheet/editing/VWSMoveableEditField.h"
#include "worksheet/interface/WorksheetCommands.h"

namespace {

// The page keys (VK_PRIOR, VK_NEXT).
constexpr UINT kPageUpKey = 0x21;
constexpr UINT kPageDownKey = 0x22;

// The class library's select-all and print-preview commands.
constexpr UINT kEditSelectAll = 0xE12A;
constexpr UINT kFilePrintPreview = 0xE109;

// LoadString fails when there is no such string resource; the fallback then keeps the message
// readable.
CString WorksheetText(unsigned id, const char* fallback) {
  CString text;
  return text.LoadString(id) ? text : CString(fallback);
}

}  // namespace

IMPLEMENT_DYNCREATE(VirtualWorksheet, CView)

BEGIN_MESSAGE_MAP(VirtualWorksheet, CView)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  // Alt with a key comes as WM_SYSKEYDOWN.
  {WM_SYSKEYDOWN, 0, 0, 0,
   OZ_THUNK(OZ_THIS(t)->OnSysKeyDown((UINT)a.wParam, (UINT)(a.lParam & 0xFFFF), (UINT)((a.lParam >> 16) & 0xFFFF));
            return TRUE;)},
  ON_WM_CHAR()
  ON_WM_CONTEXTMENU()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_TIMER()
  ON_CBN_SELCHANGE(4, &VirtualWorksheet::EvCBNSelChange)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_MESSAGE(WM_SETCURSOR, &VirtualWorksheet::OnSetCursorMessage)
  ON_MESSAGE(WM_CTLCOLOREDIT, &VirtualWorksheet::OnCtlColorEditMessage)
  {WM_MOUSEWHEEL, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseWheel(LOWORD(a.wParam), static_cast<short>(HIWORD(a.wParam)), OZ_POINT_OF(a.lParam)); return TRUE;)},
  ON_COMMAND(ID_EDIT_COPY, &VirtualWorksheet::OnEditCopy)
  ON_COMMAND(ID_FILE_SAVE_AS, &VirtualWorksheet::OnFileSaveAs)
  ON_COMMAND(ID_FILE_PRINT, &VirtualWorksheet::OnFilePrint)
  ON_COMMAND(kFilePrintPreview, &VirtualWorksheet::OnFilePrintPreview)
  ON_COMMAND(kEditSelectAll, &VirtualWorksheet::OnEditSelectAll)
  ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &VirtualWorksheet::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, &VirtualWorksheet::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_SETUP, &VirtualWorksheet::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &VirtualWorksheet::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(kFilePrintPreview, &VirtualWorksheet::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, &VirtualWorksheet::OnUpdateAlwaysEnabled)
END_MESSAGE_MAP()

VirtualWorksheet::VirtualWorksheet() : VirtualWorksheet(nullptr, nullptr) {}

VirtualWorksheet::VirtualWorksheet(CWnd*, BaseWorksheetInterface* sheet) : m_interface(sheet), m_selections(sheet) {
  const CPoint first(1, 1);
  // Region number 0 collapses the selection to one region, so the window starts with cell (1, 1)
  // selected, while the active cell is not set here.
  m_selections.SetSelection(&first, &first, 0);
  m_screenPens.SetPens(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNFACE), RGB(255, 255, 255));
}

// The interface is told first and then deleted if it asks for that, unless its own destructor is
// already running, which would delete it twice. The pointer is cleared before DestroyWindow
// because messages sent while the window goes down still reach handlers that test it.
VirtualWorksheet::~VirtualWorksheet() {
  if (m_interface != nullptr) {
    m_interface->WorksheetClosed();
    if (!m_interface->IsDestructing() && m_interface->GetAutoDestruct()) delete m_interface;
  }
  m_interface = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL VirtualWorksheet::CreateWorksheet(CWnd* parent, BaseWorksheetInterface* sheet, const CRect& rect, UINT id) {
  // Set before Create, since Windows delivers the create message during that call and OnCreate
  // builds the fields only when an interface is present.
  m_interface = sheet;
  m_selections.SetWorksheetInterface(sheet);
  return Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, rect, parent, id);
}

int VirtualWorksheet::OnCreate(void* createStruct) {
  // Whoever creates the window (a frame making its view), it has both
  // standard scroll bars and clips its in-place editors.
  ModifyStyle(0, WS_VSCROLL | WS_HSCROLL | 0x02000000);  // and WS_CLIPCHILDREN
  if (CWnd::OnCreate(createStruct) == -1) return -1;
  // Without an interface the window exists but has no button arrays or cells, which is why later
  // methods test those pointers.
  if (m_interface) InitWorksheet();
  return 0;
}

// Builds the fields before the interface is attached, so that a call back into the window from
// AttachWindow or SetupWorksheet finds them. It needs a valid interface and a created window.
void VirtualWorksheet::InitWorksheet() {
  m_columnButtons = std::make_unique<ButtonArray>(this, this, &m_screenPens, ButtonArray::Horizontal);
  m_rowButtons = std::make_unique<ButtonArray>(this, this, &m_screenPens, ButtonArray::Vertical);
  m_cells = std::make_unique<CellMatrix>(this, this);
  m_corner = std::make_unique<WorksheetButton>(0, 0, "", 0, 0, GetColWidth(0), GetRowHeight(0), &m_screenPens);
  m_corner->SetOwner(this);
  // The corner belongs to no array, so nothing else would make it visible.
  m_corner->SetVisibility(true);
  const bool menus = m_interface->GetEnableWorksheetButtonDropDownMenu();
  m_columnButtons->SetButtonDropDownMenu(menus);
  m_rowButtons->SetButtonDropDownMenu(menus);
  m_interface->AttachWindow(this);
  m_interface->SetupWorksheet(this);
  ShowScrollBar(SB_HORZ, FALSE);
  ShowScrollBar(SB_VERT, FALSE);
  // These flags mirror the bars really shown. SetScrollBars derives the possible client sizes from
  // them, so they have to change together with every ShowScrollBar.
  m_horizontalBar = m_verticalBar = false;
  // The editors live hidden as long as the window.
  m_edit = std::make_unique<VWSMoveableEditField>(this, 2, "");
  m_edit->Create(0, CRect(0, 0, 10, 10), this, 2);
  m_edit->ShowWindow(SW_HIDE);
  m_combo = std::make_unique<VWSComboBox>(this, this, 4);
  // The control number has to match the ON_CBN_SELCHANGE entry in the message map, or
  // EvCBNSelChange would not be called.
  m_combo->Create(WS_CHILD | WS_VSCROLL, CRect(0, 0, 10, 10), this, 4);
  m_combo->ShowWindow(SW_HIDE);
}

// Forgets the interface, so the destructor does not call or delete an object that is already gone.
// The window stays open.
void VirtualWorksheet::InterfaceDestroyed() { m_interface = nullptr; }

// ---- support access ----

int VirtualWorksheet::GetColWidth(int cellColumn) {
  // A size of 0 without an interface also ends the counting in ButtonArray, so no headers are laid
  // out.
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
  // Positions past the end of the sheet read as empty text, so a caller need not check the upper
  // bounds.
  if (m_interface == nullptr || column > m_interface->GetCols() || row > m_interface->GetRows()) return CString();
  // Automatic headers are numbered here and never asked from the interface: column 0, row 7 gives
  // 7, column 3, row 0 gives 3, and the corner stays empty.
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
  // Headers and frozen columns keep their number, the others shift with the scroll position: with
  // 2 frozen columns and m_leftColumn 5, cell 3 shows sheet column 3 + 5 - 1 = 7.
  return c <= locked ? c : c + m_leftColumn - 1;
}

int VirtualWorksheet::CellToWorksheetRow(int r) const {
  const int locked = m_interface ? m_interface->GetLockedRows() : 0;
  return r <= locked ? r : r + m_topRow - 1;
}

// The inverse of CellToWorksheetCol for columns on screen. The negative results say why there is
// no cell, and MakeVisible scrolls by them: -1 is beyond the last button, -2 is scrolled away to
// the left, -5 is a negative coordinate.
int VirtualWorksheet::WorksheetToCellCol(int c) const {
  const int locked = m_interface ? m_interface->GetLockedCols() : 0;
  const int buttons = m_columnButtons ? m_columnButtons->GetNumButtons() : 0;
  if (c < 0) return -5;
  if (c <= locked) return c <= buttons ? c : -1;
  // With 2 frozen columns and m_leftColumn 5, sheet columns 3 to 6 are hidden behind the frozen
  // ones, and column 7 comes out as cell 3.
  if (c < locked + m_leftColumn) return -2;
  const int cell = c - m_leftColumn + 1;
  return cell <= buttons ? cell : -1;
}

// Works as for columns, with -3 for a row below the last button and -4 for one scrolled away at
// the top.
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
  // Calls may nest; only the DoUpdates that brings the count back to zero lifts the flag.
  ++m_noUpdatesCount;
  VWS_UpdateControl.bNoUpdates = true;
}

void VirtualWorksheet::DoUpdates() {
  // A surplus call is reported and the count set back to zero, so that later pairs balance again.
  if (--m_noUpdatesCount < 0) {
    OvMessageBox(this, WorksheetText(22015, "Internal error!\nUnbalanced DoUpdates in VirtualWorksheet!"), nullptr,
                 MB_ICONERROR);
    m_noUpdatesCount = 0;
  }
  if (m_noUpdatesCount == 0) VWS_UpdateControl.bNoUpdates = false;
}

// Until the matching ResetOn, Reset only notes that it was wanted, so a series of changes costs
// one rebuild. Calls may nest.
void VirtualWorksheet::ResetOff() {
  ++m_resetOffCount;
  m_resetSuspended = true;
}

void VirtualWorksheet::ResetOn() {
  if (m_resetOffCount <= 0) return;
  if (--m_resetOffCount == 0) {
    // The suspension has to be lifted before Reset is called, or Reset would merely note itself
    // again.
    m_resetSuspended = false;
    if (m_resetPending) {
      m_resetPending = false;
      Reset();
    }
  }
}

// Fits the fields to the window without fetching the texts of those already visible. The order
// matters: the row headers may grow and so push the columns to the right, and the cells take their
// places from both button arrays.
void VirtualWorksheet::Layout() {
  FitRowHeaders();
  CRect client;
  GetClientRect(&client);
  m_corner->MoveField(CRect(0, 0, GetColWidth(0), GetRowHeight(0)), this);
  m_columnButtons->Resize(client, GetColWidth(0), 0);
  m_rowButtons->Resize(client, 0, GetRowHeight(0));
  m_cells->Resize(*m_columnButtons, *m_rowButtons);
}

bool VirtualWorksheet::FitRowHeaders() {
  // The flag stops a second measurement when SetColumnWidth leads back to this method.
  if (m_fittingRowHeaders || m_interface->GetRows() < 1) return false;
  CClientDC dc(this);
  CFont* font = CFont::FromHandle(StandardFont::GetFont(StandardFont::Message));
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  CString widest;
  // The row count has the most digits of all row numbers, so measuring it alone is enough.
  widest.Format("%d", m_interface->GetRows());
  const int text = dc.GetTextExtent(widest).cx;
  if (old) dc.SelectObject(old);
  // The number with the button's margins, and beside it the drop-down
  // arrow of headers that open menus.
  const int needed = text + 10 + (m_interface->GetEnableWorksheetButtonDropDownMenu() ? 18 : 0);
  // The header column is widened but never narrowed: a text of 28 pixels needs 38, or 56 with
  // menus, and a column already that wide is left alone.
  if (m_interface->GetColWidth(0) >= needed) return false;
  m_fittingRowHeaders = true;
  m_interface->SetColumnWidth(0, needed);
  m_fittingRowHeaders = false;
  return true;
}

// Brings the whole window in line with the sheet: it ends an open edit, pulls the active cell and
// selection back into range, then refits the bars and fetches every field in use.
void VirtualWorksheet::Reset() {
  if (m_resetSuspended) {
    m_resetPending = true;
    return;
  }
  // An edit is ended before the rows and columns beneath it can move.
  if (m_editing) ResetControls(false, true);
  if (m_interface == nullptr || !m_columnButtons || m_notReady) return;
  FitRowHeaders();
  NoUpdates();
  // After a deletion the active cell may lie past the end: row 12 of a sheet that now has 10 rows
  // becomes row 10. A negative coordinate, meaning no active cell yet, becomes 1 as soon as there
  // is something to stand on.
  if (m_active.x > m_interface->GetCols()) m_active.x = m_interface->GetCols();
  if (m_active.y > m_interface->GetRows()) m_active.y = m_interface->GetRows();
  if (m_active.x < 0 && m_interface->GetCols() > 0) m_active.x = 1;
  if (m_active.y < 0 && m_interface->GetRows() > 0) m_active.y = 1;
  {
    int c0, c1, r0, r1;
    m_selections[1].GetColSelection(&c0, &c1);
    m_selections[1].GetRowSelection(&r0, &r1);
    // A selection reaching past the sheet is replaced by the active cell and the interface is
    // told. Whole rows and whole columns report the current count as their end, so a change of
    // size does not disturb them.
    if (c1 < 0 || r1 < 0 || c1 > m_interface->GetCols() || r1 > m_interface->GetRows()) {
      m_selections.SetSelection(&m_active, &m_active, 0);
      m_interface->SelectionChanged(&m_selections[1]);
    }
  }
  CRect client;
  GetClientRect(&client);
  SetScrollBars(client.Width(), client.Height());
  // Read again, because showing or hiding a bar changes the client area.
  GetClientRect(&client);
  m_corner->MoveField(CRect(0, 0, GetColWidth(0), GetRowHeight(0)), this);
  m_columnButtons->Reset(client, GetColWidth(0), 0);
  m_rowButtons->Reset(client, 0, GetRowHeight(0));
  m_cells->Reset(*m_columnButtons, *m_rowButtons);
  DrawSelection();
  DoUpdates();
  Invalidate(TRUE);
}

void VirtualWorksheet::UpdateCell(int column, int row) {
  if (m_resetSuspended) {
    // This only leaves a note while resets are held back; the later rebuild fetches this cell
    // along with the rest.
    Reset();
    return;
  }
  if (!m_cells || m_notReady) return;
  const int c = WorksheetToCellCol(column), r = WorksheetToCellRow(row);
  // A field out of sight needs no update, since its text is fetched when it comes into view.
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
  // The count includes a last row that is only partly visible. A window too small for the frozen
  // rows gives 0 and not a negative number.
  return std::max(0, m_rowButtons->GetNumButtons() - locked);
}

int VirtualWorksheet::VisibleScrollableColumns() const {
  const int locked = m_interface->GetLockedCols();
  return std::max(0, m_columnButtons->GetNumButtons() - locked);
}

void VirtualWorksheet::SetScrollBars(int width, int height) {
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL), barWidth = GetSystemMetrics(SM_CXVSCROLL);
  // Works out the client size for both states of each bar from the one that holds now. With the
  // horizontal bar shown, a height of 300 and a bar of 17 give 300 with it and 317 without.
  const int heightWith = m_horizontalBar ? height : height - barHeight;
  const int heightWithout = m_horizontalBar ? height + barHeight : height;
  const int widthWith = m_verticalBar ? width : width - barWidth;
  const int widthWithout = m_verticalBar ? width + barWidth : width;
  const long totalWidth = m_interface->GetTotalWidth(), totalHeight = m_interface->GetTotalHeight();
  // The columns need no bar if they fit beside a vertical one, or if they fit without it and the
  // rows fit as well. The vertical decision below then uses the height that this one leaves,
  // because each bar takes room from the other direction.
  const bool horizontal =
      !(widthWith >= totalWidth || (widthWithout >= totalWidth && heightWithout >= totalHeight));
  const bool vertical = (horizontal ? heightWith : heightWithout) < totalHeight;
  // Called only on a change, as showing or hiding a bar alters the client area and brings a size
  // message.
  if (horizontal != m_horizontalBar) ShowScrollBar(SB_HORZ, horizontal);
  if (vertical != m_verticalBar) ShowScrollBar(SB_VERT, vertical);
  m_horizontalBar = horizontal;
  m_verticalBar = vertical;

  CRect client;
  GetClientRect(&client);
  bool lowered = false;
  auto fit = [&](int count, int locked, int space, auto size, int& first, int bar, bool shown, long total) {
    // The header at index 0 and the frozen part do not scroll, so their size comes off first.
    for (int i = 0; i <= locked; ++i) space -= size(i);
    int n = 0;
    // Counted from the end, n is the number of last rows or columns that fit completely.
    for (int i = count; i > locked && space >= size(i); --i) {
      space -= size(i);
      ++n;
    }
    // The furthest useful position puts the last item at the edge: with 100 rows, 2 of them frozen
    // and 10 fitting, it is 100 - 2 - 10 + 1 = 89, which shows rows 91 to 100.
    const int largest = std::max(1, count - locked - n + 1);
    if (first > largest) {
      first = largest;
      // The content has shifted under the fields, so the whole window is repainted at the end.
      lowered = true;
    }
    const int clientSpace = bar == SB_HORZ ? client.Width() : client.Height();
    if (shown && clientSpace < total) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      info.nMin = 1;
      // Positions count only the scrollable items, starting at 1. With the page size n, Windows
      // stops the thumb at nMax - nPage + 1, the same limit as computed above.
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
  // The position is read back because the scroll bar limits it to its range. Callers may therefore
  // pass values below 1 or past the end, and only a real change scrolls.
  const int now = GetScrollPos(SB_VERT);
  if (now != m_topRow) ScrollRows(now);
}

void VirtualWorksheet::ScrollHorizontal(int pos) {
  if (!m_horizontalBar) return;
  SetScrollPos(SB_HORZ, pos, TRUE);
  const int now = GetScrollPos(SB_HORZ);
  if (now != m_leftColumn) ScrollColumns(now);
}

// Scrolls in one of two ways: a short distance moves the pixels and shifts the field contents,
// fetching only the rows that appear, while a long one fetches everything through Reset. The
// position must already be limited to the range of the bar.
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
  // True when at least two scrollable rows stay on screen, so there is something worth moving.
  if (distance < buttons - locked - 1) {
    const bool down = newTop > m_topRow;
    int d = 0;
    // The pixels to move are the heights of the rows between the two positions. With 2 frozen
    // rows, going from position 1 to 4 adds up sheet rows 3, 4 and 5.
    const int from = down ? locked + m_topRow : locked + newTop, to = down ? locked + newTop : locked + m_topRow;
    for (int r = from; r < to; ++r) d += m_interface->GetRowHeight(r);
    // Starts at the left edge, so the row headers move together with their cells, and below the
    // frozen rows, which stay.
    CRect moving(0, frozen, client.right, client.bottom);
    ScrollWindow(0, down ? -d : d, &moving, &moving);
    // Shift contents so that no source is overwritten before it is copied.
    const int first = locked + 1, keep = buttons - distance;
    auto shift = [&](int target, int source) {
      *m_rowButtons->GetButton(target) = *m_rowButtons->GetButton(source);
      for (int c = 1; c <= m_cells->GetNumColumns(); ++c) *m_cells->GetCell(c, target) = *m_cells->GetCell(c, source);
    };
    if (down) {
      // With 10 buttons, 2 of them frozen, and 3 rows down, fields 3 to 7 take over from 6 to 10,
      // and 8 to 10 are fetched anew below.
      for (int i = first; i < first + keep - locked; ++i) shift(i, i + distance);
    } else {
      // Upward the copy runs from the bottom: in the same case fields 10 to 6 take over from 7 to
      // 3, and 3 to 5 are fetched.
      for (int i = buttons; i >= first + distance; --i) shift(i, i - distance);
    }
    // Has to be set before Resize, which reads the row heights through the conversion from cell to
    // sheet rows.
    m_topRow = newTop;
    m_rowButtons->Resize(client, 0, m_interface->GetRowHeight(0));
    m_cells->Resize(*m_columnButtons, *m_rowButtons);
    // Resize may have changed the number of buttons, as the new rows can differ in height;
    // downward, the range to fetch therefore runs to the new count.
    const int newButtons = m_rowButtons->GetNumButtons();
    const int firstNew = down ? first + keep - locked : first;
    const int lastNew = down ? newButtons : std::min(newButtons, first + distance - 1);
    for (int i = firstNew; i <= lastNew; ++i) {
      m_rowButtons->FetchText(i);
      for (int c = 1; c <= m_cells->GetNumColumns(); ++c) m_cells->Fetch(c, i);
    }
    // Only the strip uncovered by the moved pixels has to be painted again.
    repaint = down ? CRect(0, client.bottom - d, client.right, client.bottom)
                   : CRect(0, frozen, client.right, frozen + d);
  } else {
    m_topRow = newTop;
    m_rowButtons->Reset(client, 0, m_interface->GetRowHeight(0));
    m_cells->Reset(*m_columnButtons, *m_rowButtons);
  }
  // Updates are released before DrawSelection, which draws the changed marks at once only when
  // they are not held back.
  DoUpdates();
  DrawSelection();
  InvalidateRect(&repaint, TRUE);
}

// The same procedure as ScrollRows with the axes exchanged; a change to the index arithmetic in
// one belongs in the other too.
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
    // Starts at the top edge, so the column headers move together with their cells.
    CRect moving(frozen, 0, client.right, client.bottom);
    ScrollWindow(right ? -d : d, 0, &moving, &moving);
    const int first = locked + 1, keep = buttons - distance;
    auto shift = [&](int target, int source) {
      *m_columnButtons->GetButton(target) = *m_columnButtons->GetButton(source);
      for (int r = 1; r <= m_cells->GetNumRows(); ++r) *m_cells->GetCell(target, r) = *m_cells->GetCell(source, r);
    };
    if (right) {
      // As the targets lie before their sources, going upwards reads each source before it is
      // overwritten; the other direction below has to go downwards for the same reason.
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
    // These fields still hold the contents of columns that have moved elsewhere, and Resize
    // fetches nothing for fields that were already visible.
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
  DrawSelection();
  InvalidateRect(&repaint, TRUE);
}

void VirtualWorksheet::VerticalScroll(UINT code, int trackPos) {
  if (!m_verticalBar) return;
  const int p = VisibleScrollableRows();
  // A page is one row less than the visible count, so that one row stays in view as a link: 12
  // visible rows give 11. It is at least 1, or paging would stand still in a small window.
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
    // The 0 lies below the range and is raised to the first position by the scroll bar.
    case SB_TOP: ScrollVertical(0); break;
    case SB_BOTTOM: ScrollVertical(info.nMax - static_cast<int>(info.nPage)); break;
    default: break;
  }
}

void VirtualWorksheet::OnVScroll(UINT code, UINT pos, CScrollBar*) { VerticalScroll(code, static_cast<int>(pos)); }

void VirtualWorksheet::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  if (!m_horizontalBar) return;
  const int p = VisibleScrollableColumns();
  // Pages sideways by the same rule as VerticalScroll, with one column kept in view.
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

void VirtualWorksheet::DrawActiveCell() {
  if (!m_cells) return;
  // The old place is kept so that the editors are moved only when the mark has really changed its
  // cell on screen.
  const CPoint drawnBefore = m_drawnActive;
  DrawActiveMark();
  // The editors stay on the active cell while the sheet scrolls under them.
  if (m_drawnActive != drawnBefore) {
    FollowActiveCellWithTheEditField();
    if (m_combo && m_combo->GetSafeHwnd() && m_combo->IsWindowVisible()) PlaceComboBox();
  }
}

void VirtualWorksheet::FollowActiveCellWithTheEditField() {
  if (!m_editing || !m_edit || !m_edit->GetSafeHwnd()) return;
  if (m_drawnActive.x < 1 || m_drawnActive.y < 1) {
    // Scrolled out of sight: the edit stays open, hidden, and the keys go
    // to the sheet until it comes back.
    if (!m_edit->IsWindowVisible()) return;
    CWnd* focus = CWnd::GetFocus();
    // The focus may be on the field itself or on a child of it. Only then does it pass to the
    // sheet, so that hiding the field does not take it from another window.
    const bool hadFocus = focus != nullptr && (focus == m_edit.get() || m_edit->IsChild(focus));
    m_edit->ShowWindow(SW_HIDE);
    if (hadFocus) SetFocus();
    return;
  }
  CRect rect;
  m_cells->GetCell(m_drawnActive.x, m_drawnActive.y)->GetFieldRect(&rect);
  rect.InflateRect(2, 2);  // as the field was opened
  m_edit->MoveWindow(&rect);
  if (!m_edit->IsWindowVisible()) {
    m_edit->ShowWindow(SW_SHOW);
    // The field gets the focus back with its return, so that typing goes on where it stopped.
    m_edit->SetFocus();
  }
  // A null window here means the top of the Z order, so this raises the field above its siblings
  // without moving or resizing it.
  m_edit->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_edit->Invalidate();
}

// Moves the active mark and leaves its place in m_drawnActive, in cell coordinates, or (-1, -1)
// when the active cell is out of sight. DrawActiveCell relies on that value to place the editors.
void VirtualWorksheet::DrawActiveMark() {
  // Clear the old mark, then set the new one.
  for (int i = 1; i <= m_cells->GetNumColumns(); ++i)
    for (int j = 1; j <= m_cells->GetNumRows(); ++j)
      if (m_cells->GetCell(i, j)->IsActive()) m_cells->GetCell(i, j)->SetActive(false, this);
  for (int i = 1; i <= m_columnButtons->GetNumButtons(); ++i) m_columnButtons->GetButton(i)->SetActive(false, this);
  for (int j = 1; j <= m_rowButtons->GetNumButtons(); ++j) m_rowButtons->GetButton(j)->SetActive(false, this);
  m_drawnActive = CPoint(-1, -1);
  if (m_active.x < 1 || m_active.y < 1) return;
  const int c = WorksheetToCellCol(m_active.x), r = WorksheetToCellRow(m_active.y);
  // Each header is marked on its own: when the active row has scrolled away, the column header
  // still shows the mark.
  if (c >= 1 && c <= m_columnButtons->GetNumButtons()) m_columnButtons->GetButton(c)->SetActive(true, this);
  if (r >= 1 && r <= m_rowButtons->GetNumButtons()) m_rowButtons->GetButton(r)->SetActive(true, this);
  // The negative codes for hidden positions end here, before they could be used as an index.
  if (c < 1 || r < 1 || c > m_cells->GetNumColumns() || r > m_cells->GetNumRows()) return;
  m_cells->GetCell(c, r)->SetActive(true, this);
  m_drawnActive = CPoint(c, r);
}

void VirtualWorksheet::DrawSelection() {
  if (!m_cells) return;
  // State changes only mark the fields; they are drawn once at the end.
  VWS_UpdateControl.bDrawNow = false;
  const int count = m_selections.SizeSelectionRegions();
  // Runs from the last region to the first. The first pass sets every field to selected or not,
  // the later ones only add, so no region wipes out another, and region 1 comes last so that its
  // borders win.
  for (int n = count; n >= 1; --n) {
    const SelectionData& region = m_selections[n];
    const bool first = n == count;
    int c0, c1, r0, r1;
    region.GetColSelection(&c0, &c1);
    region.GetRowSelection(&r0, &r1);
    auto apply = [&](WorksheetField& f, bool selected, int borders) {
      if (first) f.SetState(selected, borders, this);
      else if (selected) f.SetState(true, borders, this);
    };
    apply(*m_corner, region.IsAllSelected(), 0);
    for (int i = 1; i <= m_columnButtons->GetNumButtons(); ++i) {
      const int c = CellToWorksheetCol(i);
      apply(*m_columnButtons->GetButton(i), region.IsAllRowsSelected() && c >= c0 && c <= c1, 0);
    }
    for (int j = 1; j <= m_rowButtons->GetNumButtons(); ++j) {
      const int r = CellToWorksheetRow(j);
      apply(*m_rowButtons->GetButton(j), region.IsAllColsSelected() && r >= r0 && r <= r1, 0);
    }
    for (int i = 1; i <= m_cells->GetNumColumns(); ++i) {
      const int c = CellToWorksheetCol(i);
      for (int j = 1; j <= m_cells->GetNumRows(); ++j) {
        const int r = CellToWorksheetRow(j);
        const bool inside = c >= c0 && c <= c1 && r >= r0 && r <= r1;
        int borders = 0;
        if (inside && n == 1) {
          // The border bits are 1 for top, 2 for bottom, 4 for left and 8 for right. A single
          // selected cell gets all four, 15; the upper left cell of a larger region gets 4 + 1 =
          // 5.
          if (c == c0) borders |= 4;
          if (c == c1) borders |= 8;
          if (r == r0) borders |= 1;
          if (r == r1) borders |= 2;
        }
        if (first) m_cells->GetCell(i, j)->SetState(inside, borders, this);
        else if (inside) m_cells->GetCell(i, j)->SetState(true, borders, this);
      }
    }
  }
  VWS_UpdateControl.bDrawNow = true;
  // While updates are held back the fields keep their pending state and nothing is drawn here.
  if (!VWS_UpdateControl.bNoUpdates && GetSafeHwnd()) {
    CClientDC dc(this);
    m_corner->DoPendingUpdates(&dc);
    m_columnButtons->DoPendingUpdates(&dc);
    m_rowButtons->DoPendingUpdates(&dc);
    m_cells->DoPendingUpdates(&dc);
  }
  DrawActiveCell();
}

// The common path for moving the active cell. It returns false and changes nothing in the position
// when an open edit is refused. The selection marks are not drawn here; MoveActive and
// SetActiveCell call DrawSelection afterwards.
bool VirtualWorksheet::PrivateSetActiveCell(int column, int row, bool notify, bool select) {
  // A refused edit keeps the active cell where it is.
  if (!ResetControls(true, false)) return false;
  // Comes before the assignment, so that the exception for a negative coordinate leaves the old
  // active cell in place.
  MakeVisible(column, row);
  const bool changed = m_active != CPoint(column, row);
  m_active = CPoint(column, row);
  if (select) {
    // Region number 0 also drops any further regions, leaving the new cell as the only selection.
    const CPoint at(column, row);
    m_selections.SetSelection(&at, &at, 0);
    if (changed && m_interface) {
      m_interface->ActiveCellChanged(column, row);
      if (notify) m_interface->SelectionChanged(&m_selections[1]);
    }
  } else if (changed && m_interface) {
    m_interface->ActiveCellChanged(column, row);
  }
  PlaceComboBox();
  return true;
}

void VirtualWorksheet::SetActiveCell(int column, int row) {
  if (m_interface == nullptr) return;
  ResetControls(false, true);
  PrivateSetActiveCell(column, row, true, true);
  DrawSelection();
}

void VirtualWorksheet::SetSelection(const CPoint* from, const CPoint* to, int n) {
  if (from == nullptr || to == nullptr) return;
  // Setting region 1 is passed on as 0, which drops the additional regions. A number above the
  // count appends a region, which is then the last one and is reported as added.
  const int region = n == 1 ? 0 : n;
  m_selections.SetSelection(from, to, region);
  if (m_interface) {
    if (n == 1) m_interface->SelectionChanged(&m_selections[1]);
    else m_interface->SelectionAdded(&m_selections[m_selections.SizeSelectionRegions()]);
  }
  Reset();
}

void VirtualWorksheet::OnEditSelectAll() {
  // The coordinate 0 opens a range, so this selects all columns and all rows, including ones added
  // later.
  const CPoint all(0, 0);
  m_selections.SetSelection(&all, &all, 0);
  if (m_interface) m_interface->SelectionChanged(&m_selections[1]);
  Reset();
}

// Scrolls by the least amount that shows the cell completely, first sideways and then up or down.
// Frozen cells that have a button need no scrolling. Zero is allowed and means the header.
void VirtualWorksheet::MakeVisible(int column, int row) {
  // A bad coordinate is the caller's error: reported as an exception, never
  // by ending the program (unsaved work would be lost).
  if (column < 0) throw Exception(WorksheetText(22021, "Internal error in VirtualWorksheet::MakeVisible()."));
  if (row < 0) throw Exception(WorksheetText(22022, "Internal error in MakeVisible!"));
  if (m_interface == nullptr) return;
  if (m_notReady) {
    // Nothing is laid out yet: the cell is scrolled to on the first paint.
    m_visibleOnLayout = CPoint(column, row);
    return;
  }
  if (!m_rowButtons || m_rowButtons->GetNumButtons() == 0) return;
  CRect client;
  GetClientRect(&client);
  const int lockedCols = m_interface->GetLockedCols(), lockedRows = m_interface->GetLockedRows();
  // The first scrollable index that shows `last` as the last fully visible.
  auto firstFor = [](int last, int locked, int space, auto size) {
    for (int i = 0; i <= locked; ++i) space -= size(i);
    int f = last;
    while (f > locked && space - size(f) >= 0) space -= size(f--);
    return f;  // f no longer fits: f + 1 is the first one shown
  };
  const int c = WorksheetToCellCol(column);
  bool scrollColumn = c == -1;
  if (c >= 1) {
    WorksheetButton* b = m_columnButtons->GetButton(c);
    // The column has a button but is cut off at the right edge. Frozen ones are left out, because
    // scrolling cannot move them.
    scrollColumn = b->GetX() + b->GetWidth() > client.right && column > lockedCols;
  }
  if (scrollColumn) {
    const int f = firstFor(column, lockedCols, client.Width(), [this](int i) { return m_interface->GetColWidth(i); });
    // Subtracting the frozen count turns a sheet column into a scroll position. With no frozen
    // columns, 300 pixels, a header of 50 and widths of 60, column 10 leaves room for columns 7 to
    // 10: f ends at 6 and the position is 7.
    ScrollHorizontal(f + 1 - lockedCols);
  } else if (c == -2) {
    // A column hidden on the left becomes the first scrollable one.
    ScrollHorizontal(column - lockedCols);
  }
  const int r = WorksheetToCellRow(row);
  if (r == -4) {
    ScrollVertical(row <= lockedRows ? row : row - lockedRows);
    return;
  }
  bool scrollRow = r == -3;
  if (r >= 1) {
    WorksheetButton* b = m_rowButtons->GetButton(r);
    // The same test for a row cut off at the bottom edge.
    scrollRow = b->GetY() + b->GetHeight() > client.bottom && row > lockedRows;
  }
  if (scrollRow) {
    const int f = firstFor(row, lockedRows, client.Height(), [this](int i) { return m_interface->GetRowHeight(i); });
    ScrollVertical(f + 1 - lockedRows);
  }
}

// The distance of a page key, one row short of the scrollable buttons: 12 buttons with 2 frozen
// give 9. Going down from a frozen row, it is the way to the last button instead, so from row 1 it
// is 11. It is never below 1.
int VirtualWorksheet::PageRows(bool down) const {
  const int n = m_rowButtons->GetNumButtons(), locked = m_interface->GetLockedRows();
  if (down && m_active.y <= locked) return std::max(1, n - m_active.y);
  return std::max(1, n - locked - 1);
}

int VirtualWorksheet::PageColumns(bool right) const {
  const int n = m_columnButtons->GetNumButtons(), locked = m_interface->GetLockedCols();
  if (right && m_active.x <= locked) return std::max(1, n - m_active.x);
  return std::max(1, n - locked - 1);
}

void VirtualWorksheet::MoveActive(int dx, int dy) {
  const int lockedCols = m_interface->GetLockedCols(), lockedRows = m_interface->GetLockedRows();
  int column = m_active.x + dx, row = m_active.y + dy;
  // Moving into the frozen columns, or against the left edge, also brings the first scrollable
  // column into view. The frozen target is already on screen and would not cause any scrolling
  // itself.
  if (column <= lockedCols) {
    const CPoint p(lockedCols + 1, row <= lockedRows ? lockedRows + 1 : 1);
    if (p.x <= m_interface->GetCols() && p.y <= m_interface->GetRows()) MakeVisible(p.x, p.y);
  } else if (row <= lockedRows) {
    if (lockedRows + 1 <= m_interface->GetRows()) MakeVisible(1, lockedRows + 1);
  }
  // Distances may overshoot, which is how Home and End pass the full counts. The upper limit of at
  // least 1 keeps std::clamp valid for an empty sheet.
  column = std::clamp(column, 1, std::max(1, m_interface->GetCols()));
  row = std::clamp(row, 1, std::max(1, m_interface->GetRows()));
  PrivateSetActiveCell(column, row, true, true);
  DrawSelection();
}

// Moves the corner of the primary selection that lies opposite the active cell; the active cell
// itself stays. A selection of whole rows can only grow or shrink by rows, and one of whole
// columns only by columns.
void VirtualWorksheet::ExtendSelection(int dx, int dy) {
  // With the whole sheet selected an open edit stays open.
  if (m_selections[1].IsAllSelected()) return;
  if (!ResetControls(true, false)) return;
  const SelectionData& region = m_selections[1];
  const bool wholeRows = region.IsAllColsSelected(), wholeColumns = region.IsAllRowsSelected();
  CPoint anchor = m_active;
  if (wholeRows) {
    // For whole rows the anchor goes to the first column, so that the opposite corner is the last
    // one.
    anchor.x = 1;
    dx = 0;
  }
  if (wholeColumns) {
    anchor.y = 1;
    dy = 0;
  }
  // With the active cell (2, 2) in columns 2 to 4 and rows 2 to 5 the corner is (4, 5), and one
  // step to the right makes it (5, 5).
  CPoint corner = region.GetOppositCorner(&anchor);
  corner.x = std::clamp(static_cast<int>(corner.x) + dx, 1, std::max(1, m_interface->GetCols()));
  corner.y = std::clamp(static_cast<int>(corner.y) + dy, 1, std::max(1, m_interface->GetRows()));
  CPoint shown = corner;
  // The corner of whole rows lies in the last column, and showing it would scroll sideways. A
  // column already in view is named instead: the first frozen one, or the leftmost scrollable one.
  if (wholeRows) shown.x = m_interface->GetLockedCols() > 0 ? 1 : m_leftColumn;
  if (wholeColumns) shown.y = m_interface->GetLockedRows() > 0 ? 1 : m_topRow;
  MakeVisible(shown.x, shown.y);
  CPoint from(std::min(anchor.x, corner.x), std::min(anchor.y, corner.y));
  CPoint to(std::max(anchor.x, corner.x), std::max(anchor.y, corner.y));
  // The full width goes back to 0, so that the region still counts as whole rows and follows the
  // sheet when columns are added.
  if (wholeRows && from.x == 1 && to.x == m_interface->GetCols()) from.x = to.x = 0;
  if (wholeColumns && from.y == 1 && to.y == m_interface->GetRows()) from.y = to.y = 0;
  m_selections.SetSelection(&from, &to, 0);
  DrawSelection();
  m_interface->SelectionChanged(&m_selections[1]);
}

void VirtualWorksheet::MoveActiveToPrimarySelection() {
  // Each coordinate is limited on its own: a whole column chosen from its
  // header keeps the active row, so the view does not jump to the top.
  int c1, c2, r1, r2;
  PrimaryRange(c1, c2, r1, r2);
  const int column = std::clamp(static_cast<int>(m_active.x), c1, std::max(c1, c2));
  const int row = std::clamp(static_cast<int>(m_active.y), r1, std::max(r1, r2));
  // With the active cell (2, 7), choosing the whole of column 5 leads to (5, 7). The selection is
  // left as it is, since the user has just chosen it.
  if (CPoint(column, row) != m_active) PrivateSetActiveCell(column, row, false, false);
}

// Returns true when the key has been used up, even if it moved nothing; on false the caller hands
// the key to Windows.
bool VirtualWorksheet::CheckCursorKeys(UINT key) {
  if (m_interface == nullptr || !m_cells) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
  // Without an active cell the keys start from the first one.
  if (m_active.x < 1) m_active = CPoint(1, 1);
  const int cols = m_interface->GetCols(), rows = m_interface->GetRows();
  // With Shift the selection is extended, otherwise the active cell moves. The result is the
  // return value of the switch below.
  auto act = [&](int dx, int dy) {
    if (shift) ExtendSelection(dx, dy);
    else MoveActive(dx, dy);
    return true;
  };
  switch (key) {
    case VK_TAB:
      if (control) return false;
      MoveActive(shift ? -1 : 1, 0);
      return true;
    case VK_RETURN:
      if (shift || control) return false;
      // A refused edit stops the move, but the key still counts as handled.
      if (!GrowAtEnd(0, 1)) return true;
      MoveActive(0, 1);
      return true;
    case VK_ESCAPE:
      ResetControls(false, true);
      SetFocus();
      return true;
    case kPageUpKey: return control ? act(-PageColumns(false), 0) : act(0, -PageRows(false));
    case kPageDownKey: return control ? act(PageColumns(true), 0) : act(0, PageRows(true));
    // The full counts are sure to reach the edge, and the move limits them.
    case VK_HOME: return control ? act(-cols, -rows) : act(-cols, 0);
    case VK_END: return control ? act(cols, rows) : act(cols, 0);
    case VK_LEFT:
      if (!shift && !control) {
        // The move comes first, because ShrinkAtEnd looks for the active cell in the column before
        // the last.
        act(-1, 0);
        ShrinkAtEnd(-1, 0);
        return true;
      }
      return control ? act(-PageColumns(false), 0) : act(-1, 0);
    case VK_RIGHT:
      // The sheet grows before the move, so that there is a column to step into.
      if (!shift && !control && !GrowAtEnd(1, 0)) return true;
      return control ? act(PageColumns(true), 0) : act(1, 0);
    case VK_UP:
      if (!shift && !control) {
        act(0, -1);
        ShrinkAtEnd(0, -1);
        return true;
      }
      return control ? act(0, -PageRows(false)) : act(0, -1);
    case VK_DOWN:
      if (!shift && !control && !GrowAtEnd(0, 1)) return true;
      return control ? act(0, PageRows(true)) : act(0, 1);
    default: return false;
  }
}

void VirtualWorksheet::OnKeyDown(UINT key, UINT, UINT) {
  // F2 opens the editor on the current content, for text and number fields only. On other fields
  // the key goes the normal way.
  if (key == VK_F2 && m_interface != nullptr && m_active.x >= 1 && m_active.y >= 1) {
    const FieldDef* def = m_interface->GetFieldDef(m_active.x, m_active.y, true);
    if (def != nullptr && (def->GetType() == FieldDef::TextField || def->GetType() == FieldDef::NumberField)) {
      ShowMoveableEditField(m_interface->GetData(m_active.x, m_active.y), true);
      return;
    }
  }
  if (!CheckCursorKeys(key)) Default();
}

void VirtualWorksheet::OnSysKeyDown(UINT key, UINT, UINT) {
  if (key != VK_DOWN || m_interface == nullptr || !m_interface->GetEnableWorksheetButtonDropDownMenu() || !m_cells) {
    Default();
    return;
  }
  const SelectionData& primary = m_selections[1];
  // The row header is meant only when whole rows are selected and not the whole sheet; in all
  // other cases the menu is that of the active column.
  const bool rows = primary.IsAllColsSelected() && !primary.IsAllRowsSelected();
  WorksheetButton* button = nullptr;
  if (rows) {
    const int cell = WorksheetToCellRow(m_active.y);
    // A header that is scrolled out of sight gives a negative code, and no menu opens.
    if (cell >= 1) button = m_rowButtons->GetButton(cell);
  } else {
    const int cell = WorksheetToCellCol(m_active.x);
    if (cell >= 1) button = m_columnButtons->GetButton(cell);
  }
  // The arrow's place on the button: the menu opens as for a click there.
  if (button != nullptr && button->IsVisible())
    HandleButtonMenus(0, CPoint(button->GetX() + button->GetWidth() - 4, button->GetY() + button->GetHeight() / 2));
}

bool VirtualWorksheet::GrowAtEnd(int dx, int dy) {
  // Moving past the last column or row grows the sheet when the interface
  // asks for it; false when a refused edit stops the move.
  const int cols = m_interface->GetCols(), rows = m_interface->GetRows();
  if (dx > 0 && m_active.x >= cols && m_interface->GetEnableAutomaticColumnResize()) {
    // An open edit is closed before the sheet changes its size; if it is refused, no column is
    // added and the caller drops the move.
    if (!ResetControls(true, false)) return false;
    FinishInput();
    m_interface->AddColumn(cols + 1, 1);
  } else if (dy > 0 && m_active.y >= rows && m_interface->GetEnableAutomaticResize()) {
    if (!ResetControls(true, false)) return false;
    FinishInput();
    m_interface->AddRow(rows + 1, 1);
  }
  return true;
}

void VirtualWorksheet::ShrinkAtEnd(int dx, int dy) {
  // Leaving an empty last column or row takes it away again.
  const int cols = m_interface->GetCols(), rows = m_interface->GetRows();
  // The active cell has already moved: leaving column 6 of 6 for column 5 meets cols - 1.
  if (dx < 0 && m_interface->GetEnableAutomaticColumnResize() && cols >= 2 && m_active.x == cols - 1) {
    // When the interface keeps an empty column at the end, the one before the last must be blank
    // too. Deleting the last then still leaves a blank one.
    const int other = m_interface->GetUseEmptyColumn() ? cols - 1 : cols;
    if (m_interface->IsBlankColumn(cols, -1, -1) && m_interface->IsBlankColumn(other, -1, -1))
      m_interface->DeleteColumn(cols, 1);
  } else if (dy < 0 && m_interface->GetEnableAutomaticResize() && rows >= 2 && m_active.y == rows - 1) {
    const int other = m_interface->GetUseEmptyRow() ? rows - 1 : rows;
    if (m_interface->IsBlankRow(rows, -1, -1) && m_interface->IsBlankRow(other, -1, -1))
      m_interface->DeleteRow(rows, 1);
  }
}

// ---- painting and sizing ----

void VirtualWorksheet::OnSize(UINT, int cx, int cy) {
  // Before the first layout there is nothing to fit, and Paint does it with the size of that
  // moment.
  if (m_notReady || !m_interface || !m_columnButtons) return;
  Default();
  if (cx > 0 && cy > 0) {
    NoUpdates();
    SetScrollBars(cx, cy);
    // Layout is enough here, because a new size does not change the texts; only fields that become
    // visible fetch theirs.
    Layout();
    DrawActiveCell();
    DoUpdates();
  } else {
    ShowScrollBar(SB_BOTH, FALSE);
    // A window without area shows no bars, and the flags have to say so for the next calculation.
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
    // Cleared first, because MakeVisible below would otherwise only note the cell and not scroll
    // to it.
    m_notReady = false;
    NoUpdates();
    CRect client;
    GetClientRect(&client);
    SetScrollBars(client.Width(), client.Height());
    Layout();
    // The window's own first active cell is no choice of the user's: it is
    // not announced as a change of the selection (a list would hand it on
    // as the program's marks and so wipe them).
    if (m_active.x < 0 && m_interface->GetCols() > 0 && m_interface->GetRows() > 0)
      PrivateSetActiveCell(1, 1, false, true);
    if (m_visibleOnLayout.x >= 0) {
      // The noted cell is taken and cleared before use, then limited to the sheet, which may have
      // become smaller since the request.
      const CPoint cell = m_visibleOnLayout;
      m_visibleOnLayout = CPoint(-1, -1);
      MakeVisible(std::min<int>(cell.x, m_interface->GetCols()), std::min<int>(cell.y, m_interface->GetRows()));
    }
    DrawSelection();
    DoUpdates();
  }
  // The right and bottom edges are exclusive, so a field that only touches the update area is not
  // drawn.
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
  // With no column button the corner is the last field, so the empty area starts beside it.
  const WorksheetField* lastColumn =
      m_columnButtons->GetNumButtons() > 0 ? m_columnButtons->GetButton(m_columnButtons->GetNumButtons()) : m_corner.get();
  const int right = lastColumn->GetX() + lastColumn->GetWidth() - 1;
  // Fills the area to the right of the last column; nothing else paints there. Fields ending at x
  // 399 leave it to start at 400.
  if (right < update.right) dc.FillSolidRect(CRect(right + 1, 0, client.right, client.bottom), RGB(255, 255, 255));
  const WorksheetField* lastRow =
      m_rowButtons->GetNumButtons() > 0 ? m_rowButtons->GetButton(m_rowButtons->GetNumButtons()) : m_corner.get();
  const int bottom = lastRow->GetY() + lastRow->GetHeight() - 1;
  if (bottom < update.bottom) dc.FillSolidRect(CRect(0, bottom + 1, client.right, client.bottom), RGB(255, 255, 255));
}
