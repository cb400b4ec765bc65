/*
 * Sorts, trims and inverts an already populated decomposition. Sort swaps entries of W together
 * with the columns of U and V, so entry j keeps belonging to column j in both; trimming and the
 * condition check rely on that descending order and call Sort first. A status other than Ok stops
 * each of them before the pointers, which start out null, are touched.
 */
#include "numeric/linalg/NCSVD.h"

#include <memory>
#include <vector>

#include "numeric/containers/MissingValue.h"

template <typename T>
NCSVD<T>::NCSVD() : V(nullptr), W(nullptr), U(nullptr), status(Ok), sorted(false) {}

template <typename T>
NCSVD<T>::~NCSVD() {
  delete U;
  delete V;
  delete W;
}

template <typename T>
void NCSVD<T>::Sort() {
  if (sorted || status != Ok) return;
  const int n = W->size();
  // Adjacent exchanges until a whole pass makes none: equal values never
  // change places.
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int j = 1; j < n; ++j) {
      const T here = (*W)[j];
      const T next = (*W)[j + 1];
      if (next > here) {
        (*W)(j, next);
        (*W)(j + 1, here);
        U->SwapColumns(j, j + 1);
        V->SwapColumns(j, j + 1);
        exchanged = true;
      }
    }
  }
  sorted = true;
}

template <typename T>
void NCSVD<T>::RemoveZeroSingularValues() {
  if (status != Ok) return;
  Sort();
  const int n = W->size();
  // Sorted order puts the values to drop at the end. W = 5, 2, 0, 0 gives n = 4 and k = 2, so two
  // entries go, from position 3; k = 0 empties W.
  int k = n;
  while (k >= 1 && !((*W)[k] > T(0))) --k;
  if (k == n) return;
  W->RemoveValues(k + 1, n - k);
  U->RemoveColumns(k + 1, n - k);
  V->RemoveColumns(k + 1, n - k);
}

template <typename T>
NCDataMatrix<T>* NCSVD<T>::GetInverse(float limit) {
  if (status != Ok) return nullptr;
  Sort();
  const int n = W->size();
  if (n == 0) return nullptr;
  if (limit != NCMisVal<float>) {
    // Once RemoveZeroSingularValues has dropped columns, only a missing limit gets past this test.
    if (V->SizeRows() != V->SizeColumns()) return nullptr;
    const double smallest = (*W)[n];
    if (smallest == 0.0) return nullptr;
    if (static_cast<double>((*W)[1]) / smallest > static_cast<double>(limit)) return nullptr;
  }
  const int rows = V->SizeRows();
  const int columns = U->SizeRows();
  // Slot 0 is unused, so l indexes reciprocal as it does W.
  std::vector<double> reciprocal(static_cast<std::size_t>(n) + 1, 0.0);
  for (int l = 1; l <= n; ++l) reciprocal[static_cast<std::size_t>(l)] = 1.0 / static_cast<double>((*W)[l]);
  auto inverse = std::make_unique<NCDataMatrix<T>>(rows, columns, NCMisVal<T>);
  for (int i = 1; i <= rows; ++i) {
    const T* vi = (*V)[i].GetVector();
    for (int k = 1; k <= columns; ++k) {
      const T* uk = (*U)[k].GetVector();
      double sum = 0.0;
      for (int l = 1; l <= n; ++l) sum += static_cast<double>(vi[l]) * reciprocal[static_cast<std::size_t>(l)] * uk[l];
      // Without the checks a zero singular value gives no number: missing.
      (*inverse)(i, k, NCFiniteOrMisVal<T>(sum));
    }
  }
  return inverse.release();
}

template class NCSVD<float>;
template class NCSVD<double>;
template class SVDBuilder<float>;
template class SVDBuilder<double>;
