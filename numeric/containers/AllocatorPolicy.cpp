/*
 * Tunes glibc's malloc through mallopt; a listed environment variable that is set, even to an
 * empty string, leaves the settings alone.
 */
#include "numeric/containers/AllocatorPolicy.h"

#include <cstdlib>
#include <initializer_list>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace NCMemoryPolicy {

bool KeepFreedMemoryInProcess() {
#if defined(__GLIBC__)
  for (const char* name : {"MALLOC_TRIM_THRESHOLD_", "MALLOC_TOP_PAD_", "MALLOC_MMAP_THRESHOLD_", "GLIBC_TUNABLES"})
    if (std::getenv(name) != nullptr) return false;
  bool applied = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) == 1;
  // The call stands before "&& applied" so that it runs even when an earlier setting was refused;
  // one refusal still makes the result false.
  applied = mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024) == 1 && applied;
  applied = mallopt(M_TOP_PAD, 64 * 1024 * 1024) == 1 && applied;
  return applied;
#else
  return false;
#endif
}

bool ShareOneHeapAmongThreads() {
#if defined(__GLIBC__)
  for (const char* name : {"MALLOC_ARENA_MAX", "GLIBC_TUNABLES"})
    if (std::getenv(name) != nullptr) return false;
  return mallopt(M_ARENA_MAX, 1) == 1;
#else
  return false;
#endif
}

}  // namespace NCMemoryPolicy
