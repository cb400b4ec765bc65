#pragma once
// Memory for the big buffers: the columns of a table, the blocks that hold
// many rows' values, the readers' cell stores. A table of a million rows is
// hundreds of megabytes, and with the system's ordinary 4 kB pages each of
// its pages is faulted in one by one on first touch (a quarter of a million
// faults on the way from a 200 MB file to its project, about a third of the
// dataset's build). The system serves 2 MB pages where it is asked to, one
// fault for 512 small ones; these functions ask, for the big blocks and for
// the heap they are carved from.
//
// The blocks are ordinary malloc memory, given back with std::free: what
// the allocator keeps of freed memory (AllocatorPolicy.h) is reused as
// before. Elsewhere than on Linux, and wherever the system says no, they
// are a plain malloc.
#include <cstddef>

namespace NCLargeBlocks {

// The size of a large page, and the size from which a block is worth one.
constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// std::malloc(bytes) (nullptr when that fails, never throws), asking for
// large pages on what the heap has grown by since it was last asked and,
// from kLargePageBytes on, on the block's whole large pages. For blocks
// that are many at once, not for each small one (it asks the system where
// the heap ends). The block's bytes are not cleared.
void* Allocate(std::size_t bytes);

// Asks for large pages on the whole large pages inside [block, block +
// bytes): only pages not touched yet get them. Returns whether the system
// took the advice (false when the range holds no whole large page, the
// system has no such pages or refused).
bool AdviseLargePages(void* block, std::size_t bytes);

// Asks for large pages on the heap's part that has been added since the
// last call (on the first call: since the process's start-up asked for
// it, see StartAdvisingTheHeap). Returns whether the system took advice
// for any range.
bool AdviseHeapGrowth();

// Marks where the heap ends now: its later growth is what AdviseHeapGrowth
// advises. Called once at start-up, before the first large table.
void StartAdvisingTheHeap();

}  // namespace NCLargeBlocks
