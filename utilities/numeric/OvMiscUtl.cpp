#include "utilities/numeric/OvMiscUtl.h"

#include <climits>
#include <cmath>

int OvMiscUtl::RoundFloat(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  const double v = value;
  const double lower = std::floor(v);
  const double upper = std::ceil(v);
  const double below = v - lower;
  const double above = upper - v;
  double chosen;
  if (below < above)
    chosen = lower;
  else if (above < below)
    chosen = upper;
  else
    chosen = v > 0 ? upper : lower;
  const bool odd = std::fmod(chosen, 2.0) != 0.0;
  if (odd && chosen - v == 0.5) chosen -= 1.0;
  else if (odd && v - chosen == 0.5) chosen += 1.0;
  return static_cast<int>(chosen);
}

namespace {

template <typename T>
void Regression(const T* x, const T* y, int count, double& slope, double& intercept) {
  if (count <= 0 || !x || !y) {
    slope = HUGE_VAL;
    intercept = -99.0;
    return;
  }
  double meanX = 0, meanY = 0;
  for (int i = 1; i <= count; ++i) {
    meanX += x[i];
    meanY += y[i];
  }
  meanX /= count;
  meanY /= count;
  double sxy = 0, sxx = 0;
  for (int i = 1; i <= count; ++i) {
    const double dx = x[i] - meanX;
    sxy += dx * (y[i] - meanY);
    sxx += dx * dx;
  }
  if (std::fabs(sxx) < 1e-16) {
    slope = HUGE_VAL;
    intercept = -99.0;
    return;
  }
  slope = sxy / sxx;
  intercept = meanY - meanX * slope;
}

}  // namespace

void GetRegressionEquation(const float* x, const float* y, int count, double& slope,
                           double& intercept) {
  Regression(x, y, count, slope, intercept);
}

void GetRegressionEquation(const double* x, const double* y, int count, double& slope,
                           double& intercept) {
  Regression(x, y, count, slope, intercept);
}
