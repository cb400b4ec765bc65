/*
 * Fits a straight line to paired values and turns the result into a label. Unusable pairs are
 * dropped first, so n and the sums count complete pairs only. The returned fit carries valid and
 * hasR2, and the label function tests them before it prints the numbers they cover. For (0,1),
 * (1,3), (2,5) the sums sxy 4 and sxx 2 give slope 2 and intercept 1.
 */
#include "plot/plots/Regression.h"

#include <cmath>
#include <cstddef>

namespace {
constexpr float kRegressionMissing = -99.0f;
}

RegressionFit FitRegressionLine(const std::vector<float>& xs, const std::vector<float>& ys) {
  RegressionFit fit;
  std::vector<double> x, y;
  for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
    if (xs[i] == kRegressionMissing || ys[i] == kRegressionMissing) continue;
    x.push_back(xs[i]);
    y.push_back(ys[i]);
  }
  const std::size_t n = x.size();
  if (n == 0) return fit;
  double sx = 0, sy = 0;
  for (std::size_t i = 0; i < n; ++i) sx += x[i], sy += y[i];
  const double mx = sx / n, my = sy / n;
  const float fmx = static_cast<float>(mx), fmy = static_cast<float>(my);
  double sxy = 0, sxx = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const float dx = static_cast<float>(x[i]) - fmx, dy = static_cast<float>(y[i]) - fmy;
    sxy += static_cast<float>(dx * dy);
    sxx += static_cast<float>(dx * dx);
  }
  // No spread of x: no line to draw (its slope would be infinite).
  if (std::fabs(sxx) < 1e-16) return fit;
  fit.valid = true;
  fit.slope = sxy / sxx;
  fit.intercept = my - fit.slope * mx;
  double sse = 0, syy = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = y[i] - fit.intercept - fit.slope * x[i];
    sse += r * r;
    syy += y[i] * y[i];
  }
  // Sum of squares around the mean: for y 1, 3, 5 it is 35 - 81/3 = 8. A zero must not reach the
  // division below.
  const double sst = syy - sy * sy / n;
  if (sst != 0) {
    fit.hasR2 = true;
    fit.r2 = (sst - sse) / sst;
  }
  return fit;
}

CString RegressionLabelText(const RegressionFit& fit) {
  CString text;
  if (!fit.valid) return text;
  const bool plus = !(fit.intercept < 0);
  text.Format(plus ? "y=%.4g*x+%.4g" : "y=%.4g*x-%.4g", fit.slope, plus ? fit.intercept : -fit.intercept);
  if (fit.hasR2) {
    CString r2;
    r2.Format("\nR2=%.4g", fit.r2);
    text += r2;
  }
  return text;
}
