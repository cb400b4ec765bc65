// Golub-Reinsch: Householder reduction to upper bidiagonal form, the
// accumulated right-hand and left-hand transformations, then implicit-shift
// QR sweeps on the bidiagonal matrix until every super-diagonal element is
// negligible. Everything is held in T, also the norm that decides
// negligibility, so the float decomposition stops at float precision.
#include "numeric/linalg/DecomposeSVD.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sweeps allowed for one singular value before the decomposition gives up.
constexpr int kMaxSweepsPerValue = 32000;

template <typename T>
T WithSignOf(T magnitude, T sign) {
  return sign >= T(0) ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// x is negligible when adding it to the norm of the bidiagonal matrix does
// not change the norm in T.
template <typename T>
bool Negligible(T x, T norm) {
  const T sum = std::fabs(x) + norm;
  return sum == norm;
}

// Columns j and i of the rows x[1..rows] turned by the rotation (c, s):
// column j becomes c x_j + s x_i and column i becomes c x_i - s x_j.
template <typename T>
void RotateColumns(T** x, int rows, int j, int i, T c, T s) {
  for (int r = 1; r <= rows; ++r) {
    const T p = x[r][j];
    const T q = x[r][i];
    x[r][j] = p * c + q * s;
    x[r][i] = q * c - p * s;
  }
}

// The reflection I + u u' / h that zeroes column i of a below the diagonal,
// applied to the columns right of i. u (scaled back) is left in column i
// from the diagonal down; returns the new diagonal element.
template <typename T>
T ReflectColumn(T** a, int m, int n, int i) {
  T scale = 0;
  for (int k = i; k <= m; ++k) scale += std::fabs(a[k][i]);
  if (scale == T(0)) return T(0);
  T ss = 0;
  for (int k = i; k <= m; ++k) {
    a[k][i] /= scale;
    ss += a[k][i] * a[k][i];
  }
  const T top = a[i][i];
  const T alpha = -WithSignOf(std::sqrt(ss), top);  // the new diagonal, scaled
  const T h = top * alpha - ss;                     // -u'u / 2
  a[i][i] = top - alpha;
  for (int j = i + 1; j <= n; ++j) {
    T dot = 0;
    for (int k = i; k <= m; ++k) dot += a[k][i] * a[k][j];
    const T factor = dot / h;
    for (int k = i; k <= m; ++k) a[k][j] += factor * a[k][i];
  }
  for (int k = i; k <= m; ++k) a[k][i] *= scale;
  return scale * alpha;
}

// The reflection that zeroes row i of a right of the super-diagonal,
// applied to the rows below i; u is left in row i right of the diagonal.
// Returns the new super-diagonal element (i, i + 1).
template <typename T>
T ReflectRow(T** a, int m, int n, int i) {
  T scale = 0;
  for (int k = i + 1; k <= n; ++k) scale += std::fabs(a[i][k]);
  if (scale == T(0)) return T(0);
  T ss = 0;
  for (int k = i + 1; k <= n; ++k) {
    a[i][k] /= scale;
    ss += a[i][k] * a[i][k];
  }
  const T first = a[i][i + 1];
  const T alpha = -WithSignOf(std::sqrt(ss), first);
  const T h = first * alpha - ss;
  a[i][i + 1] = first - alpha;
  for (int j = i + 1; j <= m; ++j) {
    T dot = 0;
    for (int k = i + 1; k <= n; ++k) dot += a[j][k] * a[i][k];
    const T factor = dot / h;
    for (int k = i + 1; k <= n; ++k) a[j][k] += factor * a[i][k];
  }
  for (int k = i + 1; k <= n; ++k) a[i][k] *= scale;
  return scale * alpha;
}

// V = P(1) P(2) ... P(n-1) from the row reflections kept in a, built from
// the last one backwards. With h = u(i+1) e(i+1), column i of v holds u / h
// while reflection i is applied to the columns already formed.
template <typename T>
void AccumulateRight(T** a, int n, const T* e, T** v) {
  for (int i = n; i >= 1; --i) {
    if (i < n) {
      const T g = e[i + 1];
      if (g != T(0)) {
        for (int j = i + 1; j <= n; ++j) v[j][i] = (a[i][j] / a[i][i + 1]) / g;
        for (int j = i + 1; j <= n; ++j) {
          T dot = 0;
          for (int k = i + 1; k <= n; ++k) dot += a[i][k] * v[k][j];
          for (int k = i + 1; k <= n; ++k) v[k][j] += dot * v[k][i];
        }
      }
      for (int j = i + 1; j <= n; ++j) v[i][j] = v[j][i] = T(0);
    }
    v[i][i] = T(1);
  }
}

// U = Q(1) Q(2) ... Q(n) (its first n columns) from the column reflections
// kept in a, in place and backwards: when reflection i is applied, the
// columns right of i are already those of U's trailing part, whose rows up
// to i are zero.
template <typename T>
void AccumulateLeft(T** a, int m, int n, const T* w) {
  for (int i = n; i >= 1; --i) {
    const T g = w[i];
    for (int j = i + 1; j <= n; ++j) a[i][j] = T(0);
    if (g != T(0)) {
      const T inverse = T(1) / g;
      for (int j = i + 1; j <= n; ++j) {
        T dot = 0;
        for (int k = i + 1; k <= m; ++k) dot += a[k][i] * a[k][j];
        const T factor = (dot / a[i][i]) * inverse;
        for (int k = i; k <= m; ++k) a[k][j] += factor * a[k][i];
      }
      for (int k = i; k <= m; ++k) a[k][i] *= inverse;
    } else {
      for (int k = i; k <= m; ++k) a[k][i] = T(0);
    }
    a[i][i] += T(1);
  }
}

// The diagonal element before the block l..k is negligible while e(l) is
// not: rotations of rows l-1 and i (i = l..k) from the left chase the
// element of row l-1 off the right end. U takes the transposed rotations.
template <typename T>
void CancelSuperdiagonal(T** u, int m, T* w, T* e, int l, int k, T norm) {
  const int above = l - 1;
  T c = 0, s = 1;
  for (int i = l; i <= k; ++i) {
    const T f = s * e[i];
    e[i] = c * e[i];
    if (Negligible(f, norm)) break;
    const T g = w[i];
    const T h = SafeHypotenuse(f, g);
    w[i] = h;
    c = g / h;
    s = -f / h;
    RotateColumns(u, m, above, i, c, s);
  }
}

// One implicit-shift QR sweep over the unreduced block l..k (l < k). The
// shift is the eigenvalue of the trailing 2 x 2 block of B'B nearer to its
// last diagonal element; the first rotation is formed from the first column
// of B'B minus the shift, divided by w(l), and the bulge it creates is
// chased down the block by alternating right and left rotations.
template <typename T>
void QRSweep(T** u, int m, T** v, int n, T* w, T* e, int l, int k) {
  const T z0 = w[k];
  T x = w[l];
  T y = w[k - 1];
  T g = e[k - 1];
  T h = e[k];
  // Trailing block of B'B: [y^2 + g^2, y h; y h, z0^2 + h^2].
  T f = ((y - z0) * (y + z0) + (g - h) * (g + h)) / (T(2) * h * y);
  g = SafeHypotenuse(f, T(1));
  f = ((x - z0) * (x + z0) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
  T c = 1, s = 1;
  for (int j = l; j < k; ++j) {
    const int i = j + 1;
    g = e[i];
    y = w[i];
    h = s * g;
    g = c * g;
    // Right rotation of columns j and i against the bulge h.
    T z = SafeHypotenuse(f, h);
    e[j] = z;
    if (z != T(0)) {
      c = f / z;
      s = h / z;
    } else {
      c = 1;
      s = 0;
    }
    f = x * c + g * s;
    g = g * c - x * s;
    h = y * s;
    y *= c;
    RotateColumns(v, n, j, i, c, s);
    // Left rotation of rows j and i against the bulge below the diagonal.
    z = SafeHypotenuse(f, h);
    w[j] = z;
    if (z != T(0)) {
      c = f / z;
      s = h / z;
    }
    f = c * g + s * y;
    x = c * y - s * g;
    RotateColumns(u, m, j, i, c, s);
  }
  e[l] = 0;
  e[k] = f;
  w[k] = x;
}

}  // namespace

template <typename T>
T SafeHypotenuse(T a, T b) {
  const T aa = std::fabs(a);
  const T bb = std::fabs(b);
  if (aa > bb) {
    const T r = bb / aa;
    return aa * std::sqrt(T(1) + r * r);
  }
  if (bb == T(0)) return T(0);
  const T r = aa / bb;
  return bb * std::sqrt(T(1) + r * r);
}

template <typename T>
bool DecomposeSVD(T** a, int m, int n, T* w, T** v) {
  if (n <= 0) return true;
  if (m < n) return false;
  // e(i) couples w(i - 1) and w(i); e(1) stays 0.
  std::vector<T> e(static_cast<std::size_t>(n) + 2, T(0));
  T norm = 0;
  for (int i = 1; i <= n; ++i) {
    w[i] = ReflectColumn(a, m, n, i);
    if (i < n) e[static_cast<std::size_t>(i) + 1] = ReflectRow(a, m, n, i);
    norm = std::max(norm, std::fabs(w[i]) + std::fabs(e[static_cast<std::size_t>(i)]));
  }
  // A matrix holding inf or NaN would never pass the tests of negligibility.
  if (!std::isfinite(norm)) return false;
  AccumulateRight(a, n, e.data(), v);
  AccumulateLeft(a, m, n, w);
  T* sup = e.data();
  for (int k = n; k >= 1; --k) {
    for (int sweep = 0;; ++sweep) {
      // The top l of the unreduced block that ends at k.
      int l = k;
      bool cancel = false;
      for (; l > 1; --l) {
        if (Negligible(sup[l], norm)) break;
        if (Negligible(w[l - 1], norm)) {
          cancel = true;
          break;
        }
      }
      if (cancel) CancelSuperdiagonal(a, m, w, sup, l, k, norm);
      if (l == k) {
        if (w[k] < T(0)) {
          w[k] = -w[k];
          for (int r = 1; r <= n; ++r) v[r][k] = -v[r][k];
        }
        break;
      }
      if (sweep == kMaxSweepsPerValue) return false;
      QRSweep(a, m, v, n, w, sup, l, k);
    }
  }
  return true;
}

template bool DecomposeSVD<float>(float**, int, int, float*, float**);
template bool DecomposeSVD<double>(double**, int, int, double*, double**);
template float SafeHypotenuse<float>(float, float);
template double SafeHypotenuse<double>(double, double);
