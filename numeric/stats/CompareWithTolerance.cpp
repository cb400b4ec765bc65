/*
 * Three-way comparison of doubles whose margin grows with the operands: for 8 and 9 it is 16
 * epsilon.
 */
#include "numeric/stats/CompareWithTolerance.h"

#include <cmath>

int CompareWithTolerance(double a, double b, double epsilon) {
  const double m = std::fabs(a) > std::fabs(b) ? a : b;
  int exponent = 0;
  std::frexp(m, &exponent);  // leaves 0 for zero
  const double d = std::ldexp(epsilon, exponent);
  const double difference = a - b;
  if (difference > d) return 1;
  if (difference < -d) return -1;
  return 0;
}
