/*
 * Chooses readable bounds and steps for an axis and lists the ticks that fall on it. AutoScale
 * adjusts a data range and picks the step; DivideScale takes bounds and a step, aligns them
 * outward, builds major ticks, derives minor ticks from those and trims both lists to the range it
 * was given. Align and Contains allow for a small relative error, so float noise neither adds a
 * step nor drops a tick at an edge.
 */
#include "glplot/axes/ScaleEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace OvPlot {

namespace {

constexpr double kEps = 0.000001;

float Width(const Interval& i) { return i.max > i.min ? i.max - i.min : 0.0f; }

// -1 when b exceeds a, 1 when a exceeds b, beyond |width x 1e-6|.
int CompareTolerant(double a, double b, double width) {
  const double tol = std::fabs(width * kEps);
  if (b - a > tol) return -1;
  if (a - b > tol) return 1;
  return 0;
}

// Nearest integer, halves upward.
long RoundRatio(double r) {
  if (r >= 0) return long(r + 0.5);
  const long k = long(r - 1);
  return long(r - double(k) + 0.5) + k;
}

// Rounds the magnitude up to 1, 2, 5 or 10 times a power of ten and keeps the sign: 0.3 has p = -1
// and m = 3, which gives 0.5.
double NiceValue(double x) {
  if (x == 0) return 0;
  const double lx = std::log10(std::fabs(x));
  const double p = std::floor(lx);
  const double m = std::pow(10.0, lx - p);
  double d = 10;
  for (double c : {1.0, 2.0, 5.0, 10.0})
    if (m <= c) {
      d = c;
      break;
    }
  return (x < 0 ? -1 : 1) * std::pow(10.0, p) * d;
}

}  // namespace

void ScaleDivision::Invert() {
  std::swap(lower_, upper_);
  std::reverse(minor_.begin(), minor_.end());
  std::reverse(major_.begin(), major_.end());
}

void ScaleEngine::SetAttribute(Attribute attribute, bool on) {
  if (on)
    attributes_ |= int(attribute);
  else
    attributes_ &= ~int(attribute);
}

float ScaleEngine::DivideInterval(float width, int steps) const {
  if (steps <= 0 || width == 0.0f) return 0.0f;
  // The width is shrunk slightly first: 10 in 5 steps gives 1.999998, which rounds to 2, while a
  // quotient a hair above 2 would jump to 5.
  const float quotient = float((double(width) - double(width) * kEps) / steps);
  return float(NiceValue(quotient));
}

Interval ScaleEngine::BuildInterval(float v) const {
  // Zero has no half to widen by, so it becomes -0.5 to 0.5; 4 becomes 2 to 6.
  const float d = v == 0.0f ? 0.5f : std::fabs(0.5f * v);
  return Interval(v - d, v + d);
}

// With no attributes set, 1.3 to 8.7 in 5 steps gives a step of 2 and bounds 0 and 10. The step is
// chosen before aligning, so the aligned range can hold more than maxSteps: 0.9 to 10.9 becomes 0
// to 12, six steps of 2.
void ScaleEngine::AutoScale(int maxSteps, float& x1, float& x2, float& step) const {
  Interval i = Interval(x1, x2).Normalized();
  i.min -= lowMargin_;
  i.max += highMargin_;
  if (CheckAttribute(SymmetricAroundReference)) i = i.Symmetrize(reference_);
  if (CheckAttribute(ExtendToReference)) i = i.Extend(reference_);
  if (Width(i) == 0.0f) i = BuildInterval(i.min);
  step = DivideInterval(Width(i), maxSteps < 1 ? 1 : maxSteps);
  if (!CheckAttribute(KeepBoundsUnaligned)) i = Align(i, step);
  x1 = i.min;
  x2 = i.max;
  if (CheckAttribute(InvertScale)) {
    // DivideScale reads the direction from the order of the bounds and ignores the sign of the
    // step.
    std::swap(x1, x2);
    step = -step;
  }
}

Interval ScaleEngine::Align(const Interval& interval, float step) const {
  // A zero step has no multiples: the interval stays as it is.
  if (step == 0.0f) return interval;
  const double s = step;
  // The tolerance keeps a bound just short of a multiple, such as 1.9999999 for step 2, from being
  // pushed a whole step outward.
  const float lower = float(std::floor((double(interval.min) + s * kEps) / s) * s);
  const float upper = float(std::ceil((double(interval.max) - s * kEps) / s) * s);
  return Interval(lower, upper);
}

bool ScaleEngine::Contains(const Interval& interval, float x) const {
  if (!(interval.max > interval.min)) return false;
  const double tol = std::fabs(double(Width(interval)) * kEps);
  if (double(interval.min) - x > tol) return false;
  if (double(x) - interval.max > tol) return false;
  return true;
}

std::vector<float> ScaleEngine::RemoveOutside(const std::vector<float>& ticks, const Interval& interval) const {
  if (!(interval.max > interval.min) || ticks.empty()) return {};
  // Testing just the two ends relies on the ticks being sorted.
  if (Contains(interval, ticks.front()) && Contains(interval, ticks.back())) return ticks;
  std::vector<float> inside;
  for (float t : ticks)
    if (Contains(interval, t)) inside.push_back(t);
  return inside;
}

ScaleDivision ScaleEngine::DivideScale(float x1, float x2, int maxMajorSteps, int maxMinorSteps,
                                       float step) const {
  const Interval interval = Interval(x1, x2).Normalized();
  if (Width(interval) <= 0.0f) return ScaleDivision();
  step = std::fabs(step);
  if (step == 0.0f) step = DivideInterval(Width(interval), maxMajorSteps < 1 ? 1 : maxMajorSteps);
  std::vector<float> major, minor;
  if (step != 0.0f) BuildTicks(interval, step, maxMinorSteps, major, minor);
  // The division keeps the requested bounds, not the aligned ones used for the ticks.
  ScaleDivision division(interval, minor, major);
  if (x1 > x2) division.Invert();
  return division;
}

void ScaleEngine::BuildTicks(const Interval& interval, float step, int maxMinorSteps, std::vector<float>& major,
                             std::vector<float>& minor) const {
  // For 1 to 9 with step 2 the aligned range is 0 to 10, and trimming leaves majors 2, 4, 6 and 8.
  const Interval bounding = Align(interval, step);
  major = BuildMajorTicks(bounding, step);
  // Minor ticks need the untrimmed majors, or the part before the first visible major would have
  // none.
  if (maxMinorSteps > 0) BuildMinorTicks(major, maxMinorSteps, step, minor);
  major = RemoveOutside(major, interval);
  minor = RemoveOutside(minor, interval);
  const float zero = std::fabs(float(step * kEps));
  for (auto* list : {&major, &minor})
    for (float& t : *list)
      if (std::fabs(t) <= zero) t = 0.0f;
}

std::vector<float> ScaleEngine::BuildMajorTicks(const Interval& interval, float step) const {
  const long n = RoundRatio(double(Width(interval)) / step);
  // When the cap applies, the last tick is still the upper bound, after a wider gap.
  const long count = std::min<long>(n + 1, kMaxMajorTicks);
  std::vector<float> ticks;
  ticks.reserve(std::size_t(std::max<long>(count, 2)));
  ticks.push_back(interval.min);
  // Multiplying by the index keeps rounding errors from adding up along the axis.
  for (long i = 1; i < count - 1; ++i) ticks.push_back(float(double(interval.min) + double(i) * step));
  ticks.push_back(interval.max);
  return ticks;
}

void ScaleEngine::BuildMinorTicks(const std::vector<float>& major, int maxMinorSteps, float step,
                                  std::vector<float>& minor) const {
  float minorStep = DivideInterval(step, maxMinorSteps);
  if (minorStep == 0.0f) return;
  const long n = RoundRatio(double(step) / minorStep);
  long perInterval = std::labs(n) - 1;
  const double product = double(std::abs(maxMinorSteps)) * double(std::labs(n));
  if (CompareTolerant(product, std::fabs(step), step) == 1) {
    perInterval = 1;
    minorStep = step * 0.5f;
  }
  const float zero = std::fabs(float(step * kEps));
  // Ticks started from the last major lie past the aligned range; BuildTicks trims them.
  for (float v : major) {
    float value = v;
    for (long k = 0; k < perInterval; ++k) {
      value += minorStep;
      minor.push_back(std::fabs(value) <= zero ? 0.0f : value);
    }
  }
}

}  // namespace OvPlot
