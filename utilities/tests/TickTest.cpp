#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/tests/ThreadWait.h"
#include "platform/win/WinEvent.h"
#include "utilities/Exception.h"
#include "utilities/sync/TickThread.h"

namespace {

using Clock = std::chrono::steady_clock;

class Counter : public TickThread {
public:
  // What the first tick does besides counting. It is set before the worker
  // starts: set afterwards, a busy machine could let ticks pass first.
  enum FirstTick { JustCount, Throw, StopItself };

  Counter(DWORD timeOutMs, FirstTick first = JustCount) : TickThread(timeOutMs, false) {
    throwOnTick = first == Throw;
    stopFromTick = first == StopItself;
    Begin();
  }
  Counter(WinEvent* event) : TickThread(event, false) { Begin(); }
  Counter(WinEvent* event, DWORD timeOutMs) : TickThread(event, timeOutMs, false) { Begin(); }
  ~Counter() override { Stop(); }

  int Ticks() const { return ticks.load(); }
  std::vector<Clock::time_point> Times() {
    std::lock_guard<std::mutex> guard(mutex);
    return times;
  }
  void ChangeTimeOut(DWORD ms) { SetTimeOut(ms); }
  // The worker thread started at construction.
  pid_t Worker() const { return worker; }

  // Waits, for as long as it takes, until the worker has ticked n times.
  void WaitForTicks(int n) {
    std::unique_lock<std::mutex> lock(mutex);
    ticked.wait(lock, [&] { return ticks.load() >= n; });
  }
  // Waits until the worker's thread has ended.
  void WaitUntilEnded() {
    while (IsRunning()) std::this_thread::yield();
  }

  std::atomic<bool> throwOnTick{false};
  std::atomic<bool> stopFromTick{false};
  std::atomic<int> stopResult{-1};

protected:
  void Tick() override {
    {
      std::lock_guard<std::mutex> guard(mutex);
      times.push_back(Clock::now());
      ++ticks;
    }
    ticked.notify_all();
    if (stopFromTick) stopResult = Stop() ? 1 : 0;
    if (throwOnTick) throw std::runtime_error("tick failed");
  }

private:
  void Begin() {
    const std::set<pid_t> before = threadwait::Threads();
    Start();
    worker = threadwait::NewThread(before, threadwait::Threads());
  }

  std::atomic<int> ticks{0};
  std::mutex mutex;
  std::condition_variable ticked;
  std::vector<Clock::time_point> times;
  pid_t worker = 0;
};

}  // namespace

TEST(TickPeriodic, TicksAtItsPeriod) {
  Counter counter(100);
  EXPECT_TRUE(counter.IsRunning());
  EXPECT_EQ(counter.GetTimeOut(), 100u);
  EXPECT_EQ(counter.GetTickEvent(), nullptr);
  counter.WaitForTicks(5);
  EXPECT_TRUE(counter.Stop());
  EXPECT_FALSE(counter.IsRunning());
  // Stop has waited for the thread that ticks: nothing comes after it.
  const int after = counter.Ticks();

  std::vector<Clock::time_point> times = counter.Times();
  ASSERT_GE(times.size(), 5u);
  double shortest = 1e9;
  for (size_t i = 1; i < times.size(); ++i)
    shortest = std::min(shortest, std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count());
  // Never before its time. (How late a tick comes depends on the machine's
  // load, and is not checked.)
  EXPECT_GE(shortest, 95.0);
  EXPECT_EQ(counter.Ticks(), after);
}

TEST(TickEvent, OneTickPerSignalAndNoneOtherwise) {
  WinEvent event(false, false);
  Counter counter(&event);
  EXPECT_EQ(counter.GetTimeOut(), TickThread::Infinite);
  EXPECT_EQ(counter.GetTickEvent(), &event);
  ASSERT_NE(counter.Worker(), 0);
  // Asleep in its wait without a tick; after each signal one tick, and
  // asleep again without a second.
  threadwait::UntilBlocked(counter.Worker());
  EXPECT_EQ(counter.Ticks(), 0);
  for (int i = 1; i <= 3; ++i) {
    event.Set();
    counter.WaitForTicks(i);
    threadwait::UntilBlocked(counter.Worker());
    EXPECT_EQ(counter.Ticks(), i);
  }
}

TEST(TickEvent, EventAndPeriodTogether) {
  WinEvent event(false, false);
  // A period so long that only the shorter one set below lets the ticks
  // after the second signal come at all.
  Counter counter(&event, 3600000);
  event.Set();
  counter.WaitForTicks(1);
  // A shorter period applies from the next wait on; the signal ends the
  // current one.
  threadwait::UntilBlocked(counter.Worker());
  counter.ChangeTimeOut(30);
  event.Set();
  counter.WaitForTicks(6);
}

TEST(TickLifecycle, StartAndStopReportTheirOutcome) {
  Counter counter(20);
  EXPECT_FALSE(counter.Start());  // running already
  EXPECT_TRUE(counter.Stop());
  EXPECT_FALSE(counter.Stop());  // no thread any more
  EXPECT_FALSE(counter.IsRunning());
  int stopped = counter.Ticks();
  EXPECT_TRUE(counter.Start());
  counter.WaitForTicks(stopped + 1);
  EXPECT_TRUE(counter.IsRunning());
}

TEST(TickLifecycle, ExceptionFromTickEndsTheThread) {
  Counter counter(10, Counter::Throw);
  counter.WaitUntilEnded();
  // The thread has left its loop: its count is final.
  int ticks = counter.Ticks();
  EXPECT_EQ(ticks, 1);
  counter.throwOnTick = false;
  EXPECT_TRUE(counter.Start());
  counter.WaitForTicks(ticks + 1);
}

TEST(TickLifecycle, StopFromTickEndsTheLoopWithoutWaitingForItself) {
  Counter counter(10, Counter::StopItself);
  counter.WaitUntilEnded();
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
