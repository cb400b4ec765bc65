#pragma once
// The dialog that adds a command of the application's menus or toolbars to
// the favourites tree. Categories are the top-level entries of the menus
// given, then the main frame's toolbars; the chosen category's commands
// are listed, sub-menus are entered by double click, and "&Add" hands the
// chosen command to the tree, which places it by its selection.
#include <vector>

#include <memory>

#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "platform/window/ResizableLayout.h"

class CMenu;
class CToolBar;
class FavouritesTree;

// One line of the command list.
struct CommandEntry {
  CString text;
  UINT commandID = 0;  // 0: a sub-menu
  int position = 0;    // in the current menu; 0 for toolbar lines
};

// The owner-drawn list of commands: lines 22 pixels high, the command's
// image in a cell at the left, sub-menus marked by a small triangle.
class CommandsListBox : public CListBox {
public:
  static constexpr int kItemHeight = 22;
  // Replaces the lines (the list keeps its own copies).
  void SetEntries(const std::vector<CommandEntry>& entries);
  const CommandEntry* GetEntry(int index) const;
  virtual void DrawItem(LPDRAWITEMSTRUCT dis);

protected:
  void DrawDefault(CDC& dc) override;
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

private:
  std::vector<CommandEntry> m_lines;
};

class AddCommandToFavouritesDlg : public CResizableDialog {
public:
  static constexpr UINT kTemplate = 16077;
  static constexpr UINT kRecentFileCommand = 57616;
  // The controls of the template.
  static constexpr UINT kCategories = 16050;
  static constexpr UINT kCommands = 16051;
  static constexpr UINT kCommandsLabel = 16067;
  static constexpr UINT kSelectedText = 16044;
  static constexpr UINT kDescription = 16063;
  static constexpr UINT kLine = 16062;
  static constexpr UINT kAdd = 16010;

  // Registers the template unless the program has one of that number.
  static void RegisterTemplate();

  AddCommandToFavouritesDlg(FavouritesTree* tree, const UINT* menuIDs, int count, CWnd* parent = nullptr);
  ~AddCommandToFavouritesDlg() override;

  BOOL OnInitDialog() override;

  // The content the dialog shows, built by Initialize (OnInitDialog calls
  // it): the categories, the chosen category's lines, the selected-command
  // line and whether "&Add" is enabled.
  void Initialize();
  const std::vector<CString>& GetCategories() const { return m_categories; }
  const std::vector<CommandEntry>& GetEntries() const { return m_entries; }
  const CString& GetSelectedCommandText() const { return m_selectedText; }
  bool IsAddEnabled() const { return m_addEnabled; }

  void SelectCategory(int index);
  void SelectCommand(int line);
  void DoubleClickCommand(int line);
  // "&Add": the selected line's command into the tree; whether one went.
  bool AddSelected();
  CommandsListBox& GetCommandsList() { return m_commandsList; }

protected:
  void OnOK() override {}
  // "&Close" hides the dialog; the tree shows it again as it was.
  void OnCancel() override;
  void OnCategoryChanged();
  void OnCommandChanged();
  void OnCommandDoubleClick();
  void OnAddClicked();
  DECLARE_MESSAGE_MAP()

private:
  // Brings the window's controls in line with the content.
  void ShowCategories();
  void ShowLines();
  void ShowTexts();
  void ChooseLine(int line);
  void FillFromMenu(CMenu* menu);
  void FillFromToolBar(CToolBar* bar);

  FavouritesTree* m_tree;
  std::vector<UINT> m_menuIDs;
  std::vector<CMenu*> m_menus;  // owned, one per menu ID that loaded
  std::vector<CString> m_categories;
  // What each category shows: a sub-menu of one of the menus, or a toolbar.
  struct Category {
    CMenu* menu = nullptr;
    CToolBar* bar = nullptr;
  };
  std::vector<Category> m_sources;
  int m_category = -1;
  CMenu* m_currentMenu = nullptr;
  CToolBar* m_currentBar = nullptr;
  std::vector<CommandEntry> m_entries;
  int m_selectedLine = -1;
  CString m_selectedText;
  bool m_addEnabled = false;
  CommandsListBox m_commandsList;
};
