#pragma once
// How many rounds a long randomised or process-killing test runs. The ordinary
// run takes a few, enough to catch a regression; with OZ_TEST_ROUNDS=full the
// test runs its full count. CTest runs the full counts as tests of their own
// under the label "full_rounds" (oz_add_full_rounds in cmake/OzTargets.cmake),
// so `ctest -LE full_rounds` is the quick run.
#include <cstdlib>
#include <cstring>

inline int TestRounds(int quick, int full) {
  const char* setting = std::getenv("OZ_TEST_ROUNDS");
  return setting != nullptr && std::strcmp(setting, "full") == 0 ? full : quick;
}
