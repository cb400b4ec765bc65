/*
 * Checks which state changes the check list accepts and which it refuses with a beep. The fixture
 * builds a three-item list in a parent frame and swaps the beep handler for a counter, restoring
 * the old one afterwards. The test changes states by clicks, by SetCheck and by raw state images,
 * then compares both the state and the running beep count.
 */
#include <gtest/gtest.h>

#include "app/core/controls/CheckListCtrl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CListCtrl.h"
#include "platform/window/headless/Driver.h"

namespace {

int g_beeps = 0;
void CountBeep(UINT) { ++g_beeps; }

class CheckListCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_beeps = 0;
    previousBeeper = OvSetBeepHandler(&CountBeep);
    parent = new CFrameWnd;
    ASSERT_TRUE(parent->Create(nullptr, "Parent"));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 200), parent, 1001));
    list.Initialize();
    list.InsertColumn(0, "Column");
    for (int i = 0; i < 3; ++i) list.InsertItem(i, "item");
  }
  void TearDown() override {
    OvSetBeepHandler(previousBeeper);
    list.DestroyWindow();
    parent->DestroyWindow();
  }
  // The state image number sits in bits 12 to 15 of the item state, so 0x3000 gives 3. Here 1 is
  // unchecked, 2 is checked, and 3 and 4 are the extra states.
  UINT State(int item) const { return (list.GetItemState(item, LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) >> 12; }
  bool Put(int item, UINT image) {
    return list.SetItemState(item, INDEXTOSTATEIMAGEMASK(image), LVIS_STATEIMAGEMASK) != FALSE;
  }

  ui::test::Driver driver;
  CFrameWnd* parent = nullptr;
  CheckListCtrl list;
  OvBeepHandler previousBeeper = nullptr;
  const int& beeps = g_beeps;
};

TEST_F(CheckListCtrlTest, TheUserTogglesChecksButNotTheExtraStatesOrLockedItems) {
  list.SetCheck(0, FALSE);
  ASSERT_EQ(1u, State(0));
  driver.ClickListCheckBox(list, 0);
  EXPECT_EQ(2u, State(0)) << "a plain item toggles";
  driver.ClickListCheckBox(list, 0);
  EXPECT_EQ(1u, State(0));
  EXPECT_EQ(0, beeps);

  // A locked item may be put into the extra states, then stays there.
  list.SetItemData(1, 1);
  Put(1, 3);
  ASSERT_EQ(3u, State(1));
  Put(1, 4);
  EXPECT_EQ(3u, State(1)) << "3 and 4 never switch";
  list.SetCheck(1, FALSE);
  EXPECT_EQ(3u, State(1)) << "a locked item keeps its state";
  // The count covers the test so far: the refused change to 4 and the refused SetCheck make 2, and
  // the refusal on item 2 below makes 3.
  EXPECT_EQ(2, beeps);

  // An unlocked item in state 3 cannot go to 4 either.
  Put(2, 3);
  Put(2, 4);
  EXPECT_EQ(3u, State(2));
  EXPECT_EQ(3, beeps);
}

}  // namespace
