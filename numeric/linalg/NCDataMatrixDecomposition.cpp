// The matrix's decompositions: the singular value decomposition into an
// NCSVD, the inverse through LU, and least-squares regression coefficients.
#include <algorithm>
#include <memory>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/linalg/DecomposeLU.h"
#include "numeric/linalg/DecomposeSVD.h"
#include "numeric/linalg/KernelSupport.h"
#include "numeric/linalg/NCSVD.h"
#include "platform/ncutil/NCError.h"

namespace {

// Singular values below the larger of wmax times this and the smallest
// normal single-precision value are taken as exactly zero, in both the
// float and the double matrix.
constexpr double kRelativeZero = 1e-16;
constexpr double kSmallestNormalFloat = 1.1754943508222875e-38;

// The pointer array of GetMatrixAsPointerPointer(..., true).
template <typename T>
using RowArrays = std::unique_ptr<T*[]>;

}  // namespace

template <typename T>
NCSVD<T>* NCDataMatrix<T>::SVD(NCDataMatrix* a) {
  auto result = std::make_unique<SVDBuilder<T>>();
  if (a->numMisVal != 0) {
    result->status = NCSVD<T>::MissingValues;
    return result.release();
  }
  const int m = a->rows;
  const int n = a->columns;
  // The left-hand transformations are accumulated from row n upwards.
  if (m < n) {
    result->status = NCSVD<T>::TooFewRows;
    return result.release();
  }
  a->ForceUnlink();
  auto w = std::make_unique<NCDataVector<T>>(n, T(0));
  auto v = std::make_unique<NCDataMatrix>(n, n, T(0));
  w->ForceUnlink();
  v->ForceUnlink();
  bool converged = true;
  {
    const RowArrays<T> aRows(GetMatrixAsPointerPointer(*a, true));
    const RowArrays<T> vRows(GetMatrixAsPointerPointer(*v, true));
    converged = DecomposeSVD(aRows.get(), m, n, w->data, vRows.get());
  }
  if (!converged) {
    result->status = NCSVD<T>::NotConverged;
    return result.release();
  }
  // U, V and W were written in place: no element is the marker (U and V
  // are bounded by 1 in magnitude, W is not negative), so the counts of the
  // complete matrices stay zero.
  T* values = w->data;
  T largest = T(0);
  for (int j = 1; j <= n; ++j) largest = std::max(largest, values[j]);
  const T threshold = static_cast<T>(std::max(static_cast<double>(largest) * kRelativeZero, kSmallestNormalFloat));
  for (int j = 1; j <= n; ++j)
    if (values[j] < threshold) values[j] = T(0);
  result->U = a;
  result->V = v.release();
  result->W = w.release();
  return result.release();
}

template <typename T>
NCSVD<T>* NCDataMatrix<T>::GetSVD() const {
  auto copy = std::make_unique<NCDataMatrix>(*this);
  NCSVD<T>* svd = SVD(copy.get());
  if (svd->status == NCSVD<T>::Ok) copy.release();  // now the decomposition's U
  return svd;
}

template <typename T>
NCSVD<T>* NCDataMatrix<T>::TransformToSVD() {
  NCSVD<T>* svd = SVD(this);
  // The caller gave this matrix up: the decomposition deletes it also when
  // it failed, while GetU shows it only for a successful one.
  svd->U = this;
  return svd;
}

template <typename T>
bool NCDataMatrix<T>::TransformToInverse() {
  const int n = rows;
  if (n != columns) return false;
  NCDataMatrix inverse(n, n, T(0));
  ForceUnlink();
  std::vector<int> pivots(static_cast<std::size_t>(n) + 1, 0);
  T parity = T(1);
  {
    const RowArrays<T> lu(GetMatrixAsPointerPointer(*this, true));
    if (!DecomposeLU(lu.get(), n, pivots.data(), &parity)) return false;
    std::vector<T> column(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
      std::fill(column.begin(), column.end(), T(0));
      column[static_cast<std::size_t>(k)] = T(1);
      SolveLU(lu.get(), n, pivots.data(), column.data());
      // A near-singular matrix may overflow T: such cells become missing.
      for (int i = 1; i <= n; ++i) inverse(i, k, NCFiniteOrMisVal<T>(column[static_cast<std::size_t>(i)]));
    }
  }
  *this = inverse;
  return true;
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::GetRegressionCoefficients(const NCDataMatrix& y) const {
  if (columns != y.columns) NCThrowDimensionMismatch("regression coefficients");
  if (numMisVal != 0 || y.numMisVal != 0) {
    NCDataMatrix zeros(rows, y.rows, T(0));
    return DeliverResult(zeros);
  }
  NCDataMatrix crossInverse(*this);
  crossInverse.Transpose();
  crossInverse.TransformToMprim_mul_M();  // X X'
  if (!crossInverse.TransformToInverse())
    throw NCError(CString("Regression coefficients: the cross-product matrix of the regressors cannot be inverted"));
  NCDataMatrix coefficients = crossInverse.MatrixMultiply(*this, false, false).MatrixMultiply(y, false, true);
  return DeliverResult(coefficients);
}

#define NC_INSTANTIATE_MATRIX_DECOMPOSITION(T)                                             \
  template NCSVD<T>* NCDataMatrix<T>::SVD(NCDataMatrix<T>*);                               \
  template NCSVD<T>* NCDataMatrix<T>::GetSVD() const;                                      \
  template NCSVD<T>* NCDataMatrix<T>::TransformToSVD();                                    \
  template bool NCDataMatrix<T>::TransformToInverse();                                     \
  template NCDataMatrix<T> NCDataMatrix<T>::GetRegressionCoefficients(const NCDataMatrix<T>&) const;

NC_INSTANTIATE_MATRIX_DECOMPOSITION(float)
NC_INSTANTIATE_MATRIX_DECOMPOSITION(double)
#undef NC_INSTANTIATE_MATRIX_DECOMPOSITION
