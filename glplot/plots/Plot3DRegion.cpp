/*
 * Joins the boxes that GetRegion reports into one Interval per axis, each edge being centre plus
 * or minus half the extent: centre 2 and extent 1 give 1.5 to 2.5.
 */
#include "glplot/plots/Plot3DRegion.h"

namespace OvPlot {

std::vector<Interval> Plot3DRegion::GetBoundingRange() const {
  constexpr float kMissing = -99.0f;
  const unsigned n = size();
  if (n == 0) return std::vector<Interval>(3, Interval(kMissing, kMissing));
  float c[3], s[3];
  unsigned first = 0;
  while (first < n && !GetRegion(first, c[0], c[1], c[2], s[0], s[1], s[2])) ++first;
  // Regions exist but none has a box now: 0 to 0, unlike the -99 pair for no regions.
  if (first == n) return std::vector<Interval>(3, Interval(0, 0));
  float lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    const bool missing = c[k] == kMissing || s[k] == kMissing;
    lo[k] = missing ? kMissing : c[k] - s[k] / 2;
    hi[k] = missing ? kMissing : c[k] + s[k] / 2;
  }
  for (unsigned i = first + 1; i < n; ++i) {
    if (!GetRegion(i, c[0], c[1], c[2], s[0], s[1], s[2])) continue;
    for (int k = 0; k < 3; ++k) {
      if (c[k] == kMissing || s[k] == kMissing) continue;
      const float a = c[k] - s[k] / 2, b = c[k] + s[k] / 2;
      // An edge still missing takes the first known value; a plain comparison with -99 would hold
      // it there.
      if (lo[k] == kMissing || a < lo[k]) lo[k] = a;
      if (hi[k] == kMissing || b > hi[k]) hi[k] = b;
    }
  }
  return {Interval(lo[0], hi[0]), Interval(lo[1], hi[1]), Interval(lo[2], hi[2])};
}

}  // namespace OvPlot
