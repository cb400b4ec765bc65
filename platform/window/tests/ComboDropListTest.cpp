// The list a combo whose entries carry check boxes opens, with no owner
// hooking or drawing it: a box on each row that has one (ticked when
// checked), none on a row without; the mouse marks and toggles, the keys
// move the mark and Space toggles it; the list stays open and the same
// window at the next opening.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CheckedEntries.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/tests/WindowPicture.h"

namespace {

class Checks : public CComboBox, public CheckedEntries {
public:
  std::vector<int> checks{1, -1, 0};
  int GetEntryCheck(int index) const override { return checks[static_cast<std::size_t>(index)]; }
  void ToggleEntry(int index) override {
    ++toggles;
    int& check = checks[static_cast<std::size_t>(index)];
    if (check >= 0) check ^= 1;
    // An owner that renames its first entry as it is toggled, and adds one.
    if (!renames || index != 0) return;
    DeleteString(0);
    InsertString(0, "Deselect All");
    checks.push_back(0);
    AddString("four");
  }
  int toggles = 0;
  bool renames = false;
};

class ComboDropListTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent.Create(nullptr, "p", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 1);
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 210, 30), &parent, 2));
    for (const char* text : {"Select All", "two", "three"}) combo.AddString(text);
  }
  ui::test::Driver driver;
  CWnd parent;
  Checks combo;
};

TEST_F(ComboDropListTest, RowsShowTheirBoxesAndTheMouseAndKeysToggleThem) {
  EXPECT_EQ(combo.GetDropList(), nullptr) << "made at the first opening";
  combo.ShowDropDown(TRUE);
  CListBox* list = combo.GetDropList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 3);
  const int h = list->GetItemHeight(0);
  CRect below;
  list->GetWindowRect(&below);
  EXPECT_EQ(below, CRect(10, 30, 210, 30 + 3 * h)) << "below the combo, as wide, its rows high";

  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), window = GetSysColor(COLOR_WINDOW);
  {
    windowtest::WindowPicture picture(*list);
    // The box's left edge 2 pixels in; its tick filled in the middle.
    EXPECT_EQ(picture.dc.GetPixel(2, h / 2), ink);
    EXPECT_EQ(picture.dc.GetPixel(8, h / 2), ink) << "row 0 is checked";
    EXPECT_EQ(picture.dc.GetPixel(2, h + h / 2), window) << "row 1 has no box";
    EXPECT_EQ(picture.dc.GetPixel(2, 2 * h + h / 2), ink);
    EXPECT_EQ(picture.dc.GetPixel(8, 2 * h + h / 2), window) << "row 2 is not checked";
  }
  list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 2 * h + 2));
  EXPECT_EQ(list->GetCurSel(), 2);
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 2 * h + 2));
  list->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 2 * h + 2));
  EXPECT_EQ(combo.checks[2], 1);
  EXPECT_TRUE(combo.GetDroppedState());
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 3 * h + 2));
  EXPECT_EQ(combo.toggles, 1) << "below the last row";
  list->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(list->GetCurSel(), 0);
  list->SendMessage(WM_CHAR, VK_SPACE, 0);
  EXPECT_EQ(combo.checks[0], 0);
  {
    windowtest::WindowPicture picture(*list);
    EXPECT_EQ(picture.dc.GetPixel(100, 0), GetSysColor(COLOR_HIGHLIGHT)) << "the marked row";
    EXPECT_NE(picture.dc.GetPixel(8, h / 2), ink) << "row 0 unchecked";
    EXPECT_EQ(picture.dc.GetPixel(8, 2 * h + h / 2), ink) << "row 2 checked";
  }
  combo.ShowDropDown(FALSE);
  combo.ShowDropDown(TRUE);
  EXPECT_EQ(combo.GetDropList(), list);
  EXPECT_EQ(list->GetCurSel(), LB_ERR) << "no row marked as it opens";
  combo.DestroyWindow();
  EXPECT_EQ(combo.GetDropList(), nullptr) << "the list goes with the combo";
}

// Entries the owner changes while the list is open show there at once,
// the marked row staying where it was.
TEST_F(ComboDropListTest, TheOpenListFollowsEntriesTheOwnerChanges) {
  combo.renames = true;
  combo.ShowDropDown(TRUE);
  CListBox* list = combo.GetDropList();
  ASSERT_NE(list, nullptr);
  list->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 2));
  ASSERT_EQ(list->GetCount(), 4);
  CString text;
  list->GetText(0, text);
  EXPECT_STREQ(text, "Deselect All");
  list->GetText(3, text);
  EXPECT_STREQ(text, "four");
  EXPECT_EQ(list->GetCurSel(), 0);
}

}  // namespace
