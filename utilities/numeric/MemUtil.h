#pragma once
// Diagnostics of the run-time library's heap.
#include "platform/classlib/CString.h"

class MemUtil {
public:
  // Bytes in use on the heap. count receives the number of blocks in use
  // where the allocator can tell it, else -1.
  static int GetUsedHeap(int& count);
  // "OK - end of heap" for a sound heap, "OK - empty heap" when nothing is
  // allocated; the "ERROR - ..." texts for a damaged one.
  static CString CheckHeap();
};
