#pragma once
// The one growth rule of every growable container of the numeric layer:
// storage never shrinks, doubles while small and then grows in fixed steps,
// so that appending one element at a time stays cheap without wasting much.
#include <algorithm>
#include <climits>
#include <cstdint>

inline int GetNewCapacity(int capacity, int required) {
  if (required <= capacity) return capacity;
  if (capacity == 0) return std::max(required, 4);
  const int64_t grown = capacity < 3000 ? int64_t{2} * capacity : int64_t{capacity} + 3000;
  // Saturate rather than wrap: a wrapped capacity would allocate too little.
  return static_cast<int>(std::min<int64_t>(std::max<int64_t>(grown, required), INT_MAX));
}
