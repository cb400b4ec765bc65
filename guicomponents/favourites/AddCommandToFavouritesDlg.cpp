/*
 * Lets the user pick a command from the program's menus and toolbars and add it to the favourites
 * tree. Initialize builds the categories and, at the same index, the submenu or toolbar behind
 * each; SelectCategory turns one of them into m_entries, and SelectCommand and AddSelected work on
 * a line of that list. State is changed first and then copied to the controls by the Show methods,
 * which are skipped while there is no window. A line with commandID 0 is a submenu: a double-click
 * opens it, but it cannot be added.
 */
#include "guicomponents/favourites/AddCommandToFavouritesDlg.h"

#include "guicomponents/CCJToolBar.h"
#include "guicomponents/GuiUtilities.h"
#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ControlBars.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/SystemServices.h"

namespace {

CString DialogText(UINT id, const char* fallback) {
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) text = fallback;
  return text;
}

constexpr UINT kSelectedCommandText = 16120;
constexpr UINT kSubmenuText = 16117;
constexpr UINT kToolbarText = 16139;

// A menu text as a list line: its first "&" gone, nothing from the tab on
// (the shortcut), no white space at either end.
CString CleanMenuText(CString text) {
  // For example, "&Open...\tCtrl+O" becomes "Open...", and "Save && Close" becomes "Save & Close",
  // as one of the two signs is deleted.
  const int amp = text.Find('&');
  if (amp >= 0) text.Delete(amp, 1);
  const int tab = text.Find('\t');
  if (tab >= 0) text = text.Left(tab);
  text.Trim();
  return text;
}

bool IsNotAvailableMenu(const CMenu* menu) {
  if (menu == nullptr || menu->GetMenuItemCount() != 1) return false;
  CString text;
  menu->GetMenuString(0, text, MF_BYPOSITION);
  text.Trim();
  return text == "N/A";
}

// The line a toolbar button gives: the tool tip part of its string, else
// the prompt part; empty for a command without a string.
CString ToolBarText(UINT id) {
  // A string such as "Open a file\nOpen" gives "Open", and one without a line break gives its
  // prompt. The test for the break keeps a tip from being taken where the string has no tip part.
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) return CString();
  CString tip = PromptPart(text, true);
  if (!tip.IsEmpty() && text.Find('\n') >= 0) return tip;
  return PromptPart(text, false);
}

// Styles the platform header leaves out.
constexpr DWORD kListNotify = 0x0001;
constexpr DWORD kListOwnerDrawFixed = 0x0010;
constexpr DWORD kListHasStrings = 0x0040;
constexpr DWORD kStaticEtchedHorizontal = 0x0010;

}  // namespace

// ---- the command list ----

BEGIN_MESSAGE_MAP(CommandsListBox, CListBox)
ON_WM_SIZE()
END_MESSAGE_MAP()

void CommandsListBox::SetEntries(const std::vector<CommandEntry>& entries) {
  m_lines = entries;
  // The list's clicks and keys find the lines by this height.
  if (GetItemHeight(0) != kItemHeight) SetItemHeight(0, kItemHeight);
  ResetContent();
  // The strings go in by the order of m_lines, so a list index is also an index into m_lines. A
  // sorting list style would break this, and GetEntry would return the wrong command.
  for (const CommandEntry& entry : m_lines) AddString(entry.text);
}

const CommandEntry* CommandsListBox::GetEntry(int index) const {
  return index >= 0 && index < static_cast<int>(m_lines.size()) ? &m_lines[static_cast<std::size_t>(index)] : nullptr;
}

// The ellipsis and the submenu triangle depend on the right edge, so a new width needs all visible
// lines drawn again.
void CommandsListBox::OnSize(UINT, int, int) { Invalidate(); }

// Paints the visible lines by filling in, for each, the structure that the system passes to an
// owner-drawn list, so both ways end in DrawItem and look the same. It starts at the scrolled top
// line and stops at the lower edge.
void CommandsListBox::DrawDefault(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  int y = client.top;
  for (int i = GetTopIndex(); i < GetCount() && y < client.bottom; ++i, y += kItemHeight) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    if (GetCurSel() == i) dis.itemState |= ODS_SELECTED;
    if (GetFocus() == this && GetCurSel() == i) dis.itemState |= ODS_FOCUS;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(client.left, y, client.right, y + kItemHeight);
    DrawItem(&dis);
  }
}

void CommandsListBox::DrawItem(LPDRAWITEMSTRUCT dis) {
  const CommandEntry* entry = GetEntry(static_cast<int>(dis->itemID));
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (entry == nullptr || dc == nullptr) return;
  const CRect line(dis->rcItem);
  dc->FillSolidRect(&line, RGB(255, 255, 255));
  // The first 23 pixels stay white even in a selected line. The caption starts 5 pixels further in
  // and ends 22 before the right edge, clear of the triangle that starts 11 pixels before that
  // edge.
  CRect textArea(line.left + 23, line.top, line.right, line.bottom);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  if (selected) dc->FillSolidRect(&textArea, GetSysColor(COLOR_HIGHLIGHT));
  textArea.DeflateRect(2, 2);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&textArea);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(text);
  CRect caption(line.left + 28, line.top, line.right - 22, line.bottom);
  dc->DrawText(entry->text, &caption, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  if (entry->commandID == 0) {
    // A sub-menu: a small solid triangle pointing right.
    for (int k = 0; k < 5; ++k) {
      // The triangle is made of one-pixel columns of falling height: k = 0 covers top + 6 to top +
      // 15, which is 9 pixels, and the next ones 7, 5, 3 and 1.
      const int top = line.top + 6 + k, bottom = line.top + 15 - k;
      if (bottom > top) dc->FillSolidRect(line.right - 11 + k, top, 1, bottom - top, text);
    }
  }
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(AddCommandToFavouritesDlg, CResizableDialog)
ON_LBN_SELCHANGE(AddCommandToFavouritesDlg::kCategories, &AddCommandToFavouritesDlg::OnCategoryChanged)
ON_LBN_SELCHANGE(AddCommandToFavouritesDlg::kCommands, &AddCommandToFavouritesDlg::OnCommandChanged)
ON_LBN_DBLCLK(AddCommandToFavouritesDlg::kCommands, &AddCommandToFavouritesDlg::OnCommandDoubleClick)
ON_BN_CLICKED(AddCommandToFavouritesDlg::kAdd, &AddCommandToFavouritesDlg::OnAddClicked)
END_MESSAGE_MAP()

void AddCommandToFavouritesDlg::RegisterTemplate() {
  // The constructor calls this again after the registration at load; the lookup makes a repeated
  // call do nothing.
  if (ui::DialogTemplates::Find(kTemplate) != nullptr) return;
  ui::DialogTemplate form;
  form.id = kTemplate;
  form.caption = "Add to Favorites";
  form.rect = CRect(0, 0, 300, 192);
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  // kListNotify is needed for the selection and double-click messages in the map above. The
  // command list adds kListHasStrings, because an owner-drawn list would otherwise keep the
  // pointers given to AddString and not the texts.
  const DWORD list = child | WS_BORDER | WS_VSCROLL | WS_TABSTOP | kListNotify;
  form.controls = {
      {ui::WidgetKind::Static, IDC_STATIC, "Cate&gories:", CRect(7, 7, 100, 15), child},
      {ui::WidgetKind::ListBox, kCategories, "", CRect(7, 17, 100, 140), list},
      {ui::WidgetKind::Static, kCommandsLabel, "Comman&ds:", CRect(107, 7, 293, 15), child},
      {ui::WidgetKind::ListBox, kCommands, "", CRect(107, 17, 293, 140),
       list | kListOwnerDrawFixed | kListHasStrings},
      {ui::WidgetKind::Static, kSelectedText, "Selected command:", CRect(7, 146, 293, 155), child},
      {ui::WidgetKind::Static, kDescription, "", CRect(7, 156, 293, 165), child},
      {ui::WidgetKind::Static, kLine, "", CRect(7, 168, 293, 170), child | kStaticEtchedHorizontal},
      {ui::WidgetKind::Button, kAdd, "&Add", CRect(183, 174, 235, 188), child | WS_TABSTOP},
      {ui::WidgetKind::Button, IDCANCEL, "&Close", CRect(241, 174, 293, 188), child | WS_TABSTOP},
      // Enter must not close a window that stays open while the user works.
      {ui::WidgetKind::Button, IDOK, "OK", CRect(7, 174, 50, 188), WS_CHILD},
  };
  ui::DialogTemplates::Register(form);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&AddCommandToFavouritesDlg::RegisterTemplate);

AddCommandToFavouritesDlg::AddCommandToFavouritesDlg(FavouritesTree* tree, const UINT* menuIDs, int count, CWnd* parent)
    : CResizableDialog(kTemplate, parent), m_tree(tree) {
  RegisterTemplate();
  // The ids are copied, so the caller's array may go away afterwards; a null array gives no menus.
  for (int i = 0; menuIDs != nullptr && i < count; ++i) m_menuIDs.push_back(menuIDs[i]);
}

AddCommandToFavouritesDlg::~AddCommandToFavouritesDlg() {
  for (CMenu* menu : m_menus) delete menu;
}

BOOL AddCommandToFavouritesDlg::OnInitDialog() {
  CResizableDialog::OnInitDialog();
  // Must come before Initialize: ShowLines returns early while the list has no window, and the
  // commands of the first category would not appear.
  m_commandsList.SubclassDlgItem(kCommands, this);
  AddAnchor(kCommandsLabel, TOP_LEFT);
  AddAnchor(kCategories, TOP_LEFT, BOTTOM_LEFT);
  AddAnchor(kCommands, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(kSelectedText, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(kLine, BOTTOM_LEFT, BOTTOM_RIGHT);
  AddAnchor(kDescription, BOTTOM_LEFT);
  AddAnchor(kAdd, BOTTOM_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  Initialize();
  return TRUE;
}

// Hides the window and does not end it, so the categories and the current choice remain for the
// next showing.
void AddCommandToFavouritesDlg::OnCancel() { ShowWindow(SW_HIDE); }

void AddCommandToFavouritesDlg::OnCategoryChanged() {
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCategories))) SelectCategory(list->GetCurSel());
}

void AddCommandToFavouritesDlg::OnCommandChanged() { SelectCommand(m_commandsList.GetCurSel()); }

void AddCommandToFavouritesDlg::OnCommandDoubleClick() { DoubleClickCommand(m_commandsList.GetCurSel()); }

void AddCommandToFavouritesDlg::OnAddClicked() { AddSelected(); }

void AddCommandToFavouritesDlg::ShowCategories() {
  auto* list = dynamic_cast<CListBox*>(GetDlgItem(kCategories));
  if (list == nullptr) return;
  list->ResetContent();
  for (const CString& category : m_categories) list->AddString(category);
  list->SetCurSel(m_category);
}

void AddCommandToFavouritesDlg::ShowLines() {
  if (m_commandsList.GetSafeHwnd() == nullptr) return;
  m_commandsList.SetEntries(m_entries);
  m_commandsList.SetCurSel(m_selectedLine);
  m_commandsList.Invalidate();
}

void AddCommandToFavouritesDlg::ShowTexts() {
  SetDlgItemText(kSelectedText, m_selectedText);
  SetDlgItemText(kDescription, "");
  if (CWnd* add = GetDlgItem(kAdd)) add->EnableWindow(m_addEnabled ? TRUE : FALSE);
}

void AddCommandToFavouritesDlg::Initialize() {
  // The menus are owned here, and the submenus in m_sources belong to them, so both are dropped
  // together. SelectCategory(0) at the end replaces m_currentMenu, which must not be used before
  // that.
  for (CMenu* menu : m_menus) delete menu;
  m_menus.clear();
  m_categories.clear();
  m_sources.clear();
  for (UINT id : m_menuIDs) {
    auto* menu = new CMenu;
    if (!menu->LoadMenu(id)) {
      delete menu;
      continue;
    }
    m_menus.push_back(menu);
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
      CString text;
      menu->GetMenuString(i, text, MF_BYPOSITION);
      const int amp = text.Find('&');
      if (amp >= 0) text.Delete(amp, 1);
      if (text.IsEmpty()) continue;
      m_categories.push_back(text);
      // Pushed in step with m_categories, since one index is used for both. A top-level item
      // without a submenu gives a source of two nulls and so an empty command list.
      m_sources.push_back({menu->GetSubMenu(i), nullptr});
    }
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) {
    for (CControlBar* bar : frame->GetControlBars()) {
      auto* toolBar = dynamic_cast<CCJToolBar*>(bar);
      if (toolBar == nullptr) continue;
      // A toolbar is listed if at least one button passes the tests that FillFromToolBar applies;
      // the two must stay alike, or a category could come up empty.
      bool offered = false;
      for (int i = 0; i < toolBar->GetCount() && !offered; ++i) {
        UINT id = 0, style = 0;
        int image = 0;
        toolBar->GetButtonInfo(i, id, style, image);
        offered = (style & TBBS_SEPARATOR) == 0 && id != 0 && !ToolBarText(id).IsEmpty();
      }
      if (!offered) continue;
      CString title;
      toolBar->GetWindowText(title);
      if (title.IsEmpty()) title = DialogText(kToolbarText, "Toolbar");
      m_categories.push_back(title);
      m_sources.push_back({nullptr, toolBar});
    }
  }
  SelectCategory(0);
  if (GetSafeHwnd() != nullptr) ShowCategories();
}

void AddCommandToFavouritesDlg::SelectCategory(int index) {
  m_addEnabled = false;
  m_currentMenu = nullptr;
  m_currentBar = nullptr;
  // An index out of range, such as 0 with no sources, selects nothing: m_category is -1, both
  // pointers stay null and the command list is empty.
  m_category = index >= 0 && index < static_cast<int>(m_sources.size()) ? index : -1;
  if (index >= 0 && index < static_cast<int>(m_sources.size())) {
    m_currentMenu = m_sources[index].menu;
    m_currentBar = m_sources[index].bar;
  }
  m_entries.clear();
  if (m_currentMenu != nullptr)
    FillFromMenu(m_currentMenu);
  else if (m_currentBar != nullptr)
    FillFromToolBar(m_currentBar);
  m_selectedLine = -1;
  m_selectedText.Empty();
  if (GetSafeHwnd() != nullptr) {
    ShowLines();
    ShowTexts();
  }
}

void AddCommandToFavouritesDlg::FillFromMenu(CMenu* menu) {
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
    if (state == static_cast<UINT>(-1) || (state & MF_SEPARATOR) != 0) continue;
    CMenu* sub = (state & MF_POPUP) != 0 ? menu->GetSubMenu(i) : nullptr;
    // An id of 0 marks a submenu for DrawItem, ChooseLine and DoubleClickCommand.
    const UINT id = sub != nullptr ? 0 : menu->GetMenuItemID(i);
    if (id == kRecentFileCommand) continue;
    if (sub != nullptr && IsNotAvailableMenu(sub)) continue;
    CString text;
    menu->GetMenuString(i, text, MF_BYPOSITION);
    text = CleanMenuText(text);
    if (text.IsEmpty()) continue;
    // The menu position is kept because skipped items make it differ from the index in m_entries:
    // after a separator at position 1, the item at position 2 can be entry 1. DoubleClickCommand
    // needs the position to find the submenu.
    m_entries.push_back({text, id, i});
  }
}

void AddCommandToFavouritesDlg::FillFromToolBar(CToolBar* bar) {
  for (int i = 0; i < bar->GetCount(); ++i) {
    UINT id = 0, style = 0;
    int image = 0;
    bar->GetButtonInfo(i, id, style, image);
    if ((style & TBBS_SEPARATOR) != 0 || id == 0) continue;
    const CString text = ToolBarText(id);
    if (text.IsEmpty()) continue;
    m_entries.push_back({text, id, 0});
  }
}

void AddCommandToFavouritesDlg::SelectCommand(int line) {
  ChooseLine(line);
  if (GetSafeHwnd() != nullptr) ShowTexts();
}

// Changes the state without touching the controls, which SelectCommand updates afterwards. Of the
// three cases, no valid line, a submenu and a command, the last alone enables Add.
void AddCommandToFavouritesDlg::ChooseLine(int line) {
  m_selectedLine = line >= 0 && line < static_cast<int>(m_entries.size()) ? line : -1;
  const CString selected = DialogText(kSelectedCommandText, "Selected command:");
  if (m_selectedLine < 0) {
    m_selectedText = selected;
    m_addEnabled = false;
    return;
  }
  const CommandEntry& entry = m_entries[m_selectedLine];
  if (entry.commandID == 0) {
    m_selectedText = DialogText(kSubmenuText, "Submenu:  double-click to view the submenu items.");
    m_addEnabled = false;
    return;
  }
  // A command without a prompt is described by its own line, so "Open" then reads "Selected
  // command: Open" under the fallback heading.
  CString description = LoadCommandText(entry.commandID, false);
  if (description.IsEmpty()) description = entry.text;
  m_selectedText.Format("%s %s", selected.GetString(), description.GetString());
  m_addEnabled = true;
}

void AddCommandToFavouritesDlg::DoubleClickCommand(int line) {
  if (line < 0 || line >= static_cast<int>(m_entries.size())) return;
  // Taken as a copy, since m_entries is cleared further down and a reference would dangle.
  const CommandEntry entry = m_entries[line];
  if (entry.commandID != 0 || m_currentBar != nullptr) {
    // AddSelected works on m_selectedLine, so the line has to be selected first.
    SelectCommand(line);
    AddSelected();
    return;
  }
  if (m_currentMenu == nullptr) return;
  CMenu* sub = m_currentMenu->GetSubMenu(entry.position);
  if (sub == nullptr) return;
  // Going down leaves m_category alone; choosing a category starts again from its top menu.
  m_currentMenu = sub;
  m_entries.clear();
  FillFromMenu(sub);
  m_selectedLine = -1;
  m_selectedText.Empty();
  m_addEnabled = false;
  if (GetSafeHwnd() != nullptr) {
    ShowLines();
    ShowTexts();
  }
}

bool AddCommandToFavouritesDlg::AddSelected() {
  if (m_tree == nullptr || m_selectedLine < 0 || m_selectedLine >= static_cast<int>(m_entries.size())) return false;
  const CommandEntry& entry = m_entries[m_selectedLine];
  if (entry.commandID == 0) return false;
  // False covers a missing tree, no valid line, a submenu, and a tree that returns null for the
  // new item.
  return m_tree->AddToFavourites(new FavouriteCommandItem(entry.text, entry.commandID)) != nullptr;
}
