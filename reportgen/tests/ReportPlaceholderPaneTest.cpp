// The placeholder pane: the helper's containers in the list, the selected
// one's categories and placeholders in the grid, numbered over the container.
#include <gtest/gtest.h>

#include "platform/window/headless/Driver.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderContainer.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/editor/PlaceholderPane.h"

namespace {

TEST(ReportPlaceholderPaneTest, GridIdsCountOverTheContainersCategories) {
  ui::test::Driver driver(false);
  CWnd frame;
  frame.CreateEx(0, "Frame", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0);
  GenerateReportPlaceholderView pane;
  ASSERT_TRUE(pane.CreateEx(0, "Pane", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &frame, 1));

  // Without a helper the pane stays empty.
  pane.OnInitialUpdate();
  EXPECT_TRUE(pane.GetContainerNames().empty());
  EXPECT_TRUE(pane.GetGrid().GetCategories().empty());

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
  const std::vector<CString>& names = pane.GetContainerNames();
  ASSERT_EQ(names.size(), helper.GetPlaceholderContainerVector().size());
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[names.size() - 2], CString("First"));
  EXPECT_EQ(names.back(), CString("Second"));
  EXPECT_EQ(pane.GetSelection(), 0);
  pane.SelectContainer(static_cast<int>(names.size()) - 2);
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
  pane.Init(nullptr);
  EXPECT_EQ(pane.GetContainerNames().size(), names.size());
  // An empty container empties the grid.
  pane.SelectContainer(static_cast<int>(names.size()) - 1);
  EXPECT_TRUE(pane.GetGrid().GetCategories().empty());
}

}  // namespace
