/*
 * Computes axis widening, the normal distribution and spline smoothing with functions that keep no
 * state. NormalQuantile inverts NormalProbability by calling it repeatedly. MakeSplineCurve sorts
 * the points, has ComputeSplineSecondDerivatives solve for the curvature and passes both to
 * SampleSpline, which relies on the increasing x that the solver has checked.
 */
#include "plot/views/PlotMath.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "plot/views/CompareDoubles.h"

namespace {
constexpr double kRangeMissing = -99.0;
constexpr double kPlotMathNaturalEnd = 1e30;
}  // namespace

namespace OvPlot {

void AdjustRange(double& min, double& max, double factor) {
  if (min == kRangeMissing || max == kRangeMissing) return;
  double width = max - min;
  // A zero width would stay zero under any factor. Equal bounds of 200 get width 2, equal bounds
  // of 5 get 0.1.
  if (CompareDoubles(max, min, 0.0001) == 0) width = std::max(std::fabs(max) * 0.01, 0.1);
  if (factor < 1) {
    const double d = width * (1 - factor) / 2;
    min += d;
    max -= d;
  } else {
    const double d = width * (factor - 1) / 2;
    min -= d;
    max += d;
  }
}

}  // namespace OvPlot

// x approximates the probability that Z lies within |z| of 0, and the return line turns it into
// one tail: x = 0.95 gives 0.975 for positive z and 0.025 for negative. From |z| = 6 on the result
// is exactly 1 or 0.
double NormalProbability(double z) {
  double x;
  const double y = std::fabs(z) / 2;
  if (z == 0) {
    x = 0;
  } else if (y >= 3) {
    x = 1;
  } else if (y < 1) {
    const double w = y * y;
    x = ((((((((0.000124818987 * w - 0.001075204047) * w + 0.005198775019) * w - 0.019198292004) * w +
              0.059054035642) * w - 0.151968751364) * w + 0.319152932694) * w - 0.5319230073) * w +
         0.797884560593) * y * 2;
  } else {
    const double t = y - 2;
    x = (((((((((((((-0.000045255659 * t + 0.00015252929) * t - 0.000019538132) * t - 0.000676904986) * t +
                   0.001390604284) * t - 0.00079462082) * t - 0.002034254874) * t + 0.006549791214) * t -
               0.010557625006) * t + 0.011630447319) * t - 0.009279453341) * t + 0.005353579108) * t -
           0.002141268741) * t + 0.000535310849) * t + 0.999936657524;
  }
  return z > 0 ? (x + 1) / 2 : (1 - x) / 2;
}

double NormalQuantile(double p) {
  // Written as negated comparisons so that NaN also returns 0.
  if (!(p > 0) || !(p < 1)) return 0;
  double low = -6, high = 6, z = 0;
  do {
    if (p < NormalProbability(z)) high = z;
    else low = z;
    z = (low + high) / 2;
  } while (high - low > 0.001);
  return z;
}

// Solves the tridiagonal system in one pass forward and one back. For (0,0), (1,1), (2,0) with
// natural ends the middle row gives d2 = -0.25 and u = -3, and the way back yields 0, -3, 0.
bool ComputeSplineSecondDerivatives(const float* x, const float* y, int n, double startSlope, double endSlope,
                                    float* y2) {
  if (n < 2 || !x || !y || !y2) return false;
  for (int i = 1; i < n; ++i)
    if (!(x[i] > x[i - 1])) return false;
  std::vector<long double> d2(static_cast<size_t>(n)), u(static_cast<size_t>(n));
  if (startSlope >= kPlotMathNaturalEnd) {
    d2[0] = u[0] = 0;
  } else {
    const long double h = static_cast<long double>(x[1]) - x[0];
    d2[0] = -0.5L;
    u[0] = (3 / h) * ((static_cast<long double>(y[1]) - y[0]) / h - startSlope);
  }
  for (int i = 1; i + 1 < n; ++i) {
    const long double xm = x[i - 1], xi = x[i], xp = x[i + 1];
    const long double s = (xi - xm) / (xp - xm);
    const long double p = s * d2[i - 1] + 2;
    // Until the backward pass d2 holds elimination factors, not derivatives, and u the reduced
    // right-hand side.
    d2[i] = (s - 1) / p;
    const long double slopes = (static_cast<long double>(y[i + 1]) - y[i]) / (xp - xi) -
                               (static_cast<long double>(y[i]) - y[i - 1]) / (xi - xm);
    u[i] = (6 * slopes / (xp - xm) - s * u[i - 1]) / p;
  }
  long double qn = 0, un = 0;
  if (endSlope < kPlotMathNaturalEnd) {
    const long double h = static_cast<long double>(x[n - 1]) - x[n - 2];
    qn = 0.5L;
    un = (3 / h) * (endSlope - (static_cast<long double>(y[n - 1]) - y[n - 2]) / h);
  }
  d2[n - 1] = (un - qn * u[n - 2]) / (qn * d2[n - 2] + 1);
  for (int k = n - 2; k >= 0; --k) d2[k] = d2[k] * d2[k + 1] + u[k];
  // The output is written last, so a rejected input leaves y2 as it was.
  for (int i = 0; i < n; ++i) y2[i] = static_cast<float>(d2[i]);
  return true;
}

void SampleSpline(const float* x, const float* y, const float* y2, int n, float* xOut, float* yOut, int m) {
  if (n < 2 || m < 2) return;
  const long double step = (static_cast<long double>(x[n - 1]) - x[0]) / (m - 1);
  long double a = x[0];
  int i = 0;
  for (int k = 1; k < n; ++k) {
    // Every sample up to x[k] (within rounding) belongs to interval k; the
    // count is one more than the whole steps to x[k], else the sample just
    // before x[k] would be taken from the next interval's cubic.
    const int limit = static_cast<int>((static_cast<long double>(x[k]) - x[0]) / step + 1e-6L) + 1;
    while (i < limit && i < m) {
      // A and B are the weights of the interval's ends and sum to 1. In the example above, a = 0.5
      // gives 0.5 from the line plus 0.1875 from the curvature, 0.6875.
      const long double h = static_cast<long double>(x[k]) - x[k - 1];
      const long double B = (a - x[k - 1]) / h, A = (x[k] - a) / h;
      xOut[i] = static_cast<float>(a);
      yOut[i] = static_cast<float>(A * y[k - 1] + B * y[k] +
                                   ((A * A * A - A) * y2[k - 1] + (B * B * B - B) * y2[k]) * h * h / 6);
      a += step;
      ++i;
    }
  }
  // The last point is the last input point exactly, whatever rounding the
  // running abscissa collected.
  i = std::min(i, m - 1);
  // i is normally m here, so the last sample already written is replaced.
  xOut[i] = x[n - 1];
  yOut[i] = y[n - 1];
}

bool MakeSplineCurve(const float* x, const float* y, int n, int m, double startSlope, double endSlope, float* xOut,
                     float* yOut) {
  if (n < 2 || m < 2 || !x || !y || !xOut || !yOut) return false;
  // Series arrive in row order; the spline needs increasing x.
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices, which leaves the caller's arrays alone: x = 3, 1, 2 gives the order 1, 2, 0.
  // Equal x values end up adjacent, where the strict check finds them.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return x[a] < x[b]; });
  std::vector<float> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n)), y2(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    xs[i] = x[order[i]];
    ys[i] = y[order[i]];
  }
  if (!ComputeSplineSecondDerivatives(xs.data(), ys.data(), n, startSlope, endSlope, y2.data())) return false;
  SampleSpline(xs.data(), ys.data(), y2.data(), n, xOut, yOut, m);
  return true;
}
