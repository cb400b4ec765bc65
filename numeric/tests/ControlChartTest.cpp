/*
 * Checks Shewhart, CuSum and EWMA control charts against small series worked by hand and against
 * numbers read from a reference text file. A chart is built from a type, a 1-based float vector
 * and a subgroup size; setters for target, deviation, weight or starting values then change the
 * limits and series that the getters return. Several tests set and read in turn on one object, so
 * their statements depend on that order. Missing results are written as kMis in the expected
 * series and compared like ordinary numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/stats/ControlChart.h"
#include "numeric/tests/DataVectorTestSupport.h"

using vectortest::kMis;
using vectortest::V;

namespace {

// Copies the 1-based vector into a 0-based one, so that a test can loop over the values. Missing
// entries come through as kMis and are not dropped.
std::vector<double> ChartValues(const NCDataVector<float>* v) {
  std::vector<double> out;
  for (int i = 1; i <= v->Size(); ++i) out.push_back((*v)[i]);
  return out;
}

// The size assertion returns from this helper alone, so it protects the indexing below while the
// calling test still goes on. A missing entry must match kMis in the same place, which also checks
// that gaps keep their position.
void ExpectChartSeries(const NCDataVector<float>* got, const std::vector<double>& want, const char* what) {
  ASSERT_EQ(got->Size(), static_cast<int>(want.size())) << what;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR((*got)[int(i) + 1], want[i], 1e-5) << what << " " << i + 1;
}

// Each data line is a key followed by numbers, and a repeated key adds another row under the same
// name. A file that cannot be opened gives an empty map, so a later at() throws instead of letting
// a test pass without data.
std::map<std::string, std::vector<std::vector<double>>> LoadChartReference() {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/controlchart/reference.txt");
  std::map<std::string, std::vector<std::vector<double>>> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    std::vector<double> numbers;
    // Reading stops at the first word that is not a number, so a row can be shorter than its line.
    double x;
    while (words >> x) numbers.push_back(x);
    out[key].push_back(numbers);
  }
  return out;
}

TEST(ControlChart, TabledFactorsMatchTheirDefinitions) {
  // The published table rounds to three decimals (c4 to four); each entry
  // must be the rounded value of its definition.
  const auto reference = LoadChartReference();
  // Without this check a missing file would surface as an exception from at() and not as a
  // readable failure.
  ASSERT_TRUE(reference.count("factors"));
  for (const auto& row : reference.at("factors")) {
    // A row holds the subgroup size first and then the eight factors in the order of the names
    // below, hence row[k + 1] for factor k.
    const int n = int(row[0]);
    if (n > 25) continue;
    ControlChart::Factors f{};
    ASSERT_TRUE(ControlChart::GetFactors(n, f));
    const double got[8] = {f.A2, f.A3, f.B3, f.B4, f.c4, f.d2, f.D3, f.D4};
    const char* names[8] = {"A2", "A3", "B3", "B4", "c4", "d2", "D3", "D4"};
    for (int k = 0; k < 8; ++k) {
      // Index 4 is c4, which has four decimals: half a unit in the last place is 0.00005, plus a
      // little slack. The others may be off by one unit in the third decimal.
      const double tolerance = k == 4 ? 0.00006 : 0.0011;
      EXPECT_NEAR(got[k], row[k + 1], tolerance) << names[k] << " n=" << n;
    }
  }
}

TEST(ControlChart, FactorsBeyondTheTableComeFromTheirDefinitions) {
  const auto reference = LoadChartReference();
  for (const auto& row : reference.at("factors")) {
    const int n = int(row[0]);
    // The computed factors, also where the table has them, and the ones
    // charts use beyond it.
    const ControlChart::Factors computed = ControlChart::ComputeFactors(n);
    ControlChart::Factors used{};
    ASSERT_TRUE(ControlChart::GetFactors(n, used));
    const double c[8] = {computed.A2, computed.A3, computed.B3, computed.B4,
                         computed.c4, computed.d2, computed.D3, computed.D4};
    const double u[8] = {used.A2, used.A3, used.B3, used.B4, used.c4, used.d2, used.D3, used.D4};
    for (int k = 0; k < 8; ++k) {
      EXPECT_NEAR(c[k], row[k + 1], 2e-4) << "computed factor " << k << " n=" << n;
      // Up to 25 the chart uses rounded table entries, which may differ from the computed ones.
      // Beyond that both calls must take the same path, so the comparison is exact.
      if (n > 25) {
        EXPECT_EQ(u[k], c[k]) << "factor " << k << " n=" << n;
      }
    }
  }
  ControlChart::Factors none{};
  // A subgroup of one value has no spread, so there are no factors and the call reports failure.
  EXPECT_FALSE(ControlChart::GetFactors(1, none));
  EXPECT_FALSE(ControlChart::GetFactors(0, none));
}

TEST(ControlChart, MeanRangeChartOfSixValues) {
  // The pairs (1,2), (3,4), (5,6) each have range 1, so R-bar is 1 and the limits below show the
  // factors for n = 2 directly.
  ControlChart chart(ControlChart::MeanRange, V({1, 2, 3, 4, 5, 6}), 2);
  ExpectChartSeries(chart.GetMeanVector(), {1.5, 3.5, 5.5}, "means");
  ExpectChartSeries(chart.GetRangeVector(), {1, 1, 1}, "ranges");
  EXPECT_NEAR(chart.GetTarget(), 3.5, 1e-9);
  EXPECT_NEAR(chart.GetRangeMean(), 1.0, 1e-9);
  EXPECT_NEAR(chart.GetMeanUCL(), 3.5 + 1.880, 1e-6);
  EXPECT_NEAR(chart.GetMeanLCL(), 3.5 - 1.880, 1e-6);
  EXPECT_NEAR(chart.GetRangeUCL(), 3.267, 1e-6);
  EXPECT_NEAR(chart.GetRangeLCL(), 0.0, 1e-9);
  EXPECT_NEAR(chart.GetStdDevProcess(), 1 / 1.128, 1e-6);
  // The individual deviation ignores the subgroups: the squared distances from 3.5 sum to 17.5,
  // and 17.5 / 5 = 3.5.
  EXPECT_NEAR(chart.GetStdDevIndividual(), std::sqrt(3.5), 1e-6);
  // Setting a target moves the mean limits with it.
  chart.SetTarget(10);
  EXPECT_NEAR(chart.GetMeanUCL(), 11.880, 1e-5);
  // A missing target is ignored and does not clear the one already set.
  chart.SetTarget(kMis);
  EXPECT_NEAR(chart.GetTarget(), 10, 1e-9);
  // A given process deviation becomes R-bar = s * d2.
  chart.SetStdDevSubgroup(2);
  EXPECT_NEAR(chart.GetRangeMean(), 2 * 1.128, 1e-6);
  EXPECT_NEAR(chart.GetStdDevProcess(), 2, 1e-6);
}

TEST(ControlChart, MeanStdDevChart) {
  // The pairs (1,3) and (2,6) have means 2 and 4, so the centre line is 3. Their deviations
  // average to about 2.1213, which scales the limits.
  ControlChart chart(ControlChart::MeanStdDev, V({1, 3, 2, 6}), 2);
  const double s1 = std::sqrt(2.0);
  const double s2 = std::sqrt(8.0);
  const double sBar = (s1 + s2) / 2;
  ExpectChartSeries(chart.GetStdDevVector(), {s1, s2}, "standard deviations");
  EXPECT_NEAR(chart.GetStdDevMean(), sBar, 1e-6);
  EXPECT_NEAR(chart.GetStdDevUCL(), 3.267 * sBar, 1e-5);
  EXPECT_NEAR(chart.GetStdDevLCL(), 0.0, 1e-9);
  EXPECT_NEAR(chart.GetMeanUCL(), 3.0 + 2.659 * sBar, 1e-5);
  EXPECT_NEAR(chart.GetStdDevProcess(), sBar / 0.7979, 1e-5);
}

TEST(ControlChart, SubgroupsDropTheIncompleteTailAndMissingValues) {
  // Seven values in subgroups of three: the seventh is ignored.
  ControlChart seven(ControlChart::MeanRange, V({1, 2, 3, 4, 5, 6, 100}), 3);
  ExpectChartSeries(seven.GetMeanVector(), {2, 5}, "means");
  // If the tail counted, the target would be 121 / 7, about 17.3, and not 21 / 6.
  EXPECT_NEAR(seven.GetTarget(), 3.5, 1e-9);
  // An all-missing subgroup is missing everywhere and counts nowhere.
  ControlChart gap(ControlChart::MeanRange, V({1, 3, kMis, kMis, 5, 9}), 2);
  ExpectChartSeries(gap.GetMeanVector(), {2, kMis, 7}, "means");
  ExpectChartSeries(gap.GetRangeVector(), {2, kMis, 4}, "ranges");
  // The four present values give 18 / 4 = 4.5. The mean range is (2 + 4) / 2 = 3, so the gap does
  // not enter the divisor.
  EXPECT_NEAR(gap.GetTarget(), 4.5, 1e-9);
  EXPECT_NEAR(gap.GetRangeMean(), 3, 1e-9);
  // The last pair has one present value, which gives no deviation, so the mean deviation rests on
  // the first pair alone.
  ControlChart sd(ControlChart::MeanStdDev, V({1, 3, kMis, kMis, 5, kMis}), 2);
  ExpectChartSeries(sd.GetStdDevVector(), {std::sqrt(2.0), kMis, kMis}, "standard deviations");
  EXPECT_NEAR(sd.GetStdDevMean(), std::sqrt(2.0), 1e-6);
}

TEST(ControlChart, SubgroupsBeyondTheTableUseComputedFactorsAndSingleValuesHaveNone) {
  std::vector<double> values;
  for (int i = 0; i < 90; ++i) values.push_back(std::sin(i * 0.7) * 3 + (i % 5));
  ControlChart wide(ControlChart::MeanRange, V(values), 30);
  const ControlChart::Factors f = ControlChart::ComputeFactors(30);
  EXPECT_NEAR(wide.GetMeanUCL(), wide.GetTarget() + f.A2 * wide.GetRangeMean(), 1e-6);
  EXPECT_NEAR(wide.GetRangeLCL(), f.D3 * wide.GetRangeMean(), 1e-6);
  // For small subgroups D3 is 0 and the check above would hold trivially; at 30 the lower range
  // limit has to be above zero.
  EXPECT_GT(wide.GetRangeLCL(), 0.0);

  // Ranges of single values have no factors: the limits stay missing.
  ControlChart single(ControlChart::MeanRange, V({1, 2, 4}), 1);
  EXPECT_EQ(single.GetMeanUCL(), kMis);
  EXPECT_EQ(single.GetRangeUCL(), kMis);
  EXPECT_EQ(single.GetStdDevProcess(), kMis);
  // With no factor for single values the given deviation is taken over unchanged as the process
  // deviation.
  single.SetStdDevSubgroup(1.5);
  EXPECT_NEAR(single.GetStdDevProcess(), 1.5, 1e-9);
}

TEST(ControlChart, CuSumAccumulatesBeyondTheDeadBand) {
  // Means 1, 1, -3 from pairs; target 0 and sigma-hat 1 (K 0.5, H 4.5).
  ControlChart chart(ControlChart::CuSum, V({1, 1, 1, 1, -3, -3}), 2);
  chart.SetTarget(0);
  // The subgroup deviation is multiplied by c4 = 0.7979 for pairs, so this value makes sigma-hat
  // exactly 1 and the sums easy to follow.
  chart.SetStdDevSubgroup(1 / 0.7979);
  EXPECT_NEAR(chart.GetMSSD(), 1.0, 1e-6);
  EXPECT_NEAR(chart.GetDeadBand(), 0.5, 1e-6);
  EXPECT_NEAR(chart.GetActionLimit(), 4.5, 1e-6);
  // The high sum is max(0, previous + deviation - K): 0 + 1 - 0.5 = 0.5, then 1.0, then 1.0 - 3 -
  // 0.5 is cut to 0. The low sum subtracts the deviation instead, giving 3 - 0.5 = 2.5 at the end.
  ExpectChartSeries(chart.GetHighCuSum(), {0.5, 1.0, 0.0}, "high");
  ExpectChartSeries(chart.GetLowCuSum(), {0, 0, 2.5}, "low");
  ExpectChartSeries(chart.GetDevFromTarget(), {1, 1, -3}, "deviations");

  // A copy recomputes the CuSum series and gets the same values.
  ControlChart copy(chart);
  ExpectChartSeries(copy.GetHighCuSum(), {0.5, 1.0, 0.0}, "copied high");

  // Starting values carry into the first mean.
  chart.SetPrevious(1.0, 2.0);
  ExpectChartSeries(chart.GetHighCuSum(), {2.5, 3.0, 0.0}, "high from 2");
  ExpectChartSeries(chart.GetLowCuSum(), {0.0, 0.0, 2.5}, "low from 1");
}

TEST(ControlChart, CuSumRepeatsOverAMissingMean) {
  ControlChart chart(ControlChart::CuSum, V({2, 2, kMis, kMis, 3, 3, -2, -2}), 2);
  chart.SetTarget(0);
  chart.SetStdDevSubgroup(1 / 0.7979);
  ExpectChartSeries(chart.GetDevFromTarget(), {2, kMis, 3, -2}, "deviations");
  // The gap repeats 1.5 and the sum goes on from there: 1.5 + 3 - 0.5 = 4.0, then 4.0 - 2 - 0.5 =
  // 1.5.
  ExpectChartSeries(chart.GetHighCuSum(), {1.5, 1.5, 4.0, 1.5}, "high");
  ExpectChartSeries(chart.GetLowCuSum(), {0, 0, 0, 1.5}, "low");
}

TEST(ControlChart, SuccessiveDifferenceEstimate) {
  // Means 1, 3, 2, 6: differences 2, -1, 4 -> sqrt(21 / 6).
  ControlChart chart(ControlChart::CuSum, V({1, 1, 3, 3, 2, 2, 6, 6}), 2);
  EXPECT_NEAR(chart.GetMSSD(), std::sqrt(21.0 / 6.0), 1e-6);
  EXPECT_NEAR(chart.GetStdDevProcess(), std::sqrt(21.0 / 6.0), 1e-6);
  EXPECT_NEAR(chart.GetDeadBand(), 0.5 * std::sqrt(21.0 / 6.0), 1e-6);
  // Differences are taken only between neighbouring present means.
  ControlChart gap(ControlChart::CuSum, V({1, 1, kMis, kMis, 3, 3, 7, 7}), 2);
  // Of the means 1, 3 and 7 just the step from 3 to 7 counts, with square 16. The divisor is twice
  // the present means less one, here 4, as it was 6 for the four means above.
  EXPECT_NEAR(gap.GetMSSD(), std::sqrt(16.0 / 2.0 / 2.0), 1e-6);
}

TEST(ControlChart, TooFewMeansLeaveTheEstimatesMissingNotNaN) {
  // One present mean gives no difference to estimate from. NaN equals nothing, not even itself, so
  // the exact comparisons with kMis would fail on it.
  ControlChart chart(ControlChart::CuSum, V({4, 4, kMis, kMis}), 2);
  EXPECT_EQ(chart.GetMSSD(), kMis);
  EXPECT_EQ(chart.GetDeadBand(), kMis);
  EXPECT_EQ(chart.GetActionLimit(), kMis);
  for (double v : ChartValues(chart.GetHighCuSum())) EXPECT_EQ(v, kMis);
  ControlChart ewma(ControlChart::EWMA, V({4, 4}), 2);
  EXPECT_EQ(ewma.GetEWMAUCL(), kMis);
  EXPECT_EQ(ewma.GetEWMAStdDev(), kMis);
  // No values at all.
  ControlChart empty(ControlChart::MeanRange, NCDataVector<float>(), 2);
  EXPECT_EQ(empty.GetTarget(), kMis);
  EXPECT_EQ(empty.GetMeanUCL(), kMis);
  EXPECT_EQ(empty.GetMeanVector()->Size(), 0);
}

TEST(ControlChart, EwmaSeriesWeightAndLimits) {
  ControlChart chart(ControlChart::EWMA, V({2, 4}), 1);
  chart.SetEWMALambda(0.5);
  chart.SetPrevious(0.0);
  // The series holds forecasts: its first entry is the starting value 0 and the second is 0 + 0.5
  // * (2 - 0) = 1. The last observation, 4, does not enter it.
  ExpectChartSeries(chart.GetEWMA(), {0, 1}, "ewma");

  // A weight given by the user is used as given, without search.
  std::vector<double> values;
  for (int i = 0; i < 20; ++i) values.push_back(i % 3 + 0.1 * i);
  ControlChart given(ControlChart::EWMA, V(values), 1);
  given.SetEWMALambda(0.3);
  // The comparison is exact, so the weight must be kept as a double; 0.3 rounded to float would
  // fail here.
  EXPECT_EQ(given.GetEWMALambda(), 0.3);
  const NCDataVector<float>* z = given.GetEWMA();
  EXPECT_NEAR((*z)[2], (*z)[1] + 0.3 * (values[0] - (*z)[1]), 1e-5);
  const double sigmaZ = std::sqrt(0.3 / 1.7) * given.GetStdDevIndividual();
  EXPECT_NEAR(given.GetEWMAStdDev(), sigmaZ, 1e-6);
  EXPECT_NEAR(given.GetEWMAUCL(), given.GetTarget() + 3 * sigmaZ, 1e-6);
  EXPECT_NEAR(given.GetEWMALCL(), given.GetTarget() - 3 * sigmaZ, 1e-6);
  // A weight of 2 or more has no finite deviation: the limits stay missing.
  given.SetEWMALambda(2.5);
  // The target is set to its own value, so a missing limit can come from the weight alone: 2.5 /
  // (2 - 2.5) is negative and has no root.
  given.SetTarget(given.GetTarget());
  EXPECT_EQ(given.GetEWMAUCL(), kMis);
}

TEST(ControlChart, EstimatedEwmaWeightMinimisesForecastErrors) {
  const auto reference = LoadChartReference();
  const std::vector<double>& series = reference.at("ewma_series").at(0);
  const double best = reference.at("ewma_best").at(0).at(0);
  ControlChart chart(ControlChart::EWMA, V(series), 1);
  const double lambda = chart.GetEWMALambda();
  EXPECT_NEAR(lambda, best, 0.01);
  EXPECT_GE(lambda, 0.00001);
  EXPECT_LE(lambda, 1.0);
  // A constant series has no error to minimise: the weight stays in range.
  ControlChart flat(ControlChart::EWMA, V({5, 5, 5, 5, 5, 5}), 1);
  EXPECT_GE(flat.GetEWMALambda(), 0.00001);
  EXPECT_LE(flat.GetEWMALambda(), 1.0);
  // A series that jumps every step is best forecast by its last value.
  ControlChart steps(ControlChart::EWMA, V({0, 10, 20, 30, 40, 50, 60, 70}), 1);
  // With weight 1 each forecast lags by one step of 10, and a smaller weight lags further. The
  // result must reach the upper bound exactly.
  EXPECT_EQ(steps.GetEWMALambda(), 1.0);
}

TEST(ControlChart, ImportLimitsTakesOverTheReferenceChart) {
  ControlChart reference(ControlChart::EWMA, V({1, 2, 3, 2, 1, 2, 3, 2, 1, 2}), 1);
  reference.SetEWMALambda(0.25);
  ControlChart chart(ControlChart::EWMA, V({5, 6, 7, 8}), 1);
  chart.ImportLimits(reference);
  // The chart's own mean would be 6.5; the imported target is 19 / 10 = 1.9.
  EXPECT_EQ(chart.GetTarget(), reference.GetTarget());
  EXPECT_EQ(chart.GetEWMALambda(), 0.25);
  EXPECT_EQ(chart.GetStdDevProcess(), reference.GetStdDevProcess());
  EXPECT_NEAR(chart.GetEWMAUCL(), reference.GetEWMAUCL(), 1e-9);
  // The series is this chart's own, started at the imported target.
  const NCDataVector<float>* z = chart.GetEWMA();
  ASSERT_EQ(z->Size(), 4);
  EXPECT_NEAR((*z)[1], reference.GetTarget(), 1e-6);
  // With these numbers the second entry is 1.9 + 0.25 * (5 - 1.9) = 2.675.
  EXPECT_NEAR((*z)[2], reference.GetTarget() + 0.25 * (5 - reference.GetTarget()), 1e-5);
}

TEST(ControlChart, TypeNames) {
  struct Row {
    const char* text;
    ControlChart::ControlType type;
  };
  // Matching is case-sensitive, and text that is not recognised, including an empty one, falls
  // back to Individual.
  for (const Row& r : {Row{"Mean/Range", ControlChart::MeanRange}, Row{"Mean/StdDev", ControlChart::MeanStdDev},
                       Row{"CuSum", ControlChart::CuSum}, Row{"cusum", ControlChart::Individual},
                       Row{"Individual", ControlChart::Individual}, Row{"", ControlChart::Individual}})
    EXPECT_EQ(ControlChart::ToControlType(r.text), r.type) << r.text;
  EXPECT_STREQ(ControlChart::FromControlType(ControlChart::MeanRange), "Mean/Range");
  EXPECT_STREQ(ControlChart::FromControlType(ControlChart::CuSum), "CuSum");
  // The way back is not an inverse: both EWMA types are written as Individual, so a type does not
  // survive a round trip through its text.
  EXPECT_STREQ(ControlChart::FromControlType(ControlChart::EWMA), "Individual");
  EXPECT_STREQ(ControlChart::FromControlType(ControlChart::EWMAShewhart), "Individual");
}

}  // namespace
