/*
 * Paints a report list whose cells can carry check boxes, and a second list that marks disabled
 * rows. Whether a column shows boxes is held in bit 0 of its header item's lParam, while the
 * checks sit in m_cellStates, indexed by row and then column. Insert and delete notifications
 * shift m_cellStates together with the rows, so a check stays with its row. A click is tested
 * against the same box area that DrawItem paints, flips the stored bit and invalidates the window,
 * and OnPaint then redraws the visible rows. The second list adds grey text and strike lines to
 * the default painting.
 */
#include "winframework/controls/CheckBoxListCtrl.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "winframework/drawing/LimitLineLength.h"

namespace {
// The width of a menu check mark (SM_CXMENUCHECK) of the platform's metrics.
constexpr int kMenuCheckWidth = 13;
}  // namespace

// A quick second click arrives as NM_DBLCLK, so both codes lead to OnClick; otherwise a box
// clicked twice in quick succession would flip once. The EX form lets a handler return FALSE,
// which passes the notification on to the parent as well.
BEGIN_MESSAGE_MAP(CheckBoxListCtrl, OvListCtrl)
  ON_WM_PAINT()
  ON_NOTIFY_REFLECT_EX(NM_CLICK, &CheckBoxListCtrl::OnClick)
  ON_NOTIFY_REFLECT_EX(NM_DBLCLK, &CheckBoxListCtrl::OnClick)
  ON_NOTIFY_REFLECT_EX(LVN_INSERTITEM, &CheckBoxListCtrl::OnInsertItem)
  ON_NOTIFY_REFLECT_EX(LVN_DELETEITEM, &CheckBoxListCtrl::OnDeleteItem)
  ON_NOTIFY_REFLECT_EX(LVN_DELETEALLITEMS, &CheckBoxListCtrl::OnDeleteAllItems)
END_MESSAGE_MAP()

void CheckBoxListCtrl::ShowColumnCheckBoxes(int column, bool show) {
  CHeaderCtrl* header = GetHeaderCtrl();
  HDITEM item{};
  item.mask = HDI_LPARAM;
  if (header == nullptr || !header->GetItem(column, &item)) return;
  // The old lParam is read first so that its other bits survive: 6 becomes 7 when boxes are shown
  // and 6 again when they are hidden.
  item.lParam = show ? (item.lParam | 1) : (item.lParam & ~static_cast<LPARAM>(1));
  header->SetItem(column, &item);
  Invalidate();
}

bool CheckBoxListCtrl::ShouldShowColumnCheckBoxes(int column) const {
  CHeaderCtrl* header = GetHeaderCtrl();
  HDITEM item{};
  item.mask = HDI_LPARAM;
  return header != nullptr && header->GetItem(column, &item) && (item.lParam & 1) != 0;
}

// Storage grows on demand: checking column 2 of a row without cells makes three cells, the first
// two 0. The column need not show boxes at the time; its checks appear once it does.
void CheckBoxListCtrl::CheckCheckBox(int row, int column, bool checked) {
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return;
  if (m_cellStates.size() < static_cast<std::size_t>(GetItemCount())) m_cellStates.resize(GetItemCount());
  auto& cells = m_cellStates[static_cast<std::size_t>(row)];
  if (cells.size() <= static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column) + 1, 0);
  UINT& state = cells[static_cast<std::size_t>(column)];
  state = checked ? (state | kCellChecked) : (state & ~kCellChecked);
  Invalidate();
}

// A row or cell that has no storage yet reads as unchecked, which is why OnInsertItem can add an
// empty vector.
bool CheckBoxListCtrl::IsCheckBoxChecked(int row, int column) const {
  if (row < 0 || static_cast<std::size_t>(row) >= m_cellStates.size() || column < 0) return false;
  const auto& cells = m_cellStates[static_cast<std::size_t>(row)];
  return static_cast<std::size_t>(column) < cells.size() && (cells[static_cast<std::size_t>(column)] & kCellChecked);
}

BOOL CheckBoxListCtrl::OnInsertItem(NMHDR* hdr, LRESULT*) {
  const auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
  // GetItemCount() is taken to include the new row already, so the vector is first padded to the
  // count before the insertion. With 5 rows now and 2 stored, it grows to 4 and the insert makes
  // 5.
  if (m_cellStates.size() < static_cast<std::size_t>(GetItemCount()) - 1) m_cellStates.resize(GetItemCount() - 1);
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(nm->iItem, 0)), m_cellStates.size());
  m_cellStates.insert(m_cellStates.begin() + static_cast<std::ptrdiff_t>(at), std::vector<UINT>());
  return FALSE;
}

BOOL CheckBoxListCtrl::OnDeleteItem(NMHDR* hdr, LRESULT*) {
  const auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
  if (nm->iItem >= 0 && static_cast<std::size_t>(nm->iItem) < m_cellStates.size())
    m_cellStates.erase(m_cellStates.begin() + nm->iItem);
  return FALSE;
}

// Row deletions reported after this find an empty vector and fail the bounds test in OnDeleteItem.
BOOL CheckBoxListCtrl::OnDeleteAllItems(NMHDR*, LRESULT*) {
  m_cellStates.clear();
  return FALSE;
}

// For column 0 the list reports the bounds of the entire row, so the right edge is taken from the
// header's width instead. Without this, the first cell's text would run across the other columns.
bool CheckBoxListCtrl::BetterGetSubItemRect(int row, int column, CRect& rect) const {
  if (!GetSubItemRect(row, column, LVIR_BOUNDS, rect)) return false;
  if (column == 0) {
    HDITEM item{};
    item.mask = HDI_WIDTH;
    if (GetHeaderCtrl() && GetHeaderCtrl()->GetItem(0, &item)) rect.right = rect.left + item.cxy;
  }
  return true;
}

// Must stay equal to the box computed in DrawItem, or clicks would miss what is drawn.
CRect CheckBoxListCtrl::CheckBoxRect(const CRect& cell) const {
  const int left = cell.left + 3;
  return CRect(left, cell.top, left + kMenuCheckWidth, cell.bottom);
}

void CheckBoxListCtrl::OnPaint() {
  // Owner-drawn: every visible row goes through DrawItem.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetBkColor());
  // GetCountPerPage counts fully visible rows, so the sum also takes in a partly visible one: top
  // row 10 with 8 per page paints rows 10 to 18. An empty list gives -1 and the loop does not run.
  const int last = std::min(GetItemCount() - 1, GetTopIndex() + GetCountPerPage());
  for (int row = GetTopIndex(); row <= last; ++row) {
    DRAWITEMSTRUCT dis{};
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = ODA_DRAWENTIRE;
    if (GetItemState(row, LVIS_SELECTED)) dis.itemState |= ODS_SELECTED;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    GetItemRect(row, &dis.rcItem, LVIR_BOUNDS);
    DrawItem(&dis);
  }
}

void CheckBoxListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  const int row = static_cast<int>(dis->itemID);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const COLORREF oldText = dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetTextColor());
  CRect rowRect(dis->rcItem);
  dc->FillSolidRect(&rowRect, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetBkColor());
  dc->SetBkMode(TRANSPARENT);
  for (int column = 0; column < GetColumnCount(); ++column) {
    CRect cell;
    if (!BetterGetSubItemRect(row, column, cell)) continue;
    // Clip regions only ever shrink by intersection, so each cell's clip is undone before the next
    // column; otherwise the second cell would have nothing left to draw in.
    const int saved = dc->SaveDC();
    dc->IntersectClipRect(&cell);
    // A cell starting at 100 gets its box from 103 to 116 and its text from 119; without a box the
    // text starts at 103.
    cell.DeflateRect(3, 0);
    if (ShouldShowColumnCheckBoxes(column)) {
      CRect box(cell.left, cell.top, cell.left + kMenuCheckWidth, cell.bottom);
      UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
      if (IsCheckBoxChecked(row, column)) state |= DFCS_CHECKED;
      if (!IsWindowEnabled()) state |= DFCS_INACTIVE;
      dc->DrawFrameControl(&box, DFC_BUTTON, state);
      cell.left = box.right + 3;
    }
    dc->DrawText(GetItemText(row, column), &cell, DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER | DT_NOPREFIX);
    dc->RestoreDC(saved);
  }
  dc->SetTextColor(oldText);
}

BOOL CheckBoxListCtrl::OnClick(NMHDR* hdr, LRESULT* result) {
  const auto* nm = reinterpret_cast<NMITEMACTIVATE*>(hdr);
  *result = 0;
  if (nm->iItem < 0 || !ShouldShowColumnCheckBoxes(nm->iSubItem)) return FALSE;
  CRect cell;
  if (!BetterGetSubItemRect(nm->iItem, nm->iSubItem, cell)) return FALSE;
  if (CheckBoxRect(cell).PtInRect(nm->ptAction))
    CheckCheckBox(nm->iItem, nm->iSubItem, !IsCheckBoxChecked(nm->iItem, nm->iSubItem));
  return FALSE;
}

// ---- ListCtrlWithDisabledItems ----

BEGIN_MESSAGE_MAP(ListCtrlWithDisabledItems, OvListCtrl)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &ListCtrlWithDisabledItems::OnCustomDrawDisabled)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void ListCtrlWithDisabledItems::OnCustomDrawDisabled(NMHDR* hdr, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
  switch (draw->nmcd.dwDrawStage) {
    // Item stages are sent only if this stage asks for them; without it the grey colour would
    // never be set.
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; break;
    case CDDS_ITEMPREPAINT:
      if (IsItemDisabled(static_cast<int>(draw->nmcd.dwItemSpec))) draw->clrText = GetSysColor(COLOR_GRAYTEXT);
      *result = CDRF_NOTIFYPOSTPAINT;
      break;
    default: *result = CDRF_DODEFAULT; break;
  }
}

void ListCtrlWithDisabledItems::OnPaint() {
  // The platform's list paints without a post-paint stage: the strike
  // lines follow the default painting here.
  CDC* dc = GetPaintTarget();
  OvListCtrl::OnPaint();
  // Without a target the default painting has still taken place; just the strike lines are left
  // out.
  if (dc == nullptr) return;
  const int last = std::min(GetItemCount() - 1, GetTopIndex() + GetCountPerPage());
  for (int item = GetTopIndex(); item <= last; ++item)
    if (IsItemDisabled(item)) StrikeThrough(*dc, item);
}

void ListCtrlWithDisabledItems::StrikeThrough(CDC& dc, int item) {
  CRect label;
  if (!GetItemRect(item, &label, LVIR_LABEL)) return;
  const CString text = GetItemText(item, 0);
  const CRect bounds = LimitLineLength::GetBoundsRect(text, GetFont());
  // The line runs 4 pixels past the text but stays in the label: a text 50 wide in a label of 80
  // gives 54, a text of 100 gives 80.
  const int width = std::min(label.Width(), bounds.Width() + 4);
  const int y = label.top + (label.bottom - label.top) / 2;
  CPen pen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(label.left, y);
  dc.LineTo(label.left + width, y);
  // The pen must leave the DC before its destructor deletes it, since a selected pen cannot be
  // deleted.
  dc.SelectObject(old);
}
