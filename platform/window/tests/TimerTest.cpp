// Timers on the test clock: they fire at their due times, in due order,
// and only when the driver moves the clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

class TickingWindow : public CWnd {
public:
  TickingWindow(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
  ui::test::Driver* driver = nullptr;
  int stopAfter = -1;

protected:
  void OnTimer(UINT_PTR id) {
    m_log.push_back(m_name + ":" + std::to_string(id) + "@" + std::to_string(driver->Now()));
    if (stopAfter > 0 && --stopAfter == 0) KillTimer(id);
  }
  DECLARE_MESSAGE_MAP()

private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

BEGIN_MESSAGE_MAP(TickingWindow, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(TimerTest, TimersFireInTestClockOrder) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  TickingWindow a(log, "a"), b(log, "b");
  a.driver = b.driver = &driver;
  ASSERT_TRUE(a.Create(nullptr, "a", 0, CRect(0, 0, 1, 1), nullptr, 0));
  ASSERT_TRUE(b.Create(nullptr, "b", 0, CRect(0, 0, 1, 1), nullptr, 0));
  a.SetTimer(1, 30);
  b.SetTimer(7, 20);
  a.SetTimer(2, 50);

  driver.AdvanceClock(19);
  EXPECT_TRUE(log.empty());
  driver.AdvanceClock(81);
  // Due times 20, 30, 40, 50 (two at 60: the one set first fires first),
  // 60, 80, 90, 100 (b:7 set before a:2's and a:1's reschedules), ...
  EXPECT_EQ(log, (std::vector<std::string>{"b:7@20", "a:1@30", "b:7@40", "a:2@50", "a:1@60", "b:7@60", "b:7@80",
                                           "a:1@90", "a:2@100", "b:7@100"}));
}

TEST(TimerTest, KilledTimersAndDestroyedWindowsStopFiring) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  TickingWindow a(log, "a"), b(log, "b");
  a.driver = b.driver = &driver;
  ASSERT_TRUE(a.Create(nullptr, "a", 0, CRect(0, 0, 1, 1), nullptr, 0));
  ASSERT_TRUE(b.Create(nullptr, "b", 0, CRect(0, 0, 1, 1), nullptr, 0));
  a.stopAfter = 2;  // the handler kills its own timer on the second tick
  a.SetTimer(1, 10);
  b.SetTimer(1, 15);
  driver.AdvanceClock(25);
  b.DestroyWindow();
  driver.AdvanceClock(100);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1@10", "b:1@15", "a:1@20"}));
  EXPECT_EQ(ui::Context::Get().TimerCount(), 0u);
}

TEST(TimerTest, SettingATimerAgainRestartsIt) {
  ui::test::Driver driver;
  std::vector<std::string> log;
  TickingWindow a(log, "a");
  a.driver = &driver;
  ASSERT_TRUE(a.Create(nullptr, "a", 0, CRect(0, 0, 1, 1), nullptr, 0));
  a.SetTimer(3, 50);
  driver.AdvanceClock(40);
  a.SetTimer(3, 50);
  driver.AdvanceClock(50);
  EXPECT_EQ(log, (std::vector<std::string>{"a:3@90"}));
}

}  // namespace
