/*
 * Runs the editing of one list cell, from placing the edit window to handing over its text.
 * OvListCtrl::EditSubLabel computes the cell's rectangle and creates the editor, which fills
 * itself in OnCreate. Losing the focus is the one point where the text is handed over: Enter,
 * Escape and moves to another cell all work by taking the focus away, and OnKillFocus then stores
 * or offers the text and destroys the window. The object is deleted in OnNcDestroy, so code that
 * moves the focus must not use its members afterwards.
 */
#include "winframework/controls/CInPlaceEdit.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "winframework/controls/OvListCtrl.h"

namespace {
constexpr UINT kPageUp = 0x21;    // VK_PRIOR
constexpr UINT kPageDown = 0x22;  // VK_NEXT
}  // namespace

BEGIN_MESSAGE_MAP(CInPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
  ON_WM_NCDESTROY()
  ON_WM_CHAR()
  ON_WM_CREATE()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CInPlaceEdit::CInPlaceEdit(OvListCtrl* list, int row, int column, const CString& initial)
    : m_list(list), m_row(row), m_column(column), m_initial(initial) {
  // While the editor is up the list shows no selection of its own.
  if (m_list && m_list->GetSafeHwnd()) m_list->ModifyStyle(LVS_SHOWSELALWAYS, 0);
}

CInPlaceEdit::~CInPlaceEdit() = default;

BOOL CInPlaceEdit::PreTranslateMessage(void* msg) {
  // Enter, Delete, Escape and Ctrl keys belong to the editor, not to the
  // dialog around the list.
  auto* m = static_cast<MSG*>(msg);
  if (m != nullptr && m->message == WM_KEYDOWN &&
      (m->wParam == VK_RETURN || m->wParam == VK_DELETE || m->wParam == VK_ESCAPE || GetKeyState(VK_CONTROL) < 0)) {
    // Delivered straight to the editor's window; TRUE then ends the handling, so the dialog does
    // not act on the key.
    SendMessage(m->message, m->wParam, m->lParam);
    return TRUE;
  }
  return CEdit::PreTranslateMessage(msg);
}

int CInPlaceEdit::OnCreate(void* createStruct) {
  (void)createStruct;
  // The edit window must be set up before it can take a font or text; -1 makes the creation fail.
  if (Default() == -1) return -1;
  if (m_list) SetFont(m_list->GetFont());
  SetWindowText(m_initial);
  SetFocus();
  // Selects the whole text, so that typing replaces the old value.
  SetSel(0, -1);
  return 0;
}

void CInPlaceEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  (void)repeat;
  (void)flags;
  if (ch == VK_ESCAPE || ch == VK_RETURN) {
    // Set before the focus moves, because SetFocus runs OnKillFocus, which reads the flag and
    // destroys this editor. Hence the bare return below.
    if (ch == VK_ESCAPE) m_escaped = 1;
    if (m_list) {
      m_list->SetItemState(m_row, LVIS_SELECTED, LVIS_SELECTED);
      m_list->SetFocus();
    }
    return;
  }
  // The character goes in first, so the width below is measured with it.
  Default();
  if (m_list == nullptr || GetSafeHwnd() == nullptr) return;
  // Grows with its text, but not beyond the list's client area.
  CString text;
  GetWindowText(text);
  CClientDC dc(this);
  CFont* old = m_list->GetFont() ? dc.SelectObject(m_list->GetFont()) : nullptr;
  const CSize size = dc.GetTextExtent(text);
  if (old) dc.SelectObject(old);
  CRect rect, client;
  GetClientRect(&rect);
  m_list->GetClientRect(&client);
  CRect inParent = GetRectInParent();
  if (size.cx + 5 > rect.Width()) {
    // Five pixels of slack. At left 50 a text 120 wide asks for a right edge of 175; in a list 160
    // wide it stops at 160. The editor does not shrink again when text is removed.
    const int right = std::min(inParent.left + size.cx + 5, static_cast<int>(client.right));
    MoveWindow(inParent.left, inParent.top, right - inParent.left, inParent.Height());
  }
}

void CInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  SetFocus();
  if (m_list == nullptr) {
    Default();
    return;
  }
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  const int rows = m_list->GetItemCount(), columns = m_list->GetColumnCount();
  const int perPage = m_list->GetCountPerPage();
  int row = m_row, column = m_column;
  bool move = true;
  switch (key) {
    case VK_TAB:
      // Tab runs along the row and wraps to the next, Shift+Tab goes back. At the very first or
      // last cell the position stays the same, and the same cell is opened anew.
      if (shift) {
        if (column > 0) --column;
        else if (row > 0) { --row; column = columns - 1; }
      } else {
        if (column < columns - 1) ++column;
        else if (row < rows - 1) { ++row; column = 0; }
      }
      break;
    // A page keeps one row in common with the last: with 10 rows per page, row 25 goes to 16 or
    // 34, held within the list.
    case kPageUp: row = std::max(row - perPage + 1, 0); break;
    case kPageDown: row = std::min(row + perPage - 1, rows - 1); break;
    case VK_HOME:
      // Without Ctrl, Home and End stay with the edit control and move the caret in the text.
      if (!ctrl) move = false;
      else row = 0;
      break;
    case VK_END:
      if (!ctrl) move = false;
      else row = rows - 1;
      break;
    case VK_UP:
      if (row > 0) --row;
      else move = false;
      break;
    case VK_DOWN:
      if (row < rows - 1) ++row;
      else move = false;
      break;
    default: move = false; break;
  }
  (void)repeat;
  (void)flags;
  if (!move) {
    Default();
    return;
  }
  // EditSubLabel takes the focus, which commits and deletes this editor, so nothing may follow
  // that uses a member.
  m_list->EditSubLabel(row, column);
}

void CInPlaceEdit::OnKillFocus(CWnd* newWnd) {
  (void)newWnd;
  Default();
  if (m_list == nullptr || GetSafeHwnd() == nullptr) return;
  CString text;
  GetWindowText(text);
  text.TrimRight();
  // After Escape the list is not asked at all. AcceptEdit gets the text by reference, so what it
  // leaves there is what is stored.
  if (!m_escaped && m_list->AcceptEdit(text, m_column, m_row)) {
    m_list->SetItemText(m_row, m_column, text);
  } else if (CWnd* parent = m_list->GetParent()) {
    NMLVDISPINFO info{};
    info.hdr.hwndFrom = m_list->GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = LVN_ENDLABELEDITA;
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_row;
    info.item.iSubItem = m_column;
    // A null text tells the parent that the edit was cancelled. Otherwise the parent decides, and
    // a reply of 1 stores the text; with no parent it is dropped.
    info.item.pszText = m_escaped ? nullptr : const_cast<LPTSTR>(static_cast<const char*>(text));
    info.item.cchTextMax = m_escaped ? 0 : text.GetLength();
    if (parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(m_list->GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(&info)) == 1)
      m_list->SetItemText(m_row, m_column, text);
  }
  // Gives back the style that the constructor took away.
  m_list->ModifyStyle(0, LVS_SHOWSELALWAYS);
  m_list->SetItemState(m_row, LVIS_SELECTED, LVIS_SELECTED);
  // Must stay last: it leads to OnNcDestroy, which deletes this object.
  DestroyWindow();
}

// The base class finishes with the window first. Deleting here requires that the editor was made
// with new, as EditSubLabel does.
void CInPlaceEdit::OnNcDestroy() {
  CEdit::OnNcDestroy();
  delete this;
}

// ---- the list's part ----

bool OvListCtrl::AcceptEdit(CString& text, int column, int row) {
  (void)text;
  (void)column;
  (void)row;
  // One flag answers for all cells; false sends the text to the list's parent in OnKillFocus.
  return m_acceptEdits;
}

// Returns the new editor, or null when the row cannot be shown, the column is out of range or
// narrower than 5 pixels, or the window cannot be created. The editor owns itself, so the caller
// must not delete it.
CEdit* OvListCtrl::EditSubLabel(int row, int column) {
  if (!EnsureVisible(row, TRUE)) return nullptr;
  const int columns = GetColumnCount();
  if (column < 0 || column >= columns || GetColumnWidth(column) < 5) return nullptr;
  int offset = 0;
  for (int c = 0; c < column; ++c) offset += GetColumnWidth(c);
  CRect rect, client;
  GetItemRect(row, &rect, LVIR_BOUNDS);
  GetClientRect(&client);
  // Scrolls a cell that starts outside the view to the left edge. With rect.left 0, offset 500 and
  // a client width of 400 it scrolls by 500 and rect.left becomes -500; adding offset + 4 below
  // gives 4.
  if (offset + rect.left < 0 || offset + rect.left > client.right) {
    Scroll(CSize(offset + rect.left, 0));
    rect.left -= offset + rect.left;
  }
  LVCOLUMN info{};
  info.mask = LVCF_FMT;
  GetColumn(column, &info);
  DWORD style = ES_LEFT;
  rect.left += offset + 4;
  rect.right = std::min(rect.left + GetColumnWidth(column) - 3, static_cast<int>(client.right));
  if ((info.fmt & LVCFMT_CENTER) == LVCFMT_CENTER) {
    style = ES_CENTER;
  } else if (info.fmt & LVCFMT_RIGHT) {
    style = ES_RIGHT;
    rect.right -= 6;
  }
  SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Taking the focus closes an editor still open on another cell, and its text is stored before
  // GetItemText reads the new cell.
  SetFocus();
  auto* editor = new CInPlaceEdit(this, row, column, GetItemText(row, column));
  if (!editor->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, rect, this, CInPlaceEdit::kEditorId)) {
    delete editor;
    return nullptr;
  }
  return editor;
}
