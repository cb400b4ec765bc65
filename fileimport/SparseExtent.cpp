#include "fileimport/SparseExtent.h"

std::string SparseExtent::Refusal(int claimedColumns, int claimedRows, long long present) {
  // Not "cells that hold nothing": the lines of a text file may be short
  // without an empty field among them.
  return "The file claims a table of " + std::to_string(claimedColumns) + " columns and " +
         std::to_string(claimedRows) + " rows, " +
         std::to_string(static_cast<long long>(claimedColumns) * claimedRows) + " cells, but gives only " +
         std::to_string(present) + " of them a value; a table of that extent cannot be held in memory.";
}
