/*
 * Lays out, draws and selects from a flow of pictures, captions and labels that can be shared
 * between galleries. The item collection owns its items and is reference counted, while each
 * gallery keeps its own selection and checked id. Drawing takes its places from GetItemRects,
 * whose result runs parallel to the items. A pick selects the item first and then clicks the
 * control; executing a gallery inside a combo box's drop-down runs that combo box instead.
 */
#include "platform/toolkit/commandbars/XTPControlGallery.h"

#include <algorithm>

#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/window/CDC.h"
#include "platform/window/SystemServices.h"

IMPLEMENT_DYNCREATE(CXTPControlGallery, CXTPControl)

// ---- items ----

CXTPControlGalleryItem::CXTPControlGalleryItem() = default;
CXTPControlGalleryItem::~CXTPControlGalleryItem() = default;

// Items take the collection's common size; one that belongs to no collection yet is 20 by 20.
CSize CXTPControlGalleryItem::GetSize() { return m_items != nullptr ? m_items->GetItemSize() : CSize(20, 20); }

// Paints background, picture and caption in that order, each over the last. A label gets the
// button face colour and no picture; for other items selected wins over checked, and with neither
// the background is left as it is.
void CXTPControlGalleryItem::Draw(CDC* dc, CXTPControlGallery* gallery, CRect rect, BOOL enabled, BOOL selected, BOOL,
                                  BOOL checked) {
  if (dc == nullptr) return;
  if (m_label) {
    dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  } else if (selected || checked) {
    dc->FillSolidRect(&rect, selected ? RGB(255, 226, 148) : RGB(255, 240, 200));
  }
  // Stays at the top of the rectangle when no picture is drawn, which the caption placement below
  // uses as its test.
  int pictureBottom = rect.top;
  if (!m_label && m_image >= 0 && m_items != nullptr && m_items->GetImageManager() != nullptr) {
    // The rectangle's height is passed as the wanted size. The icon is centred across the item and
    // starts at its top edge; without an icon the item shows only its caption.
    if (CXTPImageManagerIcon* icon = m_items->GetImageManager()->GetImage(static_cast<UINT>(m_image), rect.Height(), false)) {
      icon->Draw(dc, CPoint(rect.left + (rect.Width() - icon->GetWidth()) / 2, rect.top), CSize(0, 0), !enabled);
      pictureBottom = rect.top + icon->GetHeight();
    }
  }
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
  CRect text = rect;
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  // Under its picture, centred, where a line of text fits below it;
  // otherwise at the left.
  (void)gallery;
  // In an item 60 high with a picture of 32, 28 remain, so a line of 16 goes centred below it.
  // With a picture of 48 only 12 remain, and the caption uses the whole rectangle from 4 pixels
  // in.
  if (pictureBottom > rect.top && rect.bottom - pictureBottom >= dc->GetTextExtent(CString("Ag")).cy) {
    text.top = pictureBottom;
    format |= DT_CENTER;
  } else {
    text.left += 4;
    format |= DT_LEFT;
  }
  dc->DrawText(m_caption, &text, format);
}

CXTPControlGalleryItems* CXTPControlGalleryItems::CreateItems(CXTPCommandBars* bars, int id) {
  auto* items = new CXTPControlGalleryItems;
  items->m_bars = bars;
  items->m_id = id;
  return items;
}

// Deletes the items and the collection's own image manager. A manager borrowed from the command
// bars is not held in m_images and so is left alone.
CXTPControlGalleryItems::~CXTPControlGalleryItems() {
  RemoveAll();
  delete m_images;
}

// The last release deletes the collection together with its items, so item pointers must not be
// kept beyond it.
void CXTPControlGalleryItems::InternalRelease() {
  if (--m_refs == 0) delete this;
}

// The collection takes ownership and deletes the item later, so it must come from new and be added
// only once. A negative image keeps the one the item already has.
CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(CXTPControlGalleryItem* item, int image) {
  if (item == nullptr) return nullptr;
  if (image >= 0) item->m_image = image;
  item->m_items = this;
  item->m_index = GetItemCount();
  m_items.push_back(item);
  return item;
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(LPCTSTR caption, int image) {
  auto* item = new CXTPControlGalleryItem;
  item->SetCaption(caption);
  return AddItem(item, image);
}

// Takes caption and tooltip from the string resource of the same id. If the string does not load,
// the item is still added, with no caption set.
CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(int id, int image) {
  auto* item = new CXTPControlGalleryItem;
  item->SetID(id);
  CString text;
  if (id > 0 && text.LoadString(static_cast<UINT>(id))) {
    const int cut = text.Find('\n');
    // A string of the form "Make text bold\nBold" gives "Bold", the part after the first line
    // break; one without a break is used whole.
    item->SetCaption(cut < 0 ? text : text.Mid(cut + 1));
    item->SetToolTip(cut < 0 ? text : text.Mid(cut + 1));
  }
  return AddItem(item, image);
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddItem(LPCTSTR caption, int id, int image) {
  auto* item = new CXTPControlGalleryItem;
  item->SetCaption(caption);
  item->SetID(id);
  return AddItem(item, image);
}

// Passes -1 as the image, so a label keeps its default one. The flag is set before the item joins
// the collection.
CXTPControlGalleryItem* CXTPControlGalleryItems::AddLabel(LPCTSTR caption) {
  auto* item = new CXTPControlGalleryItemLabel;
  item->m_label = TRUE;
  item->SetCaption(caption);
  return AddItem(item, -1);
}

CXTPControlGalleryItem* CXTPControlGalleryItems::AddLabel(int id) {
  CString text;
  if (id > 0) text.LoadString(static_cast<UINT>(id));
  CXTPControlGalleryItem* item = AddLabel(text);
  item->SetID(id);
  return item;
}

CXTPControlGalleryItem* CXTPControlGalleryItems::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[static_cast<std::size_t>(index)] : nullptr;
}

// Deletes the item, so pointers to it become invalid. Those behind it move down one place and are
// renumbered to keep m_index equal to the position.
void CXTPControlGalleryItems::Remove(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  delete m_items[static_cast<std::size_t>(index)];
  m_items.erase(m_items.begin() + index);
  for (int i = index; i < GetItemCount(); ++i) m_items[static_cast<std::size_t>(i)]->m_index = i;
}

void CXTPControlGalleryItems::RemoveAll() {
  for (CXTPControlGalleryItem* item : m_items) delete item;
  m_items.clear();
}

// Looks for pictures in the collection's own manager first, then in that of the command bars, then
// in the global one.
CXTPImageManager* CXTPControlGalleryItems::GetImageManager() const {
  if (m_images != nullptr) return m_images;
  return m_bars != nullptr ? m_bars->GetImageManager() : XTPImageManager();
}

// Takes ownership of the manager and deletes the previous one. Passing the current manager again
// must return early, or it would be deleted while still in use. Null goes back to the shared
// managers.
void CXTPControlGalleryItems::SetImageManager(CXTPImageManager* manager) {
  if (manager == m_images) return;
  delete m_images;
  m_images = manager;
}

// ---- the gallery ----

CXTPControlGallery::CXTPControlGallery() { SetTypeInternal(xtpControlGallery); }

CXTPControlGallery::~CXTPControlGallery() {
  if (m_items != nullptr) m_items->InternalRelease();
}

// References the new collection before releasing the old one, whose items may be deleted by that
// release. The selection is an index into the old items, so it is cleared.
void CXTPControlGallery::SetItems(CXTPControlGalleryItems* items) {
  if (items == m_items) return;
  if (items != nullptr) items->InternalAddRef();
  if (m_items != nullptr) m_items->InternalRelease();
  m_items = items;
  m_selected = -1;
}

int CXTPControlGallery::GetItemCount() const { return m_items != nullptr ? m_items->GetItemCount() : 0; }

CXTPControlGalleryItem* CXTPControlGallery::GetItem(int index) const {
  return m_items != nullptr ? m_items->GetItem(index) : nullptr;
}

// Labels, disabled items and indexes outside the collection clear the selection instead of keeping
// the previous one.
void CXTPControlGallery::SetSelectedItem(int index) {
  CXTPControlGalleryItem* item = GetItem(index);
  m_selected = item != nullptr && !item->IsLabel() && item->GetEnabled() ? index : -1;
}

// Flows the items left to right and wraps at the control's width. At width 100, three items of 40
// by 20 land at (0, 0), (40, 0) and (0, 20), since 80 + 40 exceeds 100. The rectangles are
// relative to the gallery's corner, with no scrolling applied.
std::vector<CRect> CXTPControlGallery::GetItemRects() const {
  std::vector<CRect> rects;
  const int width = std::max(1, GetWidth());
  int x = 0, y = 0, rowHeight = 0;
  for (int i = 0; i < GetItemCount(); ++i) {
    CXTPControlGalleryItem* item = GetItem(i);
    CSize size = item->GetSize();
    // Labels, and items without a width, span the whole row.
    if (item->IsLabel() || size.cx <= 0) size.cx = width;
    if (size.cy <= 0) size.cy = 20;
    if (item->IsLabel() && !m_showLabels) {
      // A hidden label still gets an empty rectangle, so that rectangle i remains that of item i.
      rects.emplace_back(0, 0, 0, 0);
      continue;
    }
    // The test for x > 0 keeps an item wider than the gallery from wrapping off a row that is
    // still empty; it stays there and sticks out at the right.
    if (x > 0 && (x + size.cx > width || item->IsLabel())) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    rects.emplace_back(x, y, x + size.cx, y + size.cy);
    // The tallest item sets the height of its row, and so where the next one starts.
    rowHeight = std::max(rowHeight, static_cast<int>(size.cy));
    x += size.cx;
    // A label closes its row, so the item after it starts at the left below it.
    if (item->IsLabel()) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
  }
  return rects;
}

// Only the corner of rect is used, to shift the places; wrapping follows the control's own width.
void CXTPControlGallery::Draw(CDC* dc, CRect rect) {
  const std::vector<CRect> rects = GetItemRects();
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect r = rects[static_cast<std::size_t>(i)];
    // Leaves out hidden labels, whose rectangles are empty.
    if (r.IsRectEmpty()) continue;
    r.OffsetRect(rect.left, rect.top);
    CXTPControlGalleryItem* item = GetItem(i);
    // An item looks enabled only if the gallery is too. A checked id of 0 means none, so items
    // without an id are not all shown as checked.
    item->Draw(dc, this, r, GetEnabled() && item->GetEnabled(), i == m_selected, FALSE,
               m_checkedId != 0 && item->GetID() == m_checkedId);
  }
}

void CXTPControlGallery::OnExecute() {
  // A pick in the gallery of a combo box's drop-down is the box's choice:
  // the box runs, reading the gallery's selection.
  if (auto* drop = dynamic_cast<CXTPControlComboBoxPopupBar*>(GetParent()))
    if (CXTPControlComboBox* box = drop->GetComboBox()) {
      box->OnExecute();
      return;
    }
  CXTPControl::OnExecute();
}

// Returns false, leaving the selection untouched, for a disabled gallery, a label, a disabled item
// or an index outside the collection.
bool CXTPControlGallery::ChooseEntry(int index) {
  CXTPControlGalleryItem* item = GetItem(index);
  if (!GetEnabled() || item == nullptr || item->IsLabel() || !item->GetEnabled()) return false;
  // Selected before the click, so whatever the click runs reads the new item.
  SetSelectedItem(index);
  OnClick();
  return true;
}

// The copy shares the item collection, so items added through one gallery appear in the other. The
// selection is not copied: taking over a different collection leaves none.
void CXTPControlGallery::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControl::Copy(from, recursive);
  auto* other = dynamic_cast<CXTPControlGallery*>(from);
  if (other == nullptr) return;
  SetItems(other->m_items);
  m_checkedId = other->m_checkedId;
  m_resizeWidth = other->m_resizeWidth;
  m_resizeHeight = other->m_resizeHeight;
  m_showLabels = other->m_showLabels;
  m_scrollBar = other->m_scrollBar;
}

std::string CXTPControlGallery::Describe() const {
  std::string line = CXTPControl::Describe() + " " + std::to_string(GetItemCount()) + " items";
  if (m_selected >= 0) line += " selected " + std::to_string(m_selected);
  return line;
}
