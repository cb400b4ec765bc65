/*
 * Checks events and semaphores on real waits: which wait takes a signal, which of several events
 * wins, how a timeout ends and how slots are counted. Timed waits are compared with lower bounds
 * only, so a slow machine cannot fail them.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/classlib/CSemaphore.h"
#include "platform/classlib/CSingleLock.h"
#include "platform/tests/ThreadWait.h"
#include "platform/win/WinEvent.h"

namespace {
using Clock = std::chrono::steady_clock;
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
}  // namespace

TEST(WinEventWait, ResetKindsAndPriority) {
  // The first argument picks manual reset, the second the starting state.
  WinEvent autoReset(false, true), manual(true, true);
  EXPECT_EQ(autoReset.Wait(0), 0u);
  EXPECT_EQ(autoReset.Wait(0), WinEvent::WaitTimeout);  // consumed by the wait
  EXPECT_EQ(manual.Wait(0), 0u);
  EXPECT_EQ(manual.Wait(0), 0u);  // stays signalled
  manual.Reset();
  EXPECT_FALSE(manual.IsSignalled());

  WinEvent first(false, false), second(false, false);
  WinEvent* both[] = {&first, &second};
  // Set in reverse order, so that the result 0 below can come only from the index and not from
  // which event was set first.
  second.Set();
  first.Set();
  EXPECT_EQ(WinEvent::WaitForAny(both, 2, 0), 0u);  // the lowest index wins
  EXPECT_EQ(WinEvent::WaitForAny(both, 2, 0), 1u);
  EXPECT_EQ(WinEvent::WaitForAny(both, 2, 0), WinEvent::WaitTimeout);

  WinEvent* broken[] = {&first, nullptr};
  EXPECT_EQ(WinEvent::WaitForAny(broken, 2, 0), WinEvent::WaitFailed);
  EXPECT_EQ(WinEvent::WaitForAny(both, 0, 0), WinEvent::WaitFailed);
}

TEST(WinEventWait, TimesOutOrWakesOnSet) {
  WinEvent event(false, false);
  auto start = Clock::now();
  EXPECT_EQ(event.Wait(60), WinEvent::WaitTimeout);
  EXPECT_GE(MsSince(start), 59.0);

  // The setter sets the event once this thread waits for it.
  const pid_t waiter = ::gettid();
  // The id is taken before this thread starts; inside the lambda gettid would name the setter
  // itself.
  std::thread setter([&] {
    threadwait::UntilBlocked(waiter);
    event.Set();
  });
  EXPECT_EQ(event.Wait(INFINITE), 0u);
  setter.join();
  EXPECT_FALSE(event.IsSignalled()) << "the wait took the signal";
}

TEST(SemaphoreClassLib, CountsSlotsAndWaits) {
  CSemaphore semaphore(2, 2, nullptr);
  EXPECT_FALSE(semaphore.Unlock());  // already at its maximum
  CSingleLock a(&semaphore), b(&semaphore), c(&semaphore);
  EXPECT_TRUE(a.Lock(0));
  EXPECT_TRUE(b.Lock(0));
  EXPECT_FALSE(c.Lock(0));
  auto start = Clock::now();
  EXPECT_FALSE(c.Lock(50));
  EXPECT_GE(MsSince(start), 45.0);
  EXPECT_TRUE(a.Unlock());
  EXPECT_TRUE(a.Unlock());  // holds nothing: still TRUE, no extra slot given back
  EXPECT_TRUE(c.Lock(0));
  // b and c now hold both slots.
  EXPECT_FALSE(a.Lock(0));
  EXPECT_TRUE(b.IsLocked());
  {
    // Built without TRUE it takes no slot, so its end must not give one back.
    CSingleLock scoped(&semaphore);
  }
  b.Unlock();
  {
    CSingleLock scoped(&semaphore, TRUE);
    EXPECT_TRUE(scoped.IsLocked());
    // b's slot went to the scoped lock and c still holds the other.
    EXPECT_FALSE(a.Lock(0));
  }
  EXPECT_TRUE(a.Lock(0));  // the scoped lock gave its slot back
}
