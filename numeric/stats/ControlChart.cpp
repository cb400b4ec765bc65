/*
 * Builds control charts: the constructor reduces the values to subgroup means and, depending on
 * the chart type, a spread measure, from which process deviation and limits follow. CuSum and EWMA
 * results are computed on first request and cached; an empty vector or a missing value stands for
 * "not computed yet". Setters therefore clear or replace the cached results that depend on what
 * they change. The const getters write these caches without a lock, so threads sharing one chart
 * must synchronise outside it. Vectors are indexed from 1.
 */
#include "numeric/stats/ControlChart.h"

#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "numeric/stats/CompareWithTolerance.h"

namespace {

// Compares in float precision, so a double that merely rounds to the float marker, such as
// -99.000000001, counts as missing too.
bool IsMis(double x) { return static_cast<float>(x) == NCMisVal<float>; }

// Published factors for variables control charts, subgroup sizes 2..25.
constexpr int kFirstTabled = 2;
// Larger subgroups take their factors from ComputeFactors instead.
constexpr int kLastTabled = 25;
// The tables below share one index, n - kFirstTabled, and must keep the same length.
constexpr int kTabled = kLastTabled - kFirstTabled + 1;
// Entry 0 belongs to n = 2, so n = 5 reads entry 3, which is 0.577.
constexpr float kA2[kTabled] = {1.880f, 1.023f, 0.729f, 0.577f, 0.483f, 0.419f, 0.373f, 0.337f,
                                0.308f, 0.285f, 0.266f, 0.249f, 0.235f, 0.223f, 0.212f, 0.203f,
                                0.194f, 0.187f, 0.180f, 0.173f, 0.167f, 0.162f, 0.157f, 0.153f};
constexpr float kA3[kTabled] = {2.659f, 1.954f, 1.628f, 1.427f, 1.287f, 1.182f, 1.099f, 1.032f,
                                0.975f, 0.927f, 0.886f, 0.850f, 0.817f, 0.789f, 0.763f, 0.739f,
                                0.718f, 0.698f, 0.680f, 0.663f, 0.647f, 0.633f, 0.619f, 0.606f};
// The leading zeros, for n = 2 to 5, are lower limits that would come out negative; ComputeFactors
// clamps in the same way.
constexpr float kB3[kTabled] = {0.0f,   0.0f,   0.0f,   0.0f,   0.030f, 0.118f, 0.185f, 0.239f,
                                0.284f, 0.321f, 0.354f, 0.382f, 0.406f, 0.428f, 0.448f, 0.466f,
                                0.482f, 0.497f, 0.510f, 0.523f, 0.534f, 0.545f, 0.555f, 0.565f};
constexpr float kB4[kTabled] = {3.267f, 2.568f, 2.266f, 2.089f, 1.970f, 1.882f, 1.815f, 1.761f,
                                1.716f, 1.679f, 1.646f, 1.618f, 1.594f, 1.572f, 1.552f, 1.534f,
                                1.518f, 1.503f, 1.490f, 1.477f, 1.466f, 1.455f, 1.445f, 1.435f};
constexpr float kC4[kTabled] = {0.7979f, 0.8862f, 0.9213f, 0.9400f, 0.9515f, 0.9594f, 0.9650f, 0.9693f,
                                0.9727f, 0.9754f, 0.9776f, 0.9794f, 0.9810f, 0.9823f, 0.9835f, 0.9845f,
                                0.9854f, 0.9862f, 0.9869f, 0.9876f, 0.9882f, 0.9887f, 0.9892f, 0.9896f};
constexpr float kD2[kTabled] = {1.128f, 1.693f, 2.059f, 2.326f, 2.534f, 2.704f, 2.847f, 2.970f,
                                3.078f, 3.173f, 3.258f, 3.336f, 3.407f, 3.472f, 3.532f, 3.588f,
                                3.640f, 3.689f, 3.735f, 3.778f, 3.819f, 3.858f, 3.895f, 3.931f};
// Zero up to n = 6, for the same reason as in kB3.
constexpr float kD3[kTabled] = {0.0f,   0.0f,   0.0f,   0.0f,   0.0f,   0.076f, 0.136f, 0.184f,
                                0.223f, 0.256f, 0.283f, 0.307f, 0.328f, 0.347f, 0.363f, 0.378f,
                                0.391f, 0.403f, 0.415f, 0.425f, 0.434f, 0.443f, 0.451f, 0.459f};
constexpr float kD4[kTabled] = {3.267f, 2.574f, 2.282f, 2.114f, 2.004f, 1.924f, 1.864f, 1.816f,
                                1.777f, 1.744f, 1.717f, 1.693f, 1.672f, 1.653f, 1.637f, 1.622f,
                                1.608f, 1.597f, 1.585f, 1.575f, 1.566f, 1.557f, 1.548f, 1.541f};

// The complementary error function keeps small probabilities in the lower tail accurate, where 1 +
// erf would cancel to nothing.
double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Mean and standard deviation of the range of n standard normal values:
// E[R] = int 1 - F^n - (1-F)^n dx and
// E[R^2] = 2 int int_{x<y} 1 - F(y)^n - (1-F(x))^n + (F(y)-F(x))^n dx dy,
// both by the trapezoidal rule on a grid wide enough for the tails.
void RangeMoments(int n, double& d2, double& d3) {
  // The grid spans nine deviations either side in steps of 0.01. The double integral visits about
  // 1.6 million points, which is why GetFactors stores the outcome.
  constexpr double lo = -9.0;
  constexpr double hi = 9.0;
  constexpr int steps = 1800;
  const double h = (hi - lo) / steps;
  std::vector<double> F(steps + 1);
  for (int i = 0; i <= steps; ++i) F[i] = NormalCdf(lo + i * h);
  double mean = 0.0;
  for (int i = 0; i <= steps; ++i) {
    const double w = (i == 0 || i == steps) ? 0.5 : 1.0;
    mean += w * (1.0 - std::pow(F[i], n) - std::pow(1.0 - F[i], n));
  }
  mean *= h;
  std::vector<double> upperTail(steps + 1);
  std::vector<double> lowerTail(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    // Despite the name this holds F^n, and lowerTail holds (1 - F)^n. Computing both beforehand
    // leaves a single pow in the inner loop.
    upperTail[i] = std::pow(F[i], n);
    lowerTail[i] = std::pow(1.0 - F[i], n);
  }
  double second = 0.0;
  for (int i = 0; i <= steps; ++i) {
    const double wi = (i == 0 || i == steps) ? 0.5 : 1.0;
    for (int j = i; j <= steps; ++j) {
      // The diagonal is the edge of the triangle and takes half weight.
      double w = wi * ((j == steps) ? 0.5 : 1.0) * (j == i ? 0.5 : 1.0);
      const double g = 1.0 - upperTail[j] - lowerTail[i] + std::pow(F[j] - F[i], n);
      second += w * g;
    }
  }
  // The factor 2 belongs to the integral over the triangle x < y, and h * h is the area of a grid
  // cell.
  second *= 2.0 * h * h;
  d2 = mean;
  // The variance is a difference of two close numbers, so rounding below zero is cut off before
  // the root.
  d3 = std::sqrt(std::max(0.0, second - mean * mean));
}

}  // namespace

// Derives the factors for a subgroup size from the normal distribution. n must be at least 2, as n
// = 1 divides by zero in c4; GetFactors calls this only for sizes beyond the table.
ControlChart::Factors ControlChart::ComputeFactors(int n) {
  Factors f{};
  // The expected sample deviation of n normal values with unit deviation. Subtracting log-gammas
  // avoids the overflow that the gamma values themselves would reach for large n.
  const double c4 = std::sqrt(2.0 / (n - 1)) * std::exp(std::lgamma(n / 2.0) - std::lgamma((n - 1) / 2.0));
  double d2 = 0.0;
  double d3 = 0.0;
  RangeMoments(n, d2, d3);
  const double rootN = std::sqrt(static_cast<double>(n));
  // The standard deviation of the sample deviation, in units of the process deviation; c4 lies
  // close to 1 for large n, hence the guard against a negative difference.
  const double c5 = std::sqrt(std::max(0.0, 1.0 - c4 * c4));
  f.c4 = c4;
  f.A3 = 3.0 / (c4 * rootN);
  // A spread cannot be negative, so the lower limit three deviations down stops at zero; D3
  // follows the same rule.
  f.B3 = std::max(0.0, 1.0 - 3.0 * c5 / c4);
  f.B4 = 1.0 + 3.0 * c5 / c4;
  f.d2 = d2;
  f.A2 = 3.0 / (d2 * rootN);
  f.D3 = std::max(0.0, 1.0 - 3.0 * d3 / d2);
  f.D4 = 1.0 + 3.0 * d3 / d2;
  return f;
}

// Returns false and leaves factors untouched for n below 2, where a subgroup has no spread.
// Callers use that result to tell single values from real subgroups.
bool ControlChart::GetFactors(int n, Factors& factors) {
  if (n < kFirstTabled) return false;
  if (n <= kLastTabled) {
    const int k = n - kFirstTabled;
    // The values fill the struct by position, so their order must match the order of its fields.
    factors = {kA2[k], kA3[k], kB3[k], kB4[k], kC4[k], kD2[k], kD3[k], kD4[k]};
    return true;
  }
  // Subgroups beyond the table: the factors come from their definitions,
  // computed once per size.
  static std::mutex guard;
  // Shared by all charts in the process. The lock is held during the computation as well, so a
  // second thread asking for the same size waits and then finds it stored.
  static std::map<int, Factors> computed;
  std::lock_guard<std::mutex> lock(guard);
  auto found = computed.find(n);
  if (found == computed.end()) found = computed.emplace(n, ComputeFactors(n)).first;
  factors = found->second;
  return true;
}

// The match is exact and case-sensitive; null and unknown names give Individual.
ControlChart::ControlType ControlChart::ToControlType(const char* name) {
  if (name == nullptr) return Individual;
  if (std::strcmp(name, "Mean/Range") == 0) return MeanRange;
  if (std::strcmp(name, "Mean/StdDev") == 0) return MeanStdDev;
  if (std::strcmp(name, "CuSum") == 0) return CuSum;
  return Individual;
}

// Returns string literals, which live as long as the program and must not be freed. Types without
// a case of their own get the default text.
const char* ControlChart::FromControlType(ControlType type) {
  switch (type) {
    case MeanRange:
      return "Mean/Range";
    case MeanStdDev:
      return "Mean/StdDev";
    case CuSum:
      return "CuSum";
    default:
      return "Individual";
  }
}

// The member list marks results as missing before any is derived. A subgroup size below 1 becomes
// 1, which keeps the divisions by n in the subgroup methods defined.
ControlChart::ControlChart(ControlType type, const NCDataVector<float>& values, int n)
    : chartType(type), subgroupSize(n < 1 ? 1 : n), target(NCMisVal<double>), meanUCL(NCMisVal<double>),
      meanLCL(NCMisVal<double>), rangeMean(NCMisVal<double>), rangeUCL(NCMisVal<double>), rangeLCL(NCMisVal<double>),
      stdDevProcess(NCMisVal<double>), stdDevIndividual(NCMisVal<double>), stdDevMean(NCMisVal<double>),
      stdDevUCL(NCMisVal<double>), stdDevLCL(NCMisVal<double>), actionLimit(NCMisVal<double>),
      deadBand(NCMisVal<double>), ewmaLambda(NCMisVal<double>), ewmaUCL(NCMisVal<double>), ewmaLCL(NCMisVal<double>),
      ewmaStdDev(NCMisVal<double>), mssd(NCMisVal<double>), ewmaStart(NCMisVal<double>),
      lowCuSumStart(NCMisVal<double>), highCuSumStart(NCMisVal<double>) {
  // The order matters: the target is the mean of the subgroup means, and SetMeanRangeValues and
  // SetStdDevValues centre their limits on it.
  SubgroupMean(values, subgroupSize);
  target = means.GetMean();
  stdDevIndividual = values.GetStdDev();
  switch (chartType) {
    case MeanRange:
      SubgroupRange(values, subgroupSize);
      SetMeanRangeValues(ranges.GetMean());
      break;
    case MeanStdDev:
      SubgroupStdDev(values, subgroupSize);
      SetStdDevValues(stdDevs.GetMean());
      break;
    case CuSum:
      SubgroupStdDev(values, subgroupSize);
      stdDevMean = stdDevs.GetMean();
      mssd = NCMisVal<double>;
      // For single values GetMSSD would just hand back stdDevProcess, which is still missing here,
      // so the deviation of the individual values is used.
      stdDevProcess = subgroupSize == 1 ? stdDevIndividual : GetMSSD();
      break;
    case EWMA:
      stdDevProcess = subgroupSize == 1 ? stdDevIndividual : GetMSSD();
      break;
    case EWMAShewhart:
      // Unlike EWMA, this type takes the deviation of the individual values whatever the subgroup
      // size.
      stdDevProcess = stdDevIndividual;
      break;
    default:
      break;
  }
}

// Delegates to the assignment, so there is one list of fields to keep up to date; a new field has
// to be added there.
ControlChart::ControlChart(const ControlChart& other) { *this = other; }

ControlChart& ControlChart::operator=(const ControlChart& other) {
  // Without this check a self-assignment would clear the chart's own CuSum series.
  if (this == &other) return *this;
  chartType = other.chartType;
  subgroupSize = other.subgroupSize;
  means = other.means;
  ranges = other.ranges;
  stdDevs = other.stdDevs;
  target = other.target;
  meanUCL = other.meanUCL;
  meanLCL = other.meanLCL;
  rangeMean = other.rangeMean;
  rangeUCL = other.rangeUCL;
  rangeLCL = other.rangeLCL;
  stdDevProcess = other.stdDevProcess;
  stdDevIndividual = other.stdDevIndividual;
  stdDevMean = other.stdDevMean;
  stdDevUCL = other.stdDevUCL;
  stdDevLCL = other.stdDevLCL;
  actionLimit = other.actionLimit;
  deadBand = other.deadBand;
  // The CuSum series are recomputed on request in the copy.
  devFromTarget.Clear();
  highCuSum.Clear();
  lowCuSum.Clear();
  ewmaLambda = other.ewmaLambda;
  ewma = other.ewma;
  ewmaUCL = other.ewmaUCL;
  ewmaLCL = other.ewmaLCL;
  ewmaStdDev = other.ewmaStdDev;
  mssd = other.mssd;
  ewmaStart = other.ewmaStart;
  lowCuSumStart = other.lowCuSumStart;
  highCuSumStart = other.highCuSumStart;
  return *this;
}

ControlChart::~ControlChart() = default;

void ControlChart::SubgroupMean(const NCDataVector<float>& values, int n) {
  // Integer division drops an incomplete last subgroup: 11 values with n = 4 give two means, and
  // the last three values are ignored.
  const int m = values.Size() / n;
  means.SetSize(m);
  for (int g = 0; g < m; ++g) {
    double sum = 0.0;
    int count = 0;
    for (int i = g * n + 1; i <= (g + 1) * n; ++i) {
      // Missing values shrink the divisor instead of the sum; a subgroup with none present gets a
      // missing mean and keeps its place in the vector.
      if (IsNCMisVal(values[i])) continue;
      sum += values[i];
      ++count;
    }
    means(g + 1, count > 0 ? NCFiniteOrMisVal<float>(sum / count) : NCMisVal<float>);
  }
}

// Subgroups are cut as in SubgroupMean. A single present value gives a range of 0, and no present
// value gives a missing range.
void ControlChart::SubgroupRange(const NCDataVector<float>& values, int n) {
  const int m = values.Size() / n;
  ranges.SetSize(m);
  for (int g = 0; g < m; ++g) {
    bool any = false;
    float lo = 0.0f;
    float hi = 0.0f;
    for (int i = g * n + 1; i <= (g + 1) * n; ++i) {
      const float v = values[i];
      if (IsNCMisVal(v)) continue;
      // The flag lets the first present value set both extremes; otherwise the initial 0 would
      // stay as the minimum of a subgroup of positive values.
      if (!any || v < lo) lo = v;
      if (!any || v > hi) hi = v;
      any = true;
    }
    ranges(g + 1, any ? NCFiniteOrMisVal<float>(static_cast<double>(hi) - lo) : NCMisVal<float>);
  }
}

// Fewer than two present values have no deviation, so with subgroup size 1 the entries are all
// missing.
void ControlChart::SubgroupStdDev(const NCDataVector<float>& values, int n) {
  const int m = values.Size() / n;
  stdDevs.SetSize(m);
  for (int g = 0; g < m; ++g) {
    double sum = 0.0;
    double squares = 0.0;
    int k = 0;
    for (int i = g * n + 1; i <= (g + 1) * n; ++i) {
      if (IsNCMisVal(values[i])) continue;
      sum += values[i];
      squares += static_cast<double>(values[i]) * values[i];
      ++k;
    }
    float s = NCMisVal<float>;
    if (k >= 2) {
      // Rounding can leave the difference a hair below zero for equal values.
      const double variance = std::max(0.0, (k * squares - sum * sum) / (static_cast<double>(k) * (k - 1)));
      s = NCFiniteOrMisVal<float>(std::sqrt(variance));
    }
    stdDevs(g + 1, s);
  }
}

// Derives limits and process deviation from a mean range. With n = 5, rBar = 4 and target 10, the
// mean limits are 10 +/- 2.308, the range limits 8.456 and 0, and the deviation 4 / 2.326 = 1.72.
void ControlChart::SetMeanRangeValues(double rBar) {
  rangeMean = rBar;
  Factors f{};
  // Without a usable range or factors only rangeMean changes; limits set earlier stay in place.
  if (IsMis(rBar) || !GetFactors(subgroupSize, f)) return;
  // A missing target blocks only the limits of the mean, as those for the range do not depend on
  // it.
  if (!IsMis(target)) {
    meanUCL = target + f.A2 * rBar;
    meanLCL = target - f.A2 * rBar;
  }
  rangeUCL = f.D4 * rBar;
  rangeLCL = f.D3 * rBar;
  stdDevProcess = rBar / f.d2;
}

// Counterpart of SetMeanRangeValues for a mean standard deviation. SetStdDevSubgroup also uses it
// for CuSum and EWMA charts.
void ControlChart::SetStdDevValues(double sBar) {
  stdDevMean = sBar;
  Factors f{};
  if (IsMis(sBar) || !GetFactors(subgroupSize, f)) return;
  stdDevUCL = f.B4 * sBar;
  stdDevLCL = f.B3 * sBar;
  if (!IsMis(target)) {
    meanUCL = target + f.A3 * sBar;
    meanLCL = target - f.A3 * sBar;
  }
  // A sample deviation underestimates the process deviation on average, and dividing by c4
  // corrects this.
  stdDevProcess = sBar / f.c4;
}

// Drops the series and its limits but keeps the weight ewmaLambda.
void ControlChart::ClearEWMA() {
  ewmaUCL = NCMisVal<double>;
  ewmaLCL = NCMisVal<double>;
  ewmaStdDev = NCMisVal<double>;
  ewma.Clear();
}

// Moves the centre and updates what hangs on it. A missing target is ignored, so an existing one
// cannot be erased this way.
void ControlChart::SetTarget(double t) {
  if (IsMis(t)) return;
  target = t;
  Factors f{};
  switch (chartType) {
    case MeanRange:
      // The stored mean range is reused, so the limits of the mean shift with the target at
      // unchanged width.
      if (!IsMis(rangeMean) && GetFactors(subgroupSize, f)) {
        meanUCL = target + f.A2 * rangeMean;
        meanLCL = target - f.A2 * rangeMean;
      }
      break;
    case MeanStdDev:
      if (!IsMis(stdDevMean) && GetFactors(subgroupSize, f)) {
        meanUCL = target + f.A3 * stdDevMean;
        meanLCL = target - f.A3 * stdDevMean;
      }
      break;
    case CuSum:
      // The getters rebuild these series once they find them empty. Dead band and action limit
      // depend on the deviation alone and remain valid.
      devFromTarget.Clear();
      highCuSum.Clear();
      lowCuSum.Clear();
      break;
    case EWMA:
    case EWMAShewhart:
      // The limits are centred on the target, and the series starts there when no start value is
      // set.
      ClearEWMA();
      break;
    default:
      break;
  }
}

// Takes s as the process deviation and works backwards to the spread statistic that would have
// produced it.
void ControlChart::SetStdDevSubgroup(double s) {
  if (IsMis(s)) return;
  Factors f{};
  const bool haveFactors = GetFactors(subgroupSize, f);
  // Without factors (single values) the given deviation is the process
  // deviation and the successive-difference estimate itself.
  const double c4s = haveFactors ? s * f.c4 : s;
  switch (chartType) {
    case Individual:
      stdDevProcess = s;
      break;
    case MeanRange:
      // s * d2 is the mean range to expect, which SetMeanRangeValues divides by d2 again: s = 2
      // with n = 5 gives 4.652 and a process deviation of 2.
      if (haveFactors)
        SetMeanRangeValues(s * f.d2);
      else
        stdDevProcess = s;
      break;
    case MeanStdDev:
      if (haveFactors)
        SetStdDevValues(c4s);
      else
        stdDevProcess = s;
      break;
    case CuSum:
      if (haveFactors)
        SetStdDevValues(c4s);
      else
        stdDevProcess = s;
      mssd = c4s;
      // The same multiples as in CalculateCuSum, which later derives both values again from
      // GetMSSD; the two places must agree.
      deadBand = 0.5 * mssd;
      actionLimit = 4.5 * mssd;
      // Series computed with the old dead band would no longer match it.
      devFromTarget.Clear();
      highCuSum.Clear();
      lowCuSum.Clear();
      break;
    case EWMA:
    case EWMAShewhart:
      if (haveFactors) SetStdDevValues(c4s);
      mssd = c4s;
      // Set after SetStdDevValues, so the given value stands exactly and not as the rounded
      // quotient c4s / c4.
      stdDevProcess = s;
      // The limits follow the deviation and are recomputed on request. The series itself does not
      // use the deviation, so it is kept.
      ewmaUCL = NCMisVal<double>;
      ewmaLCL = NCMisVal<double>;
      ewmaStdDev = NCMisVal<double>;
      break;
  }
}

// Sets the value the EWMA series starts from, for instance to continue an earlier chart. A missing
// z0 makes it start from the target again. The limits do not depend on the start and stay.
void ControlChart::SetPrevious(double z0) {
  if (chartType != EWMA && chartType != EWMAShewhart) return;
  ewmaStart = z0;
  ewma.Clear();
}

// Sets the sums from which the two CuSum series continue; a missing value counts as 0. Charts of
// other types ignore the call.
void ControlChart::SetPrevious(double low0, double high0) {
  if (chartType != CuSum) return;
  lowCuSumStart = low0;
  highCuSumStart = high0;
  devFromTarget.Clear();
  highCuSum.Clear();
  lowCuSum.Clear();
}

// Takes over target, limits and deviations, while type, subgroup size, means and start values
// remain this chart's own. Its data are then judged against the limits of the other chart.
void ControlChart::ImportLimits(const ControlChart& other) {
  target = other.target;
  meanUCL = other.meanUCL;
  meanLCL = other.meanLCL;
  rangeMean = other.rangeMean;
  rangeUCL = other.rangeUCL;
  rangeLCL = other.rangeLCL;
  stdDevMean = other.stdDevMean;
  stdDevUCL = other.stdDevUCL;
  stdDevLCL = other.stdDevLCL;
  stdDevProcess = other.stdDevProcess;
  stdDevIndividual = other.stdDevIndividual;
  actionLimit = other.actionLimit;
  deadBand = other.deadBand;
  // Goes through the getter, not the field, so that a weight not fitted yet is fitted to the other
  // chart's means; a missing one would be fitted to this chart's means later.
  ewmaLambda = other.GetEWMALambda();
  ewmaUCL = other.ewmaUCL;
  ewmaLCL = other.ewmaLCL;
  ewmaStdDev = other.ewmaStdDev;
  mssd = other.mssd;
  // Series computed against the old target and weight are recomputed.
  devFromTarget.Clear();
  highCuSum.Clear();
  lowCuSum.Clear();
  ewma.Clear();
}

// Estimates the deviation of the means from successive differences, which a slow drift inflates
// less than the ordinary deviation. Means 1, 3, 2 give the squares 4 and 1, and sqrt(5 / (2 * 2))
// = 1.118. The result is cached in mssd; a missing one is tried again on the next call.
double ControlChart::GetMSSD() const {
  if (subgroupSize == 1) return stdDevProcess;
  if (!IsMis(mssd)) return mssd;
  double sum = 0.0;
  int present = 0;
  const int m = means.Size();
  for (int i = 1; i <= m; ++i) {
    if (IsNCMisVal(means[i])) continue;
    ++present;
    if (i > 1 && !IsNCMisVal(means[i - 1])) {
      const double d = static_cast<double>(means[i]) - means[i - 1];
      sum += d * d;
    }
  }
  // Fewer than two means leave no difference to estimate from.
  mssd = present < 2 ? NCMisVal<double> : NCFiniteOrMisVal<double>(std::sqrt(sum / (2.0 * (present - 1))));
  return mssd;
}

// Fills the three CuSum series together with dead band and action limit. With target 10, deviation
// 2 and so dead band 1, the means 12, 13, 9 give high sums 1, 3, 1 and low sums 0, 0, 0.
void ControlChart::CalculateCuSum() const {
  const double low0 = IsMis(lowCuSumStart) ? 0.0 : lowCuSumStart;
  const double high0 = IsMis(highCuSumStart) ? 0.0 : highCuSumStart;
  const double sigma = GetMSSD();
  deadBand = IsMis(sigma) ? NCMisVal<double> : 0.5 * sigma;
  actionLimit = IsMis(sigma) ? NCMisVal<double> : 4.5 * sigma;
  const int m = means.Size();
  if (devFromTarget.Size() < m) devFromTarget.Resize(m, NCMisVal<float>);
  if (highCuSum.Size() < m) highCuSum.Resize(m, NCMisVal<float>);
  if (lowCuSum.Size() < m) lowCuSum.Resize(m, NCMisVal<float>);
  const bool haveTarget = !IsMis(target);
  // The differences need just the target, so they are filled in even when the deviation is
  // missing.
  for (int i = 1; i <= m; ++i)
    devFromTarget(i, haveTarget && !IsNCMisVal(means[i]) ? static_cast<float>(means[i] - target)
                                                         : NCMisVal<float>);
  // Without a target or a deviation there is nothing to accumulate.
  if (!haveTarget || IsMis(deadBand)) {
    for (int i = 1; i <= m; ++i) {
      highCuSum(i, NCMisVal<float>);
      lowCuSum(i, NCMisVal<float>);
    }
    return;
  }
  const double k = deadBand;
  double low = low0;
  double high = high0;
  for (int i = 1; i <= m; ++i) {
    // A missing mean leaves both sums unchanged, so the series carry on across the gap.
    if (!IsNCMisVal(means[i])) {
      const double y = means[i];
      // The low sum grows when means fall short of the target by more than the dead band and is
      // kept as a positive number. Stopping at 0 makes both sums forget earlier deviations in the
      // other direction.
      low = std::max(0.0, low - (y - target + k));
      high = std::max(0.0, high + (y - target - k));
    }
    lowCuSum(i, NCFiniteOrMisVal<float>(low));
    highCuSum(i, NCFiniteOrMisVal<float>(high));
    // Stored as floats: the next step continues from the stored values.
    low = lowCuSum[i];
    high = highCuSum[i];
  }
}

// A missing limit triggers the full CuSum calculation, which refreshes the series too. While the
// deviation is missing the limit stays so, and the calculation repeats on the next call.
double ControlChart::GetActionLimit() const {
  if (IsMis(actionLimit)) CalculateCuSum();
  return actionLimit;
}

double ControlChart::GetDeadBand() const {
  if (IsMis(deadBand)) CalculateCuSum();
  return deadBand;
}

// The pointer refers to a member: it is valid as long as the chart, and setters that clear the
// series empty the vector behind it.
const NCDataVector<float>* ControlChart::GetHighCuSum() const {
  if (highCuSum.Size() == 0) CalculateCuSum();
  return &highCuSum;
}

const NCDataVector<float>* ControlChart::GetLowCuSum() const {
  if (lowCuSum.Size() == 0) CalculateCuSum();
  return &lowCuSum;
}

const NCDataVector<float>* ControlChart::GetDevFromTarget() const {
  if (devFromTarget.Size() == 0) CalculateCuSum();
  return &devFromTarget;
}

// Exponentially weighted average in forecast form: z[i] is built from the means before i. Start
// 10, lambda 0.2 and the means 12, 9 give z[1] = 10, z[2] = 10.4 and, if there is a third entry,
// z[3] = 10.12.
void ControlChart::CalculateEWMA(NCDataVector<float>& z, double lambda) const {
  const int m = means.Size();
  if (z.Size() < m) z.Resize(m, NCMisVal<float>);
  if (z.Size() == 0) return;
  const double start = IsMis(ewmaStart) ? target : ewmaStart;
  // With neither start value nor target the series has no origin, and a missing value would
  // otherwise be averaged in as a number.
  if (IsMis(start)) {
    for (int i = 1; i <= z.Size(); ++i) z(i, NCMisVal<float>);
    return;
  }
  z(1, NCFiniteOrMisVal<float>(start));
  for (int i = 2; i <= z.Size(); ++i) {
    const float previous = z[i - 1];
    // z may be longer than the means; entries past the mean that follows the last one repeat their
    // predecessor.
    const float y = i - 1 <= m ? means[i - 1] : NCMisVal<float>;
    if (IsNCMisVal(previous) || IsNCMisVal(y))
      z(i, previous);
    else
      z(i, NCFiniteOrMisVal<float>(previous + lambda * (static_cast<double>(y) - previous)));
  }
}

// Scores a weight by the squared errors of its forecasts, leaving the series for that weight in z.
// Pairs with a missing member do not count, so the sum is 0 when nothing can be compared.
double ControlChart::CalculateSumErr(NCDataVector<float>& z, double lambda) const {
  CalculateEWMA(z, lambda);
  double sum = 0.0;
  const int m = std::min(z.Size(), means.Size());
  for (int i = 1; i <= m; ++i) {
    if (IsNCMisVal(means[i]) || IsNCMisVal(z[i])) continue;
    const double d = static_cast<double>(means[i]) - z[i];
    sum += d * d;
  }
  return sum;
}

// Searches from x in the direction of s for the weight with the smallest error. It walks on while
// the error falls and halves the step when it no longer does. The sign of s never changes, so
// weights on the other side of the starting x are not tried.
double ControlChart::CalculateLambda(double x, double s) const {
  constexpr double e = 1.0 / 8388608.0;  // 2^-23
  NCDataVector<float> scratch;
  double sx = CalculateSumErr(scratch, x);
  double y = x;
  double sy = sx;
  // A step of 0.1 falls below the bound after eight halvings, at about 0.00039.
  while (std::fabs(s) >= 0.0005) {
    y = x + s;
    sy = CalculateSumErr(scratch, y);
    if (sy < sx) {
      while (y < 1.0 && CompareWithTolerance(y, 0.0, e) > 0) {
        const double z = y + s;
        const double sz = CalculateSumErr(scratch, z);
        if (sz < sy) {
          // x stays one step behind y because the minimum may lie on either side of y; the next
          // round starts again from x with the smaller step.
          x = y;
          sx = sy;
          y = z;
          sy = sz;
        } else {
          s /= 2.0;
          break;
        }
      }
      // When y reaches 0 or 1 the inner loop ends without halving. Without this line the next
      // round would start from the same x with the same step and never finish.
      if (!(CompareWithTolerance(y, 1.0, e) < 0 && CompareWithTolerance(y, 0.0, e) > 0)) s /= 2.0;
    } else {
      s /= 2.0;
    }
  }
  return sy < sx ? y : x;
}

// Fits the weight once and caches it, so later calls return the same value.
double ControlChart::GetEWMALambda() const {
  if (!IsMis(ewmaLambda)) return ewmaLambda;
  NCDataVector<float> scratch;
  // Two searches, up from 0.1 and down from 1.0, since the error may have more than one minimum.
  // On a tie the first wins; with nothing to score both sums are 0 and the weight is 0.1.
  const double a = CalculateLambda(0.1, 0.1);
  const double b = CalculateLambda(1.0, -0.1);
  double lambda = CalculateSumErr(scratch, b) < CalculateSumErr(scratch, a) ? b : a;
  // A weight near zero would hold the series at its start value, so 0.2 takes its place. A search
  // may also step past 1, which is cut back.
  if (lambda < 0.00001) lambda = 0.2;
  if (lambda >= 1.0) lambda = 1.0;
  ewmaLambda = lambda;
  return ewmaLambda;
}

const NCDataVector<float>* ControlChart::GetEWMA() const {
  if (ewma.Size() == 0) CalculateEWMA(ewma, GetEWMALambda());
  return &ewma;
}

// Sets deviation and both limits together, so one call serves the three getters. They are the
// long-run limits, the same for every point: lambda = 0.2 gives sqrt(0.2 / 1.8) = 1/3, so a sigma
// of 3 puts them 3 above and below the target.
void ControlChart::CalculateEWMALimits() const {
  const double lambda = GetEWMALambda();
  const double sigma = subgroupSize == 1 ? stdDevProcess : GetMSSD();
  if (IsMis(sigma) || IsMis(target)) {
    ewmaStdDev = NCMisVal<double>;
    ewmaUCL = NCMisVal<double>;
    ewmaLCL = NCMisVal<double>;
    return;
  }
  // A weight of 2 or more given by the user has no finite deviation.
  ewmaStdDev = NCFiniteOrMisVal<double>(std::sqrt(lambda / (2.0 - lambda)) * sigma);
  if (IsMis(ewmaStdDev)) {
    ewmaUCL = NCMisVal<double>;
    ewmaLCL = NCMisVal<double>;
    return;
  }
  ewmaUCL = target + 3.0 * ewmaStdDev;
  ewmaLCL = target - 3.0 * ewmaStdDev;
}

// A missing limit means not computed or not computable; in the second case the calculation runs
// again on each call and the result stays missing.
double ControlChart::GetEWMAUCL() const {
  if (IsMis(ewmaUCL)) CalculateEWMALimits();
  return ewmaUCL;
}

double ControlChart::GetEWMALCL() const {
  if (IsMis(ewmaLCL)) CalculateEWMALimits();
  return ewmaLCL;
}

double ControlChart::GetEWMAStdDev() const {
  if (IsMis(ewmaStdDev)) CalculateEWMALimits();
  return ewmaStdDev;
}
