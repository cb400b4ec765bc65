/*
 * Extends the platform's tree control with several selection modes, check boxes that reflect their
 * children, branch copying, drag and drop, text search, a tab-indented text form, and per-item
 * fonts and colours over an optional tiled picture. The walk in tree order by GetNextItem and
 * GetPrevItem carries the selection, checked-item, search and storing code. Selection and check
 * marks live in the platform's item state bits; fonts and colours sit in m_attributes, keyed by
 * item handle and erased when the item goes. A drag starts in OnBeginDrag, follows mouse moves and
 * the hover timer, and ends in OnLButtonUp, which copies the branch and deletes the source unless
 * Ctrl is down.
 */
#include "winframework/controls/tree/OvTreeCtrl.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "platform/classlib/CArchive.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/CDC.h"
#include "platform/window/ImageResources.h"
#include "platform/window/SystemServices.h"

namespace {

const OvStringResource kTreeStrings[] = {
    {OvTreeCtrl::kAskDeleteText, "Are you sure that you want to delete the selected items?"},
};
// The count is computed from the array, so a new string needs only its entry above.
const OvStringResourceRegistrar kTreeStringsRegistrar(kTreeStrings, sizeof kTreeStrings / sizeof kTreeStrings[0]);

constexpr int kCheckImage = 16;

// Reads the key as it is now, not as it was when the current message was queued. The high bit
// means down, so pressing or releasing Ctrl in mid-drag switches between copy and move at once.
bool CtrlDown() { return (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0; }

// The six check-box pictures, drawn when the application has no bitmap
// 13007: none, unchecked, checked, partly checked, all children checked,
// disabled.
void DrawCheckStrip(CBitmap& strip) {
  strip.CreateBitmap(6 * kCheckImage, kCheckImage, 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&strip);
  // White is the mask colour SetStateImageList passes to Add, so picture 0 and the margins turn
  // transparent. That is why the boxes are filled with 254 instead of 255: pure white would let
  // the background through.
  dc.FillSolidRect(0, 0, 6 * kCheckImage, kCheckImage, RGB(255, 255, 255));
  auto box = [&](int index, COLORREF frame, COLORREF inside) {
    const int x = index * kCheckImage;
    dc.FillSolidRect(x + 2, 2, 12, 12, frame);
    dc.FillSolidRect(x + 3, 3, 10, 10, inside);
  };
  // Draws a tick from columns two pixels high: three going down from (4,7) to (6,9), then five
  // going up from (7,9) to (11,5), all relative to the picture's left edge.
  auto mark = [&](int index, COLORREF colour) {
    const int x = index * kCheckImage;
    for (int i = 0; i < 3; ++i) dc.FillSolidRect(x + 4 + i, 7 + i, 1, 2, colour);
    for (int i = 0; i < 5; ++i) dc.FillSolidRect(x + 7 + i, 9 - i, 1, 2, colour);
  };
  box(1, RGB(128, 128, 128), RGB(254, 254, 254));
  box(2, RGB(128, 128, 128), RGB(254, 254, 254));
  mark(2, RGB(0, 0, 0));
  box(3, RGB(128, 128, 128), RGB(192, 192, 192));
  mark(3, RGB(128, 128, 128));
  box(4, RGB(0, 0, 0), RGB(254, 254, 254));
  mark(4, RGB(0, 0, 0));
  box(5, RGB(160, 160, 160), RGB(208, 208, 208));
  // Dots every other pixel of the inside; odd rows start one pixel further right, which gives a
  // chequered pattern.
  for (int y = 3; y < 13; ++y)
    for (int x = 3 + (y & 1); x < 13; x += 2) dc.FillSolidRect(5 * kCheckImage + x, y, 1, 1, RGB(160, 160, 160));
  dc.SelectObject(old);
}

// Where text occurs in line as a whole word: not preceded or followed by a
// letter or an underscore (digits separate words).
bool ContainsWord(std::string line, const std::string& word) {
  // The cast matters: isalpha is undefined for negative values, which a plain char can hold for
  // non-ASCII letters.
  auto isWordChar = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; };
  for (;;) {
    // With the word "item", the line "item2" matches because a digit ends a word, while "items"
    // and "my_item" do not. The word must not be empty, as the search could then stop advancing;
    // FindItem returns early for an empty text.
    const std::size_t at = line.find(word);
    if (at == std::string::npos) return false;
    const bool startOk = at == 0 || !isWordChar(line[at - 1]);
    const std::size_t end = at + word.size();
    const bool endOk = end == line.size() || !isWordChar(line[end]);
    if (startOk && endOk) return true;
    line.erase(0, end);
  }
}

}  // namespace

// The _EX entries return a BOOL that decides whether the parent also gets the notification; both
// of their handlers return FALSE to pass it on. The plain TVN_BEGINDRAG entry keeps the
// notification here.
BEGIN_MESSAGE_MAP(OvTreeCtrl, CTreeCtrl)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_KEYUP, &OvTreeCtrl::OnKeyUpMessage)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_KILLFOCUS()
  ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDING, &OvTreeCtrl::OnItemExpanding)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &OvTreeCtrl::OnBeginDrag)
  ON_NOTIFY_REFLECT_EX(TVN_DELETEITEM, &OvTreeCtrl::OnDeleteItemNotify)
END_MESSAGE_MAP()

OvTreeCtrl::OvTreeCtrl() {
  m_moveCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_ARROW));
  m_copyCursor = LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kCopyCursor));
  // Without the application's copy cursor the arrow has to do.
  if (m_copyCursor == nullptr) m_copyCursor = m_moveCursor;
  m_noDropCursor = LoadCursor(nullptr, MAKEINTRESOURCE(IDC_NO));
}

OvTreeCtrl::~OvTreeCtrl() {
  // The image list drag is static state outside this object, so a tree destroyed in mid-drag has
  // to end it itself.
  if (m_dragging) CImageList::EndDrag();
}

int OvTreeCtrl::OnCreate(void* createStruct) {
  if (CTreeCtrl::OnCreate(createStruct) == -1) return -1;
  // Has to follow the base class's creation, because the window's style decides whether check
  // pictures are wanted at all.
  SetStateImageList();
  return 0;
}

// ---- walking ----

HTREEITEM OvTreeCtrl::GetNextItem(HTREEITEM item) const {
  // Walks in display order whether or not branches are expanded: first child, else next sibling,
  // else the next sibling of the nearest ancestor that has one. For A with children B and C,
  // followed by D, the order is A, B, C, D, then null.
  if (item == nullptr) return nullptr;
  if (ItemHasChildren(item))
    if (HTREEITEM child = GetChildItem(item)) return child;
  for (HTREEITEM at = item; at != nullptr; at = GetParentItem(at))
    if (HTREEITEM next = GetNextSiblingItem(at)) return next;
  return nullptr;
}

// The exact reverse of GetNextItem: the item before is the deepest last descendant of the previous
// sibling or, for a first child, the parent. The first root gives null.
HTREEITEM OvTreeCtrl::GetPrevItem(HTREEITEM item) const {
  if (item == nullptr) return nullptr;
  if (HTREEITEM prev = GetPrevSiblingItem(item)) return GetLastItem(prev);
  return GetParentItem(item);
}

// Follows last children down to the end of the item's branch, and returns the item itself if it is
// a leaf. Null means the whole tree, which gives its very last item, or null if the tree is empty.
HTREEITEM OvTreeCtrl::GetLastItem(HTREEITEM item) const {
  if (item == nullptr) {
    item = GetRootItem();
    if (item == nullptr) return nullptr;
    while (HTREEITEM next = GetNextSiblingItem(item)) item = next;
  }
  while (ItemHasChildren(item)) {
    HTREEITEM child = GetChildItem(item);
    // ItemHasChildren may be true while no child has been inserted; without this test the loop
    // would go on with a null item.
    if (child == nullptr) break;
    while (HTREEITEM next = GetNextSiblingItem(child)) child = next;
    item = child;
  }
  return item;
}

int OvTreeCtrl::GetIndentLevel(HTREEITEM item) const {
  int level = 0;
  for (HTREEITEM p = GetParentItem(item); p != nullptr; p = GetParentItem(p)) ++level;
  return level;
}

// Counts direct children only, but for null it returns the number of items in the whole tree, not
// the number of roots.
int OvTreeCtrl::GetNumChildren(HTREEITEM item) const {
  if (item == nullptr) return static_cast<int>(GetCount());
  int count = 0;
  for (HTREEITEM c = GetChildItem(item); c != nullptr; c = GetNextSiblingItem(c)) ++count;
  return count;
}

// Applies the code to the item before its children, and to the whole branch below it. Leaves are
// left alone, which also ends the recursion.
void OvTreeCtrl::ExpandBranch(HTREEITEM item, UINT code) {
  if (item == nullptr || !ItemHasChildren(item)) return;
  Expand(item, code);
  for (HTREEITEM c = GetChildItem(item); c != nullptr; c = GetNextSiblingItem(c)) ExpandBranch(c, code);
}

void OvTreeCtrl::ExpandAll(UINT code) {
  for (HTREEITEM r = GetRootItem(); r != nullptr; r = GetNextSiblingItem(r)) ExpandBranch(r, code);
  if (HTREEITEM caret = GetSelectedItem()) EnsureVisible(caret);
}

// Strictly below: an item is not below itself. Callers that must rule out the item too, such as
// GetDropTarget, compare it separately.
bool OvTreeCtrl::IsBelow(HTREEITEM item, HTREEITEM ancestor) const {
  for (HTREEITEM p = GetParentItem(item); p != nullptr; p = GetParentItem(p))
    if (p == ancestor) return true;
  return false;
}

// ---- copies ----

HTREEITEM OvTreeCtrl::CopyItem(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter) {
  if (item == nullptr) return nullptr;
  SetRedraw(FALSE);
  int image = 0, selectedImage = 0;
  GetItemImage(item, image, selectedImage);
  HTREEITEM copy = CTreeCtrl::InsertItem(GetItemText(item), image, selectedImage,
                                         newParent ? newParent : TVI_ROOT, insertAfter);
  if (copy != nullptr) {
    // The data value is copied as it stands, so source and copy hold the same one until something
    // changes it. OnItemCopied is called with both handles once data, check state, attributes and
    // bold are in place.
    CTreeCtrl::SetItemData(copy, CTreeCtrl::GetItemData(item));
    SetItemState(copy, GetItemState(item, TVIS_STATEIMAGEMASK), TVIS_STATEIMAGEMASK);
    auto it = m_attributes.find(item);
    if (it != m_attributes.end()) m_attributes[copy] = it->second;
    SetItemBold(copy, GetItemBold(item));
    OnItemCopied(item, copy);
  }
  SetRedraw(TRUE);
  Invalidate();
  return copy;
}

// Recreates the item and everything below it under new handles. Each child is appended with
// TVI_LAST, so the order among siblings is kept; only the top item uses insertAfter.
HTREEITEM OvTreeCtrl::CopyBranch(HTREEITEM item, HTREEITEM newParent, HTREEITEM insertAfter) {
  HTREEITEM copy = CopyItem(item, newParent, insertAfter);
  if (copy == nullptr) return nullptr;
  // The children are listed first: copying under the item's own parent
  // must not walk into the copy.
  std::vector<HTREEITEM> children;
  for (HTREEITEM c = GetChildItem(item); c != nullptr; c = GetNextSiblingItem(c)) children.push_back(c);
  for (HTREEITEM c : children) CopyBranch(c, copy, TVI_LAST);
  return copy;
}

void OvTreeCtrl::OnItemCopied(HTREEITEM, HTREEITEM) {}

void OvTreeCtrl::CopySelection() {
  if (m_copyCallback) m_copyCallback();
}

// ---- deletion ----

void OvTreeCtrl::DeleteItemData(HTREEITEM) {}

// Deletes the selected items with their branches, after a question if ask is set. In single
// selection mode GetNextSelectedItem returns null, so just the first selected item is handled.
void OvTreeCtrl::DeleteSelectedItems(bool ask) {
  HTREEITEM first = GetFirstSelectedItem();
  if (ask) Invalidate();
  if (first != nullptr) {
    CString text;
    if (ask) text.LoadString(kAskDeleteText);
    if (!ask || MessageBox(text, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // This pass runs over the whole selection before anything is deleted, while every handle in
      // it is still valid. It covers selected items only; unselected descendants are seen later,
      // through the delete notification.
      for (HTREEITEM s = first; s != nullptr; s = GetNextSelectedItem(s)) DeleteItemData(s);
      // A selected item below another goes with its ancestor: the next
      // one to delete is found outside the branch before it goes.
      HTREEITEM item = GetFirstSelectedItem();
      while (item != nullptr) {
        // With A, its child B and a later item C selected, next moves past B to C before A is
        // deleted. B disappears along with A, so stepping on from it or deleting it afterwards
        // would use a dead handle.
        HTREEITEM next = GetNextSelectedItem(item);
        while (next != nullptr && IsBelow(next, item)) next = GetNextSelectedItem(next);
        DeleteItem(item);
        item = next;
      }
    }
  }
  SetFocus();
  if (ask) Invalidate();
}

BOOL OvTreeCtrl::OnDeleteItemNotify(NMHDR* hdr, LRESULT*) {
  const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
  OnItemGone(nm->itemOld.hItem, nm->itemOld.lParam);
  return FALSE;  // the parent hears of it too
}

// Drops what this class remembers about a deleted item, since a stale handle could later stand for
// another item. It runs for every deletion the platform reports, including descendants removed
// with their ancestor.
void OvTreeCtrl::OnItemGone(HTREEITEM item, LPARAM) {
  m_attributes.erase(item);
  if (item == m_anchor) m_anchor = nullptr;
  if (item == m_dropTarget) m_dropTarget = nullptr;
  if (item == m_dragItem && !m_dragging) m_dragItem = nullptr;
}

// ---- text form ----

void OvTreeCtrl::Serialize(CArchive& archive) {
  if (archive.IsStoring()) {
    // Writes one line per item in tree order, with one tab per level in front of the label.
    // Parents therefore come before their children, which the reading half relies on.
    for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item)) {
      std::string line(static_cast<std::size_t>(GetIndentLevel(item)), '\t');
      line += GetItemText(item).GetString();
      line += "\r\n";
      archive.WriteString(line.c_str());
    }
    return;
  }
  CString line;
  // The indentation of the first non-empty line becomes level 0, so a text that is indented as a
  // whole still loads. If the first line has two tabs, a line with three is at level 1.
  int base = -1;
  HTREEITEM previous = nullptr;
  while (archive.ReadString(line)) {
    if (line.IsEmpty()) continue;
    const std::string& text = line.str();
    // For a line made of tabs alone the search finds nothing, and min turns that into the line's
    // length, so the label becomes empty instead of being read past its end.
    const int tabs = static_cast<int>(std::min(text.find_first_not_of('\t'), text.size()));
    if (base < 0) base = tabs;
    // A line less indented than the first one goes to the top level.
    const int level = std::max(0, tabs - base);
    const int depth = previous ? GetIndentLevel(previous) : 0;
    HTREEITEM parent = nullptr;
    if (previous != nullptr) {
      if (level == depth) {
        parent = GetParentItem(previous);
      } else if (level > depth) {
        // However many levels a line jumps down, it becomes a direct child of the line before; no
        // levels are made up to fill the gap.
        parent = previous;
      } else {
        // Climbs from the previous item to the parent of the wanted level. With the previous item
        // at depth 3 and a line of level 1, it starts from the parent at depth 2 and goes up twice
        // to depth 0, so the new item lands at depth 1.
        parent = GetParentItem(previous);
        for (int up = depth - level; up > 0 && parent != nullptr; --up) parent = GetParentItem(parent);
      }
    }
    previous = InsertItem(text.c_str() + tabs, parent ? parent : TVI_ROOT, TVI_LAST);
    if (previous == nullptr) break;
  }
}

// ---- check boxes ----

void OvTreeCtrl::SetStateImageList() {
  // Without the check box style no state pictures are set. A second call rebuilds the list from
  // scratch.
  if (!(GetStyle() & TVS_CHECKBOXES)) return;
  m_stateImages.DeleteImageList();
  CBitmap strip;
  if (!strip.LoadBitmap(kCheckBitmap)) DrawCheckStrip(strip);
  m_stateImages.Create(kCheckImage, kCheckImage, ILC_COLOR24 | ILC_MASK, 6, 1);
  m_stateImages.Add(&strip, RGB(255, 255, 255));
  CTreeCtrl::SetImageList(&m_stateImages, TVSIL_STATE);
}

int OvTreeCtrl::GetCheckState(HTREEITEM item) const {
  return static_cast<int>(GetItemState(item, TVIS_STATEIMAGEMASK) >> 12);
}

// The platform keeps the state picture's index in bits 12 to 15 of the item state, so index 2 is
// stored as 0x2000. The mask leaves the selected, bold and expanded bits untouched; GetCheckState
// reverses the shift.
void OvTreeCtrl::SetCheckIndex(HTREEITEM item, int index) {
  SetItemState(item, static_cast<UINT>(index) << 12, TVIS_STATEIMAGEMASK);
}

// A partly checked item counts as checked here. As SetCheck toggles by this answer, toggling such
// an item clears its whole branch instead of completing it.
BOOL OvTreeCtrl::GetCheck(HTREEITEM item) const {
  if (item == nullptr) return FALSE;
  const int s = GetCheckState(item);
  return s == Checked || s == PartlyChecked || s == ChildrenChecked ? TRUE : FALSE;
}

// Sets every descendant, except that items without a box or with a disabled one keep their state.
// The recursion still goes through those to the items below them.
void OvTreeCtrl::CheckAllChildItems(HTREEITEM item, CheckState state) {
  for (HTREEITEM c = GetChildItem(item); item != nullptr && c != nullptr; c = GetNextSiblingItem(c)) {
    const int s = GetCheckState(c);
    if (s != NoCheck && s != CheckDisabled) SetCheckIndex(c, state);
    CheckAllChildItems(c, state);
  }
}

// Asks about direct children only; a child that has children of its own answers for them through
// its state. It is true for an item without children, but SetCheck asks it only about ancestors,
// which have at least one.
bool OvTreeCtrl::AllChildrenChecked(HTREEITEM item, bool checked) const {
  for (HTREEITEM c = GetChildItem(item); c != nullptr; c = GetNextSiblingItem(c)) {
    const int s = GetCheckState(c);
    if (checked ? (s != Checked && s != ChildrenChecked) : s != Unchecked) return false;
  }
  return true;
}

// Sets the item, then carries the change down to its descendants and up to its ancestors. Removing
// or disabling a box affects this item alone. Returns 0 only for a null item.
int OvTreeCtrl::SetCheck(HTREEITEM item, CheckType type) {
  if (item == nullptr) return 0;
  if (type == NoCheckBox) {
    SetCheckIndex(item, NoCheck);
    return 1;
  }
  if (type == DisableCheck) {
    SetCheckIndex(item, CheckDisabled);
    return 1;
  }
  if (type == ToggleCheck) type = GetCheck(item) ? Uncheck : Check;
  if (type == Check) {
    CheckAllChildItems(item, Checked);
    SetCheckIndex(item, Checked);
  } else if (type == Uncheck) {
    CheckAllChildItems(item, Unchecked);
    SetCheckIndex(item, Unchecked);
  } else {
    SetCheckIndex(item, GetCheckState(item));
    return 1;
  }
  // Goes from the nearest ancestor upwards, because each one is computed from the states of its
  // children, which must be settled first. With X and Y under P, checking X makes P partly
  // checked, checking Y as well makes it ChildrenChecked, and unchecking both brings it back to
  // Unchecked.
  for (HTREEITEM p = GetParentItem(item); p != nullptr; p = GetParentItem(p)) {
    const int s = GetCheckState(p);
    // Ancestors without a usable box are passed over, but the climb goes on to those above them.
    if (s == NoCheck || s == CheckDisabled) continue;
    if (type == Check) SetCheckIndex(p, AllChildrenChecked(p, true) ? ChildrenChecked : PartlyChecked);
    else if (AllChildrenChecked(p, false)) SetCheckIndex(p, Unchecked);
    else SetCheckIndex(p, AllChildrenChecked(p, true) ? ChildrenChecked : PartlyChecked);
  }
  return 1;
}

HTREEITEM OvTreeCtrl::GetFirstCheckedItem() const {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item)) {
    const int s = GetCheckState(item);
    if (s == Checked || s == ChildrenChecked) return item;
  }
  return nullptr;
}

HTREEITEM OvTreeCtrl::GetNextCheckedItem(HTREEITEM item) const {
  // Finds the first item after at's whole branch, by the same climb as in GetNextItem but without
  // going into the children first.
  auto skipBranch = [&](HTREEITEM at) -> HTREEITEM {
    for (HTREEITEM a = at; a != nullptr; a = GetParentItem(a))
      if (HTREEITEM next = GetNextSiblingItem(a)) return next;
    return nullptr;
  };
  HTREEITEM at = item == nullptr ? nullptr : GetNextItem(item);
  while (at != nullptr) {
    const int s = GetCheckState(at);
    if (s == Checked || s == ChildrenChecked) return at;
    // Only a partly checked item can hold checked items below it.
    at = s == PartlyChecked ? GetNextItem(at) : skipBranch(at);
  }
  return nullptr;
}

HTREEITEM OvTreeCtrl::GetPrevCheckedItem(HTREEITEM item) const {
  for (HTREEITEM at = GetPrevItem(item); at != nullptr; at = GetPrevItem(at)) {
    const int s = GetCheckState(at);
    if (s == Checked || s == PartlyChecked || s == ChildrenChecked) return at;
  }
  return nullptr;
}

// ---- selection ----

void OvTreeCtrl::EnableMultiSelect(bool enable) { m_selectionState = enable ? MultipleSelection : SingleSelection; }

void OvTreeCtrl::SetSelectionState(SelectionState state) { m_selectionState = state; }

HTREEITEM OvTreeCtrl::GetFirstSelectedItem() const {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item))
    if (GetItemState(item, TVIS_SELECTED)) return item;
  return nullptr;
}

// In single mode there is no next selected item by definition, which saves walking the rest of the
// tree and ends the callers' loops after one item.
HTREEITEM OvTreeCtrl::GetNextSelectedItem(HTREEITEM item) const {
  if (m_selectionState == SingleSelection) return nullptr;
  for (HTREEITEM at = GetNextItem(item); at != nullptr; at = GetNextItem(at))
    if (GetItemState(at, TVIS_SELECTED)) return at;
  return nullptr;
}

HTREEITEM OvTreeCtrl::GetPrevSelectedItem(HTREEITEM item) const {
  if (m_selectionState == SingleSelection) return nullptr;
  for (HTREEITEM at = GetPrevItem(item); at != nullptr; at = GetPrevItem(at))
    if (GetItemState(at, TVIS_SELECTED)) return at;
  return nullptr;
}

int OvTreeCtrl::GetSelectedItemCount() const {
  int count = 0;
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item))
    if (GetItemState(item, TVIS_SELECTED)) ++count;
  return count;
}

// Does nothing in single mode, where the one selected item stays. In the other modes the walk
// covers collapsed branches too, so no hidden item remains selected.
void OvTreeCtrl::ClearSelection() {
  if (m_selectionState == SingleSelection) return;
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextItem(item))
    if (GetItemState(item, TVIS_SELECTED)) SetItemState(item, 0, TVIS_SELECTED);
  m_anchor = nullptr;
}

// Selects everything between the two items, both included, in whichever order they come, and
// deselects the other shown items. With A to E shown, from D to B clears A, meets B first, takes D
// as the end, selects B, C and D and clears E. The steps follow GetNextVisibleItem, so items
// inside collapsed branches are not touched.
int OvTreeCtrl::SelectItems(HTREEITEM from, HTREEITEM to) {
  if (m_selectionState != MultipleSelection) return 0;
  HTREEITEM item = GetRootItem();
  while (item != nullptr && item != from && item != to) {
    SetItemState(item, 0, TVIS_SELECTED);
    item = GetNextVisibleItem(item);
  }
  if (item == nullptr) return 0;
  // Moves the caret before the bits are written, since a caret move changes selected bits itself;
  // the loop below then has the last word.
  SelectItem(to);
  const HTREEITEM end = item == from ? to : from;
  bool inside = true;
  for (; item != nullptr; item = GetNextVisibleItem(item)) {
    SetItemState(item, inside ? TVIS_SELECTED : 0, TVIS_SELECTED);
    if (item == end) inside = false;
  }
  return 1;
}

void OvTreeCtrl::OnSelectionChanged() {}

namespace {
// The items with the selected bit, so that a caret move of the platform
// (which clears its old caret's bit) can be undone where the mode keeps it.
std::vector<HTREEITEM> SelectedItems(const OvTreeCtrl& tree) {
  std::vector<HTREEITEM> all;
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextItem(item))
    if (tree.GetItemState(item, TVIS_SELECTED)) all.push_back(item);
  return all;
}
}  // namespace

void OvTreeCtrl::OnLButtonDown(UINT flags, CPoint point) {
  SetRedraw(TRUE);
  UpdateWindow();
  UINT hit = 0;
  HTREEITEM item = HitTest(point, &hit);
  const bool checkBoxes = (GetStyle() & TVS_CHECKBOXES) != 0;
  if (m_selectionState == MultipleSelection) {
    // Default() and the repairs after it pass through intermediate selections; with redrawing off
    // none of them is shown.
    SetRedraw(FALSE);
    if (flags & MK_CONTROL) {
      if (item != nullptr) {
        // Both states are read before Default(), which moves the caret and changes the bits.
        // Afterwards the clicked item gets the opposite of its old state and the old caret gets
        // its own back, so Ctrl+click toggles one item and leaves the rest.
        const bool wasSelected = GetItemState(item, TVIS_SELECTED) != 0;
        HTREEITEM caret = GetSelectedItem();
        const bool caretSelected = caret && GetItemState(caret, TVIS_SELECTED) != 0;
        Default();
        SetItemState(item, wasSelected ? 0 : TVIS_SELECTED, TVIS_SELECTED);
        if (caret != nullptr && caret != item) SetItemState(caret, caretSelected ? TVIS_SELECTED : 0, TVIS_SELECTED);
        m_anchor = nullptr;
      }
    } else if (flags & MK_SHIFT) {
      // The anchor has to be taken before the next line may clear the caret. It stays for further
      // Shift+clicks, so the range grows or shrinks around the same item.
      if (m_anchor == nullptr) m_anchor = GetSelectedItem();
      if (item != nullptr && item == GetSelectedItem()) SelectItem(nullptr);
      Default();
      if (m_anchor != nullptr && item != nullptr) SelectItems(m_anchor, item);
    } else {
      ClearSelection();
      m_anchor = nullptr;
      // OnBeginDrag can run inside Default() and set m_dragItem. Clearing it first means that a
      // value found afterwards belongs to this press, and the dragged item is then the one to
      // select.
      m_dragItem = nullptr;
      Default();
      if (item != nullptr && (hit & TVHT_ONITEM)) {
        HTREEITEM mark = m_dragItem ? m_dragItem : item;
        SetItemState(mark, TVIS_SELECTED, TVIS_SELECTED);
        SelectItem(mark);
      }
    }
    SetRedraw(TRUE);
    Invalidate();
    OnSelectionChanged();
    return;
  }
  if (m_selectionState == LeafPerParentSelection) {
    SetRedraw(FALSE);
    if (item != nullptr) {
      const bool leaf = !ItemHasChildren(item);
      // Keeps at most one selected leaf per parent. With a under P and c under Q selected,
      // clicking b under P drops a, keeps c and adds b. The list is taken before Default() because
      // the caret move alters the bits.
      std::vector<HTREEITEM> keep = SelectedItems(*this);
      if (leaf) {
        HTREEITEM parent = GetParentItem(item);
        keep.erase(std::remove_if(keep.begin(), keep.end(),
                                  [&](HTREEITEM s) { return s != item && GetParentItem(s) == parent; }),
                   keep.end());
      }
      Default();
      for (HTREEITEM s : SelectedItems(*this)) SetItemState(s, 0, TVIS_SELECTED);
      for (HTREEITEM s : keep) SetItemState(s, TVIS_SELECTED, TVIS_SELECTED);
      // An item with children is never left selected in this mode; clicking one only moves the
      // caret and keeps the chosen leaves.
      SetItemState(item, leaf ? TVIS_SELECTED : 0, TVIS_SELECTED);
      m_anchor = nullptr;
    }
    SetRedraw(TRUE);
    Invalidate();
    OnSelectionChanged();
    return;
  }
  if (item != nullptr && (hit & TVHT_ONITEM)) {
    SelectItem(item);
    // The check box part of an item is handled completely here; returning before Default() keeps
    // the platform from acting on the same click.
    if (checkBoxes && (hit & TVHT_ONITEMSTATEICON)) {
      SetCheck(item, ToggleCheck);
      return;
    }
  }
  Default();
  OnSelectionChanged();
}

// A click on an already selected item keeps the selection, so a following command can apply to all
// of it. In multiple mode an unselected item becomes the only selected one; leaf-per-parent mode
// leaves the selection as it is.
void OvTreeCtrl::OnRButtonDown(UINT flags, CPoint point) {
  (void)flags;
  HTREEITEM item = HitTest(point);
  if (item != nullptr && !GetItemState(item, TVIS_SELECTED) && m_selectionState != LeafPerParentSelection) {
    if (m_selectionState == MultipleSelection) ClearSelection();
    m_anchor = nullptr;
    SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    SelectItem(item);
  }
  Default();
  // The parent only learns that a right click happened: flags and position are passed as zero.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_RBUTTONDOWN, 0, 0);
}

// ---- keys ----

void OvTreeCtrl::OnKeyDown(UINT key, UINT, UINT) {
  if (key == VK_SPACE && (GetStyle() & TVS_CHECKBOXES)) {
    SetCheck(GetSelectedItem(), ToggleCheck);
    return;
  }
  if (key == VK_ESCAPE && m_dragging) {
    EndDrag(true);
    return;
  }
  // Deleting by key works only where m_deleteEnabled allows it, and it always asks first.
  if (key == VK_DELETE && m_deleteEnabled) {
    DeleteSelectedItems(true);
    return;
  }
  if (key == VK_UP || key == VK_DOWN) {
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (shift && m_selectionState == MultipleSelection) {
      // The anchor is fixed before Default() moves the caret. The caret is then cleared and
      // SelectItems sets it again while marking the range, so each further arrow key stretches or
      // shrinks the range from the same anchor.
      if (m_anchor == nullptr) m_anchor = GetSelectedItem();
      Default();
      HTREEITEM caret = GetSelectedItem();
      SelectItem(nullptr);
      if (m_anchor != nullptr && caret != nullptr) SelectItems(m_anchor, caret);
    } else {
      if (m_dragging) ClearSelection();
      m_anchor = nullptr;
      Default();
    }
    OnSelectionChanged();
    return;
  }
  // Ctrl may just have gone down, which changes a move into a copy; the cursor shows it without
  // waiting for a mouse move. OnKeyUpMessage does the same on release.
  if (m_dragging) SetDragCursor();
  if (key == 'C') {
    if (GetKeyState(VK_CONTROL) & 0x8000) CopySelection();
    return;
  }
  Default();
}

LRESULT OvTreeCtrl::OnKeyUpMessage(WPARAM, LPARAM) {
  if (m_dragging) SetDragCursor();
  return Default();
}

// ---- drag and drop ----

bool OvTreeCtrl::IsDropSource(HTREEITEM) { return true; }

// Refuses the dragged item itself, its descendants, since a branch cannot be put inside itself,
// and its present parent. Null means no drop here. onItem is left as the caller set it, and all
// callers here start with false, which means a drop behind the item as its sibling.
HTREEITEM OvTreeCtrl::GetDropTarget(HTREEITEM item, bool& onItem) {
  (void)onItem;
  if (item == nullptr || m_dragItem == nullptr) return nullptr;
  if (item == m_dragItem || item == GetParentItem(m_dragItem) || IsBelow(item, m_dragItem)) return nullptr;
  return item;
}

// The platform builds the drag image if the tree has a normal image list; otherwise the label is
// drawn into a bitmap. The caller owns the result, and null on failure is allowed.
CImageList* OvTreeCtrl::CreateDragImageEx(HTREEITEM item) {
  if (GetImageList(TVSIL_NORMAL) != nullptr) return CreateDragImage(item);
  CRect r;
  if (!GetItemRect(item, &r, TRUE) || r.Width() <= 0 || r.Height() <= 0) return nullptr;
  CBitmap bitmap;
  if (!bitmap.CreateBitmap(r.Width(), r.Height(), 1, 32, nullptr)) return nullptr;
  CDC dc;
  if (!dc.CreateCompatibleDC(nullptr)) return nullptr;
  CBitmap* old = dc.SelectObject(&bitmap);
  // Pure green fills the bitmap and is named as the mask colour in Add below, so only the letters
  // remain visible while dragging.
  dc.FillSolidRect(0, 0, r.Width(), r.Height(), RGB(0, 255, 0));
  CFont* oldFont = nullptr;
  if (CFont* font = GetFont()) oldFont = dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  dc.TextOut(0, 0, GetItemText(item));
  if (oldFont) dc.SelectObject(oldFont);
  dc.SelectObject(old);
  auto images = std::make_unique<CImageList>();
  if (!images->Create(r.Width(), r.Height(), ILC_COLOR24 | ILC_MASK, 0, 1)) return nullptr;
  if (images->Add(&bitmap, RGB(0, 255, 0)) < 0) return nullptr;
  return images.release();
}

void OvTreeCtrl::OnBeginDrag(NMHDR* hdr, LRESULT* result) {
  if (result) *result = 0;
  const auto* nm = reinterpret_cast<const NMTREEVIEW*>(hdr);
  // OnLButtonDown may have turned redrawing off around the Default() call this notification comes
  // from; the marks and the drag image need it on.
  SetRedraw(TRUE);
  m_dragItem = nm->itemNew.hItem;
  m_dropTarget = nullptr;
  // A drop moves or copies a single branch, so a multiple selection is reduced to the dragged
  // item.
  if (GetSelectedItemCount() > 1) {
    ClearSelection();
    SelectItem(m_dragItem);
    SetItemState(m_dragItem, TVIS_SELECTED, TVIS_SELECTED);
    Invalidate();
  }
  if (m_dragItem == nullptr || !IsDropSource(m_dragItem)) {
    m_dragItem = nullptr;
    return;
  }
  m_dragImage.reset(CreateDragImageEx(m_dragItem));
  m_dragging = true;
  const CPoint at = nm->ptDrag;
  CPoint hotSpot;
  HTREEITEM under = HitTest(at);
  CRect r;
  if (under != nullptr && GetItemRect(under, &r, TRUE)) {
    // The hot spot is where the mouse holds the picture: down from the row's top and across from
    // the end of the indentation. At level 1 with an indent of 19, no scrolling and the mouse at x
    // 60, it is 60 - 2 * 19 = 22.
    hotSpot.y = at.y - r.top;
    hotSpot.x = GetScrollPos(SB_HORZ) + at.x - (GetIndentLevel(under) + 1) * static_cast<int>(GetIndent());
  }
  // Without a drag image the drag goes on with the cursor alone.
  CPoint screen = at;
  ClientToScreen(&screen);
  if (m_dragImage) {
    m_dragImage->BeginDrag(0, hotSpot);
    CImageList::DragEnter(nullptr, screen);
  }
  // Mouse moves and the button's release must arrive here even outside the window; EndDrag gives
  // the capture back.
  SetCapture();
}

void OvTreeCtrl::SetDragCursor() {
  bool onItem = false;
  HTREEITEM target = GetDropTarget(m_dropTarget, onItem);
  SetCursor(target == nullptr ? m_noDropCursor : (CtrlDown() ? m_copyCursor : m_moveCursor));
}

void OvTreeCtrl::OnMouseMove(UINT flags, CPoint point) {
  // Each move restarts the timer, so it fires only once the mouse has rested for kHoverMs. OnTimer
  // then uses the position stored in m_lastMouse.
  if (m_hoverTimer != 0) KillTimer(m_hoverTimer);
  m_hoverTimer = SetTimer(kHoverTimer, kHoverMs);
  m_lastMouse = point;
  if (m_dragging) {
    UINT hit = 0;
    HTREEITEM item = HitTest(point, &hit);
    CPoint screen = point;
    ClientToScreen(&screen);
    CImageList::DragMove(screen);
    HTREEITEM target = nullptr;
    if (hit & TVHT_NOWHERE) {
      SelectDropTarget(nullptr);
      SetInsertMark(nullptr);
      m_dropTarget = nullptr;
    } else {
      bool onItem = false;
      target = item ? GetDropTarget(item, onItem) : nullptr;
      // Repainting happens only when the target changes. The drag image is hidden meanwhile,
      // because drawing beneath it would leave traces of it on the screen. Highlighting means a
      // drop into the item, an insert mark a drop behind it.
      if (target != m_dropTarget) {
        Invalidate();
        CImageList::DragShowNolock(FALSE);
        if (onItem) {
          SetInsertMark(nullptr);
          SelectDropTarget(target);
        } else {
          SelectDropTarget(nullptr);
          SetInsertMark(target, TRUE);
        }
        m_dropTarget = target;
        Invalidate();
        UpdateWindow();
        CImageList::DragShowNolock(TRUE);
      }
    }
    SetCursor(target == nullptr ? m_noDropCursor : (CtrlDown() ? m_copyCursor : m_moveCursor));
  }
  (void)flags;
  Default();
}

void OvTreeCtrl::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    Default();
    return;
  }
  // Makes the timer fire once per rest of the mouse; the next move starts it again.
  KillTimer(m_hoverTimer);
  m_hoverTimer = 0;
  if (!m_dragging) return;
  HTREEITEM item = HitTest(m_lastMouse);
  if (item != nullptr && ItemHasChildren(item) && !GetItemState(item, TVIS_EXPANDED)) {
    Expand(item, TVE_EXPAND);
    // Expanding shifts the rows below, so the marks are worked out again for a mouse that has not
    // moved.
    UpdateDropTarget(m_lastMouse);
  }
}

// Unlike OnMouseMove, this sets the marks even if the target is the same item as before, since its
// row may have moved.
void OvTreeCtrl::UpdateDropTarget(CPoint point) {
  UINT hit = 0;
  HTREEITEM item = HitTest(point, &hit);
  if (item == nullptr || (hit & TVHT_NOWHERE)) {
    SelectDropTarget(nullptr);
    SetInsertMark(nullptr);
    m_dropTarget = nullptr;
    return;
  }
  bool onItem = false;
  HTREEITEM target = GetDropTarget(item, onItem);
  CImageList::DragShowNolock(FALSE);
  SelectDropTarget(onItem ? target : nullptr);
  SetInsertMark(onItem ? nullptr : target, TRUE);
  m_dropTarget = target;
  UpdateWindow();
  CImageList::DragShowNolock(TRUE);
}

// Leaves m_dragItem and m_dropTarget alone, because OnLButtonUp still needs both after calling
// this. m_dragging goes first, and from then on OnItemGone may clear m_dragItem.
void OvTreeCtrl::EndDrag(bool clearMarks) {
  m_dragging = false;
  CImageList::DragLeave(nullptr);
  CImageList::EndDrag();
  ReleaseCapture();
  m_dragImage.reset();
  if (clearMarks) {
    SelectDropTarget(nullptr);
    SetInsertMark(nullptr);
  }
}

void OvTreeCtrl::OnLButtonUp(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  Default();
  if (!m_dragging) return;
  EndDrag(false);
  bool onItem = false;
  HTREEITEM target = GetDropTarget(m_dropTarget, onItem);
  SelectDropTarget(nullptr);
  SetInsertMark(nullptr);
  if (target == nullptr) return;
  HTREEITEM parent = nullptr;
  HTREEITEM after = TVI_LAST;
  // With onItem the branch becomes the target's last child; otherwise it goes right behind the
  // target under the same parent, where a null parent stands for the top level.
  if (onItem) {
    Expand(target, TVE_EXPAND);
    EnsureVisible(target);
    parent = target;
  } else {
    parent = GetParentItem(target);
    after = target;
  }
  // A move is a copy followed by deleting the source, so moved items get new handles and old ones
  // kept elsewhere no longer apply. Whether Ctrl is down at the release decides, not at the start
  // of the drag.
  HTREEITEM copy = CopyBranch(m_dragItem, parent ? parent : TVI_ROOT, after);
  if (!CtrlDown()) DeleteItem(m_dragItem);
  m_dragItem = nullptr;
  if (copy != nullptr) SelectItem(copy);
}

void OvTreeCtrl::OnKillFocus(CWnd* newWnd) {
  if (m_dragging) EndDrag(false);
  CWnd::OnKillFocus(newWnd);
}

// ---- find ----

bool OvTreeCtrl::IsFindValid(HTREEITEM) { return true; }

// Starts with the start item itself, or the selected one, and goes once round the tree: with A, B,
// C and start B, downwards, it tests B, C, A. To search on from a hit, pass the item after it, or
// the same one is found again.
HTREEITEM OvTreeCtrl::FindItem(const char* text, bool matchCase, bool searchDown, bool wholeWord, HTREEITEM start) {
  if (text == nullptr || *text == '\0') return nullptr;
  if (start == nullptr) start = GetSelectedItem();
  if (start == nullptr) return nullptr;
  CString wanted(text);
  if (!matchCase) wanted.MakeLower();
  HTREEITEM item = start;
  do {
    CString label = GetItemText(item);
    if (!matchCase) label.MakeLower();
    const bool match = wholeWord ? ContainsWord(label.str(), wanted.str()) : label.Find(wanted) >= 0;
    // A hit refused by IsFindValid does not end the search; the walk goes on to the next item.
    if (match && IsFindValid(item)) return item;
    HTREEITEM next = searchDown ? GetNextItem(item) : GetPrevItem(item);
    if (next == nullptr) next = searchDown ? GetRootItem() : GetLastItem(nullptr);
    item = next;
  } while (item != nullptr && item != start);
  return nullptr;
}

// ---- fonts, colours, background ----

void OvTreeCtrl::SetItemFont(HTREEITEM item, LOGFONT& font) {
  if (item == nullptr) return;
  // Creates the entry if there is none, and from then on PaintItems draws this item's label
  // itself.
  m_attributes[item].font = font;
  Invalidate();
}

void OvTreeCtrl::SetItemBold(HTREEITEM item, int bold) {
  SetItemState(item, bold ? TVIS_BOLD : 0, TVIS_BOLD);
}

void OvTreeCtrl::SetItemColor(HTREEITEM item, COLORREF colour) {
  if (item == nullptr) return;
  m_attributes[item].colour = colour;
  Invalidate();
}

int OvTreeCtrl::GetItemFont(HTREEITEM item, LOGFONT* font) {
  auto it = m_attributes.find(item);
  // An empty face name marks an entry without a font of its own, for instance one made by
  // SetItemColor.
  if (it == m_attributes.end() || it->second.font.lfFaceName[0] == '\0') return 0;
  if (font) *font = it->second.font;
  return 1;
}

int OvTreeCtrl::GetItemBold(HTREEITEM item) const { return GetItemState(item, TVIS_BOLD) ? 1 : 0; }

COLORREF OvTreeCtrl::GetItemColor(HTREEITEM item) {
  auto it = m_attributes.find(item);
  return it == m_attributes.end() ? 0xFFFFFFFF : it->second.colour;
}

// Replaces the picture and returns 1 only if it can be used. The old one is dropped first, so a
// null name or a failed load leaves the tree without a picture.
int OvTreeCtrl::SetBkImage(const char* resourceName) {
  m_picture.DeleteObject();
  m_hasPicture = false;
  m_pictureWidth = m_pictureHeight = 0;
  if (resourceName == nullptr || !m_picture.LoadBitmap(resourceName)) return 0;
  const CSize size = m_picture.GetBitmapDimension();
  m_pictureWidth = size.cx;
  m_pictureHeight = size.cy;
  // PaintInto divides by both sizes, so a picture without width or height must not count as
  // present.
  m_hasPicture = m_pictureWidth > 0 && m_pictureHeight > 0;
  if (m_hWnd) Invalidate();
  return m_hasPicture ? 1 : 0;
}

int OvTreeCtrl::SetBkImage(UINT resourceId) { return SetBkImage(MAKEINTRESOURCE(resourceId)); }

// Reports the background as erased without touching it. OnPaint copies the complete client area in
// one step, and clearing the window before that would only flicker.
BOOL OvTreeCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void OvTreeCtrl::OnHScroll(UINT, UINT, CScrollBar*) {
  // The picture's origin depends on the scroll position and the first root's row, so shifting the
  // old pixels is not enough; the whole window is painted anew.
  if (m_hasPicture) Invalidate();
  Default();
}

void OvTreeCtrl::OnVScroll(UINT, UINT, CScrollBar*) {
  if (m_hasPicture) Invalidate();
  Default();
}

BOOL OvTreeCtrl::OnItemExpanding(NMHDR*, LRESULT* result) {
  if (m_hasPicture) Invalidate();
  // A zero result lets the branch open or close.
  if (result) *result = 0;
  return FALSE;
}

// Draws again the labels of items that have an entry in m_attributes, on top of the platform's
// finished drawing. It uses positions from GetItemRect, so it must run after DrawDefault.
void OvTreeCtrl::PaintItems(CDC& dc) {
  CFont* controlFont = GetFont();
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  HTREEITEM item = GetFirstVisibleItem();
  // Uses <= to take one row more than the visible count, which covers a row cut off at the bottom
  // edge.
  for (UINT n = 0; item != nullptr && n <= GetVisibleCount(); ++n, item = GetNextVisibleItem(item)) {
    // Selected and drop-highlighted items keep the platform's drawing, as the fill below would
    // wipe out their highlight.
    if (GetItemState(item, TVIS_SELECTED | TVIS_DROPHILITED)) continue;
    auto it = m_attributes.find(item);
    if (it == m_attributes.end()) continue;
    LOGFONT logFont{};
    // The item's own font wins over the control's; bold is then added to either, so an item with
    // only a colour still keeps its weight.
    if (it->second.font.lfFaceName[0] != '\0') logFont = it->second.font;
    else if (controlFont) controlFont->GetLogFont(&logFont);
    if (GetItemBold(item)) logFont.lfWeight = 700;
    CFont font;
    const bool own = logFont.lfFaceName[0] != '\0' || logFont.lfHeight != 0 || logFont.lfWeight != 0;
    if (own) font.CreateFontIndirect(&logFont);
    CRect r;
    GetItemRect(item, &r, TRUE);
    // The platform's text goes, then the item's own is drawn in its place.
    dc.FillSolidRect(&r, window);
    CFont* old = own ? dc.SelectObject(&font) : (controlFont ? dc.SelectObject(controlFont) : nullptr);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(window);
    dc.SetTextColor(it->second.colour == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOWTEXT) : it->second.colour);
    dc.TextOut(r.left + 2, r.top + 1, GetItemText(item));
    // The font created in this pass is destroyed at its end and must not be selected in the DC at
    // that moment.
    if (old) dc.SelectObject(old);
  }
}

void OvTreeCtrl::PaintInto(CDC& dc) {
  DrawDefault(dc);
  PaintItems(dc);
  // The items' own texts may have been drawn over the focused one's mark,
  // and the picture would show through its dots of the window's colour.
  DrawFocusMark(dc);
  if (!m_hasPicture) return;
  // The picture shows through every pixel of the window colour, tiled from
  // the top of the first root item and moving with the horizontal scroll.
  cairo_surface_t* target = dc.GetCairo() ? cairo_get_target(dc.GetCairo()) : nullptr;
  cairo_surface_t* tile = m_picture.GetSurface();
  if (target == nullptr || tile == nullptr || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return;
  // Cairo may hold drawing back, so both surfaces are flushed before their memory is accessed
  // directly; cairo_surface_mark_dirty below tells it that the pixels were changed.
  cairo_surface_flush(target);
  cairo_surface_flush(tile);
  const int width = cairo_image_surface_get_width(target), height = cairo_image_surface_get_height(target);
  const int stride = cairo_image_surface_get_stride(target);
  const int tileStride = cairo_image_surface_get_stride(tile);
  unsigned char* pixels = cairo_image_surface_get_data(target);
  const unsigned char* tilePixels = cairo_image_surface_get_data(tile);
  if (pixels == nullptr || tilePixels == nullptr) return;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  // A COLORREF has red in its lowest byte, while Cairo's 32-bit pixels have blue there, so the
  // parts are put together again: RGB(240, 248, 255) becomes 0xFFF0F8FF.
  const std::uint32_t windowPixel = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(window)) << 16) |
                                    (static_cast<std::uint32_t>(GetGValue(window)) << 8) | GetBValue(window);
  // The origin moves with the content: scrolled right by 30, x0 is -30. Vertically it follows the
  // first root's row, whose top turns negative once the tree is scrolled down.
  int x0 = -GetScrollPos(SB_HORZ), y0 = 0;
  CRect first;
  if (HTREEITEM root = GetRootItem(); root && GetItemRect(root, &first, FALSE)) y0 = first.top;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
    // The remainder is negative for pixels above the origin, so the height is added and the
    // remainder taken again. With height 100, y 5 and y0 20, -15 becomes 85.
    const int ty = ((y - y0) % m_pictureHeight + m_pictureHeight) % m_pictureHeight;
    const auto* tileRow = reinterpret_cast<const std::uint32_t*>(tilePixels + static_cast<std::ptrdiff_t>(ty) * tileStride);
    for (int x = 0; x < width; ++x) {
      // Only the colour is compared; the alpha byte is forced on both sides, so a pixel drawn
      // without alpha still counts as background.
      if ((row[x] | 0xFF000000u) != windowPixel) continue;
      const int tx = ((x - x0) % m_pictureWidth + m_pictureWidth) % m_pictureWidth;
      row[x] = tileRow[tx] | 0xFF000000u;
    }
  }
  cairo_surface_mark_dirty(target);
  DrawFocusMark(dc);
}

// Draws everything into a memory bitmap and copies it in one step, so the successive layers of
// PaintInto never show on the screen.
void OvTreeCtrl::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The paint DC already exists at this point, so even an empty window has its paint request
  // answered before returning.
  if (client.Width() <= 0 || client.Height() <= 0) return;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap bitmap;
  bitmap.CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
  CBitmap* old = memory.SelectObject(&bitmap);
  if (CFont* font = GetFont()) memory.SelectObject(font);
  PaintInto(memory);
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is destroyed before the memory DC, in reverse order of declaration, so it has to be
  // deselected first.
  memory.SelectObject(old);
}
