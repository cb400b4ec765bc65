#include <gtest/gtest.h>

#include <omp.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/projection/PLSCrossValidation.h"
#include "numeric/tests/AllocationProbe.h"
#include "numeric/tests/FreshCopy.h"

using NCMultiThreading::ThreadingControl;

namespace {
// Restores the load-time state whatever a test did.
struct ThreadingTest : ::testing::Test {
  void TearDown() override { ThreadingControl::Reset(); }
};

// A table whose rows fill several blocks of the cross-validation's
// parallel prediction, so that every thread of a team gets some.
NCDataMatrix<float> LargeTable() {
  NCDataMatrix<float> x(2048, 5, 0.0f);
  for (int i = 1; i <= x.SizeRows(); ++i)
    for (int j = 1; j <= x.SizeColumns(); ++j) x(i, j, static_cast<float>((i * 7 + j * 13) % 17) - 8.0f + 0.1f * j);
  return x;
}

// What a computation started on a new thread sees of the threading
// switch: the team a parallel region of it gets, and how many allocations
// other threads made while it fitted and cross-validated a PCA component
// (the prediction step of the cross-validation allocates on every thread
// that takes a share, so the count is 0 whenever the computation kept to
// its thread). Helpers take shares as they wake, so with threading on a
// loaded machine may leave them none: only the team is certain then.
struct ComputationOnANewThread {
  int team = 0;
  int allocationsByOthers = -1;
};

ComputationOnANewThread RunComputationOnANewThread(const NCDataMatrix<float>& x) {
  ComputationOnANewThread seen;
  std::thread([&] {
    // The team a region asks for, however busy the machine is.
    omp_set_dynamic(0);
#pragma omp parallel num_threads(ThreadingControl::TeamSize())
    {
#pragma omp single
      seen.team = omp_get_num_threads();
    }
    NCDataVector<float> reference(x.SizeColumns(), 0.0f);
    for (int j = 1; j <= x.SizeColumns(); ++j) reference(j, static_cast<float>(x.GetColumnSS(j, 0.0)));
    AllocationProbe probe;
    NCPCA pca(&x, 500);
    pca.NextComponent(nullptr, nullptr, 0, nullptr);
    PCACrossValidation cv(&pca, 7, nullptr, nullptr);
    cv.NextComponent(reference, nullptr);
    seen.allocationsByOthers = probe.ByOtherThreads();
  }).join();
  return seen;
}

void SwitchOnAnotherThread(bool on) {
  std::thread([on] { ThreadingControl::SetThreadingIsOn(on); }).join();
}
}  // namespace

TEST_F(ThreadingTest, LoadTimeStateFollowsTheMachine) {
  const int procs = ThreadingControl::AvailableProcessors();
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), procs);
  EXPECT_EQ(ThreadingControl::IsThreadingOn(), procs > 1);
  EXPECT_EQ(omp_get_max_threads(), procs);
  EXPECT_TRUE(omp_get_dynamic());
}

TEST_F(ThreadingTest, SwitchingChangesTheTeamSizeOnly) {
  const int procs = ThreadingControl::AvailableProcessors();
  ThreadingControl::SetThreadingIsOn(false);
  EXPECT_FALSE(ThreadingControl::IsThreadingOn());
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), procs);
  EXPECT_EQ(omp_get_max_threads(), 1);
  EXPECT_EQ(ThreadingControl::TeamSize(), 1);
  int team = 0;
#pragma omp parallel
  {
#pragma omp single
    team = omp_get_num_threads();
  }
  EXPECT_EQ(team, 1);

  ThreadingControl::SetNumberOfProcessors(2);
  EXPECT_EQ(omp_get_max_threads(), 1);  // not until the switch is set again
  EXPECT_EQ(ThreadingControl::TeamSize(), 1);
  ThreadingControl::SetThreadingIsOn(true);
  EXPECT_EQ(omp_get_max_threads(), 2);
  EXPECT_EQ(ThreadingControl::TeamSize(), 2);
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), 2);

  ThreadingControl::Reset();
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), procs);
  EXPECT_EQ(omp_get_max_threads(), procs);
  EXPECT_EQ(ThreadingControl::TeamSize(), procs);
}

TEST_F(ThreadingTest, NonsenseProcessorCountGivesOneThread) {
  ThreadingControl::SetNumberOfProcessors(0);
  ThreadingControl::SetThreadingIsOn(true);
  EXPECT_EQ(omp_get_max_threads(), 1);
  EXPECT_EQ(ThreadingControl::TeamSize(), 1);
}

TEST_F(ThreadingTest, TheSwitchHoldsForComputationsOnEveryThread) {
  const NCDataMatrix<float> x = LargeTable();
  // Four threads whatever the machine has, so that a team shows.
  ThreadingControl::SetNumberOfProcessors(4);
  SwitchOnAnotherThread(true);
  EXPECT_EQ(RunComputationOnANewThread(x).team, 4) << "threading on: the work is shared";

  SwitchOnAnotherThread(false);
  EXPECT_FALSE(ThreadingControl::IsThreadingOn());
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), 4);
  const ComputationOnANewThread off = RunComputationOnANewThread(x);
  EXPECT_EQ(off.team, 1) << "threading off: one thread does it all";
  EXPECT_EQ(off.allocationsByOthers, 0) << "threading off: no helper takes a share";

  SwitchOnAnotherThread(true);
  EXPECT_EQ(RunComputationOnANewThread(x).team, 4) << "and on again";
}

namespace {

// A cgroup file system laid out in a folder of its own.
struct FakeCgroups {
  std::filesystem::path root;
  FakeCgroups() {
    root = std::filesystem::temp_directory_path() /
           ("oz-cgroups-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
  }
  ~FakeCgroups() { std::filesystem::remove_all(root); }
  void Write(const std::string& file, const std::string& text) const {
    const std::filesystem::path path = root / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text << "\n";
  }
};

}  // namespace

// The processors a CPU quota allows: rounded up to whole processors, the
// smallest along the group and the groups above it, v2 and v1 layouts.
TEST(ThreadingQuota, CgroupQuotasCountWholeProcessors) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* procCgroup;
    int expected;
  };
  const std::vector<Case> cases = {
      {"v2 without a quota", {{"cpu.max", "max 100000"}, {"app/cpu.max", "max 100000"}}, "0::/app\n", 0},
      {"v2 quota of two and a half", {{"app/cpu.max", "250000 100000"}}, "0::/app\n", 3},
      {"v2 quota of a parent", {{"a/cpu.max", "200000 100000"}, {"a/b/cpu.max", "max 100000"}}, "0::/a/b\n", 2},
      {"v2 smallest along the path", {{"a/cpu.max", "100000 100000"}, {"a/b/cpu.max", "400000 100000"}},
       "0::/a/b\n", 1},
      {"v2 below one processor", {{"cpu.max", "20000 100000"}}, "0::/\n", 1},
      {"v1 cpu,cpuacct", {{"cpu,cpuacct/job/cpu.cfs_quota_us", "300000"}, {"cpu,cpuacct/job/cpu.cfs_period_us", "100000"}},
       "4:memory:/job\n3:cpu,cpuacct:/job\n", 3},
      {"v1 without a quota", {{"cpu/cpu.cfs_quota_us", "-1"}, {"cpu/cpu.cfs_period_us", "100000"}}, "1:cpu:/\n", 0},
      {"v1 quota of another controller only", {{"memory/job/cpu.max", "100000 100000"}}, "4:memory:/job\n", 0},
      {"no files", {}, "0::/nowhere\n1:cpu:/nowhere\n", 0},
  };
  for (const Case& c : cases) {
    FakeCgroups fake;
    for (const auto& [file, text] : c.files) fake.Write(file, text);
    EXPECT_EQ(ThreadingControl::CgroupQuotaProcessors(c.procCgroup, fake.root.string()), c.expected) << c.name;
  }
}

TEST(ThreadingQuota, TheLoadTimeCountIsThisProcessesAffinity) {
  cpu_set_t set;
  CPU_ZERO(&set);
  ASSERT_EQ(sched_getaffinity(0, sizeof(set), &set), 0);
  EXPECT_LE(ThreadingControl::AvailableProcessors(), CPU_COUNT(&set));
  EXPECT_GE(ThreadingControl::AvailableProcessors(), 1);
}

namespace {

// The threads of this process now.
int ThreadsOfThisProcess() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

constexpr const char* kConfinedVariable = "OZ_THREADING_CONFINED_TO";

}  // namespace

// Run by ConfinedProcessesAskForNoMoreThreads in a child process whose
// affinity holds the number of processors in the environment variable:
// the load-time team is no larger, and a PLS fit with cross-validation (its
// passes are jobs of the task team, its small products too) leaves no more
// threads in the process than that, the calling thread included: no job
// took more helpers and no OpenMP team was started beside them.
TEST(ThreadingConfinedChild, FitsAskForNoMoreThanTheAffinityAllows) {
  const char* confined = std::getenv(kConfinedVariable);
  if (confined == nullptr) GTEST_SKIP() << "run by ThreadingQuota.ConfinedProcessesAskForNoMoreThreads";
  const int allowed = std::atoi(confined);
  EXPECT_LE(ThreadingControl::GetNumberOfProcessors(), allowed);
  EXPECT_LE(ThreadingControl::TeamSize(), allowed);
  EXPECT_EQ(ThreadingControl::IsThreadingOn(), ThreadingControl::GetNumberOfProcessors() > 1);
  // The load-time OpenMP team is the processor count: one thread on a
  // single processor.
  EXPECT_EQ(omp_get_max_threads(), ThreadingControl::GetNumberOfProcessors());
  int team = 0;
#pragma omp parallel num_threads(ThreadingControl::TeamSize())
  {
#pragma omp single
    team = omp_get_num_threads();
  }
  EXPECT_LE(team, allowed);
  // Asked for more than the process may use: the jobs still keep to it.
  ThreadingControl::SetNumberOfProcessors(allowed + 8);
  ThreadingControl::SetThreadingIsOn(true);
  NCDataMatrix<float> x(6000, 120, 0.0f), y(6000, 1, 0.0f);
  for (int i = 1; i <= x.SizeRows(); ++i) {
    double sum = 0.0;
    for (int j = 1; j <= x.SizeColumns(); ++j) {
      const float v = static_cast<float>((i * 31 + j * 17) % 23) - 11.0f + 0.01f * static_cast<float>(j);
      x(i, j, v);
      sum += v * (j % 3 == 0 ? 1.0 : -0.5);
    }
    y(i, 1, static_cast<float>(sum / 100.0));
  }
  NCPLS pls(&x, &y, 200);
  const NCDataVector<float> reference(1, 1.0f);
  float cum = 0.0f;
  NCDataVector<float> cumVar(1, 0.0f);
  for (int a = 1; a <= 3; ++a) {
    pls.NextComponent(nullptr, nullptr, true, true);
    PLSCrossValidation cv(&pls, cum, cumVar, 7, nullptr);
    const NCDataVector<float> w = (*pls.GetWprim())[a];
    cv.NextComponent(&w, 200, reference, nullptr, true);
    cum = cv.GetQ2TotCum();
    cumVar = cv.GetQ2YVarCum();
    pls.CalculateResiduals();
    const NCDataMatrix<float> wStar = pls.GetWprim()->MatrixMultiply(*pls.GetPprim(), false, true);
    EXPECT_EQ(wStar.SizeRows(), a);
  }
  EXPECT_LE(ThreadsOfThisProcess(), allowed);
}

// A process confined (as by taskset -c 0-2) to at most three processors,
// and one confined to a single processor, which starts with threading off
// and one-thread teams. The child sets its own affinity and runs the test
// above in a fresh copy of this program, so that its load-time set-up sees
// the confined mask and no thread of this process is inherited.
TEST(ThreadingQuota, ConfinedProcessesAskForNoMoreThreads) {
  cpu_set_t mine;
  CPU_ZERO(&mine);
  ASSERT_EQ(sched_getaffinity(0, sizeof(mine), &mine), 0);
  for (const int most : {3, 1}) {
    SCOPED_TRACE(most);
    cpu_set_t confined;
    CPU_ZERO(&confined);
    int allowed = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && allowed < most; ++cpu)
      if (CPU_ISSET(cpu, &mine)) {
        CPU_SET(cpu, &confined);
        ++allowed;
      }
    ASSERT_GE(allowed, 1);
    const int status =
        freshcopy::RunTests("ThreadingConfinedChild.*", kConfinedVariable, std::to_string(allowed),
                            [&confined] { return sched_setaffinity(0, sizeof(confined), &confined) == 0; });
    ASSERT_NE(status, -1);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the confined child failed (90: affinity, 91: exec)";
  }
}
