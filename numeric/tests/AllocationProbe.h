#pragma once
// Counts the allocations that threads other than the watching one make while
// a probe lives. Work a computation hands to other threads shows up there,
// whatever runs those threads: a computation that stays on its own thread
// leaves the count at 0. The test executable replaces the global operator
// new for this (AllocationProbe.cpp); without a probe nothing is counted.
// One probe at a time.

class AllocationProbe {
public:
  // Watches the calling thread.
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // Allocations by other threads since the probe was made.
  int ByOtherThreads() const;
};
