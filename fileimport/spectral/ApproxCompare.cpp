/*
 * Scales epsilon by a power of two: 1000 and 1000.0001 get 1024 * epsilon, about 0.000122, and
 * compare equal.
 */
#include "fileimport/spectral/ApproxCompare.h"

#include <cmath>

int ApproxCompare(double a, double b, double epsilon) {
  int exponent = 0;
  std::frexp(std::fabs(a) > std::fabs(b) ? a : b, &exponent);
  const double tolerance = std::ldexp(epsilon, exponent);
  const double difference = a - b;
  if (difference > tolerance) return 1;
  if (difference < -tolerance) return -1;
  return 0;
}
