#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/core/controls/OvControlCheckComboBox.h"
#include "app/core/controls/OvXtpComboBox.h"
#include "platform/window/headless/Driver.h"

namespace {

class CountingCheckCombo : public OvControlCheckComboBox {
public:
  void OnExecute() override { ++executions; }
  int executions = 0;
};

TEST(OvControlCheckComboBoxTest, ItsTextNamesTheCheckedItems) {
  struct Case {
    std::set<int> checked;
    const char* separator;
    const char* text;
  };
  const Case cases[] = {
      {{}, ";", "Nothing selected"},
      {{0, 1, 2}, ";", "All selected"},
      {{0, 2}, ",", "Scores, VIP"},
      {{1}, ";  ", "Loadings"},
      {{0, 1}, "", "Scores; Loadings"},
  };
  for (const Case& c : cases) {
    OvControlCheckComboBox::SetListSeparator(c.separator);
    OvControlCheckComboBox combo;
    for (const char* item : {"Scores", "Loadings", "VIP"}) combo.AddString(item);
    for (int i : c.checked) combo.GetCheckList()->SetCheck(i, true);
    EXPECT_EQ(c.text, combo.GetListBoxText()) << c.separator;
  }
  OvControlCheckComboBox::SetListSeparator(nullptr);
  OvControlCheckComboBox empty;
  EXPECT_EQ("Nothing selected", empty.GetListBoxText());
}

TEST(OvControlCheckComboBoxTest, ClicksToggleChecksAndClosingAfterAChangeExecutesOnce) {
  CountingCheckCombo combo;
  for (const char* item : {"Workset", "Set 2"}) combo.AddString(item);
  OvControlCheckComboBoxList* list = combo.GetCheckList();
  EXPECT_EQ("Nothing selected", combo.GetListBoxText());
  combo.OnSetPopup(true);
  list->ClickItem(1);
  list->ClickItem(-1);  // between items: nothing
  combo.OnSetPopup(false);
  EXPECT_EQ(1, combo.executions);
  EXPECT_EQ("Set 2", combo.GetListBoxText());
  combo.OnSetPopup(true);
  combo.OnSetPopup(false);
  EXPECT_EQ(1, combo.executions) << "nothing changed";
  // Without allowNone the last check stays.
  list->SetAllowNone(false);
  list->ClickItem(1);
  EXPECT_TRUE(list->IsChecked(1));
  list->ClickItem(0);
  list->ClickItem(1);
  EXPECT_EQ((std::set<int>{0}), list->GetChecked());
}

// What the screen's list of the drop-down asks and does: the entries'
// checks, a toggle as a click on the entry, and the list's closing, after
// which the owner hears of a change once.
TEST(OvControlCheckComboBoxTest, TheScreensListTogglesChecksAndItsClosingTellsTheOwner) {
  CountingCheckCombo combo;
  for (const char* item : {"Workset", "Set 2"}) combo.AddString(item);
  CheckedEntries& entries = combo;
  EXPECT_EQ(0, entries.GetEntryCheck(0));
  EXPECT_EQ(-1, entries.GetEntryCheck(2)) << "no such entry";
  combo.DropDown(true);
  entries.ToggleEntry(0);
  entries.ToggleEntry(5);  // outside the list: nothing
  EXPECT_EQ(1, entries.GetEntryCheck(0));
  EXPECT_EQ(0, entries.GetEntryCheck(1));
  combo.DropDown(false);
  EXPECT_EQ(1, combo.executions);
  EXPECT_EQ("Workset", combo.GetListBoxText());
  combo.DropDown(true);
  combo.DropDown(false);
  EXPECT_EQ(1, combo.executions) << "nothing changed";
  // The bar draws the control's text while the list is open: the text is
  // made then, and the change still counts when the list closes.
  combo.OnSetPopup(true);
  entries.ToggleEntry(1);
  EXPECT_EQ("All selected", combo.GetListBoxText());
  combo.DropDown(false);
  EXPECT_EQ(2, combo.executions) << "a change whose text was drawn is still one";
}

TEST(OvXtpComboBoxTest, ItemsAreSelectedByTheirDataOrTheNearest) {
  ui::test::Driver driver;
  OvXtpComboBox box;
  DWORD_PTR data = 7;
  EXPECT_EQ(-1, box.SelectNearestItemByData(data));
  EXPECT_EQ(7u, data) << "an empty box keeps the value";
  EXPECT_EQ(0, box.AddItem("five", 5));
  EXPECT_EQ(1, box.AddItem("nine", 9));
  EXPECT_EQ(0, box.SelectNearestItemByData(data)) << "5 and 9 are as near: the first";
  EXPECT_EQ(5u, data);
  data = 8;
  EXPECT_EQ(1, box.SelectNearestItemByData(data));
  EXPECT_EQ(9u, data);
  EXPECT_EQ(1, box.SelectItemByData(9));
  EXPECT_EQ(-1, box.SelectItemByData(6));
  EXPECT_EQ(-1, box.GetCurSel());
}

}  // namespace
