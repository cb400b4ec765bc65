#include "fileimport/SparseExtent.h"

std::string SparseExtent::Refusal(int claimedColumns, int claimedRows, long long present) {
  return "The file claims a table of " + std::to_string(claimedColumns) + " columns and " +
         std::to_string(claimedRows) + " rows, but only " + std::to_string(present) +
         " of its cells hold anything; a table of that extent cannot be held in memory.";
}
