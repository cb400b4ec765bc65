#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/win/WinEvent.h"
#include "utilities/Exception.h"
#include "utilities/sync/TickThread.h"
#include "utilities/tests/ThreadTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

using threadtest::SleepMs;

// Waits up to a generous limit for a condition that the worker brings about.
template <class Condition>
bool Eventually(Condition condition, int limitMs = 5000) {
  auto end = Clock::now() + std::chrono::milliseconds(limitMs);
  while (Clock::now() < end) {
    if (condition()) return true;
    SleepMs(2);
  }
  return condition();
}

class Counter : public TickThread {
public:
  Counter(DWORD timeOutMs) : TickThread(timeOutMs, false) { Start(); }
  Counter(WinEvent* event) : TickThread(event, false) { Start(); }
  Counter(WinEvent* event, DWORD timeOutMs) : TickThread(event, timeOutMs, false) { Start(); }
  ~Counter() override { Stop(); }

  int Ticks() const { return ticks.load(); }
  std::vector<Clock::time_point> Times() {
    std::lock_guard<std::mutex> guard(mutex);
    return times;
  }
  void ChangeTimeOut(DWORD ms) { SetTimeOut(ms); }

  std::atomic<bool> throwOnTick{false};
  std::atomic<bool> stopFromTick{false};
  std::atomic<int> stopResult{-1};

protected:
  void Tick() override {
    {
      std::lock_guard<std::mutex> guard(mutex);
      times.push_back(Clock::now());
    }
    ++ticks;
    if (stopFromTick) stopResult = Stop() ? 1 : 0;
    if (throwOnTick) throw std::runtime_error("tick failed");
  }

private:
  std::atomic<int> ticks{0};
  std::mutex mutex;
  std::vector<Clock::time_point> times;
};

}  // namespace

TEST(TickPeriodic, TicksAtItsPeriod) {
  Counter counter(100);
  EXPECT_TRUE(counter.IsRunning());
  EXPECT_EQ(counter.GetTimeOut(), 100u);
  EXPECT_EQ(counter.GetTickEvent(), nullptr);
  ASSERT_TRUE(Eventually([&] { return counter.Ticks() >= 5; }));
  EXPECT_TRUE(counter.Stop());
  EXPECT_FALSE(counter.IsRunning());

  std::vector<Clock::time_point> times = counter.Times();
  ASSERT_GE(times.size(), 5u);
  double shortest = 1e9, total = 0;
  for (size_t i = 1; i < times.size(); ++i) {
    double ms = std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count();
    shortest = std::min(shortest, ms);
    total += ms;
  }
  double mean = total / static_cast<double>(times.size() - 1);
  EXPECT_GE(shortest, 95.0);  // never before its time
  EXPECT_LE(mean, 250.0);     // and not far behind it, even on a busy machine

  int after = counter.Ticks();
  SleepMs(250);
  EXPECT_EQ(counter.Ticks(), after);  // nothing after Stop
}

TEST(TickEvent, OneTickPerSignalAndNoneOtherwise) {
  WinEvent event(false, false);
  Counter counter(&event);
  EXPECT_EQ(counter.GetTimeOut(), TickThread::Infinite);
  EXPECT_EQ(counter.GetTickEvent(), &event);
  SleepMs(100);
  EXPECT_EQ(counter.Ticks(), 0);
  for (int i = 1; i <= 3; ++i) {
    event.Set();
    ASSERT_TRUE(Eventually([&] { return counter.Ticks() >= i; }));
  }
  SleepMs(150);
  EXPECT_EQ(counter.Ticks(), 3);
}

TEST(TickEvent, EventAndPeriodTogether) {
  WinEvent event(false, false);
  Counter counter(&event, 5000);
  event.Set();
  ASSERT_TRUE(Eventually([&] { return counter.Ticks() >= 1; }));
  // A shorter period applies from the next wait on; the signal ends the
  // current one.
  counter.ChangeTimeOut(30);
  event.Set();
  ASSERT_TRUE(Eventually([&] { return counter.Ticks() >= 6; }, 3000));
}

TEST(TickLifecycle, StartAndStopReportTheirOutcome) {
  Counter counter(20);
  EXPECT_FALSE(counter.Start());  // running already
  EXPECT_TRUE(counter.Stop());
  EXPECT_FALSE(counter.Stop());  // no thread any more
  EXPECT_FALSE(counter.IsRunning());
  int stopped = counter.Ticks();
  EXPECT_TRUE(counter.Start());
  EXPECT_TRUE(Eventually([&] { return counter.Ticks() > stopped; }));
  EXPECT_TRUE(counter.IsRunning());
}

TEST(TickLifecycle, ExceptionFromTickEndsTheThread) {
  Counter counter(10);
  counter.throwOnTick = true;
  ASSERT_TRUE(Eventually([&] { return !counter.IsRunning(); }));
  int ticks = counter.Ticks();
  SleepMs(60);
  EXPECT_EQ(counter.Ticks(), ticks);
  counter.throwOnTick = false;
  EXPECT_TRUE(counter.Start());
  EXPECT_TRUE(Eventually([&] { return counter.Ticks() > ticks; }));
}

TEST(TickLifecycle, StopFromTickEndsTheLoopWithoutWaitingForItself) {
  Counter counter(10);
  counter.stopFromTick = true;
  ASSERT_TRUE(Eventually([&] { return !counter.IsRunning(); }));
  EXPECT_EQ(counter.stopResult.load(), 0);
  EXPECT_EQ(counter.Ticks(), 1);
  EXPECT_TRUE(counter.Stop());  // forgets the finished thread
}

TEST(TickLifecycle, ConstructionFailures) {
  try {
    TickThread never(TickThread::Infinite, true);
    ADD_FAILURE() << "constructed";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "TickThread::Init(...) - Tick will never be called.");
  }
  EXPECT_THROW(TickThread none(static_cast<WinEvent*>(nullptr), true), Exception);
  // A plain thread that was started ticks into the base's empty Tick and
  // ends with its owner.
  {
    TickThread plain(5, true);
    EXPECT_TRUE(plain.IsRunning());
  }
  TickThread idle(5, false);
  EXPECT_FALSE(idle.IsRunning());
  EXPECT_FALSE(idle.Stop());
}
