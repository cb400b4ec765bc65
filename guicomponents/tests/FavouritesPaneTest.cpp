// The favourites pane: what opening a selection hands to the manager, the
// commands' enabling, the context menu's texts, hover selection and the two
// ways of placing the tree.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "guicomponents/favourites/FavouritesView.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/headless/Driver.h"

namespace favouritespanetest {

// Records the names handed to Open.
class OpeningManager : public FavouritesManager {
public:
  std::vector<std::string> opened;
  int initialUpdates = 0;
  // Stands in for the real opening and takes over the items: it notes each name, deletes the item
  // and empties the list. It would destroy the tree's own favourites if it were handed those
  // instead of copies.
  void Open(std::vector<FavouriteItem*>* items) override {
    for (FavouriteItem* item : *items) {
      opened.push_back(item->GetName().GetString());
      delete item;
    }
    items->clear();
  }
  void OnInitialUpdate() override { ++initialUpdates; }
};


// MF_END marks the last entry of a level. It stands on the popup, the only entry at the top level,
// and again on the last entry inside it.
const OvMenuTemplateItem kMenuItems[] = {
    {MF_POPUP | MF_END, 0, "_FAVOURITES_"},
    {MF_STRING, FavouritesTree::kOpen, "Open"},
    {MF_STRING, FavouritesTree::kRename, "&Rename\tF2"},
    {MF_STRING | MF_END, FavouritesTree::kNewFolder, "&New Folder"},
};
const OvResource kMenuTable[] = {{RT_MENU, FavouritesTree::kMenu, nullptr, kMenuItems, sizeof kMenuItems}};

class FavouritesPaneTest : public ::testing::Test {
protected:
  void SetUp() override {
    OvRegisterResources(nullptr, kMenuTable, 1);
    parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 1);
    // The tree is owned by the fixture's pointer. That member is declared after the parent and the
    // manager, so the tree is destroyed while both still exist.
    tree.reset(FavouritesUtilities::CreateFavouritesTree(&parent, &manager, 16258));
    ASSERT_NE(tree, nullptr);
    tree->MoveWindow(CRect(0, 0, 300, 400));
    tree->ShowWindow(SW_SHOW);
  }
  // Sets the selected state item by item, so several items can be selected at once; an empty list
  // just clears the selection.
  void Select(std::initializer_list<HTREEITEM> items) {
    tree->ClearSelection();
    for (HTREEITEM item : items) tree->SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
  }
  bool Enabled(UINT id) {
    // Asks the tree as the command routing would: the handler sets the state on the probe, and
    // only a state of 1 counts as enabled.
    CCmdUI probe;
    probe.m_nID = id;
    tree->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
    return probe.GetEnabledState() == 1;
  }
  HTREEITEM Add(FavouriteItem* item, HTREEITEM after) {
    tree->ClearSelection();
    // Where a favourite goes depends on the selection, so the selection is set up first. With a
    // null item nothing is selected when the favourite is added.
    if (after != nullptr) Select({after});
    return tree->AddToFavourites(item);
  }

  ui::test::Driver driver{false};
  CWnd parent;
  OpeningManager manager;
  std::unique_ptr<FavouritesTree> tree;
};

TEST_F(FavouritesPaneTest, CreatedTreeIsLinkedAndTakesSeveralItems) {
  // Creating the tree must also link it to the manager, which is told once that the view is ready.
  EXPECT_EQ(manager.initialUpdates, 1);
  EXPECT_EQ(manager.GetFavouritesTree(), tree.get());
  EXPECT_EQ(tree->GetSelectionState(), OvTreeCtrl::MultipleSelection);
  EXPECT_NE(tree->GetExStyle() & WS_EX_ACCEPTFILES, 0u);
  EXPECT_EQ(tree->GetDlgCtrlID(), 16258);
}

TEST_F(FavouritesPaneTest, OpeningAFolderTakesEverythingBelowItOnce) {
  HTREEITEM box = Add(new FavouriteFolderItem("Box", ""), nullptr);
  HTREEITEM a = Add(new FavouriteCommandItem("a", 1), box);
  Add(new FavouriteCommandItem("b", 2), a);
  // The folder has children, so once collapsed it takes a new favourite beside itself. Left
  // expanded, it would take "after" inside and the check below would stop the test.
  tree->Expand(box, TVE_COLLAPSE);
  HTREEITEM after = Add(new FavouriteCommandItem("after", 3), box);
  ASSERT_EQ(tree->GetParentItem(after), nullptr);
  // The folder and an item inside it: the item once.
  Select({box, a});
  tree->OpenSelectedFavourites();
  // Item a is reached twice, through its folder and through its own selection, yet it is listed
  // once.
  EXPECT_EQ(manager.opened, (std::vector<std::string>{"a", "b"}));
  // The folder and its selected next sibling: the sibling too.
  manager.opened.clear();
  Select({box, after});
  tree->OpenSelectedFavourites();
  EXPECT_EQ(manager.opened, (std::vector<std::string>{"a", "b", "after"}));
  // The tree keeps its own favourites.
  EXPECT_EQ(tree->GetFavouriteItem(a)->GetName(), "a");
}

TEST_F(FavouritesPaneTest, CommandsAreEnabledByTheSelection) {
  // Nothing is selected yet: there is nothing to open, but a new folder needs no selection.
  EXPECT_FALSE(Enabled(FavouritesTree::kOpen));
  EXPECT_FALSE(Enabled(FavouritesTree::kAddCommand));
  EXPECT_TRUE(Enabled(FavouritesTree::kNewFolder));
  HTREEITEM a = Add(new FavouriteCommandItem("a", 1), nullptr);
  HTREEITEM box = Add(new FavouriteFolderItem("Box", ""), a);
  ASSERT_EQ(tree->GetParentItem(box), nullptr);
  Select({a});
  // Moves a below Box, because an item can move right only into a folder before it. The handle is
  // then read again from its new place instead of relying on the old one.
  ASSERT_TRUE(tree->MoveDown());
  a = tree->GetNextSiblingItem(box);
  Select({box});
  EXPECT_TRUE(Enabled(FavouritesTree::kTreatAsItem));
  EXPECT_TRUE(Enabled(FavouritesTree::kRename));
  Select({box, a});
  // Several items can be opened together, while renaming and treating a folder as an item need a
  // single one.
  EXPECT_TRUE(Enabled(FavouritesTree::kOpen));
  EXPECT_FALSE(Enabled(FavouritesTree::kRename));
  EXPECT_FALSE(Enabled(FavouritesTree::kTreatAsItem));
  Select({a});
  EXPECT_TRUE(Enabled(FavouritesTree::kMoveRight));
  EXPECT_FALSE(Enabled(FavouritesTree::kMoveLeft));
  const UINT menus[] = {1};
  // Adding a command was disabled at the start of the test and becomes available once the tree has
  // been given menus to choose from.
  tree->EnableCommandItems(menus, 1);
  EXPECT_TRUE(Enabled(FavouritesTree::kAddCommand));
}

TEST_F(FavouritesPaneTest, TheContextMenuNamesWhatOpens) {
  HTREEITEM a = Add(new FavouriteCommandItem("a", 1), nullptr);
  HTREEITEM b = Add(new FavouriteCommandItem("b", 2), a);
  Select({a, b});
  CRect r;
  ASSERT_TRUE(tree->GetItemRect(a, &r, TRUE));
  // Two pixels inside the label, so the point hits the item. It is converted because the context
  // menu handler takes screen coordinates.
  CPoint at(r.left + 2, r.top + 2);
  tree->ClientToScreen(&at);
  tree->OnContextMenu(tree.get(), at);
  HTREEITEM box = Add(new FavouriteFolderItem("Box", ""), b);
  Select({box});
  tree->OnContextMenu(tree.get(), at);
  ASSERT_EQ(driver.PopupMenus().size(), 2u);
  ASSERT_FALSE(driver.PopupMenus()[0].empty());
  // Only the beginning is compared, so text after it, such as a shortcut, may vary. A result of 0
  // from rfind means the entry starts with these words.
  EXPECT_EQ(driver.PopupMenus()[0][0].rfind("&Open Selected Items", 0), 0u) << driver.PopupMenus()[0][0];
  ASSERT_GE(driver.PopupMenus()[1].size(), 2u);
  EXPECT_EQ(driver.PopupMenus()[1][0].rfind("&Open All Items in Folder", 0), 0u) << driver.PopupMenus()[1][0];
  EXPECT_EQ(driver.PopupMenus()[1][1].rfind("&Treat Folder as Item", 0), 0u) << driver.PopupMenus()[1][1];
  // Nothing under the point: no menu.
  CPoint below(5, 390);
  tree->ClientToScreen(&below);
  tree->OnContextMenu(tree.get(), below);
  EXPECT_EQ(driver.PopupMenus().size(), 2u);
}

TEST_F(FavouritesPaneTest, ResortingOnALabelSelectsIt) {
  tree->MoveWindow(CRect(0, 0, 300, 400));
  HTREEITEM a = Add(new FavouriteCommandItem("alpha", 1), nullptr);
  HTREEITEM b = Add(new FavouriteCommandItem("beta", 2), a);
  Select({a});
  tree->SelectItem(a);
  CRect r;
  ASSERT_TRUE(tree->GetItemRect(b, &r, TRUE));
  driver.MoveMouse(*tree, CPoint(r.left + 3, (r.top + r.bottom) / 2));
  // The mouse must rest for the hover time before anything is selected. Advancing the driver's
  // clock takes the place of waiting.
  driver.AdvanceClock(OvTreeCtrl::kHoverMs);
  EXPECT_EQ(tree->GetFirstSelectedItem(), b);
  // The empty area far right of the labels selects nothing.
  driver.MoveMouse(*tree, CPoint(290, (r.top + r.bottom) / 2 - 17));
  driver.AdvanceClock(OvTreeCtrl::kHoverMs);
  EXPECT_EQ(tree->GetFirstSelectedItem(), b);
}

}  // namespace favouritespanetest
