// The placeholder pane: the helper's containers in the form's list, the
// selected one's categories and placeholders in the grid that takes the
// form's frame, numbered over the container; the anchors of the form.
#include <gtest/gtest.h>

#include "platform/window/DialogTemplate.h"
#include "platform/window/headless/Driver.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderContainer.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/editor/PlaceholderPane.h"

namespace {

using Pane = GenerateReportPlaceholderView;

CRect RectIn(CWnd& parent, CWnd& control) {
  CRect r;
  control.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

TEST(ReportPlaceholderPaneTest, TheListRefillsTheGridNumberedOverTheContainersCategories) {
  ui::test::Driver driver(false);
  CWnd frame;
  frame.CreateEx(0, "Frame", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 500), nullptr, 0);
  Pane pane;
  ASSERT_TRUE(pane.Create(nullptr, "Pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1));

  // Without a helper the pane stays empty; the grid stands where the
  // form's frame was, under the frame's id.
  pane.OnInitialUpdate();
  EXPECT_EQ(pane.GetList().GetCount(), 0);
  EXPECT_TRUE(pane.GetGrid().GetCategories().empty());
  EXPECT_EQ(pane.GetDlgItem(static_cast<int>(Pane::kGridId)), &pane.GetGrid());
  EXPECT_EQ(RectIn(pane, pane.GetGrid()), ui::DialogUnitsToPixels(CRect(7, 20, 63, 76)));
  EXPECT_TRUE(pane.GetGrid().IsHelpVisible());

  PlaceholderContainer first, second;
  first.SetName("First");
  second.SetName("Second");
  PlaceholderCategory* a = first.AddPlaceholderCategory("A", "help A");
  for (const char* id : {"a1", "a2", "a3"}) a->AddPlaceholderItem(new PlaceholderItem(id, "d", id, "data"));
  PlaceholderCategory* b = first.AddPlaceholderCategory("B", "help B");
  for (const char* id : {"b1", "b2"}) b->AddPlaceholderItem(new PlaceholderItem(id, "d", id, "data"));
  GenerateReportHelper helper;
  helper.AddPlaceholderContainer(&first);
  helper.AddPlaceholderContainer(&second);
  pane.Init(&helper);
  // Init leaves the grid alone until the selection changes.
  EXPECT_TRUE(pane.GetGrid().GetCategories().empty());
  // The helper's own container comes first, then the host's in their order.
  const int count = pane.GetList().GetCount();
  ASSERT_EQ(count, static_cast<int>(helper.GetPlaceholderContainerVector().size()));
  ASSERT_GE(count, 2);
  CString name;
  pane.GetList().GetLBText(count - 2, name);
  EXPECT_EQ(name, CString("First"));
  pane.GetList().GetLBText(count - 1, name);
  EXPECT_EQ(name, CString("Second"));
  EXPECT_EQ(pane.GetList().GetCurSel(), 0);

  // Choosing an entry of the list refills the grid.
  driver.ChooseComboEntry(pane, static_cast<int>(Pane::kListId), count - 2);
  const auto& categories = pane.GetGrid().GetCategories();
  ASSERT_EQ(categories.size(), 2u);
  std::vector<UINT> ids;
  for (const auto* category : categories) {
    EXPECT_TRUE(category->IsExpanded());
    for (const auto* item : category->GetChilds()) ids.push_back(item->GetID());
  }
  EXPECT_EQ(ids, (std::vector<UINT>{0, 1, 2, 3, 4}));
  ASSERT_NE(pane.ItemOfId(3), nullptr);
  EXPECT_EQ(pane.ItemOfId(3)->GetPlaceholderID(), "b1");
  EXPECT_EQ(pane.ItemOfId(5), nullptr);
  // Insert does nothing of its own: the grid stays as it is.
  driver.Click(pane, static_cast<int>(Pane::kInsertId));
  EXPECT_EQ(pane.GetGrid().GetCategories().size(), 2u);
  pane.Init(nullptr);
  EXPECT_EQ(pane.GetList().GetCount(), count);
  // An empty container empties the grid.
  driver.ChooseComboEntry(pane, static_cast<int>(Pane::kListId), count - 1);
  EXPECT_TRUE(pane.GetGrid().GetCategories().empty());
}

// The list widens with the pane, the grid grows both ways and the Insert
// button keeps its distance to the bottom-right corner.
TEST(ReportPlaceholderPaneTest, TheFormsControlsFollowThePanesSize) {
  ui::test::Driver driver(false);
  CWnd frame;
  frame.CreateEx(0, "Frame", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 600), nullptr, 0);
  Pane pane;
  const CRect form = ui::DialogUnitsToPixels(CRect(0, 0, 70, 100));
  ASSERT_TRUE(pane.Create(nullptr, "Pane", WS_CHILD | WS_VISIBLE, form, &frame, 1));
  pane.OnInitialUpdate();
  CWnd* list = pane.GetDlgItem(static_cast<int>(Pane::kListId));
  CWnd* insert = pane.GetDlgItem(static_cast<int>(Pane::kInsertId));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(insert, nullptr);
  const CRect list0 = RectIn(pane, *list), grid0 = RectIn(pane, pane.GetGrid()), insert0 = RectIn(pane, *insert);
  pane.MoveWindow(CRect(0, 0, form.Width() + 120, form.Height() + 80));
  const CRect list1 = RectIn(pane, *list), grid1 = RectIn(pane, pane.GetGrid()), insert1 = RectIn(pane, *insert);
  EXPECT_EQ(list1.TopLeft(), list0.TopLeft());
  EXPECT_EQ(list1.right, list0.right + 120);
  EXPECT_EQ(list1.Height(), list0.Height());
  EXPECT_EQ(grid1.TopLeft(), grid0.TopLeft());
  EXPECT_EQ(grid1.right, grid0.right + 120);
  EXPECT_EQ(grid1.bottom, grid0.bottom + 80);
  EXPECT_EQ(insert1, CRect(insert0.left + 120, insert0.top + 80, insert0.right + 120, insert0.bottom + 80));
}

}  // namespace
