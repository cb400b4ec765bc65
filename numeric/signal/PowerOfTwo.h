#pragma once
// Powers of two, for the transforms that work on lengths of 2^k.

inline bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Smallest power of two at or above n (1 for n below 2).
inline int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}
