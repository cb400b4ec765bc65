#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/ThreadWait.h"
#include "utilities/log/Log.h"
#include "utilities/sync/OvAutoLock.h"
#include "utilities/tests/IsolatedRun.h"

namespace {

// Alpha ranks below Beta below Gamma. The table is process-wide, so the
// three are added once and found by their offset.
unsigned Base() {
  static unsigned base = [] {
    unsigned first = OvAutoLock::GetResourceCount();
    OvAutoLock::Initialize({"Alpha", "Beta", "Gamma"});
    return first;
  }();
  return base;
}
enum { A = 0, B = 1, C = 2 };
const char* const kNames[] = {"Alpha", "Beta", "Gamma"};

std::string Expected(long thread, int wanted, const std::vector<int>& held) {
  std::string text = "Deadlock detected for thread " + std::to_string(thread) + " while trying to lock " +
                     kNames[wanted] + ". The following resources were locked:";
  for (int h : held) text += std::string("\n") + kNames[h];
  return text;
}

}  // namespace

TEST(ResourceLockOrder, SequencesOnOneThread) {
  struct Case {
    const char* name;
    std::vector<int> sequence;
    int refusedStep;  // -1: every lock is taken
  } cases[] = {
      {"in order", {A, B, C}, -1},
      {"skipping a rank", {A, C}, -1},
      {"against the order", {B, A}, 1},
      {"re-entering a held resource", {A, B, A}, -1},
      {"same resource twice", {B, B}, -1},
      {"held higher blocks a new lower", {A, C, B}, 2},
      {"held twice is listed twice", {A, A, C, B}, 3},
      {"re-entry past a higher one", {A, B, C, B, A}, -1},
  };
  Base();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<OvAutoLock>> locks;
    for (size_t step = 0; step < c.sequence.size(); ++step) {
      int wanted = c.sequence[step];
      if (static_cast<int>(step) != c.refusedStep) {
        EXPECT_NO_THROW(locks.push_back(std::make_unique<OvAutoLock>(Base() + wanted)));
        continue;
      }
      std::vector<int> held(c.sequence.begin(), c.sequence.begin() + step);
      try {
        OvAutoLock refused(Base() + wanted);
        ADD_FAILURE() << "lock was taken";
      } catch (const DeadlockException& e) {
        EXPECT_STREQ(e.Why(), Expected(::gettid(), wanted, held).c_str());
      }
      // Nothing changed: the same lock is refused again the same way.
      EXPECT_THROW(OvAutoLock again(Base() + wanted), DeadlockException);
      break;
    }
    // Release in reverse order; afterwards any order starts afresh.
    while (!locks.empty()) locks.pop_back();
    EXPECT_NO_THROW({
      OvAutoLock high(Base() + C);
    });
    EXPECT_NO_THROW({ OvAutoLock low(Base() + A); });
  }
}

TEST(ResourceLockOrder, IndexOutsideTheTableIsRefused) {
  Base();
  EXPECT_THROW(OvAutoLock bad(OvAutoLock::GetResourceCount()), InvalidArgument);
  EXPECT_THROW(OvAutoLock bad(0xFFFFFFFFu), InvalidArgument);
  // The thread holds nothing afterwards.
  EXPECT_NO_THROW({
    OvAutoLock high(Base() + C);
    OvAutoLock again(Base() + C);
  });
}

TEST(ResourceLockThreads, OrderViolationAcrossTwoThreadsIsRefusedNotDeadlocked) {
  Base();
  std::atomic<int> stage{0};
  std::atomic<pid_t> firstThread{0};
  std::atomic<bool> firstGotBeta{false};
  std::string refusal;
  long secondThread = 0;

  std::thread first([&] {
    firstThread = ::gettid();
    OvAutoLock alpha(Base() + A);
    stage = 1;
    while (stage < 2) std::this_thread::yield();
    OvAutoLock beta(Base() + B);  // waits until the second thread lets go of Beta
    firstGotBeta = true;
  });
  std::thread second([&] {
    while (stage < 1) std::this_thread::yield();
    secondThread = ::gettid();
    OvAutoLock beta(Base() + B);
    stage = 2;
    // Once the first thread waits for Beta, waiting for Alpha here would
    // never end.
    threadwait::UntilBlocked(firstThread.load());
    try {
      OvAutoLock alpha(Base() + A);
    } catch (const DeadlockException& e) {
      refusal = e.Why().GetString();
    }
    EXPECT_FALSE(firstGotBeta.load());
  });
  second.join();
  first.join();
  EXPECT_TRUE(firstGotBeta.load());
  EXPECT_EQ(refusal, Expected(secondThread, A, {B}));
}

TEST(ResourceLockThreads, HeldResourceMakesOthersWaitUntilEveryLockEnds) {
  Base();
  std::atomic<bool> acquired{false};
  std::atomic<pid_t> otherThread{0};
  auto outer = std::make_unique<OvAutoLock>(Base() + B);
  auto inner = std::make_unique<OvAutoLock>(Base() + B);
  std::thread other([&] {
    otherThread = ::gettid();
    OvAutoLock beta(Base() + B);
    acquired = true;
  });
  while (otherThread.load() == 0) std::this_thread::yield();
  // The other thread waits for Beta, or has wrongly taken it.
  threadwait::UntilBlocked(otherThread.load(), [&] { return acquired.load(); });
  EXPECT_FALSE(acquired.load());
  inner.reset();
  // Releasing one of two locks must not wake it: it sleeps on, or takes
  // Beta if that was wrongly let go.
  threadwait::UntilBlocked(otherThread.load(), [&] { return acquired.load(); });
  EXPECT_FALSE(acquired.load());  // still held once
  outer.reset();
  other.join();
  EXPECT_TRUE(acquired.load());
}

TEST(ResourceLockLog, RefusalIsLoggedAsCritical) {
  isolated::Run([] {
    isolated::TempDir dir;
    std::string path = dir.File("locks.log");
    ASSERT_TRUE(Log::CreateInstance(path.c_str()));
    Base();
    OvAutoLock gamma(Base() + C);
    EXPECT_THROW(OvAutoLock alpha(Base() + A), DeadlockException);
    std::string text = isolated::ReadAll(path);
    EXPECT_NE(text.find("] [Critical] [Resource::Lock()]\n" + Expected(::gettid(), A, {C}) +
                        "\n------------------------------\n"),
              std::string::npos)
        << text;
  });
}

TEST(ResourceLockException, CopiesKeepMessageAndType) {
  DeadlockException original("held: Alpha");
  std::unique_ptr<Exception> clone(original.Clone());
  EXPECT_NE(dynamic_cast<DeadlockException*>(clone.get()), nullptr);
  EXPECT_STREQ(clone->Why(), "held: Alpha");
  DeadlockException assigned("other");
  assigned = original;
  EXPECT_STREQ(assigned.Why(), "held: Alpha");
}
