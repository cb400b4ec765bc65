/*
 * Keeps one heap record per tree item, reached through the item's data parameter, and draws the
 * rows from those records as columns. The platform's own item text stays empty: the insert methods
 * build a record, hand it to one shared insertion step, and painting, sorting and searching read
 * it back. A record is freed when its item leaves the control or the window is destroyed, and the
 * parameter is zeroed wherever the record goes before its item. The header control holds column
 * widths and alignments, with their sum cached for painting. Changes to the rows are reported to
 * the owning tree-list control so that it can adjust its scroll bars.
 */
#include "winframework/controls/tree/OvTreeCtrlEx.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"
#include "winframework/controls/tree/OvTreeListCtrl.h"

// ---- the record ----

std::vector<std::string> TreeListItemData::Split(const std::string& joined) {
  // Starts with one empty field, so the result has at least one element even for an empty text;
  // SetText relies on that when it takes the first piece.
  std::vector<std::string> fields(1);
  const auto* bytes = reinterpret_cast<const unsigned char*>(joined.data());
  const std::size_t n = joined.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = bytes[i];
    // A UTF-8 character: its lead byte and the continuation bytes it asks
    // for stay together, whatever they are.
    std::size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    // A lead byte whose continuation bytes are missing or cut off by the end of the text is taken
    // as a single byte. Without that check the append below could swallow a separator that follows
    // a broken character.
    if (length > 1) {
      bool whole = i + length <= n;
      for (std::size_t k = 1; whole && k < length; ++k) whole = (bytes[i + k] & 0xC0) == 0x80;
      if (!whole) length = 1;
    }
    // Byte 0xB6 separates fields when it stands alone, not inside a character: 0xC3 0xB6 is one
    // letter and stays in its field, while "A", 0xB6, "B" gives two fields. Two separators in a
    // row give an empty field between them, and one at the end gives an empty last field.
    if (length == 1 && c == 0xB6) {
      fields.emplace_back();
      ++i;
      continue;
    }
    fields.back().append(joined, i, length);
    i += length;
  }
  return fields;
}

// Separators go between fields and not after the last, so the fields "a", "" and "b" are joined
// with two separators in a row and keep the empty one in the middle.
std::string TreeListItemData::Joined() const {
  std::string out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += kSeparator;
    out += texts[i];
  }
  return out;
}

// A record may hold fewer texts than the control has columns; a column outside the stored range
// reads as empty, which lets painting ask for each column without checking.
CString TreeListItemData::GetText(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= texts.size()) return CString();
  return CString(texts[static_cast<std::size_t>(column)]);
}

// Missing columns up to this one are filled with empty texts first. A text holding separators
// spreads over several columns: the first piece replaces this column and the others are inserted
// behind it, moving later texts to the right. With texts "a" and "b", setting column 0 to "x",
// 0xB6, "y" leaves "x", "y", "b". Null counts as an empty text.
void TreeListItemData::SetText(int column, const char* text) {
  if (column < 0) return;
  const auto n = static_cast<std::size_t>(column);
  if (texts.size() <= n) texts.resize(n + 1);
  std::vector<std::string> pieces = Split(text != nullptr ? text : "");
  texts[n] = pieces[0];
  texts.insert(texts.begin() + static_cast<std::ptrdiff_t>(n) + 1, pieces.begin() + 1, pieces.end());
}

// ---- the tree ----

BEGIN_MESSAGE_MAP(OvTreeCtrlEx, OvTreeCtrl)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

OvTreeCtrlEx::OvTreeCtrlEx() = default;

OvTreeCtrlEx::~OvTreeCtrlEx() { FreeAllRecords(); }

// Null when the parent is missing or of another class, so the tree also works outside a tree-list
// control; callers test the result.
OvTreeListCtrl* OvTreeCtrlEx::Owner() const { return dynamic_cast<OvTreeListCtrl*>(GetParent()); }

void OvTreeCtrlEx::ResetParentLayout() {
  if (OvTreeListCtrl* owner = Owner()) owner->ResetScrollBar();
}

// Goes to the platform's GetItemData by name, because this class's own version returns the user's
// number from inside the record. Null and TVI_ROOT give null, so callers can pass the parent of a
// top-level item unchecked.
TreeListItemData* OvTreeCtrlEx::GetRecord(HTREEITEM item) const {
  if (item == nullptr || item == TVI_ROOT) return nullptr;
  return reinterpret_cast<TreeListItemData*>(CTreeCtrl::GetItemData(item));
}

// The items stay in the tree, so their parameter is zeroed along with the delete. OnItemGone then
// receives 0 when they are removed later, and deleting a null pointer does nothing. Needs a live
// window to walk the items.
void OvTreeCtrlEx::FreeAllRecords() {
  if (m_hWnd == nullptr) return;
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item)) {
    delete GetRecord(item);
    CTreeCtrl::SetItemData(item, 0);
  }
}

// The data is the item's record pointer, or 0 if the record was already freed. The base class
// releases what it keeps for the item first.
void OvTreeCtrlEx::OnItemGone(HTREEITEM item, LPARAM data) {
  OvTreeCtrl::OnItemGone(item, data);
  delete reinterpret_cast<TreeListItemData*>(data);
}

// Frees the record but leaves the item; the zeroed parameter keeps OnItemGone from freeing the
// same record again.
void OvTreeCtrlEx::DeleteItemData(HTREEITEM item) {
  delete GetRecord(item);
  CTreeCtrl::SetItemData(item, 0);
}

void OvTreeCtrlEx::OnItemCopied(HTREEITEM, HTREEITEM copy) {
  // The copy gets a record of its own: two items never share one.
  if (TreeListItemData* record = GetRecord(copy)) CTreeCtrl::SetItemData(copy, reinterpret_cast<DWORD_PTR>(new TreeListItemData(*record)));
}

// ---- columns ----

int OvTreeCtrlEx::InsertColumn(int position, const char* text, int align, int width, int) {
  if (m_header.m_hWnd == nullptr) return -1;
  HDITEM hd{};
  hd.mask = HDI_TEXT | HDI_FORMAT;
  hd.pszText = const_cast<char*>(text != nullptr ? text : "");
  // Alignment codes are 0 for left, 1 for right and 2 for centre, the same values GetColumnAlign
  // returns and DrawItemText takes.
  hd.fmt = HDF_OWNERDRAW | (align == 1 ? HDF_RIGHT : align == 2 ? HDF_CENTER : HDF_LEFT);
  // A width of -1 leaves the width out of the mask, so the header control is given none.
  if (width != -1) {
    hd.mask |= HDI_WIDTH;
    hd.cxy = width;
  }
  const int index = m_header.InsertItem(position, &hd);
  // Counted before the widths are summed, because RecalcColumnsWidth runs up to this count; a
  // failed insertion leaves it alone.
  if (index >= 0) ++m_columnCount;
  RecalcColumnsWidth();
  if (m_hWnd) UpdateWindow();
  return index;
}

void OvTreeCtrlEx::ClearColumns() {
  while (m_header.m_hWnd && m_header.GetItemCount() > 0) m_header.DeleteItem(0);
  m_columnCount = 0;
  RecalcColumnsWidth();
}

void OvTreeCtrlEx::SetColumnWidth(int column, int width) {
  if (m_header.m_hWnd == nullptr) return;
  HDITEM hd{};
  hd.mask = HDI_WIDTH;
  hd.cxy = width;
  m_header.SetItem(column, &hd);
  RecalcColumnsWidth();
  if (m_hWnd) UpdateWindow();
}

// Returns 0 without a header or for a column out of range, so sums over the columns need no check
// of their own.
int OvTreeCtrlEx::GetColumnWidth(int column) const {
  if (m_header.m_hWnd == nullptr || column < 0 || column >= m_header.GetItemCount()) return 0;
  HDITEM hd{};
  hd.mask = HDI_WIDTH;
  return m_header.GetItem(column, &hd) ? hd.cxy : 0;
}

int OvTreeCtrlEx::GetColumnAlign(int column) const {
  if (m_header.m_hWnd == nullptr || column < 0 || column >= m_header.GetItemCount()) return 0;
  HDITEM hd{};
  hd.mask = HDI_FORMAT;
  if (!m_header.GetItem(column, &hd)) return 0;
  return (hd.fmt & HDF_CENTER) ? 2 : (hd.fmt & HDF_RIGHT) ? 1 : 0;
}

// The cached sum is the right edge to which PaintRows fills a row: widths of 120, 80 and 50 give
// 250. Code that changes a column has to call this afterwards, or the rows are filled to the old
// edge.
void OvTreeCtrlEx::RecalcColumnsWidth() {
  int total = 0;
  for (int i = 0; i < m_columnCount; ++i) total += GetColumnWidth(i);
  m_columnsWidth = total;
}

// ---- items ----

void OvTreeCtrlEx::MarkParent(HTREEITEM parent) {
  // This flag is what CompareFunc looks at to put parents first, since it sees records and not
  // items. A top-level insertion has no parent record and changes nothing.
  if (TreeListItemData* record = GetRecord(parent)) record->hasChildren = 1;
}

// Takes ownership of the record: if the platform refuses the item, the record is deleted here and
// the caller must not touch it again. Mask bits for images and state set by the caller are kept,
// as text and parameter are added to them. The text colour is reset to the system's, so callers
// that want another colour must set it after this returns.
HTREEITEM OvTreeCtrlEx::InsertWithRecord(TVINSERTSTRUCT& insert, TreeListItemData* record) {
  record->textColour = GetSysColor(COLOR_WINDOWTEXT);
  insert.item.mask |= TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = const_cast<char*>("");
  insert.item.lParam = reinterpret_cast<LPARAM>(record);
  HTREEITEM item = CTreeCtrl::InsertItem(&insert);
  if (item == nullptr) {
    delete record;
    return nullptr;
  }
  MarkParent(insert.hParent);
  ResetParentLayout();
  return item;
}

HTREEITEM OvTreeCtrlEx::InsertItem(const char* text, HTREEITEM parent, HTREEITEM insertAfter) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = insertAfter;
  auto* record = new TreeListItemData;
  record->SetText(0, text);
  return InsertWithRecord(insert, record);
}

HTREEITEM OvTreeCtrlEx::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent,
                                   HTREEITEM insertAfter) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = insertAfter;
  insert.item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  auto* record = new TreeListItemData;
  record->SetText(0, text);
  return InsertWithRecord(insert, record);
}

HTREEITEM OvTreeCtrlEx::InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                                   UINT stateMask, LPARAM data, HTREEITEM parent, HTREEITEM insertAfter) {
  TVINSERTSTRUCT insert{};
  insert.hParent = parent;
  insert.hInsertAfter = insertAfter;
  // Text and parameter bits are taken out because both belong to InsertWithRecord; the caller's
  // data goes into the record instead of the item's parameter.
  insert.item.mask = mask & ~(TVIF_TEXT | TVIF_PARAM);
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  auto* record = new TreeListItemData;
  record->SetText(0, text);
  record->userData = static_cast<DWORD>(data);
  return InsertWithRecord(insert, record);
}

HTREEITEM OvTreeCtrlEx::InsertItem(int position, const char* text, HTREEITEM parent) {
  HTREEITEM after = TVI_LAST;
  // The new item goes behind top-level row number position: with 2 and four rows it becomes row 3.
  // Zero, a negative number or a row past the end appends it.
  if (position > 0) {
    after = GetTreeItem(position);
    if (after == nullptr) after = TVI_LAST;
  }
  return InsertItem(text, parent, after);
}

CString OvTreeCtrlEx::GetItemText(HTREEITEM item, int column) const {
  const TreeListItemData* record = GetRecord(item);
  return record ? record->GetText(column) : CString();
}

CString OvTreeCtrlEx::GetItemText(int row, int column) const { return GetItemText(GetTreeItem(row), column); }

BOOL OvTreeCtrlEx::SetItemText(HTREEITEM item, int column, const char* text) {
  TreeListItemData* record = GetRecord(item);
  if (record == nullptr) return FALSE;
  record->SetText(column, text);
  // Setting the data parameter again has the platform repaint the item.
  if (!CTreeCtrl::SetItemData(item, reinterpret_cast<DWORD_PTR>(record))) return FALSE;
  Invalidate();
  return TRUE;
}

// Stores the number inside the record. The platform's data parameter holds the record pointer, so
// writing a number there directly would lose the record.
BOOL OvTreeCtrlEx::SetItemData(HTREEITEM item, DWORD data) {
  TreeListItemData* record = GetRecord(item);
  if (record == nullptr) return FALSE;
  record->userData = data;
  return TRUE;
}

// A result of 0 can mean a stored 0 or an item without a record.
DWORD OvTreeCtrlEx::GetItemData(HTREEITEM item) const {
  const TreeListItemData* record = GetRecord(item);
  return record ? record->userData : 0;
}

BOOL OvTreeCtrlEx::SetItemColor(HTREEITEM item, COLORREF colour, bool redraw) {
  TreeListItemData* record = GetRecord(item);
  if (record == nullptr) return FALSE;
  record->textColour = colour;
  if (redraw) Invalidate();
  return TRUE;
}

BOOL OvTreeCtrlEx::SetItemBold(HTREEITEM item, bool bold, bool redraw) {
  TreeListItemData* record = GetRecord(item);
  if (record == nullptr) return FALSE;
  record->bold = bold;
  if (redraw) Invalidate();
  return TRUE;
}

bool OvTreeCtrlEx::IsBold(HTREEITEM item) const {
  const TreeListItemData* record = GetRecord(item);
  return record && record->bold;
}

// PaintRows hands the flag on to the children it draws, which start at their parent's label. The
// branch is unfolded here, so the owner is told about the changed number of rows.
BOOL OvTreeCtrlEx::SetItemGroup(HTREEITEM item, bool group, bool redraw) {
  TreeListItemData* record = GetRecord(item);
  if (record == nullptr) return FALSE;
  record->group = group;
  CTreeCtrl::Expand(item, TVE_EXPAND);
  ResetParentLayout();
  if (redraw) Invalidate();
  return TRUE;
}

bool OvTreeCtrlEx::IsGroup(HTREEITEM item) const {
  const TreeListItemData* record = GetRecord(item);
  return record && record->group;
}

BOOL OvTreeCtrlEx::SetItemPriority(HTREEITEM item, int priority) {
  TreeListItemData* record = GetRecord(item);
  if (record == nullptr) return FALSE;
  record->priority = priority;
  return TRUE;
}

// Gives -1 for an item without a record. In a sort a higher priority comes first.
int OvTreeCtrlEx::GetItemPriority(HTREEITEM item) const {
  const TreeListItemData* record = GetRecord(item);
  return record ? record->priority : -1;
}

// The owner is told after the platform has folded or unfolded, when the new number of rows is
// known.
BOOL OvTreeCtrlEx::Expand(HTREEITEM item, UINT code) {
  const BOOL done = CTreeCtrl::Expand(item, code);
  ResetParentLayout();
  return done;
}

// ---- rows by position ----

HTREEITEM OvTreeCtrlEx::GetTreeItem(int row) const {
  // Rows count top-level items, not their children, from 0. The siblings are walked one by one, so
  // the cost grows with the row number; a negative row or one past the end gives null.
  if (row < 0) return nullptr;
  HTREEITEM item = GetRootItem();
  for (; item != nullptr && row > 0; --row) item = GetNextSiblingItem(item);
  return item;
}

// An item that is not at top level gives the number of top-level rows, not -1: with three rows a
// child item returns 3, for which GetTreeItem returns null.
int OvTreeCtrlEx::GetListItem(HTREEITEM item) const {
  int row = 0;
  for (HTREEITEM r = GetRootItem(); r != nullptr; r = GetNextSiblingItem(r), ++row)
    if (r == item) return row;
  return row;
}

// Looks at the start item and the siblings after it, without going into their children; a null
// start begins at the first top-level item. A data value of 0 means the user's number is not
// compared, so it cannot be used to look for a stored 0.
HTREEITEM OvTreeCtrlEx::FindParentItem(const CString& text, int column, HTREEITEM start, long data) const {
  for (HTREEITEM item = start ? start : GetRootItem(); item != nullptr; item = GetNextSiblingItem(item)) {
    const TreeListItemData* record = GetRecord(item);
    if (record == nullptr) continue;
    if (record->GetText(column) == text && (data == 0 || static_cast<long>(record->userData) == data)) return item;
  }
  return nullptr;
}

// ---- copying, moving, deleting ----

HTREEITEM OvTreeCtrlEx::CopyItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter) {
  TreeListItemData* record = GetRecord(item);
  // An item with children is refused, because this copies a single item and would leave its branch
  // behind.
  if (record == nullptr || CTreeCtrl::ItemHasChildren(item)) return nullptr;
  TVINSERTSTRUCT insert{};
  insert.hParent = newParent ? newParent : TVI_ROOT;
  insert.hInsertAfter = insertAfter;
  insert.item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
  GetItemImage(item, insert.item.iImage, insert.item.iSelectedImage);
  // The mask of 0xFFFF takes in bits 12 to 15, the state image, so the check box mark travels with
  // the copy.
  insert.item.state = GetItemState(item, 0xFFFF);
  insert.item.stateMask = 0xFFFF;
  auto* copy = new TreeListItemData(*record);
  // Saved because InsertWithRecord resets the colour. It is put back only on success, since after
  // a failed insertion the copy has been deleted.
  const COLORREF colour = copy->textColour;
  HTREEITEM made = InsertWithRecord(insert, copy);
  if (made != nullptr) copy->textColour = colour;
  return made;
}

// Moves by inserting a new item, so the caller must go on with the returned handle; the old one is
// no longer valid. The item cannot be its own new parent or neighbour, as its handle is gone by
// the time of the insertion.
HTREEITEM OvTreeCtrlEx::MoveItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter) {
  TreeListItemData* record = GetRecord(item);
  if (record == nullptr || CTreeCtrl::ItemHasChildren(item) || item == newParent || item == insertAfter) return nullptr;
  TVINSERTSTRUCT insert{};
  insert.hParent = newParent ? newParent : TVI_ROOT;
  insert.hInsertAfter = insertAfter;
  insert.item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
  GetItemImage(item, insert.item.iImage, insert.item.iSelectedImage);
  insert.item.state = GetItemState(item, 0xFFFF);
  insert.item.stateMask = 0xFFFF;
  // Images, state and record are all taken before DeleteItem, which frees the original record
  // through OnItemGone.
  auto* moved = new TreeListItemData(*record);
  DeleteItem(item);
  const COLORREF colour = moved->textColour;
  HTREEITEM made = InsertWithRecord(insert, moved);
  if (made != nullptr) moved->textColour = colour;
  return made;
}

int OvTreeCtrlEx::DeleteItem(HTREEITEM item) {
  if (GetRecord(item) == nullptr) return 0;
  // Read before the deletion, because the item's handle cannot be asked for its parent afterwards.
  HTREEITEM parent = GetParentItem(item);
  // The records of the branch go with the items (each deleted item is
  // told to OnItemGone).
  if (!CTreeCtrl::DeleteItem(item)) return 0;
  // Removing the last child sets the flag back to 0, so that the next sort treats the parent as a
  // plain row. For a top-level item there is no parent record to update.
  if (TreeListItemData* record = GetRecord(parent)) record->hasChildren = GetChildItem(parent) != nullptr ? 1 : 0;
  ResetParentLayout();
  return 1;
}

int OvTreeCtrlEx::DeleteItem(int row) { return DeleteItem(GetTreeItem(row)); }

// Returns 0 on success and 1 on failure, the reverse of DeleteItem. Each pass takes the current
// first child and empties it before deleting it; a failed deletion ends the loop, which would
// otherwise meet the same child again.
int OvTreeCtrlEx::DeleteSubItems(HTREEITEM item) {
  while (HTREEITEM child = GetChildItem(item)) {
    if (DeleteSubItems(child) != 0) return 1;
    if (!DeleteItem(child)) return 1;
  }
  return 0;
}

void OvTreeCtrlEx::MemDeleteAllItems(HTREEITEM first) {
  // The handles of one level are gathered first, since a deleted item cannot be asked for its next
  // sibling.
  std::vector<HTREEITEM> level;
  for (HTREEITEM item = first; item != nullptr; item = GetNextSiblingItem(item)) level.push_back(item);
  for (HTREEITEM item : level) {
    MemDeleteAllItems(GetChildItem(item));
    // The record is freed and the parameter zeroed before the item goes, so OnItemGone has nothing
    // left to free. The platform's DeleteItem is used directly, which spares a layout update per
    // item; DeleteAllItems does one at the end.
    DeleteItemData(item);
    CTreeCtrl::DeleteItem(item);
  }
}

BOOL OvTreeCtrlEx::DeleteAllItems() {
  // Drawing is off while the items go one by one. Switching it on again does not by itself bring
  // the picture up to date, hence the Invalidate that follows.
  SetRedraw(FALSE);
  MemDeleteAllItems(GetRootItem());
  CTreeCtrl::DeleteAllItems();
  SetRedraw(TRUE);
  Invalidate();
  ResetParentLayout();
  return TRUE;
}

// ---- sorting ----

namespace {

// The first run of digits of a text and the text before it.
struct NumberSplit {
  std::string prefix;
  std::string digits;
};

// "Item 12b" gives the prefix "Item " and the digits "12"; what follows the digits is left out. A
// text without digits is all prefix, with empty digits.
NumberSplit SplitNumber(const CString& text) {
  const std::string& s = text.str();
  const std::size_t first = s.find_first_of("0123456789");
  if (first == std::string::npos) return {s, std::string()};
  const std::size_t end = s.find_first_not_of("0123456789", first);
  return {s.substr(0, first), s.substr(first, end == std::string::npos ? std::string::npos : end - first)};
}

// Compares two runs of digits by value: a checked conversion, and for runs
// too long for a long their values digit by digit.
int CompareNumbers(const std::string& a, const std::string& b) {
  // An empty run counts as 0. errno is cleared first because strtol sets it on overflow but does
  // not reset it on success.
  auto convert = [](const std::string& digits, bool& ok) {
    ok = true;
    if (digits.empty()) return 0L;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(digits.c_str(), &end, 10);
    ok = errno != ERANGE && end != nullptr && *end == '\0';
    return value;
  };
  bool okA = false, okB = false;
  const long va = convert(a, okA), vb = convert(b, okB);
  if (okA && okB) return va < vb ? -1 : va > vb ? 1 : 0;
  // Without leading zeros the longer run is the larger number, and runs of equal length compare
  // like text. With a 32-bit long, "3000000000" does not convert; against "999" its ten digits
  // beat three and the result is 1.
  auto strip = [](const std::string& d) {
    const std::size_t nz = d.find_first_not_of('0');
    return nz == std::string::npos ? std::string() : d.substr(nz);
  };
  const std::string sa = strip(a), sb = strip(b);
  if (sa.size() != sb.size()) return sa.size() < sb.size() ? -1 : 1;
  const int c = sa.compare(sb);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

}  // namespace

// Compares in steps: parents before plain rows if asked for, then higher priority first, then the
// text of the column. Only the text result is turned round for a descending sort, so parents and
// high priorities stay on top in both directions.
int OvTreeCtrlEx::CompareFunc(LPARAM record1, LPARAM record2, LPARAM parameters) {
  const auto* r1 = reinterpret_cast<const TreeListItemData*>(record1);
  const auto* r2 = reinterpret_cast<const TreeListItemData*>(record2);
  const auto* p = reinterpret_cast<const SortParameters*>(parameters);
  if (r1 == nullptr || r2 == nullptr || p == nullptr) return 0;
  if (p->parentsFirst && (r1->hasChildren != 0) != (r2->hasChildren != 0)) return r1->hasChildren ? -1 : 1;
  if (r1->priority != r2->priority) return r1->priority > r2->priority ? -1 : 1;
  const CString t1 = r1->GetText(p->column), t2 = r2->GetText(p->column);
  const NumberSplit n1 = SplitNumber(t1), n2 = SplitNumber(t2);
  int result = 0;
  if (!n1.digits.empty() || !n2.digits.empty()) {
    // Numbers count when the texts before them are equal, so "Row 9" comes before "Row 10", which
    // a plain text comparison would reverse. Different prefixes are compared as whole texts
    // without regard to case.
    if (n1.prefix != n2.prefix) {
      result = t1.CompareNoCase(t2);
    } else {
      result = CompareNumbers(n1.digits, n2.digits);
      // Equal values can have different texts, such as "Row 07" and "Row 7"; the text decides
      // then.
      if (result == 0) result = t1.CompareNoCase(t2);
    }
  } else {
    result = t1.CompareNoCase(t2);
  }
  result = result < 0 ? -1 : result > 0 ? 1 : 0;
  return p->ascending ? result : -result;
}

namespace {
// The rank each record got in a sort that is a strict order: the
// comparison of the rows decides, its ties (and the cycles its case and
// number rules can make) are settled by the row's position before the sort.
int CompareByRank(LPARAM a, LPARAM b, LPARAM ranks) {
  // The lookup throws for an unknown record, so the map must cover all children being sorted;
  // SortItems fills it from the same parent's children.
  const auto* rank = reinterpret_cast<const std::map<LPARAM, std::size_t>*>(ranks);
  const std::size_t ra = rank->at(a), rb = rank->at(b);
  return ra < rb ? -1 : ra > rb ? 1 : 0;
}
}  // namespace

// Sorts the direct children of the parent, or the top level for null, and does not go deeper. The
// order is worked out on a list of records first; the platform then sorts the items by the
// resulting ranks.
BOOL OvTreeCtrlEx::SortItems(int column, bool ascending, HTREEITEM parent) {
  SortParameters parameters;
  parameters.column = column;
  parameters.ascending = ascending;
  parameters.parentsFirst = m_parentsFirst;
  struct Row {
    LPARAM record;
    std::size_t position;
  };
  std::vector<Row> rows;
  for (HTREEITEM c = GetChildItem(parent ? parent : TVI_ROOT); c != nullptr; c = GetNextSiblingItem(c))
    rows.push_back({static_cast<LPARAM>(CTreeCtrl::GetItemData(c)), rows.size()});
  // A merge sort with the position as the last key: equal rows keep their
  // order, and a comparison that is not transitive cannot run the sort
  // outside the rows.
  const LPARAM p = reinterpret_cast<LPARAM>(&parameters);
  std::stable_sort(rows.begin(), rows.end(), [p](const Row& a, const Row& b) {
    const int r = CompareFunc(a.record, b.record, p);
    return r != 0 ? r < 0 : a.position < b.position;
  });
  std::map<LPARAM, std::size_t> ranks;
  for (std::size_t i = 0; i < rows.size(); ++i) ranks.emplace(rows[i].record, i);
  // The map skips a key it already has, so rows sharing a record pointer, or several rows with 0,
  // make it smaller than the list. Three rows of which two have 0 give two ranks; the sort is then
  // given up and the items keep their order.
  if (ranks.size() != rows.size()) return FALSE;  // rows without a record of their own
  TVSORTCB sort{};
  sort.hParent = parent ? parent : TVI_ROOT;
  sort.lpfnCompare = &CompareByRank;
  sort.lParam = reinterpret_cast<LPARAM>(&ranks);
  return SortChildrenCB(&sort);
}

// ---- layout with the tree-list control ----

void OvTreeCtrlEx::ResetVertScrollBar() {
  if (OvTreeListCtrl* owner = Owner()) owner->ResetVertScrollBar();
}

// ---- mouse and keys ----

int OvTreeCtrlEx::OnCreate(void* createStruct) {
  if (OvTreeCtrl::OnCreate(createStruct) == -1) return -1;
  if (m_imageList.IsCreated() && m_imageList.GetImageCount() > 0) CTreeCtrl::SetImageList(&m_imageList, TVSIL_NORMAL);
  return 0;
}

void OvTreeCtrlEx::OnDestroy() {
  // Done while the window still has its items to walk; the zeroed parameters keep the deletions
  // that follow from freeing a record twice.
  FreeAllRecords();
  m_font.DeleteObject();
  CWnd::OnDestroy();
}

// The platform's tree knows one selected item, the caret, so multiple selection is built from the
// items' state bits around its default handling. Drawing is off meanwhile to keep the steps in
// between off the screen, and each path must switch it on again.
void OvTreeCtrlEx::OnLButtonDown(UINT flags, CPoint point) {
  SetRedraw(FALSE);
  UINT hit = 0;
  HTREEITEM item = HitTest(point, &hit);
  constexpr UINT kOnRow = 0x6E;  // icon, label, indent, state image, right of the label
  if (m_selectionState == MultipleSelection) {
    if (flags & MK_CONTROL) {
      if (item != nullptr) {
        // Default handling moves the caret and changes the selected bits of both items, so these
        // are read before it and written after it. With A as selected caret, a Ctrl click on an
        // unselected B leaves both selected; another on B clears B alone.
        const bool wasSelected = GetItemState(item, TVIS_SELECTED) != 0;
        HTREEITEM caret = GetSelectedItem();
        const bool caretSelected = caret && GetItemState(caret, TVIS_SELECTED) != 0;
        if (item == caret) SelectItem(nullptr);
        Default();
        SetItemState(item, wasSelected ? 0 : TVIS_SELECTED, TVIS_SELECTED);
        if (caret != nullptr && caret != item) SetItemState(caret, caretSelected ? TVIS_SELECTED : 0, TVIS_SELECTED);
        m_anchor = nullptr;
      }
    } else if (flags & MK_SHIFT) {
      // The anchor is kept from one Shift click to the next, so the range is measured from the
      // same item. A Ctrl click, or a plain click off the expand button, forgets it, and the next
      // Shift click starts from the caret.
      if (m_anchor == nullptr) m_anchor = GetSelectedItem();
      if (item != nullptr && item == GetSelectedItem()) SelectItem(nullptr);
      Default();
      if (m_anchor != nullptr && item != nullptr) SelectItems(m_anchor, item);
    } else {
      // A click on the expand button folds the branch and leaves the selection and the anchor as
      // they are.
      if (!(hit & TVHT_ONITEMBUTTON)) {
        ClearSelection();
        m_anchor = nullptr;
      }
      m_dragItem = nullptr;
      Default();
      if (item != nullptr && (hit & kOnRow)) {
        SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        SelectItem(item);
      }
    }
    OnSelectionChanged();
  } else if (m_selectionState == LeafPerParentSelection) {
    OvTreeCtrl::OnLButtonDown(flags, point);
  } else {
    OvTreeCtrl::OnLButtonDown(flags, point);
    if (item != nullptr && (hit & kOnRow)) SelectItem(item);
    SetRedraw(TRUE);
    Invalidate();
    return;
  }
  // Single selection has returned by now; the other two modes tell the parent by hand after a
  // click, whether or not the selection changed. Only the plain header is sent, with no item
  // details, so the receiver has to ask the tree for its selection.
  NMHDR hdr{};
  hdr.hwndFrom = m_hWnd;
  hdr.idFrom = kTreeId;
  hdr.code = TVN_SELCHANGED;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&hdr));
  SetRedraw(TRUE);
  Invalidate();
}

// A double-click on the expand button is left to the platform, and the parent is not told. In the
// other cases the tree takes the focus and the parent gets the message without a position. A check
// box is toggled without the default handling, so the row does not fold.
void OvTreeCtrlEx::OnLButtonDblClk(UINT, CPoint point) {
  UINT hit = 0;
  HTREEITEM item = HitTest(point, &hit);
  if (hit & TVHT_ONITEMBUTTON) {
    Default();
    return;
  }
  if (item != nullptr && (hit & TVHT_ONITEMSTATEICON) && (GetStyle() & TVS_CHECKBOXES)) {
    SetCheck(item, ToggleCheck);
  } else if (m_columnCount > 0) {
    // Only the tree's own column folds the row; a double-click on a value
    // is the owner's alone.
    if (point.x < GetColumnWidth(0)) {
      Default();
      ResetVertScrollBar();
    }
  } else {
    Default();
    ResetVertScrollBar();
  }
  SetFocus();
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
}

// Keys can fold branches or scroll, so the owner's scroll bar is brought up to date after the base
// class has handled the key.
void OvTreeCtrlEx::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  OvTreeCtrl::OnKeyDown(key, repeat, flags);
  ResetVertScrollBar();
}

// ---- painting ----

void OvTreeCtrlEx::DrawItemText(CDC* dc, const CString& text, CRect rect, int width, int align) {
  if (dc == nullptr || text.IsEmpty()) return;
  // The right edge comes from the width and not from the rectangle passed in. With a left edge of
  // 100 and a width of 80, left-aligned text runs from 107 to 174 and right-aligned text ends at
  // 175.
  rect.right = rect.left + width - 6;
  UINT format = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
  if (align == 0) {
    rect.left += 7;
    format |= DT_LEFT;
  } else if (align == 2) {
    format |= DT_CENTER;
  } else {
    rect.right += 1;
    format |= DT_RIGHT;
  }
  // The margins can use up a narrow column: left-aligned text is not drawn at a width of 13 or
  // less.
  if (rect.left < rect.right) dc->DrawText(text, &rect, format);
}

// Draws the rows in view over what the platform has painted, so it must run after the default
// drawing. Buttons and lines to the left of the filled area remain the platform's.
void OvTreeCtrlEx::PaintRows(CDC& dc) {
  const COLORREF window = GetSysColor(COLOR_WINDOW), highlight = GetSysColor(COLOR_HIGHLIGHT);
  LOGFONT logFont{};
  // A tree the dialog gave no font draws in the desktop's control font,
  // which its bold rows thicken as well.
  CFont* treeFont = GetFont();
  if (treeFont == nullptr) treeFont = dc.GetCurrentFont();
  const bool haveFont = treeFont != nullptr;
  if (haveFont) treeFont->GetLogFont(&logFont);
  CFont normal, bold;
  if (haveFont) {
    normal.CreateFontIndirect(&logFont);
    logFont.lfWeight = 700;
    bold.CreateFontIndirect(&logFont);
  }
  CFont* before = haveFont ? dc.SelectObject(&normal) : nullptr;
  const int w0 = m_columnCount > 0 ? GetColumnWidth(0) : 0;
  HTREEITEM item = GetFirstVisibleItem();
  // GetVisibleCount counts fully visible rows; going one further also paints a last row that is
  // partly cut off.
  for (UINT n = 0; item != nullptr && n <= GetVisibleCount(); ++n, item = GetNextVisibleItem(item)) {
    TreeListItemData* record = GetRecord(item);
    if (record == nullptr) continue;
    HTREEITEM parent = GetParentItem(item);
    // A parent comes before its children in display order, so the flag sinks level by level as the
    // rows are painted. It is written into the child's record, so IsGroup reports it too.
    if (TreeListItemData* up = GetRecord(parent); up && up->group) record->group = true;
    CRect label, row;
    GetItemRect(item, &label, TRUE);
    GetItemRect(item, &row, FALSE);
    // With two or more columns a deeply indented row starts at the edge of the first column at the
    // latest: a label at 140 in a column of 120 gives 120.
    int left = m_columnCount >= 2 ? std::min<int>(label.left, w0) : label.left;
    if (record->group) {
      CRect parentLabel;
      // Grouped rows line up with their parent's label instead of their own indent. If the parent
      // has no rectangle, the row's own position stays.
      if (GetItemRect(parent ? parent : item, &parentLabel, TRUE)) left = parentLabel.left;
    }
    const CRect fill(left, row.top, m_columnsWidth, row.bottom);
    const bool selected = GetItemState(item, TVIS_SELECTED) != 0;
    if (selected) {
      dc.FillSolidRect(&fill, highlight);
      dc.SetBkColor(highlight);
      // A row in the default colour switches to the system's highlight text when selected; a
      // colour set for the item is kept on the highlight.
      dc.SetTextColor(record->textColour == GetSysColor(COLOR_WINDOWTEXT) ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                                           : record->textColour);
    } else {
      dc.SetBkMode(TRANSPARENT);
      dc.FillSolidRect(&fill, window);
      dc.SetBkColor(window);
      dc.SetTextColor(record->textColour);
    }
    if (record->bold && haveFont) dc.SelectObject(&bold);
    // With left at 40 and a first column of 200, the text box starts at 38 with a width of 162;
    // DrawItemText takes off 6, so it ends at 194, inside the column. Grouped rows are
    // right-aligned whatever the column says.
    DrawItemText(&dc, record->GetText(0), CRect(left - 2, row.top, w0, row.bottom), w0 - left + 2,
                 record->group ? 1 : GetColumnAlign(0));
    int x = 0;
    for (int i = 1; i < m_columnCount; ++i) {
      // The left edge is the sum of the widths before the column: with 200, 80 and 50, column 1
      // starts at 200 and column 2 at 280.
      x += GetColumnWidth(i - 1);
      const int width = GetColumnWidth(i);
      DrawItemText(&dc, record->GetText(i), CRect(x, row.top, x + width, row.bottom), width, GetColumnAlign(i));
    }
    if (!selected) dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    // The normal font goes back in at once, or the rows after a bold one would be bold as well.
    if (record->bold && haveFont) dc.SelectObject(&normal);
  }
  // Both fonts are destroyed when this method ends, and GDI must not have a font deleted while it
  // is selected, so the earlier one is put back first.
  if (before) dc.SelectObject(before);
}

// The origin is shifted by the horizontal offset before both drawing steps, so the platform's part
// and the columns move together. The rows come second because they cover the platform's picture.
void OvTreeCtrlEx::OnPaint() {
  CPaintDC dc(this);
  dc.SetViewportOrg(m_offset, 0);
  dc.SetTextColor(GetSysColor(COLOR_WINDOW));
  DrawDefault(dc);
  PaintRows(dc);
  dc.SetViewportOrg(0, 0);
}
