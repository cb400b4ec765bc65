#pragma once
// A result vector as a report reads it: a table of one row or one column,
// whichever way the series runs, with -99 past its end.
#include "project/seriestables/ProjectData.h"

namespace ozreport {

constexpr float kMissing = -99.0f;

inline int VectorLength(const ProjectData& table) {
  return table.SizeRows() == 1 ? table.SizeColumns() : table.SizeRows();
}

// Element k (from 1).
inline float VectorElement(const ProjectData& table, int k) {
  if (table.SizeRows() == 1) return k <= table.SizeColumns() ? table.GetData(1, k) : kMissing;
  return k <= table.SizeRows() ? table.GetData(k, 1) : kMissing;
}

}  // namespace ozreport
