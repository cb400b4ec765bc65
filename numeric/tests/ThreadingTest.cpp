#include <gtest/gtest.h>

#include <omp.h>

#include "numeric/containers/ThreadingControl.h"

using NCMultiThreading::ThreadingControl;

namespace {
// Restores the load-time state whatever a test did.
struct ThreadingTest : ::testing::Test {
  void TearDown() override { ThreadingControl::Reset(); }
};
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
  int team = 0;
#pragma omp parallel
  {
#pragma omp single
    team = omp_get_num_threads();
  }
  EXPECT_EQ(team, 1);

  ThreadingControl::SetNumberOfProcessors(2);
  EXPECT_EQ(omp_get_max_threads(), 1);  // not until the switch is set again
  ThreadingControl::SetThreadingIsOn(true);
  EXPECT_EQ(omp_get_max_threads(), 2);
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), 2);

  ThreadingControl::Reset();
  EXPECT_EQ(ThreadingControl::GetNumberOfProcessors(), procs);
  EXPECT_EQ(omp_get_max_threads(), procs);
}

TEST_F(ThreadingTest, NonsenseProcessorCountGivesOneThread) {
  ThreadingControl::SetNumberOfProcessors(0);
  ThreadingControl::SetThreadingIsOn(true);
  EXPECT_EQ(omp_get_max_threads(), 1);
}
