#include "numeric/stats/Sta.h"

#include <cmath>

#include "numeric/containers/MissingValue.h"
#include "numeric/stats/StaInternal.h"
#include "platform/ncutil/NCError.h"

namespace Sta {
namespace Detail {

namespace {

double LanczosLnGamma(double x) {
  const double xm = x - 1.0;
  const double t = xm + 5.5;
  const double series = 1.0 + 76.18009173 / (xm + 1.0) - 86.50532033 / (xm + 2.0) + 24.01409822 / (xm + 3.0) -
                        1.231739516 / (xm + 4.0) + 0.00120858003 / (xm + 5.0) - 0.00000536382 / (xm + 6.0);
  return std::log(2.50662827465 * series) - (t - (xm + 0.5) * std::log(t));
}

}  // namespace

float LnGamma(double x) { return static_cast<float>(LanczosLnGamma(x)); }

// Kept in double precision: rounding each term to float makes a binomial
// coefficient as small as 52 over 5 come out 20 too large.
double LnChoose(double n, double k) {
  return LanczosLnGamma(n + 1.0) - LanczosLnGamma(k + 1.0) - LanczosLnGamma(n - k + 1.0);
}

namespace {

// Continued fraction of the incomplete beta function, advanced two terms at
// a time (the even and the odd step) and renormalised after each pair.
double BetaContinuedFraction(double a, double b, double x) {
  constexpr int maxIterations = 1000;
  constexpr double relativeTolerance = 3e-7;
  const double qab = a + b;
  const double qap = a + 1.0;
  const double qam = a - 1.0;
  double am = 1.0;
  double bm = 1.0;
  double az = 1.0;
  double bz = 1.0 - qab * x / qap;
  double previous = az;
  for (int m = 1; m <= maxIterations; ++m) {
    const double em = m;
    const double tem = em + em;
    double d = em * (b - em) * x / ((qam + tem) * (a + tem));
    const double ap = az + d * am;
    const double bp = bz + d * bm;
    d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
    const double app = ap + d * az;
    const double bpp = bp + d * bz;
    previous = az;
    am = ap / bpp;
    bm = bp / bpp;
    az = app / bpp;
    bz = 1.0;
    if (std::fabs(az - previous) < relativeTolerance * std::fabs(az)) return az;
  }
  return 0.5 * (az + previous);
}

}  // namespace

float IncompleteBeta(double x, double a, double b) {
  if (x < 0.0) x = 0.0;
  if (x > 1.0) x = 1.0;
  double front = 0.0;
  if (x != 0.0 && x != 1.0) {
    front = std::exp(static_cast<double>(LnGamma(a + b)) - LnGamma(a) - LnGamma(b) + a * std::log(x) +
                     b * std::log(1.0 - x));
    if (front < 1e-36) front = 0.0;
  }
  if (x < (a + 1.0) / (a + b + 2.0)) return static_cast<float>(front * BetaContinuedFraction(a, b, x) / a);
  return static_cast<float>(1.0 - front * BetaContinuedFraction(b, a, 1.0 - x) / b);
}

double UpperIncompleteGamma(double a, double x) {
  if (x <= 0.0) return 1.0;
  if (a <= 0.0) return 0.0;
  const double logFront = -x + a * std::log(x) - std::lgamma(a);
  if (x < a + 1.0) {
    // Series for the lower function P.
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 10000; ++n) {
      term *= x / (a + n);
      sum += term;
      if (std::fabs(term) < std::fabs(sum) * 1e-15) break;
    }
    const double p = sum * std::exp(logFront);
    return p >= 1.0 ? 0.0 : 1.0 - p;
  }
  // Continued fraction for Q (modified Lentz).
  constexpr double tiny = 1e-300;
  double b = x + 1.0 - a;
  double c = 1.0 / tiny;
  double d = 1.0 / b;
  double h = d;
  for (int i = 1; i < 10000; ++i) {
    const double an = -i * (i - a);
    b += 2.0;
    d = an * d + b;
    if (std::fabs(d) < tiny) d = tiny;
    c = b + an / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0 / d;
    const double delta = d * c;
    h *= delta;
    if (std::fabs(delta - 1.0) < 1e-15) break;
  }
  return std::exp(logFront) * h;
}

}  // namespace Detail

using Detail::IncompleteBeta;
using Detail::LnChoose;

float PFTest(float s1, float df1, float s2, float df2) {
  if (IsNCMisVal(s1) || IsNCMisVal(s2) || s1 < 0.0f || s2 < 0.0f) return NCMisVal<float>;
  // A distribution without degrees of freedom has no tail; report it as
  // missing rather than pass NaN on.
  if (!(df1 > 0.0f) || !(df2 > 0.0f)) return NCMisVal<float>;
  double ratio;
  double numeratorDf;
  double denominatorDf;
  const bool firstLarger = s1 > s2;
  if (firstLarger) {
    if (s2 == 0.0f) return 0.0f;
    ratio = static_cast<double>(s1) / s2;
    numeratorDf = df1;
    denominatorDf = df2;
  } else {
    if (s1 == 0.0f) return 1.0f;
    ratio = static_cast<double>(s2) / s1;
    numeratorDf = df2;
    denominatorDf = df1;
  }
  double r = IncompleteBeta(denominatorDf / (denominatorDf + numeratorDf * ratio), denominatorDf / 2.0,
                            numeratorDf / 2.0);
  if (r > 1.0) r = 2.0 - r;
  return NCFiniteOrMisVal<float>(firstLarger ? r : 1.0 - r);
}

float FFTest(float df1, float df2, float p) {
  if (!(p > 0.0f && p < 1.0f)) return -1.0f;
  if (!(df1 > 0.0f) || !(df2 > 0.0f)) return -1.0f;
  double lo = 1e-6;
  double hi = 99999.0;
  // Very small p with few degrees of freedom puts the critical value beyond
  // the usual bracket; widen it rather than return the bracket's end.
  while (PFTest(static_cast<float>(hi), df1, 1.0f, df2) >= p && hi < 1e30) hi *= 16.0;
  double x = 1.0 / p;
  while ((hi - lo) / hi > 1e-5) {
    if (PFTest(static_cast<float>(x), df1, 1.0f, df2) < p)
      hi = x;
    else
      lo = x;
    x = (lo + hi) / 2.0;
    if (hi - lo <= 5e-5) break;
  }
  return static_cast<float>(x);
}

float GetStudentsT(float p, float df, bool fromOneSided) {
  const double q = fromOneSided ? 2.0 * p - 1.0 : static_cast<double>(p);
  if (q < 0.0 || q > 1.0) return 0.0f;
  if (!(df > 0.0f)) return 0.0f;
  const double halfDf = df / 2.0;
  // Probability that |T| < t.
  auto inside = [&](double t) { return 1.0 - IncompleteBeta(df / (df + t * t), halfDf, 0.5); };
  double lo = 0.0;
  double hi = 64.0;
  // Quantiles beyond 64 occur with one or two degrees of freedom; widen the
  // bracket instead of returning its end.
  while (inside(hi) < q && hi < 1e10) hi *= 2.0;
  double t = hi / 2.0;
  while (hi - lo > 0.0001) {
    if (inside(t) > q)
      hi = t;
    else
      lo = t;
    t = (lo + hi) / 2.0;
  }
  return static_cast<float>(t);
}

long double GetTableProbability(int a, int b, int c, int d) {
  // A table with a negative cell cannot occur under any margins.
  if (a < 0 || b < 0 || c < 0 || d < 0) return 0.0L;
  const long double lnP = static_cast<long double>(LnChoose(a + b, a)) + LnChoose(c + d, c) -
                          LnChoose(static_cast<double>(a) + b + c + d, static_cast<double>(a) + c);
  return std::exp(lnP);
}

long double BinomialCoefficient(int n, int k) {
  if (n < 0 || k < 0 || k > n) return 0.0L;
  return std::floor(std::exp(static_cast<long double>(LnChoose(n, k))) + 0.5L);
}

namespace {

// Two tables whose probabilities agree to this relative tolerance count as
// equally probable: the probabilities come from rounded logarithms, so tables
// of exactly the same probability can differ in the last bits.
constexpr long double tieTolerance = 1e-7L;

float FisherExact2x2(const int* t, SidedNess sidedness) {
  const int a = t[0];
  const int b = t[1];
  const int c = t[2];
  const int d = t[3];
  const long double p0 = GetTableProbability(a, b, c, d);
  const bool twoSided = sidedness == TwoSided;
  const bool oneSided = sidedness == TowardsSmallerFirstCell || sidedness == TowardsLargerFirstCell;
  long double sum = 0.0L;
  auto add = [&](long double pk) {
    if (oneSided || pk <= p0 * (1.0L + tieTolerance)) sum += pk;
  };
  if (sidedness == TowardsSmallerFirstCell || twoSided) {
    const int steps = std::min(a, d);
    for (int k = 1; k <= steps; ++k) add(GetTableProbability(a - k, b + k, c + k, d - k));
  }
  if (sidedness == TowardsLargerFirstCell || twoSided) {
    const int steps = std::min(b, c);
    for (int k = 1; k <= steps; ++k) add(GetTableProbability(a + k, b - k, c - k, d + k));
  }
  return static_cast<float>(std::min(1.0L, p0 + sum));
}

}  // namespace

float GetFisherExactProbability(const int* table, int rows, int cols, bool hybrid, SidedNess sidedness,
                                int workspace) {
  if (table == nullptr) throw NCError("Error in fexact.\nThis should never occur.");
  if (rows == 2 && cols == 2) {
    for (int i = 0; i < 4; ++i)
      if (table[i] < 0) throw NCError("Error in fexact.\nAll elements of TABLE may not be negative.");
    return FisherExact2x2(table, sidedness);
  }
  // The row-by-row table read column by column is its transpose, which has
  // the same exact test.
  const double expect = hybrid ? 5.0 : -1.0;
  const double percent = hybrid ? 80.0 : 100.0;
  const double emin = hybrid ? 1.0 : 0.0;
  return static_cast<float>(Detail::NetworkExactTest(table, cols, rows, expect, percent, emin, workspace));
}

}  // namespace Sta
