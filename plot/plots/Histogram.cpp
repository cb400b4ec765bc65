#include "plot/plots/Histogram.h"

#include <algorithm>
#include <cmath>

#include "plot/plots/Plot2D.h"
#include "plot/views/CompareDoubles.h"
#include "plot/views/PlotMath.h"

namespace {

constexpr double kHistogramMissing = -99.0;
constexpr double kHistogramWholeTolerance = 5e-6;
const double kHistogramWidthTolerance = std::ldexp(1.0, -23);

// The raw width (max - min) / sqrt(n) rounded down to a multiple of half
// its decade, so that class bounds are round numbers.
double ClassWidth(double min, double max, int n) {
  const double w = (max - min) / std::sqrt(static_cast<double>(n));
  const double e = std::pow(10.0, std::floor(std::log10(w)));
  const double d = std::floor(w / e);
  const double up = std::floor((w + e / 2) / e);
  return CompareDoubles(up, d, kHistogramWidthTolerance) != 0 ? d * e + e / 2 : d * e;
}

// last >= 0: the class of v among classes 0..last (a value on the upper
// bound of the last class belongs to it). last == -1: the number of the
// class whose upper bound is v, used to count the classes up to max.
int ClassIndex(double v, double min, double width, int last) {
  if (CompareDoubles(v, min, kHistogramWholeTolerance) == 0) return 0;
  const double b = (v - min) / width;
  const double rounded = std::round(b);
  const bool whole = CompareDoubles(b, rounded, kHistogramWholeTolerance) == 0;
  const int k = static_cast<int>(whole ? rounded : std::floor(b));
  if (last >= 0) return k > last ? k - 1 : k;
  return whole ? k - 1 : k;
}

}  // namespace

namespace OvPlot {

HistogramClasses ComputeHistogram(double* values, int count) {
  HistogramClasses out;
  if (!values || count < 1) {
    out.start = -0.5;
    out.counts.assign(1, 0);
    return out;
  }
  double* first = values + 1;
  double* end = std::stable_partition(first, values + count + 1, [](double v) { return v != kHistogramMissing; });
  const int valid = static_cast<int>(end - first);
  if (valid == 0) {
    out.start = -0.5;
    out.counts.assign(1, 0);
    return out;
  }
  double min = *std::min_element(first, end), max = *std::max_element(first, end);
  if (!(max > min)) {
    // One value, or only equal ones: the range has no logarithm.
    out.start = min - 0.5;
    out.counts.assign(1, valid);
    return out;
  }
  double scale = 1;
  const double decade = std::log10(max - min);
  if (decade < 0) {
    scale = std::pow(10.0, std::ceil(std::fabs(decade)));
    min *= scale;
    max *= scale;
  }
  if (max - min > 20) min = std::floor(min);
  else if (max - min > 1) min = std::floor(min * 10) / 10;
  // Missing values count for the width, as they always have.
  const double width = ClassWidth(min, max, std::max(1, count - 1));
  const int last = std::max(0, ClassIndex(max, min, width, -1));
  out.start = min / scale;
  out.width = width / scale;
  out.counts.assign(last + 1, 0);
  for (const double* v = first; v != end; ++v) {
    const int k = std::clamp(ClassIndex(*v * scale, min, width, last), 0, last);
    ++out.counts[k];
  }
  return out;
}

void MakeHistogram(Plot2D* plot, double* values, int count) {
  if (!plot) return;
  const HistogramClasses h = ComputeHistogram(values, count);
  const int classes = static_cast<int>(h.counts.size());
  plot->SetNumSeries(1);
  plot->SetNumRows(1, classes);
  int highest = 0;
  for (int k = 0; k < classes; ++k) {
    plot->SetXVal(k + 1, h.Midpoint(k));
    plot->SetYVal(1, k + 1, h.counts[k]);
    highest = std::max(highest, h.counts[k]);
  }
  plot->SetXAxisNumbers(h.start, h.width, classes);
  plot->SetYScale(0, highest + 1, kHistogramMissing);
  double low = h.start, high = h.start + classes * h.width;
  AdjustRange(low, high, 1.1);
  plot->SetXScale(low, high, kHistogramMissing);
}

}  // namespace OvPlot
