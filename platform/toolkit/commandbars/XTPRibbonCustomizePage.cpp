/*
 * Provides two property pages for customising the ribbon: one edits the Quick Access controls, the
 * other shows and hides tabs. Each page gathers command categories from menu resources through
 * AddCategories, and OnInitDialog then fills the lists from them. Button clicks arrive in
 * WindowProc, which calls a method that changes the ribbon itself and then refills the affected
 * list from it. The ribbon is thus the only record of the state, and changes take effect at once.
 * The category combo and command list are filled by helpers both pages share, which depends on
 * equal control ids.
 */
#include "platform/toolkit/commandbars/XTPRibbonCustomizePage.h"

#include <algorithm>

#include "platform/classlib/AppModule.h"
#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/window/BasicControls.h"
#include "platform/window/DialogTemplate.h"

namespace {

// Turns a menu text into a list entry: "&Open...\tCtrl+O" loses its shortcut at the tab character,
// then its ampersand, and becomes "Open...".
CString Plain(const CString& text) {
  CString plain = text;
  const int tab = plain.Find('\t');
  if (tab >= 0) plain = plain.Left(tab);
  plain.Remove('&');
  return plain;
}

// Flattens a menu depth first, so a submenu's commands stand where the submenu stood, and a
// command found in two places is listed twice. The depth starts at 0 and the limit lets levels 0
// to 16 through, which bounds the recursion.
void CollectCommands(CMenu* menu, std::vector<std::pair<UINT, CString>>& out, int depth) {
  if (menu == nullptr || depth > 16) return;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    if (CMenu* sub = menu->GetSubMenu(i)) {
      CollectCommands(sub, out, depth + 1);
      continue;
    }
    const UINT id = menu->GetMenuItemID(i);
    // Separators and entries without an id cannot be run as commands, so they are left out of the
    // lists.
    if (id == 0 || (menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)) continue;
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    // A menu names the program by "%s" ("%s Options", "Exit %s"), which the
    // ribbon's buttons fill in as they are made: the lists show the name.
    text.Replace("%s", OvGetAppName().GetString());
    // Plain runs after the name is filled in, so an ampersand in the program's name is dropped
    // too.
    out.emplace_back(id, Plain(text));
  }
}

// Adds the child and visible styles that every control of the pages needs, so the templates spell
// out only what differs.
ui::ControlTemplate Control(ui::WidgetKind kind, UINT id, const char* text, CRect rect, DWORD style = 0) {
  ui::ControlTemplate c;
  c.kind = kind;
  c.id = id;
  c.text = text;
  c.rect = rect;
  c.style = WS_CHILD | WS_VISIBLE | style;
  return c;
}

// The two pages' templates: lists side by side with their buttons between.
// Each control is a tab stop; the lists have their border and, when their
// entries do not fit, their scroll bar.
void RegisterTemplates() {
  // The initialiser of a function's static runs once, so the templates are registered a single
  // time although the load hook and each page's constructor call this function.
  static const bool done = [] {
    using K = ui::WidgetKind;
    constexpr DWORD list = WS_TABSTOP | WS_BORDER | WS_VSCROLL;
    ui::DialogTemplate quick;
    quick.id = CXTPRibbonCustomizeQuickAccessPage::kTemplateId;
    quick.caption = "Quick Access Toolbar";
    quick.rect = CRect(0, 0, 300, 200);
    quick.style = WS_CHILD;
    // The combo's rectangle reaches down to 100, across the list that begins at 22, because a
    // drop-down combo's height includes its opened list. The list boxes have no sort style: their
    // rows must keep the order in which they are filled.
    quick.controls = {
        Control(K::ComboBox, CXTPRibbonCustomizeQuickAccessPage::kCategories, "", CRect(6, 6, 130, 100),
                CBS_DROPDOWNLIST | WS_TABSTOP),
        Control(K::ListBox, CXTPRibbonCustomizeQuickAccessPage::kCommands, "", CRect(6, 22, 130, 190), list),
        Control(K::Button, CXTPRibbonCustomizeQuickAccessPage::kAdd, "&Add >>", CRect(136, 60, 164, 74), WS_TABSTOP),
        Control(K::Button, CXTPRibbonCustomizeQuickAccessPage::kRemove, "<< &Remove", CRect(136, 80, 164, 94),
                WS_TABSTOP),
        Control(K::ListBox, CXTPRibbonCustomizeQuickAccessPage::kQuickAccess, "", CRect(170, 22, 294, 170), list),
        Control(K::Button, CXTPRibbonCustomizeQuickAccessPage::kReset, "Re&set", CRect(244, 176, 294, 190), WS_TABSTOP),
    };
    ui::DialogTemplates::Register(quick);
    ui::DialogTemplate ribbon;
    ribbon.id = CXTPRibbonCustomizePage::kTemplateId;
    ribbon.caption = "Customize Ribbon";
    ribbon.rect = CRect(0, 0, 300, 200);
    ribbon.style = WS_CHILD;
    ribbon.controls = {
        Control(K::ComboBox, CXTPRibbonCustomizePage::kCategories, "", CRect(6, 6, 130, 100),
                CBS_DROPDOWNLIST | WS_TABSTOP),
        Control(K::ListBox, CXTPRibbonCustomizePage::kCommands, "", CRect(6, 22, 130, 190), list),
        Control(K::ListBox, CXTPRibbonCustomizePage::kTabs, "", CRect(170, 22, 294, 170), list),
        Control(K::Button, CXTPRibbonCustomizePage::kShowTab, "&Show", CRect(170, 176, 228, 190), WS_TABSTOP),
        Control(K::Button, CXTPRibbonCustomizePage::kHideTab, "&Hide", CRect(236, 176, 294, 190), WS_TABSTOP),
    };
    ui::DialogTemplates::Register(ribbon);
    return true;
  }();
  (void)done;
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterTemplates);

// Null when the page has no such control or it is of another class, so callers test the result
// before use.
template <typename T>
T* Item(CWnd& page, UINT id) {
  return dynamic_cast<T*>(page.GetDlgItem(static_cast<int>(id)));
}

// A button's notification carries the control id in the low word of wParam and the notification
// code in the high word; both must match.
bool IsClick(UINT message, WPARAM wParam, UINT id) {
  return message == WM_COMMAND && LOWORD(wParam) == id && HIWORD(wParam) == BN_CLICKED;
}

// The category combo box and the command list both pages share.
// Both pages number the two controls alike.
constexpr UINT kCategoryCombo = 1001, kCommandList = 1002;

// Selects the first category, or none when there are none. Setting the selection from code sends
// no CBN_SELCHANGE, so the caller has to fill the command list itself afterwards.
void FillCategories(CWnd& page, const std::vector<CXTPCustomizeCategory>& categories) {
  if (auto* combo = Item<CComboBox>(page, kCategoryCombo)) {
    combo->ResetContent();
    for (const auto& c : categories) combo->AddString(c.name);
    combo->SetCurSel(categories.empty() ? -1 : 0);
  }
}

// The combo's row is used directly as the index into categories, which holds because the rows were
// added in that order and the combo does not sort. With no category selected the list is left
// empty.
void FillCategoryCommands(CWnd& page, const std::vector<CXTPCustomizeCategory>& categories) {
  auto* combo = Item<CComboBox>(page, kCategoryCombo);
  auto* list = Item<CListBox>(page, kCommandList);
  if (combo == nullptr || list == nullptr) return;
  list->ResetContent();
  const int category = combo->GetCurSel();
  if (category < 0 || category >= static_cast<int>(categories.size())) return;
  // Each row carries its command id as item data, which the Add button reads back; the text is for
  // display only.
  for (const auto& [id, text] : categories[static_cast<std::size_t>(category)].commands)
    list->SetItemData(list->AddString(text), id);
}

// The shared helpers look controls up by these two numbers, so renumbering them on one page alone
// stops the build here.
static_assert(CXTPRibbonCustomizePage::kCategories == kCategoryCombo && CXTPRibbonCustomizePage::kCommands == kCommandList &&
              CXTPRibbonCustomizeQuickAccessPage::kCategories == kCategoryCombo &&
              CXTPRibbonCustomizeQuickAccessPage::kCommands == kCommandList);

}  // namespace

// Each top-level popup of the menu becomes a category named after it, with all its nested commands
// in one list. Commands placed directly on the top level are skipped, and a popup without commands
// still gives an empty category. A menu that cannot be loaded gives no categories.
std::vector<CXTPCustomizeCategory> XTPCustomizeCategoriesOf(UINT menuId) {
  std::vector<CXTPCustomizeCategory> categories;
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return categories;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    CMenu* sub = menu.GetSubMenu(i);
    if (sub == nullptr) continue;
    CXTPCustomizeCategory category;
    CString name;
    menu.GetMenuString(static_cast<UINT>(i), name, MF_BYPOSITION);
    category.name = Plain(name);
    CollectCommands(sub, category.commands, 0);
    categories.push_back(std::move(category));
  }
  return categories;
}

// ---- Quick Access ----

CXTPRibbonCustomizeQuickAccessPage::CXTPRibbonCustomizeQuickAccessPage(CXTPCommandBars* bars)
    : CXTPPropertyPage((RegisterTemplates(), kTemplateId)), m_bars(bars) {}

// Asked for at each use and not kept, so the page follows whatever ribbon the command bars have
// now. Null without command bars, which the callers handle.
CXTPRibbonBar* CXTPRibbonCustomizeQuickAccessPage::Ribbon() const {
  return m_bars != nullptr ? m_bars->GetRibbonBar() : nullptr;
}

// Can be called for several menus, each adding its categories after the earlier ones. It does not
// touch the combo, which is filled in OnInitDialog, so call it before the dialog is created.
BOOL CXTPRibbonCustomizeQuickAccessPage::AddCategories(UINT menuId) {
  std::vector<CXTPCustomizeCategory> more = XTPCustomizeCategoriesOf(menuId);
  if (more.empty()) return FALSE;
  for (auto& c : more) m_categories.push_back(std::move(c));
  return TRUE;
}

// Returns false and changes nothing for command 0, for a command already on the Quick Access bar,
// or when there is no ribbon.
bool CXTPRibbonCustomizeQuickAccessPage::AddToQuickAccess(UINT command) {
  CXTPRibbonBar* ribbon = Ribbon();
  if (ribbon == nullptr || command == 0 || ribbon->GetQuickAccessControls()->FindControl(static_cast<int>(command)) != nullptr)
    return false;
  ribbon->GetQuickAccessControls()->Add(xtpControlButton, static_cast<int>(command));
  FillQuickAccess();
  return true;
}

// The index is a position among the Quick Access controls and equals the list box row, since
// FillQuickAccess adds one row per control in order. The -1 of a list without selection is turned
// away by the range test.
bool CXTPRibbonCustomizeQuickAccessPage::RemoveFromQuickAccess(int index) {
  CXTPRibbonBar* ribbon = Ribbon();
  if (ribbon == nullptr || index < 0 || index >= ribbon->GetQuickAccessControls()->GetCount()) return false;
  ribbon->GetQuickAccessControls()->Remove(index);
  FillQuickAccess();
  return true;
}

void CXTPRibbonCustomizeQuickAccessPage::ResetQuickAccess() {
  if (CXTPRibbonBar* ribbon = Ribbon()) ribbon->GetQuickAccessControls()->Reset();
  FillQuickAccess();
}

// The order matters: FillCommands reads the combo's selection, which FillCategories sets.
BOOL CXTPRibbonCustomizeQuickAccessPage::OnInitDialog() {
  CXTPPropertyPage::OnInitDialog();
  FillCategories(*this, m_categories);
  FillCommands();
  FillQuickAccess();
  return TRUE;
}

void CXTPRibbonCustomizeQuickAccessPage::FillCommands() {
  FillCategoryCommands(*this, m_categories);
}

// Does nothing without a window, so the methods that change the Quick Access bar also work before
// the page is shown. Hidden controls are listed too, which keeps rows and control positions equal.
void CXTPRibbonCustomizeQuickAccessPage::FillQuickAccess() {
  auto* list = GetSafeHwnd() != nullptr ? Item<CListBox>(*this, kQuickAccess) : nullptr;
  CXTPRibbonBar* ribbon = Ribbon();
  if (list == nullptr || ribbon == nullptr) return;
  // The entry the user had selected stays selected (the one before it when
  // it went).
  const int selected = list->GetCurSel();
  list->ResetContent();
  CXTPControls* quick = ribbon->GetQuickAccessControls();
  for (int i = 0; i < quick->GetCount(); ++i) {
    CString caption = quick->GetAt(i)->GetCaption();
    caption.Remove('&');
    list->SetItemData(list->AddString(caption), static_cast<DWORD_PTR>(quick->GetAt(i)->GetID()));
  }
  // With three rows, removing row 2 gives min(2, 1) = 1, the new last row; removing row 0 leaves 0
  // selected, now the entry that followed it. An emptied list gets no selection.
  if (selected >= 0 && list->GetCount() > 0) list->SetCurSel(std::min(selected, list->GetCount() - 1));
}

LRESULT CXTPRibbonCustomizeQuickAccessPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kCategories && HIWORD(wParam) == CBN_SELCHANGE) {
    FillCommands();
    return 0;
  }
  if (IsClick(message, wParam, kAdd)) {
    auto* list = Item<CListBox>(*this, kCommands);
    // The command comes from the row's item data, and only when a row is selected.
    if (list != nullptr && list->GetCurSel() >= 0) AddToQuickAccess(static_cast<UINT>(list->GetItemData(list->GetCurSel())));
    return 0;
  }
  if (IsClick(message, wParam, kRemove)) {
    auto* list = Item<CListBox>(*this, kQuickAccess);
    if (list != nullptr) RemoveFromQuickAccess(list->GetCurSel());
    return 0;
  }
  if (IsClick(message, wParam, kReset)) {
    ResetQuickAccess();
    return 0;
  }
  return CXTPPropertyPage::WindowProc(message, wParam, lParam);
}

// ---- the ribbon page ----

CXTPRibbonCustomizePage::CXTPRibbonCustomizePage(CXTPCommandBars* bars)
    : CXTPPropertyPage((RegisterTemplates(), kTemplateId)), m_bars(bars) {}

CXTPRibbonBar* CXTPRibbonCustomizePage::Ribbon() const { return m_bars != nullptr ? m_bars->GetRibbonBar() : nullptr; }

BOOL CXTPRibbonCustomizePage::AddCategories(UINT menuId) {
  std::vector<CXTPCustomizeCategory> more = XTPCustomizeCategoriesOf(menuId);
  if (more.empty()) return FALSE;
  for (auto& c : more) m_categories.push_back(std::move(c));
  return TRUE;
}

// Works on the first tab with this id and returns false when there is none. Hiding the selected
// tab also moves the ribbon's selection, through SetVisible. The result is true even if the tab
// was already in the wanted state.
bool CXTPRibbonCustomizePage::ShowTab(int tabId, BOOL show) {
  CXTPRibbonBar* ribbon = Ribbon();
  CXTPRibbonTab* tab = ribbon != nullptr ? ribbon->FindTab(tabId) : nullptr;
  if (tab == nullptr) return false;
  tab->SetVisible(show);
  FillTabs();
  return true;
}

BOOL CXTPRibbonCustomizePage::OnInitDialog() {
  CXTPPropertyPage::OnInitDialog();
  FillCategories(*this, m_categories);
  FillCommands();
  FillTabs();
  return TRUE;
}

void CXTPRibbonCustomizePage::FillCommands() {
  FillCategoryCommands(*this, m_categories);
}

// Hidden tabs are listed as well, marked in their text, because this list is the place from which
// they are shown again.
void CXTPRibbonCustomizePage::FillTabs() {
  auto* list = GetSafeHwnd() != nullptr ? Item<CListBox>(*this, kTabs) : nullptr;
  CXTPRibbonBar* ribbon = Ribbon();
  if (list == nullptr || ribbon == nullptr) return;
  // Showing or hiding a tab keeps it selected, so the other button undoes it.
  const int selected = list->GetCurSel();
  list->ResetContent();
  for (int i = 0; i < ribbon->GetTabCount(); ++i) {
    CXTPRibbonTab* tab = ribbon->GetTab(i);
    CString caption = tab->GetCaption();
    caption.Remove('&');
    if (!tab->IsVisible()) caption += " (hidden)";
    // The row carries the tab's id, not its position, so a click finds the tab through FindTab.
    list->SetItemData(list->AddString(caption), static_cast<DWORD_PTR>(tab->GetID()));
  }
  // Showing or hiding leaves the number of rows unchanged, so the same row is the same tab; the
  // upper bound covers a ribbon that has fewer tabs than at the last fill.
  if (selected >= 0 && selected < list->GetCount()) list->SetCurSel(selected);
}

LRESULT CXTPRibbonCustomizePage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kCategories && HIWORD(wParam) == CBN_SELCHANGE) {
    FillCommands();
    return 0;
  }
  // Both buttons take the same path; asking again whether it was Show gives the flag, TRUE for
  // Show and FALSE for Hide. Without a selected row the click is consumed with no effect.
  if (IsClick(message, wParam, kShowTab) || IsClick(message, wParam, kHideTab)) {
    auto* list = Item<CListBox>(*this, kTabs);
    if (list != nullptr && list->GetCurSel() >= 0)
      ShowTab(static_cast<int>(list->GetItemData(list->GetCurSel())), IsClick(message, wParam, kShowTab));
    return 0;
  }
  return CXTPPropertyPage::WindowProc(message, wParam, lParam);
}
