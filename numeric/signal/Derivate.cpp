/*
 * Fits a low-order polynomial to each window of a series by least squares and evaluates the fit or
 * its derivatives. The constructor prepares a projection matrix for a full window, so that fitting
 * one costs only a few dot products; a window with gaps gets its own projection from the points it
 * has. Smoothing and differentiation share one sliding loop and differ only in the function that
 * evaluates a fit. The vertex search uses the first window alone.
 */
#include "numeric/signal/Derivate.h"

#include <cmath>
#include <vector>

#include "utilities/Exception.h"

namespace {

// (X'X)^-1 X' for an n x p design matrix held row by row; false when X'X
// is singular. p is at most 3, so a direct elimination in double precision
// is all it takes.
bool LeastSquaresProjection(const std::vector<double>& x, int n, int p, std::vector<double>& out) {
  // The left half holds X'X and the right half the unit matrix. Gauss-Jordan steps with row
  // exchange turn the left half into the unit matrix, which leaves the inverse on the right. The
  // fixed size is why p must not exceed 3.
  double a[3][6] = {};
  for (int r = 0; r < p; ++r) {
    for (int c = 0; c < p; ++c) {
      double s = 0.0;
      for (int i = 0; i < n; ++i) s += x[i * p + r] * x[i * p + c];
      a[r][c] = s;
    }
    a[r][p + r] = 1.0;
  }
  double scale = 0.0;
  for (int r = 0; r < p; ++r) scale = std::max(scale, std::fabs(a[r][r]));
  if (scale == 0.0) return false;
  for (int col = 0; col < p; ++col) {
    int pivot = col;
    for (int r = col + 1; r < p; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // The limit is relative to the largest diagonal element, so the test for singularity does not
    // depend on the scale of x.
    if (std::fabs(a[pivot][col]) <= 1e-12 * scale) return false;
    if (pivot != col)
      for (int c = 0; c < 2 * p; ++c) std::swap(a[pivot][c], a[col][c]);
    const double d = a[col][col];
    for (int c = 0; c < 2 * p; ++c) a[col][c] /= d;
    for (int r = 0; r < p; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (int c = 0; c < 2 * p; ++c) a[r][c] -= f * a[col][c];
    }
  }
  out.assign(static_cast<size_t>(p) * n, 0.0);
  for (int r = 0; r < p; ++r)
    for (int i = 0; i < n; ++i) {
      double s = 0.0;
      for (int c = 0; c < p; ++c) s += a[r][p + c] * x[i * p + c];
      out[r * n + i] = s;
    }
  return true;
}

}  // namespace

// Positions t count from the window's middle: w = 5 gives t = -2 to 2. In such an odd window t and
// t^3 average to zero, so only the square column needs its mean removed, here c2 = 10 / 5 = 2.
template <typename T>
Derivate<T>::Derivate(PolynomialOrder p, int w) : order(p == Cubic ? 3 : 2), window(w < 1 ? 1 : w), c2(0.0f) {
  const int h = window / 2;
  std::vector<double> x(static_cast<size_t>(window) * order);
  double sumSquares = 0.0;
  for (int i = 0; i < window; ++i) {
    const double t = i - h;
    x[i * order] = t;
    x[i * order + 1] = t * t;
    if (order == 3) x[i * order + 2] = t * t * t;
    sumSquares += t * t;
  }
  c2 = static_cast<float>(sumSquares / window);
  for (int i = 0; i < window; ++i) x[i * order + 1] -= c2;
  // Starts out all missing and is filled only when the projection exists; Estimate reads a missing
  // element as the sign that no full window can be fitted.
  projection = NCDataMatrix<float>(order, window, NCMisVal<float>);
  std::vector<double> p2;
  if (LeastSquaresProjection(x, window, order, p2))
    for (int r = 0; r < order; ++r)
      for (int i = 0; i < window; ++i) projection(r + 1, i + 1, static_cast<float>(p2[r * window + i]));
}

template <typename T>
Derivate<T>::Derivate(const Derivate& other)
    : order(other.order), window(other.window), projection(other.projection), c2(other.c2) {}

template <typename T>
Derivate<T>& Derivate<T>::operator=(const Derivate& other) {
  order = other.order;
  window = other.window;
  projection = other.projection;
  c2 = other.c2;
  return *this;
}

template <typename T>
Derivate<T>::~Derivate() = default;

// first is the 1-based start of the window. For a quadratic with w = 5, the values 1, 0, 1, 4, 9
// have mean 3 and give b = {2, 1, 0}. When the fit fails only b is set and the other fields may be
// stale, so callers test b[0] first.
template <typename T>
void Derivate<T>::Estimate(const NCDataVector<T>& values, int first, Fit& fit) const {
  for (int i = 0; i < window; ++i)
    if (IsNCMisVal(values[first + i])) {
      EstimateWithMisVal(values, first, fit);
      return;
    }
  // A window too small for its order has no projection.
  if (projection.GetNumMisVal() > 0) {
    fit.b[0] = fit.b[1] = fit.b[2] = NCMisVal<double>;
    return;
  }
  double sum = 0.0;
  for (int i = 0; i < window; ++i) sum += values[first + i];
  fit.yBar = sum / window;
  for (int j = 0; j < 3; ++j) fit.b[j] = 0.0;
  for (int j = 0; j < order; ++j) {
    const NCDataVector<float>& row = projection[j + 1];
    double b = 0.0;
    for (int i = 0; i < window; ++i) b += (values[first + i] - fit.yBar) * row[i + 1];
    fit.b[j] = b;
  }
  fit.c2 = c2;
  fit.tBar = 0.0;
  fit.c3 = 0.0;
}

// Gaps upset the symmetry of t, so the remaining points are centred anew. If the last of five
// values is missing, t = -2 to 1 gives tBar = -0.5 and c2 = 1.25.
template <typename T>
void Derivate<T>::EstimateWithMisVal(const NCDataVector<T>& values, int first, Fit& fit) const {
  const int h = window / 2;
  std::vector<double> t;
  std::vector<double> y;
  for (int i = 0; i < window; ++i) {
    const T v = values[first + i];
    if (IsNCMisVal(v)) continue;
    t.push_back(i - h);
    y.push_back(v);
  }
  const int n = static_cast<int>(t.size());
  // Set in advance, so that each early return below leaves a fit marked as failed.
  fit.b[0] = fit.b[1] = fit.b[2] = NCMisVal<double>;
  fit.c2 = 0.0;
  fit.c3 = 0.0;
  fit.yBar = 0.0;
  fit.tBar = 0.0;
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    fit.yBar += y[i];
    fit.tBar += t[i];
  }
  fit.yBar /= n;
  fit.tBar /= n;
  if (n <= order) return;
  std::vector<double> x(static_cast<size_t>(n) * order);
  double m2 = 0.0;
  double m3 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double u = t[i] - fit.tBar;
    x[i * order] = u;
    x[i * order + 1] = u * u;
    m2 += u * u;
    if (order == 3) {
      x[i * order + 2] = u * u * u;
      m3 += u * u * u;
    }
  }
  fit.c2 = m2 / n;
  fit.c3 = order == 3 ? m3 / n : 0.0;
  for (int i = 0; i < n; ++i) {
    x[i * order + 1] -= fit.c2;
    if (order == 3) x[i * order + 2] -= fit.c3;
  }
  std::vector<double> p;
  if (!LeastSquaresProjection(x, n, order, p)) return;
  for (int j = 0; j < 3; ++j) fit.b[j] = 0.0;
  for (int j = 0; j < order; ++j) {
    double b = 0.0;
    for (int i = 0; i < n; ++i) b += (y[i] - fit.yBar) * p[j * n + i];
    fit.b[j] = b;
  }
}

template <typename T>
float Derivate<T>::GetYHat(const Fit& fit, double t) const {
  const float u = static_cast<float>(t - fit.tBar);
  double y = fit.yBar + fit.b[0] * u + fit.b[1] * (Square(u) - fit.c2);
  if (order == 3) y += fit.b[2] * (Cube(u) - fit.c3);
  return static_cast<float>(y);
}

// Derivatives are per sample position; DoDerivate brings in the step. A quadratic has a third
// derivative of 0.
template <typename T>
float Derivate<T>::GetDerivate(const Fit& fit, double t, int k) const {
  const double u = t - fit.tBar;
  const bool cubic = order == 3;
  switch (k) {
    case 1:
      return static_cast<float>(fit.b[0] + 2.0 * fit.b[1] * u + (cubic ? 3.0 * fit.b[2] * u * u : 0.0));
    case 2:
      return static_cast<float>(2.0 * fit.b[1] + (cubic ? 6.0 * fit.b[2] * u : 0.0));
    case 3:
      return static_cast<float>(cubic ? 6.0 * fit.b[2] : 0.0);
    default:
      throw Exception("Illegal derivate order");
  }
}

// result is wiped before values is read, so the two must be different vectors. A series shorter
// than the window stays all missing, as does each position whose window has no fit.
template <typename T>
template <typename ValueOf>
void Derivate<T>::Filter(const NCDataVector<T>& values, NCDataVector<T>& result, ValueOf valueOf) const {
  const int n = values.Size();
  result.SetSize(n);
  result.SetAllValues(NCMisVal<T>);
  const int h = window / 2;
  const int lastStart = n - window + 1;
  Fit fit{};
  for (int i = 1; i <= lastStart; ++i) {
    Estimate(values, i, fit);
    if (IsNCMisVal(fit.b[0])) continue;
    // No window is centred on the first h positions, so the first fit is evaluated off its centre.
    // With n = 7 and w = 5 it serves positions 1 to 3, and the last fit serves 5 to 7.
    if (i == 1)
      for (int j = 0; j < h; ++j) result(j + 1, NCFiniteOrMisVal<T>(valueOf(fit, j - h)));
    if (i == lastStart)
      for (int t = h; t >= 1; --t) result(n - h + t, NCFiniteOrMisVal<T>(valueOf(fit, t)));
    result(i + h, NCFiniteOrMisVal<T>(valueOf(fit, 0)));
  }
}

// Divides by step^k: a step of 0.5 multiplies a second derivative by 4.
template <typename T>
void Derivate<T>::DoDerivate(const NCDataVector<T>& values, NCDataVector<T>& result, int k, float step) const {
  Filter(values, result, [&](const Fit& fit, double t) { return GetDerivate(fit, t, k); });
  if (step == 1.0f) return;
  double factor;
  switch (k) {
    case 1:
      factor = 1.0 / step;
      break;
    case 2:
      factor = 1.0 / (static_cast<double>(step) * step);
      break;
    case 3:
      factor = 1.0 / (static_cast<double>(step) * step * step);
      break;
    default:
      throw Exception("Illegal derivate order");
  }
  for (int i = 1; i <= result.Size(); ++i) {
    const T v = result[i];
    // A step of zero gives no finite derivative: missing, not infinity.
    if (!IsNCMisVal(v)) result(i, NCFiniteOrMisVal<T>(v * factor));
  }
}

template <typename T>
void Derivate<T>::Smooth(const NCDataVector<T>& values, NCDataVector<T>& result) const {
  Filter(values, result, [&](const Fit& fit, double t) { return GetYHat(fit, t); });
}

// For a minimum with w = 5, the values 1, 0, 1, 4, 9 have their vertex at t = -1, which is index
// 2; a step of 0.5 returns 1.0, with fitted = 0. fitted is set before the position tests, so it
// keeps its value when the position is refused.
template <typename T>
float Derivate<T>::GetOptima(const NCDataVector<T>& values, float step, bool minimum, bool insideOnly,
                             float& fitted) const {
  fitted = NCMisVal<float>;
  if (values.Size() < window) return NCMisVal<float>;
  Fit fit{};
  Estimate(values, 1, fit);
  if (IsNCMisVal(fit.b[0]) || IsNCMisVal(fit.b[1])) return NCMisVal<float>;
  if (minimum ? !(fit.b[1] > 0.0) : !(fit.b[1] < 0.0)) return NCMisVal<float>;
  const double uVertex = -fit.b[0] / (2.0 * fit.b[1]);
  // The fit is made in u = t - tBar: the vertex lies at t = u* + tBar.
  const double tVertex = uVertex + fit.tBar;
  const double index = tVertex + window / 2 + 1;
  fitted = GetYHat(fit, tVertex);
  if (index > window) return NCMisVal<float>;
  if (insideOnly && index < 1) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>(index * step);
}

// The member definitions live in this source, so another element type needs its own instantiation
// here.
template class Derivate<float>;
