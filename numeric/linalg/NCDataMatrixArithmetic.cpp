// Element-wise, row-wise and column-wise arithmetic of data matrices, the
// rank-one update that deflates a matrix by a score and a loading vector,
// and the row-wise standard normal variate.
//
// A cell is missing in the result when an operand it is formed from is
// missing. Values are formed in double precision (the rank-one update in
// the element type, as a deflation always was); a value that is not a
// finite number of T, or that lands exactly on the marker, is stored as
// missing and counted, so the per-row, per-column and total counts always
// equal the cells that hold the marker.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/linalg/KernelSupport.h"

namespace {

template <typename T>
inline T Finite(double x) {
  return NCFiniteOrMisVal<T>(x);
}

// The value just below the marker, stored where a difference lands exactly
// on it so that the cell stays a value.
template <typename T>
constexpr T BelowMarker() {
  if constexpr (sizeof(T) == sizeof(float))
    return static_cast<T>(-99.00000762939453);
  else
    return static_cast<T>(-99.00001);
}

// A present cell less x; a difference landing exactly on the marker is
// stored just below it so that the cell stays a value.
template <typename T>
T ShiftedCell(T cell, double x) {
  const double d = static_cast<double>(cell) - x;
  if (std::isfinite(d) && static_cast<T>(d) == NCMisVal<T>) return BelowMarker<T>();
  return Finite<T>(d);
}

// The column changes of a whole row without missing cells, for float data:
// out[j] = float(cells[j] - by[j]) or float(by[j] * cells[j]) for j = 1..k,
// false when any result is not a finite float or lands on the marker (the
// row is then changed cell by cell, as before). The values are the bits the
// cell-by-cell change gives, formed the same way in double precision.
enum class ColumnChange { Subtract, Multiply };

template <ColumnChange change>
bool PlainRowChange(const float* cells, const double* by, int k, float* out) {
  bool plain = true;
  for (int j = 1; j <= k; ++j) {
    const double d = change == ColumnChange::Subtract ? static_cast<double>(cells[j]) - by[j] : by[j] * cells[j];
    const float v = static_cast<float>(d);
    plain = plain && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()) && v != NCMisVal<float>;
    out[j] = v;
  }
  return plain;
}

#if defined(__x86_64__) || defined(__i386__)
// Four results of a row sweep in double precision made floats, noting
// whether every one was a plain float: within the float range (|d| <= the
// largest float is false for infinities and NaN as well) and off the marker.
class PlainFloatsAvx2 {
public:
  __attribute__((target("avx2"))) PlainFloatsAvx2()
      : largest(_mm256_set1_pd(static_cast<double>(std::numeric_limits<float>::max()))),
        sign(_mm256_set1_pd(-0.0)), marker(_mm_set1_ps(NCMisVal<float>)),
        inRange(_mm256_castsi256_pd(_mm256_set1_epi64x(-1))), onMarker(_mm_setzero_ps()) {}
  __attribute__((target("avx2"), always_inline)) inline __m128 Take(__m256d d) {
    inRange = _mm256_and_pd(inRange, _mm256_cmp_pd(_mm256_andnot_pd(sign, d), largest, _CMP_LE_OQ));
    const __m128 v = _mm256_cvtpd_ps(d);
    onMarker = _mm_or_ps(onMarker, _mm_cmpeq_ps(v, marker));
    return v;
  }
  __attribute__((target("avx2"))) bool AllPlain() const {
    return _mm256_movemask_pd(inRange) == 0xF && _mm_movemask_ps(onMarker) == 0;
  }

private:
  __m256d largest, sign;
  __m128 marker;
  __m256d inRange;
  __m128 onMarker;
};

template <ColumnChange change>
__attribute__((target("avx2"))) bool PlainRowChangeAvx2(const float* cells, const double* by, int k, float* out) {
  PlainFloatsAvx2 made;
  int j = 1;
  for (; j + 3 <= k; j += 4) {
    const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(cells + j));
    const __m256d b = _mm256_loadu_pd(by + j);
    _mm_storeu_ps(out + j, made.Take(change == ColumnChange::Subtract ? _mm256_sub_pd(x, b) : _mm256_mul_pd(b, x)));
  }
  const bool plain = made.AllPlain();
  if (j > k) return plain;
  return PlainRowChange<change>(cells + (j - 1), by + (j - 1), k - j + 1, out + (j - 1)) && plain;
}
#endif

// Both column changes of a whole row without missing cells, the shift
// first: out[j] = float(factor[j] * float(cells[j] - shift[j])), false when
// either result is not a finite float or lands on the marker.
bool PlainRowShiftAndScale(const float* cells, const double* shift, const double* factor, int k, float* out) {
  constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
  bool plain = true;
  for (int j = 1; j <= k; ++j) {
    const double d = static_cast<double>(cells[j]) - shift[j];
    const float v = static_cast<float>(d);
    const double e = factor[j] * v;
    const float w = static_cast<float>(e);
    plain = plain && std::fabs(d) <= largest && v != NCMisVal<float> && std::fabs(e) <= largest &&
            w != NCMisVal<float>;
    out[j] = w;
  }
  return plain;
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) bool PlainRowShiftAndScaleAvx2(const float* cells, const double* shift,
                                                                const double* factor, int k, float* out) {
  PlainFloatsAvx2 made;
  int j = 1;
  for (; j + 3 <= k; j += 4) {
    const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(cells + j));
    const __m128 v = made.Take(_mm256_sub_pd(x, _mm256_loadu_pd(shift + j)));
    _mm_storeu_ps(out + j, made.Take(_mm256_mul_pd(_mm256_loadu_pd(factor + j), _mm256_cvtps_pd(v))));
  }
  const bool plain = made.AllPlain();
  if (j > k) return plain;
  return PlainRowShiftAndScale(cells + (j - 1), shift + (j - 1), factor + (j - 1), k - j + 1, out + (j - 1)) && plain;
}
#endif

bool PlainRowShiftAndScaleAnyCpu(const float* cells, const double* shift, const double* factor, int k, float* out) {
#if defined(__x86_64__) || defined(__i386__)
  if (NCCpuHasAvx2Fma()) return PlainRowShiftAndScaleAvx2(cells, shift, factor, k, out);
#endif
  return PlainRowShiftAndScale(cells, shift, factor, k, out);
}

template <ColumnChange change>
bool PlainRowChangeAnyCpu(const float* cells, const double* by, int k, float* out) {
#if defined(__x86_64__) || defined(__i386__)
  if (NCCpuHasAvx2Fma()) return PlainRowChangeAvx2<change>(cells, by, k, out);
#endif
  return PlainRowChange<change>(cells, by, k, out);
}

}  // namespace

template <typename T>
template <typename CellOp>
NCDataMatrix<T> NCDataMatrix<T>::MapCells(CellOp op) const {
  const NCDataMatrix source(*this);  // the target may be this matrix
  MatrixDestroyer<T> holder;
  TakeReturnMatrix(holder, rows, columns);
  NCDataMatrix& result = *holder.matrix;
  result.Unlink();
  for (int i = 1; i <= rows; ++i) {
    // Held so that a target row sharing the source's buffer gets its own.
    const NCDataVector<T> from(source.rowData[i]);
    NCDataVector<T>& to = result.rowData[i];
    to.Unlink();
    const T* x = from.data;
    T* y = to.data;
    int missing = 0;
    for (int j = 1; j <= columns; ++j) {
      const T value = op(i, j, x[j]);
      y[j] = value;
      missing += value == NCMisVal<T> ? 1 : 0;
    }
    to.numMisVal = missing;
  }
  result.RecountColumnMisVal();
  return result;
}

template <typename T>
template <typename CellOp>
void NCDataMatrix<T>::MapCellsInPlace(CellOp op) {
  ForceUnlink();
  bool changed = false;
  for (int i = 1; i <= rows; ++i) {
    NCDataVector<T>& row = rowData[i];
    T* x = row.data;
    int missing = 0;
    for (int j = 1; j <= columns; ++j) {
      x[j] = op(i, j, x[j]);
      missing += x[j] == NCMisVal<T> ? 1 : 0;
    }
    if (missing != row.numMisVal) changed = true;
    row.numMisVal = missing;
  }
  if (changed) RecountColumnMisVal();
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::operator+(const NCDataMatrix& b) const {
  if (b.rows != rows || b.columns != columns) NCThrowDimensionMismatch("matrix sum");
  const NCDataMatrix other(b);
  return MapCells([&other](int i, int j, T x) {
    const T y = other.rowData[i].data[j];
    return x == NCMisVal<T> || y == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) + y);
  });
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::operator-(const NCDataMatrix& b) const {
  if (b.rows != rows || b.columns != columns) NCThrowDimensionMismatch("matrix difference");
  const NCDataMatrix other(b);
  return MapCells([&other](int i, int j, T x) {
    const T y = other.rowData[i].data[j];
    return x == NCMisVal<T> || y == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) - y);
  });
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::operator+=(const NCDataMatrix& b) {
  if (b.rows != rows || b.columns != columns) NCThrowDimensionMismatch("matrix sum");
  const NCDataMatrix other(b);  // b may be this matrix
  MapCellsInPlace([&other](int i, int j, T x) {
    const T y = other.rowData[i].data[j];
    return x == NCMisVal<T> || y == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) + y);
  });
  return *this;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::operator-=(const NCDataMatrix& b) {
  if (b.rows != rows || b.columns != columns) NCThrowDimensionMismatch("matrix difference");
  const NCDataMatrix other(b);
  MapCellsInPlace([&other](int i, int j, T x) {
    const T y = other.rowData[i].data[j];
    return x == NCMisVal<T> || y == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) - y);
  });
  return *this;
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::operator*(double f) const {
  if (f == NCMisVal<double>) return MapCells([](int, int, T) { return NCMisVal<T>; });
  return MapCells([f](int, int, T x) { return x == NCMisVal<T> ? NCMisVal<T> : Finite<T>(f * x); });
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::DotPreMultiplyVector(const NCDataVector<T>& v) const {
  if (v.size() != columns) NCThrowDimensionMismatch("DotPreMultiplyVector");
  const NCDataVector<T> by(v);
  const T* f = by.data;
  return MapCells([f](int, int j, T x) {
    return x == NCMisVal<T> || f[j] == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) * f[j]);
  });
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::DotMultiplyVector(const NCDataVector<T>& v) const {
  if (v.size() != rows) NCThrowDimensionMismatch("DotMultiplyVector");
  const NCDataVector<T> by(v);
  const T* f = by.data;
  return MapCells([f](int i, int, T x) {
    return x == NCMisVal<T> || f[i] == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) * f[i]);
  });
}

// Division by zero gives a missing cell, not an infinity.
template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::DotPreDivideVector(const NCDataVector<T>& v) const {
  if (v.size() != columns) NCThrowDimensionMismatch("DotPreDivideVector");
  const NCDataVector<T> by(v);
  const T* f = by.data;
  return MapCells([f](int, int j, T x) {
    return x == NCMisVal<T> || f[j] == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) / f[j]);
  });
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::DotDivideVector(const NCDataVector<T>& v) const {
  if (v.size() != rows) NCThrowDimensionMismatch("DotDivideVector");
  const NCDataVector<T> by(v);
  const T* f = by.data;
  return MapCells([f](int i, int, T x) {
    return x == NCMisVal<T> || f[i] == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) / f[i]);
  });
}

// A missing factor leaves its column as it is.
template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::TransformToColumnScaled(NCDataVector<T>& v) {
  if (v.size() != columns) NCThrowDimensionMismatch("TransformToColumnScaled");
  const NCDataVector<T> by(v);
  const T* f = by.data;
  MapCellsInPlace([f](int, int j, T x) {
    return x == NCMisVal<T> || f[j] == NCMisVal<T> ? x : Finite<T>(static_cast<double>(x) * f[j]);
  });
  return *this;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::TransformToDotSubRowVector(const NCDataVector<T>& v) {
  if (v.size() != columns) NCThrowDimensionMismatch("TransformToDotSubRowVector");
  const NCDataVector<T> by(v);
  const T* f = by.data;
  MapCellsInPlace([f](int, int j, T x) {
    return x == NCMisVal<T> || f[j] == NCMisVal<T> ? x : Finite<T>(static_cast<double>(x) - f[j]);
  });
  return *this;
}

template <typename T>
void NCDataMatrix<T>::SubtractFromColumn(int j, double x) {
  if (j < 1 || j > columns) NCThrowDimensionMismatch("SubtractFromColumn");
  Unlink();
  if (x == NCMisVal<double>) {
    SetColumn(j, NCMisVal<T>);
    return;
  }
  for (int i = 1; i <= rows; ++i) {
    const T cell = rowData[i].data[j];
    if (cell == NCMisVal<T>) continue;
    (*this)(i, j, ShiftedCell<T>(cell, x));
  }
}

template <typename T>
template <typename CellChange>
void NCDataMatrix<T>::ChangeColumns(const std::vector<double>& x, const char* operation, CellChange change) {
  if (x.size() != static_cast<std::size_t>(columns) + 1) NCThrowDimensionMismatch(operation);
  Unlink();
  for (int j = 1; j <= columns; ++j)
    if (x[static_cast<std::size_t>(j)] == NCMisVal<double>) SetColumn(j, NCMisVal<T>);
  // Every row its own (un-shared on this thread, as use counts are plain
  // integers), then the rows by blocks as tasks: each cell changes on its
  // own, so the values do not depend on the number of threads. A cell
  // turned missing is counted by its task and added up afterwards.
  ForceUnlink();
  const double* by = x.data();
  NCDataVector<T>* rowArray = rowData;
  const int k = columns;
  const int perTask = NCRowsPerIndependentTask(k, rows);
  const int tasks = rows > 0 ? (rows + perTask - 1) / perTask : 0;
  std::vector<std::vector<int>> turned(static_cast<std::size_t>(tasks));
  // A float row without missing cells, changed by factors none of which is
  // missing, is changed in one vector sweep (the same bits); a row where
  // that sweep meets a result that is not a plain float goes cell by cell.
  constexpr bool wholeRows = std::is_same_v<T, float>;
  bool everyFactor = wholeRows && k > 0;
  for (int j = 1; j <= k && everyFactor; ++j) everyFactor = by[j] != NCMisVal<double>;
  NCMultiThreading::RunTasks(tasks, [&](int task) {
    std::vector<int>& missing = turned[static_cast<std::size_t>(task)];
    std::vector<T> changed(everyFactor ? static_cast<std::size_t>(k) + 1 : 0);
    const int last = std::min(rows, (task + 1) * perTask);
    for (int i = 1 + task * perTask; i <= last; ++i) {
      NCDataVector<T>& row = rowArray[i];
      T* cells = row.data;
      if constexpr (wholeRows) {
        if (everyFactor && row.numMisVal == 0 && change.Row(cells, k, changed.data())) {
          std::memcpy(cells + 1, changed.data() + 1, static_cast<std::size_t>(k) * sizeof(T));
          continue;
        }
      }
      for (int j = 1; j <= k; ++j) {
        const T cell = cells[j];
        if (cell == NCMisVal<T> || by[j] == NCMisVal<double>) continue;
        const T value = change(cell, j);
        cells[j] = value;
        if (value == NCMisVal<T>) {
          ++row.numMisVal;
          if (missing.empty()) missing.assign(static_cast<std::size_t>(k) + 1, 0);
          ++missing[static_cast<std::size_t>(j)];
        }
      }
    }
  });
  for (const std::vector<int>& missing : turned)
    for (std::size_t j = 1; j < missing.size(); ++j)
      if (missing[j] != 0) {
        (*columnMisVal)(static_cast<int>(j)) += missing[j];
        numMisVal += missing[j];
      }
}

namespace {

// The cell changes of the column changes by the values by[j]: a present
// cell's new value (cell j), and the whole-row sweep of a float row without
// missing cells that gives the same values or answers false (Row).
template <typename T>
struct ShiftCell {
  const double* by;
  T operator()(T cell, int j) const { return ShiftedCell<T>(cell, by[j]); }
  bool Row(const float* cells, int k, float* out) const {
    return PlainRowChangeAnyCpu<ColumnChange::Subtract>(cells, by, k, out);
  }
};

template <typename T>
struct ScaleCell {
  const double* by;
  T operator()(T cell, int j) const { return Finite<T>(by[j] * cell); }
  bool Row(const float* cells, int k, float* out) const {
    return PlainRowChangeAnyCpu<ColumnChange::Multiply>(cells, by, k, out);
  }
};

// The shift by[j] and then the factor factors[j], each cell on its own, so
// one pass gives the values of the two.
template <typename T>
struct ShiftThenScaleCell {
  const double* by;
  const double* factors;
  T operator()(T cell, int j) const {
    const T shifted = ShiftedCell<T>(cell, by[j]);
    return shifted == NCMisVal<T> ? shifted : Finite<T>(factors[j] * shifted);
  }
  bool Row(const float* cells, int k, float* out) const {
    return PlainRowShiftAndScaleAnyCpu(cells, by, factors, k, out);
  }
};

}  // namespace

template <typename T>
void NCDataMatrix<T>::ShiftAndMultiplyColumns(const std::vector<double>& shift, const std::vector<double>& factors) {
  const std::size_t n = static_cast<std::size_t>(columns) + 1;
  bool together = shift.size() == n && factors.size() == n;
  for (std::size_t j = 1; j < n && together; ++j)
    together = shift[j] != NCMisVal<double> && factors[j] != NCMisVal<double>;
  if (!together) {
    SubtractFromColumns(shift);
    MultiplyColumnsBy(factors);
    return;
  }
  ChangeColumns(shift, "ShiftAndMultiplyColumns", ShiftThenScaleCell<T>{shift.data(), factors.data()});
}

template <typename T>
void NCDataMatrix<T>::SubtractFromColumns(const std::vector<double>& x) {
  ChangeColumns(x, "SubtractFromColumns", ShiftCell<T>{x.data()});
}

template <typename T>
void NCDataMatrix<T>::MultiplyColumnsBy(const std::vector<double>& x) {
  ChangeColumns(x, "MultiplyColumnsBy", ScaleCell<T>{x.data()});
}

template <typename T>
void NCDataMatrix<T>::MultiplyRow(int a, double x, int b) {
  if (a < 1 || a > rows || b < 1 || b > rows) NCThrowDimensionMismatch("MultiplyRow");
  Unlink();
  if (x == NCMisVal<double>) {
    SetRow(b, NCMisVal<T>);
    return;
  }
  for (int j = 1; j <= columns; ++j) {
    const T cell = rowData[a].data[j];
    (*this)(b, j, cell == NCMisVal<T> ? NCMisVal<T> : Finite<T>(x * cell));
  }
}

template <typename T>
void NCDataMatrix<T>::MultiplyColumn(int a, double x, int b) {
  if (a < 1 || a > columns || b < 1 || b > columns) NCThrowDimensionMismatch("MultiplyColumn");
  Unlink();
  if (x == NCMisVal<double>) {
    SetColumn(b, NCMisVal<T>);
    return;
  }
  for (int i = 1; i <= rows; ++i) {
    const T cell = rowData[i].data[a];
    (*this)(i, b, cell == NCMisVal<T> ? NCMisVal<T> : Finite<T>(x * cell));
  }
}

template <typename T>
void NCDataMatrix<T>::MultiplyColumns(int c1, int c2, int d) {
  if (c1 < 1 || c1 > columns || c2 < 1 || c2 > columns || d < 1 || d > columns)
    NCThrowDimensionMismatch("MultiplyColumns");
  Unlink();
  for (int i = 1; i <= rows; ++i) {
    const T x = rowData[i].data[c1];
    const T y = rowData[i].data[c2];
    (*this)(i, d, x == NCMisVal<T> || y == NCMisVal<T> ? NCMisVal<T> : Finite<T>(static_cast<double>(x) * y));
  }
}

// One row of the rank-one update; factor is f u(i), u(i) present. Cells
// that become missing are counted into the row, the column (atomically:
// other threads update other rows of the same columns) and counter.
template <typename T>
void NCDataMatrix<T>::AddFV(NCDataMatrix& m, T factor, const T* v, int mode, int i, int& counter, int* columnCounts) {
  NCDataVector<T>& row = m.rowData[i];
  T* x = row.data;
  const int k = m.columns;
  auto becomesMissing = [&](int j) {
    x[j] = NCMisVal<T>;
    ++row.numMisVal;
    ++counter;
#pragma omp atomic
    ++columnCounts[j];
  };
  if (mode == 0) {
    bool odd = false;
    if constexpr (std::is_same_v<T, float>) {
      odd = NCAddScaledFloatInPlace(x + 1, factor, v + 1, k);
    } else {
      for (int j = 1; j <= k; ++j) {
        const T r = x[j] + factor * v[j];
        x[j] = r;
        odd |= (r == NCMisVal<T>) | !(r - r == T(0));
      }
    }
    if (!odd) return;
    for (int j = 1; j <= k; ++j)
      if (x[j] == NCMisVal<T> || !std::isfinite(x[j])) becomesMissing(j);
    return;
  }
  for (int j = 1; j <= k; ++j) {
    if (x[j] == NCMisVal<T>) continue;
    if (v[j] == NCMisVal<T>) {
      becomesMissing(j);
      continue;
    }
    const T r = x[j] + factor * v[j];
    if (r == NCMisVal<T> || !std::isfinite(r))
      becomesMissing(j);
    else
      x[j] = r;
  }
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::AddVprimV(const NCDataVector<T>& u, const NCDataVector<T>& v, float f) {
  if (u.size() != rows || v.size() != columns) NCThrowDimensionMismatch("AddVprimV");
  // Held before un-sharing: u or v may share a buffer with a row of this.
  const NCDataVector<T> uu(u), vv(v);
  ForceUnlink();
  int* counts = ColumnCounts();
  const int mode = (numMisVal != 0 ? 1 : 0) | (vv.numMisVal != 0 ? 2 : 0);
  const T* uv = uu.data;
  const T* vvals = vv.data;
  const T ff = static_cast<T>(f);
  const int n = rows, k = columns;
  NCDataVector<T>* rowArray = rowData;
  // Blocks of rows as tasks whose helpers never spin while they
  // wait (TaskTeam.h); each row is changed by one task.
  const int blockRows = NCRowsPerIndependentTask(k, n);
  const int blocks = (n + blockRows - 1) / blockRows;
  std::vector<int> addedBy(static_cast<std::size_t>(blocks), 0);
  NCMultiThreading::RunTasks(blocks, [&](int block) {
    int added = 0;
    const int last = std::min(n, (block + 1) * blockRows);
    for (int i = 1 + block * blockRows; i <= last; ++i) {
      NCDataVector<T>& row = rowArray[i];
      if (uv[i] == NCMisVal<T>) {
        if (row.numMisVal == k) continue;
        T* x = row.data;
        for (int j = 1; j <= k; ++j) {
          if (x[j] == NCMisVal<T>) continue;
          x[j] = NCMisVal<T>;
          ++added;
#pragma omp atomic
          ++counts[j];
        }
        row.numMisVal = k;
        continue;
      }
      if (k == 1 && mode == 0) {
        // A single column (a response): AddFV's update and checks without
        // a call per row.
        T& x = row.data[1];
        const T factor = static_cast<T>(ff * uv[i]);
        const T r = x + factor * vvals[1];
        x = r;
        if (r == NCMisVal<T> || !(r - r == T(0))) {
          x = NCMisVal<T>;
          ++row.numMisVal;
          ++added;
#pragma omp atomic
          ++counts[1];
        }
        continue;
      }
      AddFV(*this, static_cast<T>(ff * uv[i]), vvals, mode, i, added, counts);
    }
    addedBy[static_cast<std::size_t>(block)] = added;
  });
  for (int added : addedBy) numMisVal += added;
  return *this;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::TransformToAdd_V_x_Vt(const NCDataVector<T>& u, const NCDataVector<T>& v) {
  return AddVprimV(u, v, 1.0f);
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::TransformToSub_V_x_Vt(const NCDataVector<T>& u, const NCDataVector<T>& v) {
  return AddVprimV(u, v, -1.0f);
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::SNV() const {
  const NCDataMatrix source(*this);
  MatrixDestroyer<T> holder;
  TakeReturnMatrix(holder, rows, columns);
  NCDataMatrix& result = *holder.matrix;
  result.Unlink();
  for (int i = 1; i <= rows; ++i) source.rowData[i].Result(&result.rowData[i]).SNV();
  result.RecountColumnMisVal();
  return result;
}

#define NC_INSTANTIATE_MATRIX_ARITHMETIC(T)                                                                       \
  template NCDataMatrix<T> NCDataMatrix<T>::operator+(const NCDataMatrix<T>&) const;                             \
  template NCDataMatrix<T> NCDataMatrix<T>::operator-(const NCDataMatrix<T>&) const;                             \
  template NCDataMatrix<T>& NCDataMatrix<T>::operator+=(const NCDataMatrix<T>&);                                 \
  template NCDataMatrix<T>& NCDataMatrix<T>::operator-=(const NCDataMatrix<T>&);                                 \
  template NCDataMatrix<T> NCDataMatrix<T>::operator*(double) const;                                             \
  template NCDataMatrix<T> NCDataMatrix<T>::DotPreMultiplyVector(const NCDataVector<T>&) const;                  \
  template NCDataMatrix<T> NCDataMatrix<T>::DotMultiplyVector(const NCDataVector<T>&) const;                     \
  template NCDataMatrix<T> NCDataMatrix<T>::DotPreDivideVector(const NCDataVector<T>&) const;                    \
  template NCDataMatrix<T> NCDataMatrix<T>::DotDivideVector(const NCDataVector<T>&) const;                       \
  template NCDataMatrix<T>& NCDataMatrix<T>::TransformToColumnScaled(NCDataVector<T>&);                          \
  template NCDataMatrix<T>& NCDataMatrix<T>::TransformToDotSubRowVector(const NCDataVector<T>&);                 \
  template void NCDataMatrix<T>::SubtractFromColumn(int, double);                                                \
  template void NCDataMatrix<T>::SubtractFromColumns(const std::vector<double>&);                                \
  template void NCDataMatrix<T>::MultiplyColumnsBy(const std::vector<double>&);                                  \
  template void NCDataMatrix<T>::ShiftAndMultiplyColumns(const std::vector<double>&, const std::vector<double>&);                                  \
  template void NCDataMatrix<T>::MultiplyRow(int, double, int);                                                  \
  template void NCDataMatrix<T>::MultiplyColumn(int, double, int);                                               \
  template void NCDataMatrix<T>::MultiplyColumns(int, int, int);                                                 \
  template void NCDataMatrix<T>::AddFV(NCDataMatrix<T>&, T, const T*, int, int, int&, int*);                     \
  template NCDataMatrix<T>& NCDataMatrix<T>::AddVprimV(const NCDataVector<T>&, const NCDataVector<T>&, float);   \
  template NCDataMatrix<T>& NCDataMatrix<T>::TransformToAdd_V_x_Vt(const NCDataVector<T>&,                       \
                                                                   const NCDataVector<T>&);                      \
  template NCDataMatrix<T>& NCDataMatrix<T>::TransformToSub_V_x_Vt(const NCDataVector<T>&,                       \
                                                                   const NCDataVector<T>&);                      \
  template NCDataMatrix<T> NCDataMatrix<T>::SNV() const;

NC_INSTANTIATE_MATRIX_ARITHMETIC(float)
NC_INSTANTIATE_MATRIX_ARITHMETIC(double)
#undef NC_INSTANTIATE_MATRIX_ARITHMETIC
