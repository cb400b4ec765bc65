// The import-templates dialog, scripted: rows as the caller set them,
// disabled rows that cannot be checked, the check marks copied back on
// Import only, and the comment column fitting the list.
#include <gtest/gtest.h>

#include <vector>

#include "app/templates/ImportTemplatesDlg.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

std::vector<TemplateImportItem> ImportTestItems() {
  std::vector<TemplateImportItem> items(3);
  items[0].sourcePath = "/home/u/new/Fresh.oztemplate";
  items[0].import = true;
  items[1].sourcePath = "/home/u/new/Old.oztemplate";
  items[1].import = false;
  items[1].comment = "This template already exists in the template directory.";
  items[2].sourcePath = "/home/u/new/notes.txt";
  items[2].import = true;  // a disabled row is never imported, whatever the flag
  items[2].disabled = true;
  items[2].comment = "This file cannot be used as a template.";
  return items;
}

TEST(ImportTemplatesDlgTest, RowsShowTheItemsAndOnlyEnabledRowsCanBeChecked) {
  ui::test::Driver driver;
  std::vector<TemplateImportItem> items = ImportTestItems();
  ImportTemplatesDlg dialog(items);
  std::vector<std::vector<CString>> cells;
  std::vector<bool> checks;
  driver.ScriptModal(ImportTemplatesDlg::kTemplateId, [&](CDialog& d) {
    auto& list = static_cast<ImportTemplatesDlg&>(d).GetList();
    for (int i = 0; i < list.GetItemCount(); ++i) {
      cells.push_back({list.GetItemText(i, 1), list.GetItemText(i, 2)});
      checks.push_back(list.GetCheck(i) != FALSE);
    }
    // The user checks the existing one (to overwrite) and tries the
    // disabled one, with the mouse and with the space bar.
    driver.ClickListCheckBox(list, 1);
    driver.ClickListCheckBox(list, 2);
    driver.ClickListItem(list, 2);
    driver.KeyDown(list, VK_SPACE);
    EXPECT_EQ(list.GetItemState(2, LVIS_STATEIMAGEMASK) >> 12, TemplateCheckList::kDisabledUnchecked);
    driver.Click(d, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0][0], CString("Fresh.oztemplate"));
  EXPECT_EQ(cells[1][1], CString("This template already exists in the template directory."));
  EXPECT_EQ(cells[2][1], CString("This file cannot be used as a template."));
  EXPECT_EQ(checks, (std::vector<bool>{true, false, false}));
  EXPECT_TRUE(items[0].import);
  EXPECT_TRUE(items[1].import) << "checked by the user";
  EXPECT_FALSE(items[2].import) << "disabled";
}

TEST(ImportTemplatesDlgTest, CancelLeavesTheFlagsAndTheCommentColumnFits) {
  ui::test::Driver driver;
  std::vector<TemplateImportItem> items = ImportTestItems();
  for (int i = 0; i < 40; ++i) {
    TemplateImportItem more;
    more.sourcePath = "/t/many.oztemplate";
    items.push_back(more);
  }
  ImportTemplatesDlg dialog(items);
  int total = 0, client = 0;
  driver.ScriptModal(ImportTemplatesDlg::kTemplateId, [&](CDialog& d) {
    auto& list = static_cast<ImportTemplatesDlg&>(d).GetList();
    driver.ClickListCheckBox(list, 0);
    for (int c = 0; c < 3; ++c) total += list.GetColumnWidth(c);
    CRect rect;
    list.GetClientRect(&rect);
    client = rect.Width();
    driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_LE(total + GetSystemMetrics(SM_CXVSCROLL), client) << "no horizontal scroll bar";
  const std::vector<TemplateImportItem> expected = ImportTestItems();
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(items[i].import, expected[i].import) << i;
}

}  // namespace
