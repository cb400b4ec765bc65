#include "numeric/containers/NCDataVectorUtilities.h"

#include "numeric/stats/CompareWithTolerance.h"

namespace {

// Abscissas closer than this, relative to the larger, are the same point.
constexpr double kAbscissaTolerance = 1.1920928955078125e-7;  // 2^-23

int Compare(double a, double b) { return CompareWithTolerance(a, b, kAbscissaTolerance); }

// The value at x between (x1, a) and (x2, b).
float ValueBetween(float x1, float x2, float a, float b, float x, bool noExtrapolation) {
  if (a == NCMisVal<float> || b == NCMisVal<float> || x1 == NCMisVal<float> ||
      x2 == NCMisVal<float>) {
    if (Compare(x, x1) == 0) return a;
    if (Compare(x, x2) == 0) return b;
    return NCMisVal<float>;
  }
  if (Compare(x1, x2) == 0) return a;
  if (noExtrapolation) {
    if (Compare(x, x1) > 0 && Compare(x, x2) > 0) return x1 > x2 ? a : b;
    if (Compare(x, x1) < 0 && Compare(x, x2) < 0) return x1 < x2 ? a : b;
  }
  const double value = a + (static_cast<double>(b) - a) / (static_cast<double>(x2) - x1) * (static_cast<double>(x) - x1);
  return NCFiniteOrMisVal<float>(value);
}

}  // namespace

namespace NCDataVectorUtilities {

NCDataVector<float> InterPolate(float x1, float x2, const NCDataVector<float>& y1,
                                const NCDataVector<float>& y2, float x, bool noExtrapolation) {
  const int n = y1.Size();
  NCDataVector<float> result(n);
  for (int i = 1; i <= n; ++i) result(i, ValueBetween(x1, x2, y1[i], y2[i], x, noExtrapolation));
  return result;
}

NCDataVector<float> InterPolate(const NCDataVector<float>& xNew, const NCDataVector<float>& x,
                                const NCDataVector<float>& y) {
  if (x.Size() != y.Size() || xNew.Size() < 2 || x.Size() < 2) return NCDataVector<float>();
  const int n = x.Size();
  // The known points with the smallest and the largest abscissa: what new
  // abscissas outside the known range are tied to.
  int lowest = 0, highest = 0;
  for (int i = 1; i <= n; ++i) {
    if (y[i] == NCMisVal<float>) continue;
    if (lowest == 0 || Compare(x[i], x[lowest]) < 0) lowest = i;
    if (highest == 0 || Compare(x[i], x[highest]) > 0) highest = i;
  }
  NCDataVector<float> result(xNew.Size());
  if (lowest == 0) return result;  // no known value at all: every element missing
  for (int j = 1; j <= xNew.Size(); ++j) {
    const float t = xNew[j];
    int lower = 0, upper = 0;
    for (int i = 1; i <= n; ++i) {
      if (y[i] == NCMisVal<float>) continue;
      if (Compare(x[i], t) <= 0 && (lower == 0 || Compare(x[i], x[lower]) > 0)) lower = i;
      if (Compare(x[i], t) >= 0 && (upper == 0 || Compare(x[i], x[upper]) < 0)) upper = i;
    }
    // Outside the known range: the value of the outermost known point,
    // without extrapolation.
    if (lower == 0) lower = upper = lowest;
    if (upper == 0) lower = upper = highest;
    result(j, ValueBetween(x[lower], x[upper], y[lower], y[upper], t, false));
  }
  return result;
}

}  // namespace NCDataVectorUtilities

NCIntegralVector<int, -99> GetDeafultCVGroupsVector(int n, int groups) {
  if (n <= 0) return NCIntegralVector<int, -99>();
  if (groups < 1) groups = 1;  // a modulus of zero would end the process
  NCIntegralVector<int, -99> result(n, 0);
  // i % groups by a counter: a fit makes this list for every component,
  // on one thread, and a division per row was most of it.
  int* out = result.begin() - 1;
  for (int i = 1, g = 1 % groups; i <= n; ++i) {
    out[i] = g;
    if (++g == groups) g = 0;
  }
  return result;
}
