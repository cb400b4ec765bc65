/*
 * Extends the list control with colours, kept column widths, sorting, selection by dragging,
 * shortcuts and clipboard copies. A header click reaches OnNotify, which sets the sort column and
 * direction and calls SortItems; this exchanges row contents inside the control. A drag sets its
 * anchor in OnLButtonDown, OnMouseMove starts a timer, and OnTimer selects from the anchor to the
 * pointer until the button is up. Copies pass a formatter to one builder for text and one for
 * HTML, which read the rows it names. Check marks are read from the state image, where 1 means
 * unchecked.
 */
#include "winframework/controls/OvListCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/classlib/CException.h"
#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/OvString.h"
#include "winframework/controls/CFlatHeaderCtrl.h"
#include "winframework/controls/HtmlClipboard.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {

constexpr UINT_PTR kDragTimer = 1;
const char kWidthsSection[] = "ListColumnWidths";

// The text a copy shows of a cell, read whole.
CString Cell(const CListCtrl& list, int row, int column) { return list.GetItemText(row, column); }

bool IsKeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

BEGIN_MESSAGE_MAP(OvListCtrl, CListCtrl)
  ON_WM_SIZE()
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &OvListCtrl::OnCustomDraw)
  ON_NOTIFY_REFLECT(LVN_MARQUEEBEGIN, &OvListCtrl::OnMarqueeBegin)
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_ENABLE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

OvListCtrl::OvListCtrl()
    : m_textColor(GetSysColor(COLOR_WINDOWTEXT)),
      m_textBkColor(GetSysColor(COLOR_WINDOW)),
      m_bkColor(GetSysColor(COLOR_WINDOW)),
      m_disabledTextColor(GetSysColor(COLOR_GRAYTEXT)),
      m_disabledTextBkColor(GetSysColor(COLOR_BTNFACE)),
      m_disabledBkColor(GetSysColor(COLOR_BTNFACE)) {
  // This font serves the empty-list text alone. If the query fails it stays without a handle, and
  // OnPaint draws with the font already in the context.
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0))
    m_font.CreateFontIndirect(&metrics.lfMessageFont);
}

OvListCtrl::~OvListCtrl() {
  // Both objects belong to the list. The snapshot is normally freed in OnTimer when a drag ends,
  // so here it is left over just from a drag cut short.
  delete m_flatHeader;
  delete m_snapshot;
}

void OvListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  ModifyStyle(0, LVS_SHOWSELALWAYS);
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT);
}

// ---- setup ----

void OvListCtrl::SetEmptyCtrlText(const char* text) {
  m_emptyText = text != nullptr ? text : "";
  if (m_hWnd) Invalidate();
}

void OvListCtrl::SetEmptyControlText(unsigned id) {
  CString text;
  text.LoadString(id);
  SetEmptyCtrlText(text);
}

void OvListCtrl::SetRowColors(COLORREF text, COLORREF textBackground, COLORREF background) {
  m_textColor = text;
  m_textBkColor = textBackground;
  // A background of -1 means the same colour as behind the text.
  m_bkColor = background == static_cast<COLORREF>(-1) ? textBackground : background;
  if (m_hWnd) ApplyEnabledColors(IsWindowEnabled() != FALSE);
}

void OvListCtrl::SetDisabledRowColors(COLORREF text, COLORREF textBackground, COLORREF background) {
  m_disabledTextColor = text;
  m_disabledTextBkColor = textBackground;
  m_disabledBkColor = background == static_cast<COLORREF>(-1) ? textBackground : background;
  if (m_hWnd) ApplyEnabledColors(IsWindowEnabled() != FALSE);
}

void OvListCtrl::EnableShortCuts(bool shortcuts, bool deleteKey) {
  m_shortcuts = shortcuts;
  m_deleteKey = deleteKey;
}

void OvListCtrl::EnableEditSubItems(bool editOnClick, bool acceptEdits) {
  m_editOnClick = editOnClick;
  m_acceptEdits = acceptEdits;
}

bool OvListCtrl::SubclassHeader(bool bold) {
  if (m_flatHeader == nullptr) m_flatHeader = new CFlatHeaderCtrl;
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header == nullptr || !m_flatHeader->AttachTo(header)) return false;
  m_flatHeader->InitializeHeader(bold);
  return true;
}

// ---- columns ----

int OvListCtrl::GetColumnCount() const { return CListCtrl::GetColumnCount(); }

CString OvListCtrl::GetColumnText(int column) const {
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header == nullptr) return CString();
  // The buffer doubles as long as the title fills it.
  for (int size = 256;; size *= 2) {
    std::string buffer(static_cast<std::size_t>(size), '\0');
    HDITEM item{};
    item.mask = HDI_TEXT;
    item.pszText = buffer.data();
    item.cchTextMax = size;
    if (!header->GetItem(column, &item)) return CString();
    const int length = static_cast<int>(std::strlen(buffer.c_str()));
    // A title that fills the buffer to its last place may have been cut. With 256 places, 255
    // characters lead to another pass with 512, and 254 are accepted.
    if (length < size - 1) return CString(buffer.c_str());
  }
}

void OvListCtrl::SetColumns(const float* percents, const char** titles, int count) {
  while (GetColumnCount() > 0) DeleteColumn(0);
  CRect client;
  GetClientRect(&client);
  const int v = GetSystemMetrics(SM_CXVSCROLL);
  // The widths leave room for a vertical scroll bar that may appear later. For a client width of
  // 400, a bar of 17 and shares of 50 and 50, the base is 387, the first column gets 193 and the
  // last takes the remaining 190; its own percentage is not read.
  const int base = client.Width() + 4 - v;
  int used = 0;
  for (int i = 0; i < count; ++i) {
    int width;
    if (i < count - 1) {
      width = static_cast<int>(base * percents[i] / 100.0f);
      used += width;
    } else {
      width = client.Width() - v - used;
    }
    InsertColumn(i, titles[i], LVCFMT_LEFT, width, i);
  }
}

int OvListCtrl::AddColumn(const char* title, int width, int format) {
  const int index = GetColumnCount();
  if (width == -1) width = index > 0 ? GetColumnWidth(index - 1) : 100;
  return InsertColumn(index, title, format, width, index);
}

void OvListCtrl::AutoSizeColumn(int column, int minWidth, int maxWidth) {
  SetRedraw(FALSE);
  const int last = column < 0 ? GetColumnCount() - 1 : column;
  for (int c = std::max(column, 0); c <= last; ++c) {
    SetColumnWidth(c, LVSCW_AUTOSIZE);
    const int content = GetColumnWidth(c);
    SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
    const int both = GetColumnWidth(c);
    // The wider of content and title wins, then the minimum, then the maximum, which has the last
    // word. Content 80 and title 120 with limits 50 and 100 give 100.
    SetColumnWidth(c, std::min(std::max(std::max(content, both), minWidth), maxWidth));
  }
  SetRedraw(TRUE);
}

void OvListCtrl::EnableColumnAutoSize(bool on, int threshold) {
  if (on) {
    CRect client;
    GetClientRect(&client);
    m_autoSizeLastWidth = client.Width();
    // At least 1, because OnSize reads a threshold of 0 as switched off.
    m_autoSizeThreshold = std::max(threshold, 1);
  } else {
    m_autoSizeLastWidth = -1;
    m_autoSizeThreshold = 0;
  }
}

void OvListCtrl::OnSize(UINT type, int cx, int cy) {
  Default();
  (void)type;
  (void)cy;
  if (m_autoSizeLastWidth < 0 || m_autoSizeThreshold == 0) return;
  const int columns = GetColumnCount();
  int delta = cx - m_autoSizeLastWidth;
  // The old width is kept on this return, so small changes add up: with a threshold of 10, two
  // steps of 6 are ignored once and then handled as 12. A single column follows each change.
  if (columns > 1 && std::abs(delta) < m_autoSizeThreshold) return;
  m_autoSizeLastWidth = cx;
  const int available = cx - GetSystemMetrics(SM_CXVSCROLL) - 4;
  double total = 0;
  for (int c = 0; c < columns; ++c) total += GetColumnWidth(c);
  // Columns that already overfill the window are not stretched further when it grows.
  if (delta > 0 && available < total) return;
  SetRedraw(FALSE);
  if (total > 0 && delta != 0) {
    for (int c = 0; c < columns; ++c) {
      const int width = GetColumnWidth(c);
      if (c == columns - 1 && width + delta > 1) {
        SetColumnWidth(c, width + delta);
      } else {
        // Each column takes its share of what is left of delta, measured against the widths still
        // to come, so rounding ends in the last column. Widths 100, 200 and 300 with a delta of 60
        // become 110, 220 and 330.
        const int t = static_cast<int>(delta * width / total);
        const int next = width + t;
        total -= width;
        delta -= t;
        if (next >= 2) SetColumnWidth(c, next);
      }
    }
  }
  SetRedraw(TRUE);
  RedrawItems(0, GetItemCount() - 1);
}

void OvListCtrl::EnableSaveRestore(const char* key) {
  m_saveRestoreKey = key != nullptr ? key : "";
  CWinApp* app = AfxGetApp();
  // The columns must exist before this call for widths to be restored. Without them the key is
  // still kept, and OnDestroy saves under it.
  if (m_saveRestoreKey.IsEmpty() || GetColumnCount() == 0 || app == nullptr) return;
  const CString stored = app->GetProfileString(kWidthsSection, m_saveRestoreKey, "");
  std::vector<long> numbers;
  const char* p = stored;
  while (*p != '\0') {
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    if (end == p) return;  // not a list of numbers: left alone
    numbers.push_back(value);
    p = end;
    if (*p == ',') ++p;
    else if (*p != '\0') return;
  }
  // The first number is the column count: three columns need a text such as 3,100,80,120. A text
  // saved for another layout changes nothing, as no width has been set yet.
  if (numbers.empty() || numbers[0] != GetColumnCount() ||
      numbers.size() != static_cast<std::size_t>(GetColumnCount()) + 1)
    return;
  for (int c = 0; c < GetColumnCount(); ++c)
    SetColumnWidth(c, static_cast<int>(numbers[static_cast<std::size_t>(c) + 1] & 0xFFFF));
}

void OvListCtrl::OnDestroy() {
  CWinApp* app = AfxGetApp();
  // Saved before Default, while the columns can still be read, in the form EnableSaveRestore takes
  // apart.
  if (!m_saveRestoreKey.IsEmpty() && app != nullptr) {
    CString value;
    value.Format("%ld", static_cast<long>(GetColumnCount()));
    for (int c = 0; c < GetColumnCount(); ++c) value.AppendFormat(",%ld", static_cast<long>(GetColumnWidth(c)));
    app->WriteProfileString(kWidthsSection, m_saveRestoreKey, value);
  }
  if (m_dragging) {
    KillTimer(kDragTimer);
    m_dragging = false;
  }
  Default();
}

// ---- items ----

int OvListCtrl::AddItem(const char* text, DWORD data) {
  const int index = InsertItem(GetItemCount(), text);
  if (index < 0) return -1;
  SetItemData(index, data);
  return index;
}

void OvListCtrl::SetColorItem(int index, const char* text, COLORREF colour) {
  CImageList* images = GetImageList(LVSIL_SMALL);
  if (images == nullptr || index < 0) return;
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateBitmap(16, 16, 1, 32, nullptr);
  CBitmap* old = screen.SelectObject(&bitmap);
  screen.FillSolidRect(0, 0, 16, 16, colour);
  // The bitmap must leave the device context before the image list can take it, as GDI does not
  // let a selected bitmap be used elsewhere.
  screen.SelectObject(old);
  if (index < images->GetImageCount()) images->Replace(index, &bitmap, nullptr);
  else images->Add(&bitmap, static_cast<CBitmap*>(nullptr));
  if (text != nullptr) InsertItem(index, text, index);
}

char* OvListCtrl::AddPool(const char* text) {
  // Three buffers take turns, so a returned pointer holds its text through the next two calls and
  // is overwritten by the third.
  CString& slot = m_pool[m_nextPool];
  m_nextPool = (m_nextPool + 1) % 3;
  slot = text != nullptr ? text : "";
  return const_cast<char*>(static_cast<const char*>(slot));
}

bool OvListCtrl::CopyRow(int from, int to) {
  if (from == to || from < 0 || to < 0 || from >= GetItemCount()) return false;
  // An item without a state image counts as checked, as everywhere here.
  const bool checked = IsCheckBoxes() && (GetItemState(from, LVIS_STATEIMAGEMASK) >> 12) != 1;
  if (InsertItem(to, GetItemText(from, 0)) < 0) return false;
  // The new row pushes a source below it down by one: copying row 5 to 2 reads the other columns
  // from row 6. Column 0 and the check mark were read before the insert.
  if (from > to) ++from;
  for (int c = 1; c < GetColumnCount(); ++c) SetItemText(to, c, GetItemText(from, c));
  if (IsCheckBoxes()) SetCheck(to, checked);
  return true;
}

bool OvListCtrl::MoveRow(int from, int to) {
  if (from == to || from < 0 || to < 0) return false;
  if (!CopyRow(from, to)) return false;
  // The copy has pushed the original down if it went in above it. Moving 5 to 2 deletes row 6;
  // moving 2 to 5 deletes row 2, after which the copy stands at 4.
  DeleteItem(to < from ? from + 1 : from);
  return true;
}

void OvListCtrl::DeleteSelectedItems() {
  std::vector<int> selected;
  GetSelIndexes(selected);
  // From the highest index down, so a deletion does not shift the rows still to be deleted.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) DeleteItem(*it);
}

// ---- selection ----

int OvListCtrl::GetSelIndex() const { return GetNextItem(-1, LVNI_SELECTED); }

int OvListCtrl::SetSelIndex(int index) {
  return SetItemState(index, LVIS_SELECTED, LVIS_SELECTED) ? index : -1;
}

int OvListCtrl::GetSelIndexes(int* out, int max) const {
  int count = 0;
  for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1 && count < max; i = GetNextItem(i, LVNI_SELECTED))
    out[count++] = i;
  return count;
}

void OvListCtrl::GetSelIndexes(std::vector<int>& out) const {
  out.clear();
  for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED)) out.push_back(i);
}

void OvListCtrl::GetSelItemData(std::vector<DWORD>& out) const {
  out.clear();
  for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED))
    out.push_back(static_cast<DWORD>(GetItemData(i)));
}

void OvListCtrl::SetSelIndexes(const std::vector<int>& indexes) {
  // A single-selection list needs no clearing, since selecting a row there releases the former
  // one. It takes the first index, and with no indexes given it keeps its selection.
  const bool single = (GetStyle() & LVS_SINGLESEL) != 0;
  if (!single)
    for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED))
      SetItemState(i, 0, LVIS_SELECTED);
  if (indexes.empty()) return;
  if (single) {
    SetItemState(indexes.front(), LVIS_SELECTED, LVIS_SELECTED);
    return;
  }
  for (int index : indexes) SetItemState(index, LVIS_SELECTED, LVIS_SELECTED);
}

void OvListCtrl::SetSelection(int first, int last, const int* extra, int extraCount) {
  const int lo = std::min(first, last), hi = std::max(first, last);
  // One pass over the rows walks extra alongside, so extra must be in rising order. Rows 3 to 5
  // with extra 1, 4 and 9 leave 1, 3, 4, 5 and 9 selected and the others cleared.
  int e = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    while (extra != nullptr && e < extraCount && extra[e] < i) ++e;
    const bool inExtra = extra != nullptr && e < extraCount && extra[e] == i;
    const bool wanted = (i >= lo && i <= hi) || inExtra;
    const bool selected = GetItemState(i, LVIS_SELECTED) != 0;
    // Rows already in the wanted state are not touched, which spares redrawing and change notices
    // while OnTimer calls this again and again.
    if (wanted == selected) continue;
    if (wanted) SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    else SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

void OvListCtrl::SelectAllItems(bool select) {
  if (GetStyle() & LVS_SINGLESEL) return;
  for (int i = 0; i < GetItemCount(); ++i) SetItemState(i, select ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void OvListCtrl::ComplementSelection() {
  if (GetStyle() & LVS_SINGLESEL) return;
  SetRedraw(FALSE);
  for (int i = 0; i < GetItemCount(); ++i)
    SetItemState(i, GetItemState(i, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
  SetRedraw(TRUE);
}

void OvListCtrl::SelectWithWildcards(const char* pattern, int column, bool caseSensitive) {
  std::vector<int> matches;
  for (int i = 0; i < GetItemCount(); ++i)
    if (OvString::WildCardCompare(pattern, GetItemText(i, column), caseSensitive)) matches.push_back(i);
  SetSelIndexes(matches);
}

void OvListCtrl::RedrawSelectedItems() {
  for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED)) RedrawItems(i, i);
}

void OvListCtrl::CheckAllItems(bool check) {
  for (int i = 0; i < GetItemCount(); ++i) SetCheck(i, check);
}

void OvListCtrl::SetCheckedIndexes(const std::vector<int>& indexes, bool check) {
  if (!IsCheckBoxes()) return;
  for (int index : indexes) SetCheck(index, check);
}

void OvListCtrl::GetCheckedIndexes(std::vector<int>& out) const {
  out.clear();
  for (int i = 0; i < GetItemCount(); ++i)
    if ((GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) != 1) out.push_back(i);
}

int OvListCtrl::GetCheckedItemCount() const {
  if (!IsCheckBoxes()) return -1;
  int count = 0;
  for (int i = 0; i < GetItemCount(); ++i) count += static_cast<int>(GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) - 1;
  return count;
}

int OvListCtrl::GetCheckedItemData(DWORD* out, int max) const {
  if (!IsCheckBoxes()) return -1;
  int count = 0;
  for (int i = 0; i < GetItemCount() && count < max; ++i)
    if ((GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) != 1) out[count++] = static_cast<DWORD>(GetItemData(i));
  return count;
}

void OvListCtrl::SetTopIndex(int index) {
  const DWORD view = GetStyle() & LVS_TYPEMASK;
  if (view != LVS_REPORT && view != LVS_LIST) return;
  if (GetItemCount() == 0) return;
  CRect row;
  GetItemRect(0, &row, LVIR_BOUNDS);
  // Scroll wants pixels: going from top row 10 to 14 with rows of 18 is 72, and a lower index
  // gives a negative distance. Row 0 lends its height to the others, and near the end the list may
  // stop before the index reaches the top.
  Scroll(CSize(0, (index - GetTopIndex()) * row.Height()));
}

// ---- sorting ----

bool OvListCtrl::SortItems(int column, bool ascending, int low, int high) {
  // -1 stands for the last row. Ranges of fewer than two rows give false, and a list without
  // columns can still be sorted by column 0.
  if (high == -1) high = GetItemCount() - 1;
  if (column < 0 || column >= std::max(GetColumnCount(), 1) || high <= low || low < 0 || high >= GetItemCount())
    return false;
  SortRange(column, ascending, low, high);
  return true;
}

void OvListCtrl::SortRange(int column, bool ascending, int low, int high) {
  if (high <= low) return;
  // Quicksort around the text of the middle row. The text is copied because SwapRows may change
  // what that row holds. Rows that compare equal need not keep their order.
  const CString pivot = GetItemText((low + high) / 2, column);
  int left = low, right = high;
  auto cmp = [&](int row) { return OvString::ovstrnumbercmp(GetItemText(row, column), pivot); };
  // After this loop the rows from low to right belong before or with the pivot and those from left
  // to high after or with it. The limits low and high keep both scans inside the range.
  while (left <= right) {
    if (ascending) {
      while (left < high && cmp(left) < 0) ++left;
      while (right > low && cmp(right) > 0) --right;
    } else {
      while (left < high && cmp(left) > 0) ++left;
      while (right > low && cmp(right) < 0) --right;
    }
    if (left <= right) {
      // Equal texts are not exchanged, as a swap rewrites each column of both rows, but both ends
      // still move on, which brings the loop to its end.
      if (OvString::ovstrnumbercmp(GetItemText(left, column), GetItemText(right, column)) != 0) SwapRows(left, right);
      ++left;
      --right;
    }
  }
  if (low < right) SortRange(column, ascending, low, right);
  if (left < high) SortRange(column, ascending, left, high);
}

void OvListCtrl::SwapRows(int a, int b) {
  // Rows stay where they are and trade their contents: the texts cell by cell, then image, item
  // data and state, so selection and check marks travel with the text.
  const int columns = std::max(GetColumnCount(), 1);
  for (int c = 0; c < columns; ++c) {
    const CString ta = GetItemText(a, c), tb = GetItemText(b, c);
    SetItemText(a, c, tb);
    SetItemText(b, c, ta);
  }
  LVITEM ia{}, ib{};
  ia.mask = ib.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
  ia.iItem = a;
  ib.iItem = b;
  ia.stateMask = ib.stateMask = 0xFF0F;
  GetItem(&ia);
  GetItem(&ib);
  std::swap(ia.iItem, ib.iItem);
  ia.stateMask = ib.stateMask = 0xFF0F;
  SetItem(&ia);
  SetItem(&ib);
}

// ---- notifications from the header ----

BOOL OvListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  CHeaderCtrl* header = GetHeaderCtrl();
  if (hdr != nullptr && header != nullptr && hdr->hwndFrom == header->GetSafeHwnd()) {
    auto* nm = reinterpret_cast<NMHEADER*>(lParam);
    const bool flatActive = m_flatHeader != nullptr && m_flatHeader->IsAttached();
    switch (hdr->code) {
      case HDN_ITEMCLICK:
      case HDN_ITEMCLICKW:
        if (nm->iButton == 0) {
          // The arrow of the old column must go before m_sortColumn changes. With an attached flat
          // header the mark is set through SetSortImage below instead.
          if (m_sortColumn >= 0 && !flatActive) {
            HDITEM item{};
            item.mask = HDI_FORMAT;
            if (header->GetItem(m_sortColumn, &item)) {
              item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
              header->SetItem(m_sortColumn, &item);
            }
          }
          // A new column starts ascending and a repeated click turns the direction: coming from
          // another column, clicks on 2, 2 and 3 sort ascending, descending, ascending.
          m_sortAscending = (nm->iItem != m_sortColumn) || !m_sortAscending;
          m_sortColumn = nm->iItem;
          // With owner data the rows are not held by the control, so just the column, direction
          // and arrow change here.
          if ((GetStyle() & LVS_OWNERDATA) == 0) SortItems(m_sortColumn, m_sortAscending != 0, 0, -1);
          if (flatActive) {
            m_flatHeader->SetSortImage(m_sortColumn, m_sortAscending);
          } else {
            HDITEM item{};
            item.mask = HDI_FORMAT;
            if (header->GetItem(m_sortColumn, &item)) {
              item.fmt |= m_sortAscending ? HDF_SORTUP : HDF_SORTDOWN;
              header->SetItem(m_sortColumn, &item);
            }
          }
        }
        break;
      case HDN_BEGINTRACK:
      case HDN_BEGINTRACKW:
      case HDN_DIVIDERDBLCLICK:
      case HDN_DIVIDERDBLCLICKW:
        if (m_columnSizingDisabled) {
          // 1 refuses the drag or double click on the divider, and the base class is not asked.
          if (result) *result = 1;
          return TRUE;
        }
        break;
      case HDN_ITEMCHANGING:
      case HDN_ITEMCHANGINGW:
      case HDN_TRACK:
        // The proposed width is raised in place, before the header takes it, so the column stops
        // at the minimum.
        if (nm->pitem != nullptr && (nm->pitem->mask & HDI_WIDTH) && nm->pitem->cxy >= 0 &&
            nm->pitem->cxy < m_minColumnSize)
          nm->pitem->cxy = m_minColumnSize;
        break;
      default: break;
    }
  }
  return CListCtrl::OnNotify(wParam, lParam, result);
}

// ---- hit test ----

int OvListCtrl::HitTestEx(CPoint& point, int* column) const {
  if (column) *column = 0;
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return HitTest(point, nullptr);
  const int top = GetTopIndex();
  // One row more than fits is tried, so that a partly shown last row can be hit.
  const int bottom = std::min(top + GetCountPerPage(), GetItemCount() - 1);
  for (int row = top; row <= bottom; ++row) {
    CRect bounds;
    GetItemRect(row, &bounds, LVIR_BOUNDS);
    if (!bounds.PtInRect(point)) continue;
    // The row's left edge goes negative when the list is scrolled sideways, so the sums below
    // match client coordinates. A point on a border counts for the column to its left.
    int left = bounds.left;
    for (int c = 0; c < GetColumnCount(); ++c) {
      const int width = GetColumnWidth(c);
      if (point.x >= left && point.x <= left + width) {
        if (column) *column = c;
        return row;
      }
      left += width;
    }
  }
  return -1;
}

// ---- drawing ----

void OvListCtrl::ApplyEnabledColors(bool enabled) {
  const bool disabled = !enabled && m_useDisabledColors;
  SetBkColor(disabled ? m_disabledBkColor : m_bkColor);
  SetTextColor(disabled ? m_disabledTextColor : m_textColor);
  SetTextBkColor(disabled ? m_disabledTextBkColor : m_textBkColor);
  Invalidate();
  UpdateWindow();
}

void OvListCtrl::OnEnable(BOOL enable) {
  Default();
  ApplyEnabledColors(enable != FALSE);
}

void OvListCtrl::OnCustomDraw(NMHDR* hdr, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
  *result = CDRF_DODEFAULT;
  // The list must be asked for item notices at the first stage, or the item stage below would not
  // come.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
  } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    // The selection keeps its highlight, as the platform's list shows it.
    if ((draw->nmcd.uItemState & LVIS_SELECTED) == 0) {
      draw->clrText = GetTextColor();
      draw->clrTextBk = GetBkColor();
    }
  }
}

// A result of 1 refuses the platform's selection rectangle; dragging is handled by OnMouseMove and
// OnTimer.
void OvListCtrl::OnMarqueeBegin(NMHDR*, LRESULT* result) { *result = 1; }

// The ground is reported as erased, which avoids a blank flash before each paint.
BOOL OvListCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void OvListCtrl::OnPaint() {
  CDC* dc = GetPaintTarget();
  Default();
  if (dc == nullptr || GetItemCount() > 0 || m_emptyText.IsEmpty()) return;
  CRect rect;
  GetClientRect(&rect);
  CHeaderCtrl* header = GetHeaderCtrl();
  if (header != nullptr && header->GetItemCount() > 0 && (GetStyle() & LVS_NOCOLUMNHEADER) == 0) {
    CRect item;
    header->GetItemRect(0, &item);
    // The text starts below the column titles, so they are not painted over.
    rect.top = item.bottom;
  }
  rect.top += 10;
  dc->FillSolidRect(&rect, GetBkColor());
  CFont* old = m_font.GetSafeHandle() ? dc->SelectObject(const_cast<CFont*>(&m_font)) : nullptr;
  dc->SetTextColor(GetTextColor());
  dc->SetBkColor(GetBkColor());
  dc->DrawText(m_emptyText, &rect, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
  if (old) dc->SelectObject(old);
}

// ---- mouse ----

void OvListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  SetFocus();
  // OnMouseMove later reads from these flags whether Ctrl was down at the press.
  m_buttonDownFlags = flags;
  int column = 0;
  const int row = HitTestEx(point, &column);
  if (row >= 0) m_dragAnchor = row;
  // In this mode the first click selects and a click on the selected row edits the cell. Default
  // is not reached, and a click beside the rows does nothing more.
  if (m_editOnClick && (GetStyle() & LVS_SINGLESEL)) {
    if (row < 0) return;
    if (GetItemState(row, LVIS_SELECTED)) {
      EditSubLabel(row, column);
    } else {
      SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return;
  }
  if (ClickOnSelectedCheckBox(point)) return;
  Default();
}

bool OvListCtrl::ClickOnSelectedCheckBox(CPoint point) {
  if (!IsCheckBoxes() || GetSelectedCount() <= 1) return false;
  UINT hit = 0;
  const int row = HitTest(point, &hit);
  if (row < 0 || (hit & LVHT_ONITEMSTATEICON) == 0 || !GetItemState(row, LVIS_SELECTED)) return false;
  // The clicked row decides for the whole selection: if it was unchecked, the selected rows become
  // checked, whatever they were. True tells the caller to skip Default, which would handle the
  // click on the box once more.
  const BOOL check = !GetCheck(row);
  for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED)) SetCheck(i, check);
  return true;
}

void OvListCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  (void)flags;
  if (ClickOnSelectedCheckBox(point)) return;
  if (m_editOnClick) {
    int column = 0;
    const int row = HitTestEx(point, &column);
    if (row >= 0 && GetItemState(row, LVIS_SELECTED) && column >= 0 && column < GetColumnCount()) {
      EditSubLabel(row, column);
      return;
    }
  }
  Default();
}

void OvListCtrl::OnHScroll(UINT, UINT, CScrollBar*) {
  if (GetFocus() != this) SetFocus();
  Default();
}

void OvListCtrl::OnVScroll(UINT, UINT, CScrollBar*) {
  if (GetFocus() != this) SetFocus();
  Default();
}

void OvListCtrl::OnMouseMove(UINT flags, CPoint point) {
  (void)point;
  const DWORD view = GetStyle() & LVS_TYPEMASK;
  if ((flags & MK_LBUTTON) && (view == LVS_REPORT || view == LVS_LIST) && m_dragSelection) {
    if (m_dragging) return;
    SetCapture();
    delete m_snapshot;
    m_snapshot = nullptr;
    m_dragging = true;
    // With Ctrl at the press, the rows selected when the drag begins are noted and stay selected
    // as the range grows and shrinks.
    if (m_buttonDownFlags & MK_CONTROL) {
      m_snapshot = new std::vector<int>;
      GetSelIndexes(*m_snapshot);
    }
    SetTimer(kDragTimer, 50);
    return;
  }
  Default();
}

void OvListCtrl::OnTimer(UINT_PTR id) {
  if (id != kDragTimer) {
    Default();
    return;
  }
  if (GetItemCount() == 0) {
    m_dragging = false;
    KillTimer(kDragTimer);
    return;
  }
  // GetAsyncKeyState reads the physical buttons, so with swapped buttons the right one is asked
  // for.
  static const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  static const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  CRect row0;
  GetItemRect(0, &row0, LVIR_BOUNDS);
  if (m_rowsPerPage < 0) {
    CRect client;
    GetClientRect(&client);
    m_rowsPerPage = row0.Height() > 0 ? client.Height() / row0.Height() : 1;
  }
  if (GetAsyncKeyState(button) >= 0) {
    ReleaseCapture();
    KillTimer(kDragTimer);
    m_dragging = false;
    delete m_snapshot;
    m_snapshot = nullptr;
    return;
  }
  SetRedraw(FALSE);
  CPoint p;
  GetCursorPos(&p);
  ScreenToClient(&p);
  CRect client;
  GetClientRect(&client);
  client.right += 1;
  client.bottom += 1;
  int distance = 0, direction = 0, target = -1;
  const int top = GetTopIndex();
  // Above or below the window the target is the row next to come into view: with top row 20 and 10
  // rows a page, row 30 is the target and the scroll to top row 21 shows it.
  if (p.y >= client.bottom) {
    distance = p.y - client.bottom;
    direction = 1;
    target = std::min(top + m_rowsPerPage, GetItemCount());
  } else if (p.y < client.top) {
    distance = client.top - p.y;
    direction = -1;
    target = std::max(top - 1, 0);
  }
  if (p.x >= client.right) distance = std::max(distance, p.x - client.right);
  else if (p.x < client.left) distance = std::max(distance, client.left - p.x);
  // Only a row inside the window counts: beyond it the target is the row
  // the scrolling brings in.
  if (p.y >= 0 && p.y < client.bottom - 1) {
    // The test is made near the left edge, so the row is found wherever the pointer is across.
    const int under = HitTest(CPoint(1, p.y));
    if (under >= 0) target = under;
  }
  if (direction != 0) SetTopIndex(top + direction);
  if (target >= 0) {
    const int last = GetItemCount() - 1;
    if (GetStyle() & LVS_SINGLESEL) {
      const int item = std::min(target, last);
      SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
      const int* extra = m_snapshot && !m_snapshot->empty() ? m_snapshot->data() : nullptr;
      const int count = m_snapshot ? static_cast<int>(m_snapshot->size()) : 0;
      // The range is built anew from anchor to target at each tick, so shrinking works too: anchor
      // 5 with the target going from 9 back to 7 releases rows 8 and 9. The snapshot is in rising
      // order, as SetSelection requires.
      SetSelection(std::min(m_dragAnchor, target), std::min(std::max(m_dragAnchor, target), last), extra, count);
      for (int i = GetNextItem(-1, LVNI_FOCUSED); i != -1; i = GetNextItem(i, LVNI_FOCUSED))
        SetItemState(i, 0, LVIS_FOCUSED);
      const int focus = std::min(target, last);
      SetItemState(focus, LVIS_FOCUSED, LVIS_FOCUSED);
      EnsureVisible(focus, FALSE);
    }
  }
  // Setting the same timer again replaces its interval, so a pointer farther than three arrow
  // heights outside doubles the pace.
  if (distance > 0) SetTimer(kDragTimer, distance > 3 * arrow ? 25 : 50);
  SetRedraw(TRUE);
}

// ---- keys ----

void OvListCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  (void)repeat;
  (void)flags;
  if (!m_shortcuts && !m_deleteKey) {
    Default();
    return;
  }
  const bool ctrl = IsKeyDown(VK_CONTROL), shift = IsKeyDown(VK_SHIFT);
  if (key == VK_DELETE && m_deleteKey) {
    DeleteSelectedItems();
    return;
  }
  if (!m_shortcuts) {
    Default();
    return;
  }
  if (key == VK_SPACE && IsCheckBoxes() && GetSelectedCount() > 1) {
    const BOOL check = !GetCheck(GetSelIndex());
    for (int i = GetNextItem(-1, LVNI_SELECTED); i != -1; i = GetNextItem(i, LVNI_SELECTED)) SetCheck(i, check);
    return;
  }
  if (ctrl && (key == 'C' || key == VK_INSERT)) {
    if (shift) AddToClipboard(static_cast<const char*>(nullptr));
    else CopySelection();
    return;
  }
  if (ctrl && key == 'A' && !shift) {
    SelectAllItems(true);
    return;
  }
  if (ctrl && ((key == 'A' && shift) || key == 'I')) {
    ComplementSelection();
    return;
  }
  Default();
}

// ---- copies ----

CString OvListCtrl::ToStringImpl(const Formatter& formatter) const {
  CString out;
  if (!formatter.m_caption.IsEmpty()) {
    out += formatter.m_caption;
    out += "\r\n";
    out += CString('=', formatter.m_caption.GetLength());
    out += "\r\n";
  }
  const int columns = GetColumnCount();
  if (formatter.m_withHeader && (GetStyle() & LVS_NOCOLUMNHEADER) == 0) {
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += "\t";
      out += GetColumnText(c);
    }
    out += "\r\n";
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += "\t";
      out += CString('-', GetColumnText(c).GetLength());
    }
    out += "\r\n";
  }
  for (int r = 0; r < formatter.GetCopyRowCount(); ++r) {
    // The formatter names the list row behind each copied row, so this loop serves the whole list
    // and a selection alike.
    const int row = formatter.GetCopyRow(r);
    for (int c = 0; c < columns; ++c) {
      if (c > 0) out += "\t";
      out += Cell(*this, row, c);
    }
    out += "\r\n";
  }
  return out;
}

CString OvListCtrl::ToHtmlImpl(const Formatter& formatter) const {
  // Texts are written as they are: the cells may carry markup on purpose.
  CString out = "<table>";
  if (!formatter.m_caption.IsEmpty()) out += "<caption>" + formatter.m_caption + "</caption>";
  const int columns = GetColumnCount();
  if (formatter.m_withHeader && (GetStyle() & LVS_NOCOLUMNHEADER) == 0) {
    out += "<thead><tr>";
    for (int c = 0; c < columns; ++c) out += "<th>" + GetColumnText(c) + "</th>";
    out += "</tr></thead>";
  }
  out += "<tbody>";
  for (int r = 0; r < formatter.GetCopyRowCount(); ++r) {
    const int row = formatter.GetCopyRow(r);
    out += "<tr>";
    for (int c = 0; c < columns; ++c) out += "<td>" + Cell(*this, row, c) + "</td>";
    out += "</tr>";
  }
  out += "</tbody></table>";
  return out;
}

CString OvListCtrl::ToString(const char* caption) const { return ToStringImpl(AllItemsFormatter(caption, GetItemCount())); }
CString OvListCtrl::ToString(const std::vector<int>& rows) const { return ToStringImpl(SelectedItemsFormatter(rows)); }
CString OvListCtrl::ToHTML(const char* caption) const { return ToHtmlImpl(AllItemsFormatter(caption, GetItemCount())); }
CString OvListCtrl::ToHTML(const std::vector<int>& rows) const { return ToHtmlImpl(SelectedItemsFormatter(rows)); }

void OvListCtrl::AddToClipboard(const char* caption) { AddToClipboardImpl(AllItemsFormatter(caption, GetItemCount())); }
void OvListCtrl::AddToClipboard(const std::vector<int>& rows) { AddToClipboardImpl(SelectedItemsFormatter(rows)); }

void OvListCtrl::CopySelection() {
  std::vector<int> rows;
  // With nothing selected, the former contents of the clipboard are still replaced.
  GetSelIndexes(rows);
  AddToClipboard(rows);
}

void OvListCtrl::AddToClipboardImpl(const Formatter& formatter) {
  static const UINT htmlFormat = RegisterClipboardFormat("HTML Format");
  if (!OpenClipboard()) return;
  const HCURSOR previous = SetCursor(LoadStandardCursor(IDC_WAIT));
  EmptyClipboard();
  try {
    const CString text = ToStringImpl(formatter);
    // CF_TEXT needs the closing zero, hence one byte more than the length.
    const std::size_t bytes = static_cast<std::size_t>(text.GetLength()) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    char* target = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr;
    if (target == nullptr) {
      if (memory) GlobalFree(memory);
      OvMessageBox("Could not allocate memory.", MB_ICONERROR);
    } else {
      std::memcpy(target, static_cast<const char*>(text), bytes);
      GlobalUnlock(memory);
      // From here the system owns the block, so it must not be freed; GlobalFree above is for the
      // failed lock.
      SetClipboardData(CF_TEXT, memory);
    }
    // The HTML form comes second, so the plain text is already in place if building it fails.
    if (HGLOBAL html = MakeHTMLClipStringFromText(ToHtmlImpl(formatter))) SetClipboardData(htmlFormat, html);
  } catch (const std::bad_alloc&) {
    OvMessageBox("The selection is too large.", MB_ICONERROR);
  } catch (const CException&) {
    OvMessageBox("The selection is too large.", MB_ICONERROR);
  }
  // Reached after a caught exception too, since a clipboard left open would block other programs.
  CloseClipboard();
  SetCursor(previous);
}
