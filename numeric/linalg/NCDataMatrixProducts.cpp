// Products of data matrices with matrices and vectors, with either operand
// taken transposed in place, the cross-product matrix and transposition.
// A product cell sums the pairs whose two factors are both present; it is
// missing only when no pair is. Sums are accumulated in double precision.
//
// Each result row (or column) is summed by one task in a fixed order, so
// the results do not depend on the team size. The products run as jobs of
// the task team (TaskTeam.h), whose helpers sleep between jobs, and not in
// OpenMP regions, whose threads spin after each one beside the team's: a
// fit that forms a few small products between its passes kept that many
// more processors busy for nothing. A product too small to share runs on
// the calling thread.
#include <algorithm>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"

namespace {

// The tasks of a job over count independent items (rows or columns of a
// result) that cost about width cells each: one range of items per task.
// By the shape alone for rows; columns, whose tasks each walk every row of
// an operand, are split into one range per thread of the team (at least 16
// columns each), which changes no sum: each column is still summed over the
// rows in order.
struct ProductTasks {
  int count;
  int perTask;
  ProductTasks(int count, int width) : count(count), perTask(NCRowsPerIndependentTask(width, count)) {}
  static ProductTasks OfColumns(int count) {
    ProductTasks tasks(count, 1);
    const int team = std::max(1, NCMultiThreading::ThreadingControl::TeamSize());
    tasks.perTask = std::max(16, (count + team - 1) / team);
    return tasks;
  }
  int Tasks() const { return count > 0 ? (count + perTask - 1) / perTask : 0; }
  // The items [first, end) of task, counted from 1.
  void Range(int task, int& first, int& end) const {
    first = 1 + task * perTask;
    end = std::min(count, (task + 1) * perTask) + 1;
  }
};

// Stores a sum in a result cell: a value that is not finite in T, or that
// equals the marker, leaves the cell missing. Returns 1 for a missing cell.
template <typename T>
inline int StoreSum(T* cell, double sum, bool present) {
  const T value = present ? NCFiniteOrMisVal<T>(sum) : NCMisVal<T>;
  *cell = value;
  return value == NCMisVal<T> ? 1 : 0;
}

}  // namespace

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::DeliverResult(NCDataMatrix& computed) const {
  if (resultMatrix == nullptr) return computed;
  MatrixDestroyer<T> holder;
  TakeReturnMatrix(holder, computed.rows, computed.columns);
  holder.matrix->CopyContent(computed);
  return *holder.matrix;
}

// A B: row i of the result is the sum over k of A(i, k) times row k of B.
template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::operator*(const NCDataMatrix& b) const {
  if (columns != b.rows) NCThrowDimensionMismatch("matrix product");
  const NCDataMatrix a(*this), other(b);  // the target may be an operand
  NCDataMatrix product(rows, b.columns, T(0));
  const int n = rows, m = columns, p = b.columns;
  const bool missing = a.numMisVal != 0 || other.numMisVal != 0;
  const NCDataVector<T>* aRows = a.rowData;
  const NCDataVector<T>* bRows = other.rowData;
  NCDataVector<T>* rRows = product.rowData;
  const ProductTasks tasks(n, m * (p > 0 ? p : 1));
  NCMultiThreading::RunTasks(tasks.Tasks(), [&](int task) {
    std::vector<double> work(static_cast<std::size_t>(p) * 2 + 1);
    double* acc = work.data();
    double* used = acc + p;
    int first = 0, end = 0;
    tasks.Range(task, first, end);
    for (int i = first; i < end; ++i) {
      std::fill(acc, acc + p, 0.0);
      std::fill(used, used + p, 0.0);
      const T* x = aRows[i].GetVector();
      for (int k = 1; k <= m; ++k) {
        const T aik = x[k];
        if (missing && aik == NCMisVal<T>) continue;
        const double f = aik;
        const NCDataVector<T>& bRow = bRows[k];
        const T* y = bRow.GetVector() + 1;
        if (bRow.GetNumMisVal() == 0) {
          for (int j = 0; j < p; ++j) acc[j] += f * y[j];
          if (missing) for (int j = 0; j < p; ++j) used[j] = 1.0;
        } else {
          for (int j = 0; j < p; ++j) {
            if (y[j] == NCMisVal<T>) continue;
            acc[j] += f * y[j];
            used[j] = 1.0;
          }
        }
      }
      T* out = rRows[i].data;
      int rowMissing = 0;
      for (int j = 0; j < p; ++j) rowMissing += StoreSum(out + j + 1, acc[j], !missing || used[j] != 0.0);
      rRows[i].numMisVal = rowMissing;
    }
  });
  product.RecountColumnMisVal();
  return DeliverResult(product);
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::MatrixMultiply(const NCDataMatrix& b, bool transposeThis, bool transposeOther) const {
  if (transposeThis && transposeOther) return MultiplyTransposeBoth(b);
  if (transposeThis) return MultiplyTransposeThis(b);
  if (transposeOther) return MultiplyTransposeOther(b);
  return *this * b;
}

// A'B: cell (i, k) sums A(l, i) B(l, k) over the rows l. Each task owns a
// block of result rows (columns of A) and walks the rows of both operands.
template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::MultiplyTransposeThis(const NCDataMatrix& b) const {
  if (rows != b.rows) NCThrowDimensionMismatch("transposed matrix product");
  const NCDataMatrix a(*this), other(b);
  const int n = rows, m = columns, p = b.columns;
  NCDataMatrix product(m, p, T(0));
  const bool missing = a.numMisVal != 0 || other.numMisVal != 0;
  const NCDataVector<T>* aRows = a.rowData;
  const NCDataVector<T>* bRows = other.rowData;
  NCDataVector<T>* rRows = product.rowData;
  // One accumulator row (and pair flags) per result row.
  std::vector<double> acc(static_cast<std::size_t>(m) * static_cast<std::size_t>(p) + 1, 0.0);
  std::vector<unsigned char> used(missing ? static_cast<std::size_t>(m) * static_cast<std::size_t>(p) + 1 : 1, 0);
  const ProductTasks tasks = ProductTasks::OfColumns(m);
  NCMultiThreading::RunTasks(tasks.Tasks(), [&](int task) {
    int first = 0, end = 0;
    tasks.Range(task, first, end);
    for (int l = 1; l <= n && first < end; ++l) {
      const T* x = aRows[l].GetVector();
      const NCDataVector<T>& bRow = bRows[l];
      const T* y = bRow.GetVector() + 1;
      const bool rowComplete = bRow.GetNumMisVal() == 0;
      for (int i = first; i < end; ++i) {
        const T ali = x[i];
        if (missing && ali == NCMisVal<T>) continue;
        const double f = ali;
        double* r = acc.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p);
        if (!missing) {
          for (int k = 0; k < p; ++k) r[k] += f * y[k];
        } else {
          unsigned char* u = used.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p);
          for (int k = 0; k < p; ++k) {
            if (!rowComplete && y[k] == NCMisVal<T>) continue;
            r[k] += f * y[k];
            u[k] = 1;
          }
        }
      }
    }
    for (int i = first; i < end; ++i) {
      const double* r = acc.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p);
      T* out = rRows[i].data + 1;
      int rowMissing = 0;
      for (int k = 0; k < p; ++k) {
        const bool present =
            !missing || used[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(p) + static_cast<std::size_t>(k)];
        rowMissing += StoreSum(out + k, r[k], present);
      }
      rRows[i].numMisVal = rowMissing;
    }
  });
  product.RecountColumnMisVal();
  return DeliverResult(product);
}

// A B': cell (i, j) is the dot product of row i of A and row j of B.
template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::MultiplyTransposeOther(const NCDataMatrix& b) const {
  if (columns != b.columns) NCThrowDimensionMismatch("transposed matrix product");
  const NCDataMatrix a(*this), other(b);
  const int n = rows, m = columns, p = b.rows;
  NCDataMatrix product(n, p, T(0));
  const NCDataVector<T>* aRows = a.rowData;
  const NCDataVector<T>* bRows = other.rowData;
  NCDataVector<T>* rRows = product.rowData;
  const ProductTasks tasks(n, m * (p > 0 ? p : 1));
  NCMultiThreading::RunTasks(tasks.Tasks(), [&](int task) {
   int first = 0, end = 0;
   tasks.Range(task, first, end);
   for (int i = first; i < end; ++i) {
    const NCDataVector<T>& aRow = aRows[i];
    T* out = rRows[i].data;
    int rowMissing = 0;
    for (int j = 1; j <= p; ++j) {
      const NCDataVector<T>& bRow = bRows[j];
      double cross, pairs, all;
      bool anyPair = false;
      NCPairSums(aRow.GetVector(), bRow.GetVector(), m, aRow.GetNumMisVal() > 0, bRow.GetNumMisVal() > 0,
                 NCNoExclusion{}, cross, pairs, all, anyPair);
      rowMissing += StoreSum(out + j, cross, anyPair || (aRow.GetNumMisVal() == 0 && bRow.GetNumMisVal() == 0));
    }
    rRows[i].numMisVal = rowMissing;
   }
  });
  product.RecountColumnMisVal();
  return DeliverResult(product);
}

// A'B': cell (i, j) sums A(k, i) B(j, k) over k; result column j is formed
// from row j of B and the rows of A.
template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::MultiplyTransposeBoth(const NCDataMatrix& b) const {
  if (rows != b.columns) NCThrowDimensionMismatch("transposed matrix product");
  const NCDataMatrix a(*this), other(b);
  const int n = rows, m = columns, p = b.rows;
  // Built transposed (one row per result column), then turned.
  NCDataMatrix turned(p, m, T(0));
  const bool missing = a.numMisVal != 0 || other.numMisVal != 0;
  const NCDataVector<T>* aRows = a.rowData;
  const NCDataVector<T>* bRows = other.rowData;
  NCDataVector<T>* rRows = turned.rowData;
  const ProductTasks tasks(p, n * (m > 0 ? m : 1));
  NCMultiThreading::RunTasks(tasks.Tasks(), [&](int task) {
    std::vector<double> work(static_cast<std::size_t>(m) * 2 + 1);
    double* acc = work.data();
    double* used = acc + m;
    int first = 0, end = 0;
    tasks.Range(task, first, end);
    for (int j = first; j < end; ++j) {
      std::fill(acc, acc + m, 0.0);
      std::fill(used, used + m, 0.0);
      const T* y = bRows[j].GetVector();
      for (int k = 1; k <= n; ++k) {
        const T bjk = y[k];
        if (missing && bjk == NCMisVal<T>) continue;
        const double f = bjk;
        const NCDataVector<T>& aRow = aRows[k];
        const T* x = aRow.GetVector() + 1;
        if (aRow.GetNumMisVal() == 0) {
          for (int i = 0; i < m; ++i) acc[i] += f * x[i];
          if (missing) for (int i = 0; i < m; ++i) used[i] = 1.0;
        } else {
          for (int i = 0; i < m; ++i) {
            if (x[i] == NCMisVal<T>) continue;
            acc[i] += f * x[i];
            used[i] = 1.0;
          }
        }
      }
      T* out = rRows[j].data;
      int rowMissing = 0;
      for (int i = 0; i < m; ++i) rowMissing += StoreSum(out + i + 1, acc[i], !missing || used[i] != 0.0);
      rRows[j].numMisVal = rowMissing;
    }
  });
  turned.RecountColumnMisVal();
  turned.Transpose();
  return DeliverResult(turned);
}

// A v: entry i is the dot product of row i with v under the vector rule.
template <typename T>
NCDataVector<T> NCDataMatrix<T>::operator*(const NCDataVector<T>& vector) const {
  if (vector.size() != columns) NCThrowDimensionMismatch("matrix times vector");
  const NCDataVector<T> v(vector);  // the target may be the operand
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, rows);
  NCDataVector<T>& result = *holder.vector;
  result.ForceUnlink();
  T* out = result.data;
  const NCDataVector<T>* rowArray = rowData;
  const int n = rows;
  const ProductTasks tasks(n, columns);
  std::vector<int> missingOf(static_cast<std::size_t>(tasks.Tasks()), 0);
  NCMultiThreading::RunTasks(tasks.Tasks(), [&](int task) {
    int first = 0, end = 0;
    tasks.Range(task, first, end);
    int missing = 0;
    for (int i = first; i < end; ++i) {
      const double dot = rowArray[i] * v;
      const T value = NCFiniteOrMisVal<T>(dot);
      out[i] = value;
      missing += value == NCMisVal<T> ? 1 : 0;
    }
    missingOf[static_cast<std::size_t>(task)] = missing;
  });
  int missing = 0;
  for (int m : missingOf) missing += m;
  result.numMisVal = missing;
  return result;
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::PreMultiply(const NCDataVector<T>& v) const {
  if (v.size() != rows) NCThrowDimensionMismatch("vector times matrix");
  if (numMisVal != 0 || v.GetNumMisVal() != 0) return PreMultiplyMisVal(v);
  return PreMultiplyNonMisVal(v);
}

// v'A read row by row: each thread owns a block of columns and adds v(k)
// times its part of row k, for k in order.
template <typename T>
NCDataVector<T> NCDataMatrix<T>::PreMultiplyNonMisVal(const NCDataVector<T>& vector) const {
  if (vector.size() != rows) NCThrowDimensionMismatch("vector times matrix");
  const NCDataVector<T> v(vector);
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, columns);
  NCDataVector<T>& result = *holder.vector;
  result.ForceUnlink();
  const int n = rows, m = columns;
  std::vector<double> acc(static_cast<std::size_t>(m) + 1, 0.0);
  const T* vv = v.GetVector();
  const NCDataVector<T>* rowArray = rowData;
  const ProductTasks tasks = ProductTasks::OfColumns(m);
  NCMultiThreading::RunTasks(tasks.Tasks(), [&](int task) {
    int first = 0, end = 0;
    tasks.Range(task, first, end);
    double* a = acc.data();
    for (int k = 1; k <= n && first < end; ++k) {
      const double f = vv[k];
      const T* x = rowArray[k].GetVector();
      for (int j = first; j < end; ++j) a[j] += f * x[j];
    }
  });
  T* out = result.data;
  int missing = 0;
  for (int j = 1; j <= m; ++j) missing += StoreSum(out + j, acc[static_cast<std::size_t>(j)], true);
  result.numMisVal = missing;
  return result;
}

template <typename T>
NCDataVector<T> NCDataMatrix<T>::PreMultiplyMisVal(const NCDataVector<T>& vector) const {
  if (vector.size() != rows) NCThrowDimensionMismatch("vector times matrix");
  const NCDataVector<T> v(vector);
  VectorDestroyer<T> holder;
  TakeReturnVector(holder, columns);
  NCDataVector<T>& result = *holder.vector;
  result.SetAllValues(NCMisVal<T>);
  result.ForceUnlink();
  const int n = rows, m = columns;
  if (m == 0 || v.GetNumMisVal() >= n) return result;
  std::vector<double> acc(static_cast<std::size_t>(m) + 1, 0.0);
  std::vector<unsigned char> used(static_cast<std::size_t>(m) + 1, 0);
  const T* vv = v.GetVector();
  const bool vMissing = v.GetNumMisVal() > 0;
  const NCDataVector<T>* rowArray = rowData;
  const ProductTasks tasks = ProductTasks::OfColumns(m);
  NCMultiThreading::RunTasks(tasks.Tasks(), [&](int task) {
    int first = 0, end = 0;
    tasks.Range(task, first, end);
    double* a = acc.data();
    unsigned char* u = used.data();
    for (int k = 1; k <= n && first < end; ++k) {
      const T vk = vv[k];
      if (vMissing && vk == NCMisVal<T>) continue;
      const double f = vk;
      const NCDataVector<T>& row = rowArray[k];
      const T* x = row.GetVector();
      if (row.GetNumMisVal() == 0) {
        for (int j = first; j < end; ++j) {
          a[j] += f * x[j];
          u[j] = 1;
        }
      } else {
        for (int j = first; j < end; ++j) {
          if (x[j] == NCMisVal<T>) continue;
          a[j] += f * x[j];
          u[j] = 1;
        }
      }
    }
  });
  T* out = result.data;
  int missing = 0;
  for (int j = 1; j <= m; ++j)
    missing += StoreSum(out + j, acc[static_cast<std::size_t>(j)], used[static_cast<std::size_t>(j)] != 0);
  result.numMisVal = missing;
  return result;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::TransformToMprim_mul_M() {
  NCDataMatrix cross = MultiplyTransposeThis(*this);
  *this = cross;
  return *this;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::Transpose() {
  const int n = rows, m = columns;
  NCDataMatrix turned(m, n, T(0));
  for (int i = 1; i <= n; ++i) {
    const T* x = rowData[i].data;
    for (int j = 1; j <= m; ++j) turned.rowData[j].data[i] = x[j];
  }
  // Row counts become column counts and the other way round.
  int* newColumnCounts = turned.ColumnCounts();
  for (int i = 1; i <= n; ++i) newColumnCounts[i] = rowData[i].numMisVal;
  for (int j = 1; j <= m; ++j) turned.rowData[j].numMisVal = (*columnMisVal)[j];
  turned.numMisVal = numMisVal;
  Adopt(turned);
  return *this;
}

#define NC_INSTANTIATE_MATRIX_PRODUCTS(T)                                                                         \
  template NCDataMatrix<T> NCDataMatrix<T>::DeliverResult(NCDataMatrix<T>&) const;                               \
  template NCDataMatrix<T> NCDataMatrix<T>::operator*(const NCDataMatrix<T>&) const;                             \
  template NCDataMatrix<T> NCDataMatrix<T>::MatrixMultiply(const NCDataMatrix<T>&, bool, bool) const;            \
  template NCDataMatrix<T> NCDataMatrix<T>::MultiplyTransposeThis(const NCDataMatrix<T>&) const;                 \
  template NCDataMatrix<T> NCDataMatrix<T>::MultiplyTransposeOther(const NCDataMatrix<T>&) const;                \
  template NCDataMatrix<T> NCDataMatrix<T>::MultiplyTransposeBoth(const NCDataMatrix<T>&) const;                 \
  template NCDataVector<T> NCDataMatrix<T>::operator*(const NCDataVector<T>&) const;                             \
  template NCDataVector<T> NCDataMatrix<T>::PreMultiply(const NCDataVector<T>&) const;                           \
  template NCDataVector<T> NCDataMatrix<T>::PreMultiplyMisVal(const NCDataVector<T>&) const;                     \
  template NCDataVector<T> NCDataMatrix<T>::PreMultiplyNonMisVal(const NCDataVector<T>&) const;                  \
  template NCDataMatrix<T>& NCDataMatrix<T>::TransformToMprim_mul_M();                                           \
  template NCDataMatrix<T>& NCDataMatrix<T>::Transpose();

NC_INSTANTIATE_MATRIX_PRODUCTS(float)
NC_INSTANTIATE_MATRIX_PRODUCTS(double)
#undef NC_INSTANTIATE_MATRIX_PRODUCTS
