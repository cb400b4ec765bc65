#include "guicomponents/favourites/AddCommandToFavouritesDlg.h"

#include "guicomponents/CCJToolBar.h"
#include "guicomponents/GuiUtilities.h"
#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ControlBars.h"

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
  CString text;
  if (!text.LoadString(id) || text.IsEmpty()) return CString();
  CString tip = PromptPart(text, true);
  if (!tip.IsEmpty() && text.Find('\n') >= 0) return tip;
  return PromptPart(text, false);
}

}  // namespace

AddCommandToFavouritesDlg::AddCommandToFavouritesDlg(FavouritesTree* tree, const UINT* menuIDs, int count, CWnd* parent)
    : CDialog(kTemplate, parent), m_tree(tree) {
  for (int i = 0; menuIDs != nullptr && i < count; ++i) m_menuIDs.push_back(menuIDs[i]);
}

AddCommandToFavouritesDlg::~AddCommandToFavouritesDlg() {
  for (CMenu* menu : m_menus) delete menu;
}

BOOL AddCommandToFavouritesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  Initialize();
  return TRUE;
}

void AddCommandToFavouritesDlg::Initialize() {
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
      m_sources.push_back({menu->GetSubMenu(i), nullptr});
    }
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) {
    for (CControlBar* bar : frame->GetControlBars()) {
      auto* toolBar = dynamic_cast<CCJToolBar*>(bar);
      if (toolBar == nullptr) continue;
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
}

void AddCommandToFavouritesDlg::SelectCategory(int index) {
  m_addEnabled = false;
  m_currentMenu = nullptr;
  m_currentBar = nullptr;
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
}

void AddCommandToFavouritesDlg::FillFromMenu(CMenu* menu) {
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    const UINT state = menu->GetMenuState(i, MF_BYPOSITION);
    if (state == static_cast<UINT>(-1) || (state & MF_SEPARATOR) != 0) continue;
    CMenu* sub = (state & MF_POPUP) != 0 ? menu->GetSubMenu(i) : nullptr;
    const UINT id = sub != nullptr ? 0 : menu->GetMenuItemID(i);
    if (id == kRecentFileCommand) continue;
    if (sub != nullptr && IsNotAvailableMenu(sub)) continue;
    CString text;
    menu->GetMenuString(i, text, MF_BYPOSITION);
    text = CleanMenuText(text);
    if (text.IsEmpty()) continue;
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
  CString description = LoadCommandText(entry.commandID, false);
  if (description.IsEmpty()) description = entry.text;
  m_selectedText.Format("%s %s", selected.GetString(), description.GetString());
  m_addEnabled = true;
}

void AddCommandToFavouritesDlg::DoubleClickCommand(int line) {
  if (line < 0 || line >= static_cast<int>(m_entries.size())) return;
  const CommandEntry entry = m_entries[line];
  if (entry.commandID != 0 || m_currentBar != nullptr) {
    SelectCommand(line);
    AddSelected();
    return;
  }
  if (m_currentMenu == nullptr) return;
  CMenu* sub = m_currentMenu->GetSubMenu(entry.position);
  if (sub == nullptr) return;
  m_currentMenu = sub;
  m_entries.clear();
  FillFromMenu(sub);
  m_selectedLine = -1;
  m_selectedText.Empty();
  m_addEnabled = false;
}

bool AddCommandToFavouritesDlg::AddSelected() {
  if (m_tree == nullptr || m_selectedLine < 0 || m_selectedLine >= static_cast<int>(m_entries.size())) return false;
  const CommandEntry& entry = m_entries[m_selectedLine];
  if (entry.commandID == 0) return false;
  return m_tree->AddToFavourites(new FavouriteCommandItem(entry.text, entry.commandID)) != nullptr;
}
