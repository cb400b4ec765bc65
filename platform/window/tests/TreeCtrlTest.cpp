// The tree control's model: structure, selection and expansion with the
// notifications that may refuse them, deletion of whole branches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CTreeCtrl.h"
#include "platform/window/headless/Driver.h"

namespace {

constexpr UINT kIdTree = 800;

class TreeParent : public CWnd {
public:
  std::vector<std::string> log;
  CTreeCtrl* tree = nullptr;
  std::string refuseSelecting;

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
    if (nm->hdr.idFrom != kIdTree) return CWnd::OnNotify(wParam, lParam, result);
    auto name = [&](const TVITEM& item) { return item.hItem ? tree->GetItemText(item.hItem).str() : std::string("-"); };
    switch (nm->hdr.code) {
      case TVN_SELCHANGING:
        log.push_back("selchanging " + name(nm->itemOld) + ">" + name(nm->itemNew));
        if (name(nm->itemNew) == refuseSelecting) *result = TRUE;
        break;
      case TVN_SELCHANGED: log.push_back("selchanged " + name(nm->itemNew)); break;
      case TVN_ITEMEXPANDING: log.push_back("expanding " + name(nm->itemNew)); break;
      case TVN_ITEMEXPANDED: log.push_back("expanded " + name(nm->itemNew)); break;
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
  EXPECT_FALSE(tree.SelectItem(veg));
  EXPECT_EQ(tree.GetSelectedItem(), pear);

  tree.DeleteItem(fruit);
  EXPECT_EQ(tree.GetCount(), 1u);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_EQ(tree.GetItemText(pear), CString(""));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"selchanging ->pear", "expanding fruit", "expanded fruit",
                                                  "selchanged pear", "selchanging pear>veg", "delete apple",
                                                  "delete pear", "delete fruit"}));
}

}  // namespace
