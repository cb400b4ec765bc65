/*
 * Decides order by testing the signed difference against a tolerance scaled to the larger
 * magnitude.
 */
#include "project/seriestables/SeriesNumberCompare.h"

#include <cmath>

namespace SeriesNumberCompare {

int Compare(double a, double b, double eps) {
  const double larger = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  int exponent = 0;
  std::frexp(larger, &exponent);
  // For 100 and 99 the exponent is 7, so eps 0.00005 gives 0.0064.
  const double delta = std::ldexp(eps, exponent);
  const double difference = a - b;
  if (difference > delta) return 1;
  if (difference < -delta) return -1;
  return 0;
}

}  // namespace SeriesNumberCompare
