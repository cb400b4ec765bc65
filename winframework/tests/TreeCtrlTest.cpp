// The system's tree: display-order walks, its text form, check boxes that
// cascade, the three selection modes, dragging branches by the mouse,
// find, deletion of the selection, the copy call-back, item colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/classlib/CArchive.h"
#include "platform/classlib/CFile.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/CImageList.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "winframework/controls/tree/OvTreeCtrl.h"
#include "winframework/tests/ControlsTestSupport.h"

namespace {

// Drives a tree control under a headless driver with simulated mouse, keys, clock and message
// boxes, then checks structure, selection, check states and painted pixels. The fixture owns the
// driver, the parent window and the tree. Make creates both windows, so it has to run before items
// are added; DragFixture does this in SetUp and adds a fixed tree. Many tests compare the whole
// tree or the whole selection as text, so one comparison shows lost, doubled and misplaced items
// alike.
constexpr UINT kIdTree = 610;

// Counts two virtual notifications. The overrides do not call the base versions, so in these tests
// a notification has no effect beyond its counter.
class CountingTree : public OvTreeCtrl {
public:
  int copied = 0;
  int selectionChanges = 0;
  void OnItemCopied(HTREEITEM, HTREEITEM) override { ++copied; }
  void OnSelectionChanged() override { ++selectionChanges; }
};

// Members are destroyed in reverse order of declaration: the tree goes first, then its parent, and
// the driver last. Keep the driver on top so that it outlives both windows.
struct TreeFixture : ::testing::Test {
  ui::test::Driver driver;
  ctltest::LogParent parent;
  CountingTree tree;

  // An ASSERT that fails here returns from Make only, not from the calling test. The tree's size
  // matters to the background test, which reads pixels as far as x 208 and y 301.
  void Make(DWORD style = 0) {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 300, 340), &parent, kIdTree));
  }
  HTREEITEM Add(const char* text, HTREEITEM parentItem = TVI_ROOT) { return tree.InsertItem(text, parentItem); }
  // The middle of an item's label.
  CPoint LabelOf(HTREEITEM item) {
    // The rectangle is asked for anew on each call, so it follows items that open, close or move.
    // TRUE limits it to the label; three pixels in from its left edge the point hits the text and
    // neither the check box nor the button. The item has to be visible, with its ancestors
    // expanded.
    CRect r;
    EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
    return CPoint(r.left + 3, (r.top + r.bottom) / 2);
  }
  void ClickOn(HTREEITEM item, UINT keys = 0) {
    const CPoint at = LabelOf(item);
    // The modifier keys go with the press alone; the release carries none.
    driver.PressMouse(tree, at, keys);
    driver.ReleaseMouse(tree, at);
  }
  // The tree as "text(child,child)" lists.
  std::string Shape(HTREEITEM first = nullptr) {
    std::string out;
    // A null argument means the root item, so the recursion below runs only when a child exists.
    // Passing a null child would start again at the root and never end.
    for (HTREEITEM i = first ? first : tree.GetRootItem(); i != nullptr; i = tree.GetNextSiblingItem(i)) {
      if (!out.empty()) out += ",";
      out += tree.GetItemText(i).GetString();
      if (HTREEITEM c = tree.GetChildItem(i)) out += "(" + Shape(c) + ")";
    }
    return out;
  }
  std::string Save() {
    CMemFile file;
    {
      // The archive's destructor flushes what it has buffered into the file, so this scope has to
      // close before the bytes are read.
      CArchive out(&file, CArchive::store);
      tree.Serialize(out);
    }
    return std::string(file.Data().begin(), file.Data().end());
  }
  void Load(const std::string& text) {
    CMemFile file(text.data(), static_cast<UINT>(text.size()));
    // Declared after the file, the archive is destroyed first, while its file still exists.
    CArchive in(&file, CArchive::load);
    tree.Serialize(in);
  }
  std::vector<std::string> Selected() {
    std::vector<std::string> out;
    // In single selection the walk ends after the first item, so the list then holds at most one
    // text.
    for (HTREEITEM s = tree.GetFirstSelectedItem(); s != nullptr; s = tree.GetNextSelectedItem(s))
      out.push_back(tree.GetItemText(s).GetString());
    return out;
  }
};

// ---- walks ----

TEST_F(TreeFixture, DisplayOrderWalksCountsAndLevels) {
  Make();
  EXPECT_EQ(tree.GetLastItem(nullptr), nullptr);
  // Builds a(a1(a11)),b. Nothing is expanded yet, so the walks below also have to pass through
  // closed branches.
  HTREEITEM a = Add("a"), a1 = Add("a1", a), a11 = Add("a11", a1), b = Add("b");
  std::vector<HTREEITEM> order;
  for (HTREEITEM i = tree.GetRootItem(); i != nullptr; i = tree.GetNextItem(i)) order.push_back(i);
  EXPECT_EQ(order, (std::vector<HTREEITEM>{a, a1, a11, b}));
  EXPECT_EQ(tree.GetNextItem(a11), b);  // the next sibling of the nearest ancestor
  EXPECT_EQ(tree.GetNextItem(b), nullptr);
  // Walking back enters the previous sibling's branch at its very end: before b comes a11, not a.
  // From a first child it goes up to the parent.
  EXPECT_EQ(tree.GetPrevItem(b), a11);
  EXPECT_EQ(tree.GetPrevItem(a1), a);
  EXPECT_EQ(tree.GetLastItem(nullptr), b);
  // With an item given, the last item of its branch is returned, at whatever depth; with null, the
  // last of the whole tree.
  EXPECT_EQ(tree.GetLastItem(a), a11);
  EXPECT_EQ(tree.GetIndentLevel(a11), 2);
  EXPECT_EQ(tree.GetNumChildren(nullptr), 4);  // every item, not the roots
  // For an item only the direct children count: a has two descendants, a1 and a11, but the answer
  // is 1.
  EXPECT_EQ(tree.GetNumChildren(a), 1);
  EXPECT_EQ(tree.GetNumChildren(b), 0);
  tree.ExpandAll(TVE_EXPAND);
  EXPECT_TRUE(tree.GetItemState(a1, TVIS_EXPANDED));
  // The collapse reaches the whole branch. a1 is closed too, so opening a again would not show
  // a11.
  tree.ExpandBranch(a, TVE_COLLAPSE);
  EXPECT_FALSE(tree.GetItemState(a, TVIS_EXPANDED));
  EXPECT_FALSE(tree.GetItemState(a1, TVIS_EXPANDED));
}

// ---- text form ----

TEST_F(TreeFixture, TheTextFormRoundTripsByteForByte) {
  Make();
  HTREEITEM a = Add("Früchte"), a1 = Add("Äpfel", a);
  Add("rot", a1);
  Add("Birnen", a);
  Add("Gemüse");
  const std::string saved = Save();
  // Depth is written as leading tabs, one for each level, so the item at level 2 gets two. Each
  // line ends in CR LF, the last one included.
  EXPECT_EQ(saved, "Früchte\r\n\tÄpfel\r\n\t\trot\r\n\tBirnen\r\nGemüse\r\n");

  // Through a file on disk, into a second tree and out again.
  const std::string path = testing::TempDir() + "/tree_text_form.txt";
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    // On leaving the scope the archive flushes first and the file closes after it, so the complete
    // text is on disk before it is opened for reading.
    CArchive out(&file, CArchive::store);
    tree.Serialize(out);
  }
  CountingTree second;
  // A different control id keeps the two trees under one parent apart. It needs no WS_VISIBLE, as
  // loading and saving involve no drawing.
  ASSERT_TRUE(second.Create(WS_CHILD, CRect(0, 0, 100, 100), &parent, kIdTree + 1));
  {
    CFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CFile::modeRead));
    CArchive in(&file, CArchive::load);
    second.Serialize(in);
  }
  std::remove(path.c_str());
  CMemFile again;
  {
    CArchive out(&again, CArchive::store);
    second.Serialize(out);
  }
  EXPECT_EQ(std::string(again.Data().begin(), again.Data().end()), saved);
}

TEST_F(TreeFixture, LoadingAppendsAndTakesOneLevelAtATime) {
  Make();
  Add("old");
  // Three tabs more than the line before: one level deeper. Less indented
  // lines climb back; empty lines are skipped; a tab at the start of a text
  // is indentation and goes.
  Load("\ta\r\n\t\t\t\tb\r\n\r\n\t\t\tc\r\n\td\n\t\t\te");
  // The lines carry 1, 4, 3, 1 and 3 tabs and end up at levels 0, 1, 2, 0 and 1. The indented
  // first line does not become a child of the item that was already there. The bare LF after d and
  // the missing line end after e are both accepted.
  EXPECT_EQ(Shape(), "old,a(b(c)),d(e)");
  HTREEITEM x = Add("x");
  Add("\ttabbed", x);
  // The second item is saved with two tabs, one for its level and one from its own text. On
  // loading both count as indentation, but a line can go only one level below x, so it returns at
  // level 1 without the tab.
  const std::string saved = Save();
  // Loading appends, so the tree is emptied first; otherwise the items would be there twice.
  tree.DeleteAllItems();
  Load(saved);
  HTREEITEM loaded = tree.GetLastItem(nullptr);
  EXPECT_EQ(std::string(tree.GetItemText(loaded).GetString()), "tabbed");
  EXPECT_EQ(tree.GetIndentLevel(loaded), 1);
}

// ---- check boxes ----

TEST_F(TreeFixture, ChecksCascadeDownAndUp) {
  Make(TVS_CHECKBOXES);
  EXPECT_EQ(tree.GetStateImages().GetImageCount(), 6);
  // The control uses the tree's own state image list itself, not a copy: the pointers are equal.
  EXPECT_EQ(tree.GetImageList(TVSIL_STATE), &tree.GetStateImages());
  HTREEITEM root = Add("root"), p = Add("p", root), q = Add("q", root);
  HTREEITEM p1 = Add("p1", p), p2 = Add("p2", p), q1 = Add("q1", q);
  auto state = [&](HTREEITEM i) { return tree.GetCheckState(i); };
  EXPECT_EQ(state(p1), OvTreeCtrl::Unchecked);  // a new item has an empty box

  // One of p's two children is checked, so p becomes partly checked, and a partly checked child
  // makes root partly checked in turn.
  tree.SetCheck(p1, OvTreeCtrl::Check);
  EXPECT_EQ(state(p), OvTreeCtrl::PartlyChecked);
  EXPECT_EQ(state(root), OvTreeCtrl::PartlyChecked);
  // The last sibling checked: the parent shows all children checked; the
  // grandparent still has an unchecked branch.
  tree.SetCheck(p2, OvTreeCtrl::Check);
  EXPECT_EQ(state(p), OvTreeCtrl::ChildrenChecked);
  EXPECT_EQ(state(root), OvTreeCtrl::PartlyChecked);
  // q1 is the only child, so checking it completes q. Both branches of root now show all children
  // checked, which is enough for root to show the same.
  tree.SetCheck(q1, OvTreeCtrl::Check);
  EXPECT_EQ(state(q), OvTreeCtrl::ChildrenChecked);
  EXPECT_EQ(state(root), OvTreeCtrl::ChildrenChecked);

  // Unchecking the only checked child leaves the parent unchecked.
  tree.SetCheck(q1, OvTreeCtrl::Uncheck);
  EXPECT_EQ(state(q), OvTreeCtrl::Unchecked);
  // The branch under p is still complete while q is empty, so root falls back to partly checked,
  // not to unchecked.
  EXPECT_EQ(state(root), OvTreeCtrl::PartlyChecked);

  // A partly checked item counts as checked: a toggle unchecks its branch.
  tree.SetCheck(p1, OvTreeCtrl::Uncheck);
  EXPECT_TRUE(tree.GetCheck(p));
  tree.SetCheck(p, OvTreeCtrl::ToggleCheck);
  EXPECT_EQ(state(p), OvTreeCtrl::Unchecked);
  EXPECT_EQ(state(p2), OvTreeCtrl::Unchecked);
  // q was emptied before, so with p's branch cleared nothing under root is checked any more.
  EXPECT_EQ(state(root), OvTreeCtrl::Unchecked);

  // A disabled child keeps its state through cascades; its parent shows 3.
  tree.SetCheck(p2, OvTreeCtrl::DisableCheck);
  tree.SetCheck(p, OvTreeCtrl::Check);
  EXPECT_EQ(state(p2), OvTreeCtrl::CheckDisabled);
  EXPECT_EQ(state(p1), OvTreeCtrl::Checked);
  // Checking p set its state directly. Unchecking and checking p1 makes p's state be worked out
  // from its children again, and now the disabled p2 keeps it at partly checked.
  tree.SetCheck(p1, OvTreeCtrl::Uncheck);
  tree.SetCheck(p1, OvTreeCtrl::Check);
  EXPECT_EQ(state(p), OvTreeCtrl::PartlyChecked);
  // With p1 unchecked no child is checked at all, yet the disabled p2 still holds p at partly
  // checked.
  tree.SetCheck(p1, OvTreeCtrl::Uncheck);
  EXPECT_EQ(state(p), OvTreeCtrl::PartlyChecked);
  EXPECT_EQ(tree.SetCheck(nullptr, OvTreeCtrl::Check), 0);
}

TEST_F(TreeFixture, CheckedItemsAreWalkedBranchByBranch) {
  Make(TVS_CHECKBOXES);
  HTREEITEM a = Add("a"), a1 = Add("a1", a), a2 = Add("a2", a), b = Add("b"), b1 = Add("b1", b), c = Add("c");
  tree.SetCheck(a2, OvTreeCtrl::Check);
  // The cascade checks b1 along with b. The checked items are now a2, b and b1, and a is partly
  // checked through a2.
  tree.SetCheck(b, OvTreeCtrl::Check);
  // Walking forward passes over a, which is only partly checked, and starts at a2.
  EXPECT_EQ(tree.GetFirstCheckedItem(), a2);
  EXPECT_EQ(tree.GetNextCheckedItem(a2), b);
  EXPECT_EQ(tree.GetNextCheckedItem(b), b1);
  EXPECT_EQ(tree.GetNextCheckedItem(b1), nullptr);
  EXPECT_EQ(tree.GetPrevCheckedItem(c), b1);
  EXPECT_EQ(tree.GetPrevCheckedItem(a2), a);  // partly checked counts walking back
  (void)a1;
}

TEST_F(TreeFixture, ClicksOnTheBoxAndSpaceToggle) {
  Make(TVS_CHECKBOXES | TVS_HASBUTTONS);
  HTREEITEM a = Add("a"), b = Add("b");
  CRect r;
  ASSERT_TRUE(tree.GetItemRect(b, &r, TRUE));
  // The box takes up the 16 pixels to the left of the label, so 8 pixels left of it is the middle
  // of the box.
  const CPoint box(r.left - 8, (r.top + r.bottom) / 2);
  UINT hit = 0;
  ASSERT_EQ(tree.HitTest(box, &hit), b);
  // Makes sure that the point lies on the box; without this the click below could miss it and
  // prove nothing about toggling.
  ASSERT_EQ(hit, TVHT_ONITEMSTATEICON);
  // The counter is compared with its value just before the click, so anything counted during
  // creation and insertion does not matter. The click moves the caret to b and still raises no
  // selection change.
  const int changesBefore = tree.selectionChanges;
  driver.PressMouse(tree, box);
  driver.ReleaseMouse(tree, box);
  EXPECT_EQ(tree.GetCheckState(b), OvTreeCtrl::Checked);
  EXPECT_EQ(tree.GetSelectedItem(), b);
  EXPECT_EQ(tree.selectionChanges, changesBefore);
  // The space bar acts on the caret item, which is b since the click on its box.
  driver.KeyDown(tree, VK_SPACE);
  EXPECT_EQ(tree.GetCheckState(b), OvTreeCtrl::Unchecked);
  (void)a;
}

TEST_F(TreeFixture, TheCheckBoxesShowTheirState) {
  Make(TVS_CHECKBOXES);
  HTREEITEM on = Add("on"), off = Add("off");
  tree.SetCheck(on, OvTreeCtrl::Check);
  ctltest::Picture picture(tree);
  // Counts nearly black pixels in the 16 by 16 square left of the label. All calls read the one
  // picture taken above, so the check states have to be set before it.
  auto darkIn = [&](HTREEITEM item) {
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    int n = 0;
    for (int y = r.top; y < r.top + 16; ++y)
      for (int x = r.left - 16; x < r.left; ++x) {
        const COLORREF p = picture.At(x, y);
        n += GetRValue(p) < 60 && GetGValue(p) < 60 && GetBValue(p) < 60;
      }
    return n;
  };
  EXPECT_GT(darkIn(on), 3);
  // The empty box must not have a single such pixel, so its frame has to be drawn in a lighter
  // colour than the tick.
  EXPECT_EQ(darkIn(off), 0);
}

// ---- selection ----

TEST_F(TreeFixture, ShiftSelectsTheVisibleRangeAndCtrlToggles) {
  Make(TVS_HASBUTTONS);
  tree.EnableMultiSelect(true);
  // b stays collapsed, so b1 has no place in the visible range from a to e.
  HTREEITEM a = Add("a"), b = Add("b"), b1 = Add("b1", b), c = Add("c"), d = Add("d"), e = Add("e");
  ClickOn(d);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"d"}));
  // From an anchor below the clicked item: the same range as from above;
  // b1 in the collapsed branch keeps its state.
  ClickOn(a, MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(tree.GetSelectedItem(), a);
  // The anchor is still d, although the caret moved to a. The new range runs from d to e and
  // replaces the old one.
  ClickOn(e, MK_SHIFT);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"d", "e"}));
  // Ctrl toggles one item and leaves the others, the old caret included.
  ClickOn(b, MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"b", "d", "e"}));
  ClickOn(d, MK_CONTROL);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"b", "e"}));
  // GetNextSelectedItem walks in display order, collapsed branches too.
  tree.SetItemState(b1, TVIS_SELECTED, TVIS_SELECTED);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"b", "b1", "e"}));
  EXPECT_EQ(tree.GetPrevSelectedItem(e), b1);
  EXPECT_EQ(tree.GetSelectedItemCount(), 3);
  // A plain click selects only the item and forgets the anchor.
  ClickOn(c);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"c"}));
  // A right click on a selected item keeps the selection.
  ClickOn(e, MK_CONTROL);
  driver.ClearPeerLog();
  tree.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(LabelOf(e).x, LabelOf(e).y));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"c", "e"}));
  // A right click on an item that is not selected selects it alone.
  tree.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(LabelOf(a).x, LabelOf(a).y));
  EXPECT_EQ(Selected(), (std::vector<std::string>{"a"}));
  // In single selection the walk stops at the first item.
  tree.EnableMultiSelect(false);
  EXPECT_EQ(tree.GetNextSelectedItem(a), nullptr);
  EXPECT_EQ(tree.SelectItems(a, c), 0);
}

TEST_F(TreeFixture, LeafPerParentKeepsOneLeafPerParent) {
  Make(TVS_HASBUTTONS);
  tree.SetSelectionState(OvTreeCtrl::LeafPerParentSelection);
  HTREEITEM pa = Add("A"), a1 = Add("a1", pa), a2 = Add("a2", pa), pb = Add("B"), b1 = Add("b1", pb);
  // Both parents have to be open, because LabelOf needs a visible label for the leaves.
  tree.Expand(pa, TVE_EXPAND);
  tree.Expand(pb, TVE_EXPAND);
  ClickOn(b1);
  ClickOn(a1);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"a1", "b1"}));
  // a2 replaces a1, which has the same parent, while b1 under the other parent stays selected. No
  // modifier key is needed for this.
  ClickOn(a2);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"a2", "b1"}));
  // An item with children is no leaf, so clicking it changes nothing in the selection.
  ClickOn(pa);
  EXPECT_EQ(Selected(), (std::vector<std::string>{"a2", "b1"}));
}

// ---- drag and drop ----

struct DragFixture : TreeFixture {
  HTREEITEM a, a1, a2, b, b1, c;
  // Runs before each drag test and leaves a(a1,a2),b(b1),c with all branches open, so each label
  // can be pressed or dropped on. The tests must not call Make again.
  void SetUp() override {
    Make(TVS_HASBUTTONS | TVS_CHECKBOXES);
    a = Add("a");
    a1 = Add("a1", a);
    a2 = Add("a2", a);
    b = Add("b");
    b1 = Add("b1", b);
    c = Add("c");
    tree.ExpandAll(TVE_EXPAND);
  }
  // Press on from, move past the drag distance, move over to, release.
  void Drag(HTREEITEM from, HTREEITEM to, UINT keys = 0) {
    // Both points are taken before the press, while the tree still has the layout the drag starts
    // from.
    const CPoint start = LabelOf(from), end = LabelOf(to);
    driver.PressMouse(tree, start, keys);
    // Eight pixels to the side are enough to turn the press into a drag; the assertion that
    // follows depends on it.
    driver.DragMouse(tree, start + CPoint(8, 0));
    ASSERT_TRUE(tree.IsDragging());
    driver.DragMouse(tree, end);
    driver.ReleaseMouse(tree, end);
    EXPECT_FALSE(tree.IsDragging());
    // The drag image state belongs to CImageList and not to the tree, so an image left over here
    // would reach into later drags.
    EXPECT_EQ(CImageList::GetDragState().list, nullptr);
  }
};

TEST_F(DragFixture, ABranchMovesAfterTheTargetWithItsTextsAndOrder) {
  tree.SetItemData(a1, 41);
  tree.SetCheck(a2, OvTreeCtrl::Check);
  tree.SetItemColor(a1, RGB(200, 0, 0));
  tree.SetItemBold(a2, 1);
  // The target b1 is a leaf inside b, and the branch lands behind it as its sibling, so a becomes
  // a child of b.
  Drag(a, b1);
  EXPECT_EQ(Shape(), "b(b1,a(a1,a2)),c");
  // One call for each item of the branch: a, a1 and a2.
  EXPECT_EQ(tree.copied, 3);
  HTREEITEM moved = tree.GetNextSiblingItem(tree.GetChildItem(b));
  EXPECT_NE(moved, a);  // new handles
  EXPECT_EQ(tree.GetSelectedItem(), moved);
  HTREEITEM m1 = tree.GetChildItem(moved), m2 = tree.GetNextSiblingItem(m1);
  EXPECT_EQ(tree.GetItemData(m1), 41u);
  EXPECT_EQ(tree.GetItemColor(m1), RGB(200, 0, 0));
  EXPECT_EQ(tree.GetCheckState(m2), OvTreeCtrl::Checked);
  EXPECT_EQ(tree.GetItemBold(m2), 1);
  EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
  EXPECT_EQ(tree.GetInsertMark(), nullptr);
}

TEST_F(DragFixture, WithCtrlTheBranchIsCopiedOncePerItem) {
  Drag(a, c, MK_CONTROL);
  // The source stays in place, and the copy follows the target c at the top level.
  EXPECT_EQ(Shape(), "a(a1,a2),b(b1),c,a(a1,a2)");
  EXPECT_EQ(tree.copied, 3);
}

TEST_F(DragFixture, CtrlPressedOnlyAtTheReleaseCopies) {
  tree.EnableMultiSelect(true);
  tree.SetItemState(b, TVIS_SELECTED, TVIS_SELECTED);
  tree.SetItemState(a2, TVIS_SELECTED, TVIS_SELECTED);
  const CPoint start = LabelOf(c), end = LabelOf(a2);
  driver.PressMouse(tree, start, MK_CONTROL);  // Ctrl+press adds c to the selection
  // From here on Ctrl counts as up, so the drag starts out as a move although the press carried
  // Ctrl.
  ui::SetKeyDown(VK_CONTROL, false);
  driver.DragMouse(tree, start + CPoint(8, 0));
  // Starting a drag with several items selected keeps only the dragged one.
  EXPECT_EQ(Selected(), (std::vector<std::string>{"c"}));
  driver.DragMouse(tree, end);
  EXPECT_EQ(GetCursor(), tree.GetMoveCursor());
  ui::SetKeyDown(VK_CONTROL, true);
  // The cursor changes on a mouse move, so one more pixel is needed after the key goes down.
  driver.DragMouse(tree, end + CPoint(1, 0));
  EXPECT_EQ(GetCursor(), tree.GetCopyCursor());
  driver.ReleaseMouse(tree, end);
  // The copy of c stands behind a2 and the original stays. b and a2, selected before the drag, are
  // not copied.
  EXPECT_EQ(Shape(), "a(a1,a2,c),b(b1),c");
}

TEST_F(DragFixture, DropsOntoItselfItsParentOrItsDescendantsAreRefused) {
  for (HTREEITEM target : {a1, a2}) {
    const CPoint start = LabelOf(a), end = LabelOf(target);
    // The steps are spelled out instead of using Drag, because the drop target and the cursor have
    // to be checked while the button is still down.
    driver.PressMouse(tree, start);
    driver.DragMouse(tree, start + CPoint(8, 0));
    driver.DragMouse(tree, end);
    EXPECT_EQ(tree.GetCurrentDropTarget(), nullptr);
    EXPECT_EQ(GetCursor(), tree.GetNoDropCursor());
    driver.ReleaseMouse(tree, end);
  }
  Drag(a2, a);  // onto its own parent
  EXPECT_EQ(Shape(), "a(a1,a2),b(b1),c");
  // The count covers all three attempts: not one item was copied, not even for a time.
  EXPECT_EQ(tree.copied, 0);
}

TEST_F(DragFixture, TheDragImageFollowsAndEscapeCancels) {
  const CPoint start = LabelOf(c), end = LabelOf(a1);
  driver.PressMouse(tree, start);
  driver.DragMouse(tree, start + CPoint(8, 0));
  const auto state = CImageList::GetDragState();
  ASSERT_NE(state.list, nullptr);
  EXPECT_TRUE(state.entered);
  driver.DragMouse(tree, end);
  EXPECT_EQ(tree.GetCurrentDropTarget(), a1);
  // The mark stands at the target itself, as a drop would insert behind a1.
  EXPECT_EQ(tree.GetInsertMark(), a1);
  EXPECT_EQ(GetCursor(), tree.GetMoveCursor());
  CPoint screen = end;
  // The drag image's position is kept in screen coordinates while the mouse points are relative to
  // the tree, so the point is converted before comparing.
  tree.ClientToScreen(&screen);
  EXPECT_EQ(CImageList::GetDragState().point, screen);
  tree.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_FALSE(tree.IsDragging());
  EXPECT_EQ(CImageList::GetDragState().list, nullptr);
  EXPECT_EQ(tree.GetInsertMark(), nullptr);
  // Letting the button go after the cancel must not drop anything.
  driver.ReleaseMouse(tree, end);
  EXPECT_EQ(Shape(), "a(a1,a2),b(b1),c");
}

TEST_F(DragFixture, Resting750MsOnACollapsedItemOpensIt) {
  tree.Expand(b, TVE_COLLAPSE);
  const CPoint start = LabelOf(c), over = LabelOf(b);
  driver.PressMouse(tree, start);
  driver.DragMouse(tree, start + CPoint(8, 0));
  driver.DragMouse(tree, over);
  // Together with the one millisecond that follows, this pins the delay: at 749 the item is still
  // closed, at 750 it is open.
  driver.AdvanceClock(749);
  EXPECT_FALSE(tree.GetItemState(b, TVIS_EXPANDED));
  driver.AdvanceClock(1);
  EXPECT_TRUE(tree.GetItemState(b, TVIS_EXPANDED));
  driver.ReleaseMouse(tree, over);
  EXPECT_EQ(Shape(), "a(a1,a2),b(b1),c");  // dropped right after b: c moved there
}

TEST_F(DragFixture, RestingOnALeafOrAnOpenItemChangesNothing) {
  const CPoint start = LabelOf(c);
  driver.PressMouse(tree, start);
  driver.DragMouse(tree, start + CPoint(8, 0));
  for (HTREEITEM over : {a1, a}) {
    driver.DragMouse(tree, LabelOf(over));
    // Longer than the 750 ms delay, so the timer has had its chance on the leaf as well as on the
    // open item.
    driver.AdvanceClock(800);
    EXPECT_TRUE(tree.GetItemState(a, TVIS_EXPANDED));
    EXPECT_FALSE(tree.ItemHasChildren(a1));
  }
  // Cancels first, so that the release over a does not move c.
  tree.SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
  driver.ReleaseMouse(tree, LabelOf(a));
  EXPECT_EQ(Shape(), "a(a1,a2),b(b1),c");
}

class RefusingTree : public OvTreeCtrl {
public:
  bool IsDropSource(HTREEITEM) override { return false; }
};

TEST_F(TreeFixture, ATreeThatRefusesTheSourceNeverDrags) {
  Make();
  RefusingTree refusing;
  ASSERT_TRUE(refusing.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &parent, kIdTree + 2));
  HTREEITEM x = refusing.InsertItem("x");
  refusing.InsertItem("y");
  CRect r;
  refusing.GetItemRect(x, &r, TRUE);
  driver.PressMouse(refusing, r.TopLeft() + CPoint(2, 2));
  // Moves 18 pixels in both directions, more than the 8 that start a drag in the other tests, so
  // only the refusal can keep it from starting.
  driver.DragMouse(refusing, r.TopLeft() + CPoint(20, 20));
  EXPECT_FALSE(refusing.IsDragging());
  driver.ReleaseMouse(refusing, r.TopLeft() + CPoint(20, 20));
}

// ---- find ----

TEST_F(TreeFixture, FindMatchesWordsCaseAndWrapsAround) {
  Make();
  // Display order is xabc, abc_d, Parent, abc1, 1abc 2, ABC. As whole words, letters and
  // underscores next to the text rule out a match, while digits do not.
  HTREEITEM x1 = Add("xabc"), x2 = Add("abc_d"), p = Add("Parent"), w1 = Add("abc1", p), w2 = Add("1abc 2", p),
            last = Add("ABC");
  struct Case {
    bool matchCase, down, whole;
    HTREEITEM start, expected;
  } cases[] = {
      {true, true, true, x1, w1},     // not "xabc" nor "abc_d"; digits separate
      {true, true, true, w1, w1},     // the start itself first
      {true, true, true, w2, w2},
      {true, true, false, x1, x1},
      {false, true, true, last, last},
      {true, true, true, last, w1},   // wraps down to the first root item
      {true, false, true, x1, w2},    // wraps up to the last item
      {true, false, false, x2, x2},
  };
  // For example, searching down from ABC with case matched fails on ABC, wraps to the top, passes
  // xabc, abc_d and Parent, and stops at abc1. Going up from xabc it wraps to ABC, which differs
  // in case, and stops at 1abc 2.
  for (const Case& k : cases)
    EXPECT_EQ(tree.FindItem("abc", k.matchCase, k.down, k.whole, k.start), k.expected)
        << tree.GetItemText(k.start).GetString();
  // A text that is nowhere in the tree ends the search after one round with null; an empty text
  // finds nothing either.
  EXPECT_EQ(tree.FindItem("zzz", false, true, false, x1), nullptr);
  EXPECT_EQ(tree.FindItem("", false, true, false, x1), nullptr);
  EXPECT_EQ(tree.FindItem("abc", false, true, false, nullptr), nullptr);  // no caret
  tree.SelectItem(p);
  // A null start means the caret item. Parent itself does not match, so the search goes on to its
  // first child.
  EXPECT_EQ(tree.FindItem("abc", true, true, false, nullptr), w1);
}

// ---- deletion, copy call-back ----

TEST_F(TreeFixture, DeletingTheSelectionAsksAndTakesSelectedChildrenAlong) {
  Make();
  tree.EnableMultiSelect(true);
  tree.EnableDelete(true);
  HTREEITEM a = Add("a"), a1 = Add("a1", a), b = Add("b"), c = Add("c");
  // a1 is selected below a selected parent. Deleting a already removes it, so the deletion has to
  // cope with a selected item that is gone by then.
  for (HTREEITEM s : {a, a1, c}) tree.SetItemState(s, TVIS_SELECTED, TVIS_SELECTED);
  // The answer has to be set before the key goes down, because the question is asked while the key
  // is handled.
  driver.AnswerMessageBox(IDNO);
  driver.KeyDown(tree, VK_DELETE);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Are you sure that you want to delete the selected items?");
  EXPECT_EQ(Shape(), "a(a1),b,c");
  driver.AnswerMessageBox(IDYES);
  driver.KeyDown(tree, VK_DELETE);
  EXPECT_EQ(Shape(), "b");
  (void)b;
}

TEST_F(TreeFixture, CtrlCCallsTheCallBackAndPlainCIsSwallowed) {
  Make();
  Add("a");
  tree.SendMessage(WM_KEYDOWN, 'C', 1);  // no call-back: nothing
  int calls = 0;
  tree.SetUserHasCopiedDataCallBack([&] { ++calls; });
  // The message itself says nothing about Ctrl; the tree learns of it from the key state set here.
  ui::SetKeyDown(VK_CONTROL, true);
  tree.SendMessage(WM_KEYDOWN, 'C', 1);
  ui::SetKeyDown(VK_CONTROL, false);
  tree.SendMessage(WM_KEYDOWN, 'C', 1);
  EXPECT_EQ(calls, 1);
}

// ---- colours and fonts ----

TEST_F(TreeFixture, ItemsDrawInTheirOwnColourUnlessSelected) {
  Make();
  HTREEITEM red = Add("Redredred"), plain = Add("Plainplain");
  tree.SetItemColor(red, RGB(255, 0, 0));
  // 0xFFFFFFFF stands for an item without a colour of its own.
  EXPECT_EQ(tree.GetItemColor(plain), 0xFFFFFFFFu);
  LOGFONT font{};
  EXPECT_EQ(tree.GetItemFont(red, &font), 0);  // a colour only
  LOGFONT big{};
  big.lfHeight = -20;
  std::snprintf(big.lfFaceName, sizeof big.lfFaceName, "%s", "Sans");
  tree.SetItemFont(plain, big);
  EXPECT_EQ(tree.GetItemFont(plain, &font), 1);
  EXPECT_EQ(font.lfHeight, -20);
  // Colour and font are kept independently: setting the font gives the item no colour, and the
  // colour set next leaves the font alone.
  EXPECT_EQ(tree.GetItemColor(plain), 0xFFFFFFFFu);
  tree.SetItemColor(plain, RGB(0, 0, 255));
  EXPECT_EQ(tree.GetItemFont(plain, &font), 1);  // the font stays

  // Takes a new picture on each call, so it shows the tree as it is now, before and after the
  // selection.
  auto reddish = [&](HTREEITEM item) {
    ctltest::Picture picture(tree);
    CRect r;
    tree.GetItemRect(item, &r, TRUE);
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const COLORREF p = picture.At(x, y);
        if (GetRValue(p) > 180 && GetGValue(p) < 90 && GetBValue(p) < 90) ++count;
      }
    return count;
  };
  EXPECT_GT(reddish(red), 5);
  tree.SelectItem(red);  // selected: the platform's colours
  EXPECT_EQ(reddish(red), 0);
  EXPECT_EQ(tree.SetBkImage("no such picture"), 0);
  EXPECT_FALSE(tree.HasBkImage());
  // The entry goes with the item.
  tree.DeleteItem(red);
  EXPECT_EQ(tree.GetItemColor(red), 0xFFFFFFFFu);
}

// A 10 x 10 picture, red on the left half and blue on the right, as the
// bitmap resource "TREEBACKGROUND".
void RegisterBackground() {
  // The resource table points into this string, so both are static and outlive the call. A string
  // that is already filled also tells later calls that the picture is registered.
  static std::string png;
  if (!png.empty()) return;
  std::vector<std::uint32_t> pixels(100);
  // The pixels are 0x00RRGGBB, the reverse of the COLORREF byte order, so 0xFF0000 is red here.
  // Columns 0 to 4 are red and 5 to 9 blue.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) pixels[static_cast<std::size_t>(y * 10 + x)] = x < 5 ? 0xFF0000u : 0x0000FFu;
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(10, 10, 1, 32, pixels.data()));
  const std::string path = testing::TempDir() + "/tree_background.png";
  ASSERT_TRUE(bitmap.WritePng(path.c_str()));
  std::ifstream in(path, std::ios::binary);
  png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  static OvResource table[] = {{RT_BITMAP, 0, "TREEBACKGROUND", nullptr, 0}};
  // Address and size are known only once the PNG has been read back, so they are filled in before
  // the table is registered.
  table[0].data = png.data();
  table[0].size = png.size();
  OvRegisterResources(nullptr, table, 1);
}

TEST_F(TreeFixture, TheBackgroundPictureIsTiledAndMovesWithTheScroll) {
  Make();
  RegisterBackground();
  HTREEITEM a = Add("Item");
  ASSERT_EQ(tree.SetBkImage("TREEBACKGROUND"), 1);
  EXPECT_EQ(tree.GetBkImageSize(), CSize(10, 10));
  auto isRed = [](COLORREF p) { return GetRValue(p) > 200 && GetBValue(p) < 50; };
  auto isBlue = [](COLORREF p) { return GetBValue(p) > 200 && GetRValue(p) < 50; };
  {
    ctltest::Picture picture(tree);
    // The tile repeats every 10 pixels: 203 falls on column 3, which is red, and 207 on column 7,
    // which is blue.
    EXPECT_TRUE(isRed(picture.At(203, 150)));
    EXPECT_TRUE(isBlue(picture.At(207, 150)));
    EXPECT_TRUE(isRed(picture.At(11, 301)));  // repeated down and across
  }
  tree.SetScrollRange(SB_HORZ, 0, 100);
  tree.SetScrollPos(SB_HORZ, 3);
  {
    ctltest::Picture picture(tree);
    // Scrolled by 3, the pixel at 203 shows column 206, that is 6 within the tile and blue; 208
    // shows 211, that is 1 and red.
    EXPECT_TRUE(isBlue(picture.At(203, 150)));
    EXPECT_TRUE(isRed(picture.At(208, 150)));
  }
  // An unknown picture: none is left.
  EXPECT_EQ(tree.SetBkImage("NO SUCH PICTURE"), 0);
  EXPECT_FALSE(tree.HasBkImage());
  ctltest::Picture plain(tree);
  // The same pixel showed the tiles before; now it has the plain window colour again.
  EXPECT_EQ(plain.At(203, 150), GetSysColor(COLOR_WINDOW));
  (void)a;
}

}  // namespace
