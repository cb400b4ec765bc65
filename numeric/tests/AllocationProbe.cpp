// The replaced global operator new of the numeric test executable: plain
// malloc, plus a count of the callers that are not the watched thread while
// an AllocationProbe lives.
#include "numeric/tests/AllocationProbe.h"

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <type_traits>

namespace {

// Constant-initialised: operator new may run before any dynamic initialiser.
static_assert(std::is_integral_v<pthread_t>, "thread handles are compared as numbers");
constinit std::atomic<bool> gWatching{false};
constinit std::atomic<pthread_t> gWatched{0};
constinit std::atomic<int> gByOthers{0};

}  // namespace

AllocationProbe::AllocationProbe() {
  gByOthers.store(0);
  gWatched.store(::pthread_self());
  gWatching.store(true);
}

AllocationProbe::~AllocationProbe() { gWatching.store(false); }

int AllocationProbe::ByOtherThreads() const { return gByOthers.load(); }

void* operator new(std::size_t size) {
  if (gWatching.load(std::memory_order_relaxed) && ::pthread_self() != gWatched.load())
    gByOthers.fetch_add(1);
  if (size == 0) size = 1;
  for (;;) {
    if (void* p = std::malloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

// The non-throwing form (std::inplace_merge's temporary buffer takes it) is
// replaced too, so that every block the replaced delete frees came from
// malloc: a sanitizer's own form would otherwise be paired with free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (...) {
    return nullptr;
  }
}

// Not inlined: where the compiler sees the matching free inside a caller that
// used operator new (a unity build puts them in one unit), it warns of a
// mismatched deallocation.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }

[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
