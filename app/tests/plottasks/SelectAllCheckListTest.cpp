// The batch and phase lists' first entry: "Select All" checks every entry
// and becomes "Deselect All", which unchecks all but the first real entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/plottasks/CheckListCombos.h"
#include "platform/window/headless/Driver.h"

namespace {

class SelectAllCheckListTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 1);
    combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 200), &parent, 42);
  }
  // The drop-down list as it opens: its first colour request subclasses it.
  void OpenList() {
    list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 300), &parent, 43);
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString text;
      combo.GetLBText(i, text);
      list.AddString(text);
    }
    combo.SendMessage(0x0134, 0, reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(42, CBN_DROPDOWN), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  }
  void ClickEntry(int index) {
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, index * combo.GetItemHeight() + 1));
  }
  std::string Text(int item) {
    CString text;
    combo.GetLBText(item, text);
    return text.GetString();
  }
  std::vector<bool> Checks() {
    std::vector<bool> out;
    for (int i = 1; i < combo.GetCount(); ++i) out.push_back(combo.GetCheck(i));
    return out;
  }
  ui::test::Driver driver;
  CWnd parent;
  BatchComboBox combo;
  CListBox list;
};

TEST_F(SelectAllCheckListTest, SelectAndDeselectAllKeepTheFirstEntry) {
  combo.FillEntries({{3, "B3"}, {5, "B5"}, {8, "B8"}}, {5}, false);
  ASSERT_EQ(combo.GetCount(), 4);
  EXPECT_EQ(Text(0), "Select All");
  EXPECT_EQ(combo.GetItemOfNumber(8), 3);
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
  OpenList();
  ClickEntry(0);
  EXPECT_EQ(Text(0), "Deselect All");
  EXPECT_FALSE(combo.GetCheck(0));
  EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(GetCheckedItemData(combo), (std::vector<int>{3, 5, 8}));
  ClickEntry(0);
  EXPECT_EQ(Text(0), "Select All");
  // Never empty: the first batch stays.
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(GetCheckedItemData(combo), (std::vector<int>{3}));
}

TEST_F(SelectAllCheckListTest, AListHoldingEveryEntryOffersDeselectAll) {
  combo.FillEntries({{1, "B1"}, {2, "B2"}}, {1, 2}, true);
  EXPECT_EQ(Text(0), "Deselect All");
  EXPECT_EQ(Checks(), (std::vector<bool>{true, true}));
  // Numbers the list does not hold are not checked.
  combo.FillEntries({{1, "B1"}, {2, "B2"}}, {7}, false);
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false}));
  combo.FillEntries({}, {}, false);
  EXPECT_EQ(combo.GetCount(), 0);
}

}  // namespace

namespace {

// The observation list of a raw-data plot: "Select all" and "Select none"
// carry no check box, and the list's peer toggles them like any entry.
TEST(MultiObservationComboTest, SelectAllAndSelectNoneEntriesActWhenToggled) {
  ui::test::Driver driver;
  CWnd parent;
  parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 1);
  MultiObservationCombo combo;
  combo.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 200), &parent, 44);
  for (const char* text : {"Select all", "Select none", "S1", "S2", "S3"}) combo.AddString(text);
  combo.SetItemsWithoutCheckbox({0, 1});
  const auto checks = [&] {
    std::vector<bool> out;
    for (int i = 2; i < combo.GetCount(); ++i) out.push_back(combo.GetCheck(i));
    return out;
  };
  combo.ToggleEntry(3);
  EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
  combo.ToggleEntry(0);
  EXPECT_EQ(checks(), (std::vector<bool>{true, true, true}));
  combo.ToggleEntry(1);
  EXPECT_EQ(checks(), (std::vector<bool>{false, false, false}));
  // The entries themselves never show a check.
  EXPECT_FALSE(combo.GetCheck(0));
  EXPECT_FALSE(combo.GetCheck(1));
}

}  // namespace
