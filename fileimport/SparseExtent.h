#pragma once
// The bound on what a file's claimed extent may cost. A reader sizes its
// table from what the file claims (an xlsx sheet whose one cell is its
// last, a dimension record), which may be far larger than the cells the
// file holds. A rectangle of up to kEagerCells cells is always taken; a
// larger one is a table only when no more than kMostCellsPerHeldCell of
// its cells come per cell that holds something. Every road that lays out
// or walks a read table's rectangle asks the same bound.
#include <string>

struct SparseExtent {
  static constexpr long long kEagerCells = 1LL << 22;
  static constexpr long long kMostCellsPerHeldCell = 8;

  // Whether a rectangle of spanned cells, present of them holding
  // something, is far emptier than any table.
  static bool IsTooSparse(long long spanned, long long present) {
    return spanned > kEagerCells && spanned > kMostCellsPerHeldCell * present;
  }

  // Why such a table is refused, with the extent the file claims.
  static std::string Refusal(int claimedColumns, int claimedRows, long long present);
};
