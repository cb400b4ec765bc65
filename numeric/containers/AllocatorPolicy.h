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

// One heap for every thread of the process, for a program whose tables are
// made by the thread team's helpers and freed by the calling thread (and
// the other way round): a thread with an arena of its own keeps what it
// freed for itself, so a table made after another had gone took new memory
// instead of the old one's (about 120 MB more at the peak of a million-row
// table's fit and report). It is the program's choice, made at its start,
// not the library's: the engine's parallel passes allocate within their
// tasks and then wait for the one heap's lock (its benchmark of PCA with
// cross-validation on 100,000 x 200 took 1.4 to 1.6 times as long on three
// threads), which the program's road, dominated by its tables, did not
// show. Does nothing and returns false when the environment sets the
// number of arenas, or the C library has no such setting.
bool ShareOneHeapAmongThreads();

}  // namespace NCMemoryPolicy
