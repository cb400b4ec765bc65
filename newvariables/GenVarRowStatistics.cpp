// Avg, Median, Min, Max, Stdev and Sum across the columns of each row.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"

namespace {

const char* RowStatisticName(GVRowStatistic kind) {
  switch (kind) {
    case GVRowStatistic::Avg: return "Avg";
    case GVRowStatistic::Median: return "Median";
    case GVRowStatistic::Min: return "Min";
    case GVRowStatistic::Max: return "Max";
    case GVRowStatistic::Stdev: return "Stdev";
    default: return "Sum";
  }
}

// Expects the present cells of one row, with missing ones already filtered out. The vector is not
// const because the median sorts it in place.
float RowStatisticCell(GVRowStatistic kind, std::vector<float>& cells) {
  if (cells.empty()) return kGenVarMissing;
  switch (kind) {
    case GVRowStatistic::Avg:
    case GVRowStatistic::Sum: {
      long double sum = 0;
      for (float x : cells) sum += x;
      return static_cast<float>(kind == GVRowStatistic::Sum ? sum : sum / static_cast<long double>(cells.size()));
    }
    case GVRowStatistic::Median: {
      std::sort(cells.begin(), cells.end());
      const std::size_t n = cells.size();
      // An even count averages the two middle cells: 1, 2, 4, 10 gives (2 + 4) / 2 = 3.
      return n % 2 == 1 ? cells[n / 2] : (cells[n / 2 - 1] + cells[n / 2]) / 2.0f;
    }
    case GVRowStatistic::Min: return *std::min_element(cells.begin(), cells.end());
    case GVRowStatistic::Max: return *std::max_element(cells.begin(), cells.end());
    default: {
      // The sample deviation divides by n - 1, so a single present cell has no value. For 2, 4, 6
      // the squares add up to 8, and the root of 8 / 2 is 2.
      if (cells.size() < 2) return kGenVarMissing;
      long double mean = 0;
      for (float x : cells) mean += x;
      mean /= static_cast<long double>(cells.size());
      long double squares = 0;
      for (float x : cells) squares += (x - mean) * (x - mean);
      return static_cast<float>(std::sqrt(squares / static_cast<long double>(cells.size() - 1)));
    }
  }
}

}  // namespace

// Takes over m and deletes it on every return path; the caller receives a new one-column matrix,
// or null after a message has been set.
GenVarMatrixStruct* GVRowStatistics(GVRowStatistic kind, GenVarMatrixStruct* m) {
  if (kind == GVRowStatistic::Stdev && m->columnCount < 2) {
    DeleteGenVarMatrix(m);
    SetFormulaMessage("The stdev function requires a matrix with at least two columns.");
    return nullptr;
  }
  if (!GVReserveNewCells(GVCellCount(m->rowCount, 1))) {
    DeleteGenVarMatrix(m);
    return nullptr;
  }
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  GenVarMatrixStruct* result = NewGenVarMatrix(m->rowCount, 1);
  std::string name = std::string(RowStatisticName(kind)) + "(";
  for (int c = 1; c <= m->columnCount; ++c) name += GetGenVarColumnName(m, c) + "&";
  // The loop leaves a trailing separator, so "Avg(A&B&" becomes "Avg(A&B)".
  if (m->columnCount > 0) name.back() = ')';
  else name += ")";
  SetGenVarColumnName(result, 1, name);
  std::vector<float> cells;
  for (int r = 1; r <= m->rowCount; ++r) {
    // Median is computed for every row; the other kinds give a missing value for rows outside the
    // selection.
    if (kind != GVRowStatistic::Median && !info.IsObsSelected(r)) {
      result->columns[1][r] = kGenVarMissing;
      continue;
    }
    // The buffer is reused between rows, so it must be emptied before each one.
    cells.clear();
    for (int c = 1; c <= m->columnCount; ++c)
      if (m->columns[c][r] != kGenVarMissing) cells.push_back(m->columns[c][r]);
    result->columns[1][r] = RowStatisticCell(kind, cells);
  }
  DeleteGenVarMatrix(m);
  return result;
}
