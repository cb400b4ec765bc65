// Descriptive statistics of a data matrix over its present cells, the
// uncentred correlation of every column with a vector, and the grid-count
// density of the columns as points in the space of the rows. Sums are
// accumulated in double precision; a statistic that cannot be formed is -99.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/NDimensionalMatrix.h"
#include "numeric/linalg/RowOrderColumnSums.h"
#include "platform/ncutil/NCError.h"

namespace {

// The density grids hold (cells per dimension)^rows counters; beyond this
// many the estimate is refused rather than exhausting memory.
constexpr double kMaxDensityCells = 1e8;

// The squares of row cells first..last after the shift by[j], added to
// to[j] as GetColumnsSS(0) adds them after SubtractFromColumns(by); false
// when a shifted value is not a plain float (out of range, or on the
// marker), which SubtractFromColumns would store otherwise.
bool AddShiftedSquares(const float* x, const double* by, int first, int last, double* to) {
  // A shifted value is accepted when |d| is at most FLT_MAX and its float form is not the marker;
  // a NaN fails the range comparison too. An empty range returns true.
  bool plain = true;
  for (int j = first; j <= last; ++j) {
    // The difference is formed in double and then rounded to float, so the square below is that of
    // the stored cell and not of the exact difference.
    const double d = static_cast<double>(x[j]) - by[j];
    const float v = static_cast<float>(d);
    // The flag only ever goes from true to false, and the squares go on being added after it has
    // fallen. On a false return to[] therefore holds sums that the caller has to discard.
    plain = plain && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()) && v != NCMisVal<float>;
    // Subtracting 0.0 mirrors the x - centre step of GetColumnsSS for a centre of zero.
    const double e = static_cast<double>(v) - 0.0;
    to[j] += e * e;
  }
  return plain;
}

#if defined(__x86_64__) || defined(__i386__)
// Does the work of AddShiftedSquares four cells at a time. Multiply and add stay two separately
// rounded steps, as in the plain loop; a fused multiply-add rounds once and could change the last
// bits of the sums.
__attribute__((target("avx2"))) bool AddShiftedSquaresAvx2(const float* x, const double* by, int first, int last,
                                                            double* to) {
  const __m256d largest = _mm256_set1_pd(static_cast<double>(std::numeric_limits<float>::max()));
  // Only the sign bit is set in -0.0, so andnot with this mask gives the absolute value.
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m128 marker = _mm_set1_ps(NCMisVal<float>);
  // Starts with all bits set and is narrowed by AND, so one bad lane in one step leaves its bit
  // cleared to the end. onMarker works the other way round: it starts at zero and gathers hits by
  // OR.
  __m256d inRange = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  __m128 onMarker = _mm_setzero_ps();
  int j = first;
  // The step runs only while four whole cells remain. For first = 1 and last = 10 it takes cells
  // 1-4 and 5-8 and leaves 9 and 10 to the plain code. The loads are unaligned ones because the
  // range may start at any cell.
  for (; j + 3 <= last; j += 4) {
    const __m256d d = _mm256_sub_pd(_mm256_cvtps_pd(_mm_loadu_ps(x + j)), _mm256_loadu_pd(by + j));
    // The ordered comparison is false for NaN, which matches the plain code.
    inRange = _mm256_and_pd(inRange, _mm256_cmp_pd(_mm256_andnot_pd(sign, d), largest, _CMP_LE_OQ));
    const __m128 v = _mm256_cvtpd_ps(d);
    onMarker = _mm_or_ps(onMarker, _mm_cmpeq_ps(v, marker));
    const __m256d e = _mm256_cvtps_pd(v);
    _mm256_storeu_pd(to + j, _mm256_add_pd(_mm256_loadu_pd(to + j), _mm256_mul_pd(e, e)));
  }
  // All four range bits must have survived (0xF) and no lane may have hit the marker.
  const bool plain = _mm256_movemask_pd(inRange) == 0xF && _mm_movemask_ps(onMarker) == 0;
  // The compiler does not clear the upper halves before this call; the
  // plain code would pay for it on every instruction.
  _mm256_zeroupper();
  // The call stands to the left of && on purpose: the remaining cells are added even if the vector
  // part has already failed. With nothing left, j is last + 1 and the call returns true.
  return AddShiftedSquares(x, by, j, last, to) && plain;
}
#endif

// The processor is asked at run time, so the AVX2 instructions are confined to the function
// compiled for them and a machine without them takes the plain loop.
bool AddShiftedSquaresAnyCpu(const float* x, const double* by, int first, int last, double* to) {
#if defined(__x86_64__) || defined(__i386__)
  if (NCCpuHasAvx2Fma()) return AddShiftedSquaresAvx2(x, by, first, last, to);
#endif
  return AddShiftedSquares(x, by, first, last, to);
}

}  // namespace

// Divides the sum of the present cells by their number, which is taken from the matrix's own count
// numMisVal and not counted here. That count must therefore agree with the markers in the cells.
// An empty or wholly missing matrix gives the marker.
template <typename T>
double NCDataMatrix<T>::GetMean() const {
  // Widened before multiplying: 100000 rows by 100000 columns is 10^10 cells, more than a 32-bit
  // int holds.
  const long long cells = static_cast<long long>(rows) * columns;
  if (cells == 0 || numMisVal >= cells) return NCMisVal<double>;
  double sum = 0.0;
  for (int i = 1; i <= rows; ++i) {
    const NCDataVector<T>& row = rowData[i];
    const T* x = row.data;
    // A row without missing cells is summed without a test per cell; the row's own count decides,
    // so it too has to be up to date.
    if (row.numMisVal == 0) {
      for (int j = 1; j <= columns; ++j) sum += x[j];
    } else {
      for (int j = 1; j <= columns; ++j)
        if (x[j] != NCMisVal<T>) sum += x[j];
    }
  }
  return sum / static_cast<double>(cells - numMisVal);
}

// Sum of the squares of all present cells about zero. Each block of rows is summed into a slot of
// its own, and the slots are added afterwards on the calling thread.
template <typename T>
double NCDataMatrix<T>::GetSS() const {
  const NCDataVector<T>* rowArray = rowData;
  const int n = rows;
  const int k = columns;
  // Blocks of rows fixed by the shape, added in block order: the same sum
  // whatever the number of threads.
  const int blockRows = NCRowsPerTask(k, n);
  // Rounded up so that a short last block is kept: 10 rows in blocks of 4 make 3 blocks, rows 1-4,
  // 5-8 and 9-10.
  const int blocks = (n + blockRows - 1) / blockRows;
  std::vector<double> blockSS(static_cast<std::size_t>(blocks), 0.0);
  // A task writes only blockSS[block], so no lock is needed. Adding straight into a shared total
  // would make the rounding depend on which thread came first.
  NCMultiThreading::RunTasks(blocks, [&](int block) {
    double ss = 0.0;
    const int last = std::min(n, (block + 1) * blockRows);
    if (k == 1) {
      // A single column (a response): a row's sum is its one square, as
      // the vector kernel forms it (0 + x * x), without a call per row.
      for (int i = 1 + block * blockRows; i <= last; ++i) {
        const NCDataVector<T>& row = rowArray[i];
        // With one column, a row that has a missing cell has no value at all.
        if (row.GetNumMisVal() != 0) continue;
        const double x = row.GetVector()[1];
        ss += x * x;
      }
      blockSS[static_cast<std::size_t>(block)] = ss;
      return;
    }
    for (int i = 1 + block * blockRows; i <= last; ++i) {
      const NCDataVector<T>& row = rowArray[i];
      // A row with no present cell is passed over, so that whatever its GetSS returns for no data
      // cannot enter the total. The test on k keeps a matrix without columns out of this rule,
      // where 0 >= 0 would hold.
      if (k > 0 && row.GetNumMisVal() >= k) continue;
      if constexpr (std::is_same_v<T, float>) {
        // Complete rows through the vector kernel: one pass at memory
        // speed instead of a chain of dependent additions.
        if (row.GetNumMisVal() == 0) {
          ss += NCDotCompleteFloat(row.GetVector(), row.GetVector(), k);
          continue;
        }
      }
      ss += row.GetSS();
    }
    blockSS[static_cast<std::size_t>(block)] = ss;
  });
  double ss = 0.0;
  for (double s : blockSS) ss += s;
  return ss;
}

// The centred total sum of squares, computed on the calling thread alone. Cells are visited row by
// row, since each row has its own storage, while the sums are kept per column.
template <typename T>
double NCDataMatrix<T>::GetSSAroundColumnMeans() const {
  // Two passes over the rows: the column means, then the squares around
  // them; each column is summed in row order.
  const std::size_t k = static_cast<std::size_t>(columns);
  std::vector<double> sum(k + 1, 0.0), ss(k + 1, 0.0);
  for (int i = 1; i <= rows; ++i) {
    const T* x = rowData[i].data;
    for (int j = 1; j <= columns; ++j)
      if (x[j] != NCMisVal<T>) sum[static_cast<std::size_t>(j)] += x[j];
  }
  // A column without present values keeps the mean 0. That value is never used, as such a column
  // has no cell to centre in the second pass.
  std::vector<double> mean(k + 1, 0.0);
  for (int j = 1; j <= columns; ++j) {
    const int present = rows - (*columnMisVal)[j];
    if (present > 0) mean[static_cast<std::size_t>(j)] = sum[static_cast<std::size_t>(j)] / present;
  }
  for (int i = 1; i <= rows; ++i) {
    const T* x = rowData[i].data;
    for (int j = 1; j <= columns; ++j) {
      if (x[j] == NCMisVal<T>) continue;
      const double d = x[j] - mean[static_cast<std::size_t>(j)];
      ss[static_cast<std::size_t>(j)] += d * d;
    }
  }
  // Columns are added in index order and the wholly missing ones are left out. With no columns or
  // no rows the result is 0, not the marker.
  double total = 0.0;
  for (int j = 1; j <= columns; ++j)
    if ((*columnMisVal)[j] < rows) total += ss[static_cast<std::size_t>(j)];
  return total;
}

// Mean of the present cells of column j, counted from 1. No rows at all gives 0.0, whereas rows
// that are all missing give the marker; GetColumnsMean makes the same distinction.
template <typename T>
double NCDataMatrix<T>::GetColumnMean(int j) const {
  if (j < 1 || j > columns) NCThrowDimensionMismatch("GetColumnMean");
  const int missing = (*columnMisVal)[j];
  if (rows == 0) return 0.0;
  if (missing >= rows) return NCMisVal<double>;
  double sum = 0.0;
  for (int i = 1; i <= rows; ++i) {
    const T x = rowData[i].data[j];
    // When the column's count says nothing is missing, the marker test is skipped.
    if (missing == 0 || x != NCMisVal<T>) sum += x;
  }
  return sum / (rows - missing);
}

// Squares of the present cells of column j around the given centre, which need not be the mean. A
// matrix without rows gives the marker here, because 0 missing >= 0 rows holds, unlike
// GetColumnMean, which gives 0.0.
template <typename T>
double NCDataMatrix<T>::GetColumnSS(int j, double centre) const {
  if (j < 1 || j > columns) NCThrowDimensionMismatch("GetColumnSS");
  const int missing = (*columnMisVal)[j];
  if (missing >= rows) return NCMisVal<double>;
  double ss = 0.0;
  for (int i = 1; i <= rows; ++i) {
    const T x = rowData[i].data[j];
    if (missing != 0 && x == NCMisVal<T>) continue;
    const double d = x - centre;
    ss += d * d;
  }
  return ss;
}

// The counterpart of GetColumnSS for all columns at once, with slot 0 unused so that the result is
// indexed from 1 like the columns. It has two routes, chosen by shape, and GetColumnsSSAfterShift
// and GetColumnsAndRowsSS decline shapes that may take the gathered one; a change to the choice
// here has to be carried over to them.
template <typename T>
std::vector<double> NCDataMatrix<T>::GetColumnsSS(double centre) const {
  std::vector<double> ss(static_cast<std::size_t>(columns) + 1, 0.0);
  double* sums = ss.data();
  const int blockRows = NCRowsPerIndependentTask(columns, rows);
  if (columns > 0 && columns <= 16 && rows >= 2 * blockRows) {
    // A tall narrow table: reaching each row's own storage costs far more
    // than its few cells, so the columns are gathered by blocks of rows on
    // every thread first; each column is then summed in row order as below.
    const std::size_t n = static_cast<std::size_t>(rows);
    // The buffer holds column after column: cell (i, j) lies at (j - 1) * n + (i - 1), so with n =
    // 1000 row 3 of column 2 is at 1002. Blocks cover different rows and so write different
    // places, which lets the tasks run without a lock.
    std::vector<T> cells(n * static_cast<std::size_t>(columns));
    NCMultiThreading::RunTasks((rows + blockRows - 1) / blockRows, [&](int block) {
      const int last = std::min(rows, (block + 1) * blockRows);
      for (int i = 1 + block * blockRows; i <= last; ++i) {
        const T* x = rowData[i].GetVector();
        for (int j = 1; j <= columns; ++j) cells[static_cast<std::size_t>(j - 1) * n + static_cast<std::size_t>(i - 1)] = x[j];
      }
    });
    for (int j = 1; j <= columns; ++j) {
      std::size_t present = 0;
      // The sum is stored first and then replaced by the marker if the column has no present
      // value.
      sums[j] = NCPresentSumOfSquares(cells.data() + static_cast<std::size_t>(j - 1) * n, n, centre, present);
      if ((*columnMisVal)[j] >= rows) sums[j] = NCMisVal<double>;
    }
    return ss;
  }
  // One flag for the whole matrix rather than per row: a single missing cell anywhere sends every
  // row through the loop that tests for the marker.
  const bool complete = numMisVal == 0;
  nc_row_order::SumColumnsInRowOrder(rowData, rows, columns, sums,
                       [complete, centre](const NCDataVector<T>& row, int first, int last, bool, double* to) {
                         const T* x = row.GetVector();
                         if (complete) {
                           for (int j = first; j <= last; ++j) {
                             const double d = x[j] - centre;
                             to[j] += d * d;
                           }
                         } else {
                           for (int j = first; j <= last; ++j) {
                             if (x[j] == NCMisVal<T>) continue;
                             const double d = x[j] - centre;
                             to[j] += d * d;
                           }
                         }
                       });
  // A wholly missing column has collected 0 so far, which would pass for a real sum of squares.
  for (int j = 1; j <= columns; ++j)
    if ((*columnMisVal)[j] >= rows) sums[j] = NCMisVal<double>;
  return ss;
}

// Gives the column sums of squares that would follow from subtracting shift[j] from each column j,
// without changing the matrix. False means that the shortcut does not apply and ss is untouched,
// so the caller has to shift and sum in the ordinary way.
template <typename T>
bool NCDataMatrix<T>::GetColumnsSSAfterShift(const std::vector<double>& shift, std::vector<double>& ss) const {
  const std::size_t n = static_cast<std::size_t>(columns) + 1;
  // Shift needs columns + 1 entries, with slot 0 unused. The last condition repeats the shape test
  // of GetColumnsSS for its gathered route, which sums by another kernel; the two tests have to
  // stay in step. At most 16 columns with too few rows for that route are still accepted.
  if (rows == 0 || numMisVal != 0 || shift.size() != n || (columns <= 16 && rows >= 2 * NCRowsPerIndependentTask(columns, rows)))
    return false;
  // A shift equal to the marker is a mean that could not be formed, not a number to subtract.
  for (std::size_t j = 1; j < n; ++j)
    if (shift[j] == NCMisVal<double>) return false;
  // Summed into a local vector, so that a refusal found halfway leaves the caller's ss as it was.
  std::vector<double> sums(n, 0.0);
  const double* by = shift.data();
  // The shifted cell as SubtractFromColumns stores it, squared as
  // GetColumnsSS(0) squares it; a cell that the shift would turn missing or
  // move off its value (out of range, onto the marker) stops the sums.
  std::atomic<bool> plain{true};
  nc_row_order::SumColumnsInRowOrder(rowData, rows, columns, sums.data(),
                       [by, &plain](const NCDataVector<T>& row, int first, int last, bool, double* to) {
                         const T* x = row.GetVector();
                         bool inRange = true;
                         if constexpr (std::is_same_v<T, float>) {
                           // Cells of a float matrix are rounded back to float before squaring; in
                           // the double branch below the difference already has the type of the
                           // cell.
                           inRange = AddShiftedSquaresAnyCpu(x, by, first, last, to);
                         } else {
                           for (int j = first; j <= last; ++j) {
                             const double d = static_cast<double>(x[j]) - by[j];
                             // For example, a cell of 1 with a shift of 100 gives -99, which would
                             // be read as missing once stored.
                             inRange = inRange && std::isfinite(d) && d != NCMisVal<T>;
                             to[j] += d * d;
                           }
                         }
                         // Relaxed order is enough: the flag is only ever lowered, and no other
                         // data is published through it.
                         if (!inRange) plain.store(false, std::memory_order_relaxed);
                       });
  if (!plain.load()) return false;
  ss.swap(sums);
  return true;
}

// Forms the sums of squares about zero of all columns and all rows in one go, for complete float
// matrices with more than 16 columns. On false neither output has been touched and the caller has
// to compute them separately. Both results are indexed from 1, with slot 0 left at 0.
template <typename T>
bool NCDataMatrix<T>::GetColumnsAndRowsSS(std::vector<double>& columnSS, std::vector<double>& rowSS) const {
  if constexpr (!std::is_same_v<T, float>) {
    return false;
  } else {
    // At most 16 columns GetColumnsSS gathers the columns first and sums
    // them its own way.
    if (numMisVal != 0 || columns <= 16 || rows == 0) return false;
    // Each row is checked as well as the matrix count, because the kernel below reads k cells from
    // every row through a bare pointer.
    for (int i = 1; i <= rows; ++i)
      if (rowData[i].numMisVal != 0 || rowData[i].size() != columns) return false;
    const int k = columns;
    std::vector<double> byColumn(static_cast<std::size_t>(k) + 1, 0.0);
    std::vector<double> byRow(static_cast<std::size_t>(rows) + 1, 0.0);
    const NCDataVector<T>* rowArray = rowData;
    constexpr int kRowsAtOnce = 64;
    // Hands rows first..last to the kernel in batches of at most 64, the size of the pointer array
    // on the stack. Rows 1..150 go as 1-64, 65-128 and 129-150. Row sums land at byRow[i] onwards,
    // so calls for different rows do not touch the same slots.
    const auto rowsFrom = [&](int first, int last, double* columnSums) {
      const float* x[kRowsAtOnce];
      for (int i = first; i <= last; i += kRowsAtOnce) {
        const int count = std::min(kRowsAtOnce, last - i + 1);
        // Cells are counted from 1, so + 1 gives the kernel a pointer to the first real cell;
        // byColumn is offset by one in the same way for the single-threaded call.
        for (int r = 0; r < count; ++r) x[r] = rowArray[i + r].data + 1;
        NCRowAndColumnSquaresFloat(x, count, k, byRow.data() + i, columnSums);
      }
    };
    if (NCMultiThreading::ThreadingControl::TeamSize() <= 1) {
      // Rows in order on this thread: every column is summed in row order,
      // as GetColumnsSS sums it.
      rowsFrom(1, rows, byColumn.data() + 1);
    } else {
      // The rows' sums by blocks on the team, each block then adding its
      // rows' squares to the columns' sums while they are in its cache.
      // (Strips through the whole table read a few cache lines of every
      // row, each on a page of its own, from memory, and were slower on
      // many threads than one sweep on one.)
      const int blockRows = NCRowsPerTask(k, rows);
      nc_row_order::RunRowBlocksSummingColumns(
          (rows + blockRows - 1) / blockRows, k, byColumn.data(),
          [&](int block, const nc_row_order::StripPoll& poll) {
            const int last = std::min(rows, (block + 1) * blockRows);
            for (int i = 1 + block * blockRows; i <= last; i += kRowsAtOnce) {
              poll();
              // The null pointer leaves the column sums out of this step. Several blocks run at
              // once and would otherwise add into the same columns; the second callback adds them
              // instead, for the columns first..last it is given.
              rowsFrom(i, std::min(last, i + kRowsAtOnce - 1), nullptr);
            }
          },
          [&](int block, int first, int last, double* to) {
            nc_row_order::AddRowSquaresInOrder(rowArray, 1 + block * blockRows, std::min(rows, (block + 1) * blockRows),
                                               first, last, to);
          });
    }
    // Swapped in only when both sets are finished, so the caller never sees half-made sums.
    columnSS.swap(byColumn);
    rowSS.swap(byRow);
    return true;
  }
}

// All column means in one sweep over the rows. The divisor is each column's own number of present
// cells, so columns with different gaps are each averaged over what they have.
template <typename T>
std::vector<double> NCDataMatrix<T>::GetColumnsMean() const {
  std::vector<double> sums(static_cast<std::size_t>(columns) + 1, 0.0);
  double* sum = sums.data();
  nc_row_order::SumColumnsInRowOrder(rowData, rows, columns, sum,
                       [](const NCDataVector<T>& row, int first, int last, bool complete, double* to) {
                         const T* x = row.GetVector();
                         // Here the flag belongs to the row at hand, so the marker is tested only
                         // in rows that need it.
                         if (complete) {
                           for (int j = first; j <= last; ++j) to[j] += x[j];
                         } else {
                           for (int j = first; j <= last; ++j)
                             if (x[j] != NCMisVal<T>) to[j] += x[j];
                         }
                       });
  for (int j = 1; j <= columns; ++j) {
    const int missing = (*columnMisVal)[j];
    if (rows == 0)
      sum[j] = 0.0;
    else if (missing >= rows)
      sum[j] = NCMisVal<double>;
    else
      sum[j] /= rows - missing;
  }
  return sums;
}

// Standard deviations of all columns in two sweeps, the means first and then the squares around
// them. With degreesOfFreedom <= 0 the divisor is the column's present count less 1; a positive
// value is used as it stands for every column, whatever its gaps. For 2, 4, 6 the mean is 4, the
// squares sum to 8, and sqrt(8 / 2) = 2.
template <typename T>
std::vector<double> NCDataMatrix<T>::GetColumnsStdDev(float degreesOfFreedom) const {
  const std::vector<double> means = GetColumnsMean();
  std::vector<double> out(static_cast<std::size_t>(columns) + 1, 0.0);
  // For a wholly missing column the centre is the marker, which does no harm: none of its cells
  // passes the test below.
  const double* centre = means.data();
  nc_row_order::SumColumnsInRowOrder(rowData, rows, columns, out.data(),
                                     [centre](const NCDataVector<T>& row, int first, int last, bool complete, double* to) {
                                       const T* x = row.GetVector();
                                       for (int j = first; j <= last; ++j) {
                                         if (!complete && x[j] == NCMisVal<T>) continue;
                                         const double d = x[j] - centre[j];
                                         to[j] += d * d;
                                       }
                                     });
  for (int j = 1; j <= columns; ++j) {
    const int present = rows - (*columnMisVal)[j];
    const double divisor = degreesOfFreedom <= 0.0f ? present - 1.0 : static_cast<double>(degreesOfFreedom);
    double& s = out[static_cast<std::size_t>(j)];
    // One present value with the default divisor gives 1 - 1 = 0 and so the marker instead of 0 /
    // 0. Writing the test as !(divisor > 0.0) also catches a NaN passed as degreesOfFreedom.
    s = present <= 0 || !(divisor > 0.0) ? NCMisVal<double> : std::sqrt(s / divisor);
  }
  return out;
}

// The single-column form, with the same divisor rule as GetColumnsStdDev. The check on present
// comes before the sums because GetColumnSS would return the marker for such a column, and that
// must not reach the square root.
template <typename T>
double NCDataMatrix<T>::GetColumnStdDev(int j, float degreesOfFreedom) const {
  if (j < 1 || j > columns) NCThrowDimensionMismatch("GetColumnStdDev");
  const int present = rows - (*columnMisVal)[j];
  if (present <= 0) return NCMisVal<double>;  // no value, no spread
  const double s = GetColumnSS(j, GetColumnMean(j));
  const double divisor = degreesOfFreedom <= 0.0f ? present - 1.0 : static_cast<double>(degreesOfFreedom);
  if (!(divisor > 0.0)) return NCMisVal<double>;
  return std::sqrt(s / divisor);
}

// Skewness with the small-sample factor n / ((n - 1)(n - 2)). The column number is checked inside
// GetColumnStdDev, so that call has to stay ahead of the look-up in columnMisVal.
template <typename T>
double NCDataMatrix<T>::GetColumnSkewness(int j, int degreesOfFreedom) const {
  const double s = GetColumnStdDev(j, static_cast<float>(degreesOfFreedom));
  const int n = rows - (*columnMisVal)[j];
  // A constant column has s = 0 and cannot be standardised, and with fewer than 3 values the
  // factor would divide by zero or lose its meaning.
  if (s == NCMisVal<double> || s == 0.0 || n < 3) return NCMisVal<double>;
  const double mean = GetColumnMean(j);
  double sum = 0.0;
  for (int i = 1; i <= rows; ++i) {
    const T x = rowData[i].data[j];
    if (x == NCMisVal<T>) continue;
    const double z = (x - mean) / s;
    sum += z * z * z;
  }
  const double dn = n;
  // For 1, 2, 6 with the default divisor: mean 3, s = sqrt(7), the cubed deviations -8, -1 and 27
  // sum to 18, and 18 / 7^1.5 = 0.972 times 3 / (2 * 1) gives 1.46.
  return dn / ((dn - 1) * (dn - 2)) * sum;
}

// Skewness divided by its standard error under normality, to be read as a z value. For the 1, 2, 6
// of GetColumnSkewness the error is sqrt(36 / 24) = 1.225 and the result 1.46 / 1.225 = 1.19. The
// marker is passed through undivided, as dividing it would make it look like a statistic.
template <typename T>
double NCDataMatrix<T>::GetColumnSkewnessTest(int j, int degreesOfFreedom) const {
  const double g = GetColumnSkewness(j, degreesOfFreedom);
  const double n = rows - (*columnMisVal)[j];
  if (n < 3 || g == NCMisVal<double>) return g;
  return g / std::sqrt(6.0 * n * (n - 1) / ((n - 2) * (n + 1) * (n + 3)));
}

// Excess kurtosis with the small-sample correction, about 0 for normal data. The standard
// deviation always uses n - 1 here, as the correction assumes. At least 4 values are needed
// because n - 3 is a divisor.
template <typename T>
double NCDataMatrix<T>::GetColumnKurtosis(int j) const {
  const double s = GetColumnStdDev(j, -1.0f);
  const int n = rows - (*columnMisVal)[j];
  if (s == NCMisVal<double> || s == 0.0 || n < 4) return NCMisVal<double>;
  const double mean = GetColumnMean(j);
  double sum = 0.0;
  for (int i = 1; i <= rows; ++i) {
    const T x = rowData[i].data[j];
    if (x == NCMisVal<T>) continue;
    const double z = (x - mean) / s;
    sum += z * z * z * z;
  }
  const double dn = n;
  // For 1, 2, 3, 4 the fourth powers of z sum to 3.69; times 20 / 6 that is 12.3, and less 27 / 2
  // = 13.5 it gives -1.2.
  return dn * (dn + 1) / ((dn - 1) * (dn - 2) * (dn - 3)) * sum - 3.0 * (dn - 1) * (dn - 1) / ((dn - 2) * (dn - 3));
}

// Sorts a copy of the present values, so the matrix keeps its order. An even count takes the mean
// of the middle two: 1, 4, 9, 16 gives 0.5 * (4 + 9) = 6.5.
template <typename T>
double NCDataMatrix<T>::GetColumnMedian(int j) const {
  if (j < 1 || j > columns) NCThrowDimensionMismatch("GetColumnMedian");
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(rows));
  for (int i = 1; i <= rows; ++i) {
    const T x = rowData[i].data[j];
    if (x != NCMisVal<T>) values.push_back(x);
  }
  const std::size_t m = values.size();
  if (m == 0) return NCMisVal<double>;
  std::sort(values.begin(), values.end());
  if (m % 2 == 1) return values[m / 2];
  return 0.5 * (values[m / 2 - 1] + values[m / 2]);
}

// Both outputs are the marker when the column has no present value or the matrix no rows.
// Otherwise the first present cell seeds both, since starting from the marker itself would let -99
// win as the minimum.
template <typename T>
void NCDataMatrix<T>::GetColumnMinMax(int j, T& min, T& max) const {
  if (j < 1 || j > columns) NCThrowDimensionMismatch("GetColumnMinMax");
  min = max = NCMisVal<T>;
  int i = 1;
  while (i <= rows && rowData[i].data[j] == NCMisVal<T>) ++i;
  if (i > rows) return;
  min = max = rowData[i].data[j];
  for (++i; i <= rows; ++i) {
    const T x = rowData[i].data[j];
    if (x == NCMisVal<T>) continue;
    // The else is sound because min <= max holds from the seed on: a value below min cannot also
    // be above max.
    if (x < min)
      min = x;
    else if (x > max)
      max = x;
  }
}

template <typename T>
void NCDataMatrix<T>::GetRowMinMax(int i, T& min, T& max) const {
  if (i < 1 || i > rows) NCThrowDimensionMismatch("GetRowMinMax");
  rowData[i].GetMinMax(min, max);
}

// Gives sum(x v) / sqrt(sum(x x) * sum(v v)) for each column, with no mean removed. A column (1,
// 2) against v = (2, 4) gives 10 / sqrt(5 * 20) = 1. The vector needs one entry per row.
template <typename T>
NCDataVector<T> NCDataMatrix<T>::GetColumnCorrelation(const NCDataVector<T>& vector) const {
  if (vector.size() != rows) NCThrowDimensionMismatch("GetColumnCorrelation");
  // The sums read v, which is made before the return vector is taken and filled with the marker.
  const NCDataVector<T> v(vector);
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, columns);
  NCDataVector<T>& result = *holder.vector;
  // Every entry starts as missing, and only columns with a usable denominator are overwritten
  // below.
  result.SetAllValues(NCMisVal<T>);
  const std::size_t k = static_cast<std::size_t>(columns);
  // Over the rows where both the cell and v are present; for a complete
  // column and a complete v that is every row.
  std::vector<double> sxv(k + 1, 0.0), sxx(k + 1, 0.0), svv(k + 1, 0.0);
  const T* vv = v.data;
  for (int i = 1; i <= rows; ++i) {
    const T vi = vv[i];
    if (vi == NCMisVal<T>) continue;
    const double vd = vi;
    const T* x = rowData[i].data;
    for (int j = 1; j <= columns; ++j) {
      const T xij = x[j];
      if (xij == NCMisVal<T>) continue;
      const std::size_t jj = static_cast<std::size_t>(j);
      sxv[jj] += xij * vd;
      sxx[jj] += static_cast<double>(xij) * xij;
      // The sum over v is kept per column, since each column's gaps leave out different entries of
      // v.
      svv[jj] += vd * vd;
    }
  }
  for (int j = 1; j <= columns; ++j) {
    const std::size_t jj = static_cast<std::size_t>(j);
    const double product = sxx[jj] * svv[jj];
    // No common present row, or a column or v of zeros, leaves the product at 0 and the entry
    // missing. The bound also keeps nearly vanishing products out of the division.
    if (std::fabs(product) > 1e-30) result(j, NCFiniteOrMisVal<T>(sxv[jj] / std::sqrt(product)));
  }
  return result;
}

// Scores each column by how many columns share its cell, summed over grids of doubling fineness,
// and then scales the scores to 0..1. With bins or levels below 1 the method picks them itself.
// Columns with a missing cell are not counted and keep the score 0.
template <typename T>
NCDataVector<T> NCDataMatrix<T>::GetDensity(int bins, int levels, bool shifted) const {
  const int d = rows;
  const int n = columns;
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, n);
  NCDataVector<T>& result = *holder.vector;
  result.SetAllValues(T(0));
  if (d == 0 || n == 0) return result;
  if (bins < 1) {
    // The default is the (d + 1)-th root of n, cut to a whole number: 100 columns and 2 rows give
    // 100^(1/3) = 4.64, so 4 bins. The root is taken in the precision of T, because near a whole
    // number the precision decides which side the cut falls on.
    if constexpr (sizeof(T) == sizeof(float)) {
      const float exponent = static_cast<float>(1.0 / (d + 1));
      const float power = std::pow(static_cast<float>(n), exponent);
      bins = static_cast<int>(power);
    } else {
      bins = static_cast<int>(std::pow(static_cast<double>(n), 1.0 / (d + 1)));
    }
    if (bins < 1) bins = 1;
  }
  // The finer the basic grid already is, the fewer times it is halved further.
  if (levels < 1) {
    if (bins > 1000)
      levels = 1;
    else if (bins > 500)
      levels = 2;
    else if (bins > 200)
      levels = 4;
    else if (bins > 50)
      levels = 8;
    else
      levels = 16;
  }
  // Below 5000 columns the shifted grids are used even when the caller did not ask for them.
  const bool withShifted = shifted || n < 5000;
  {
    // The largest grid must be one that can be held.
    int top = 1;
    while (top * 2 <= levels) top *= 2;
    const double cellsPerDimension = static_cast<double>(withShifted ? bins + 1 : bins) * top;
    // Compared as logarithms so that many rows cannot overflow the product. At 80 cells per
    // dimension, 4 rows need 4.1e7 counters and pass, while 5 need 3.3e9 and are refused.
    if (d * std::log10(cellsPerDimension) > std::log10(kMaxDensityCells))
      throw NCError(CString("GetDensity: the density grid is too large for the number of rows"));
  }
  std::vector<double> low(static_cast<std::size_t>(d) + 1), width(static_cast<std::size_t>(d) + 1);
  for (int r = 1; r <= d; ++r) {
    T mn, mx;
    rowData[r].GetMinMax(mn, mx);
    low[static_cast<std::size_t>(r)] = mn;
    // A row whose present values are all equal would have width 0; any positive width avoids the
    // division by zero and puts all its points in one cell.
    width[static_cast<std::size_t>(r)] = mn < mx ? (static_cast<double>(mx) - mn) / bins : 0.001;
  }
  std::vector<int> taking;
  for (int j = 1; j <= n; ++j)
    if ((*columnMisVal)[j] == 0) taking.push_back(j);
  std::vector<double> score(static_cast<std::size_t>(n) + 1, 0.0);
  // Scratch shared by all calls of locate, which must run directly before each use of the grid. It
  // also means that the points cannot be handled by several threads as written.
  std::vector<int> index(static_cast<std::size_t>(d));
  // One grid: cells per dimension, cell width divisor, origin shift in cells.
  auto countGrid = [&](int cells, int divisor, double shift, int weight) {
    const NDimensionalMatrix::DimensionList dims(static_cast<std::size_t>(d), cells);
    NDimensionalMatrix grid(dims, 0, 0);
    auto locate = [&](int j) {
      for (int r = 1; r <= d; ++r) {
        const double w = width[static_cast<std::size_t>(r)] / divisor;
        const double origin = low[static_cast<std::size_t>(r)] - shift * w;
        double c = std::floor((rowData[r].data[j] - origin) / w) + 1.0;
        // The largest value falls just past the last cell and is drawn back. With low 0, high 10
        // and 5 cells of width 2, the value 10 gives floor(5) + 1 = 6 and so cell 5. The clamp
        // takes care of rounding beyond that.
        if (c > cells) c -= 1.0;
        c = std::clamp(c, 1.0, static_cast<double>(cells));
        index[static_cast<std::size_t>(r - 1)] = static_cast<int>(c);
      }
    };
    for (int j : taking) {
      locate(j);
      grid.Set(index, grid.Get(index) + weight);
    }
    for (int j : taking) {
      locate(j);
      score[static_cast<std::size_t>(j)] += grid.Get(index);
    }
  };
  // Cells halve in width at each step and weigh more the finer they are: h = 1, 2, 4, 8, 16 gives
  // weights 1, 2, 3, 5, 9.
  for (int h = 1; h <= levels; h *= 2) countGrid(bins * h, h, 0.0, (h + 2) / 2);
  // The second set starts half a cell lower, so neighbours split by a cell border in the first set
  // can fall together here. The extra bin covers the half cell that the shift leaves open at the
  // top.
  if (withShifted)
    for (int m = 1; m <= levels; m *= 2) countGrid((bins + 1) * m, m, 0.5, (m + 2) / 2);
  // The range is taken over all columns, so one incomplete column with its score of 0 sets the
  // lower end.
  double lo = score[1], hi = score[1];
  for (int j = 1; j <= n; ++j) {
    lo = std::min(lo, score[static_cast<std::size_t>(j)]);
    hi = std::max(hi, score[static_cast<std::size_t>(j)]);
  }
  for (int j = 1; j <= n; ++j) {
    double s = score[static_cast<std::size_t>(j)];
    // Scores 0, 6, 12 become 0, 0.5, 1. If all scores are equal there is no range to divide by,
    // and they are returned unscaled.
    if (lo < hi) s = (s - lo) / (hi - lo);
    result(j, static_cast<T>(s));
  }
  return result;
}

// The member templates are defined in this source file and not in a header, so other sources can
// link only to what is instantiated here. A method added above needs a line in this list too.
#define NC_INSTANTIATE_MATRIX_STATISTICS(T)                                                     \
  template double NCDataMatrix<T>::GetMean() const;                                            \
  template double NCDataMatrix<T>::GetSS() const;                                              \
  template double NCDataMatrix<T>::GetSSAroundColumnMeans() const;                             \
  template double NCDataMatrix<T>::GetColumnMean(int) const;                                   \
  template double NCDataMatrix<T>::GetColumnSS(int, double) const;                             \
  template std::vector<double> NCDataMatrix<T>::GetColumnsSS(double) const;                    \
  template bool NCDataMatrix<T>::GetColumnsSSAfterShift(const std::vector<double>&, std::vector<double>&) const; \
  template std::vector<double> NCDataMatrix<T>::GetColumnsMean() const;                        \
  template bool NCDataMatrix<T>::GetColumnsAndRowsSS(std::vector<double>&, std::vector<double>&) const; \
  template double NCDataMatrix<T>::GetColumnStdDev(int, float) const;                          \
  template std::vector<double> NCDataMatrix<T>::GetColumnsStdDev(float) const;                 \
  template double NCDataMatrix<T>::GetColumnSkewness(int, int) const;                          \
  template double NCDataMatrix<T>::GetColumnSkewnessTest(int, int) const;                      \
  template double NCDataMatrix<T>::GetColumnKurtosis(int) const;                               \
  template double NCDataMatrix<T>::GetColumnMedian(int) const;                                 \
  template void NCDataMatrix<T>::GetColumnMinMax(int, T&, T&) const;                           \
  template void NCDataMatrix<T>::GetRowMinMax(int, T&, T&) const;                              \
  template NCDataVector<T> NCDataMatrix<T>::GetColumnCorrelation(const NCDataVector<T>&) const; \
  template NCDataVector<T> NCDataMatrix<T>::GetDensity(int, int, bool) const;

NC_INSTANTIATE_MATRIX_STATISTICS(float)
NC_INSTANTIATE_MATRIX_STATISTICS(double)
#undef NC_INSTANTIATE_MATRIX_STATISTICS
