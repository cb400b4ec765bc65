#pragma once
// How the process's allocator treats freed memory. The fitters free and
// re-allocate tables of tens to hundreds of megabytes once per component;
// when the allocator hands such memory back to the system at once, every
// new table is faulted in page by page again, serially, and on wide tables
// that costs more than the arithmetic (and keeps the parallel passes
// waiting). Keeping freed memory in the process avoids it.
namespace NCMemoryPolicy {

// Keeps freed memory in the process: no trimming of the heap below 1 GB
// of free space at its top, growth in steps of 64 MB, and blocks below
// 32 MB served from the heap rather than mapped one by one. Does nothing
// and returns false when the environment already sets the allocator's
// thresholds (the user's choice wins) or the C library has no such
// settings.
bool KeepFreedMemoryInProcess();

}  // namespace NCMemoryPolicy
