/*
 * Checks how the kernel's per-processor tick accounts become a count of processors that other
 * processes keep busy. Planted text goes through ReadProcessorTimes, which sums the listed
 * processors into one ProcessorTimes; ProcessorsBusyWithOthers then takes two such sums and a nice
 * value and works on their differences. ReadOwnTimes is checked apart, while the samples get their
 * own ticks by hand. Planted figures keep the results independent of the machine; the tests of the
 * nice value and the affinity list ask the running system instead.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/ProcessorLoad.h"

using NCMultiThreading::ProcessorTimes;
using NCMultiThreading::ProcessorsBusyWithOthers;
using NCMultiThreading::ReadOwnTimes;
using NCMultiThreading::ReadProcessorTimes;

namespace {

const char* kStat =
    "cpu  900 0 300 5000 10 0 5 0 0 0\n"
    "cpu0 100 0 50 1000 2 0 1 0 0 0\n"
    "cpu1 200 10 60 900 3 0 2 1 0 0\n"
    "cpu2 300 0 70 800 4 5 1 0 7 0\n"
    "cpu10 400 0 80 700 1 0 1 0 0 0\n"
    "intr 123456\n"
    "procs_running 9\n";

ProcessorTimes Times(long long total, long long idle, long long own, int processors) {
  ProcessorTimes t;
  t.total = total;
  t.idle = idle;
  t.own = own;
  t.processors = processors;
  return t;
}

}  // namespace

TEST(ProcessorLoad, ReadsOnlyTheListedProcessors) {
  std::istringstream in(kStat);
  ProcessorTimes t;
  ASSERT_TRUE(ReadProcessorTimes(in, {1, 10}, t));
  EXPECT_EQ(t.processors, 2);
  // cpu1: 200+10+60+900+3+0+2+1, cpu10: 400+80+700+1+1; guest time not counted twice
  EXPECT_EQ(t.total, 1176 + 1182);
  // Idle is the fourth figure plus the fifth, the wait for input and output: 900 + 3 for cpu1, 700
  // + 1 for cpu10.
  EXPECT_EQ(t.idle, 903 + 701);
  EXPECT_EQ(t.niced, 10);
  // "cpu1" is not taken for "cpu10", nor the summary line for any processor.
  std::istringstream again(kStat);
  ASSERT_TRUE(ReadProcessorTimes(again, {2}, t));
  EXPECT_EQ(t.total, 300 + 70 + 800 + 4 + 5 + 1);
}

TEST(ProcessorLoad, AProcessorMissingFromTheAccountsFailsTheSample) {
  // One absent processor spoils the whole sample, even when another of the list is present, as
  // cpu0 is in {0, 5}. An empty list fails too.
  const std::vector<std::vector<int>> lists = {{3}, {0, 5}, {}};
  for (const auto& list : lists) {
    std::istringstream in(kStat);
    ProcessorTimes t;
    EXPECT_FALSE(ReadProcessorTimes(in, list, t)) << list.size();
  }
  std::istringstream cut("cpu0 100 0\n");
  ProcessorTimes t;
  EXPECT_FALSE(ReadProcessorTimes(cut, {0}, t));
}

TEST(ProcessorLoad, OwnTimesCountFromTheCommandsLastParenthesis) {
  long long ticks = -1;
  // After the last ')' the state and ten numbers are skipped, then user and system ticks are
  // added: 120 + 30 = 150. Counting from the first ')' would shift the fields by one and give 10 +
  // 120 = 130.
  ASSERT_TRUE(ReadOwnTimes("4242 (odd (name) x) R 1 2 3 4 5 6 7 8 9 10 120 30 0 0 20 0 4", ticks));
  EXPECT_EQ(ticks, 150);
  EXPECT_FALSE(ReadOwnTimes("4242 no parenthesis R 1 2", ticks));
  EXPECT_FALSE(ReadOwnTimes("4242 (short) R 1 2 3", ticks));
}

TEST(ProcessorLoad, OthersAreWhatIsNeitherIdleNorThisProcess) {
  struct Case {
    const char* what;
    ProcessorTimes before, after;
    int expected;
  };
  // Three processors, 100 ticks each between the samples unless said.
  const Case cases[] = {
      {"all idle", Times(0, 0, 0, 3), Times(300, 300, 0, 3), 0},
      {"this process alone keeps all busy", Times(0, 0, 0, 3), Times(300, 0, 300, 3), 0},
      {"one processor busy with others", Times(0, 0, 0, 3), Times(300, 200, 0, 3), 1},
      {"others on one, this process on two", Times(0, 0, 50, 3), Times(300, 0, 250, 3), 1},
      {"others on less than half of one", Times(0, 0, 0, 3), Times(300, 260, 0, 3), 0},
      {"others on more than half of one", Times(0, 0, 0, 3), Times(300, 240, 0, 3), 1},
      {"all busy with others", Times(1000, 500, 7, 3), Times(1300, 500, 7, 3), 3},
      {"own time beyond the window (rounding of the accounts)", Times(0, 0, 0, 3), Times(300, 100, 250, 3), 0},
  };
  // The ticks left after idle and own time are divided by one processor's window and rounded: 300
  // - 260 = 40 of 100 gives 0, 300 - 240 = 60 gives 1. A negative rest, 300 - 100 - 250 = -50,
  // must give 0, because -1 means no answer.
  for (const Case& c : cases) EXPECT_EQ(ProcessorsBusyWithOthers(c.before, c.after, 0), c.expected) << c.what;
}

// Two planted samples of three processors, 100 ticks each apart: on cpu0
// and cpu1 the others' time is niced, on cpu2 it is at nice 0 (user).
TEST(ProcessorLoad, NicedWorkCompetesOnlyWithANicedProcess) {
  const char* before =
      "cpu  0 0 0 0 0 0 0 0 0 0\n"
      "cpu0 1000 5000 100 20000 10 0 0 0 0 0\n"
      "cpu1 1000 5000 100 20000 10 0 0 0 0 0\n"
      "cpu2 1000 5000 100 20000 10 0 0 0 0 0\n";
  const char* niced =
      "cpu0 1000 5098 102 20000 10 0 0 0 0 0\n"
      "cpu1 1000 5099 100 20001 10 0 0 0 0 0\n"
      "cpu2 1099 5000 101 20000 10 0 0 0 0 0\n";
  std::istringstream a(before), b(niced);
  ProcessorTimes first, second;
  ASSERT_TRUE(ReadProcessorTimes(a, {0, 1, 2}, first));
  ASSERT_TRUE(ReadProcessorTimes(b, {0, 1, 2}, second));
  EXPECT_EQ(second.niced - first.niced, 197);
  struct Case {
    const char* what;
    int nice;
    int expected;
  };
  // The window holds 300 ticks, 1 idle and 197 niced. At nice 0 or below 300 - 1 - 197 = 102
  // compete, about one processor; above 0 all 299 do, about three.
  const Case cases[] = {
      {"at nice 0 the niced loops give way: only cpu2's work competes", 0, 1},
      {"raised priority counts what nice 0 does", -5, 1},
      {"a niced process counts niced work, the accounts not telling its nice from lower", 5, 3},
      {"at nice 19 every niced loop is its equal", 19, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(ProcessorsBusyWithOthers(first, second, c.nice), c.expected) << c.what;
  // The process's own time, niced or not, is never the others'.
  ProcessorTimes ownBefore = first, ownAfter = second;
  ownAfter.own = ownBefore.own + 197;
  EXPECT_EQ(ProcessorsBusyWithOthers(ownBefore, ownAfter, 19), 1);
  ownAfter.own = ownBefore.own + 99;
  EXPECT_EQ(ProcessorsBusyWithOthers(ownBefore, ownAfter, 0), 0);
}

TEST(ProcessorLoad, TheOwnNiceValueIsThisProcesses) {
  // getpriority can return -1 as a real nice value, so only errno, cleared beforehand, tells a
  // failure.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  EXPECT_EQ(NCMultiThreading::OwnNiceValue(), errno == 0 ? nice : 0);
}

TEST(ProcessorLoad, ShortOrMismatchedWindowsTellNothing) {
  // In turn: a window of only 5 ticks, differing processor counts, no processors, and a total that
  // runs backwards.
  EXPECT_EQ(ProcessorsBusyWithOthers(Times(0, 0, 0, 3), Times(5, 5, 0, 3), 0), -1);
  EXPECT_EQ(ProcessorsBusyWithOthers(Times(0, 0, 0, 2), Times(300, 0, 0, 3), 0), -1);
  EXPECT_EQ(ProcessorsBusyWithOthers(Times(0, 0, 0, 0), Times(300, 0, 0, 0), 0), -1);
  EXPECT_EQ(ProcessorsBusyWithOthers(Times(300, 0, 0, 3), Times(0, 0, 0, 3), 0), -1);
}

TEST(ProcessorLoad, TheAffinityListIsThisProcesses) {
  const std::vector<int> mine = NCMultiThreading::AffinityProcessorList();
  ASSERT_FALSE(mine.empty());
  // Strictly ascending order also rules out duplicates.
  for (std::size_t i = 1; i < mine.size(); ++i) EXPECT_LT(mine[i - 1], mine[i]);
  std::ifstream stat("/proc/stat");
  ProcessorTimes t;
  if (stat) {
    EXPECT_TRUE(ReadProcessorTimes(stat, mine, t));
    EXPECT_EQ(t.processors, static_cast<int>(mine.size()));
  }
}
