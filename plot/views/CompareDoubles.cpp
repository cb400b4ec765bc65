#include "plot/views/CompareDoubles.h"

#include <cmath>

int CompareDoubles(double a, double b, double epsilon) {
  // Knuth's comparison (TAOCP vol. 2, 4.2.2): on equal magnitudes b is taken.
  const double x = std::fabs(b) < std::fabs(a) ? a : b;
  int exponent = 0;
  std::frexp(x, &exponent);
  const double delta = std::ldexp(epsilon, exponent);
  const double d = a - b;
  if (d > delta) return 1;
  if (d < -delta) return -1;
  return 0;  // also when d is not a number
}
