// The tree control's model: structure, selection and expansion with the
// notifications that may refuse them, deletion of whole branches.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CDC.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/tests/WindowPicture.h"

namespace {

// Builds small trees, acts on them by calls and by simulated mouse input, and checks both the
// control's answers and the WM_NOTIFY traffic its parent receives. One parent class writes
// notifications down as text and can refuse a selection through the result value; another keeps
// only the starts of drags. Row positions depend on which branches are open, so rectangles are
// asked for again after an expansion. The last test paints the tree into a bitmap and reads both
// the recorded drawing calls and the pixels.
constexpr UINT kIdTree = 800;

class TreeParent : public CWnd {
public:
  std::vector<std::string> log;
  CTreeCtrl* tree = nullptr;
  // Compared with an item's text, not its handle, so it can be set to a plain word such as "veg".
  std::string refuseSelecting;

  // The notification's own answer goes into *result, where TRUE refuses; the return value only
  // says that the message was handled here.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
    if (nm->hdr.idFrom != kIdTree) return CWnd::OnNotify(wParam, lParam, result);
    // A null item is written as "-", so the first selection, coming from nothing, reads
    // "selchanging ->pear".
    auto name = [&](const TVITEM& item) { return item.hItem ? tree->GetItemText(item.hItem).str() : std::string("-"); };
    switch (nm->hdr.code) {
      case TVN_SELCHANGING:
        log.push_back("selchanging " + name(nm->itemOld) + ">" + name(nm->itemNew));
        if (name(nm->itemNew) == refuseSelecting) *result = TRUE;
        break;
      case TVN_SELCHANGED: log.push_back("selchanged " + name(nm->itemNew)); break;
      case TVN_ITEMEXPANDING: log.push_back("expanding " + name(nm->itemNew)); break;
      case TVN_ITEMEXPANDED: log.push_back("expanded " + name(nm->itemNew)); break;
      // A deletion names its item in itemOld, unlike the cases above. The text can still be read
      // here, so the item outlives its notification.
      case TVN_DELETEITEM: log.push_back("delete " + name(nm->itemOld)); break;
      case NM_CLICK: log.push_back("click"); break;
      default: break;
    }
    return TRUE;
  }
};

TEST(TreeCtrlTest, StructureSelectionExpansionAndDeletion) {
  ui::test::Driver driver;
  TreeParent parent;
  CTreeCtrl tree;
  parent.tree = &tree;
  ASSERT_TRUE(parent.Create(nullptr, "p", WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_CHECKBOXES, CRect(0, 0, 200, 200), &parent, kIdTree));
  const HTREEITEM fruit = tree.InsertItem("fruit");
  const HTREEITEM pear = tree.InsertItem("pear", fruit);
  // TVI_SORT places the item by its text, so "apple" comes before "pear" although it was inserted
  // later.
  const HTREEITEM apple = tree.InsertItem("apple", fruit, TVI_SORT);
  const HTREEITEM veg = tree.InsertItem("veg");
  EXPECT_EQ(tree.GetCount(), 4u);
  EXPECT_EQ(tree.GetRootItem(), fruit);
  EXPECT_EQ(tree.GetChildItem(fruit), apple);
  EXPECT_EQ(tree.GetNextSiblingItem(apple), pear);
  EXPECT_EQ(tree.GetParentItem(pear), fruit);
  EXPECT_EQ(tree.GetNextSiblingItem(fruit), veg);
  EXPECT_TRUE(tree.ItemHasChildren(fruit));
  EXPECT_FALSE(tree.ItemHasChildren(veg));
  // Check boxes start unchecked.
  EXPECT_FALSE(tree.GetCheck(pear));
  EXPECT_TRUE(tree.SetCheck(pear));
  EXPECT_TRUE(tree.GetCheck(pear));

  // Selecting a hidden item opens its parent first.
  EXPECT_TRUE(tree.SelectItem(pear));
  EXPECT_TRUE(tree.GetItemState(fruit, TVIS_EXPANDED));
  parent.refuseSelecting = "veg";
  // The parent's refusal stops the change halfway: the log has "selchanging pear>veg" but no
  // "selchanged" after it.
  EXPECT_FALSE(tree.SelectItem(veg));
  EXPECT_EQ(tree.GetSelectedItem(), pear);

  // Takes the whole branch, so four items become one. The log shows the children going before
  // their parent, and no selection notification although the selected item is among them.
  tree.DeleteItem(fruit);
  EXPECT_EQ(tree.GetCount(), 1u);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  // The handle now belongs to a deleted item and is used only to see that it yields an empty text.
  EXPECT_EQ(tree.GetItemText(pear), CString(""));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"selchanging ->pear", "expanding fruit", "expanded fruit",
                                                  "selchanged pear", "selchanging pear>veg", "delete apple",
                                                  "delete pear", "delete fruit"}));
}

}  // namespace

namespace {

class DragParent : public CWnd {
public:
  std::vector<HTREEITEM> begun;
  CPoint dragPoint;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
    if (nm->hdr.code == TVN_BEGINDRAG) {
      begun.push_back(nm->itemNew.hItem);
      // Keeps the point the control reports, to be compared later with the place where the button
      // went down.
      dragPoint = nm->ptDrag;
    }
    return CWnd::OnNotify(wParam, lParam, result);
  }
};

}  // namespace

TEST(TreeCtrlTest, RowsHitTestingDropHighlightAndTheStartOfADrag) {
  ui::test::Driver driver;
  DragParent parent;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_CHECKBOXES, CRect(0, 0, 200, 170), &parent,
                          kIdTree));
  HTREEITEM a = tree.InsertItem("a");
  HTREEITEM a1 = tree.InsertItem("a1", a);
  HTREEITEM b = tree.InsertItem("b");
  // Collapsed: a1 has no row, b is the second row.
  CRect r;
  EXPECT_FALSE(tree.GetItemRect(a1, &r, TRUE));
  // TRUE asks for the box of the label alone, not of the whole row.
  ASSERT_TRUE(tree.GetItemRect(b, &r, TRUE));
  EXPECT_EQ(r.top, CTreeCtrl::kRowHeight);
  EXPECT_EQ(r.left, 32);  // button and state image
  UINT flags = 0;
  // The next tries walk along a row: x 3 is on the button, 20 on the check box, 32 and beyond on
  // the label, and past the label's right edge there is still the item's row.
  EXPECT_EQ(tree.HitTest(CPoint(r.left + 2, r.top + 3), &flags), b);
  EXPECT_EQ(flags, TVHT_ONITEMLABEL);
  EXPECT_EQ(tree.HitTest(CPoint(20, 3), &flags), a);
  EXPECT_EQ(flags, TVHT_ONITEMSTATEICON);
  EXPECT_EQ(tree.HitTest(CPoint(3, 3), &flags), a);
  EXPECT_EQ(flags, TVHT_ONITEMBUTTON);
  EXPECT_EQ(tree.HitTest(CPoint(r.right + 5, r.top + 3), &flags), b);
  EXPECT_EQ(flags, TVHT_ONITEMRIGHT);
  // Two rows are showing and y 100 lies below both, so there is no item to name.
  EXPECT_EQ(tree.HitTest(CPoint(40, 100), &flags), nullptr);
  EXPECT_EQ(flags, TVHT_NOWHERE);
  // Counts the rows that fit into the height of 170, not the items, of which only two are showing.
  EXPECT_EQ(tree.GetVisibleCount(), 10u);
  // With the branch open a1 takes the second row and b moves down to the third.
  tree.Expand(a, TVE_EXPAND);
  EXPECT_EQ(tree.HitTest(CPoint(50, CTreeCtrl::kRowHeight + 3)), a1);
  EXPECT_EQ(tree.GetPrevVisibleItem(b), a1);
  EXPECT_EQ(tree.GetNextItem(b, TVGN_PREVIOUSVISIBLE), a1);

  tree.SelectDropTarget(b);
  EXPECT_EQ(tree.GetDropHilightItem(), b);
  EXPECT_TRUE(tree.GetItemState(b, TVIS_DROPHILITED));
  tree.SelectDropTarget(nullptr);
  EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
  tree.SetInsertMark(a1, TRUE);
  EXPECT_EQ(tree.GetInsertMark(), a1);
  // The insert mark must not keep pointing at an item that is gone.
  tree.DeleteItem(a1);
  EXPECT_EQ(tree.GetInsertMark(), nullptr);

  // A press on a label selects the item; moving past the drag distance
  // with the button held tells the parent once.
  ASSERT_TRUE(tree.GetItemRect(b, &r, TRUE));
  // Taken from the fresh rectangle, since b has moved down a row since the first one was read.
  const CPoint at(r.left + 3, r.top + 3);
  driver.PressMouse(tree, at);
  EXPECT_EQ(tree.GetSelectedItem(), b);
  // One pixel is within the drag distance, so this still counts as a click.
  driver.DragMouse(tree, at + CPoint(1, 0));
  EXPECT_TRUE(parent.begun.empty());
  driver.DragMouse(tree, at + CPoint(10, 10));
  // The drag has already begun, so moving on must not report it a second time.
  driver.DragMouse(tree, at + CPoint(20, 10));
  driver.ReleaseMouse(tree, at + CPoint(20, 10));
  ASSERT_EQ(parent.begun.size(), 1u);
  EXPECT_EQ(parent.begun[0], b);
  // The parent gets the point of the press, not the point where the drag distance was passed.
  EXPECT_EQ(parent.dragPoint, at);
  // A click on the button opens and closes the item.
  driver.PressMouse(tree, CPoint(3, 3));
  driver.ReleaseMouse(tree, CPoint(3, 3));
  // The item was opened earlier in the test, so this one click closes it.
  EXPECT_FALSE(tree.GetItemState(a, TVIS_EXPANDED));
  // With drag and drop switched off, no drag starts.
  tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
  driver.PressMouse(tree, at);
  driver.DragMouse(tree, at + CPoint(20, 10));
  driver.ReleaseMouse(tree, at + CPoint(20, 10));
  EXPECT_EQ(parent.begun.size(), 1u);
}

namespace {

// The tree with the keyboard focus draws a dotted frame round the label of
// the item the keyboard is on, in the label's colour: white over the
// selected item's highlight, black round the first item while none is
// selected. Without the focus no item has one.
TEST(TreeCtrlTest, TheItemTheKeyboardIsOnIsMarkedWhileTheTreeHasTheFocus) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
  CTreeCtrl tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS, CRect(0, 0, 200, 170), &parent, kIdTree));
  CEdit other;
  // A second control that can take the focus, needed for the case where the tree must be without
  // it.
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 180, 100, 200), &parent, kIdTree + 1));
  const HTREEITEM first = tree.InsertItem("Series");
  const HTREEITEM child = tree.InsertItem("Observations", first);
  tree.InsertItem("Background");
  tree.Expand(first, TVE_EXPAND);
  struct Case {
    const char* what;
    HTREEITEM select;  // null: nothing selected
    bool focused;
    HTREEITEM marked;
    // Not looked at when marked is null, hence the 0 in the last case.
    COLORREF dot;
  };
  const Case cases[] = {
      {"focused, nothing selected", nullptr, true, first, RGB(0, 0, 0)},
      {"focused, an item selected", child, true, child, RGB(255, 255, 255)},
      {"the focus elsewhere", child, false, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case sets both the selection and the focus, so none depends on what the one before it
    // left behind.
    tree.SelectItem(c.select);
    if (c.focused) tree.SetFocus();
    else other.SetFocus();
    // Painted after the selection and focus are in place, and anew for each case, so the recorded
    // calls belong to this state alone.
    windowtest::WindowPicture picture(tree);
    CDC& dc = picture.dc;
    std::vector<std::string> marks;
    for (const std::string& call : picture.recording.calls)
      if (call.rfind("DrawFocusRect ", 0) == 0) marks.push_back(call);
    if (c.marked == nullptr) {
      // The message is built only when the check fails, and then the list has a first entry to
      // show.
      EXPECT_TRUE(marks.empty()) << marks.front();
      continue;
    }
    CRect label;
    ASSERT_TRUE(tree.GetItemRect(c.marked, &label, TRUE));
    ASSERT_EQ(marks.size(), 1u);
    // Round the label's box: from its left edge, over its row.
    int left = 0, top = 0, right = 0, bottom = 0;
    // All four numbers must be read before they are used, so a call written in another form ends
    // the test here.
    ASSERT_EQ(std::sscanf(marks.front().c_str(), "DrawFocusRect %d,%d,%d,%d", &left, &top, &right, &bottom), 4);
    EXPECT_EQ(left, label.left);
    EXPECT_EQ(top, label.top);
    EXPECT_EQ(bottom, label.bottom);
    // The right edge depends on the width of the text, so it is only required to leave room for a
    // real label.
    EXPECT_GT(right, label.left + 20);
    // A dotted line sets one pixel and leaves out the next: the corner must have the expected
    // colour and its right neighbour must not.
    EXPECT_EQ(dc.GetPixel(left, top), c.dot);
    EXPECT_NE(dc.GetPixel(left + 1, top), c.dot) << "a line, not dots";
  }
  // The two controls go before the parent that holds them.
  tree.DestroyWindow();
  other.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
