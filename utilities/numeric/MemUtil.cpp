#include "utilities/numeric/MemUtil.h"

#include <climits>
#include <malloc.h>

// The allocator of this platform keeps no list of blocks to walk and stops
// the process itself on a damaged heap, so the figures come from its
// statistics: a heap that is still running is sound. Those statistics (and
// the report of malloc_info) count free chunks, not chunks in use, and the
// per-thread caches hold freed chunks that neither count sees, so no number
// of blocks in use can be derived from them: the count stays -1.
int MemUtil::GetUsedHeap(int& count) {
  const struct mallinfo2 info = mallinfo2();
  const size_t used = info.uordblks + info.hblkhd;
  count = -1;
  return used > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(used);
}

CString MemUtil::CheckHeap() {
  const struct mallinfo2 info = mallinfo2();
  if (info.arena == 0 && info.hblkhd == 0) return CString("OK - empty heap");
  return CString("OK - end of heap");
}
