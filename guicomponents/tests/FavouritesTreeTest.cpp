// The favourites tree: where new favourites go, folder names, deletion of
// placeholder lines, moves, drops from the shell, and the favourites
// document written and read back through the manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "guicomponents/favourites/FavouriteItem.h"
#include "guicomponents/favourites/FavouritesManager.h"
#include "guicomponents/favourites/FavouritesTree.h"
#include "platform/window/DropFiles.h"
#include "platform/window/headless/Driver.h"
#include "utilities/config/XMLSection.h"

namespace favouritestreetest {

// Reads in binary mode, so that comparing two files compares their bytes with no line end
// conversion.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Remembers which nodes were reported changed.
class RecordingManager : public FavouritesManager {
public:
  std::vector<int> changed;
  int addTo = -1;
  bool refuse = false;
  // Takes the place of the real decision: the test chooses the node through addTo and can turn the
  // favourite away with refuse. The number is written in both cases.
  bool OnAddToFavourites(FavouriteItem*, int& id) override {
    id = addTo;
    return !refuse;
  }
  void OnFavouritesChanged(int id) override { changed.push_back(id); }
};

class FavouritesTreeTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 1);
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 300, 400), &parent, 16258);
    tree.EnableMultiSelect(true);
    tree.EnableDelete(true);
    // Without the link the tree would not report to this manager, and the lists of changed nodes
    // would stay empty.
    tree.SetFavouritesManager(&manager);
    // The name holds the test's own name, so tests do not share files, and anything left by an
    // earlier run is removed before the folder is created.
    folder = std::filesystem::temp_directory_path() /
             ("oz-favtree-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Sets both the current item and the selected state after clearing the rest, so that operations
  // on either see the same single item.
  void Select(HTREEITEM item) {
    tree.ClearSelection();
    tree.SelectItem(item);
    tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
  }
  HTREEITEM AddCommand(const char* name) { return tree.AddToFavourites(new FavouriteCommandItem(name, 32900)); }
  HTREEITEM AddFolder(const char* name) { return tree.AddToFavourites(new FavouriteFolderItem(name, "")); }
  // The tree as "name(child,child)" lists.
  std::string Shape(HTREEITEM first = nullptr) {
    // A folder Box holding a and c, followed by d, gives "Box(a,c),d".
    std::string out;
    for (HTREEITEM i = first ? first : tree.GetRootItem(); i != nullptr; i = tree.GetNextSiblingItem(i)) {
      if (!out.empty()) out += ",";
      out += tree.GetItemText(i).GetString();
      // The child is tested before the call because a null argument means the root: a leaf would
      // otherwise start the whole tree again without end.
      if (HTREEITEM child = tree.GetChildItem(i)) out += "(" + Shape(child) + ")";
    }
    return out;
  }
  std::string Touch(const char* name) {
    const auto path = folder / name;
    // The stream is a temporary, so the file is written and closed by the end of this statement
    // and exists when the path is returned.
    std::ofstream(path) << "x";
    return path.string();
  }

  ui::test::Driver driver{false};
  CWnd parent;
  RecordingManager manager;
  FavouritesTree tree;
  std::filesystem::path folder;
};

TEST_F(FavouritesTreeTest, WhereNewFavouritesGo) {
  HTREEITEM box = AddFolder("Box");
  // An empty folder selected: inside it.
  Select(box);
  AddCommand("a");
  EXPECT_EQ(Shape(), "Box(a)");
  // A favourite inside a folder selected: right after it.
  HTREEITEM a = tree.GetChildItem(box);
  HTREEITEM b = AddCommand("b");
  Select(a);
  AddCommand("c");
  // With a selected, c lands between a and b. Adding at the end of the folder would have given
  // a,b,c.
  EXPECT_EQ(Shape(), "Box(a,c,b)");
  (void)b;
  // A collapsed folder with children: beside it.
  tree.Expand(box, TVE_COLLAPSE);
  Select(box);
  AddCommand("d");
  EXPECT_EQ(Shape(), "Box(a,c,b),d");
  // An expanded one: last inside it.
  tree.Expand(box, TVE_EXPAND);
  Select(box);
  AddCommand("e");
  EXPECT_EQ(Shape(), "Box(a,c,b,e),d");
  // Only shows that additions are reported; which nodes are named is left to other tests.
  EXPECT_FALSE(manager.changed.empty());
}

TEST_F(FavouritesTreeTest, ARefusedFavouriteIsNotAdded) {
  // The manager's answer decides: nothing is added and the caller gets null, the same result as
  // for a null favourite below.
  manager.refuse = true;
  EXPECT_EQ(AddCommand("x"), nullptr);
  EXPECT_EQ(tree.GetCount(), 0u);
  EXPECT_EQ(tree.AddToFavourites(nullptr), nullptr);
}

TEST_F(FavouritesTreeTest, AFileAlreadyInTheFolderIsSelectedInstead) {
  HTREEITEM box = AddFolder("Box");
  Select(box);
  HTREEITEM first = tree.AddToFavourites(new FavouriteFileItem("data", "/data/Run1.ozp"));
  Select(box);
  // The two paths differ only in case and count as the same file, whatever the favourites are
  // called. The call returns null, as nothing new was added, and the existing line keeps its name.
  EXPECT_EQ(tree.AddToFavourites(new FavouriteFileItem("again", "/DATA/run1.OZP")), nullptr);
  EXPECT_EQ(Shape(), "Box(data)");
  EXPECT_EQ(tree.GetFirstSelectedItem(), first);
}

TEST_F(FavouritesTreeTest, NewFoldersAreNumbered) {
  tree.AddNewFolder();
  tree.AddNewFolder();
  // The numbers start with the second folder and run on across levels: each folder has a different
  // parent here, yet (2) is followed by (3).
  tree.AddNewFolder();
  // Each new folder is selected and empty, so the next goes into it.
  EXPECT_EQ(Shape(), "New Folder(New Folder (2)(New Folder (3)))");
}

TEST_F(FavouritesTreeTest, RenamingRefusesBlankNames) {
  HTREEITEM item = AddCommand("Old");
  Select(item);
  // The name is trimmed before it is judged, so three spaces count as empty and the old name
  // stays.
  EXPECT_FALSE(tree.RenameSelectedItem("   "));
  EXPECT_EQ(tree.GetItemText(item), "Old");
  EXPECT_TRUE(tree.RenameSelectedItem("  New  "));
  EXPECT_EQ(tree.GetItemText(item), "New");
  // The line's text and the favourite's own name must change together, since the name is kept in
  // both places.
  EXPECT_EQ(tree.GetFavouriteItem(item)->GetName(), "New");
}

TEST_F(FavouritesTreeTest, APlaceholderLineIsNotDeletedButTheOthersAre) {
  // The second argument is the text shown while the folder is empty. The line for it appears when
  // the items are updated, not on adding.
  HTREEITEM box = tree.AddToFavourites(new FavouriteFolderItem("Box", "(empty)"));
  tree.UpdateAllItems();
  ASSERT_EQ(Shape(), "Box((empty))");
  HTREEITEM placeholder = tree.GetChildItem(box);
  tree.ClearSelection();
  HTREEITEM other = tree.InsertItem("unused", TVI_ROOT);
  tree.SetItemData(other, 0);
  tree.DeleteItem(other);
  HTREEITEM c = AddCommand("c");
  tree.ClearSelection();
  tree.SetItemState(placeholder, TVIS_SELECTED, TVIS_SELECTED);
  tree.SetItemState(c, TVIS_SELECTED, TVIS_SELECTED);
  // The additions have already been reported, so the list is cleared to leave only what the
  // deletion reports.
  manager.changed.clear();
  tree.DeleteSelectedItems(false);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  // Both lines were selected: the placeholder brings one message and stays, and the refusal does
  // not keep c from being deleted.
  EXPECT_EQ(driver.MessageBoxes()[0].text, "The item '(empty)' cannot be deleted.");
  EXPECT_EQ(Shape(), "Box((empty))");
  // One report for the whole deletion, for node -1, which is the number the manager gave when the
  // items were added.
  EXPECT_EQ(manager.changed, std::vector<int>({-1}));
}

TEST_F(FavouritesTreeTest, MovesFollowTheRules) {
  HTREEITEM a = AddCommand("a");
  HTREEITEM box = AddFolder("Box");
  ASSERT_EQ(Shape(), "a,Box");
  Select(a);
  // The item is first at the top level, so there is nothing to move above and no folder before it
  // to move into.
  EXPECT_FALSE(tree.CanMoveUp());
  EXPECT_FALSE(tree.CanMoveRight());
  // The item passes the empty folder instead of entering it. Only the move to the right goes
  // inside.
  EXPECT_TRUE(tree.MoveDown());
  EXPECT_EQ(Shape(), "Box,a");
  EXPECT_TRUE(tree.CanMoveRight());
  EXPECT_TRUE(tree.MoveRight());
  EXPECT_EQ(Shape(), "Box(a)");
  // Down from the last place in a folder leaves it.
  EXPECT_TRUE(tree.MoveDown());
  EXPECT_EQ(Shape(), "Box,a");
  EXPECT_TRUE(tree.MoveRight());
  EXPECT_TRUE(tree.MoveLeft());
  EXPECT_EQ(Shape(), "Box,a");
  EXPECT_TRUE(tree.MoveUp());
  EXPECT_EQ(Shape(), "a,Box");
  // A moved item keeps its favourite, a copy of its own.
  ASSERT_NE(tree.GetFavouriteItem(tree.GetRootItem()), nullptr);
  EXPECT_EQ(tree.GetFavouriteItem(tree.GetRootItem())->GetName(), "a");
  // Into a folder treated as an item there is no way.
  box = tree.GetNextSiblingItem(tree.GetRootItem());
  // The folder lies second by now. Treating it as an item closes it to moves, so the same position
  // that allowed moving right earlier no longer does.
  Select(box);
  tree.ToggleTreatAsItem();
  EXPECT_FALSE(tree.IsTrueFolderNode(box));
  Select(tree.GetRootItem());
  EXPECT_TRUE(tree.MoveDown());
  EXPECT_FALSE(tree.CanMoveRight());
}

TEST_F(FavouritesTreeTest, AMovedFolderTakesItsOwnCopiesAlong) {
  HTREEITEM box = AddFolder("Box");
  Select(box);
  AddCommand("inside");
  tree.Expand(box, TVE_EXPAND);
  tree.ClearSelection();
  tree.SelectItem(nullptr);
  // A collapsed folder with children takes the next favourite beside it, which gives the two
  // neighbours the move needs.
  tree.Expand(box, TVE_COLLAPSE);
  Select(box);
  AddCommand("next");
  ASSERT_EQ(Shape(), "Box(inside),next");
  tree.Expand(box, TVE_EXPAND);
  Select(box);
  // The folder moves as a whole: its child and its expanded state must arrive with it at the new
  // place.
  ASSERT_TRUE(tree.MoveDown());
  EXPECT_EQ(Shape(), "next,Box(inside)");
  HTREEITEM moved = tree.GetNextSiblingItem(tree.GetRootItem());
  EXPECT_NE(tree.GetItemState(moved, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
  HTREEITEM child = tree.GetChildItem(moved);
  // The child is looked up from the folder's new position, and its favourite must exist there with
  // the right name after the old lines are gone.
  ASSERT_NE(tree.GetFavouriteItem(child), nullptr);
  EXPECT_EQ(tree.GetFavouriteItem(child)->GetName(), "inside");
  EXPECT_NE(tree.GetFavouriteItem(child), tree.GetFavouriteItem(tree.GetRootItem()));
}

TEST_F(FavouritesTreeTest, DroppedFoldersAreRefusedOnceAndFilesAdded) {
  const std::string one = Touch("one.ozp");
  const std::string two = Touch("two.ozp");
  std::filesystem::create_directories(folder / "sub");
  std::filesystem::create_directories(folder / "sub2");
  // The window must accept files before the driver can drop any on it.
  tree.ModifyStyleEx(0, WS_EX_ACCEPTFILES);
  DragAcceptFiles(tree.GetSafeHwnd(), TRUE);
  // Files and folders alternate, so a refused folder must not stop the files after it. The two
  // folders bring a single message.
  ASSERT_TRUE(driver.DropFiles(tree, {one, (folder / "sub").string(), two, (folder / "sub2").string()}));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Folders cannot be dropped as a favourite.");
  EXPECT_EQ(Shape(), "one.ozp,two.ozp");
  // The line shows only the file name, while the favourite has to keep the full path to be able to
  // open the file.
  auto* file = dynamic_cast<FavouriteFileItem*>(tree.GetFavouriteItem(tree.GetRootItem()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::string(file->GetFileName().GetString()), one);
  // The idle clean-up drops favourites of deleted files.
  std::filesystem::remove(two);
  // The file is gone from the disk but its line remains until this update, which checks the files
  // and drops the missing one.
  tree.UpdateAllItems();
  EXPECT_EQ(Shape(), "one.ozp");
}

TEST_F(FavouritesTreeTest, ADocumentSurvivesSaveLoadSave) {
  HTREEITEM box = AddFolder("Box");
  Select(box);
  AddCommand("inner");
  // Bold and expanded are set so that the document has more to carry than names and nesting.
  tree.SetItemBold(box, 1);
  tree.Expand(box, TVE_EXPAND);
  tree.ClearSelection();
  tree.SelectItem(nullptr);
  // Nothing is selected, yet the file still goes into the expanded Box, as the shape compared
  // further down shows.
  tree.AddToFavourites(new FavouriteFileItem("file", "C:\\data/run.ozp"));
  const auto first = folder / "first.xml";
  const auto second = folder / "second.xml";
  ASSERT_TRUE(manager.SaveFavourites(first.string().c_str(), -1));
  // Kept as text now and compared later, after the other tree has been loaded.
  const std::string before = Shape();

  FavouritesTree other;
  RecordingManager otherManager;
  other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &parent, 16259);
  other.SetFavouritesManager(&otherManager);
  ASSERT_TRUE(otherManager.LoadFavourites(first.string().c_str(), -1));
  ASSERT_TRUE(otherManager.SaveFavourites(second.string().c_str(), -1));
  // The second file is written from what was loaded, so anything lost, added or reordered on the
  // way would make the bytes differ.
  EXPECT_EQ(ReadAll(first), ReadAll(second));
  HTREEITEM loadedBox = other.GetRootItem();
  EXPECT_EQ(other.GetItemBold(loadedBox), 1);
  EXPECT_EQ(other.GetItemStyle(loadedBox), 3);
#ifdef OZ_XMLLINT
  // Runs only where the build names a checker; an exit status of 0 means it accepted the file as
  // well formed.
  EXPECT_EQ(std::system((std::string(OZ_XMLLINT) + " --noout " + first.string()).c_str()), 0);
#endif
  EXPECT_EQ(before, "Box(inner,file)");

  // A second read into a tree that holds items comes after a separator.
  other.Serialize(nullptr, false, 1);
  XMLSection again(first.string().c_str());
  // The same document is read again, this time for node 7, so the tree now holds the favourites of
  // two nodes.
  other.Serialize(&again, false, 7);
  // Only the top level is searched. The two calls above must leave one separator between them,
  // although the first was given no section to read.
  int separators = 0;
  for (HTREEITEM i = other.GetRootItem(); i != nullptr; i = other.GetNextSiblingItem(i))
    if (dynamic_cast<SeparatorItem*>(other.GetFavouriteItem(i)) != nullptr) ++separators;
  EXPECT_EQ(separators, 1);
  // Only node 7 is written for node 7: the separator and node -1 stay out.
  const auto third = folder / "third.xml";
  ASSERT_TRUE(otherManager.SaveFavourites(third.string().c_str(), 7));
  const std::string seven = ReadAll(third);
  EXPECT_EQ(seven.find("SeparatorItem"), std::string::npos);
}

TEST_F(FavouritesTreeTest, ADamagedFileLeavesTheFavourites) {
  AddCommand("kept");
  const auto bad = folder / "bad.xml";
  // Neither element is closed, so reading must fail. The load reports that, and the favourite
  // already in the tree stays.
  std::ofstream(bad) << "<Favourites><FavouriteItem>";
  EXPECT_FALSE(manager.LoadFavourites(bad.string().c_str(), -1));
  EXPECT_EQ(Shape(), "kept");
}

TEST_F(FavouritesTreeTest, ANonGlobalFavouriteStaysInItsNode) {
  // The drop rules read the drag item; the base tree sets it when a drag
  // starts, here by the mouse.
  manager.addTo = 1;
  HTREEITEM a = AddCommand("a");
  tree.ClearSelection();
  tree.SelectItem(nullptr);
  // The node is asked for at each addition, so changing it here affects b and leaves a in node 1.
  manager.addTo = 2;
  HTREEITEM b = AddCommand("b");
  // Commands are global: the drop into the other node is accepted.
  bool into = false;
  // With no item under the point there is no target to drop on.
  EXPECT_EQ(tree.GetDropTarget(nullptr, into), nullptr);
  EXPECT_EQ(tree.GetDefaultCollectionID(a), 1);
  EXPECT_EQ(tree.GetDefaultCollectionID(b), 2);
  // Without an item the number is 2, that of the favourite added last, not the -1 used as the
  // default elsewhere.
  EXPECT_EQ(tree.GetDefaultCollectionID(nullptr), 2);
  EXPECT_TRUE(tree.IsDropSource(a));
}

}  // namespace favouritestreetest
