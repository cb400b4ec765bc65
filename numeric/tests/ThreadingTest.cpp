#include <gtest/gtest.h>

#include <omp.h>

#include <thread>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPCA.h"
#include "numeric/projection/PCACrossValidation.h"
#include "numeric/tests/AllocationProbe.h"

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
  const int procs = omp_get_num_procs();
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), procs);
  EXPECT_EQ(ThreadingControl::IsThreadingOn(), procs > 1);
  EXPECT_EQ(omp_get_max_threads(), procs);
  EXPECT_TRUE(omp_get_dynamic());
}

TEST_F(ThreadingTest, SwitchingChangesTheTeamSizeOnly) {
  const int procs = omp_get_num_procs();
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
