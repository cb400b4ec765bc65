/*
 * Checks how the headless driver lists and operates items that a window draws itself instead of
 * giving each a child window. The window answers through the ItemHost overrides and logs every act
 * it carries out in one list, so the test can compare both the results and their order. A plain
 * window without that interface must be rejected with an exception.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/ItemHost.h"
#include "platform/window/headless/Driver.h"

namespace {

// Two buttons drawn on one window; the second refuses clicks. A press posts
// a message, so the driver's idle pass after the act must deliver it.
class TwoButtons : public CWnd, public ui::ItemHost {
public:
  std::vector<std::string> acts;
  std::vector<std::string> DescribeItems() const override { return {"button 1 One", "button 2 Two disabled"}; }
  bool PressItem(UINT id) override {
    // A refused press returns before posting, so it leaves no trace in acts.
    if (id != 1) return false;
    PostMessage(WM_USER + 1, id);
    return true;
  }
  bool OpenItem(UINT id) override { return Note("open", id); }
  bool ChooseItem(UINT id, int index) override { return Note("choose" + std::to_string(index), id); }
  bool SelectItem(UINT id) override { return Note("select", id); }

protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_USER + 1) {
      acts.push_back("pressed " + std::to_string(wParam));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

private:
  // Logs before deciding, so a refused act is recorded too: ChooseItem(2, 3) adds "choose3 2" and
  // returns false.
  bool Note(const std::string& what, UINT id) {
    acts.push_back(what + " " + std::to_string(id));
    return id == 1;
  }
};

TEST(ItemHostTest, DriverListsItemsAndActsOnThemWithTheIdlePassAfter) {
  ui::test::Driver driver;
  TwoButtons bar;
  ASSERT_TRUE(bar.CreateEx(0, "Bar", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 20), nullptr, 0));
  EXPECT_EQ(ui::test::Driver::ListItems(bar), (std::vector<std::string>{"button 1 One", "button 2 Two disabled"}));
  EXPECT_TRUE(driver.PressItem(bar, 1));
  EXPECT_FALSE(driver.PressItem(bar, 2));
  EXPECT_TRUE(driver.OpenItem(bar, 1));
  EXPECT_FALSE(driver.ChooseItem(bar, 2, 3));
  EXPECT_TRUE(driver.SelectItem(bar, 1));
  // "pressed 1" comes first only if the posted message was handled before OpenItem ran; a late
  // delivery would put it further down.
  EXPECT_EQ(bar.acts, (std::vector<std::string>{"pressed 1", "open 1", "choose3 2", "select 1"}));
  bar.DestroyWindow();
}

TEST(ItemHostTest, ListingAWindowWithoutItemsIsAnError) {
  ui::test::Driver driver;
  CWnd plain;
  ASSERT_TRUE(plain.CreateEx(0, "Plain", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  EXPECT_THROW(ui::test::Driver::ListItems(plain), std::invalid_argument);
  EXPECT_THROW(driver.PressItem(plain, 1), std::invalid_argument);
  plain.DestroyWindow();
}

}  // namespace
