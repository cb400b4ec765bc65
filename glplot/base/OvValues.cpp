#include "glplot/base/OvValues.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace OvPlot {

std::pair<float, float> GetValidMinMax(const std::vector<float>& values) {
  auto usable = [](float v) { return !std::isnan(v) && v != kMissingValue; };
  std::size_t i = 0, n = values.size();
  while (i < n && !usable(values[i])) ++i;
  if (i == n) return {kMissingValue, kMissingValue};
  float mn = values[i], mx = values[i];
  for (++i; i < n; ++i) {
    float v = values[i];
    // Comparisons with NaN are false, so a NaN never takes either place.
    if (v == kMissingValue) continue;
    if (v < mn) mn = v;
    if (v > mx) mx = v;
  }
  return {mn, mx};
}

double InvalidValue() {
  // All bits set except the sign bit: a quiet NaN.
  static const double value = std::bit_cast<double>(std::uint64_t(0x7FFFFFFFFFFFFFFFull));
  return value;
}

bool IsInvalid(double v) { return std::isnan(v); }

double ElapsedClockSeconds(ClockStamp stamp) {
  return std::chrono::duration<double>(ClockNow() - stamp).count();
}

}  // namespace OvPlot
