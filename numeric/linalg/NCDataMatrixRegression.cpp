// The NIPALS regressions of a data matrix: every column on a score vector
// (loadings) and every row on a loading vector (scores), skipping missing
// cells pair by pair, and the start vector of the iteration.
//
// Both regressions split the matrix into tasks of a fixed size that depends
// only on the matrix's shape (TaskTeam.h): the row regression into blocks of
// rows, the column regression into blocks of rows times tiles of columns,
// each task summing its block in row order into a slot of its own; the
// slots are then added in block order. So every coefficient is formed in
// the same order whatever the number of threads, and a thread the machine
// does not run holds up no more than one task.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/FloatNipalsKernels.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/ManyVectorKernels.h"
#include "numeric/linalg/RowOrderColumnSums.h"
#include "numeric/linalg/UnsetVector.h"

namespace {

constexpr int kColumnTile = 2048;
constexpr int kVisitRows = 16;  // rows a visitor is shown at once, at least

// num[j] += td * x[j] for j = 0 .. n - 1: the vector kernel for float rows.
inline void NipalsAddScaledRow(double* num, const float* x, double td, int n) { NCAddScaledFloat(num, x, td, n); }
inline void NipalsAddScaledRow(double* num, const double* x, double td, int n) {
  for (int j = 0; j < n; ++j) num[j] += td * x[j];
}

// Adds rows i .. i + 3 to the column sums of ColumnBlockSums when all four
// are complete and have a score; false, having changed nothing, otherwise.
bool AddFourCompleteRows(const NCDataVector<float>* rowData, int i, const float* t, bool tMissing, int c0, int width,
                         double* num, double& completeRows) {
  const float* x[4];
  double factors[4];
  for (int r = 0; r < 4; ++r) {
    const NCDataVector<float>& row = rowData[i + r];
    if (row.GetNumMisVal() != 0 || (tMissing && t[i + r] == NCMisVal<float>)) return false;
    x[r] = row.GetVector() + c0;
    factors[r] = t[i + r];
  }
  NCAddScaledFloat4(num, x, factors, width);
  for (int r = 0; r < 4; ++r) completeRows += factors[r] * factors[r];
  return true;
}

// Sums of the columns [c0, c1) over the rows [r0, r1] where t is present:
// num = x t over the present cells; partial = t^2 over the present cells
// (complete rows add to one shared sum, rows with missing cells to the
// column's).
template <typename T>
void ColumnBlockSums(const NCDataVector<T>* rowData, int r0, int r1, const T* t, bool tMissing, int c0, int c1,
                     double* num, double* partial) {
  const int width = c1 - c0;
  std::fill(num, num + width, 0.0);
  std::fill(partial, partial + width, 0.0);
  double completeRows = 0.0;
  if constexpr (std::is_same_v<T, float>) {
    if (width == 1) {
      // A single column (a response): the vector kernels' one-cell
      // additions without their calls. A float times a float is exact in
      // double, so a fused multiply-add and a product then a sum, whichever
      // kernel the processor takes, round alike.
      double sum = 0.0, pairs = 0.0;
      for (int i = r0; i <= r1; ++i) {
        if (i + 3 <= r1) {
          bool four = true;
          for (int r = 0; r < 4 && four; ++r)
            four = rowData[i + r].GetNumMisVal() == 0 && !(tMissing && t[i + r] == NCMisVal<T>);
          if (four) {
            double factors[4];
            for (int r = 0; r < 4; ++r) factors[r] = t[i + r];
            for (int r = 0; r < 4; ++r) sum = std::fma(factors[r], static_cast<double>(rowData[i + r].GetVector()[c0]), sum);
            for (int r = 0; r < 4; ++r) completeRows += factors[r] * factors[r];
            i += 3;
            continue;
          }
        }
        const T ti = t[i];
        if (tMissing && ti == NCMisVal<T>) continue;
        const double td = ti;
        const NCDataVector<T>& row = rowData[i];
        const T x = row.GetVector()[c0];
        if (row.GetNumMisVal() == 0) {
          sum = std::fma(td, static_cast<double>(x), sum);
          completeRows += td * td;
        } else if (x != NCMisVal<T>) {
          sum += td * x;
          pairs += td * td;
        }
      }
      num[0] = sum;
      partial[0] = pairs + completeRows;
      return;
    }
  }
  for (int i = r0; i <= r1; ++i) {
    if constexpr (std::is_same_v<T, float>) {
      // Four complete rows with scores at once: the sums are read and
      // written once for the four, each addition rounded as row by row.
      if (i + 3 <= r1 && AddFourCompleteRows(rowData, i, t, tMissing, c0, width, num, completeRows)) {
        i += 3;
        continue;
      }
    }
    const T ti = t[i];
    if (tMissing && ti == NCMisVal<T>) continue;
    const double td = ti;
    const NCDataVector<T>& row = rowData[i];
    const T* x = row.GetVector() + c0;
    if (row.GetNumMisVal() == 0) {
      NipalsAddScaledRow(num, x, td, width);
      completeRows += td * td;
    } else {
      const double tt = td * td;
      for (int j = 0; j < width; ++j) {
        if (x[j] == NCMisVal<T>) continue;
        num[j] += td * x[j];
        partial[j] += tt;
      }
    }
  }
  for (int j = 0; j < width; ++j) partial[j] += completeRows;
}

// The coefficient of column j from its sums, written when it can be formed;
// returns whether a present value was written.
template <typename T>
bool StoreCoefficient(T* values, int j, double num, double partial, double ss, int pattern, bool floored,
                      int columnMissing, int rows) {
  double denominator;
  switch (pattern) {
    case 0:
      denominator = ss;
      break;
    case 1:
      if (columnMissing == 0) {
        denominator = ss;
      } else if (columnMissing >= rows) {
        return false;
      } else {
        denominator = partial;
        if (floored && ss / 3.0 > denominator) denominator = ss / 3.0;
      }
      break;
    case 2:
    case 3:
      denominator = partial;
      if (floored && ss / 3.0 > denominator) denominator = ss / 3.0;
      break;
    default:
      num = 0.0;
      denominator = ss;
      break;
  }
  if (!(std::fabs(denominator) > NCTinyDenominator)) return false;
  const T value = NCFiniteOrMisVal<T>(num / denominator);
  values[j] = value;
  return value != NCMisVal<T>;
}

}  // namespace

template <typename T>
void NCDataMatrix<T>::TakeReturnVector(VectorDestroyer<T>& holder, int n) const {
  GetReturnVector(holder, n);
  if (holder.vector->size() != n) holder.vector->SetSize(n);
}

template <typename T>
void NCDataMatrix<T>::TakeReturnMatrix(MatrixDestroyer<T>& holder, int nRows, int nColumns) const {
  NCDataMatrix* target = resultMatrix;
  if (target != nullptr && (target->rows != nRows || target->columns != nColumns)) {
    resultMatrix = nullptr;
    NCThrowDimensionMismatch("result target");
  }
  GetReturnMatrix(holder, nRows, nColumns);
}

template <typename T>
void NCDataMatrix<T>::RecountColumnMisVal() {
  int* counts = ColumnCounts();
  if (counts != nullptr) std::fill(counts + 1, counts + 1 + columns, 0);
  int total = 0;
  for (int i = 1; i <= rows; ++i) {
    const NCDataVector<T>& row = rowData[i];
    if (row.numMisVal == 0) continue;
    total += row.numMisVal;
    const T* x = row.data;
    for (int j = 1; j <= columns; ++j)
      if (x[j] == NCMisVal<T>) ++counts[j];
  }
  numMisVal = total;
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::RegressColumnsBody(const NCDataVector<T>& regressor, bool floored,
                                                    const IndexVector* groupVector, int excludedGroup) const {
  // Held before the target is taken: the target may be the regressor.
  const NCDataVector<T> t(regressor);
  if (t.size() != rows) NCThrowDimensionMismatch("RegressColumns");
  if (groupVector != nullptr && groupVector->size() < columns) NCThrowDimensionMismatch("RegressColumns");
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, columns);
  NCDataVector<T>& result = *holder.vector;
  result.SetAllValues(NCMisVal<T>);
  result.ForceUnlink();
  const int k = columns;
  if (k == 0) return result;
  const double ss = t.GetSS();
  const bool tMissing = t.GetNumMisVal() > 0;
  const int pattern = (numMisVal != 0 ? 1 : 0) | (tMissing ? 2 : 0);
  T* values = result.data;
  const T* tv = t.GetVector();
  const int* groupOf = groupVector != nullptr ? groupVector->GetPtr() : nullptr;
  const int* columnMissing = columnMisVal->GetPtr();
  const int tile = std::min(k, kColumnTile);
  const int tiles = (k + tile - 1) / tile;
  const int nRows = rows;
  const int blockRows = NCRowsPerTask(tile, nRows);
  const int blocks = nRows > 0 ? (nRows + blockRows - 1) / blockRows : 1;
  // Block b's sums of column j at [b][j - 1] of num and of partial.
  const std::size_t width = static_cast<std::size_t>(k);
  std::vector<double> sums(static_cast<std::size_t>(blocks) * width * 2, 0.0);
  const NCDataVector<T>* rowArray = rowData;
  NCMultiThreading::RunTasks(blocks * tiles, [&](int task) {
    const int b = task / tiles;
    const int c0 = 1 + (task % tiles) * tile;
    const int c1 = std::min(c0 + tile, k + 1);
    double* num = sums.data() + static_cast<std::size_t>(b) * width * 2 + static_cast<std::size_t>(c0 - 1);
    const int r0 = 1 + b * blockRows;
    const int r1 = std::min(nRows, (b + 1) * blockRows);
    ColumnBlockSums(rowArray, r0, r1, tv, tMissing, c0, c1, num, num + width);
  });
  int written = 0;
  for (int j = 1; j <= k; ++j) {
    if (groupOf != nullptr && groupOf[j] == excludedGroup) continue;
    double num = 0.0, partial = 0.0;
    for (int b = 0; b < blocks; ++b) {
      const double* block = sums.data() + static_cast<std::size_t>(b) * width * 2;
      num += block[j - 1];
      partial += block[width + static_cast<std::size_t>(j - 1)];
    }
    if (StoreCoefficient(values, j, num, partial, ss, pattern, floored, columnMissing[j], nRows)) ++written;
  }
  result.numMisVal = k - written;
  return result;
}

template <typename T>
void NCDataMatrix<T>::RegressOneColumn(T* values, int j, const NCDataMatrix& x, const NCDataVector<T>& t, double ss,
                                       int pattern, int& counter) {
  if (t.size() != x.rows || j < 1 || j > x.columns) NCThrowDimensionMismatch("RegressOneColumn");
  double num = 0.0, partial = 0.0;
  ColumnBlockSums(x.rowData, 1, x.rows, t.GetVector(), t.GetNumMisVal() > 0, j, j + 1, &num, &partial);
  if (StoreCoefficient(values, j, num, partial, ss, pattern, false, x.GetColumnMisVal(j), x.rows)) --counter;
}

template <typename T>
void NCDataMatrix<T>::SpecialNipalsRegressOneColumnFix(T* values, int j, const NCDataMatrix& x,
                                                       const NCDataVector<T>& t, double ss, int pattern,
                                                       int& counter) {
  if (t.size() != x.rows || j < 1 || j > x.columns) NCThrowDimensionMismatch("SpecialNipalsRegressOneColumnFix");
  double num = 0.0, partial = 0.0;
  ColumnBlockSums(x.rowData, 1, x.rows, t.GetVector(), t.GetNumMisVal() > 0, j, j + 1, &num, &partial);
  if (StoreCoefficient(values, j, num, partial, ss, pattern, true, x.GetColumnMisVal(j), x.rows)) --counter;
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::RegressColumns(const NCDataVector<T>& t) const {
  return RegressColumnsBody(t, false, nullptr, 0);
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressColumnsFix(const NCDataVector<T>& t) const {
  return RegressColumnsBody(t, true, nullptr, 0);
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressColumnsFix(const NCDataVector<T>& t,
                                                                const IndexVector* groupVector,
                                                                int excludedGroup) const {
  return RegressColumnsBody(t, true, groupVector, excludedGroup);
}

namespace {

// The loading vector of a float row regression with the positions that
// take no part (left out by the group rule, or missing) set to 0 and masked
// off, for the vector kernels (NCDotMaskedFloat). all is the sum of squares
// of the positions that take part.
struct MaskedLoading {
  std::vector<float> values;
  std::vector<std::uint32_t> mask;
  double all = 0.0;
  bool masked = false;  // some position takes no part

  template <typename Excluded>
  MaskedLoading(const float* p, int k, Excluded excluded)
      : values(static_cast<std::size_t>(k) + 1, 0.0f), mask(static_cast<std::size_t>(k) + 1, 0u) {
    for (int j = 1; j <= k; ++j) {
      if (excluded(j) || p[j] == NCMisVal<float>) {
        masked = true;
        continue;
      }
      values[static_cast<std::size_t>(j)] = p[j];
      mask[static_cast<std::size_t>(j)] = NCMaskAll;
    }
    all = NCDotCompleteFloat(values.data(), values.data(), k);
  }
};

// The regression of one row on p. mode 0: plain; 1: floored; 2: floored,
// group vector; 3: floored, arithmetic groups.
template <typename T>
struct RowOnLoading {
  const T* pv;
  int k;
  int mode;
  const int* groupOf;
  int group;
  int groups;
  bool pMissing;
  bool excluding;
  double ppSS;  // p'p, shared by complete rows when nothing is excluded
  // Float rows go through the vector kernels, with p masked where it takes
  // no part.
  std::unique_ptr<MaskedLoading> vectorised;

  RowOnLoading(const NCDataVector<T>& p, int mode_, const int* groupOf_, int group_, int groups_)
      : pv(p.GetVector()),
        k(p.size()),
        mode(mode_),
        groupOf(groupOf_),
        group(group_),
        groups(groups_),
        pMissing(p.GetNumMisVal() > 0),
        excluding(mode_ == 2 || (mode_ == 3 && groups_ > 1)),
        ppSS(pMissing || excluding ? 0.0 : NCDotComplete(pv, pv, k)) {
    if constexpr (std::is_same_v<T, float>) {
      if (mode == 2)
        vectorised = std::make_unique<MaskedLoading>(pv, k, NCGroupVectorExclusion{groupOf, group});
      else if (mode == 3 && groups > 1)
        vectorised = std::make_unique<MaskedLoading>(pv, k, NCModuloExclusion{group, groups});
      else
        vectorised = std::make_unique<MaskedLoading>(pv, k, NCNoExclusion{});
    }
  }

  T operator()(const NCDataVector<T>& row) const {
    double cross, pairs, all;
    bool anyPair = false;
    if constexpr (std::is_same_v<T, float>) {
      // pairs is 0 when no position pairs up, so the test below covers that
      // case without a flag.
      const MaskedLoading& m = *vectorised;
      all = m.all;
      if (row.GetNumMisVal() != 0) {
        NCPairSumsMaskedFloat(m.values.data(), m.mask.data(), row.GetVector(), k, cross, pairs);
      } else {
        cross = m.masked ? NCDotMaskedFloat(m.values.data(), m.mask.data(), row.GetVector(), k)
                         : NCDotCompleteFloat(pv, row.GetVector(), k);
        pairs = all;
      }
      anyPair = true;
    } else if (!excluding && !pMissing && row.GetNumMisVal() == 0) {
      cross = NCDotComplete(pv, row.GetVector(), k);
      pairs = all = ppSS;
      anyPair = k > 0;
    } else if (mode == 2) {
      NCPairSums(pv, row.GetVector(), k, pMissing, row.GetNumMisVal() > 0, NCGroupVectorExclusion{groupOf, group},
                 cross, pairs, all, anyPair);
    } else if (mode == 3 && groups > 1) {
      NCPairSums(pv, row.GetVector(), k, pMissing, row.GetNumMisVal() > 0, NCModuloExclusion{group, groups}, cross,
                 pairs, all, anyPair);
    } else {
      NCPairSums(pv, row.GetVector(), k, pMissing, row.GetNumMisVal() > 0, NCNoExclusion{}, cross, pairs, all,
                 anyPair);
    }
    if (!anyPair || pairs < NCTinyDenominator) return NCMisVal<T>;
    double denominator = pairs;
    if (mode != 0 && all * (1.0 / 3.0) > denominator) denominator = all * (1.0 / 3.0);
    return NCFiniteOrMisVal<T>(cross / denominator);
  }

  // Whether a complete float row of one cell may take OneCell.
  bool TakesOneCell() const {
    if constexpr (std::is_same_v<T, float>) return k == 1 && !vectorised->masked;
    return false;
  }
  // operator() on a complete float row of one cell x, p unmasked: the
  // kernel's product as it forms it (its lanes of zeros added before the
  // one product), without a call per row.
  T OneCell(T x) const {
    double tail = 0.0;
    tail += static_cast<double>(pv[1]) * x;
    const double cross = (0.0 + 0.0) + tail;
    const double all = vectorised->all;
    if (all < NCTinyDenominator) return NCMisVal<T>;
    double denominator = all;
    if (mode != 0 && all * (1.0 / 3.0) > denominator) denominator = all * (1.0 / 3.0);
    return NCFiniteOrMisVal<T>(cross / denominator);
  }
};

}  // namespace

template <typename T>
NCDataVector<T> NCDataMatrix<T>::RegressRowsBody(const NCDataVector<T>& regressor, int mode,
                                                 const IndexVector* groupVector, int group, int groups) const {
  const NCDataVector<T> p(regressor);  // the target may be the regressor
  if (p.size() != columns) NCThrowDimensionMismatch("RegressRows");
  if (mode == 2 && groupVector->size() < columns) NCThrowDimensionMismatch("RegressRows");
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, rows);
  NCDataVector<T>& result = *holder.vector;
  result.ForceUnlink();
  T* values = result.data;
  const int n = rows;
  const RowOnLoading<T> regress(p, mode, mode == 2 ? groupVector->GetPtr() : nullptr, group, groups);
  const NCDataVector<T>* rowArray = rowData;
  const int blockRows = NCRowsPerIndependentTask(columns, n);
  const int blocks = (n + blockRows - 1) / blockRows;
  std::vector<int> missingOf(static_cast<std::size_t>(std::max(blocks, 0)), 0);
  // A single column (a response's scores): its complete rows without a
  // kernel call each.
  const bool oneCell = regress.TakesOneCell();
  NCMultiThreading::RunTasks(blocks, [&](int block) {
    int missing = 0;
    const int last = std::min(n, (block + 1) * blockRows);
    for (int i = 1 + block * blockRows; i <= last; ++i) {
      const NCDataVector<T>& row = rowArray[i];
      const T value = oneCell && row.GetNumMisVal() == 0 ? regress.OneCell(row.GetVector()[1]) : regress(row);
      values[i] = value;
      missing += value == NCMisVal<T> ? 1 : 0;
    }
    missingOf[static_cast<std::size_t>(block)] = missing;
  });
  int missing = 0;
  for (int m : missingOf) missing += m;
  result.numMisVal = missing;
  return result;
}

// The frame of the fused passes over complete rows: the row blocks of the
// column regression (RegressColumnsBody), last to first with
// lastBlocksFirst, each given to rowsOfBlock(block, r0, r1, num), which
// sets the scores of rows r0..r1, adds the rows into the block's column sums
// num[0..k-1] (cleared) and returns how many scores are missing. Then, when
// none is, loadings[j] for every column j not of excludedGroup from the
// blocks' sums added in block order over ss(), the scores' sum of squares;
// returns how many it wrote, or -1 (loadings untouched) when a score is
// missing.
template <typename T, typename RowsOfBlock, typename ScoresSS>
int FusedPassLoadings(int n, int k, bool lastBlocksFirst, const RowsOfBlock& rowsOfBlock, const ScoresSS& ss,
                      const int* groupOf, int excludedGroup, const int* columnMissing, T* loadings) {
  const int tile = std::min(k, kColumnTile);
  const int blockRows = NCRowsPerTask(tile, n);
  const int blocks = (n + blockRows - 1) / blockRows;
  const std::size_t width = static_cast<std::size_t>(k);
  NCUnsetVector<double> sums(static_cast<std::size_t>(blocks) * width);
  std::vector<int> missingOf(static_cast<std::size_t>(blocks), 0);
  NCMultiThreading::RunTasks(blocks, [&](int task) {
    const int block = lastBlocksFirst ? blocks - 1 - task : task;
    double* num = sums.data() + static_cast<std::size_t>(block) * width;
    std::fill(num, num + width, 0.0);
    missingOf[static_cast<std::size_t>(block)] =
        rowsOfBlock(block, 1 + block * blockRows, std::min(n, (block + 1) * blockRows), num);
  });
  for (int m : missingOf)
    if (m != 0) return -1;
  const double scoresSS = ss();
  int written = 0;
  for (int j = 1; j <= k; ++j) {
    if (groupOf != nullptr && groupOf[j] == excludedGroup) continue;
    double sum = 0.0;
    const double* column = sums.data() + static_cast<std::size_t>(j - 1);
    for (int b = 0; b < blocks; ++b) sum += column[static_cast<std::size_t>(b) * width];
    if (StoreCoefficient(loadings, j, sum, 0.0, scoresSS, 0, true, columnMissing[j], n)) ++written;
  }
  return written;
}

// A fused pass's scores (set by rowsOfBlock, as FusedPassLoadings says) and
// loadings into t and next; false, leaving them alone, when a score is
// missing.
template <typename T, typename RowsOfBlock>
bool FinishFusedPass(const NCDataVector<T>& scores, const RowsOfBlock& rowsOfBlock, const int* groupOf,
                     int excludedGroup, bool lastBlocksFirst, const int* columnMissing, int k, NCDataVector<T>& t,
                     NCDataVector<T>& next) {
  std::vector<T> loadings(static_cast<std::size_t>(k) + 1, NCMisVal<T>);  // position 0 unused
  const auto ss = [&scores] { return scores.GetSS(); };
  if (FusedPassLoadings(scores.size(), k, lastBlocksFirst, rowsOfBlock, ss, groupOf, excludedGroup, columnMissing,
                        loadings.data()) < 0)
    return false;
  NCDataVector<T> values;
  values.CopyZeroBasedVector(loadings.data() + 1, k);
  t = scores;
  next = values;
  return true;
}

// The fused pass over a complete matrix with a complete loading vector, the
// common case of a PCA: no pair sums are needed, so rows go through the
// kernels two at a time for their scores and four at a time into the column
// sums, which reads the loadings and the sums once per pair or quadruple
// instead of once per row. Every sum keeps the order and rounding of the
// row-by-row pass, so the results are the same bits. Returns false, having
// changed nothing, when a score cannot be formed; the general pass then
// handles the rows without one.
template <typename T>
bool NCDataMatrix<T>::CompleteRowsThenColumns(const NCDataVector<T>& p, const IndexVector* groupVector,
                                              int excludedGroup, NCDataVector<T>& t, NCDataVector<T>& next,
                                              RowVisitor* visitor, bool lastBlocksFirst) const {
  if constexpr (!std::is_same_v<T, float>) {
    (void)p, (void)groupVector, (void)excludedGroup, (void)t, (void)next, (void)visitor, (void)lastBlocksFirst;
    return false;
  } else {
    const int n = rows;
    const int k = columns;
    const int* groupOf = groupVector != nullptr ? groupVector->GetPtr() : nullptr;
    // Positions of p that take no part (left out, or missing) are masked off
    // in the scores; the column sums need no mask, a left-out column just
    // gets no coefficient.
    std::unique_ptr<MaskedLoading> masked;
    if (groupOf != nullptr)
      masked = std::make_unique<MaskedLoading>(p.GetVector(), k, NCGroupVectorExclusion{groupOf, excludedGroup});
    else if (p.GetNumMisVal() != 0)
      masked = std::make_unique<MaskedLoading>(p.GetVector(), k, NCNoExclusion{});
    const float* pv = masked ? masked->values.data() : p.GetVector();
    const std::uint32_t* mask = masked ? masked->mask.data() : nullptr;
    const double pp = masked ? masked->all : NCDotComplete(pv, pv, k);
    if (pp < NCTinyDenominator) return false;
    // The loadings in double precision once, for the kernels of every row.
    const std::vector<double> pWide(pv, pv + k + 1);
    const NCDataVector<T>* rowArray = rowData;
    NCDataVector<T> scores(n, T(0));
    scores.ForceUnlink();
    T* tv = scores.data;
    const auto rowsOfBlock = [&](int block, int r0, int r1, double* num) {
      int missing = 0;
      int i = r0;
      // The scores of a pair of rows, fetching the start of the two rows
      // read next meanwhile; with add, two rows of the previous quadruple
      // go into the column sums in the same sweep.
      const auto pairScores = [&](const float* const* x, const float* const* after, double* cross,
                                  const NCRowsToAdd* add) {
        if (add != nullptr) {
          if (mask != nullptr)
            NCDotMaskedFloat2AndAdd(pWide.data(), mask, x, k, cross, after, *add);
          else
            NCDotCompleteFloat2AndAdd(pWide.data(), x, k, cross, after, *add);
        } else if (mask != nullptr) {
          NCDotMaskedFloat2(pWide.data(), mask, x, k, cross, after);
        } else {
          NCDotCompleteFloat2(pWide.data(), x, k, cross, after);
        }
      };
      // A quadruple's rows are added to the column sums while the next
      // quadruple's scores are formed (every column still gets its rows in
      // row order, with the same roundings): the adding then reads rows just
      // read, while the scores wait on memory, instead of sweeping the sums
      // once more on its own.
      bool pending = false;
      NCRowsToAdd previous[2] = {};
      // The visitor sees the rows by chunks just read, still in the cache.
      int unvisited = r0;
      for (; i + 3 <= r1; i += 4) {
        if (visitor != nullptr && i - unvisited >= kVisitRows) {
          visitor->Visit(block, unvisited, i - 1);
          unvisited = i;
        }
        const float* x[6];
        double cross[4];
        const bool more = i + 5 <= r1;
        for (int r = 0; r < 4; ++r) x[r] = rowArray[i + r].GetVector();
        x[4] = more ? rowArray[i + 4].GetVector() : nullptr;
        x[5] = more ? rowArray[i + 5].GetVector() : nullptr;
        const auto takeScores = [&](int first) {
          for (int r = first; r < first + 2; ++r) {
            const T value = NCFiniteOrMisVal<T>(cross[r] / pp);
            tv[i + r] = value;
            missing += value == NCMisVal<T> ? 1 : 0;
          }
        };
        pairScores(x, x + 2, cross, pending ? &previous[0] : nullptr);
        pairScores(x + 2, more ? x + 4 : nullptr, cross + 2, pending ? &previous[1] : nullptr);
        takeScores(0);
        takeScores(2);
        // Once a score is missing the sums are not used.
        pending = missing == 0;
        for (int h = 0; h < 2 && pending; ++h) {
          previous[h].sums = num;
          for (int r = 0; r < 2; ++r) {
            previous[h].rows[r] = x[2 * h + r];
            previous[h].factors[r] = static_cast<double>(tv[i + 2 * h + r]);
          }
        }
      }
      if (pending) {
        const float* from[4] = {previous[0].rows[0] + 1, previous[0].rows[1] + 1, previous[1].rows[0] + 1,
                                previous[1].rows[1] + 1};  // the kernel counts from 0
        const double factors[4] = {previous[0].factors[0], previous[0].factors[1], previous[1].factors[0],
                                   previous[1].factors[1]};
        NCAddScaledFloat4(num, from, factors, k);
      }
      for (; i <= r1; ++i) {
        const float* x = rowArray[i].GetVector();
        const double cross = mask != nullptr ? NCDotMaskedFloat(pv, mask, x, k) : NCDotComplete(pv, x, k);
        const T value = NCFiniteOrMisVal<T>(cross / pp);
        tv[i] = value;
        missing += value == NCMisVal<T> ? 1 : 0;
        if (missing == 0) NipalsAddScaledRow(num, x + 1, static_cast<double>(value), k);
      }
      if (visitor != nullptr) visitor->Visit(block, unvisited, r1);
      return missing;
    };
    return FinishFusedPass(scores, rowsOfBlock, groupOf, excludedGroup, lastBlocksFirst, columnMisVal->GetPtr(), k, t,
                           next);
  }
}

template <typename T>
bool NCDataMatrix<T>::NipalsRowsThenColumnsInFloat(const NCDataVector<T>& p, NCDataVector<T>& t,
                                                   NCDataVector<T>& next, bool lastBlocksFirst) const {
  if constexpr (!std::is_same_v<T, float>) {
    (void)p, (void)t, (void)next, (void)lastBlocksFirst;
    return false;
  } else {
    const int n = rows;
    const int k = columns;
    if (n == 0 || k == 0 || numMisVal != 0 || p.size() != k || p.GetNumMisVal() != 0) return false;
    const float* pv = p.GetVector();
    const double pp = NCDotComplete(pv, pv, k);
    if (pp < NCTinyDenominator) return false;
    const NCDataVector<T>* rowArray = rowData;
    NCDataVector<T> scores(n, T(0));
    scores.ForceUnlink();
    T* tv = scores.data;
    const auto rowsOfBlock = [&](int, int r0, int r1, double* num) {
      int missing = 0;
      const auto score = [&](int i, double cross) {
        const T value = NCFiniteOrMisVal<T>(cross / pp);
        tv[i] = value;
        missing += value == NCMisVal<T> ? 1 : 0;
      };
      // Four rows' scores (read side by side, fetching the next four's
      // start), then the same rows, still in the first-level cache, into the
      // column sums.
      int i = r0;
      for (; i + 3 <= r1 && missing == 0; i += 4) {
        const float* x[4];
        for (int r = 0; r < 4; ++r) x[r] = rowArray[i + r].GetVector();
        const bool more = i + 7 <= r1;
        double cross[4];
        const float* after[4] = {};
        if (more)
          for (int r = 0; r < 4; ++r) after[r] = rowArray[i + 4 + r].GetVector();
        NCFloatDot4(pv, x, k, cross, more ? after : nullptr);
        for (int r = 0; r < 4; ++r) score(i + r, cross[r]);
        if (missing != 0) break;
        const float factors[4] = {tv[i], tv[i + 1], tv[i + 2], tv[i + 3]};
        NCFloatAddScaled4(num, x, factors, k, more ? after : nullptr);
      }
      for (; i <= r1 && missing == 0; ++i) {
        const float* x = rowArray[i].GetVector();
        score(i, NCFloatDot(pv, x, k));
        if (missing == 0) NCFloatAddScaled(num, x, tv[i], k);
      }
      return missing;
    };
    return FinishFusedPass(scores, rowsOfBlock, nullptr, -1, lastBlocksFirst, columnMisVal->GetPtr(), k, t, next);
  }
}

template <typename T>
void NCDataMatrix<T>::SpecialNipalsRegressRowsThenColumnsFix(const NCDataVector<T>& regressor,
                                                             const IndexVector* groupVector, int excludedGroup,
                                                             NCDataVector<T>& t, NCDataVector<T>& next,
                                                             RowVisitor* visitor, bool lastBlocksFirst) const {
  const int n = rows;
  const int k = columns;
  if (n == 0 || k == 0) {
    t = SpecialNipalsRegressRowsFix(regressor, groupVector, excludedGroup);
    next = SpecialNipalsRegressColumnsFix(t, groupVector, excludedGroup);
    return;
  }
  const NCDataVector<T> p(regressor);  // the outputs may be the regressor
  if (p.size() != k) NCThrowDimensionMismatch("RegressRows");
  if (groupVector != nullptr && groupVector->size() < k) NCThrowDimensionMismatch("RegressRows");
  const int* groupOf = groupVector != nullptr ? groupVector->GetPtr() : nullptr;
  if constexpr (std::is_same_v<T, float>) {
    if (numMisVal == 0 && CompleteRowsThenColumns(p, groupVector, excludedGroup, t, next, visitor, lastBlocksFirst))
      return;
  }
  const RowOnLoading<T> regress(p, groupVector != nullptr ? 2 : 1, groupOf, excludedGroup, 1);
  NCDataVector<T> scores(n, T(0));
  scores.ForceUnlink();
  T* tv = scores.data;
  // The row blocks of the column regression (RegressColumnsBody), so that
  // every column sum is formed in the same order as there.
  const int tile = std::min(k, kColumnTile);
  const int blockRows = NCRowsPerTask(tile, n);
  const int blocks = (n + blockRows - 1) / blockRows;
  const std::size_t width = static_cast<std::size_t>(k);
  std::vector<double> sums(static_cast<std::size_t>(blocks) * width * 2, 0.0);
  std::vector<int> missingOf(static_cast<std::size_t>(blocks), 0);
  const NCDataVector<T>* rowArray = rowData;
  NCMultiThreading::RunTasks(blocks, [&](int task) {
    const int block = lastBlocksFirst ? blocks - 1 - task : task;
    const int r0 = 1 + block * blockRows;
    const int r1 = std::min(n, (block + 1) * blockRows);
    int missing = 0;
    double* num = sums.data() + static_cast<std::size_t>(block) * width * 2;
    double* partial = num + width;
    double completeRows = 0.0;
    // Each row's score, then at once its share of the column sums while the
    // row is still in the cache: the matrix is read once for both
    // regressions. Row by row, as in ColumnBlockSums, so the sums agree.
    for (int i = r0; i <= r1; ++i) {
      const NCDataVector<T>& row = rowArray[i];
      const T value = regress(row);
      tv[i] = value;
      if (value == NCMisVal<T>) {
        ++missing;
        continue;
      }
      const double td = value;
      const T* x = row.GetVector() + 1;
      if (row.GetNumMisVal() == 0) {
        NipalsAddScaledRow(num, x, td, k);
        completeRows += td * td;
      } else {
        const double tt = td * td;
        for (int j = 0; j < k; ++j) {
          if (x[j] == NCMisVal<T>) continue;
          num[j] += td * x[j];
          partial[j] += tt;
        }
      }
    }
    for (int j = 0; j < k; ++j) partial[j] += completeRows;
    missingOf[static_cast<std::size_t>(block)] = missing;
  });
  int missing = 0;
  for (int m : missingOf) missing += m;
  scores.numMisVal = missing;

  NCDataVector<T> loadings(k, NCMisVal<T>);
  loadings.ForceUnlink();
  const double ss = scores.GetSS();
  const int pattern = (numMisVal != 0 ? 1 : 0) | (missing > 0 ? 2 : 0);
  const int* columnMissing = columnMisVal->GetPtr();
  int written = 0;
  for (int j = 1; j <= k; ++j) {
    if (groupOf != nullptr && groupOf[j] == excludedGroup) continue;
    double num = 0.0, partial = 0.0;
    for (int b = 0; b < blocks; ++b) {
      const double* block = sums.data() + static_cast<std::size_t>(b) * width * 2;
      num += block[j - 1];
      partial += block[width + static_cast<std::size_t>(j - 1)];
    }
    if (StoreCoefficient(loadings.data, j, num, partial, ss, pattern, true, columnMissing[j], n)) ++written;
  }
  loadings.numMisVal = k - written;
  t = scores;
  next = loadings;
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::RegressRows(const NCDataVector<T>& p) const {
  return RegressRowsBody(p, 0, nullptr, 0, 1);
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressRowsFix(const NCDataVector<T>& p, const IndexVector* groupVector,
                                                             int excludedGroup) const {
  if (groupVector != nullptr) return RegressRowsBody(p, 2, groupVector, excludedGroup, 1);
  return RegressRowsBody(p, 1, nullptr, 0, 1);
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressRowsFixWithExclude(const NCDataVector<T>& p, int group,
                                                                        int groups) const {
  return RegressRowsBody(p, 3, nullptr, group, groups);
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::GetNIPALSStartColumn(const std::vector<double>* columnSS) const {
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, rows);
  NCDataVector<T>& result = *holder.vector;
  result.ForceUnlink();
  if (columns == 0) {
    // No column to start from: nothing is known of any row.
    result.SetAllValues(NCMisVal<T>);
    return result;
  }
  int chosen = 1;
  if (columns > 1) {
    const int k = columns;
    const std::size_t width = static_cast<std::size_t>(k) + 1;
    std::vector<double> ss;
    if (columnSS != nullptr && columnSS->size() == width) {
      ss = *columnSS;
    } else {
      // Every column's sum of squares in one pass over the rows, by blocks
      // of rows fixed by the shape and added in block order: the same sums
      // whatever the number of threads.
      const int blockRows = NCRowsPerTask(k, rows);
      const int blocks = rows > 0 ? (rows + blockRows - 1) / blockRows : 0;
      std::vector<double> blockSS(static_cast<std::size_t>(blocks) * width, 0.0);
      const NCDataVector<T>* rowArray = rowData;
      NCMultiThreading::RunTasks(blocks, [&](int block) {
        double* sums = blockSS.data() + static_cast<std::size_t>(block) * width;
        const int last = std::min(rows, (block + 1) * blockRows);
        for (int i = 1 + block * blockRows; i <= last; ++i) {
          const NCDataVector<T>& row = rowArray[i];
          const T* x = row.data;
          if (row.numMisVal == 0) {
            if constexpr (std::is_same_v<T, float>)
              NCAddSquaresFloat(sums + 1, x + 1, k);
            else
              for (int j = 1; j <= k; ++j) sums[j] += static_cast<double>(x[j]) * x[j];
          } else {
            for (int j = 1; j <= k; ++j)
              if (x[j] != NCMisVal<T>) sums[j] += static_cast<double>(x[j]) * x[j];
          }
        }
      });
      ss.assign(width, 0.0);
      for (int b = 0; b < blocks; ++b) {
        const double* sums = blockSS.data() + static_cast<std::size_t>(b) * width;
        for (int j = 1; j <= k; ++j) ss[static_cast<std::size_t>(j)] += sums[j];
      }
    }
    double best = 0.0;
    for (int j = 1; j <= columns; ++j) {
      if ((*columnMisVal)[j] >= rows) continue;  // no sum of squares
      if (ss[j] > best * 1.000001) {
        best = ss[j];
        chosen = j;
      }
    }
  }
  T* values = result.data;
  int missing = 0;
  double largest = 0.0;
  {
    // The column gathered by blocks of rows on the team: a cache line read
    // for every cell, so a tall table's column is worth the threads. The
    // count and the largest value are the same in any order.
    const int blockRows = NCRowsPerIndependentTask(columns, rows);
    const int blocks = rows > 0 ? (rows + blockRows - 1) / blockRows : 0;
    std::vector<int> blockMissing(static_cast<std::size_t>(blocks), 0);
    std::vector<double> blockLargest(static_cast<std::size_t>(blocks), 0.0);
    const NCDataVector<T>* rowArray = rowData;
    const int column = chosen;
    const auto gather = [&](int block) {
      int absent = 0;
      double most = 0.0;
      const int last = std::min(rows, (block + 1) * blockRows);
      for (int i = 1 + block * blockRows; i <= last; ++i) {
        const T x = rowArray[i].data[column];
        values[i] = x;
        if (x == NCMisVal<T>)
          ++absent;
        else
          most = std::max(most, std::fabs(static_cast<double>(x)));
      }
      blockMissing[static_cast<std::size_t>(block)] = absent;
      blockLargest[static_cast<std::size_t>(block)] = most;
    };
    if (blocks > 1)
      NCMultiThreading::RunTasks(blocks, gather);
    else if (blocks == 1)
      gather(0);
    for (int b = 0; b < blocks; ++b) {
      missing += blockMissing[static_cast<std::size_t>(b)];
      largest = std::max(largest, blockLargest[static_cast<std::size_t>(b)]);
    }
  }
  result.numMisVal = missing;
  if (columns > 1 && missing > 0 && missing < rows) {
    // Small alternating values in the holes keep the first score defined
    // without pulling it towards either sign.
    const T m = static_cast<T>(largest / 100.0);
    bool positive = true;
    for (int i = 1; i <= rows; ++i) {
      if (values[i] != NCMisVal<T>) continue;
      values[i] = positive ? m : static_cast<T>(-m);
      positive = !positive;
    }
    result.RecountMisVal();
  }
  return result;
}

template <typename T>
bool NCDataMatrix<T>::AddVprimVThenSums(const NCDataVector<T>& u, const NCDataVector<T>& v, float f,
                                        const NCDataVector<T>& t, double& ss, NCDataVector<T>& regression,
                                        SlotSums* bySlot, Squares* squares) {
  return AddVprimVThenSumsBody(u, v, f, &t, &ss, &regression, bySlot, squares);
}

template <typename T>
bool NCDataMatrix<T>::AddVprimVThenSquares(const NCDataVector<T>& u, const NCDataVector<T>& v, float f,
                                           Squares& squares) {
  return AddVprimVThenSumsBody(u, v, f, nullptr, nullptr, nullptr, nullptr, &squares);
}

template <typename T>
bool NCDataMatrix<T>::SumsForRegressionOn(const NCDataVector<T>& t, double& ss, NCDataVector<T>& regression,
                                          SlotSums* bySlot, Squares* squares) const {
  if (t.size() != rows) NCThrowDimensionMismatch("SumsForRegressionOn");
  // Without the update the body only reads the rows.
  const NCDataVector<T> none;
  return const_cast<NCDataMatrix*>(this)->AddVprimVThenSumsBody(none, none, 0.0f, &t, &ss, &regression, bySlot,
                                                                squares, false);
}

template <typename T>
bool NCDataMatrix<T>::AddVprimVThenSumsBody(const NCDataVector<T>& u, const NCDataVector<T>& v, float f,
                                            const NCDataVector<T>* t, double* ssOut, NCDataVector<T>* regressionOut,
                                            SlotSums* bySlot, Squares* squares, bool update) {
  if (update && (u.size() != rows || v.size() != columns)) NCThrowDimensionMismatch("AddVprimV");
  if constexpr (!std::is_same_v<T, float>) {
    if (update) AddVprimV(u, v, f);
    return false;
  } else {
    const int n = rows, k = columns;
    // Without t only the update and the squares: no regression, no total.
    const bool regress = t != nullptr;
    if (n == 0 || k == 0 || numMisVal != 0 || (update && (u.GetNumMisVal() != 0 || v.GetNumMisVal() != 0)) ||
        (regress && (t->size() != n || t->GetNumMisVal() != 0)) || (!update && !regress)) {
      if (update) AddVprimV(u, v, f);
      return false;
    }
    if (!regress) bySlot = nullptr;
    // Held before un-sharing: any of them may share a buffer with a row.
    const NCDataVector<T> uu(u), vv(v), tt(regress ? *t : NCDataVector<T>());
    if (update) ForceUnlink();
    int* counts = update ? ColumnCounts() : nullptr;
    const T* uv = uu.data;
    const T* vvals = vv.data;
    const T* tv = tt.data;
    const T ff = static_cast<T>(f);
    // The row blocks of the column regression (RegressColumnsBody), each
    // summed in row order four rows at a time from its first, as
    // ColumnBlockSums does; each row's sum of squares is kept and added up
    // afterwards in the blocks of GetSS.
    const int tile = std::min(k, kColumnTile);
    const int blockRows = NCRowsPerTask(tile, n);
    const int blocks = (n + blockRows - 1) / blockRows;
    const std::size_t width = static_cast<std::size_t>(k);
    // Each task clears its own parts of these.
    NCUnsetVector<double> sums(regress ? static_cast<std::size_t>(blocks) * width : 0);
    NCUnsetVector<double> rowSS(regress ? static_cast<std::size_t>(n) + 1 : 0);
    std::vector<int> addedBy(static_cast<std::size_t>(blocks), 0);
    // The slots' sums of each block, from the chunks of its rows just
    // updated, while they are in the cache.
    int slots = bySlot != nullptr && bySlot->slot != nullptr ? std::max(bySlot->slots, 0) : 0;
    for (int i = 0; i < n && slots > 0; ++i)
      if (bySlot->slot[i] < 0 || bySlot->slot[i] >= slots) {
        bySlot->sums.clear();
        slots = 0;
      }
    const std::size_t perBlock = static_cast<std::size_t>(slots) * width;
    NCUnsetVector<double> slotSums(perBlock * static_cast<std::size_t>(blocks));
    const int slotTile = NCSumsTile(slots, k);
    NCDataVector<T>* rowArray = rowData;
    // The squares of each chunk of rows just updated, while they are in the
    // cache; the columns' sums there only where the chunks come one after
    // the other in row order on this thread, else block by block.
    std::vector<double> squareRows, squareColumns;
    const bool inOrder = NCMultiThreading::ThreadingControl::TeamSize() <= 1;
    if (squares != nullptr) {
      squareRows.assign(static_cast<std::size_t>(n) + 1, 0.0);
      if (inOrder) squareColumns.assign(static_cast<std::size_t>(k) + 1, 0.0);
    }
    const auto updateBlock = [&](int block, const nc_row_order::StripPoll& poll) {
      int added = 0;
      double* num = regress ? sums.data() + static_cast<std::size_t>(block) * width : nullptr;
      if (regress) std::fill(num, num + width, 0.0);
      double* blockSlotSums = slotSums.data() + perBlock * static_cast<std::size_t>(block);
      std::fill(blockSlotSums, blockSlotSums + perBlock, 0.0);
      const int r0 = 1 + block * blockRows;
      const int r1 = std::min(n, (block + 1) * blockRows);
      // Chunks start every kNCSlotSumsRows rows from the block's first, so
      // the four-row groups of the regression stay where they were.
      for (int c0 = r0; c0 <= r1; c0 += kNCSlotSumsRows) {
        const int c1 = std::min(r1, c0 + kNCSlotSumsRows - 1);
        for (int i = c0; i <= c1; i += 4) {
          // The strips this thread's blocks before still owe, as they come free.
          if (((i - c0) & 15) == 0) poll();
          const int last = std::min(c1, i + 3);
          for (int r = i; r <= last; ++r) {
            if (update) AddFV(*this, static_cast<T>(ff * uv[r]), vvals, 0, r, added, counts);
            if (!regress) continue;
            const NCDataVector<T>& row = rowArray[r];
            rowSS[static_cast<std::size_t>(r)] = row.numMisVal == 0 ? NCDotCompleteFloat(row.data, row.data, k) : 0.0;
          }
          // A cell turned missing: the update goes on, the sums are not used.
          if (added != 0 || !regress) continue;
          if (last - i == 3) {
            const float* x[4];
            double factors[4];
            for (int r = 0; r < 4; ++r) {
              x[r] = rowArray[i + r].data + 1;
              factors[r] = tv[i + r];
            }
            NCAddScaledFloat4(num, x, factors, k);
          } else {
            for (int r = i; r <= last; ++r) NCAddScaledFloat(num, rowArray[r].data + 1, tv[r], k);
          }
        }
        if (squares != nullptr && added == 0) {
          const float* x[kNCSlotSumsRows];
          for (int r = c0; r <= c1; ++r) x[r - c0] = rowArray[r].data + 1;
          NCRowAndColumnSquaresFloat(x, c1 - c0 + 1, k, squareRows.data() + c0,
                                     inOrder ? squareColumns.data() + 1 : nullptr);
        }
        if (added != 0 || slots == 0) continue;
        int slot[kNCSlotSumsRows];
        const float* x[kNCSlotSumsRows];
        double factor[kNCSlotSumsRows];
        for (int r = c0; r <= c1; ++r) {
          slot[r - c0] = bySlot->slot[r - 1];
          x[r - c0] = rowArray[r].data + 1;
          factor[r - c0] = tv[r];
        }
        NCAddRowsToSlotSums(blockSlotSums, width, slots, slot, factor, x, c1 - c0 + 1, k, slotTile);
      }
      addedBy[static_cast<std::size_t>(block)] = added;
    };
    if (squares == nullptr || inOrder) {
      const nc_row_order::StripPoll none;
      NCMultiThreading::RunTasks(blocks, [&](int block) { updateBlock(block, none); });
    } else {
      // The columns' squares in row order, each block adding its own rows
      // just updated while they are in its cache.
      squareColumns.assign(static_cast<std::size_t>(k) + 1, 0.0);
      nc_row_order::RunRowBlocksSummingColumns(
          blocks, k, squareColumns.data(), updateBlock, [&](int block, int first, int last, double* to) {
            nc_row_order::AddRowSquaresInOrder(rowArray, 1 + block * blockRows, std::min(n, (block + 1) * blockRows),
                                               first, last, to);
          });
    }
    bool complete = true;
    for (int added : addedBy) {
      numMisVal += added;
      if (added != 0) complete = false;
    }
    if (!complete) return false;
    if (squares != nullptr) {
      squares->rows.swap(squareRows);
      squares->columns.swap(squareColumns);
    }
    if (!regress) return true;

    const int ssRows = NCRowsPerTask(k, n);
    double total = 0.0;
    for (int r0 = 1; r0 <= n; r0 += ssRows) {
      double block = 0.0;
      const int r1 = std::min(n, r0 + ssRows - 1);
      for (int i = r0; i <= r1; ++i) block += rowSS[static_cast<std::size_t>(i)];
      total += block;
    }

    NCDataVector<T> result(k, NCMisVal<T>);
    result.ForceUnlink();
    const double tSS = tt.GetSS();
    int written = 0;
    for (int j = 1; j <= k; ++j) {
      double num = 0.0;
      for (int b = 0; b < blocks; ++b) num += sums[static_cast<std::size_t>(b) * width + static_cast<std::size_t>(j - 1)];
      if (StoreCoefficient(result.data, j, num, 0.0, tSS, 0, true, 0, n)) ++written;
    }
    result.numMisVal = k - written;
    if (slots > 0) {
      bySlot->sums.assign(perBlock, 0.0);
      NCMultiThreading::RunTasks(slots, [&](int slot) {
        double* out = bySlot->sums.data() + static_cast<std::size_t>(slot) * width;
        for (int b = 0; b < blocks; ++b) {
          const double* from = slotSums.data() + perBlock * static_cast<std::size_t>(b) + static_cast<std::size_t>(slot) * width;
          for (std::size_t j = 0; j < width; ++j) out[j] += from[j];
        }
      });
    }
    *ssOut = total;
    *regressionOut = result;
    return true;
  }
}

#define NC_INSTANTIATE_MATRIX_REGRESSION(T)                                                                         \
  template void NCDataMatrix<T>::TakeReturnVector(VectorDestroyer<T>&, int) const;                                 \
  template void NCDataMatrix<T>::TakeReturnMatrix(MatrixDestroyer<T>&, int, int) const;                            \
  template void NCDataMatrix<T>::RecountColumnMisVal();                                                            \
  template NCDataVector<T> NCDataMatrix<T>::RegressColumnsBody(const NCDataVector<T>&, bool, const IndexVector*,   \
                                                               int) const;                                         \
  template void NCDataMatrix<T>::RegressOneColumn(T*, int, const NCDataMatrix<T>&, const NCDataVector<T>&, double, \
                                                  int, int&);                                                      \
  template void NCDataMatrix<T>::SpecialNipalsRegressOneColumnFix(T*, int, const NCDataMatrix<T>&,                 \
                                                                  const NCDataVector<T>&, double, int, int&);       \
  template NCDataVector<T> NCDataMatrix<T>::RegressColumns(const NCDataVector<T>&) const;                          \
  template NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressColumnsFix(const NCDataVector<T>&) const;          \
  template NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressColumnsFix(const NCDataVector<T>&,                 \
                                                                           const IndexVector*, int) const;         \
  template NCDataVector<T> NCDataMatrix<T>::RegressRowsBody(const NCDataVector<T>&, int, const IndexVector*, int,  \
                                                            int) const;                                            \
  template NCDataVector<T> NCDataMatrix<T>::RegressRows(const NCDataVector<T>&) const;                             \
  template NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressRowsFix(const NCDataVector<T>&, const IndexVector*, \
                                                                        int) const;                                \
  template NCDataVector<T> NCDataMatrix<T>::SpecialNipalsRegressRowsFixWithExclude(const NCDataVector<T>&, int,    \
                                                                                   int) const;                     \
  template NCDataVector<T> NCDataMatrix<T>::GetNIPALSStartColumn(const std::vector<double>*) const;                                          \
  template bool NCDataMatrix<T>::CompleteRowsThenColumns(const NCDataVector<T>&, const IndexVector*, int,         \
                                                         NCDataVector<T>&, NCDataVector<T>&, RowVisitor*,      \
                                                         bool) const;                                              \
  template bool NCDataMatrix<T>::NipalsRowsThenColumnsInFloat(const NCDataVector<T>&, NCDataVector<T>&,          \
                                                              NCDataVector<T>&, bool) const;                      \
  template void NCDataMatrix<T>::SpecialNipalsRegressRowsThenColumnsFix(                                            \
      const NCDataVector<T>&, const IndexVector*, int, NCDataVector<T>&, NCDataVector<T>&, RowVisitor*,      \
                                                         bool) const;                                              \
  template bool NCDataMatrix<T>::AddVprimVThenSums(const NCDataVector<T>&, const NCDataVector<T>&, float,          \
                                                   const NCDataVector<T>&, double&, NCDataVector<T>&, SlotSums*,  \
                                                   Squares*);                                                      \
  template bool NCDataMatrix<T>::AddVprimVThenSquares(const NCDataVector<T>&, const NCDataVector<T>&, float,       \
                                                      Squares&);                                                   \
  template bool NCDataMatrix<T>::AddVprimVThenSumsBody(const NCDataVector<T>&, const NCDataVector<T>&, float,      \
                                                       const NCDataVector<T>*, double*, NCDataVector<T>*,          \
                                                       SlotSums*, Squares*, bool);                            \
  template bool NCDataMatrix<T>::SumsForRegressionOn(const NCDataVector<T>&, double&, NCDataVector<T>&,            \
                                                     SlotSums*, Squares*) const;

NC_INSTANTIATE_MATRIX_REGRESSION(float)
NC_INSTANTIATE_MATRIX_REGRESSION(double)
#undef NC_INSTANTIATE_MATRIX_REGRESSION
