// A list box takes the user's hand: a click, a double click and the keys
// select its entries and tell the parent, in each selection style; the
// rows scroll to the one reached and the list with the keys shows a focus
// mark, as a drop-down list with the keys does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/headless/Driver.h"
#include "platform/window/tests/WindowPicture.h"

namespace {

// A parent that logs its list's notifications as "sel N" and "dbl N" (N the
// current selection when it heard them).
class Parent : public CWnd {
public:
  std::vector<std::string> log;
  CListBox* list = nullptr;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (list != nullptr && reinterpret_cast<HWND>(lParam) == list->GetSafeHwnd()) {
      const UINT code = HIWORD(wParam);
      if (code == LBN_SELCHANGE) log.push_back("sel " + std::to_string(list->GetCurSel()));
      if (code == LBN_DBLCLK) log.push_back("dbl " + std::to_string(list->GetCurSel()));
      return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
  }
};

class ListBoxTest : public ::testing::Test {
protected:
  void Make(DWORD style, int rows = 6) {
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
    // Room for four rows of 16 pixels and the border.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | style, CRect(10, 10, 150, 76), &parent, 7));
    parent.list = &list;
    list.ResetContent();  // a case that made the list again
    for (int i = 0; i < rows; ++i) list.AddString(("entry " + std::to_string(i)).c_str());
  }
  std::vector<int> Selected() const {
    std::vector<int> out;
    for (int i = 0; i < list.GetCount(); ++i)
      if (list.GetSel(i) > 0) out.push_back(i);
    return out;
  }
  ui::test::Driver driver;
  Parent parent;
  CListBox list;
};

TEST_F(ListBoxTest, AClickSelectsTheEntryUnderItAndTellsTheParent) {
  Make(0);
  driver.ClickListBoxEntry(list, 2);
  EXPECT_EQ(2, list.GetCurSel());
  EXPECT_EQ(&list, CWnd::GetFocus()) << "the click gave the list the keys";
  driver.ClickListBoxEntry(list, 0);
  EXPECT_EQ(0, list.GetCurSel());
  // Clicking the selected entry again changes nothing and says nothing.
  driver.ClickListBoxEntry(list, 0);
  EXPECT_EQ((std::vector<std::string>{"sel 2", "sel 0"}), parent.log);
  // Below the last entry: no entry, no change.
  parent.log.clear();
  list.ResetContent();
  list.AddString("only");
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 50));
  EXPECT_EQ(LB_ERR, list.GetCurSel());
  EXPECT_TRUE(parent.log.empty());
}

TEST_F(ListBoxTest, ADoubleClickSelectsTheEntryThenTellsOfTheDoubleClick) {
  Make(0);
  driver.DoubleClickListBoxEntry(list, 3);
  EXPECT_EQ(3, list.GetCurSel());
  EXPECT_EQ((std::vector<std::string>{"sel 3", "dbl 3"}), parent.log);
}

TEST_F(ListBoxTest, TheKeysMoveTheSelectionAndScrollTheRowsToIt) {
  Make(WS_VSCROLL, 10);
  struct Step {
    UINT key;
    int selected, top;
  };
  // Four rows fit; PageDown goes three rows on (a page less the row kept).
  const Step steps[] = {{VK_DOWN, 0, 0},  {VK_DOWN, 1, 0}, {VK_END, 9, 6},     {VK_UP, 8, 6},
                        {VK_HOME, 0, 0},  {VK_UP, 0, 0},   {0x22 /*PageDown*/, 3, 0}, {0x22, 6, 3},
                        {0x21 /*PageUp*/, 3, 3}, {VK_DOWN, 4, 3}};
  for (const Step& s : steps) {
    driver.PressKey(list, s.key);
    EXPECT_EQ(s.selected, list.GetCurSel()) << "key " << s.key;
    EXPECT_EQ(s.top, list.GetTopIndex()) << "key " << s.key;
  }
  // The scroll bar shows the rows: the top row at its position.
  EXPECT_EQ(3, list.GetScrollPos(SB_VERT));
  // Each move was heard once; the Up at the first entry was no move.
  EXPECT_EQ(9u, parent.log.size());
  // A letter goes to the next entry starting with it.
  list.SendMessage(WM_CHAR, 'e');
  EXPECT_EQ(5, list.GetCurSel());
  // The scroll bar moves the rows, not the selection.
  list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1));
  EXPECT_EQ(1, list.GetTopIndex());
  EXPECT_EQ(5, list.GetCurSel());
  driver.ClickListBoxEntry(list, 1);
  EXPECT_EQ(1, list.GetCurSel());
}

TEST_F(ListBoxTest, ExtendedAndMultipleSelectionTakeTheClicksAndKeysOfTheirStyle) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<int> afterClickThenShiftClick, afterCtrlClick;
  };
  const Case cases[] = {
      {"extended", LBS_EXTENDEDSEL, {1, 2, 3}, {1, 2, 3, 5}},
      // A multiple-selection list toggles each clicked entry.
      {"multiple", LBS_MULTIPLESEL, {1, 3}, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Make(c.style);
    driver.ClickListBoxEntry(list, 1);
    driver.ClickListBoxEntry(list, 3, MK_SHIFT);
    EXPECT_EQ(c.afterClickThenShiftClick, Selected());
    driver.ClickListBoxEntry(list, 5, MK_CONTROL);
    EXPECT_EQ(c.afterCtrlClick, Selected());
    EXPECT_EQ(5, list.GetCaretIndex());
    list.DestroyWindow();
    parent.DestroyWindow();
    parent.log.clear();
  }
  // The keys: in an extended list an arrow selects the one entry it
  // reaches, Shift with it widens from the anchor; in a multiple list the
  // arrow moves the focus mark and Space toggles the entry under it.
  Make(LBS_EXTENDEDSEL);
  driver.ClickListBoxEntry(list, 1);
  driver.PressKey(list, VK_DOWN);
  EXPECT_EQ(std::vector<int>{2}, Selected());
  driver.PressKey(list, VK_DOWN, ui::test::Driver::kShift);
  EXPECT_EQ((std::vector<int>{2, 3}), Selected());
  list.DestroyWindow();
  parent.DestroyWindow();
  Make(LBS_MULTIPLESEL);
  driver.PressKey(list, VK_DOWN);
  driver.PressKey(list, VK_DOWN);
  EXPECT_TRUE(Selected().empty());
  driver.PressKey(list, VK_SPACE);
  EXPECT_EQ(std::vector<int>{1}, Selected());
}

TEST_F(ListBoxTest, TheListWithTheKeysMarksItsEntryWithTheFocusFrame) {
  Make(0);
  parent.SetFocus();
  CRect row;
  ASSERT_EQ(0, list.GetItemRect(2, &row));
  EXPECT_EQ(0, windowtest::LookForFocusMark(list, row).marks) << "no mark without the focus";
  driver.ClickListBoxEntry(list, 2);
  const windowtest::FocusMarkSight sight = windowtest::LookForFocusMark(list, row);
  EXPECT_TRUE(sight.recorded);
  EXPECT_EQ(1, sight.marks);
  // Tabbed into with nothing selected: the frame goes round the rows.
  list.SetCurSel(-1);
  list.ResetContent();
  list.AddString("a");
  list.SetFocus();
  CRect client;
  list.GetClientRect(&client);
  client.DeflateRect(1, 1);
  EXPECT_TRUE(windowtest::LookForFocusMark(list, client).recorded);
}

// A drop-down list reached by Tab shows it: its chosen text highlighted in a
// focus frame; without the keys it shows neither.
TEST_F(ListBoxTest, ADropDownListWithTheKeysShowsAFocusFrame) {
  Make(0);
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, CRect(10, 100, 150, 122), &parent, 8));
  combo.AddString("Species");
  combo.SetCurSel(0);
  CRect client;
  combo.GetClientRect(&client);
  const CRect mark(client.left + 2, client.top + 2, client.right - CComboBox::kArrowWidth, client.bottom - 2);
  list.SetFocus();
  EXPECT_EQ(0, windowtest::LookForFocusMark(combo, mark).marks);
  combo.SetFocus();
  const windowtest::FocusMarkSight sight = windowtest::LookForFocusMark(combo, mark);
  EXPECT_TRUE(sight.recorded);
  EXPECT_EQ(1, sight.marks);
}

TEST_F(ListBoxTest, ADisabledListTakesNoSelection) {
  Make(0);
  list.EnableWindow(FALSE);
  driver.ClickListBoxEntry(list, 1);
  list.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
  EXPECT_EQ(LB_ERR, list.GetCurSel());
  EXPECT_TRUE(parent.log.empty());
}

}  // namespace
