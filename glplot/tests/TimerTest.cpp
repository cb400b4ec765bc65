#include "glplot/context/OvTimer.h"
#include "glplot/context/TimerSignal.h"

#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// A window that hands its timer messages to the plot engine's window timers.
class TimerHost : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && OvWndTimer::TimerWndProc(GetSafeHwnd(), message, wParam)) return 0;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

TEST(OvWndTimer, TicksThroughTheBoundWindowOnTheTestClock) {
  ui::test::Driver driver;
  TimerHost host;
  ASSERT_TRUE(host.Create(nullptr, "host", 0, CRect(0, 0, 1, 1), nullptr, 0));
  OvWndTimer t(host.GetSafeHwnd(), 3);
  int ticks = 0;
  t.Tick().connect([&] { ++ticks; });
  t.Start(50);
  driver.AdvanceClock(49);
  EXPECT_EQ(ticks, 0);
  driver.AdvanceClock(101);
  EXPECT_EQ(ticks, 3);
  t.Stop();
  driver.AdvanceClock(500);
  EXPECT_EQ(ticks, 3);
  // Unbound: Start does nothing.
  OvWndTimer unbound;
  unbound.Start(10);
  driver.AdvanceClock(100);
  EXPECT_EQ(ui::Context::Get().TimerCount(), 0u);
}

TEST(OvWndTimer, SamePairTheLaterTimerTakesTheTicks) {
  ui::test::Driver driver;
  TimerHost host;
  ASSERT_TRUE(host.Create(nullptr, "host", 0, CRect(0, 0, 1, 1), nullptr, 0));
  OvWndTimer a(host.GetSafeHwnd(), 1), b(host.GetSafeHwnd(), 1);
  int ta = 0, tb = 0;
  a.Tick().connect([&] { ++ta; });
  b.Tick().connect([&] { ++tb; });
  a.Start(10);
  driver.AdvanceClock(30);
  EXPECT_EQ(ta, 0);
  EXPECT_EQ(tb, 3);
  b.Stop();  // the one system timer of the pair
  driver.AdvanceClock(30);
  EXPECT_EQ(tb, 3);
}

TEST(OvWndTimer, SingleShotTicksOnceAndADestroyedTimerIsIgnored) {
  ui::test::Driver driver;
  TimerHost host;
  ASSERT_TRUE(host.Create(nullptr, "host", 0, CRect(0, 0, 1, 1), nullptr, 0));
  OvWndTimer once(host.GetSafeHwnd(), 2);
  once.SetSingleShot(true);
  int ticks = 0;
  std::size_t runningAtTick = 99;
  once.Tick().connect([&] {
    ++ticks;
    runningAtTick = ui::Context::Get().TimerCount();
  });
  once.Start(10);
  driver.AdvanceClock(100);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(runningAtTick, 0u);  // killed before the tick

  int gone = 0;
  {
    auto t = std::make_unique<OvWndTimer>(host.GetSafeHwnd(), 5);
    t->Tick().connect([&] { ++gone; });
    t->Start(10);
  }
  driver.AdvanceClock(100);
  EXPECT_EQ(gone, 0);
}

TEST(OvMMTimer, TicksOnTheWindowLayersClockAndKeepsItsPeriod) {
  ui::test::Driver driver;
  OvMMTimer t;
  int ticks = 0;
  t.Tick().connect([&] { ++ticks; });
  t.Start(10);
  EXPECT_TRUE(t.IsRunning());
  driver.AdvanceClock(35);
  EXPECT_EQ(ticks, 3);
  t.Start(0);  // keeps 10 ms, restarts from now
  EXPECT_EQ(t.Period(), 10u);
  driver.AdvanceClock(20);
  EXPECT_EQ(ticks, 5);
  t.Stop();
  EXPECT_FALSE(t.IsRunning());
  driver.AdvanceClock(100);
  EXPECT_EQ(ticks, 5);

  OvMMTimer once;
  once.SetSingleShot(true);
  int onceTicks = 0;
  once.Tick().connect([&] { ++onceTicks; });
  once.Start(5);
  driver.AdvanceClock(50);
  EXPECT_EQ(onceTicks, 1);
}

TEST(OvMMTimer, StoppingFromItsOwnTickAndDestroyingWhileRunning) {
  ui::test::Driver driver;
  OvMMTimer t;
  int ticks = 0;
  t.Tick().connect([&] {
    if (++ticks == 2) t.Stop();
  });
  t.Start(10);
  driver.AdvanceClock(100);
  EXPECT_EQ(ticks, 2);
  {
    OvMMTimer doomed;
    doomed.Start(10);
  }
  driver.AdvanceClock(100);  // nothing left to tick, nothing dangling
  SUCCEED();
}

// The ticks' hidden window lives only while a timer does: on screen a
// window left over would keep the program running after its last frame.
TEST(OvMMTimer, NoWindowIsLeftOnceTheTimersHaveGone) {
  ui::test::Driver driver;
  ui::Context& context = ui::Context::Get();
  const std::size_t before = context.WindowCount();
  {
    OvMMTimer a, b;
    a.Start(10);
    b.SetSingleShot(true);
    b.Start(5);
    EXPECT_EQ(context.WindowCount(), before + 1) << "one window carries every timer";
    int ticks = 0;
    b.Tick().connect([&] { ++ticks; });
    driver.AdvanceClock(20);
    EXPECT_EQ(ticks, 1);
    a.Stop();
    EXPECT_EQ(context.WindowCount(), before + 1) << "the expired single shot is still set";
  }
  EXPECT_EQ(context.WindowCount(), before);
  // A timer that stops itself in its tick takes the window with it, and a
  // new timer afterwards gets one again.
  OvMMTimer self;
  int ticks = 0;
  self.Tick().connect([&] {
    ++ticks;
    self.Stop();
  });
  self.Start(10);
  driver.AdvanceClock(50);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(context.WindowCount(), before);
  self.Start(10);
  driver.AdvanceClock(15);
  EXPECT_EQ(ticks, 2);
}
