/*
 * Lays out, draws and hit-tests list rows of differing heights. The box's own entries, m_items and
 * m_heights run in parallel by index, so adding, deleting and resetting must change all three
 * together. The box holds empty strings, while the markup and its parsed page live in the records.
 * Positions are not stored: each is summed from the heights, starting at the top index.
 */
#include "app/core/controls/OvXtpMarkupListCtrl.h"

#include <algorithm>

#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"

OvXtpMarkupListCtrl::OvXtpMarkupListCtrl() = default;
OvXtpMarkupListCtrl::~OvXtpMarkupListCtrl() = default;

// Lays the page out in the client area and returns the height it wants. Without a page or a window
// the height is 0.
int OvXtpMarkupListCtrl::Measure(MarkupListItem& item) const {
  if (item.element == nullptr || GetSafeHwnd() == nullptr) return 0;
  CRect client;
  GetClientRect(&client);
  auto* context = const_cast<OvXtpMarkupListCtrl*>(this);
  return context->CXTPMarkupContext::Measure(*item.element, CSize(client.Width(), client.Height())).cy;
}

int OvXtpMarkupListCtrl::AddMarkupItem(const CString& markup) {
  if (GetSafeHwnd() == nullptr) return LB_ERR;
  auto item = std::make_unique<MarkupListItem>();
  item->markup = markup;
  item->context = this;
  item->element = Parse(markup);
  if (item->element == nullptr) return LB_ERR;
  // The entry is added only after the markup has parsed, so a failed parse leaves the list as it
  // was. The box decides the index, and both vectors insert at that place.
  const int index = AddString("");
  if (index < 0) return index;
  // The record lives on the heap, so this pointer stays valid when m_items grows or shifts.
  SetItemData(index, reinterpret_cast<DWORD_PTR>(item.get()));
  m_heights.insert(m_heights.begin() + index, Measure(*item));
  m_items.insert(m_items.begin() + index, std::move(item));
  Invalidate();
  return index;
}

int OvXtpMarkupListCtrl::DeleteMarkupItem(int index) {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return LB_ERR;
  // The box's entry goes first, while the record its item data points to still exists.
  // ResetMarkupItems keeps the same order.
  const int left = DeleteString(static_cast<UINT>(index));
  m_items.erase(m_items.begin() + index);
  m_heights.erase(m_heights.begin() + index);
  Invalidate();
  return left;
}

void OvXtpMarkupListCtrl::ResetMarkupItems() {
  ResetContent();
  m_items.clear();
  m_heights.clear();
  Invalidate();
}

const MarkupListItem* OvXtpMarkupListCtrl::GetMarkupItem(int index) const {
  return index >= 0 && index < static_cast<int>(m_items.size()) ? m_items[static_cast<std::size_t>(index)].get()
                                                                 : nullptr;
}

int OvXtpMarkupListCtrl::GetMarkupItemHeight(int index) const {
  return index >= 0 && index < static_cast<int>(m_heights.size()) ? m_heights[static_cast<std::size_t>(index)] : 0;
}

int OvXtpMarkupListCtrl::GetItemRect(int index, LPRECT rect) const {
  if (rect == nullptr || index < GetTopIndex() || index >= static_cast<int>(m_heights.size())) return LB_ERR;
  CRect client;
  GetClientRect(&client);
  int y = 0;
  // With heights 20, 35 and 50 and top index 1, item 2 starts at 35 and ends at 85.
  for (int i = GetTopIndex(); i < index; ++i) y += m_heights[static_cast<std::size_t>(i)];
  *rect = CRect(client.left, y, client.right, y + m_heights[static_cast<std::size_t>(index)]);
  return 0;
}

// The items differ in height: the last top is the first item from which
// every item to the end fits below the top edge.
int OvXtpMarkupListCtrl::LastTopIndex() const {
  CRect client;
  GetClientRect(&client);
  // Walks up from the end while the rows still fit. With heights 40, 30 and 50 in a client height
  // of 90, the last two take 80 and the first would make 120, so the result is 1.
  int top = static_cast<int>(m_heights.size());
  for (int used = 0; top > 0 && used + m_heights[static_cast<std::size_t>(top - 1)] <= client.Height(); --top)
    used += m_heights[static_cast<std::size_t>(top - 1)];
  // When even the last item is higher than the client area, top is still the item count; the limit
  // makes it the last index, or 0 for an empty list.
  return std::min(top, std::max(0, static_cast<int>(m_heights.size()) - 1));
}

int OvXtpMarkupListCtrl::ItemFromPoint(CPoint point) const {
  int y = 0;
  for (int i = GetTopIndex(); i < static_cast<int>(m_heights.size()); ++i) {
    const int h = m_heights[static_cast<std::size_t>(i)];
    // A row includes its top edge but not its bottom one, so a point on a border belongs to the
    // lower item. Only y is compared.
    if (point.y >= y && point.y < y + h) return i;
    y += h;
  }
  return LB_ERR;
}

void OvXtpMarkupListCtrl::RecalcItemHeights() {
  for (std::size_t i = 0; i < m_items.size(); ++i) m_heights[i] = Measure(*m_items[i]);
  Invalidate();
}

void OvXtpMarkupListCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  int y = client.top;
  // Stops at the first row starting below the client area; a row cut by the bottom edge is still
  // drawn.
  for (int i = GetTopIndex(); i < static_cast<int>(m_items.size()) && y < client.bottom; ++i) {
    MarkupListItem& item = *m_items[static_cast<std::size_t>(i)];
    const CRect row(client.left, y, client.right, y + m_heights[static_cast<std::size_t>(i)]);
    y = row.bottom;
    // GetSel answers for lists with multiple selection and GetCurSel for the current item. The
    // test is for above 0 because an error value is negative.
    const bool selected = GetSel(i) > 0 || GetCurSel() == i;
    dc.FillSolidRect(&row, selected ? kSelectedColour : GetSysColor(COLOR_WINDOW));
    if (item.element != nullptr) {
      // Arranged at each drawing, since scrolling moves the row a page belongs to.
      Arrange(*item.element, row);
      Render(dc, *item.element);
    }
    if (i == GetCurSel() && GetFocus() == this) {
      // The focus frame depends on the text and background colours, so both are set for it and
      // then put back for the next row.
      const COLORREF text = dc.SetTextColor(RGB(0, 0, 0));
      const COLORREF back = dc.SetBkColor(RGB(255, 255, 255));
      dc.DrawFocusRect(&row);
      dc.SetTextColor(text);
      dc.SetBkColor(back);
    }
  }
}

LRESULT OvXtpMarkupListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) {
    const LRESULT result = CXTPListBox::WindowProc(message, wParam, lParam);
    RecalcItemHeights();
    return result;
  }
  if (message == WM_LBUTTONDOWN) {
    // The list's own choosing, at the item of the press (items differ in
    // height).
    const int index = ItemFromPoint(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    if (index != LB_ERR) ChooseEntry(index);
    return 0;
  }
  if (message == WM_LBUTTONDBLCLK) {
    // The casts keep the sign of the coordinates: 0xFFFB is read as -5, not 65531.
    const int index = ItemFromPoint(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    if (index != LB_ERR) DoubleClickEntry(index);
    return 0;
  }
  return CXTPListBox::WindowProc(message, wParam, lParam);
}
