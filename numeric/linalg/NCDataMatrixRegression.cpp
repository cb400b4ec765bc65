// The NIPALS regressions of a data matrix: every column on a score vector
// (loadings) and every row on a loading vector (scores), skipping missing
// cells pair by pair, and the start vector of the iteration.
//
// The column regressions read the matrix row by row: each thread owns a
// contiguous block of columns and walks the rows over a tile of its block,
// so the matrix is read once per call and every coefficient is summed in
// row order whatever the team size.
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"

// Every parallel region asks for the team the process-wide switch allows.
using NCMultiThreading::ThreadingControl;

namespace {

constexpr int kColumnTile = 2048;

// Sums of the columns [c0, c1) over the rows where t is present: num = x t
// over the present cells; partial = t^2 over the present cells (complete
// rows add to one shared sum, rows with missing cells to the column's).
template <typename T>
void ColumnBlockSums(const NCDataVector<T>* rowData, int rows, const T* t, bool tMissing, int c0, int c1, double* num,
                     double* partial) {
  const int width = c1 - c0;
  std::fill(num, num + width, 0.0);
  std::fill(partial, partial + width, 0.0);
  double completeRows = 0.0;
  for (int i = 1; i <= rows; ++i) {
    const T ti = t[i];
    if (tMissing && ti == NCMisVal<T>) continue;
    const double td = ti;
    const NCDataVector<T>& row = rowData[i];
    const T* x = row.GetVector() + c0;
    if (row.GetNumMisVal() == 0) {
      for (int j = 0; j < width; ++j) num[j] += td * x[j];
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
  const int maxThreads = ThreadingControl::TeamSize();
  std::vector<double> work(static_cast<std::size_t>(maxThreads) * static_cast<std::size_t>(tile) * 2);
  std::vector<int> written(static_cast<std::size_t>(maxThreads), 0);
  const NCDataVector<T>* rowArray = rowData;
  const int nRows = rows;
#pragma omp parallel num_threads(maxThreads)
  {
    const int team = omp_get_num_threads();
    const int me = omp_get_thread_num();
    int first = 0, end = 0;
    NCSplitRange(1, k + 1, team, me, first, end);
    double* num = work.data() + static_cast<std::size_t>(me) * static_cast<std::size_t>(tile) * 2;
    double* partial = num + tile;
    int count = 0;
    for (int c0 = first; c0 < end; c0 += tile) {
      const int c1 = std::min(c0 + tile, end);
      ColumnBlockSums(rowArray, nRows, tv, tMissing, c0, c1, num, partial);
      for (int j = c0; j < c1; ++j) {
        if (groupOf != nullptr && groupOf[j] == excludedGroup) continue;
        if (StoreCoefficient(values, j, num[j - c0], partial[j - c0], ss, pattern, floored, columnMissing[j], nRows))
          ++count;
      }
    }
    written[static_cast<std::size_t>(me)] = count;
  }
  int total = 0;
  for (int c : written) total += c;
  result.numMisVal = k - total;
  return result;
}

template <typename T>
void NCDataMatrix<T>::RegressOneColumn(T* values, int j, const NCDataMatrix& x, const NCDataVector<T>& t, double ss,
                                       int pattern, int& counter) {
  if (t.size() != x.rows || j < 1 || j > x.columns) NCThrowDimensionMismatch("RegressOneColumn");
  double num = 0.0, partial = 0.0;
  ColumnBlockSums(x.rowData, x.rows, t.GetVector(), t.GetNumMisVal() > 0, j, j + 1, &num, &partial);
  if (StoreCoefficient(values, j, num, partial, ss, pattern, false, x.GetColumnMisVal(j), x.rows)) --counter;
}

template <typename T>
void NCDataMatrix<T>::SpecialNipalsRegressOneColumnFix(T* values, int j, const NCDataMatrix& x,
                                                       const NCDataVector<T>& t, double ss, int pattern,
                                                       int& counter) {
  if (t.size() != x.rows || j < 1 || j > x.columns) NCThrowDimensionMismatch("SpecialNipalsRegressOneColumnFix");
  double num = 0.0, partial = 0.0;
  ColumnBlockSums(x.rowData, x.rows, t.GetVector(), t.GetNumMisVal() > 0, j, j + 1, &num, &partial);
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

// mode 0: plain; 1: floored; 2: floored, group vector; 3: floored, groups.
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
  const int k = columns;
  const T* pv = p.GetVector();
  const bool pMissing = p.GetNumMisVal() > 0;
  const bool excluding = mode == 2 || (mode == 3 && groups > 1);
  // Complete rows against a complete p without exclusion share p'p.
  const double ppSS = pMissing || excluding ? 0.0 : NCDotComplete(pv, pv, k);
  const NCDataVector<T>* rowArray = rowData;
  int missing = 0;
#pragma omp parallel for schedule(static) reduction(+ : missing) num_threads(ThreadingControl::TeamSize())
  for (int i = 1; i <= n; ++i) {
    const NCDataVector<T>& row = rowArray[i];
    double cross, pairs, all;
    bool anyPair = false;
    if (!excluding && !pMissing && row.GetNumMisVal() == 0) {
      cross = NCDotComplete(pv, row.GetVector(), k);
      pairs = all = ppSS;
      anyPair = k > 0;
    } else if (mode == 2) {
      NCPairSums(pv, row.GetVector(), k, pMissing, row.GetNumMisVal() > 0,
                 NCGroupVectorExclusion{groupVector->GetPtr(), group}, cross, pairs, all, anyPair);
    } else if (mode == 3 && groups > 1) {
      NCPairSums(pv, row.GetVector(), k, pMissing, row.GetNumMisVal() > 0, NCModuloExclusion{group, groups}, cross,
                 pairs, all, anyPair);
    } else {
      NCPairSums(pv, row.GetVector(), k, pMissing, row.GetNumMisVal() > 0, NCNoExclusion{}, cross, pairs, all,
                 anyPair);
    }
    double b = NCMisVal<double>;
    if (anyPair && !(pairs < NCTinyDenominator)) {
      double denominator = pairs;
      if (mode != 0 && all * (1.0 / 3.0) > denominator) denominator = all * (1.0 / 3.0);
      b = cross / denominator;
    }
    const T value = b == NCMisVal<double> ? NCMisVal<T> : NCFiniteOrMisVal<T>(b);
    values[i] = value;
    missing += value == NCMisVal<T> ? 1 : 0;
  }
  result.numMisVal = missing;
  return result;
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
NCDataVector<T> NCDataMatrix<T>::GetNIPALSStartColumn() const {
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
    // Every column's sum of squares in one pass over the rows.
    std::vector<double> ss(static_cast<std::size_t>(columns) + 1, 0.0);
    for (int i = 1; i <= rows; ++i) {
      const NCDataVector<T>& row = rowData[i];
      const T* x = row.data;
      if (row.numMisVal == 0) {
        for (int j = 1; j <= columns; ++j) ss[j] += static_cast<double>(x[j]) * x[j];
      } else {
        for (int j = 1; j <= columns; ++j)
          if (x[j] != NCMisVal<T>) ss[j] += static_cast<double>(x[j]) * x[j];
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
  for (int i = 1; i <= rows; ++i) {
    const T x = rowData[i].data[chosen];
    values[i] = x;
    if (x == NCMisVal<T>)
      ++missing;
    else
      largest = std::max(largest, std::fabs(static_cast<double>(x)));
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
  template NCDataVector<T> NCDataMatrix<T>::GetNIPALSStartColumn() const;

NC_INSTANTIATE_MATRIX_REGRESSION(float)
NC_INSTANTIATE_MATRIX_REGRESSION(double)
#undef NC_INSTANTIATE_MATRIX_REGRESSION
