/*
 * Mirrors a combo's entries in a list window, turns mouse and key input into mark moves and check
 * toggles, and paints the rows. Fill copies texts, item data and the row height from the combo,
 * and the hit test and page size divide by that height. Check states are not kept here: they are
 * toggled and read through the combo's CheckedEntries side, by row number, so list rows and combo
 * entries must stay in the same order.
 */
#include "platform/window/ComboDropList.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/CheckedEntries.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"

namespace {
constexpr UINT kDropListCtlColor = 0x0134;  // WM_CTLCOLORLISTBOX
constexpr DWORD kDropListOwnerDrawn = CBS_OWNERDRAWFIXED | 0x20;  // fixed or variable
}  // namespace

int ComboDropList::RowHeight() const {
  if ((m_combo.GetStyle() & kDropListOwnerDrawn) == 0) return CComboBox::kSimpleRowHeight;
  // The record starts with the simple row height, so an owner that leaves it untouched gets that
  // height.
  MEASUREITEMSTRUCT measure{ODT_COMBOBOX, static_cast<UINT>(m_combo.GetDlgCtrlID()), 0, 0,
                            static_cast<UINT>(CComboBox::kSimpleRowHeight), 0};
  m_combo.MeasureItem(&measure);
  // At least 1, because Rows and RowAt divide by the height; a measured 0 becomes 1 and 300
  // becomes 255.
  return std::clamp(static_cast<int>(measure.itemHeight), 1, 255);
}

void ComboDropList::Fill() {
  ResetContent();
  for (int i = 0; i < m_combo.GetCount(); ++i) {
    CString text;
    m_combo.GetLBText(i, text);
    const int at = AddString(text);
    SetItemData(at, m_combo.GetItemData(i));
  }
  SetItemHeight(0, static_cast<UINT>(RowHeight()));
}

void ComboDropList::Refill() {
  // Read before Fill, which empties the list and so loses both. With row 7 marked and 5 entries
  // left, row 4 is marked afterwards.
  const int marked = GetCurSel(), top = GetTopIndex();
  Fill();
  if (GetCount() == 0) return;
  SetTopIndex(std::min(top, GetCount() - 1));
  if (marked != LB_ERR) SetCurSel(std::min(marked, GetCount() - 1));
}

int ComboDropList::Rows() const {
  CRect client;
  GetClientRect(&client);
  // Whole rows only: a client height of 90 with rows of 20 gives 4. A list lower than one row
  // still counts as 1.
  return std::max(1, client.Height() / GetItemHeight(0));
}

int ComboDropList::RowAt(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point)) return LB_ERR;
  // With row 3 on top and rows of 20, a point 45 below the top edge is in row 3 + 2 = 5.
  const int index = GetTopIndex() + (point.y - client.top) / GetItemHeight(0);
  return index < GetCount() ? index : LB_ERR;
}

void ComboDropList::Mark(int index) {
  if (index == GetCurSel()) return;
  SetCurSel(index);
}

LRESULT ComboDropList::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The halves are signed: 0xFFFF is -1, a point just outside the client area, which RowAt then
  // rejects.
  const CPoint at(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                  static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
  // Null when the combo's entries carry no checks; clicks and Space are then swallowed without
  // effect.
  auto* entries = dynamic_cast<CheckedEntries*>(&m_combo);
  switch (message) {
    case WM_MOUSEMOVE:
      if (const int row = RowAt(at); row != LB_ERR) Mark(row);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click is handled like a press, so two quick clicks toggle the check twice.
      if (const int row = RowAt(at); row != LB_ERR && entries != nullptr) {
        Mark(row);
        entries->ToggleEntry(row);
        Invalidate(FALSE);
      }
      return 0;
    case WM_LBUTTONUP: return 0;  // the list stays open
    case WM_CHAR:
      if (wParam != VK_SPACE) break;
      if (entries != nullptr && GetCurSel() != LB_ERR) {
        entries->ToggleEntry(GetCurSel());
        Invalidate(FALSE);
      }
      return 0;
    default: break;
  }
  // The keys move the mark as in any list (and letters to the next entry
  // they start); the wheel scrolls.
  return CListBox::DefWindowProc(message, wParam, lParam);
}

void ComboDropList::DrawDefault(CDC& dc) {
  // The owner may take the list over here, on its first request.
  const HWND self = m_hWnd;
  m_combo.SendMessage(kDropListCtlColor, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(self));
  // The message may have attached another object to this handle; painting must not go on with the
  // object that lost it.
  if (FromHandle(self) != this) return;
  CRect client;
  GetClientRect(&client);
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  dc.FillSolidRect(&client, window);
  CFont* font = m_combo.GetFont();
  CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
  const bool ownerDrawn = (m_combo.GetStyle() & kDropListOwnerDrawn) != 0;
  const auto* entries = dynamic_cast<const CheckedEntries*>(&m_combo);
  for (int i = GetTopIndex(); i < GetCount(); ++i) {
    CRect row;
    GetItemRect(i, &row);
    if (row.top >= client.bottom) break;
    const bool marked = i == GetCurSel();
    if (ownerDrawn) {
      // The list has the keys while it is open: its marked row is the
      // focused one.
      const UINT state = marked ? (ODS_SELECTED | ODS_FOCUS) : 0u;
      // Set again for every row, since the DrawItem before may have left its own colours in the
      // DC.
      dc.SetBkColor(window);
      dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
      DRAWITEMSTRUCT draw{ODT_COMBOBOX, static_cast<UINT>(m_combo.GetDlgCtrlID()), static_cast<UINT>(i), ODA_DRAWENTIRE,
                          state, self, dc.GetSafeHdc(), row, m_combo.GetItemData(i)};
      m_combo.DrawItem(&draw);
      continue;
    }
    // A box before the text, ticked when checked; a row without a box
    // reads greyed.
    const int check = entries != nullptr ? entries->GetEntryCheck(i) : -1;
    const COLORREF ink = marked ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                : GetSysColor(check < 0 ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    if (marked) dc.FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
    // Leaves a pixel above and below the box: a row of 18 gets a 13-pixel box 2 below its top, a
    // row of 12 a 10-pixel box 1 below.
    const int side = std::min(13, row.Height() - 2);
    CRect box(row.left + 2, row.top + (row.Height() - side) / 2, row.left + 2 + side, row.top + (row.Height() - side) / 2 + side);
    if (check >= 0) {
      dc.FillSolidRect(&box, window);
      dc.Draw3dRect(&box, GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOWTEXT));
      if (check == 1) dc.FillSolidRect(box.left + 3, box.top + 3, side - 6, side - 6, GetSysColor(COLOR_WINDOWTEXT));
    }
    CString text;
    GetText(i, text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(ink);
    // Starts after the box's place even when the row has no box, so that all texts line up.
    CRect t(box.right + 4, row.top, row.right, row.bottom);
    dc.DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}
