#include "numeric/containers/LargeBlocks.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#if defined(__linux__) && defined(MADV_HUGEPAGE) && defined(SYS_brk)
#define NC_ADVISE_LARGE_PAGES 1
#endif

namespace NCLargeBlocks {

#if defined(NC_ADVISE_LARGE_PAGES)

namespace {

// The heap's advised range: from where it ended at start-up to where it
// ended when last advised (0 and 0 until start-up asks).
std::atomic<std::uintptr_t> g_heapFrom{0};
std::atomic<std::uintptr_t> g_heapAdvisedTo{0};

// Where the heap (the program break) ends now: asked of the system, which
// keeps it under its own lock, rather than read from the C library's copy
// that another thread's malloc may be moving.
std::uintptr_t HeapEnd() {
  const long end = ::syscall(SYS_brk, 0);
  return end > 0 ? static_cast<std::uintptr_t>(end) : 0;
}

std::uintptr_t SmallPage() {
  static const std::uintptr_t page = [] {
    const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::uintptr_t>(size) : std::uintptr_t{4096};
  }();
  return page;
}

bool Advise(std::uintptr_t begin, std::uintptr_t end) {
  if (end <= begin) return false;
  return ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE) == 0;
}

bool InsideAdvisedHeap(std::uintptr_t begin, std::uintptr_t end) {
  const std::uintptr_t from = g_heapFrom.load(std::memory_order_relaxed);
  return from != 0 && begin >= from && end <= g_heapAdvisedTo.load(std::memory_order_acquire);
}

}  // namespace

bool AdviseLargePages(void* block, std::size_t bytes) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
  if (block == nullptr || bytes > UINTPTR_MAX - address) return false;
  const std::uintptr_t begin = (address + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  const std::uintptr_t end = (address + bytes) / kLargePageBytes * kLargePageBytes;
  return Advise(begin, end);
}

void StartAdvisingTheHeap() {
  const std::uintptr_t end = HeapEnd();
  if (end == 0) return;
  std::uintptr_t none = 0;
  if (g_heapFrom.compare_exchange_strong(none, end)) g_heapAdvisedTo.store(end, std::memory_order_release);
}

bool AdviseHeapGrowth() {
  if (g_heapFrom.load(std::memory_order_relaxed) == 0) {
    StartAdvisingTheHeap();
    return false;
  }
  const std::uintptr_t end = HeapEnd();
  std::uintptr_t advised = g_heapAdvisedTo.load(std::memory_order_acquire);
  while (end != advised) {
    if (g_heapAdvisedTo.compare_exchange_weak(advised, end, std::memory_order_acq_rel)) {
      // A heap that shrank (its top given back) has nothing new; what it
      // grows back by is new memory, advised from its end now on.
      if (end < advised) return false;
      const std::uintptr_t page = SmallPage();
      return Advise(advised / page * page, end / page * page);
    }
  }
  return false;
}

void* Allocate(std::size_t bytes) {
  void* block = std::malloc(bytes);
  if (block == nullptr) return nullptr;
  // Any block may be the one the heap grew for: its new part is advised
  // before the rest of it is touched. A large block the C library mapped
  // on its own, or took from freed heap memory, is advised on its own
  // pages (those touched already keep their small pages).
  AdviseHeapGrowth();
  if (bytes < kLargePageBytes) return block;
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
  if (!InsideAdvisedHeap(address, address + bytes)) AdviseLargePages(block, bytes);
  return block;
}

#else

bool AdviseLargePages(void*, std::size_t) { return false; }

void StartAdvisingTheHeap() {}

bool AdviseHeapGrowth() { return false; }

void* Allocate(std::size_t bytes) { return std::malloc(bytes); }

#endif

}  // namespace NCLargeBlocks
