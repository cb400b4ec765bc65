/*
 * Implements the interval operations that need both bounds, with separate results for intervals
 * that are not proper.
 */
#include "glplot/base/Interval.h"

#include <algorithm>
#include <cmath>

namespace OvPlot {

bool Interval::Intersects(const Interval& o) const {
  if (!IsProper() || !o.IsProper()) return false;
  const Interval& first = o.min < min ? o : *this;
  const Interval& second = o.min < min ? *this : o;
  // Ordered by minimum, the two meet when the second starts no later than the first ends; a shared
  // end point counts.
  return second.min <= first.max;
}

Interval Interval::Symmetrize(float centre) const {
  if (!IsProper()) return *this;
  // The farther bound sets the half width: 2 to 5 around 3 becomes 1 to 5.
  float d = std::max(std::fabs(centre - min), std::fabs(centre - max));
  return Interval(centre - d, centre + d);
}

Interval Interval::Limit(float low, float high) const {
  if (!IsProper() || !(low <= high)) return Interval();
  // An interval wholly outside collapses onto the nearer limit: 5 to 8 limited to 0 to 3 gives 3
  // to 3, which is no longer proper.
  return Interval(std::min(std::max(min, low), high), std::min(std::max(max, low), high));
}

Interval Interval::Extend(float v) const {
  if (!IsProper()) return *this;
  return Interval(std::min(min, v), std::max(max, v));
}

Interval Interval::Unite(const Interval& o) const {
  if (IsProper() && o.IsProper()) return Interval(std::min(min, o.min), std::max(max, o.max));
  if (IsProper()) return *this;
  if (o.IsProper()) return o;
  return Interval();
}

}  // namespace OvPlot
