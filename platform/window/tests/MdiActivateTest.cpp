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
