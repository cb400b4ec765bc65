/*
 * Keeps the rows of a report list, with their texts, state and selection, and handles the columns,
 * input, hit tests and drawing around them. Columns live in a child header, while each row holds
 * its own texts by column index, so inserting or deleting a column has to change both. Mouse and
 * key messages go from DefWindowProc to ClickAt, HoverAt and KeyDown, which change rows through
 * ChangeItemState; that asks the parent first and tells it afterwards. The parent may delete rows
 * or the whole list while it is being notified, which is why indexes and the window handle are
 * tested again after such calls.
 */
#include "platform/window/CListCtrl.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/window/CDC.h"
#include "platform/window/CImageList.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"

namespace {
// The strip at the left of column 0 that belongs to the check box. Drawing, hit testing, item
// rectangles and automatic widths all use it, so they stay in step.
constexpr int kListCheckBoxWidth = 16;
// State image numbers, kept from bit 12 of an item's state: unchecked is 0x1000, checked 0x2000.
// Zero there means that the item has no state image yet.
constexpr UINT kListUnchecked = 1;
constexpr UINT kListChecked = 2;
}  // namespace

CListCtrl::CListCtrl() = default;
CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

void CListCtrl::PreSubclassWindow() { EnsureHeader(); }

// Does nothing without a window, or when the header exists, so callers need not check. With
// LVS_NOCOLUMNHEADER the header is still made, only hidden, because it stores the columns.
void CListCtrl::EnsureHeader() {
  if (m_hWnd == nullptr || m_header.m_hWnd != nullptr) return;
  CRect r;
  GetClientRect(&r);
  const DWORD visible = (GetStyle() & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE;
  m_header.Create(WS_CHILD | visible, CRect(0, 0, r.Width(), CHeaderCtrl::kHeight), this, 0);
}

// Takes over the rows, colours and scroll position of a placeholder of the same type; one of
// another type is ignored. The rows are moved out, so the placeholder must not be used as a list
// afterwards.
void CListCtrl::AdoptModel(CWnd& placeholder) {
  auto* other = dynamic_cast<CListCtrl*>(&placeholder);
  if (other == nullptr) return;
  m_items = std::move(other->m_items);
  m_exStyle = other->m_exStyle;
  m_bkColor = other->m_bkColor;
  m_textColor = other->m_textColor;
  m_textBkColor = other->m_textBkColor;
  m_top = other->m_top;
  m_selectionMark = other->m_selectionMark;
  // The existing header window is attached to this list's header object instead of a second one
  // being made.
  if (other->m_header.m_hWnd != nullptr) m_header.SubclassWindow(other->m_header.m_hWnd);
}

// Replaces the whole style, so a caller who adds one bit must pass the old ones too. Checks
// survive turning the boxes off and on again, since only items without a state image are given the
// unchecked one.
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle) {
  const DWORD old = m_exStyle;
  m_exStyle = exStyle;
  // Turning check boxes on gives every item the unchecked image.
  if ((exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
    for (auto& item : m_items)
      if ((item.state & LVIS_STATEIMAGEMASK) == 0) item.state |= INDEXTOSTATEIMAGEMASK(kListUnchecked);
  NotifyPeer(ui::Change::Style);
  Invalidate();
  return old;
}

BOOL CListCtrl::SetBkColor(COLORREF color) {
  m_bkColor = color;
  Invalidate();
  return TRUE;
}
BOOL CListCtrl::SetTextColor(COLORREF color) {
  m_textColor = color;
  Invalidate();
  return TRUE;
}
BOOL CListCtrl::SetTextBkColor(COLORREF color) {
  m_textBkColor = color;
  Invalidate();
  return TRUE;
}

// Stores the bare pointer: the image list must live as long as it is set here, and the old one is
// handed back, not deleted.
CImageList* CListCtrl::SetImageList(CImageList* images, int type) {
  if (type < 0 || type > 2) return nullptr;
  CImageList* old = m_images[type];
  m_images[type] = images;
  Invalidate();
  return old;
}

CImageList* CListCtrl::GetImageList(int type) const { return type >= 0 && type <= 2 ? m_images[type] : nullptr; }

// ---- columns ----

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return m_header.m_hWnd ? const_cast<CHeaderCtrl*>(&m_header) : nullptr;
}

int CListCtrl::GetColumnCount() const { return m_header.m_hWnd ? m_header.GetItemCount() : 0; }

// Returns the new column's index, or -1 without a window or when the header refuses it.
int CListCtrl::InsertColumn(int column, const LVCOLUMN* info) {
  if (info == nullptr || column < 0 || m_hWnd == nullptr) return -1;
  EnsureHeader();
  HDITEM h{};
  h.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
  h.fmt = ((info->mask & LVCF_FMT) ? info->fmt : LVCFMT_LEFT) | HDF_STRING;
  h.cxy = (info->mask & LVCF_WIDTH) ? info->cx : 0;
  h.pszText = (info->mask & LVCF_TEXT) ? info->pszText : nullptr;
  // The rows' texts are shifted at the index the header returns, not at the one asked for, so that
  // both keep the same column order.
  const int at = m_header.InsertItem(column, &h);
  if (at < 0) return -1;
  // Items keep one text per column: the new column's texts start empty.
  for (auto& item : m_items)
    if (static_cast<int>(item.texts.size()) > at) item.texts.insert(item.texts.begin() + at, CString());
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return at;
}

// A negative width asks for a column as wide as its heading plus 12 pixels: a heading 40 wide
// gives 52. A width of 0 is taken as it is.
int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int subItem) {
  LVCOLUMN c{};
  c.mask = LVCF_FMT | LVCF_TEXT;
  c.fmt = format;
  c.pszText = const_cast<LPTSTR>(heading);
  if (width >= 0) {
    c.mask |= LVCF_WIDTH;
    c.cx = width;
  } else {
    // Wide enough for the heading.
    CDC dc;
    c.mask |= LVCF_WIDTH;
    c.cx = dc.GetTextExtent(heading ? heading : "").cx + 12;
  }
  if (subItem >= 0) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = subItem;
  }
  return InsertColumn(column, &c);
}

BOOL CListCtrl::DeleteColumn(int column) {
  // The header checks the index, so a bad one returns before any row's texts are touched.
  if (!m_header.DeleteItem(column)) return FALSE;
  for (auto& item : m_items)
    if (static_cast<int>(item.texts.size()) > column) item.texts.erase(item.texts.begin() + column);
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

// Fills in only the fields whose mask bits are set. The format comes back as alignment alone,
// without the string flag that InsertColumn and SetColumn add.
BOOL CListCtrl::GetColumn(int column, LVCOLUMN* info) const {
  if (info == nullptr || column < 0 || column >= GetColumnCount()) return FALSE;
  const CHeaderCtrl::Item& h = m_header.Items()[static_cast<std::size_t>(column)];
  if (info->mask & LVCF_FMT) info->fmt = h.fmt & (LVCFMT_RIGHT | LVCFMT_CENTER);
  if (info->mask & LVCF_WIDTH) info->cx = h.width;
  if (info->mask & LVCF_SUBITEM) info->iSubItem = column;
  if ((info->mask & LVCF_TEXT) && info->pszText != nullptr && info->cchTextMax > 0) {
    // Leaves room for the terminator: a cchTextMax of 8 copies at most 7 characters.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(h.text.GetLength()),
                                                static_cast<std::size_t>(info->cchTextMax - 1));
    std::memcpy(info->pszText, h.text.GetString(), n);
    info->pszText[n] = '\0';
  }
  return TRUE;
}

// Hands on only the fields named in the mask, so the others keep their values in the header. The
// subitem field is not used, as a column's subitem is its index.
BOOL CListCtrl::SetColumn(int column, const LVCOLUMN* info) {
  if (info == nullptr || column < 0 || column >= GetColumnCount()) return FALSE;
  HDITEM h{};
  if (info->mask & LVCF_FMT) {
    h.mask |= HDI_FORMAT;
    h.fmt = info->fmt | HDF_STRING;
  }
  if (info->mask & LVCF_WIDTH) {
    h.mask |= HDI_WIDTH;
    h.cxy = info->cx;
  }
  if (info->mask & LVCF_TEXT) {
    h.mask |= HDI_TEXT;
    h.pszText = info->pszText;
  }
  return m_header.SetItem(column, &h);
}

int CListCtrl::GetColumnWidth(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return m_header.Items()[static_cast<std::size_t>(column)].width;
}

BOOL CListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return FALSE;
  if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
    // The header is the model's drawing; the rows are measured in the font
    // they are shown in, which on screen may be the toolkit's list's own.
    CDC dc;
    const ui::Peer* peer = GetPeer();
    // The peer's width counts when it is not negative; otherwise the text is measured in the
    // drawing context.
    auto rowWidth = [&](const CString& text) {
      const int shown = peer != nullptr ? peer->TextWidth(text.GetString()) : -1;
      return shown >= 0 ? shown : static_cast<int>(dc.GetTextExtent(text).cx);
    };
    int w = width == LVSCW_AUTOSIZE_USEHEADER
                ? dc.GetTextExtent(m_header.Items()[static_cast<std::size_t>(column)].text).cx + 12
                : 0;
    // The widest text wins. With LVSCW_AUTOSIZE_USEHEADER, a heading 50 wide and a longest row
    // text of 70, the column becomes 82, and 98 if it is column 0 with check boxes.
    for (int i = 0; i < GetItemCount(); ++i) w = std::max(w, rowWidth(GetItemText(i, column)) + 12);
    if (column == 0 && (m_exStyle & LVS_EX_CHECKBOXES)) w += kListCheckBoxWidth;
    width = w;
  }
  HDITEM h{};
  h.mask = HDI_WIDTH;
  h.cxy = width;
  return m_header.SetItem(column, &h);
}

// ---- items ----

LRESULT CListCtrl::SendListNotify(UINT code, int item, int subItem, UINT newState, UINT oldState, UINT changed,
                                  LPARAM data, CPoint action) {
  // The shared path of the list's NMLISTVIEW notifications. The result is the parent's answer, and
  // callers that send LVN_ITEMCHANGING take anything but 0 as a refusal.
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.ptAction = action;
  nm.lParam = data;
  return NotifyParent(nm.hdr, code);
}

// Inserts a row, not a subitem, and appends it when iItem lies past the end. Fields without their
// mask bit keep the defaults. Returns the index actually used, or -1.
int CListCtrl::InsertItem(const LVITEM* item) {
  if (item == nullptr || item->iItem < 0 || m_hWnd == nullptr || item->iSubItem != 0) return -1;
  const int index = std::min(item->iItem, GetItemCount());
  Item it;
  // At least one text even without columns, so that texts[0] exists for the next line.
  it.texts.resize(static_cast<std::size_t>(std::max(GetColumnCount(), 1)));
  if ((item->mask & LVIF_TEXT) && item->pszText != nullptr) it.texts[0] = item->pszText;
  if (item->mask & LVIF_IMAGE) it.image = item->iImage;
  if (item->mask & LVIF_PARAM) it.data = item->lParam;
  if (item->mask & LVIF_INDENT) it.indent = item->iIndent;
  if (item->mask & LVIF_STATE) it.state = item->state & item->stateMask;
  if ((m_exStyle & LVS_EX_CHECKBOXES) && (it.state & LVIS_STATEIMAGEMASK) == 0)
    it.state |= INDEXTOSTATEIMAGEMASK(kListUnchecked);
  // The other rows are deselected before the new one goes in, while their indexes still hold.
  if (SingleSel() && (it.state & LVIS_SELECTED))
    for (int i = 0; i < GetItemCount(); ++i) ChangeItemState(i, 0, LVIS_SELECTED);
  m_items.insert(m_items.begin() + index, std::move(it));
  // The anchor stays with its row: with the mark on 3, an insertion at 2 or at 3 moves it to 4.
  if (m_selectionMark >= index) ++m_selectionMark;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  // Sent once the row is in place, so the parent can already read it.
  SendListNotify(LVN_INSERTITEM, index, 0, 0, 0, 0, 0);
  return index;
}

int CListCtrl::InsertItem(int index, LPCTSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int index, LPCTSTR text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}

int CListCtrl::InsertItem(UINT mask, int index, LPCTSTR text, UINT state, UINT stateMask, int image, LPARAM data) {
  LVITEM item{};
  item.mask = mask;
  item.iItem = index;
  // The cast only fits the structure's field; InsertItem reads the text and does not write to it.
  item.pszText = const_cast<LPTSTR>(text);
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = data;
  return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int index) {
  if (!Valid(index)) return FALSE;
  // Sent while the row still exists, so the parent can look at it and release what its data refers
  // to. It may also change the list in the meantime, hence the second test of the index.
  SendListNotify(LVN_DELETEITEM, index, 0, 0, 0, 0, m_items[static_cast<std::size_t>(index)].data);
  if (!Valid(index)) return FALSE;
  m_items.erase(m_items.begin() + index);
  if (m_selectionMark == index) m_selectionMark = -1;
  else if (m_selectionMark > index) --m_selectionMark;
  // Keeps the first shown row inside the list: with 10 rows and the top at 9, deleting one moves
  // the top to 8.
  m_top = std::clamp(m_top, 0, std::max(GetItemCount() - 1, 0));
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  // An empty list counts as success and sends no notification.
  if (m_items.empty()) return TRUE;
  // A parent that answers TRUE does not want one notification per item.
  if (SendListNotify(LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0) == 0)
    for (int i = 0; i < GetItemCount(); ++i)
      SendListNotify(LVN_DELETEITEM, i, 0, 0, 0, 0, m_items[static_cast<std::size_t>(i)].data);
  m_items.clear();
  m_top = 0;
  m_selectionMark = -1;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return TRUE;
}

// The text is that of the subitem asked for; image, data, indent and state belong to the row. A
// request for text without a usable buffer fails before the other fields are filled.
BOOL CListCtrl::GetItem(LVITEM* item) const {
  if (item == nullptr || !Valid(item->iItem) || item->iSubItem < 0) return FALSE;
  const Item& it = m_items[static_cast<std::size_t>(item->iItem)];
  if (item->mask & LVIF_TEXT) {
    if (item->pszText == nullptr || item->cchTextMax <= 0) return FALSE;
    const CString text = GetItemText(item->iItem, item->iSubItem);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()),
                                                static_cast<std::size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, text.GetString(), n);
    item->pszText[n] = '\0';
  }
  if (item->mask & LVIF_IMAGE) item->iImage = it.image;
  if (item->mask & LVIF_PARAM) item->lParam = it.data;
  if (item->mask & LVIF_INDENT) item->iIndent = it.indent;
  // Only the bits in the caller's stateMask are reported.
  if (item->mask & LVIF_STATE) item->state = it.state & item->stateMask;
  return TRUE;
}

// Works in the order text, then data, image and indent, then state. A refusal by the parent stops
// it with FALSE, but the steps already done stay done.
BOOL CListCtrl::SetItem(const LVITEM* item) {
  if (item == nullptr || !Valid(item->iItem) || item->iSubItem < 0) return FALSE;
  const int index = item->iItem;
  if ((item->mask & LVIF_TEXT) && !SetItemText(index, item->iSubItem, item->pszText)) return FALSE;
  // A subitem has a text and nothing else, so the remaining fields are passed over without an
  // error.
  if (item->iSubItem != 0) return TRUE;
  if (item->mask & (LVIF_PARAM | LVIF_IMAGE | LVIF_INDENT)) {
    Item& it = m_items[static_cast<std::size_t>(index)];
    // A change of the indent alone is made without asking or telling the parent.
    const UINT changed = item->mask & (LVIF_PARAM | LVIF_IMAGE);
    if (changed && SendListNotify(LVN_ITEMCHANGING, index, 0, 0, 0, changed, it.data) != 0) return FALSE;
    if (!Valid(index)) return FALSE;
    // Looked up again after the notification, because rows added or removed by the parent may have
    // moved the items in memory.
    Item& now = m_items[static_cast<std::size_t>(index)];
    if (item->mask & LVIF_PARAM) now.data = item->lParam;
    if (item->mask & LVIF_IMAGE) now.image = item->iImage;
    if (item->mask & LVIF_INDENT) now.indent = item->iIndent;
    Invalidate();
    if (changed) SendListNotify(LVN_ITEMCHANGED, index, 0, 0, 0, changed, now.data);
    (void)it;
  }
  if ((item->mask & LVIF_STATE) && !ChangeItemState(index, item->state, item->stateMask)) return FALSE;
  return TRUE;
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCTSTR text, int image, UINT state, UINT stateMask,
                        LPARAM data) {
  LVITEM item{};
  item.mask = mask;
  item.iItem = index;
  item.iSubItem = subItem;
  item.pszText = const_cast<LPTSTR>(text);
  item.iImage = image;
  item.state = state;
  item.stateMask = stateMask;
  item.lParam = data;
  return SetItem(&item);
}

// A bad index, and a column the row has no text for yet, both give an empty text.
CString CListCtrl::GetItemText(int index, int subItem) const {
  if (!Valid(index) || subItem < 0) return CString();
  const Item& it = m_items[static_cast<std::size_t>(index)];
  return static_cast<std::size_t>(subItem) < it.texts.size() ? it.texts[static_cast<std::size_t>(subItem)] : CString();
}

// Returns the number of characters copied, without the terminator: "Engine" in a buffer of 5 gives
// "Engi" and 4.
int CListCtrl::GetItemText(int index, int subItem, LPTSTR buffer, int maxLength) const {
  if (buffer == nullptr || maxLength <= 0) return 0;
  const CString text = GetItemText(index, subItem);
  const int n = std::min(text.GetLength(), maxLength - 1);
  std::memcpy(buffer, text.GetString(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text) {
  if (!Valid(index) || subItem < 0) return FALSE;
  // Column 0 may be set even when there are no columns; others must exist in the header.
  if (subItem > 0 && subItem >= std::max(GetColumnCount(), 1)) return FALSE;
  // Copied before the parent is notified, so the text still holds if the pointer led into a row
  // that the parent then changes.
  const CString value(text ? text : "");
  if (SendListNotify(LVN_ITEMCHANGING, index, subItem, 0, 0, LVIF_TEXT,
                     m_items[static_cast<std::size_t>(index)].data) != 0)
    return FALSE;
  if (!Valid(index)) return FALSE;
  Item& it = m_items[static_cast<std::size_t>(index)];
  // A row may have fewer texts than there are columns; the gap is filled with empty ones.
  if (it.texts.size() <= static_cast<std::size_t>(subItem)) it.texts.resize(static_cast<std::size_t>(subItem) + 1);
  it.texts[static_cast<std::size_t>(subItem)] = value;
  NotifyPeer(ui::Change::Items);
  Invalidate();
  SendListNotify(LVN_ITEMCHANGED, index, subItem, 0, 0, LVIF_TEXT, it.data);
  return TRUE;
}

// Returns 0 for a bad index, which cannot be told from a stored 0.
DWORD_PTR CListCtrl::GetItemData(int index) const {
  return Valid(index) ? static_cast<DWORD_PTR>(m_items[static_cast<std::size_t>(index)].data) : 0;
}

// Goes through SetItem, so the parent can refuse the new data and hears of the change.
BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return Valid(index) ? (m_items[static_cast<std::size_t>(index)].state & mask) : 0;
}

// The one place where an existing row's state changes in answer to input or a caller. It looks at
// this row alone; clearing other rows for a single selection or focus is up to its callers.
// Returns false when the parent refuses or the row is gone.
bool CListCtrl::ChangeItemState(int index, UINT state, UINT mask) {
  if (!Valid(index)) return false;
  const UINT oldState = m_items[static_cast<std::size_t>(index)].state;
  // Bits outside the mask are kept: 0x1003 with state 0 and mask 0x0002 becomes 0x1001.
  const UINT newState = (oldState & ~mask) | (state & mask);
  // No change counts as success and sends nothing, so loops over all rows notify only for those
  // that really change.
  if (newState == oldState) return true;
  // Taken by value, as the row may be gone or moved by the time it is sent again.
  const LPARAM data = m_items[static_cast<std::size_t>(index)].data;
  if (SendListNotify(LVN_ITEMCHANGING, index, 0, newState, oldState, LVIF_STATE, data) != 0) return false;
  if (!Valid(index)) return false;
  m_items[static_cast<std::size_t>(index)].state = newState;
  NotifyPeer(ui::Change::Selection);
  Invalidate();
  SendListNotify(LVN_ITEMCHANGED, index, 0, newState, oldState, LVIF_STATE, data);
  return true;
}

BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  if (index == -1) {
    // All items, as the list view does for index -1.
    bool ok = true;
    // The change stands before ok in the expression, so the remaining rows are still tried after
    // one refuses.
    for (int i = 0; i < GetItemCount(); ++i) ok = ChangeItemState(i, state, mask) && ok;
    return ok ? TRUE : FALSE;
  }
  if (!Valid(index)) return FALSE;
  // One item selected or focused at a time where the list asks for it.
  if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && SingleSel())
    for (int i = 0; i < GetItemCount(); ++i)
      if (i != index) ChangeItemState(i, 0, LVIS_SELECTED);
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
    for (int i = 0; i < GetItemCount(); ++i)
      if (i != index) ChangeItemState(i, 0, LVIS_FOCUSED);
  // Runs after the other rows were cleared, so the parent hears of the deselected rows before the
  // newly selected one.
  return ChangeItemState(index, state, mask) ? TRUE : FALSE;
}

BOOL CListCtrl::SetItemState(int index, LVITEM* item) {
  return item ? SetItemState(index, item->state, item->stateMask) : FALSE;
}

// Searches from the row after start to the end without wrapping, so -1 covers the whole list.
// LVFI_PARAM takes precedence over the text flags. Texts are compared in column 0 without regard
// to case, and LVFI_PARTIAL matches the beginning: "rep" finds "Report".
int CListCtrl::FindItem(LVFINDINFO* info, int start) const {
  if (info == nullptr) return -1;
  for (int i = start + 1; i < GetItemCount(); ++i) {
    const Item& it = m_items[static_cast<std::size_t>(i)];
    if (info->flags & LVFI_PARAM) {
      if (it.data == info->lParam) return i;
    } else if (info->flags & (LVFI_STRING | LVFI_PARTIAL)) {
      const CString wanted(info->psz ? info->psz : "");
      const CString& text = it.texts.empty() ? CString() : it.texts[0];
      if ((info->flags & LVFI_PARTIAL) ? text.Left(wanted.GetLength()).CompareNoCase(wanted) == 0
                                       : text.CompareNoCase(wanted) == 0)
        return i;
    }
  }
  return -1;
}

// ---- selection ----

UINT CListCtrl::GetSelectedCount() const {
  return static_cast<UINT>(
      std::count_if(m_items.begin(), m_items.end(), [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; }));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  const int first = GetNextItem(-1, LVNI_SELECTED);
  // A position is the row index plus 1, so that row 0 differs from the null that ends the walk.
  return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(first) + 1);
}

// Returns the row held in position and moves position to the next selected one. With rows 0 and 3
// selected, the position starts as 1; the first call returns 0 and leaves 4, the second returns 3
// and leaves null.
int CListCtrl::GetNextSelectedItem(POSITION& position) const {
  const int index = static_cast<int>(reinterpret_cast<std::uintptr_t>(position)) - 1;
  const int next = GetNextItem(index, LVNI_SELECTED);
  position = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next) + 1);
  return index;
}

// Starts after start, so -1 includes the first row. A row must meet all the given flags; without
// either flag the next row is returned.
int CListCtrl::GetNextItem(int start, UINT flags) const {
  for (int i = std::max(start + 1, 0); i < GetItemCount(); ++i) {
    const UINT s = m_items[static_cast<std::size_t>(i)].state;
    if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

// Sets the anchor from which Shift extends a selection; an index that is not valid clears it.
int CListCtrl::SetSelectionMark(int index) {
  const int old = m_selectionMark;
  m_selectionMark = Valid(index) ? index : -1;
  return old;
}

// 0x2000 gives 2 - 1 = 1, so checked. An item without a state image, like a bad index, counts as
// unchecked.
BOOL CListCtrl::GetCheck(int index) const {
  // The check-box image index is 2 when checked.
  return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1 ? TRUE : FALSE;
}

// A check is part of the item state, so the parent can refuse it, and index -1 sets all rows.
BOOL CListCtrl::SetCheck(int index, BOOL check) {
  return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? kListChecked : kListUnchecked), LVIS_STATEIMAGEMASK);
}

// ---- sorting ----

void CListCtrl::ApplySort(const std::vector<std::size_t>& order) {
  // order[k] is the old index of the row that goes to place k, and each old index must occur once,
  // because the rows are moved out. The anchor follows its row: with the order 2, 0, 1 a mark on 0
  // becomes 1.
  std::vector<Item> sorted;
  sorted.reserve(order.size());
  int mark = -1;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (static_cast<int>(order[k]) == m_selectionMark) mark = static_cast<int>(k);
    sorted.push_back(std::move(m_items[order[k]]));
  }
  m_items = std::move(sorted);
  m_selectionMark = mark;
  NotifyPeer(ui::Change::Items);
  Invalidate();
}

// Hands the rows' data values to compare, not their indexes.
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  if (compare == nullptr || (GetStyle() & LVS_OWNERDATA)) return FALSE;
  std::vector<std::size_t> order(m_items.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indexes and leaves the rows in place until ApplySort. Being stable, it keeps rows that
  // compare as equal in their present order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return compare(m_items[a].data, m_items[b].data, static_cast<LPARAM>(data)) < 0;
  });
  ApplySort(order);
  return TRUE;
}

// Here compare receives row indexes. They stay valid during the sort because no row moves before
// ApplySort, so the callback can read the rows' texts by them.
BOOL CListCtrl::SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data) {
  if (compare == nullptr || (GetStyle() & LVS_OWNERDATA)) return FALSE;
  std::vector<std::size_t> order(m_items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return compare(static_cast<LPARAM>(a), static_cast<LPARAM>(b), static_cast<LPARAM>(data)) < 0;
  });
  ApplySort(order);
  return TRUE;
}

// ---- geometry ----

int CListCtrl::HeaderHeight() const {
  // A hidden header takes no room, so the rows then start at the top of the client area.
  return (m_header.m_hWnd && (GetStyle() & LVS_NOCOLUMNHEADER) == 0) ? CHeaderCtrl::kHeight : 0;
}

// Uses the peer's height where it has one, so that hit tests and rectangles fit the rows on
// screen. Only a positive height is accepted, as callers divide by the result.
int CListCtrl::GetRowHeight() const {
  const ui::Peer* peer = GetPeer();
  const int shown = peer != nullptr ? peer->RowHeight() : -1;
  return shown > 0 ? shown : kRowHeight;
}

// Counts whole rows only: a client height of 200 less a header of 20 holds 10 rows of 17.
int CListCtrl::GetCountPerPage() const {
  CRect r;
  GetClientRect(&r);
  return std::max((r.Height() - HeaderHeight()) / GetRowHeight(), 0);
}

BOOL CListCtrl::EnsureVisible(int index, BOOL partialOK) {
  if (!Valid(index)) return FALSE;
  // At least one row, so that a list too low for a whole row still scrolls to the one asked for.
  const int page = std::max(GetCountPerPage(), 1);
  (void)partialOK;
  // Scrolls no further than needed: with the top at 0 and 10 rows a page, row 14 moves the top to
  // 5 and becomes the last whole row.
  if (index < m_top) m_top = index;
  else if (index >= m_top + page) m_top = index - page + 1;
  Invalidate();
  return TRUE;
}

// Turns pixels into whole rows: 40 pixels at 17 a row move by 2. The horizontal part is not used.
BOOL CListCtrl::Scroll(CSize size) {
  const int rows = size.cy / GetRowHeight();
  m_top = std::clamp(m_top + rows, 0, std::max(GetItemCount() - 1, 0));
  Invalidate();
  return TRUE;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
  if (!Valid(index) || rect == nullptr) return FALSE;
  int width = 0;
  for (int c = 0; c < GetColumnCount(); ++c) width += GetColumnWidth(c);
  // Without columns the row is as wide as the client area.
  if (GetColumnCount() == 0) {
    CRect client;
    GetClientRect(&client);
    width = client.Width();
  }
  const int height = GetRowHeight();
  // With a header of 20, rows of 17 and the top at 5, row 7 starts at 54. Rows scrolled out of
  // view get a rectangle as well, above or below the visible part.
  const int top = HeaderHeight() + (index - m_top) * height;
  CRect r(0, top, width, top + height);
  const int box = (m_exStyle & LVS_EX_CHECKBOXES) ? kListCheckBoxWidth : 0;
  // The icon part is the check box strip, and has no width when check boxes are off.
  if (code == LVIR_ICON) r.right = r.left + box;
  if (code == LVIR_LABEL) {
    r.left += box;
    r.right = GetColumnCount() > 0 ? GetColumnWidth(0) : r.right;
  }
  *rect = r;
  return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const {
  if (!Valid(index) || subItem < 0 || subItem >= std::max(GetColumnCount(), 1)) return FALSE;
  CRect row;
  GetItemRect(index, &row, LVIR_BOUNDS);
  // For column 0 the icon and label codes are answered by GetItemRect, while LVIR_BOUNDS goes on
  // to give just the cell and not the whole row.
  if (subItem == 0 && code != static_cast<int>(LVIR_BOUNDS)) return GetItemRect(index, &rect, static_cast<UINT>(code));
  int x = 0;
  for (int c = 0; c < subItem; ++c) x += GetColumnWidth(c);
  rect = CRect(x, row.top, x + GetColumnWidth(subItem), row.bottom);
  return TRUE;
}

// Finds the row and the column under a point. The result is first set to a miss, so each early
// return leaves a complete answer; a point in the header, below the last row or right of the last
// column misses.
int CListCtrl::SubItemHitTest(LPLVHITTESTINFO info) const {
  if (info == nullptr) return -1;
  info->iItem = -1;
  info->iSubItem = 0;
  info->flags = LVHT_NOWHERE;
  const CPoint p(info->pt);
  if (p.y < HeaderHeight()) return -1;
  // The reverse of GetItemRect: with a header of 20, rows of 17 and the top at 5, y 54 gives row
  // 7.
  const int row = m_top + (p.y - HeaderHeight()) / GetRowHeight();
  if (!Valid(row)) return -1;
  int x = 0;
  for (int c = 0; c < std::max(GetColumnCount(), 1); ++c) {
    // Without columns one very wide cell stands in, so a point anywhere along the row hits it.
    const int w = GetColumnCount() > 0 ? GetColumnWidth(c) : 1 << 20;
    if (p.x >= x && p.x < x + w) {
      info->iItem = row;
      info->iSubItem = c;
      const int box = (m_exStyle & LVS_EX_CHECKBOXES) ? kListCheckBoxWidth : 0;
      info->flags = (c == 0 && p.x < box) ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
      return row;
    }
    x += w;
  }
  return -1;
}

// Answers for the row only: the subitem is reset to 0 whichever column was hit.
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  if (info == nullptr) return -1;
  const int row = SubItemHitTest(info);
  info->iSubItem = 0;
  return row;
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
  LVHITTESTINFO info{};
  info.pt = point;
  const int row = HitTest(&info);
  if (flags) *flags = info.flags;
  return row;
}

// The range is not used; the whole list is repainted.
BOOL CListCtrl::RedrawItems(int, int) {
  Invalidate();
  return TRUE;
}

BOOL CListCtrl::Update(int) {
  Invalidate();
  return TRUE;
}

// ---- input ----

void CListCtrl::ClickAt(UINT flags, CPoint point, bool doubleClick) {
  // Kept to find out after a notification whether the parent has destroyed the list: FromHandle
  // then no longer gives this object, and its members must not be touched.
  const HWND self = m_hWnd;
  SetFocus();
  LVHITTESTINFO info{};
  info.pt = point;
  const int row = SubItemHitTest(&info);
  if (row >= 0 && (info.flags & LVHT_ONITEMSTATEICON) && (m_exStyle & LVS_EX_CHECKBOXES)) {
    // A click on the box changes the check alone; selection and focus stay where they are.
    SetCheck(row, !GetCheck(row));
  } else if (row >= 0) {
    const bool ctrl = (flags & MK_CONTROL) != 0, shift = (flags & MK_SHIFT) != 0;
    if (!SingleSel() && shift && Valid(m_selectionMark)) {
      // The rows between the anchor and the click become the whole selection, in either direction:
      // anchor 5 and a click on 2 select rows 2 to 5. The anchor is not moved.
      const int a = std::min(m_selectionMark, row), b = std::max(m_selectionMark, row);
      for (int i = 0; i < GetItemCount(); ++i) ChangeItemState(i, (i >= a && i <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    } else if (!SingleSel() && ctrl) {
      // Ctrl flips the clicked row, leaves the others as they are and makes it the new anchor.
      ChangeItemState(row, GetItemState(row, LVIS_SELECTED) ^ LVIS_SELECTED, LVIS_SELECTED);
      m_selectionMark = row;
    } else {
      SelectOnly(row);
    }
    if (FromHandle(self) == this) SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  } else if (!(flags & (MK_CONTROL | MK_SHIFT))) {
    // A click beside the rows clears the selection, unless Ctrl or Shift is held.
    for (int i = 0; i < GetItemCount(); ++i) ChangeItemState(i, 0, LVIS_SELECTED);
  }
  if (FromHandle(self) != this) return;
  // The click is reported after the selection has changed, so the parent reads the new state. A
  // click on no row is reported too, with item -1.
  NMITEMACTIVATE nm{};
  nm.iItem = row;
  nm.iSubItem = info.iSubItem;
  nm.ptAction = point;
  nm.uKeyFlags = flags;
  NotifyParent(nm.hdr, doubleClick ? NM_DBLCLK : NM_CLICK);
  // A double-click on a row also activates it, provided that the list survived the first
  // notification.
  if (doubleClick && row >= 0 && FromHandle(self) == this) {
    NMITEMACTIVATE act = nm;
    NotifyParent(act.hdr, LVN_ITEMACTIVATE);
  }
}

// Clears the others first, then selects the row and makes it the anchor. The focus is left to the
// caller.
void CListCtrl::SelectOnly(int row) {
  for (int i = 0; i < GetItemCount(); ++i)
    if (i != row) ChangeItemState(i, 0, LVIS_SELECTED);
  ChangeItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  m_selectionMark = row;
}

void CListCtrl::HoverAt(CPoint point) {
  LVHITTESTINFO info{};
  info.pt = point;
  const int row = SubItemHitTest(&info);
  // A row already selected and focused is left alone, so resting on it again sends nothing.
  if (row < 0 || GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED) == (LVIS_SELECTED | LVIS_FOCUSED)) return;
  const HWND self = m_hWnd;
  SelectOnly(row);
  if (FromHandle(self) == this) SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
}

void CListCtrl::KeyDown(UINT key) {
  const HWND self = m_hWnd;
  NMLVKEYDOWN nm{};
  nm.wVKey = static_cast<WORD>(key);
  // The parent sees the key before the list acts on it, and the list may be gone afterwards.
  NotifyParent(nm.hdr, LVN_KEYDOWN);
  if (FromHandle(self) != this || GetItemCount() == 0) return;
  int focus = GetNextItem(-1, LVNI_FOCUSED);
  if (key == VK_SPACE && (m_exStyle & LVS_EX_CHECKBOXES)) {
    // Without a current row (a list reached by Tab before any row was), the
    // first row is the one: the list on the screen shows it current, and a
    // Space that acted on no row made the list seem to take no keys.
    if (focus < 0) {
      SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
      if (FromHandle(self) != this || !Valid(0)) return;
      focus = 0;
    }
    SetCheck(focus, !GetCheck(focus));
    return;
  }
  int target = -1;
  // Without a focused row, focus is -1: Down then gives row 0, and so does Up. At either end the
  // target stays on the last or first row.
  if (key == VK_DOWN) target = std::min(focus + 1, GetItemCount() - 1);
  else if (key == VK_UP) target = std::max(focus - 1, 0);
  else if (key == VK_HOME) target = 0;
  else if (key == VK_END) target = GetItemCount() - 1;
  // Keys other than these have no effect on the list.
  if (target < 0) return;
  // Shift widens the selection from its anchor (the row last chosen without
  // Shift) to the row the key reaches, as a Shift+click does; the anchor
  // stays, so that the next Shift+arrow widens or narrows the same block.
  if (!SingleSel() && GetKeyState(VK_SHIFT) < 0 && Valid(m_selectionMark)) {
    const int a = std::min(m_selectionMark, target), b = std::max(m_selectionMark, target);
    for (int i = 0; i < GetItemCount(); ++i) ChangeItemState(i, (i >= a && i <= b) ? LVIS_SELECTED : 0, LVIS_SELECTED);
    if (FromHandle(self) != this) return;
    SetItemState(target, LVIS_FOCUSED, LVIS_FOCUSED);
    EnsureVisible(target, FALSE);
    return;
  }
  for (int i = 0; i < GetItemCount(); ++i)
    if (i != target) ChangeItemState(i, 0, LVIS_SELECTED);
  SetItemState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // A move without Shift sets a new anchor for the next Shift selection.
  m_selectionMark = target;
  EnsureVisible(target, FALSE);
}

LRESULT CListCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
      // The cast to short keeps the sign of each half: 0xFFFB is -5, not 65531.
      ClickAt(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), false);
      return 0;
    case WM_LBUTTONDBLCLK:
      ClickAt(static_cast<UINT>(wParam), CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))), true);
      return 0;
    case WM_KEYDOWN: KeyDown(static_cast<UINT>(wParam)); return 0;
    case WM_MOUSEMOVE:
      // Each move asks for one hover message: the row is taken once the
      // mouse rests on it, not while it passes over rows.
      if (m_exStyle & LVS_EX_TRACKSELECT) {
        TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), TME_HOVER, m_hWnd, HOVER_DEFAULT};
        TrackMouseEvent(&request);
      }
      return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_MOUSEHOVER:
      if (m_exStyle & LVS_EX_TRACKSELECT)
        HoverAt(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_SIZE:
      // The header always spans the list's new width.
      if (m_header.m_hWnd) m_header.MoveWindow(0, 0, LOWORD(lParam), CHeaderCtrl::kHeight);
      return 0;
    case WM_NOTIFY: {
      // The header's click becomes the list's column click.
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr && hdr->hwndFrom == m_header.m_hWnd && hdr->code == HDN_ITEMCLICK) {
        const auto* nm = reinterpret_cast<const NMHEADER*>(lParam);
        SendListNotify(LVN_COLUMNCLICK, -1, nm->iItem, 0, 0, 0, 0);
      }
      // The header's other notifications are answered with 0, which lets a width change go ahead.
      return 0;
    }
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CListCtrl::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, m_bkColor);
  const bool enabled = IsWindowEnabled() != FALSE;
  // One row more than fits whole, so that the partly visible one at the bottom is drawn as well.
  const int page = GetCountPerPage() + 1;
  const HWND self = m_hWnd;
  // The parent (or the list, through reflection) may colour or draw items.
  NMLVCUSTOMDRAW custom{};
  custom.nmcd.dwDrawStage = CDDS_PREPAINT;
  custom.nmcd.hdc = dc.GetSafeHdc();
  custom.nmcd.rc = client;
  const LRESULT wanted = NotifyParent(custom.nmcd.hdr, NM_CUSTOMDRAW);
  // The background is already filled at this point, so a parent that skips the default drawing
  // starts from a cleared list.
  if (FromHandle(self) != this || (wanted & CDRF_SKIPDEFAULT)) return;
  for (int i = m_top; i < GetItemCount() && i < m_top + page; ++i) {
    CRect row;
    GetItemRect(i, &row, LVIR_BOUNDS);
    // The selection shows only while the list has the focus, unless LVS_SHOWSELALWAYS is set.
    const bool selected = (m_items[static_cast<std::size_t>(i)].state & LVIS_SELECTED) != 0 &&
                          (GetFocus() == this || (GetStyle() & LVS_SHOWSELALWAYS));
    COLORREF text = selected && enabled ? RGB(255, 255, 255) : (enabled ? m_textColor : RGB(109, 109, 109));
    COLORREF back = selected ? (enabled ? RGB(0, 120, 215) : RGB(204, 204, 204)) : m_textBkColor;
    // Rows are announced one by one only to a parent that asked for it in its first answer.
    if (wanted & CDRF_NOTIFYITEMDRAW) {
      NMLVCUSTOMDRAW item{};
      item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      item.nmcd.hdc = dc.GetSafeHdc();
      item.nmcd.rc = row;
      item.nmcd.dwItemSpec = static_cast<DWORD_PTR>(i);
      item.nmcd.uItemState = m_items[static_cast<std::size_t>(i)].state;
      item.nmcd.lItemlParam = m_items[static_cast<std::size_t>(i)].data;
      // Starts with the default colours; what the parent leaves in these two fields is used below.
      item.clrText = text;
      item.clrTextBk = back;
      const LRESULT answer = NotifyParent(item.nmcd.hdr, NM_CUSTOMDRAW);
      if (FromHandle(self) != this || !Valid(i)) return;
      if (answer & CDRF_SKIPDEFAULT) continue;
      text = item.clrText;
      back = item.clrTextBk;
    }
    // Taken only now, because the notification above may have changed the items.
    const Item& it = m_items[static_cast<std::size_t>(i)];
    // The list's own colour is already there from the first fill.
    if (back != m_bkColor) dc.FillSolidRect(&row, back);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(text);
    int x = 0;
    for (int c = 0; c < std::max(GetColumnCount(), 1); ++c) {
      const int w = GetColumnCount() > 0 ? GetColumnWidth(c) : client.Width();
      // Four pixels stay free on each side: a column at 100 with a width of 80 has its text
      // between 104 and 176. The check box and the image then push the left edge further in.
      CRect cell(x + 4, row.top, x + w - 4, row.bottom);
      if (c == 0 && (m_exStyle & LVS_EX_CHECKBOXES)) {
        CRect box(x + 2, row.top + 2, x + 15, row.top + 15);
        dc.FillSolidRect(&box, RGB(255, 255, 255));
        dc.Draw3dRect(&box, RGB(118, 118, 118), RGB(118, 118, 118));
        if (GetCheck(i)) {
          CRect mark(box);
          mark.DeflateRect(3, 3);
          dc.FillSolidRect(&mark, RGB(0, 0, 0));
        }
        cell.left += kListCheckBoxWidth;
      }
      if (c == 0 && m_images[LVSIL_SMALL] != nullptr) {
        const CSize image = m_images[LVSIL_SMALL]->GetImageSize();
        // Centred in the row: an image 16 high in a row of 20 starts 2 pixels down. An index
        // without an image draws nothing, but its room is still kept, so the texts line up.
        m_images[LVSIL_SMALL]->Draw(&dc, it.image, CPoint(cell.left - 2, row.top + (row.Height() - image.cy) / 2), 0);
        cell.left += image.cx + 2;
      }
      const int fmt = GetColumnCount() > 0 ? m_header.Items()[static_cast<std::size_t>(c)].fmt : 0;
      const UINT align = (fmt & LVCFMT_CENTER) ? DT_CENTER : (fmt & LVCFMT_RIGHT) ? DT_RIGHT : DT_LEFT;
      if (static_cast<std::size_t>(c) < it.texts.size())
        dc.DrawText(it.texts[static_cast<std::size_t>(c)], &cell,
                    align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      x += w;
    }
    // Drawn last, over the bottom pixel line of the row, so that no fill covers it.
    if ((m_exStyle & LVS_EX_GRIDLINES)) dc.FillSolidRect(row.left, row.bottom - 1, row.Width(), 1, RGB(240, 240, 240));
  }
}
