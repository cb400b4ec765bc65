// The processor monitor fed /proc/stat texts, the stopwatch and the
// library loader.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/classlib/CException.h"
#include "utilities/Exception.h"
#include "winframework/services/LibraryLoader.h"
#include "winframework/services/PerfTimer.h"
#include "winframework/services/ProcessorMonitor.h"

namespace systemservicestest {

// A /proc/stat text after `busy` and `idle` jiffies.
std::string Stat(unsigned long long busy, unsigned long long idle) {
  // The busy jiffies go into the first column and the idle ones into the fourth, so Stat(90, 10)
  // starts with "cpu  90 0 0 10". The per-core line after it holds fixed figures.
  return "cpu  " + std::to_string(busy) + " 0 0 " + std::to_string(idle) + " 0 0 0 0 0 0\ncpu0 1 2 3 4\n";
}

// The parameter must point to an int that outlives the monitor using it.
void Count(const ProcessorMonitor*, void* param) { ++*static_cast<int*>(param); }

// A tally that rises by one for a load over 80 and drops by one for a load under it runs 1, 2, 1,
// 2, 3, 4, 5 here and reaches 5 at the last sample. Five high loads in a row never occur, and the
// mean of the first five, 86, would have fired too early.
TEST(ProcessorMonitor, FiresAtTheSeventhSampleOfTheSequence) {
  ProcessorMonitor monitor;
  int calls = 0;
  monitor.Init(80, 5, Count, &calls);
  // A second Init on a running monitor changes nothing.
  monitor.Init(10, 1, nullptr, nullptr);
  EXPECT_EQ(monitor.GetValueLimit(), 80);

  ProcessorMonitor fed;
  fed = monitor;  // copies the limits, callback and parameter, not the thread
  unsigned long long busy = 0, idle = 0;
  // The counters are cumulative, so the first text is only a baseline and cannot fire.
  EXPECT_FALSE(fed.Sample(Stat(busy, idle)));
  const int loads[] = {90, 90, 70, 90, 90, 90, 90};
  for (int i = 0; i < 7; ++i) {
    busy += loads[i];
    // Both counters together grow by 100 per sample, which makes the load in percent equal to
    // loads[i].
    idle += 100 - loads[i];
    const bool fired = fed.Sample(Stat(busy, idle));
    EXPECT_EQ(fed.GetLastValue(), loads[i]);
    EXPECT_EQ(fired, i == 6) << "sample " << i + 1;
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ProcessorMonitor::LoadBetween("nothing", Stat(1, 1)), -1);
}

TEST(ProcessorMonitor, ThreadReadsItsSourceAndStopsOnDestruction) {
  std::mutex lock;
  std::condition_variable read;
  int reads = 0;
  {
    // The mutex, condition and counter are declared outside this block because the monitor's
    // thread uses them by reference until the destructor has ended it.
    ProcessorMonitor monitor;
    monitor.SetStatReader([&](std::string& text) {
      std::lock_guard<std::mutex> guard(lock);
      text = Stat(++reads * 10, 100);
      read.notify_all();
      return true;
    });
    monitor.Init(80, 5, nullptr, nullptr);
    // Declared after the monitor, this lock is released before the monitor's destructor runs. Held
    // any longer, it could block the reader while the destructor waits for that thread.
    std::unique_lock<std::mutex> wait(lock);
    // The predicate covers a read that happened before the wait began.
    read.wait(wait, [&] { return reads >= 1; });
  }  // the destructor wakes the thread and waits for it
  EXPECT_GE(reads, 1);
  ProcessorMonitor idle;  // never started: returns at once
}

TEST(PerfTimer, StartsStoppedAndAccumulates) {
  CPerfTimer timer;
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.GetElapsedTicks(), 0);
  timer.Stop();
  EXPECT_EQ(timer.GetElapsedTicks(), 0);
  timer.Start();
  EXPECT_TRUE(timer.IsRunning());
  timer.Stop();
  const auto first = timer.GetElapsedTicks();
  EXPECT_GT(first, 0);
  EXPECT_EQ(timer.GetElapsedTicks(), first);  // stopped: no change
  timer.Start();
  timer.Stop();
  EXPECT_GT(timer.GetElapsedTicks(), first);
  // A tick is a nanosecond, so a million of them make a millisecond.
  EXPECT_DOUBLE_EQ(timer.GetElapsedMilliseconds(), timer.GetElapsedTicks() / 1e6);
  timer.Reset();
  EXPECT_EQ(timer.GetElapsedTicks(), 0);
}

TEST(LibraryLoader, MissingFileAndEmptyLoader) {
  try {
    LibraryLoader loader("/nonexistent/libnothing.so");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.Why(), "The file /nonexistent/libnothing.so does not exist.");
  }
  LibraryLoader empty;
  // Without an open library the lookup throws, while a name missing from an open library gives
  // null, as checked below.
  EXPECT_THROW(empty.GetFunction("f"), CFileException);
  EXPECT_TRUE(empty.Close());
  LibraryLoader libm;
  ASSERT_TRUE(libm.Open("libm.so.6"));
  EXPECT_NE(libm.GetFunction("cos"), nullptr);
  EXPECT_EQ(libm.GetFunction("no_such_function_here"), nullptr);
  EXPECT_TRUE(libm.Close());
}

}  // namespace systemservicestest
