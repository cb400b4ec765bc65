// The allocator policies step aside when the user has set the allocator's
// settings they change in the environment, and apply otherwise.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "numeric/containers/AllocatorPolicy.h"

namespace {

struct PolicyCase {
  const char* name;
  bool (*apply)();
  std::vector<const char*> overriding;  // environment variables that win
};

}  // namespace

TEST(AllocatorPolicyTest, TheEnvironmentWinsOverThePolicy) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the allocator is AddressSanitizer's, whose settings are not glibc's";
#endif
  const PolicyCase cases[] = {
      {"freed memory kept", &NCMemoryPolicy::KeepFreedMemoryInProcess,
       {"MALLOC_TRIM_THRESHOLD_", "MALLOC_MMAP_THRESHOLD_", "GLIBC_TUNABLES"}},
      {"one heap", &NCMemoryPolicy::ShareOneHeapAmongThreads, {"MALLOC_ARENA_MAX", "GLIBC_TUNABLES"}},
  };
  for (const PolicyCase& c : cases) {
    SCOPED_TRACE(c.name);
#if defined(__GLIBC__)
    EXPECT_TRUE(c.apply());
    for (const char* name : c.overriding) {
      SCOPED_TRACE(name);
      ASSERT_EQ(std::getenv(name), nullptr) << "the test runs with the allocator's environment unset";
      ASSERT_EQ(setenv(name, "131072", 1), 0);
      EXPECT_FALSE(c.apply());
      unsetenv(name);
    }
#else
    EXPECT_FALSE(c.apply());
#endif
  }
}
