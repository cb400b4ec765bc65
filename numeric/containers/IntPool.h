#pragma once
// Process-wide pool of the use-count cells that the data vectors share with
// their copies. Cells come in blocks, so creating a vector allocates no
// counter of its own; cells are reused without limit and the blocks live
// until the library is unloaded. Each thread keeps a small stock of cells
// and takes or returns them in batches, so threads rarely meet at the lock.

class IntPool {
public:
  // A free cell; the caller sets its value. Safe from any thread.
  static int* GetInt();
  // Hands a cell back. Safe from any thread.
  static void ReleaseInt(int* cell);
  // Creates the empty pool now, so that it outlives every static object
  // created after it. Later calls do nothing.
  static void Prepare();

  // Cells per allocated block.
  static constexpr int BlockSize = 16384;

  IntPool& operator=(const IntPool&) { return *this; }
};
