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

}  // namespace addcommandtest
