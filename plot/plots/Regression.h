#pragma once
// The least-squares line through the points of a 2D plot.
#include <vector>

#include "platform/classlib/CString.h"

struct RegressionFit {
  bool valid = false;     // at least one pair and some spread of x
  double slope = 0;
  double intercept = 0;
  bool hasR2 = false;     // false when every y is the same
  double r2 = 0;
};

// Pairs with a -99 (compared as float) on either side are left out. Means in
// double, deviations and their products rounded to float as the stored
// values are, sums in double.
RegressionFit FitRegressionLine(const std::vector<float>& x, const std::vector<float>& y);

// "y=%.4g*x+%.4g\nR2=%.4g" (or "-" and the negated intercept when it is
// below 0); without R2 when the fit has none; empty for an invalid fit.
CString RegressionLabelText(const RegressionFit& fit);
