// Lag, Delta, Diff1, Diff2, CuSum and EWMA, inside each batch-and-phase
// segment so that no value crosses from one batch or phase into the next.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/GenVarPhaseInfo.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/stats/ControlChart.h"

namespace {

// Frees the matrix and leaves the message, so that a caller can return the null result directly.
GenVarMatrixStruct* FailTimeSeries(GenVarMatrixStruct* m, const char* message) {
  DeleteGenVarMatrix(m);
  SetFormulaMessage(message);
  return nullptr;
}

// The selected segments as (first row, row count); false when a segment
// cannot be read.
bool SelectedGenVarSegments(const GenVarMatrixStruct* m, std::vector<std::pair<int, int>>& segments) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  // Without batches the whole column is one segment.
  if (!info.IsBatch()) {
    segments.emplace_back(1, m->rowCount);
    return true;
  }
  for (int s = 1; s <= info.SizeBatchesTimesPhases(); ++s) {
    if (!info.IsPhaseSelected(s)) continue;
    int offset = 0, length = 0;
    if (!info.GetPhaseOffsetAndLength(s, offset, length)) return false;
    // The segments describe the observations, and the matrix may have fewer rows. With offset 8,
    // length 5 and 10 rows, the length becomes 3; a segment wholly past the end drops to zero or
    // less and is skipped.
    if (offset + length - 1 > m->rowCount) length = m->rowCount - offset + 1;
    if (length > 0) segments.emplace_back(offset, length);
  }
  return true;
}

// Lag of n cells starting at cells[0] by l; false when |l| >= n.
bool LagGenVarSegment(float* cells, int n, int l) {
  if (l == 0) return true;
  // Widened before abs, because the absolute value of the smallest int does not fit into an int.
  if (std::abs(static_cast<long long>(l)) >= n) return false;
  if (l > 0) {
    // Runs from the end so that each source cell is read before it is overwritten. Lag 1 turns 5,
    // 7, 9, 11 into missing, 5, 7, 9.
    for (int i = n; i >= l + 1; --i) {
      float& to = cells[i - 1];
      const float from = cells[i - l - 1];
      // A row whose own cell was missing stays missing, even when the lagged cell has a value.
      to = (from == kGenVarMissing || to == kGenVarMissing) ? kGenVarMissing : from;
    }
    for (int i = 1; i <= l; ++i) cells[i - 1] = kGenVarMissing;
  } else {
    // A negative lag reads ahead, so the safe direction is upwards. Lag -1 turns 5, 7, 9, 11 into
    // 7, 9, 11, missing.
    for (int i = 1; i <= n + l; ++i) {
      float& to = cells[i - 1];
      const float from = cells[i - l - 1];
      to = (from == kGenVarMissing || to == kGenVarMissing) ? kGenVarMissing : from;
    }
    for (int i = n + l + 1; i <= n; ++i) cells[i - 1] = kGenVarMissing;
  }
  return true;
}

// Subtracts the cell l rows back, in place, with the same loop directions as the lag. For 5, 7, 10
// a distance of 1 gives missing, 2, 3, and -1 gives -2, -3, missing. A distance of 0 is turned
// away earlier, in ExpandAndApply.
bool DeltaGenVarSegment(float* cells, int n, int l) {
  if (std::abs(static_cast<long long>(l)) >= n) return false;
  auto difference = [](float a, float b) { return a == kGenVarMissing || b == kGenVarMissing ? kGenVarMissing : a - b; };
  if (l > 0) {
    for (int i = n; i >= l + 1; --i) cells[i - 1] = difference(cells[i - 1], cells[i - l - 1]);
    for (int i = 1; i <= l; ++i) cells[i - 1] = kGenVarMissing;
  } else {
    for (int i = 1; i <= n + l; ++i) cells[i - 1] = difference(cells[i - 1], cells[i - l - 1]);
    for (int i = n + l + 1; i <= n; ++i) cells[i - 1] = kGenVarMissing;
  }
  return true;
}

// Repeats every column once per list entry and processes column c*k+t
// with the t-th entry.
GenVarMatrixStruct* ExpandAndApply(GenVarMatrixStruct* m, GenVarIndexList* list, bool delta, bool asDiff1) {
  // The list now belongs to this function and is freed on every return, including the early
  // failures.
  std::unique_ptr<GenVarIndexList> owned(list);
  const char* segmentMessage = delta ? "Internal Error in Diff1()/Delta(): getting phase start and length failed."
                                     : "Internal Error in Lag(): getting phase start and length failed.";
  if (delta && list->count(0) != 0)
    return FailTimeSeries(m, "The value of the integer argument(s) to the Delta function cannot be zero.");
  const char* boundMessage = delta ? "The absolute value of the integer argument(s) to the Delta function must "
                                     "be less than the number of rows in the matrix."
                                   : "The absolute value of the integer arguments to the Lag function must be "
                                     "less than the number of rows in the matrix.";
  std::vector<std::pair<int, int>> segments;
  if (!SelectedGenVarSegments(m, segments)) return FailTimeSeries(m, segmentMessage);
  const int k = static_cast<int>(list->size());
  const int originalColumns = m->columnCount;
  // Every bound is checked before the columns are repeated: a long list of
  // lags would otherwise cost its memory only to fail on the first segment.
  if (originalColumns > 0 && !segments.empty()) {
    long long largest = 0;
    for (int l : *list) largest = std::max(largest, std::abs(static_cast<long long>(l)));
    // The shortest selected segment decides, since one lag list is applied to all of them.
    int shortest = segments.front().second;
    for (const auto& segment : segments) shortest = std::min(shortest, segment.second);
    // A lag of 0 leaves its cells as they are and meets no bound.
    if (largest != 0 && largest >= shortest) return FailTimeSeries(m, boundMessage);
  }
  // Only the added copies count against the cell limit: 3 columns with 2 lags reserve 3 further
  // columns. The reservation has to come before RepeatColumns allocates them.
  if (!GVReserveNewCells(GVCellCount(m->rowCount, static_cast<long long>(originalColumns) * (k - 1)))) {
    DeleteGenVarMatrix(m);
    return nullptr;
  }
  RepeatColumns(m, k - 1);
  for (int c = 0; c < originalColumns; ++c) {
    int t = 1;
    for (int l : *list) {
      // With two original columns and three lags, the second one (c = 1) owns columns 4, 5 and 6,
      // one for each lag in list order.
      const int column = c * k + t++;
      const std::string old = GetGenVarColumnName(m, column);
      if (asDiff1)
        SetGenVarColumnName(m, column, "Diff1(" + old + ")");
      else
        SetGenVarColumnName(m, column, std::string(delta ? "Delta(" : "Lag(") + old + "," + std::to_string(l) + ")");
      for (const auto& [first, n] : segments) {
        // Rows count from 1 in a column, while the helpers index from 0 at the start of the
        // segment. Rows outside the selected segments keep their values.
        float* cells = m->columns[column] + first;
        const bool ok = delta ? DeltaGenVarSegment(cells, n, l) : LagGenVarSegment(cells, n, l);
        if (!ok) return FailTimeSeries(m, boundMessage);
      }
    }
  }
  return m;
}

// Calls f(first, last) for every selected observation group.
template <class F>
bool ForEachGenVarGroup(F f) {
  const GenVarPhaseInfo& info = CurrentGenVarPhaseInfo();
  for (int g = 1; g <= info.SizeObservationGroups(); ++g) {
    if (info.IsBatch() && !info.IsPhaseSelected(g)) continue;
    int first = 0, last = -1;
    // An empty group counts as a failure and ends the walk. Earlier groups have been changed by
    // then, so callers discard the matrix.
    if (!info.GetObservationGroupStartAndEnd(g, first, last)) return false;
    f(first, last);
  }
  return true;
}

}  // namespace

GenVarMatrixStruct* GVLag(GenVarMatrixStruct* m, GenVarIndexList* lags) { return ExpandAndApply(m, lags, false, false); }

// The flag asDiff1 affects only the column name, which then omits the distance; the arithmetic is
// that of Delta.
GenVarMatrixStruct* GVDelta(GenVarMatrixStruct* m, GenVarIndexList* distances, bool asDiff1) {
  return ExpandAndApply(m, distances, true, asDiff1);
}

// Replaces each cell by the second difference of itself and its two predecessors. In one segment,
// 1, 4, 9, 16 becomes missing, missing, 2, 2, since 1 - 8 + 9 = 2 and 4 - 18 + 16 = 2.
GenVarMatrixStruct* GVDiff2(GenVarMatrixStruct* m) {
  std::vector<std::pair<int, int>> segments;
  if (!SelectedGenVarSegments(m, segments))
    return FailTimeSeries(m, "Internal Error in Diff2(): getting phase start and length failed.");
  for (int c = 1; c <= m->columnCount; ++c) {
    SetGenVarColumnName(m, c, "Diff2(" + GetGenVarColumnName(m, c) + ")");
    float* cells = m->columns[c];
    for (const auto& [s, n] : segments) {
      const int e = s + n - 1;
      // Going backwards keeps the two predecessors at their original values until they have been
      // used.
      for (int k = e; k >= s + 2; --k) {
        const float a = cells[k - 2], b = cells[k - 1], x = cells[k];
        cells[k] = (a == kGenVarMissing || b == kGenVarMissing || x == kGenVarMissing) ? kGenVarMissing : a - 2 * b + x;
      }
      // The first two rows lack predecessors. The bound on e keeps a one-row segment from touching
      // the next one.
      for (int k = s; k <= e && k <= s + 1; ++k) cells[k] = kGenVarMissing;
    }
  }
  return m;
}

// The running sum restarts in every group. A missing cell takes over the sum so far, so 2,
// missing, 3 becomes 2, 2, 5, while missing cells at the head of a group stay missing.
GenVarMatrixStruct* GVCuSum(GenVarMatrixStruct* m) {
  for (int c = 1; c <= m->columnCount; ++c) SetGenVarColumnName(m, c, "CuSum(" + GetGenVarColumnName(m, c) + ")");
  const bool ok = ForEachGenVarGroup([&](int s, int e) {
    if (e > m->rowCount) e = m->rowCount;
    for (int c = 1; c <= m->columnCount; ++c) {
      float* cells = m->columns[c];
      // The order must be ascending, because the previous cell has to hold its finished sum
      // already.
      for (int r = s + 1; r <= e; ++r) {
        if (cells[r] != kGenVarMissing) {
          if (cells[r - 1] != kGenVarMissing) cells[r] += cells[r - 1];
        } else {
          cells[r] = cells[r - 1];
        }
      }
    }
  });
  if (!ok) return FailTimeSeries(m, "Internal Error in CuSum: GetObservationGroupStartAndEnd() failed.");
  return m;
}

GenVarMatrixStruct* GVEwma(GenVarMatrixStruct* m, float lambda, int subgroup) {
  if (lambda < 0 || lambda > 1)
    return FailTimeSeries(m, "The second parameter (lambda) in EWMA must be a value between 0 and 1.");
  if (subgroup != 1) return FailTimeSeries(m, "The subgroup size in EWMA must be a equal to 1.");
  for (int c = 1; c <= m->columnCount; ++c)
    SetGenVarColumnName(m, c, "EWMA(" + GetGenVarColumnName(m, c) + ", " + FormatGenVarNumber(lambda) + ", " +
                                  std::to_string(subgroup) + ")");
  // The same smoothing as the EWMA control chart, so that a new variable
  // and the chart of the same series agree to the last digit.
  const bool ok = ForEachGenVarGroup([&](int s, int e) {
    if (e > m->rowCount) e = m->rowCount;
    if (e < s) return;
    // The chart gets a series of its own, numbered from 1, for each group and column, so the
    // smoothing starts afresh in each.
    NCDataVector<float> series(e - s + 1);
    for (int c = 1; c <= m->columnCount; ++c) {
      float* cells = m->columns[c];
      for (int r = s; r <= e; ++r) series(r - s + 1, cells[r]);
      ControlChart chart(ControlChart::EWMA, series, 1);
      chart.SetEWMALambda(lambda);
      const NCDataVector<float>& smoothed = *chart.GetEWMA();
      // Maps the row back to its place in the series: in a group starting at row 5, row 7 reads
      // entry 3. Rows beyond the smoothed series become missing.
      for (int r = s; r <= e; ++r) cells[r] = r - s + 1 <= smoothed.Size() ? smoothed[r - s + 1] : kGenVarMissing;
    }
  });
  if (!ok) return FailTimeSeries(m, "Internal Error in EMWA: GetObservationGroupStartAndEnd() failed.");
  return m;
}
