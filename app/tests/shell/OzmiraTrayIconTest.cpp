// The program's notification-area icon: its menu hides the window into the
// tray and shows it again, the double click shows it, and Exit closes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/OzmiraTrayIcon.h"
#include "platform/window/CWnd.h"
#include "platform/window/ImageResources.h"
#include "platform/window/TrayIcon.h"
#include "platform/window/headless/Driver.h"

namespace {

// Counts WM_CLOSE and swallows it, so the window survives Exit and can still be examined; the test
// has to destroy it itself.
class ClosingFrame : public CWnd {
public:
  int closes = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLOSE) {
      ++closes;
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

TEST(OzmiraTrayIconTest, TheMenuHidesTheWindowIntoTheTrayAndShowsItAgain) {
  ui::test::Driver driver;
  ClosingFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, "", "Ozmira", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  OzmiraTrayIcon tray(&frame);
  ASSERT_TRUE(tray.Start());
  const ui::TrayIcon* icon = ui::FindTrayIcon(tray.GetSafeHwnd(), OzmiraTrayIcon::kIconId);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->tip, "Ozmira");
  EXPECT_EQ(icon->icon, OvLoadSystemIcon(IDI_APPLICATION));
  // The idle turn lets the work started by the click finish before the checks. A failed assertion
  // inside leaves only the lambda, not the test.
  auto click = [&](UINT mouse) {
    ASSERT_TRUE(ui::ClickTrayIcon(tray.GetSafeHwnd(), OzmiraTrayIcon::kIconId, mouse));
    driver.Idle();
  };

  // The choice is set before the click, because the menu opens and is answered while the click is
  // handled.
  driver.ChoosePopupCommand(OzmiraTrayIcon::kHideId);
  click(WM_RBUTTONUP);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  // Each entry is the caption, # and the command number, with a dash for the separator; 57665 is
  // ID_APP_EXIT.
  EXPECT_EQ(driver.PopupMenus()[0], (std::vector<std::string>{"&Show Ozmira#13361 default",
                                                               "&Hide in the notification area#13362", "-",
                                                               "E&xit#57665"}));
  EXPECT_FALSE(frame.IsWindowVisible());
  // While hidden the window has a parent, and showing it again must take that parent away.
  EXPECT_NE(frame.GetParent(), nullptr) << "off the task bar";

  click(WM_LBUTTONDBLCLK);
  EXPECT_TRUE(frame.IsWindowVisible());
  EXPECT_EQ(frame.GetParent(), nullptr);
  EXPECT_EQ(CWnd::GetForegroundWindow(), &frame);

  // Hidden once more, so that Exit is chosen from the hidden state and has to bring the window
  // back.
  driver.ChoosePopupCommand(OzmiraTrayIcon::kHideId);
  click(WM_RBUTTONUP);
  driver.ChoosePopupCommand(ID_APP_EXIT);
  click(WM_RBUTTONUP);
  EXPECT_EQ(frame.closes, 1);
  EXPECT_TRUE(frame.IsWindowVisible()) << "shown for what it asks on closing";
  frame.DestroyWindow();
}

}  // namespace
