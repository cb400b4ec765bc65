// Crout's order: column j first finishes U's entries above the diagonal,
// then forms the candidates on and below it, of which the one largest
// relative to its row's largest original magnitude becomes the pivot.
#include "numeric/linalg/DecomposeLU.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

template <typename T>
bool DecomposeLU(T** a, int n, int* pivots, T* parity) {
  // Each row's weight is 1 / its largest magnitude; a zero row is refused
  // before anything is changed.
  std::vector<T> weight(static_cast<std::size_t>(n) + 1, T(0));
  for (int i = 1; i <= n; ++i) {
    T largest = 0;
    for (int j = 1; j <= n; ++j) largest = std::max(largest, static_cast<T>(std::fabs(a[i][j])));
    if (largest == T(0)) return false;
    weight[static_cast<std::size_t>(i)] = T(1) / largest;
  }
  *parity = T(1);
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i < j; ++i) {
      T sum = a[i][j];
      for (int k = 1; k < i; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
    }
    T best = 0;
    int pivot = j;
    for (int i = j; i <= n; ++i) {
      T sum = a[i][j];
      for (int k = 1; k < j; ++k) sum -= a[i][k] * a[k][j];
      a[i][j] = sum;
      const T size = weight[static_cast<std::size_t>(i)] * std::fabs(sum);
      if (size >= best) {  // on a tie the later row wins
        best = size;
        pivot = i;
      }
    }
    if (pivot != j) {
      for (int k = 1; k <= n; ++k) std::swap(a[pivot][k], a[j][k]);
      *parity = -*parity;
      weight[static_cast<std::size_t>(pivot)] = weight[static_cast<std::size_t>(j)];
    }
    pivots[j] = pivot;
    if (a[j][j] == T(0)) a[j][j] = static_cast<T>(1e-20);
    if (j != n) {
      const T inverse = T(1) / a[j][j];
      for (int i = j + 1; i <= n; ++i) a[i][j] *= inverse;
    }
  }
  return true;
}

template <typename T>
void SolveLU(T* const* a, int n, const int* pivots, T* b) {
  // Forward substitution, undoing the row exchanges on the way; the sums
  // start at the first entry of b that is not zero.
  int first = 0;
  for (int i = 1; i <= n; ++i) {
    const int p = pivots[i];
    T sum = b[p];
    b[p] = b[i];
    if (first != 0) {
      for (int j = first; j < i; ++j) sum -= a[i][j] * b[j];
    } else if (sum != T(0)) {
      first = i;
    }
    b[i] = sum;
  }
  for (int i = n; i >= 1; --i) {
    T sum = b[i];
    for (int j = i + 1; j <= n; ++j) sum -= a[i][j] * b[j];
    b[i] = sum / a[i][i];
  }
}

template bool DecomposeLU<float>(float**, int, int*, float*);
template bool DecomposeLU<double>(double**, int, int*, double*);
template void SolveLU<float>(float* const*, int, const int*, float*);
template void SolveLU<double>(double* const*, int, const int*, double*);
