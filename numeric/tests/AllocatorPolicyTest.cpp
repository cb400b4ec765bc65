// The allocator policy steps aside when the user has set the allocator's
// thresholds in the environment, and applies otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "numeric/containers/AllocatorPolicy.h"

TEST(AllocatorPolicyTest, TheEnvironmentWinsOverThePolicy) {
#if defined(__GLIBC__)
  EXPECT_TRUE(NCMemoryPolicy::KeepFreedMemoryInProcess());
  for (const char* name : {"MALLOC_TRIM_THRESHOLD_", "MALLOC_MMAP_THRESHOLD_", "GLIBC_TUNABLES"}) {
    SCOPED_TRACE(name);
    const char* before = std::getenv(name);
    ASSERT_EQ(before, nullptr) << "the test runs with the allocator's environment unset";
    ASSERT_EQ(setenv(name, "131072", 1), 0);
    EXPECT_FALSE(NCMemoryPolicy::KeepFreedMemoryInProcess());
    unsetenv(name);
  }
#else
  EXPECT_FALSE(NCMemoryPolicy::KeepFreedMemoryInProcess());
#endif
}

TEST(AllocatorPolicyTest, TheEnvironmentWinsOverTheSharedHeap) {
#if defined(__GLIBC__)
  EXPECT_TRUE(NCMemoryPolicy::ShareOneHeapAmongThreads());
  for (const char* name : {"MALLOC_ARENA_MAX", "GLIBC_TUNABLES"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(std::getenv(name), nullptr) << "the test runs with the allocator's environment unset";
    ASSERT_EQ(setenv(name, "4", 1), 0);
    EXPECT_FALSE(NCMemoryPolicy::ShareOneHeapAmongThreads());
    unsetenv(name);
  }
#else
  EXPECT_FALSE(NCMemoryPolicy::ShareOneHeapAmongThreads());
#endif
}
