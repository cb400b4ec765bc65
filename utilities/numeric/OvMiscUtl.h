#pragma once
// Small numeric helpers: rounding and the least-squares line.

class OvMiscUtl {
public:
  // Nearest integer, ties to the even neighbour (2.5 -> 2, 3.5 -> 4).
  // Values beyond the int range give its nearest end; NaN gives 0.
  static int RoundFloat(float value);
};

// Fits y = slope * x + intercept by least squares over the positions 1 to
// count of x and y (position 0 is not read). When all x are equal the slope
// is +infinity and the intercept -99.
void GetRegressionEquation(const float* x, const float* y, int count, double& slope,
                           double& intercept);
void GetRegressionEquation(const double* x, const double* y, int count, double& slope,
                           double& intercept);
