// The add-command dialog: which menu entries are offered and how their
// texts read, entering sub-menus, and adding to the tree.
#include <gtest/gtest.h>

#include "guicomponents/favourites/AddCommandToFavouritesDlg.h"
#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/win/Resources.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace addcommandtest {

constexpr UINT kMenu = 47310;

const OvMenuTemplateItem kMenuItems[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 47311, "&Open...\tCtrl+O"},
    {MF_SEPARATOR, 0, ""},
    {MF_STRING, 57616, "Recent File"},
    {MF_POPUP, 0, "&Nothing"},
    {MF_STRING | MF_END, 47319, " N/A "},
    {MF_POPUP, 0, "&Export"},
    {MF_STRING | MF_END, 47312, "As &Text"},
    {MF_STRING | MF_END, 47313, "E&xit"},
    {MF_POPUP | MF_END, 0, "&View"},
    {MF_STRING | MF_END, 47314, "&Zoom"},
};
const OvResource kMenuTable[] = {{RT_MENU, kMenu, nullptr, kMenuItems, sizeof kMenuItems}};
const OvStringResource kStrings[] = {{47311, "Opens a project\nOpen"}};
const OvStringResourceRegistrar kStringRegistrar(kStrings, 1);

std::vector<std::string> Lines(const AddCommandToFavouritesDlg& dialog) {
  std::vector<std::string> out;
  for (const CommandEntry& e : dialog.GetEntries()) out.push_back(e.text.GetString());
  return out;
}

class AddCommandDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    OvRegisterResources(nullptr, kMenuTable, 1);
    parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 1);
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &parent, 16258);
    tree.SetFavouritesManager(&manager);
  }
  ui::test::Driver driver{false};
  CWnd parent;
  FavouritesManager manager;
  FavouritesTree tree;
};

TEST_F(AddCommandDialogTest, MenusAreListedWithoutShortcutsRecentFilesOrEmptySubMenus) {
  const UINT menus[] = {kMenu};
  AddCommandToFavouritesDlg dialog(&tree, menus, 1);
  dialog.Initialize();
  ASSERT_EQ(dialog.GetCategories().size(), 2u);
  EXPECT_EQ(dialog.GetCategories()[0], "File");
  EXPECT_EQ(dialog.GetCategories()[1], "View");
  EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Open...", "Export", "Exit"}));
  EXPECT_FALSE(dialog.IsAddEnabled());

  dialog.SelectCommand(0);
  EXPECT_TRUE(dialog.IsAddEnabled());
  EXPECT_EQ(dialog.GetSelectedCommandText(), "Selected command: Opens a project");
  dialog.SelectCommand(1);
  EXPECT_FALSE(dialog.IsAddEnabled());
  EXPECT_EQ(dialog.GetSelectedCommandText(), "Submenu:  double-click to view the submenu items.");
  dialog.SelectCommand(2);
  EXPECT_EQ(dialog.GetSelectedCommandText(), "Selected command: Exit");
  dialog.SelectCommand(-1);
  EXPECT_EQ(dialog.GetSelectedCommandText(), "Selected command:");

  // A sub-menu is entered by double click; the categories stay.
  dialog.DoubleClickCommand(1);
  EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"As Text"}));
  EXPECT_EQ(dialog.GetCategories().size(), 2u);
  dialog.SelectCategory(1);
  EXPECT_EQ(Lines(dialog), (std::vector<std::string>{"Zoom"}));
}

TEST_F(AddCommandDialogTest, AddPutsTheCommandIntoTheTree) {
  const UINT menus[] = {kMenu, 47399};  // the second menu does not exist
  AddCommandToFavouritesDlg dialog(&tree, menus, 2);
  dialog.Initialize();
  EXPECT_FALSE(dialog.AddSelected());
  dialog.SelectCommand(0);
  ASSERT_TRUE(dialog.AddSelected());
  auto* command = dynamic_cast<FavouriteCommandItem*>(tree.GetFavouriteItem(tree.GetRootItem()));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetName(), "Open...");
  EXPECT_EQ(command->GetCommandID(), 47311u);
  // A double click on a command adds it too.
  dialog.DoubleClickCommand(2);
  EXPECT_EQ(tree.GetCount(), 2u);
}

TEST_F(AddCommandDialogTest, TheTreesCommandShowsTheDialogWindowAndItsControlsWork) {
  const UINT menus[] = {kMenu};
  tree.EnableCommandItems(menus, 1);
  tree.SendMessage(WM_COMMAND, FavouritesTree::kAddCommand, 0);
  AddCommandToFavouritesDlg* dialog = tree.GetAddCommandDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->GetSafeHwnd(), nullptr) << "the template makes a window";
  EXPECT_TRUE(dialog->IsWindowVisible());
  CString caption;
  dialog->GetWindowText(caption);
  EXPECT_EQ(caption, "Add to Favorites");

  auto& categories = ui::test::Driver::Get<CListBox>(*dialog, AddCommandToFavouritesDlg::kCategories);
  auto& commands = dialog->GetCommandsList();
  ASSERT_EQ(categories.GetCount(), 2);
  EXPECT_EQ(categories.GetCurSel(), 0);
  ASSERT_EQ(commands.GetCount(), 3);
  CString text;
  commands.GetText(0, text);
  EXPECT_EQ(text, "Open...");
  CWnd* add = dialog->GetDlgItem(AddCommandToFavouritesDlg::kAdd);
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->IsWindowEnabled());

  // A click on a command names it and enables "&Add", which adds it.
  commands.ChooseEntry(0);
  CString selected;
  dialog->GetDlgItemText(AddCommandToFavouritesDlg::kSelectedText, selected);
  EXPECT_EQ(selected, "Selected command: Opens a project");
  EXPECT_TRUE(add->IsWindowEnabled());
  driver.Click(*dialog, AddCommandToFavouritesDlg::kAdd);
  ASSERT_EQ(tree.GetCount(), 1u);
  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), "Open...");

  // A double click on the sub-menu line lists its items; another category
  // lists its own.
  commands.ChooseEntry(1);
  EXPECT_FALSE(add->IsWindowEnabled());
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(AddCommandToFavouritesDlg::kCommands, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(commands.GetSafeHwnd()));
  ASSERT_EQ(commands.GetCount(), 1);
  commands.GetText(0, text);
  EXPECT_EQ(text, "As Text");
  categories.ChooseEntry(1);
  ASSERT_EQ(commands.GetCount(), 1);
  commands.GetText(0, text);
  EXPECT_EQ(text, "Zoom");

  // Growing the window grows the command list both ways; the buttons keep
  // their place at the bottom right.
  CRect listBefore, addBefore, client;
  commands.GetWindowRect(&listBefore);
  add->GetWindowRect(&addBefore);
  dialog->GetClientRect(&client);
  CRect frame;
  dialog->GetWindowRect(&frame);
  driver.Resize(*dialog, frame.Width() + 100, frame.Height() + 60);
  CRect listAfter, addAfter;
  commands.GetWindowRect(&listAfter);
  add->GetWindowRect(&addAfter);
  EXPECT_EQ(listAfter.Width(), listBefore.Width() + 100);
  EXPECT_EQ(listAfter.Height(), listBefore.Height() + 60);
  EXPECT_EQ(addAfter.left - addBefore.left, 100);
  EXPECT_EQ(addAfter.top - addBefore.top, 60);

  // "&Close" hides the window; the command shows it again as it was.
  driver.Click(*dialog, IDCANCEL);
  EXPECT_NE(dialog->GetSafeHwnd(), nullptr);
  EXPECT_FALSE(dialog->IsWindowVisible());
  tree.SendMessage(WM_COMMAND, FavouritesTree::kAddCommand, 0);
  EXPECT_EQ(tree.GetAddCommandDialog(), dialog);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(categories.GetCurSel(), 1);
}

TEST_F(AddCommandDialogTest, CommandLinesAreDrawnWithTheirMarks) {
  const UINT menus[] = {kMenu};
  tree.EnableCommandItems(menus, 1);
  tree.SendMessage(WM_COMMAND, FavouritesTree::kAddCommand, 0);
  auto& commands = tree.GetAddCommandDialog()->GetCommandsList();
  ASSERT_EQ(commands.GetCount(), 3);  // "Open...", the sub-menu "Export", "Exit"
  commands.ChooseEntry(0);
  CRect r;
  commands.GetClientRect(&r);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(r.Width(), r.Height(), 1, 32, nullptr));
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  dc.SelectObject(&bitmap);
  commands.PaintTree(dc);
  const int h = CommandsListBox::kItemHeight;
  const COLORREF white = RGB(255, 255, 255);
  // The selected line: the icon cell stays white, the text area is highlighted.
  EXPECT_EQ(dc.GetPixel(10, 1), white);
  EXPECT_EQ(dc.GetPixel(22, 1), white);
  EXPECT_EQ(dc.GetPixel(23, 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(dc.GetPixel(r.right - 3, h - 1), GetSysColor(COLOR_HIGHLIGHT));
  // The sub-menu line ends with a triangle: five columns from 11 pixels
  // before the right edge, each a pixel shorter at both ends.
  const int top = h;
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  for (int k = 0; k < 5; ++k) {
    const int x = r.right - 11 + k;
    for (int y = 0; y < h; ++y) {
      const bool inside = y >= 6 + k && y < 15 - k;
      EXPECT_EQ(dc.GetPixel(x, top + y), inside ? ink : white) << "column " << k << " row " << y;
    }
  }
  // A command line has none.
  for (int y = 0; y < h; ++y) EXPECT_EQ(dc.GetPixel(r.right - 9, 2 * h + y), white);
}

}  // namespace addcommandtest
