/*
 * Fills a list box with one row per visible category or item, draws the rows itself and keeps an
 * editor open over the selected value. Each row's item data is a bare pointer to its PropertyItem,
 * and m_heights runs parallel to the rows, so rows are added and removed through
 * InsertPropertyItem, DeleteRow and ResetContent to keep the two in step. A commit finds its item
 * through the current selection and m_editor, so an editor has to commit before the selection
 * moves or rows shift. Closed editors are deleted later through a posted message, because one may
 * still be handling a message of its own.
 */
#include "guicomponents/propertygrid/PropertyListCtrl.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "guicomponents/propertygrid/PropertyItems.h"
#include "guicomponents/propertygrid/PropertyMessages.h"
#include "platform/window/CDC.h"
#include "guicomponents/GuiWinDefs.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/drawing/LimitLineLength.h"

namespace {
// Handled in WindowProc ahead of the message map, so no other message of this window may use the
// same number.
constexpr UINT kDeleteRetired = WM_USER + 200;
constexpr COLORREF kGridColor = RGB(198, 198, 198);
constexpr UINT kVkSubtract = 0x6D;
constexpr UINT kVkAdd = 0x6B;

// The exact type test singles out a plain PropertyItem, which has a name but no value and is drawn
// across the full width. The null test comes first because typeid on a dereferenced null pointer
// throws.
bool IsValueRow(const PropertyItem* item) {
  return item != nullptr && dynamic_cast<const PropertyItemCategory*>(item) == nullptr &&
         typeid(*item) != typeid(PropertyItem);
}

// An empty text still counts as one line, and "a\nb" gives 2.
int CountLines(const CString& text) {
  return 1 + static_cast<int>(std::count(text.str().begin(), text.str().end(), '\n'));
}

// A bold copy of the font, for category rows and the details band's name.
void MakeBold(CFont* font, CFont& bold) {
  LOGFONT lf{};
  // Without a list font the structure stays zeroed except for the height; a negative value asks
  // GDI for that character height instead of a cell height.
  if (font != nullptr) font->GetLogFont(&lf);
  else lf.lfHeight = -11;
  lf.lfWeight = 700;
  bold.CreateFontIndirect(&lf);
}
}  // namespace

// ---------------------------------------------------------------- manager

PropertyItemManager::PropertyItemManager() = default;

// The manager owns its categories. Rows keep pointers to them, so the list must not be painted or
// used with these rows afterwards.
PropertyItemManager::~PropertyItemManager() {
  for (PropertyItemCategory* category : m_categories) delete category;
}

// Does nothing by default; SetCurrentData calls it once the item already holds the new value.
void PropertyItemManager::OnDataChanged(PropertyItem*, PropertyListCtrl*, int) {}

PropertyItemCategory* PropertyItemManager::AddPropertyCategory(const char* name, const char* description,
                                                               bool expanded) {
  auto* category = new PropertyItemCategory(name, description, expanded);
  m_categories.push_back(category);
  return category;
}

PropertyItemCategory* PropertyItemManager::AddPropertyCategory(unsigned nameId, unsigned descriptionId,
                                                               bool expanded) {
  auto* category = new PropertyItemCategory(nameId, descriptionId, expanded);
  m_categories.push_back(category);
  return category;
}

PropertyItemCategory* PropertyItemManager::GetPropertyCategory(int index) const {
  if (index < 0 || index >= static_cast<int>(m_categories.size())) return nullptr;
  return *std::next(m_categories.begin(), index);
}

// Rebuilds all rows, a collapsed category giving just its own. With a collapsed category of three
// items followed by an expanded one of two, the categories get rows 0 and 1 and the two items rows
// 2 and 3.
void PropertyItemManager::InitControl(PropertyListCtrl* list) {
  list->ShowInPlaceControl(false);
  list->ResetContent();
  int row = 0;
  for (PropertyItemCategory* category : m_categories) {
    list->InsertPropertyItem(category, row++);
    if (!category->GetChildrenVisible()) continue;
    for (PropertyItem* item : *category) list->InsertPropertyItem(item, row++);
  }
}

// ---------------------------------------------------------------- list

BEGIN_MESSAGE_MAP(PropertyListCtrl, CListBox)
  ON_WM_PAINT()
  ON_CONTROL_REFLECT(LBN_SELCHANGE, &PropertyListCtrl::OnSelChange)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SIZE()
  ON_MESSAGE(PLM_SETDATA, &PropertyListCtrl::OnSetData)
END_MESSAGE_MAP()

PropertyListCtrl::PropertyListCtrl() = default;

// A posted kDeleteRetired may no longer arrive, so the editors are deleted directly here.
PropertyListCtrl::~PropertyListCtrl() {
  NoInPlaceControl();
  DeletePendingEditors();
}

LRESULT PropertyListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kDeleteRetired) {
    DeletePendingEditors();
    return 0;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}

// Without a window nothing can be posted, and the editor waits in m_retired for a later deletion
// or the destructor.
void PropertyListCtrl::ReleaseEditor(CWnd* editor) {
  m_retired.push_back(editor);
  if (GetSafeHwnd() != nullptr) PostMessage(kDeleteRetired);
}

// The member is emptied before the loop, so a nested call cannot delete an editor twice and an
// editor retired meanwhile does not disturb the iteration.
void PropertyListCtrl::DeletePendingEditors() {
  std::vector<CWnd*> retired;
  retired.swap(m_retired);
  for (CWnd* editor : retired) delete editor;
}

// The items of the previous rows must still be alive here, since InitControl closes the open
// editor and that may commit into its item. Null only detaches the manager and leaves the rows in
// place.
void PropertyListCtrl::SetPropertyItemManager(PropertyItemManager* manager) {
  m_manager = manager;
  if (m_manager != nullptr) m_manager->InitControl(this);
}

// Fits the item's show name to the name column, stores it back and returns the row height. It must
// use the same font and split as DrawRow, or the text will not fit the row.
int PropertyListCtrl::MeasureRow(PropertyItem* item) {
  CClientDC dc(this);
  CFont bold;
  const bool category = dynamic_cast<PropertyItemCategory*>(item) != nullptr;
  if (category) {
    MakeBold(GetFont(), bold);
    dc.SelectObject(&bold);
  } else if (GetFont() != nullptr) {
    dc.SelectObject(GetFont());
  }
  const int lineHeight = dc.GetTextExtent("DummyText").cy;
  CRect client;
  GetClientRect(&client);
  // In a client area 316 wide a value row gets split 16 + 150 = 166 and width 313 - 170 = 143, the
  // same as DrawRow's text from 20 to 163.
  const int split = IsValueRow(item) ? client.left + kGutter + (client.Width() - kGutter) / 2 : client.right - 1;
  const int width = (client.right - 3) - (split + 4);
  std::string text = item->GetShowName().str();
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  // For categories and plain items width comes to -6, which the cast to unsigned would turn into a
  // huge number; their names stay unfitted.
  if (width > 0) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    LimitLineLength::ByPixels(buffer.data(), dc.GetSafeHdc(), static_cast<unsigned>(width));
    text = buffer.data();
  }
  item->SetShowName(text.c_str());
  // The 4 extra pixels become 2 above and 2 below the text in DrawRow: two lines of 13 give a row
  // of 30.
  return CountLines(CString(text)) * lineHeight + 4;
}

// The item must not be null, as MeasureRow reads it. A position past the end appends, and the
// height goes in at the row InsertString reports.
void PropertyListCtrl::InsertPropertyItem(PropertyItem* item, int position) {
  position = std::clamp(position, 0, GetCount());
  const int row = InsertString(position, "");
  if (row < 0) return;
  SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
  m_heights.insert(m_heights.begin() + row, MeasureRow(item));
  Invalidate(FALSE);
}

void PropertyListCtrl::DeleteRow(int row) {
  if (row < 0 || row >= GetCount()) return;
  DeleteString(row);
  if (row < static_cast<int>(m_heights.size())) m_heights.erase(m_heights.begin() + row);
}

// Gives null for -1, so callers can pass GetCurSel() directly when nothing is selected.
PropertyItem* PropertyListCtrl::GetPropertyItem(int row) const {
  if (row < 0 || row >= GetCount()) return nullptr;
  return reinterpret_cast<PropertyItem*>(GetItemData(row));
}

void PropertyListCtrl::ResetContent() {
  // Has to precede clearing the rows: a commit looks up its item by the selected row, and without
  // one the typed value would be lost.
  NoInPlaceControl();
  CListBox::ResetContent();
  m_heights.clear();
}

void PropertyListCtrl::NoInPlaceControl() {
  if (m_editor == nullptr) return;
  CWnd* editor = m_editor;
  // The editor commits while it loses the focus, so it stays known until then.
  if (editor->GetSafeHwnd() != nullptr) editor->DestroyWindow();
  m_editor = nullptr;
  // Not deleted on the spot, since this can run from within the editor's own message handler.
  ReleaseEditor(editor);
}

// Closes the old editor in either case, so ShowInPlaceControl(false) is just a close. A null from
// the item leaves m_editor null.
void PropertyListCtrl::ShowInPlaceControl(bool show) {
  NoInPlaceControl();
  const int row = GetCurSel();
  if (!show || row < 0) return;
  PropertyItem* item = GetPropertyItem(row);
  if (item == nullptr) return;
  m_editor = item->CreateInPlaceControl(this, GetItemValueRect(GetRowRect(row)));
  if (m_editor != nullptr) m_editor->SetOwner(this);
}

CRect PropertyListCtrl::GetRowsRect() const {
  CRect client;
  GetClientRect(&client);
  // The limit keeps the rectangle from turning inside out in a window lower than the band: height
  // 200 leaves 136 for rows, height 40 leaves 0.
  if (m_showDetails) client.bottom = std::max(client.top, client.bottom - kDetailsHeight);
  return client;
}

CRect PropertyListCtrl::GetDetailsRect() const {
  CRect client;
  GetClientRect(&client);
  if (!m_showDetails) return CRect(client.left, client.bottom, client.right, client.bottom);
  return CRect(client.left, std::max(client.top, client.bottom - kDetailsHeight), client.right, client.bottom);
}

int PropertyListCtrl::GetRowHeight(int row) const {
  return row >= 0 && row < static_cast<int>(m_heights.size()) ? m_heights[row] : 0;
}

// Adds up heights from the first visible row, so rows scrolled off above get negative positions.
// With heights 17, 17 and 30 and top index 1, row 2 spans 17 to 47 and row 0 starts at -17.
CRect PropertyListCtrl::GetRowRect(int row) const {
  CRect client;
  GetClientRect(&client);
  int top = client.top;
  const int first = GetTopIndex();
  if (row >= first) {
    for (int r = first; r < row; ++r) top += GetRowHeight(r);
  } else {
    for (int r = row; r < first; ++r) top -= GetRowHeight(r);
  }
  return CRect(client.left, top, client.right, top + GetRowHeight(row));
}

CRect PropertyListCtrl::GetItemValueRect(CRect r) const {
  // One pixel right of the divider: in a row 316 wide the divider is at 166 and the value starts
  // at 150 + 17 = 167. The bottom pixel is left to the grid line.
  return CRect(r.left + (r.right - r.left - kGutter) / 2 + 17, r.top, r.right, r.bottom - 1);
}

void PropertyListCtrl::ShowDetails(bool show) {
  m_showDetails = show;
  if (GetSafeHwnd() != nullptr) {
    Invalidate(TRUE);
  }
}

// Returns true only if an item took the editor's value. The item is updated before the manager is
// told, so OnDataChanged can read the new value from it.
bool PropertyListCtrl::SetCurrentData() {
  const int row = GetCurSel();
  if (m_editor == nullptr || row < 0) return false;
  PropertyItem* item = GetPropertyItem(row);
  if (item == nullptr) return false;
  item->SetData(m_editor);
  if (m_manager != nullptr) m_manager->OnDataChanged(item, this, row);
  return true;
}

LRESULT PropertyListCtrl::OnSetData(WPARAM, LPARAM) {
  SetCurrentData();
  return 1;
}

void PropertyListCtrl::OnSelChange() {
  NoInPlaceControl();
  ShowInPlaceControl(true);
  // The old row, the new row and the details band all change, so everything is redrawn; Paint
  // fills the background itself and needs no erase.
  Invalidate(FALSE);
}

void PropertyListCtrl::SelectRow(int row) {
  if (row < 0 || row >= GetCount()) return;
  // Taking the focus makes an open editor commit while GetCurSel still names its row; after
  // ChooseEntry the value would go to the wrong item.
  SetFocus();
  ChooseEntry(row);
}

// Takes the category's row and leaves row at the last child inserted. It does not check whether
// the children are already shown, so callers must, or they would appear twice.
void PropertyListCtrl::DoExpand(PropertyItemCategory* category, int& row) {
  for (PropertyItem* item : *category) InsertPropertyItem(item, ++row);
  category->SetChildrenVisible(true);
}

void PropertyListCtrl::DoCollapse(PropertyItemCategory* category, int row) {
  // The rows below move up after each deletion, so the same index is deleted again: for a category
  // at row 2 with three children, row 3 three times.
  for (int i = 0; i < category->GetNumItems(); ++i) DeleteRow(row + 1);
  category->SetChildrenVisible(false);
}

void PropertyListCtrl::DoCollapseExpand(int row, PropertyItem* item) {
  if (item == nullptr) item = GetPropertyItem(row);
  auto* category = dynamic_cast<PropertyItemCategory*>(item);
  if (category == nullptr) return;
  // The editor is closed before rows are added or removed, while the selection still identifies
  // its item.
  if (SetCurrentData()) NoInPlaceControl();
  if (category->GetChildrenVisible()) {
    DoCollapse(category, row);
  } else {
    // DoExpand advances its argument, so it gets a copy.
    int at = row;
    DoExpand(category, at);
  }
  Invalidate(TRUE);
}

int PropertyListCtrl::FindPropertyItem(const PropertyItem* item) const {
  for (int row = 0; row < GetCount(); ++row)
    if (GetPropertyItem(row) == item) return row;
  return -1;
}

// Searches from the row after the selection and wraps round, trying the selected row last: with
// five rows and row 3 selected the order is 4, 0, 1, 2, 3. Items in collapsed categories have no
// row and are not found. SetCurSel sends no LBN_SELCHANGE, which is why PreTranslateMessage calls
// OnSelChange after a hit.
bool PropertyListCtrl::LookupPropertyItem(char ch) {
  const int count = GetCount();
  if (count == 0) return false;
  const int start = GetCurSel() + 1 >= count ? 0 : GetCurSel() + 1;
  const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  auto matches = [&](int row) {
    const CString& name = GetPropertyItem(row)->GetName();
    return !name.IsEmpty() && std::toupper(static_cast<unsigned char>(name[0])) == wanted;
  };
  int found = -1;
  for (int row = start; row < count && found < 0; ++row)
    if (matches(row)) found = row;
  if (found < 0 && start != 0)
    for (int row = 0; row < start && found < 0; ++row)
      if (matches(row)) found = row;
  if (found < 0) return false;
  SetCurSel(found);
  return true;
}

bool PropertyListCtrl::SetCurSelByID(unsigned id) {
  for (int row = 0; row < GetCount(); ++row) {
    PropertyItem* item = GetPropertyItem(row);
    auto* category = dynamic_cast<PropertyItemCategory*>(item);
    // The children of an expanded category have rows of their own, which the outer loop reaches by
    // itself.
    if (category == nullptr || category->GetChildrenVisible()) {
      if (item->GetPropertyID() == id) {
        SetCurSel(row);
        return true;
      }
      continue;
    }
    int position = 0;
    for (PropertyItem* child : *category) {
      ++position;
      if (child->GetPropertyID() != id) continue;
      int at = row;
      DoExpand(category, at);
      // position counts from 1, so the second child of a category at row 4 is selected at row 6.
      SetCurSel(row + position);
      return true;
    }
  }
  return false;
}

BOOL PropertyListCtrl::PreTranslateMessage(void* msg) {
  const MSG* m = static_cast<const MSG*>(msg);
  if (m == nullptr || m->message != WM_KEYDOWN) return CListBox::PreTranslateMessage(msg);
  // The mask also keeps the value within the range that isalpha accepts.
  const UINT key = static_cast<UINT>(m->wParam) & 0xFF;
  const int row = GetCurSel();
  if (auto* category = dynamic_cast<PropertyItemCategory*>(GetPropertyItem(row))) {
    if (key == VK_RETURN) {
      DoCollapseExpand(row, category);
      return TRUE;
    }
    if (key == VK_LEFT || key == kVkSubtract) {
      if (category->GetChildrenVisible()) DoCollapseExpand(row, category);
      // The key is consumed even when the category is already collapsed, so that the list box does
      // not move the selection with it.
      return TRUE;
    }
    if (key == VK_RIGHT || key == kVkAdd) {
      if (!category->GetChildrenVisible()) DoCollapseExpand(row, category);
      return TRUE;
    }
  }
  // The focus test leaves letters typed into an open editor alone. The key codes of A to Z equal
  // the capital letters, so the key can be searched for as a character.
  if (GetFocus() == this && std::isalpha(static_cast<int>(key))) {
    if (LookupPropertyItem(static_cast<char>(key))) OnSelChange();
    return TRUE;
  }
  return CListBox::PreTranslateMessage(msg);
}

void PropertyListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  // The row under the point: rows are of varying height.
  int hit = -1;
  for (int row = GetTopIndex(); row < GetCount(); ++row) {
    if (GetRowRect(row).PtInRect(point)) {
      hit = row;
      break;
    }
  }
  // Must come before ChooseEntry for the same reason as in SelectRow.
  SetFocus();
  if (hit >= 0 && hit != GetCurSel()) ChooseEntry(hit);
  (void)flags;
  if (point.x <= kGutter && dynamic_cast<PropertyItemCategory*>(GetPropertyItem(GetCurSel())) != nullptr)
    DoCollapseExpand(GetCurSel());
}

// The first click of the pair has already gone through OnLButtonDown and selected the row. The
// double click then toggles a category, goes on to the open editor, or for a plain item goes to
// the parent.
void PropertyListCtrl::OnLButtonDblClk(UINT, CPoint) {
  const int row = GetCurSel();
  PropertyItem* item = GetPropertyItem(row);
  if (item == nullptr) return;
  if (dynamic_cast<PropertyItemCategory*>(item) != nullptr) {
    DoCollapseExpand(row, item);
  } else if (m_editor != nullptr) {
    m_editor->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  } else if (typeid(*item) == typeid(PropertyItem) && GetParent() != nullptr) {
    GetParent()->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
  }
}

void PropertyListCtrl::OnSize(UINT, int, int) {
  Refresh();
}

// Reopening the editor places it by the current client size, which is why OnSize comes here too.
void PropertyListCtrl::Refresh() {
  NoInPlaceControl();
  Invalidate(TRUE);
  ShowInPlaceControl(true);
}

void PropertyListCtrl::OnPaint() {
  CPaintDC dc(this);
  Paint(dc);
}

void PropertyListCtrl::Paint(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  const CRect rows = GetRowsRect();
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(&rows);
  for (int row = GetTopIndex(); row < GetCount(); ++row) {
    // Tops only grow from here on, so the first row starting below the area ends the loop; a
    // partly visible row is cut off by the clip.
    if (GetRowRect(row).top >= rows.bottom) break;
    DrawRow(dc, row);
  }
  // Lifts the clip to the rows' area, without which the details band could not be drawn.
  dc.RestoreDC(saved);
  DrawDetails(dc);
}

void PropertyListCtrl::DrawRow(CDC& dc, int row) {
  PropertyItem* item = GetPropertyItem(row);
  if (item == nullptr) return;
  const CRect r = GetRowRect(row);
  const CRect k = GetRowsRect();
  auto* category = dynamic_cast<PropertyItemCategory*>(item);
  const bool valueRow = IsValueRow(item);
  // A row without a value has its divider at the right edge, which gives the name the whole width.
  const int split = valueRow ? r.left + kGutter + (r.right - r.left - kGutter) / 2 : r.right - 1;
  const bool selected = row == GetCurSel();

  if (category != nullptr) {
    // A box of 9 by 9 pixels, centred vertically: in a row 17 high it starts 4 pixels down.
    const CRect box(r.left + 3, r.top + (r.Height() - 9) / 2, r.left + 12, r.top + (r.Height() - 9) / 2 + 9);
    dc.FillSolidRect(&box, RGB(255, 255, 255));
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&box, &black);
    const int cx = box.left + 4, cy = box.top + 4;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(cx - 2, cy);
    // LineTo leaves out its end point, so the stroke covers cx - 2 to cx + 2, five pixels around
    // the centre. A collapsed category gets the upright stroke as well, making a plus.
    dc.LineTo(cx + 3, cy);
    if (!category->GetChildrenVisible()) {
      dc.MoveTo(cx, cy - 2);
      dc.LineTo(cx, cy + 3);
    }
    dc.SelectObject(old);
  }

  CPen grid(PS_SOLID, 1, kGridColor);
  CPen* oldPen = dc.SelectObject(&grid);
  dc.MoveTo(k.left + kGutter, k.top);
  dc.LineTo(k.left + kGutter, k.bottom);
  dc.MoveTo(k.right - k.left - 1, k.top);
  dc.LineTo(k.right - k.left - 1, k.bottom);
  dc.MoveTo(k.left + kGutter, r.bottom - 1);
  dc.LineTo(r.right, r.bottom - 1);
  dc.MoveTo(split, r.top);
  dc.LineTo(split, r.bottom - 1);
  dc.SelectObject(oldPen);

  const CRect name(r.left + 17, r.top, split, r.bottom - 1);
  dc.FillSolidRect(&name, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  dc.SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  dc.SetBkMode(TRANSPARENT);
  CFont bold;
  CFont* oldFont = nullptr;
  if (category != nullptr) {
    MakeBold(GetFont(), bold);
    oldFont = dc.SelectObject(&bold);
  } else if (GetFont() != nullptr) {
    oldFont = dc.SelectObject(GetFont());
  }
  const int lineHeight = dc.GetTextExtent("DummyText").cy;
  const int lines = CountLines(item->GetShowName());
  CRect text(name.left + 3, 0, name.right - 3, 0);
  text.top = r.top + (r.Height() - lines * lineHeight) / 2;
  text.bottom = text.top + lines * lineHeight;
  dc.DrawText(item->GetShowName(), &text, DT_LEFT | DT_TOP);
  // The selected row's value is left to its editor.
  if (!selected && valueRow) {
    dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    item->DrawValue(&dc, GetItemValueRect(r));
  }
  // GDI cannot delete a font that is still selected, so bold is taken out of the device context
  // before it goes out of scope.
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void PropertyListCtrl::DrawDetails(CDC& dc) {
  if (!m_showDetails) return;
  CRect w;
  GetClientRect(&w);
  const int bottom = w.bottom - 1 - GetSystemMetrics(SM_CYBORDER);
  const CRect strip(w.left + GetSystemMetrics(SM_CXBORDER), bottom - kDetailsHeight, w.right, bottom);
  dc.FillSolidRect(&strip, GetSysColor(COLOR_WINDOW));
  CRect panel(w.left, bottom - kDetailsHeight, w.right, bottom);
  panel.DeflateRect(GetSystemMetrics(SM_CXBORDER) + 3, 2);
  dc.FillSolidRect(&panel, GetSysColor(COLOR_BTNFACE));
  dc.Draw3dRect(&panel, GetSysColor(guiwin::kColorInactiveBorder), GetSysColor(guiwin::kColorInactiveBorder));
  dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
  CRect text = panel;
  text.DeflateRect(2 * GetSystemMetrics(SM_CYBORDER), GetSystemMetrics(SM_CYBORDER));
  PropertyItem* item = GetPropertyItem(GetCurSel());
  // Uses the full name rather than the show name, whose line breaks are meant for the name column.
  CString name = item != nullptr ? item->GetName() : CString();
  CString description = item != nullptr ? item->GetDescription() : CString();
  // These texts also stand in when no row is selected.
  if (name.IsEmpty()) name = LanguageString::Get(16154);
  if (description.IsEmpty()) description = LanguageString::Get(16153);
  CFont bold;
  MakeBold(GetFont(), bold);
  CFont* old = dc.SelectObject(&bold);
  dc.DrawText(name, &text, DT_LEFT | DT_TOP | DT_SINGLELINE);
  // Measured while the bold font is still selected, so that the description starts 2 pixels below
  // the name as drawn.
  text.top += dc.GetTextExtent(name).cy + 2;
  if (GetFont() != nullptr) dc.SelectObject(GetFont());
  dc.DrawText(description, &text, DT_LEFT | DT_TOP | DT_WORDBREAK);
  dc.SelectObject(old);
}
