/*
 * Keeps a tree of caption and value rows in a window, lays it out, paints it and turns clicks and
 * edits into value changes. A user edit passes EditItemValue, then the item's OnValueChanged and
 * virtual SetValue, which also writes a bound variable, and comes back through NotifyValueChanged
 * to the owner window and the grid's hook. A plain SetValue takes the short way and tells nobody.
 * Painting and hit testing share GetRows, so both see the same geometry. Items hold raw pointers
 * back to their grid and parent, so the order of attaching and teardown matters.
 */
#include "platform/toolkit/PropertyGrid.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"

namespace {

// Splits at the first line break: "Size\nWidth in pixels" has it at 4, so the caption is "Size"
// and the description starts at 5. Later line breaks stay in the description. Without one,
// description is left untouched.
void SplitCaption(LPCTSTR text, CString& caption, CString& description) {
  const CString all(text);
  const int at = all.str().find('\n');
  if (at < 0) {
    caption = all;
  } else {
    caption = all.Left(at);
    description = all.Mid(at + 1);
  }
}

CString FormatLong(long value) { return CString(std::to_string(value)); }

// Trims plain spaces at both ends and takes a whole decimal number, so " 42 " gives 42 while
// "12px" is refused because strtol stops at the p. out is written on success alone, so a caller's
// value survives a refusal.
bool ParseLong(const CString& text, long& out) {
  std::string s = text.str();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Needed because strtol on an empty text returns 0 with end at the terminator, which the test
  // below would accept as a zero.
  if (s.empty()) return false;
  // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would make a
  // good number fail.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno == ERANGE || end == nullptr || *end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

// ---- constraints

CXTPPropertyGridItemConstraint* CXTPPropertyGridItemConstraints::AddConstraint(LPCTSTR text, DWORD_PTR data) {
  // Appends an entry and returns a pointer into the vector. The pointer holds until the next add
  // or RemoveAll, since growth may move the entries.
  CXTPPropertyGridItemConstraint c;
  c.m_strConstraint = text;
  c.m_dwData = data;
  // Taken before the push, so the index matches the entry's position: the first one gets 0.
  c.m_nIndex = GetCount();
  m_items.push_back(c);
  // Runs after the push, because the enum item's hook searches the list and has to find the new
  // entry.
  if (m_owner) m_owner->OnConstraintsChanged();
  return &m_items.back();
}

CString CXTPPropertyGridItemConstraints::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_items[index].m_strConstraint : CString();
}

CXTPPropertyGridItemConstraint* CXTPPropertyGridItemConstraints::GetConstraintAt(int index) {
  return index >= 0 && index < GetCount() ? &m_items[index] : nullptr;
}

// The match ignores case and the first hit wins, so of two entries that differ in case alone the
// later one cannot be reached by text.
int CXTPPropertyGridItemConstraints::FindConstraint(LPCTSTR text) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[i].m_strConstraint.CompareNoCase(text) == 0) return i;
  return -1;
}

int CXTPPropertyGridItemConstraints::FindConstraint(DWORD_PTR data) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[i].m_dwData == data) return i;
  return -1;
}

// ---- items

CXTPPropertyGridItem::CXTPPropertyGridItem(LPCTSTR caption, LPCTSTR value, CString* bind) : m_bind(bind) {
  SplitCaption(caption, m_caption, m_description);
  // A bound variable wins over the value argument. The default is copied from the result, so a new
  // item does not count as changed.
  m_value = bind ? *bind : CString(value);
  m_defaultValue = m_value;
  m_constraints.m_owner = this;
}

CXTPPropertyGridItem::CXTPPropertyGridItem(UINT id, LPCTSTR value, CString* bind)
    : CXTPPropertyGridItem(static_cast<LPCTSTR>(nullptr), value, bind) {
  m_id = id;
}

CXTPPropertyGridItem::~CXTPPropertyGridItem() {
  // The grid drops its selection if it points here. Children are destroyed after this body and
  // report themselves the same way, so a selected descendant is cleared too.
  if (m_grid) m_grid->OnItemRemoved(this);
}

// Stores the text, copies it to the bound string and repaints, without a notification. The bound
// string must outlive later calls, since it is written through a raw pointer.
void CXTPPropertyGridItem::SetValue(CString value) {
  m_value = value;
  if (m_bind) *m_bind = value;
  RedrawItem();
}

void CXTPPropertyGridItem::SetHidden(BOOL hidden) {
  m_hidden = hidden != FALSE;
  if (m_grid) m_grid->OnItemVisibilityChanged();
}

void CXTPPropertyGridItem::Expand() {
  if (m_expanded) return;
  m_expanded = true;
  if (m_grid) m_grid->OnItemVisibilityChanged();
}

void CXTPPropertyGridItem::Collapse() {
  if (!m_expanded) return;
  m_expanded = false;
  if (m_grid) m_grid->OnItemVisibilityChanged();
}

// Visible means not hidden, with every ancestor both shown and expanded. The item's own expanded
// flag plays no part. Items start collapsed, categories included, so children stay invisible until
// the parent is expanded.
BOOL CXTPPropertyGridItem::IsVisible() const {
  if (m_hidden) return FALSE;
  for (const CXTPPropertyGridItem* p = m_parent; p; p = p->m_parent)
    if (p->m_hidden || !p->m_expanded) return FALSE;
  return TRUE;
}

void CXTPPropertyGridItem::Attach(CXTPPropertyGrid* grid, CXTPPropertyGridItem* parent) {
  m_grid = grid;
  m_parent = parent;
  // A subtree may be built before its root joins a grid; the recursion then hands the grid pointer
  // to the descendants that were added while it was still null.
  for (auto& child : m_children) child->Attach(grid, this);
}

// Takes ownership through m_children and mirrors the pointer in m_childList, which GetChilds
// exposes; the two lists must keep the same items in the same order.
CXTPPropertyGridItem* CXTPPropertyGridItem::AddChildItem(CXTPPropertyGridItem* item) {
  if (item == nullptr) return nullptr;
  m_children.emplace_back(item);
  m_childList.push_back(item);
  item->Attach(m_grid, this);
  // Called after Attach so the hook can use its parent. The grid is still null if the parent has
  // not joined one, and the hook is not repeated when it does.
  item->OnAddChildItem();
  if (m_grid) m_grid->OnItemVisibilityChanged();
  return item;
}

void CXTPPropertyGridItem::Select() {
  if (m_grid) m_grid->SetSelectedItem(this);
}

BOOL CXTPPropertyGridItem::IsSelected() const { return m_grid && m_grid->GetSelectedItem() == this ? TRUE : FALSE; }

void CXTPPropertyGridItem::RedrawItem() {
  if (m_grid && m_grid->GetSafeHwnd()) m_grid->Invalidate(FALSE);
}

// The path of a user edit: the virtual SetValue converts and stores first, so the owner reads the
// new value when the notification arrives.
void CXTPPropertyGridItem::OnValueChanged(CString value) {
  SetValue(value);
  if (m_grid) m_grid->NotifyValueChanged(this);
}

void CXTPPropertyGridItem::OnInplaceButtonDown(CXTPPropertyGridInplaceButton*) {}

BOOL CXTPPropertyGridItem::AcceptEditedValue(const CString& text) const {
  // A list that cannot be typed into takes only its own entries.
  if (!(m_flags & xtpGridItemHasEdit) && !m_constraints.IsEmpty())
    return m_constraints.FindConstraint(static_cast<LPCTSTR>(text)) >= 0 ? TRUE : FALSE;
  return TRUE;
}

// ---- bool

CXTPPropertyGridItemBool::CXTPPropertyGridItemBool(LPCTSTR caption, BOOL value, BOOL* bind)
    : CXTPPropertyGridItem(caption) {
  Init(value, bind);
}

CXTPPropertyGridItemBool::CXTPPropertyGridItemBool(UINT id, BOOL value, BOOL* bind) : CXTPPropertyGridItem(id) {
  Init(value, bind);
}

// Runs in the constructor body, after m_true and m_false have their texts. The default is taken
// last, once SetBool has produced the shown text; otherwise the item would start out as changed.
void CXTPPropertyGridItemBool::Init(BOOL value, BOOL* bind) {
  m_boolBind = bind;
  SetFlags(xtpGridItemHasComboButton);
  GetConstraints()->AddConstraint(m_true);
  GetConstraints()->AddConstraint(m_false);
  SetBool(bind ? *bind : value);
  SetDefaultValue(m_value);
}

void CXTPPropertyGridItemBool::SetBool(BOOL value) {
  m_bool = value != FALSE;
  if (m_boolBind) *m_boolBind = m_bool ? TRUE : FALSE;
  // The qualified call is needed: the override of SetValue leads back to SetBool and would recurse
  // without end.
  CXTPPropertyGridItem::SetValue(m_bool ? m_true : m_false);
}

// Texts other than the true text give false. The edit path filters them beforehand with
// AcceptEditedValue.
void CXTPPropertyGridItemBool::SetValue(CString value) { SetBool(value.CompareNoCase(m_true) == 0 ? TRUE : FALSE); }

BOOL CXTPPropertyGridItemBool::AcceptEditedValue(const CString& text) const {
  return text.CompareNoCase(m_true) == 0 || text.CompareNoCase(m_false) == 0 ? TRUE : FALSE;
}

BOOL CXTPPropertyGridItemBool::SetTrueFalseText(LPCTSTR trueText, LPCTSTR falseText) {
  if (CString(trueText).IsEmpty() || CString(falseText).IsEmpty() || CString(trueText) == CString(falseText))
    return FALSE;
  // Must be read before the texts change. An item showing its default "True" then gets the new
  // true text as its default as well, and is not marked changed by a mere renaming.
  const bool wasDefault = GetDefaultValue() == m_value;
  m_true = trueText;
  m_false = falseText;
  GetConstraints()->RemoveAll();
  GetConstraints()->AddConstraint(m_true);
  GetConstraints()->AddConstraint(m_false);
  SetBool(m_bool ? TRUE : FALSE);
  if (wasDefault) SetDefaultValue(m_value);
  return TRUE;
}

// ---- enumeration

CXTPPropertyGridItemEnum::CXTPPropertyGridItemEnum(LPCTSTR caption, int value, int* bind)
    : CXTPPropertyGridItem(caption), m_enum(bind ? *bind : value), m_enumBind(bind) {
  // SetEnum would have no effect here: the list is still empty, and a number without an entry is
  // ignored. OnConstraintsChanged fills in the text later.
  SetFlags(xtpGridItemHasComboButton);
}

CXTPPropertyGridItemEnum::CXTPPropertyGridItemEnum(UINT id, int value, int* bind)
    : CXTPPropertyGridItem(id), m_enum(bind ? *bind : value), m_enumBind(bind) {
  SetFlags(xtpGridItemHasComboButton);
}

void CXTPPropertyGridItemEnum::OnConstraintsChanged() {
  // The entries arrive after construction: once the current number has an
  // entry, the item shows it, and that is its default until told otherwise.
  const int index = GetConstraints()->FindConstraint(static_cast<DWORD_PTR>(m_enum));
  // With the number 2 and entries added as 1 "Low" and 2 "High", the first add ends here and the
  // second one sets the text to "High".
  if (index < 0) return;
  const bool untouched = GetDefaultValue() == m_value;
  m_value = GetConstraints()->GetAt(index);
  if (untouched) SetDefaultValue(m_value);
}

// Number, bound variable and text change together or not at all. If two entries carry the same
// number, the text of the first is shown.
void CXTPPropertyGridItemEnum::SetEnum(int value) {
  const int index = GetConstraints()->FindConstraint(static_cast<DWORD_PTR>(value));
  if (index < 0) return;
  m_enum = value;
  if (m_enumBind) *m_enumBind = value;
  CXTPPropertyGridItem::SetValue(GetConstraints()->GetAt(index));
}

void CXTPPropertyGridItemEnum::SetValue(CString value) {
  const int index = GetConstraints()->FindConstraint(static_cast<LPCTSTR>(value));
  if (index < 0) return;
  SetEnum(static_cast<int>(GetConstraints()->GetConstraintAt(index)->m_dwData));
}

BOOL CXTPPropertyGridItemEnum::AcceptEditedValue(const CString& text) const {
  // GetConstraints has no const form, hence the cast; the search itself changes nothing.
  return const_cast<CXTPPropertyGridItemEnum*>(this)->GetConstraints()->FindConstraint(static_cast<LPCTSTR>(text)) >= 0
             ? TRUE
             : FALSE;
}

// ---- number

CXTPPropertyGridItemNumber::CXTPPropertyGridItemNumber(LPCTSTR caption, long value, long* bind)
    : CXTPPropertyGridItem(caption), m_numberBind(bind) {
  SetNumber(bind ? *bind : value);
  SetDefaultValue(m_value);
}

CXTPPropertyGridItemNumber::CXTPPropertyGridItemNumber(UINT id, long value, long* bind)
    : CXTPPropertyGridItem(id), m_numberBind(bind) {
  SetNumber(bind ? *bind : value);
  SetDefaultValue(m_value);
}

void CXTPPropertyGridItemNumber::SetNumber(long value) {
  m_number = value;
  if (m_numberBind) *m_numberBind = value;
  CXTPPropertyGridItem::SetValue(FormatLong(value));
}

// A text that does not parse leaves number, bound variable and text as they were. One that does is
// rewritten in plain form, so " 42 " is stored as "42".
void CXTPPropertyGridItemNumber::SetValue(CString value) {
  long v = 0;
  if (ParseLong(value, v)) SetNumber(v);
}

BOOL CXTPPropertyGridItemNumber::AcceptEditedValue(const CString& text) const {
  long v = 0;
  return ParseLong(text, v) ? TRUE : FALSE;
}

// ---- grid

CXTPPropertyGrid::CXTPPropertyGrid() = default;

// The categories are destroyed after this body, when m_selected, declared later, is already gone.
// Clearing the grid pointers here keeps the item destructors from calling OnItemRemoved on it.
CXTPPropertyGrid::~CXTPPropertyGrid() {
  m_selected = nullptr;
  // Items must not call back into a grid that is going away.
  std::function<void(CXTPPropertyGridItem&)> detach = [&](CXTPPropertyGridItem& item) {
    item.m_grid = nullptr;
    for (auto& c : item.m_children) detach(*c);
  };
  for (auto& c : m_categories) detach(*c);
}

BOOL CXTPPropertyGrid::Create(const RECT& rect, CWnd* parent, UINT id, DWORD listStyle) {
  // The low 16 bits of listStyle pass through, the part Win32 leaves to the window class; general
  // WS_ styles in the high half are dropped.
  return CreateEx(0, "OvPropertyGrid", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | (listStyle & 0xFFFF), rect, parent, id);
}

// Takes ownership of a given category, in which case caption is not used; otherwise it creates
// one. Clearing the flags removes the edit and button abilities.
CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(LPCTSTR caption, CXTPPropertyGridItem* category) {
  if (category == nullptr) category = new CXTPPropertyGridItem(caption);
  category->m_category = true;
  category->SetFlags(0);
  m_categories.emplace_back(category);
  m_categoryList.push_back(category);
  category->Attach(this, nullptr);
  category->OnAddChildItem();
  OnItemVisibilityChanged();
  return category;
}

CXTPPropertyGridItem* CXTPPropertyGrid::AddCategory(UINT id, CXTPPropertyGridItem* category) {
  CXTPPropertyGridItem* c = AddCategory(static_cast<LPCTSTR>(nullptr), category);
  // Set after the category has been attached, so its OnAddChildItem hook does not see this id yet.
  c->SetID(id);
  return c;
}

void CXTPPropertyGrid::ResetContent() {
  m_selected = nullptr;
  m_categoryList.clear();
  // The items are moved out first, so the grid is already empty while their destructors call back
  // into it. The selection is dropped without a notification.
  auto gone = std::move(m_categories);
  m_categories.clear();
  gone.clear();
  OnItemVisibilityChanged();
}

// Hidden and collapsed items are searched too, and the first hit in tree order wins. Items without
// an id keep 0, so a search for 0 returns the first of those.
CXTPPropertyGridItem* CXTPPropertyGrid::FindItem(UINT id) const {
  std::function<CXTPPropertyGridItem*(CXTPPropertyGridItem*)> find = [&](CXTPPropertyGridItem* item) {
    if (item->GetID() == id) return item;
    for (CXTPPropertyGridItem* c : item->GetChilds())
      if (CXTPPropertyGridItem* hit = find(c)) return hit;
    // The cast gives this return the same type as the others, which the lambda's deduced return
    // type requires.
    return static_cast<CXTPPropertyGridItem*>(nullptr);
  };
  for (CXTPPropertyGridItem* c : m_categoryList)
    if (CXTPPropertyGridItem* hit = find(c)) return hit;
  return nullptr;
}

CXTPPropertyGridItem* CXTPPropertyGrid::FindItem(LPCTSTR caption) const {
  std::function<CXTPPropertyGridItem*(CXTPPropertyGridItem*)> find = [&](CXTPPropertyGridItem* item) {
    if (item->GetCaption() == CString(caption)) return item;
    for (CXTPPropertyGridItem* c : item->GetChilds())
      if (CXTPPropertyGridItem* hit = find(c)) return hit;
    return static_cast<CXTPPropertyGridItem*>(nullptr);
  };
  for (CXTPPropertyGridItem* c : m_categoryList)
    if (CXTPPropertyGridItem* hit = find(c)) return hit;
  return nullptr;
}

void CXTPPropertyGrid::ShowHelp(BOOL show) {
  m_help = show != FALSE;
  OnItemVisibilityChanged();
}

void CXTPPropertyGrid::ShowToolBar(BOOL show) {
  m_toolBar = show != FALSE;
  OnItemVisibilityChanged();
}

void CXTPPropertyGrid::NavigateItems(BOOL tabItems, BOOL tabCategories) {
  m_tabItems = tabItems != FALSE;
  m_tabCategories = tabCategories != FALSE;
}

void CXTPPropertyGrid::SetTheme(int theme) {
  m_theme = std::max(0, theme);
  OnItemVisibilityChanged();
}

void CXTPPropertyGrid::SetPropertySort(XTPPropertyGridSortOrder sort) {
  if (m_sort == sort) return;
  m_sort = sort;
  Notify(XTP_PGN_SORTORDER_CHANGED, nullptr);
  OnItemVisibilityChanged();
}

void CXTPPropertyGrid::SetViewDivider(double divider) {
  // Leaves both columns at least a tenth of the width: in a 200 pixel client the divider stays
  // between 20 and 180.
  m_divider = std::clamp(divider, 0.1, 0.9);
  OnItemVisibilityChanged();
}

void CXTPPropertyGrid::SetSelectedItem(CXTPPropertyGridItem* item) {
  if (item == m_selected) return;
  m_selected = item;
  Notify(XTP_PGN_SELECTION_CHANGED, item);
  OnItemVisibilityChanged();
}

// The common refresh after a change of layout or look. A selection that is no longer visible is
// cleared here, with no message to the owner.
void CXTPPropertyGrid::OnItemVisibilityChanged() {
  if (m_selected && !m_selected->IsVisible()) m_selected = nullptr;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CXTPPropertyGrid::OnItemRemoved(CXTPPropertyGridItem* item) {
  if (m_selected == item) m_selected = nullptr;
}

// Without a window nothing is sent, so changes made before Create are silent. SendMessage returns
// after the owner has handled it, so the owner's reaction comes before the caller's next step.
void CXTPPropertyGrid::Notify(WPARAM what, CXTPPropertyGridItem* item) {
  if (!GetSafeHwnd()) return;
  CWnd* owner = GetOwner();
  if (owner == nullptr) owner = GetParent();
  if (owner) owner->SendMessage(XTPWM_PROPERTYGRID_NOTIFY, what, reinterpret_cast<LPARAM>(item));
}

void CXTPPropertyGrid::NotifyValueChanged(CXTPPropertyGridItem* item) {
  Notify(XTP_PGN_ITEMVALUE_CHANGED, item);
  OnItemValueChanged(item);
  if (GetSafeHwnd()) Invalidate(FALSE);
}

bool CXTPPropertyGrid::EditItemValue(CXTPPropertyGridItem* item, const CString& text) {
  if (item == nullptr || item->GetGrid() != this || item->IsCategory() || item->GetReadOnly() || !item->IsVisible())
    return false;
  // Checked before the comparison, so a text the item refuses returns false even if it equals the
  // current value.
  if (!item->AcceptEditedValue(text)) return false;
  if (text == item->GetValue()) return true;
  item->OnValueChanged(text);
  return true;
}

bool CXTPPropertyGrid::PressInplaceButton(CXTPPropertyGridItem* item, UINT buttonId) {
  if (item == nullptr || item->GetGrid() != this || item->GetReadOnly() || !item->IsVisible()) return false;
  // Maps the button id to the item flag it needs: 100 to 2, 101 to 4, other ids to 0, which is
  // refused below. Categories added through AddCategory have their flags cleared and so are
  // normally refused too.
  const UINT flag = buttonId == XTP_ID_PROPERTYGRID_EXPANDBUTTON ? xtpGridItemHasExpandButton
                    : buttonId == XTP_ID_PROPERTYGRID_COMBOBUTTON ? xtpGridItemHasComboButton
                                                                  : 0;
  if (flag == 0 || !(item->GetFlags() & flag)) return false;
  SetSelectedItem(item);
  // Lives on the stack for this call, so an OnInplaceButtonDown override must not keep the
  // pointer.
  CXTPPropertyGridInplaceButton button(buttonId, item);
  Notify(XTP_PGN_INPLACEBUTTONDOWN, item);
  item->OnInplaceButtonDown(&button);
  return true;
}

bool CXTPPropertyGrid::ToggleCheckBox(CXTPPropertyGridItem* item) {
  auto* b = dynamic_cast<CXTPPropertyGridItemBool*>(item);
  if (b == nullptr || !b->IsCheckBoxStyle()) return false;
  // The item's own texts: a bool with other texts takes only those.
  return EditItemValue(b, b->GetBool() ? b->GetFalseText() : b->GetTrueText());
}

bool CXTPPropertyGrid::IsDrawnChanged(const CXTPPropertyGridItem* item) const {
  return m_highlightChanged && item && !item->IsCategory() && item->IsValueChanged();
}

CRect CXTPPropertyGrid::GetToolBarRect() const {
  CRect client;
  GetClientRect(&client);
  return m_toolBar ? CRect(0, 0, client.right, kToolBarHeight) : CRect(0, 0, client.right, 0);
}

CRect CXTPPropertyGrid::GetHelpRect() const {
  CRect client;
  GetClientRect(&client);
  // A client 200 high gives a panel from 142 to 200; one 40 high would start at -18 and is held at
  // 0. With help off the rectangle is empty at the bottom edge.
  return m_help ? CRect(0, std::max<int>(0, client.bottom - kHelpHeight), client.right, client.bottom)
                : CRect(0, client.bottom, client.right, client.bottom);
}

// Rows are stacked below the tool bar and may run past the client's bottom. With the bar shown the
// first row spans 25 to 43 and the next 43 to 61; without it they start at 0.
std::vector<CXTPPropertyGrid::Row> CXTPPropertyGrid::GetRows() const {
  std::vector<Row> rows;
  CRect client;
  GetClientRect(&client);
  int y = GetToolBarRect().bottom;
  auto add = [&](CXTPPropertyGridItem* item, int level) {
    rows.push_back({item, level, CRect(0, y, client.right, y + kRowHeight)});
    y += kRowHeight;
  };
  // The flat list holds the direct children of unhidden categories, without the categories or
  // deeper levels. The other two orders share the tree walk below and keep the order of adding.
  if (m_sort == xtpGridSortAlphabetical) {
    std::vector<CXTPPropertyGridItem*> flat;
    for (CXTPPropertyGridItem* c : m_categoryList)
      if (!c->GetHidden())
        for (CXTPPropertyGridItem* i : c->GetChilds())
          if (!i->GetHidden()) flat.push_back(i);
    // Stable, so items whose captions differ at most in case keep their category order.
    std::stable_sort(flat.begin(), flat.end(), [](CXTPPropertyGridItem* a, CXTPPropertyGridItem* b) {
      return a->GetCaption().CompareNoCase(b->GetCaption()) < 0;
    });
    for (CXTPPropertyGridItem* i : flat) add(i, 1);
    return rows;
  }
  std::function<void(CXTPPropertyGridItem*, int)> walk = [&](CXTPPropertyGridItem* item, int level) {
    if (item->GetHidden()) return;
    add(item, level);
    if (item->IsExpanded())
      for (CXTPPropertyGridItem* c : item->GetChilds()) walk(c, level + 1);
  };
  for (CXTPPropertyGridItem* c : m_categoryList) walk(c, 0);
  return rows;
}

LRESULT CXTPPropertyGrid::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    // The halves are cast to short because mouse coordinates are signed: 0xFFFF means -1, not
    // 65535.
    const CPoint p(static_cast<short>(lParam & 0xFFFF), static_cast<short>((lParam >> 16) & 0xFFFF));
    for (const Row& row : GetRows()) {
      if (!row.rect.PtInRect(p)) continue;
      CXTPPropertyGridItem* item = row.item;
      const int indent = row.level * 14;
      // The expand zone covers the indent and the 14 pixels after it: at level 1 a click with x
      // below 28 toggles, which includes the box drawn from 17 to 26. A double click toggles
      // anywhere in the row.
      if (item->HasChilds() && (message == WM_LBUTTONDBLCLK || p.x < indent + 14)) {
        if (item->IsExpanded())
          item->Collapse();
        else
          item->Expand();
        Notify(XTP_PGN_ITEMEXPANDCHANGED, item);
      }
      // Comes before the button test, so a first click on the button's square both selects the row
      // and presses the button.
      SetSelectedItem(item);
      const CRect button(row.rect.right - kRowHeight, row.rect.top, row.rect.right, row.rect.bottom);
      if (button.PtInRect(p) && (m_buttonsAlways || item->IsSelected())) {
        if (item->GetFlags() & xtpGridItemHasExpandButton)
          PressInplaceButton(item, XTP_ID_PROPERTYGRID_EXPANDBUTTON);
        else if (item->GetFlags() & xtpGridItemHasComboButton)
          PressInplaceButton(item, XTP_ID_PROPERTYGRID_COMBOBUTTON);
      } else if (p.x >= static_cast<int>(row.rect.Width() * m_divider)) {
        // Reached for clicks in the value column outside the button's square; items not shown as a
        // check box ignore it.
        ToggleCheckBox(item);
      }
      break;
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CXTPPropertyGrid::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  toolkit::FontSet fonts;
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  dc.SetBkMode(TRANSPARENT);
  const COLORREF band = m_theme == 0 ? RGB(212, 208, 200) : RGB(240, 240, 240);
  const int divider = static_cast<int>(client.Width() * m_divider);
  const CRect toolBar = GetToolBarRect();
  if (m_toolBar) dc.FillSolidRect(&toolBar, band);
  for (const Row& row : GetRows()) {
    CXTPPropertyGridItem* item = row.item;
    const int indent = row.level * 14;
    if (item->IsCategory()) {
      dc.FillSolidRect(&row.rect, band);
      CRect r(indent + 14, row.rect.top, row.rect.right, row.rect.bottom);
      CFont* old = dc.SelectObject(&fonts.Font(toolkit::FontRole::Bold));
      dc.SetTextColor(RGB(0, 0, 0));
      dc.DrawText(item->GetCaption(), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      dc.SelectObject(old);
    } else {
      const bool selected = item->IsSelected() != FALSE;
      CRect captionRect(indent + 14, row.rect.top, divider, row.rect.bottom);
      if (selected) dc.FillSolidRect(&captionRect, RGB(51, 153, 255));
      // old keeps the font the DC came with. The later selections in this branch discard their
      // results, so the single restore at its end is enough.
      CFont* old = dc.SelectObject(&fonts.Font(toolkit::FontRole::Body));
      dc.SetTextColor(selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
      CRect r = captionRect;
      r.left += 2;
      dc.DrawText(item->GetCaption(), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      dc.SelectObject(IsDrawnChanged(item) ? &fonts.Font(toolkit::FontRole::Bold) : &fonts.Font(toolkit::FontRole::Body));
      dc.SetTextColor(item->GetReadOnly() ? RGB(128, 128, 128) : RGB(0, 0, 0));
      CRect v(divider + 3, row.rect.top, row.rect.right, row.rect.bottom);
      // A read-only item takes no press: it shows no button either.
      const bool showButton = (m_buttonsAlways || selected) && !item->GetReadOnly() &&
                              (item->GetFlags() & (xtpGridItemHasExpandButton | xtpGridItemHasComboButton));
      // Keeps the text clear of the button: in a row 200 wide with the divider at 100, the value
      // runs from 103 to 182 and the button from 182 to 200.
      if (showButton) v.right -= kRowHeight;
      dc.DrawText(item->GetViewValue(), &v, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      if (showButton) {
        CRect b(row.rect.right - kRowHeight, row.rect.top, row.rect.right, row.rect.bottom);
        dc.FillSolidRect(&b, RGB(225, 225, 225));
        dc.SelectObject(&fonts.Font(toolkit::FontRole::Body));
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText((item->GetFlags() & xtpGridItemHasExpandButton) ? "..." : "v", &b,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      dc.SelectObject(old);
      dc.FillSolidRect(divider, row.rect.top, 1, row.rect.Height(), RGB(212, 208, 200));
    }
    if (item->HasChilds()) {
      // A 9 pixel box centred in the 18 pixel row. The horizontal stroke makes a minus; a
      // collapsed item gets the vertical one too and shows a plus.
      const CRect box(indent + 3, row.rect.top + 5, indent + 12, row.rect.top + 14);
      dc.Rectangle(&box);
      dc.MoveTo(box.left + 2, box.top + 4);
      dc.LineTo(box.right - 2, box.top + 4);
      if (!item->IsExpanded()) {
        dc.MoveTo(box.left + 4, box.top + 2);
        dc.LineTo(box.left + 4, box.bottom - 2);
      }
    }
    dc.FillSolidRect(0, row.rect.bottom - 1, row.rect.right, 1, RGB(236, 233, 216));
  }
  // Painted last so the panel covers rows that reach into its area.
  if (m_help) {
    const CRect help = GetHelpRect();
    dc.FillSolidRect(&help, band);
    if (m_selected) {
      CRect r(help.left + 6, help.top + 4, help.right - 6, help.top + 20);
      CFont* old = dc.SelectObject(&fonts.Font(toolkit::FontRole::Bold));
      dc.SetTextColor(RGB(0, 0, 0));
      dc.DrawText(m_selected->GetCaption(), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      dc.SelectObject(&fonts.Font(toolkit::FontRole::Body));
      CRect d(help.left + 6, help.top + 20, help.right - 6, help.bottom - 2);
      dc.DrawText(m_selected->GetDescription(), &d, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
      dc.SelectObject(old);
    }
  }
}
