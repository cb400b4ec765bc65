/*
 * Bins a series in two passes. The first finds the extremes, from which binwidth picks a width and
 * bindex the last bin; the second files each usable value through bindex again, now with that last
 * bin as a cap. No state is kept between calls, and info is overwritten.
 */
#include "numeric/stats/FrequencyHistogram.h"

#include <algorithm>
#include <cmath>

#include "numeric/stats/CompareWithTolerance.h"

namespace {

// Values that take part: present and finite. An infinity would make the
// range, and with it every bin, infinite.
bool Usable(float v) { return !IsNCMisVal(v) && std::isfinite(v); }

}  // namespace

double FrequencyHistogram::binwidth(double low, double high, const NCDataVector<float>& values) const {
  if (low == high) return 1.0;
  std::vector<double> present;
  for (int i = 1; i <= values.Size(); ++i)
    if (Usable(values[i])) present.push_back(values[i]);
  double r = (high - low) / std::sqrt(static_cast<double>(std::max<size_t>(present.size(), 1)));
  std::sort(present.begin(), present.end());
  present.erase(std::unique(present.begin(), present.end()), present.end());
  if (present.size() >= 2) {
    double gap = present[1] - present[0];
    for (size_t i = 2; i < present.size(); ++i) gap = std::min(gap, present[i] - present[i - 1]);
    if (gap > r) r = gap;
  }
  // Rounds down to a half or whole step of the decade: r = 0.37 gives q = 3.7 and a width of 0.35,
  // r = 0.32 gives 0.3.
  const double d = std::floor(std::log10(r));
  const double decade = std::pow(10.0, d);
  const double q = r * std::pow(10.0, -d);
  const double k = std::floor(q);
  constexpr double e = 1.0 / 8388608.0;  // 2^-23
  if (CompareWithTolerance(std::floor(q + 0.5), k, e) != 0) return (k + 0.5) * decade;
  return k * decade;
}

int FrequencyHistogram::bindex(double x, double low, double width, int last) const {
  constexpr double e = 5e-6;
  if (CompareWithTolerance(x, low, e) == 0) return 0;
  const double b = (x - low) / width;
  // A value just below a bin boundary counts in the upper bin.
  const double up = std::ceil(b);
  const int k = static_cast<int>(CompareWithTolerance(up, b, e) == 0 ? up : std::floor(b));
  // A maximum on a boundary opens no bin of its own unless it is a multiple of the width: low 1,
  // width 2, x 5 gives b = 2 but ratio 2.5, hence last bin 1.
  if (last < 0) {
    const double ratio = x / width;
    if (CompareWithTolerance(std::floor(b), b, e) == 0 && ratio != std::floor(ratio)) return k - 1;
    return k;
  }
  return std::min(k, last);
}

void FrequencyHistogram::CreateHistogram(const NCDataVector<float>& values, HistogramInfo& info) const {
  bool any = false;
  float min = NCMisVal<float>;
  float max = NCMisVal<float>;
  for (int i = 1; i <= values.Size(); ++i) {
    const float v = values[i];
    if (!Usable(v)) continue;
    if (!any || v < min) min = v;
    if (!any || v > max) max = v;
    any = true;
  }
  // A range below one is scaled up so that flooring the minimum does not swamp it: 0.03 gives
  // scale 100. With no usable value both extremes stay equal, leaving one empty bin.
  double scale = 1.0;
  if (min < max) {
    const float lr = static_cast<float>(std::log10(static_cast<double>(max) - min));
    if (lr < 0.0f) scale = std::pow(10.0, std::ceil(std::fabs(lr)));
  }
  const double high = static_cast<float>(scale * max);
  const double low = static_cast<float>(std::floor(scale * min));
  const double width = binwidth(low, high, values);
  const int last = std::max(0, bindex(high, low, width, -1));

  info.counts = NCDataVector<float>(last + 1, 0.0f);
  info.centres = NCDataVector<float>(last + 1, 0.0f);
  info.members.assign(static_cast<size_t>(last) + 1, std::set<int>());
  for (int i = 1; i <= last + 1; ++i)
    info.centres(i, static_cast<float>(low / scale + (width / scale) * (i - 0.5)));
  for (int i = 1; i <= values.Size(); ++i) {
    const float v = values[i];
    if (!Usable(v)) continue;
    // bindex caps only the upper end; the clamp also rules out a negative index into members.
    const int k = std::clamp(bindex(scale * v, low, width, last), 0, last);
    info.members[k].insert(i);
    info.counts(k + 1, info.counts[k + 1] + 1.0f);
  }
}
