// Activating another MDI child tells the child that loses activation and
// the one that gains it (WM_MDIACTIVATE), in that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CFrameWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

std::vector<std::string>* g_mdiActivateLog = nullptr;

class MdiLoggingChild : public CMDIChildWnd {
public:
  explicit MdiLoggingChild(std::string name) : m_name(std::move(name)) {}
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
    g_mdiActivateLog->push_back(m_name + (activate ? " on" : " off") + (activated == this ? " (me)" : "") +
                                (deactivated != nullptr ? " from" : ""));
  }

protected:
  DECLARE_MESSAGE_MAP()

private:
  std::string m_name;
};

BEGIN_MESSAGE_MAP(MdiLoggingChild, CMDIChildWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

}  // namespace

TEST(MdiActivateTest, BothChildrenHearOfTheChange) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  g_mdiActivateLog = &log;
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Main"));
  MdiLoggingChild a("a"), b("b");
  ASSERT_TRUE(a.Create(nullptr, "A", WS_VISIBLE, CRect(0, 0, 100, 100), &main));
  ASSERT_TRUE(b.Create(nullptr, "B", WS_VISIBLE, CRect(0, 0, 100, 100), &main));
  log.clear();
  main.MDIActivate(&a);
  main.MDIActivate(&a);  // no change: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"b off from", "a on (me) from"}));
  g_mdiActivateLog = nullptr;
}

// The frame's own keys, wherever the focus is: Ctrl+Tab and Ctrl+Shift+Tab
// go round the shown children (a hidden one is passed over), Ctrl+F4
// closes the active child and the next one takes its place.
TEST(MdiActivateTest, CtrlTabGoesRoundTheShownChildrenAndCtrlF4ClosesTheActiveOne) {
  ui::test::Driver driver;
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create(nullptr, "Main"));
  auto* a = new CMDIChildWnd;
  auto* hidden = new CMDIChildWnd;
  auto* c = new CMDIChildWnd;
  ASSERT_TRUE(a->Create(nullptr, "A", WS_VISIBLE, CRect(0, 0, 100, 100), &main));
  ASSERT_TRUE(hidden->Create(nullptr, "Hidden", 0, CRect(0, 0, 100, 100), &main));
  ASSERT_TRUE(c->Create(nullptr, "C", WS_VISIBLE, CRect(0, 0, 100, 100), &main));
  main.MDIActivate(a);

  struct Step {
    UINT key, modifiers;
    CWnd* active;
  };
  const Step round[] = {
      {VK_TAB, ui::test::Driver::kCtrl, c},
      {VK_TAB, ui::test::Driver::kCtrl, a},
      {VK_TAB, ui::test::Driver::kCtrl | ui::test::Driver::kShift, c},
      {VK_TAB, ui::test::Driver::kCtrl | ui::test::Driver::kShift, a},
  };
  for (const Step& step : round) {
    EXPECT_TRUE(driver.PressKey(main, step.key, step.modifiers));
    EXPECT_EQ(step.active, main.MDIGetActive()) << "after Ctrl" << ((step.modifiers & ui::test::Driver::kShift) ? "+Shift" : "") << "+Tab";
  }
  // Tab alone, and Alt+Ctrl+F4, are not the frame's.
  EXPECT_FALSE(driver.PressKey(main, VK_TAB));
  EXPECT_FALSE(driver.PressKey(main, 0x73, ui::test::Driver::kCtrl | ui::test::Driver::kAlt));

  const HWND closed = a->GetSafeHwnd();
  EXPECT_TRUE(driver.PressKey(main, 0x73, ui::test::Driver::kCtrl));
  EXPECT_EQ(nullptr, CWnd::FromHandle(closed));
  ASSERT_NE(nullptr, main.MDIGetActive());
  EXPECT_NE(closed, main.MDIGetActive()->GetSafeHwnd());
}
