/*
 * Checks the summary statistics, dot products, line fits and centring operations of numeric
 * vectors in which -99 marks a missing element. LoadReference reads expected values from a text
 * file, and Near compares against them with a tolerance scaled by the expected value; the other
 * tests use small vectors whose results can be worked out directly. Results that cannot be formed
 * are part of the contract: many calls answer -99, some 0 or 1e30, and some return false, so the
 * tests fix which one applies.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/tests/DataVectorTestSupport.h"

namespace {

using vectortest::TrueMisCount;
using vectortest::V;
using vectortest::Values;

// One case of the committed reference values: name -> list of numbers.
struct ReferenceCase {
  std::string name;
  std::map<std::string, std::vector<double>> fields;
  // at() throws for a field that the case lacks, so an absent name cannot pass as an empty list.
  const std::vector<double>& operator[](const std::string& key) const { return fields.at(key); }
};

// Each line is a key followed by numbers. A "case" line opens a new case and later lines fill it
// until the next one; lines before the first case are dropped, and "end" is skipped. A file that
// cannot be opened gives an empty list, which the calling test has to reject.
std::vector<ReferenceCase> LoadReference() {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/vectorstat/reference.txt");
  std::vector<ReferenceCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "case") {
      cases.emplace_back();
      words >> cases.back().name;
    } else if (key != "end" && !cases.empty()) {
      // Creates the field on first use; a key repeated within a case extends the same list.
      std::vector<double>& field = cases.back().fields[key];
      double x;
      while (words >> x) field.push_back(x);
    }
  }
  return cases;
}

::testing::AssertionResult Near(double got, double want, double relative) {
  // Relative above 1 and absolute below it: with relative 1e-9, an expected 200 allows 2e-7 and an
  // expected 0.01 allows 1e-9. The floor keeps an expected 0 from demanding an exact match.
  const double tolerance = relative * std::max(1.0, std::fabs(want));
  // A NaN result fails here, as its comparison is false.
  if (std::fabs(got - want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " differs from " << want << " by more than " << tolerance;
}

template <typename T>
class VectorStatistics : public ::testing::Test {};
using ElementTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(VectorStatistics, ElementTypes);

}  // namespace

// Agreement with numpy/scipy on vectors with missing values.
TYPED_TEST(VectorStatistics, AgreeWithIndependentComputation) {
  using T = TypeParam;
  const auto cases = LoadReference();
  // Without this check an absent file would make the loop run zero times and the test pass.
  ASSERT_GE(cases.size(), 6u) << "reference file not found or empty";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto x = V<T>(c["x"]);
    const auto y = V<T>(c["y"]);
    ASSERT_EQ(x.GetNumMisVal(), TrueMisCount(x));
    const double tight = 1e-9;
    EXPECT_TRUE(Near(x.GetSum(), c["sum"][0], tight));
    EXPECT_TRUE(Near(x.GetMean(), c["mean"][0], tight));
    EXPECT_TRUE(Near(x.GetSS(), c["ss"][0], tight));
    EXPECT_TRUE(Near(x.GetVariance(), c["variance"][0], tight));
    EXPECT_TRUE(Near(x.GetStdDev(), c["stddev"][0], tight));
    EXPECT_TRUE(Near(x.GetSkewness(), c["skewness"][0], 1e-8));
    EXPECT_TRUE(Near(x.GetKurtosis(), c["kurtosis"][0], 1e-8));
    EXPECT_TRUE(Near(x.GetMedian(), c["median"][0], tight));
    double q1, median, q3;
    ASSERT_TRUE(x.GetInterquartiles(q1, median, q3));
    EXPECT_TRUE(Near(q1, c["quartiles"][0], tight));
    EXPECT_TRUE(Near(median, c["quartiles"][1], tight));
    EXPECT_TRUE(Near(q3, c["quartiles"][2], tight));
    EXPECT_TRUE(Near(x.GetInterquartileRange(), c["quartiles"][2] - c["quartiles"][0], tight));
    // Dot products of float vectors add in single precision.
    const double dotTolerance = sizeof(T) == 4 ? 1e-5 : 1e-12;
    EXPECT_TRUE(Near(x.Correlation(y), c["correlation"][0], dotTolerance));
    EXPECT_TRUE(Near(x * y, c["dot"][0], dotTolerance));
    double intercept = 0, slope = 0;
    ASSERT_TRUE(y.LeastSquare(nullptr, intercept, slope));
    EXPECT_TRUE(Near(intercept, c["line"][0], 1e-8));
    EXPECT_TRUE(Near(slope, c["line"][1], 1e-8));
  }
}

TYPED_TEST(VectorStatistics, TextbookVector) {
  using T = TypeParam;
  const auto v = V<T>({1, 2, 3, 4, 10});
  // The deviations from the mean 4 are -3, -2, -1, 0 and 6. Their squares sum to 50, and 50 / (5 -
  // 1) = 12.5. Their cubes sum to 180, so skewness is 5 / (4 * 3) * 180 / 12.5^1.5 = 1.697. Their
  // fourth powers sum to 1394, so kurtosis is 1.25 * 1394 / 12.5^2 - 8 = 3.152, the excess form
  // with the small-sample correction.
  struct Case { const char* name; double got, want; } cases[] = {
      {"mean", v.GetMean(), 4},
      {"variance", v.GetVariance(), 12.5},
      {"stddev", v.GetStdDev(), 3.5355339},
      {"skewness", v.GetSkewness(), 1.6970563},
      {"skewness test", v.GetSkewnessTest(), 1.8590320},
      {"kurtosis", v.GetKurtosis(), 3.152},
      {"median", v.GetMedian(), 3},
      {"interquartile range", v.GetInterquartileRange(), 5.5},
      {"robust stddev", v.GetRobustStdDev(), 5.1162791},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-6) << c.name;

  // Quartiles are medians of the lower and upper halves, with the middle element left out of both
  // when the count is odd: {1, 2} gives 1.5 and {4, 10} gives 7. Missing elements are dropped
  // first.
  struct Quartiles { std::vector<double> in; double q1, median, q3; } quartiles[] = {
      {{1, 2, 3, 4, 10}, 1.5, 3, 7},
      {{1, 2, 3, 4}, 1.5, 2.5, 3.5},
      {{3, 1, 2}, 1, 2, 3},
      {{7, 1}, 1, 4, 7},
      {{7, -99, 1}, 1, 4, 7},
  };
  for (const auto& c : quartiles) {
    double q1, median, q3;
    ASSERT_TRUE(V<T>(c.in).GetInterquartiles(q1, median, q3));
    EXPECT_EQ(q1, c.q1);
    EXPECT_EQ(median, c.median);
    EXPECT_EQ(q3, c.q3);
  }
}

TYPED_TEST(VectorStatistics, SummariesThatCannotBeFormed) {
  using T = TypeParam;
  // One present value has a median and a variance of 0, yet its standard deviation is reported as
  // missing.
  const auto single = V<T>({-99, 5, -99});
  EXPECT_EQ(single.GetVariance(), 0);
  EXPECT_EQ(single.GetStdDev(), -99);
  EXPECT_EQ(single.GetMedian(), 5);
  EXPECT_EQ(single.GetSkewness(), -99);
  // Start at 0 to show that a failed call still overwrites all three outputs with the marker.
  double q1 = 0, median = 0, q3 = 0;
  EXPECT_FALSE(single.GetInterquartiles(q1, median, q3));
  EXPECT_EQ(q1, -99);
  EXPECT_EQ(median, -99);
  EXPECT_EQ(q3, -99);
  EXPECT_EQ(single.GetInterquartileRange(), -99);
  EXPECT_EQ(single.GetRobustStdDev(), -99);

  // An empty vector and one with nothing present differ in places: the sum of squares is 0 for the
  // first and -99 for the second.
  const NCDataVector<T> empty;
  EXPECT_EQ(empty.GetSum(), -99);
  EXPECT_EQ(empty.GetMean(), -99);
  EXPECT_EQ(empty.GetSS(), 0);
  EXPECT_EQ(empty.GetMedian(), -99);
  T min = 0, max = 0;
  empty.GetMinMax(min, max);
  EXPECT_EQ(min, -99);
  EXPECT_EQ(max, -99);
  EXPECT_EQ(empty * empty, 0);
  EXPECT_EQ(empty.Difference(empty), 1e30);

  const auto missing = V<T>({-99, -99});
  EXPECT_EQ(missing.GetSum(), -99);
  EXPECT_EQ(missing.GetSS(), -99);
  EXPECT_EQ(missing.GetVariance(), -99);
  EXPECT_EQ(missing.GetKurtosis(), -99);

  EXPECT_EQ(V<T>({2, 2, 2, 2}).GetKurtosis(), -99);  // standard deviation 0
  EXPECT_EQ(V<T>({2, 2, 2}).GetSkewness(), -99);
  EXPECT_EQ(V<T>({1, 2, 3}).GetKurtosis(), -99);     // fewer than 4

  V<T>({3, -99, -1, 8, 2}).GetMinMax(min, max);
  EXPECT_EQ(min, -1);
  EXPECT_EQ(max, 8);
}

// A sum of exactly -99 is a sum: the mean of (-100, 1) is -49.5.
TYPED_TEST(VectorStatistics, SumEqualToTheMarkerIsNotMissing) {
  using T = TypeParam;
  const auto v = V<T>({-100, 1});
  EXPECT_EQ(v.GetSum(), -99);
  EXPECT_EQ(v.GetMean(), -49.5);
  EXPECT_NEAR(v.GetVariance(), 5100.5, 1e-9);
}

TYPED_TEST(VectorStatistics, DotProductsAndSimilarity) {
  using T = TypeParam;
  // A pair counts when both sides are present. Difference is the sum of squared differences over
  // the sum of squares of the left vector: {2, 1} against {1, 1} gives 1 / 5 = 0.2. A left side of
  // zeros has no such ratio and gives 1e30, while no common pair gives -99.
  struct Case { const char* name; double got, want; } cases[] = {
      {"dot one missing", V<T>({1, 2}) * V<T>({3, -99}), 3},
      {"dot all missing", V<T>({-99, -99}) * V<T>({1, 2}), -99},
      {"dot no common", V<T>({1, -99}) * V<T>({-99, 2}), -99},
      {"dot full", V<T>({1, 2, 3}) * V<T>({4, 5, 6}), 32},
      {"correlation", V<T>({1, 2}).Correlation(V<T>({2, 4})), 1},
      {"correlation zero", V<T>({0, 0}).Correlation(V<T>({1, 1})), 0},
      {"correlation no common", V<T>({1, -99}).Correlation(V<T>({-99, 2})), -99},
      {"correlation skips missing", V<T>({1, -99, 2}).Correlation(V<T>({2, 5, 4})), 1},
      {"difference same", V<T>({1, 1}).Difference(V<T>({1, 1})), 0},
      {"difference from zero", V<T>({0, 0}).Difference(V<T>({1, 1})), 1e30},
      {"difference", V<T>({2, -99, 1}).Difference(V<T>({1, 3, 1})), 0.2},
      {"difference no common", V<T>({-99, 1}).Difference(V<T>({1, -99})), -99},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, 1e-6) << c.name;
}

// The float dot product takes its four-lane path or the scalar loop by the
// share of missing elements; both must give the same value.
TEST(VectorStatisticsFloatDot, LanePathsAgreeWithTheScalarSum) {
  // Sizes 1 and 3 are shorter than one group of four, 4, 8 and 100 fill whole groups, and 7, 9 and
  // 33 leave a remainder.
  for (int size : {1, 3, 4, 7, 8, 9, 33, 100}) {
    for (int missingX : {0, 1, 2, 5}) {
      for (int missingY : {0, 1, 3}) {
        NCDataVector<float> x, y;
        for (int i = 1; i <= size; ++i) {
          x.push_back(static_cast<float>(0.25 * i - 3));
          y.push_back(static_cast<float>(1.0 / i));
        }
        // At size 7 the stride lands on position 1 each time, so a marker is also written over a
        // marker.
        for (int k = 0; k < missingX && k < size; ++k) x((k * 7) % size + 1, -99.0f);
        for (int k = 0; k < missingY && k < size; ++k) y((k * 5 + 2) % size + 1, -99.0f);
        double want = 0;
        int used = 0;
        for (int i = 1; i <= size; ++i)
          if (x[i] != -99.0f && y[i] != -99.0f) {
            want += static_cast<double>(x[i]) * y[i];
            ++used;
          }
        const double got = x * y;
        // No usable pair must give -99 rather than 0. This can happen with neither vector wholly
        // missing: at size 3 with two markers in x (positions 1 and 2) and one in y (position 3),
        // each pair lacks one side.
        const bool none = x.GetNumMisVal() == x.Size() || y.GetNumMisVal() == y.Size() ||
                          (used == 0 && x.GetNumMisVal() > 0 && y.GetNumMisVal() > 0);
        if (none)
          EXPECT_EQ(got, -99) << size << " " << missingX << " " << missingY;
        else
          EXPECT_NEAR(got, want, 1e-5 * std::max(1.0, std::fabs(want)))
              << size << " " << missingX << " " << missingY;
      }
    }
  }
}

TYPED_TEST(VectorStatistics, LeastSquare) {
  using T = TypeParam;
  double intercept = -1, slope = -1;
  ASSERT_TRUE(V<T>({2, 4, 6}).LeastSquare(nullptr, intercept, slope));
  EXPECT_NEAR(intercept, 0, 1e-12);
  EXPECT_NEAR(slope, 2, 1e-12);

  // A zero determinant (all abscissas equal) is no fit.
  const auto same = V<T>({1, 1, 1});
  intercept = 7;
  // This failure does write the slope and leaves the intercept alone; the failures in the table
  // below leave both as they were.
  EXPECT_FALSE(V<T>({2, 4, 6}).LeastSquare(&same, intercept, slope));
  EXPECT_EQ(slope, static_cast<double>(FLT_MAX));
  EXPECT_EQ(intercept, 7);

  // In the last case positions 1 and 4 are complete pairs, but the present y at position 3 has no
  // abscissa, and that alone refuses the fit.
  struct Fails { const char* name; NCDataVector<T> y; NCDataVector<T> x; } fails[] = {
      {"one present", V<T>({-99, 2}), V<T>({1, 2})},
      {"full y, x with missing", V<T>({1, 2, 3}), V<T>({1, -99, 3})},
      {"missing abscissa", V<T>({1, -99, 3, 4}), V<T>({1, 2, -99, 4})},
  };
  for (const auto& c : fails) {
    intercept = slope = 5;
    EXPECT_FALSE(c.y.LeastSquare(&c.x, intercept, slope)) << c.name;
    EXPECT_EQ(intercept, 5) << c.name;
    EXPECT_EQ(slope, 5) << c.name;
  }
  // Missing responses are skipped where the abscissa is present.
  ASSERT_TRUE(V<T>({1, -99, 5}).LeastSquare(nullptr, intercept, slope));
  // The points (1, 1) and (3, 5) remain: slope 4 / 2 = 2, intercept 1 - 2 = -1.
  EXPECT_NEAR(intercept, -1, 1e-12);
  EXPECT_NEAR(slope, 2, 1e-12);
}

TYPED_TEST(VectorStatistics, CentringAndScaling) {
  using T = TypeParam;
  auto v = V<T>({3, 4});
  // Returns the length before scaling, sqrt(9 + 16) = 5. A zero vector returns 0 and is left as it
  // is.
  EXPECT_EQ(v.Normalise(), 5);
  EXPECT_NEAR(v[1], 0.6, 1e-7);
  EXPECT_NEAR(v[2], 0.8, 1e-7);
  auto zero = V<T>({0, 0});
  EXPECT_EQ(zero.Normalise(), 0);
  EXPECT_EQ(Values(zero), (std::vector<double>{0, 0}));
  auto none = V<T>({-99});
  EXPECT_EQ(none.Normalise(), -99);

  EXPECT_EQ(Values(V<T>({1, 2, 3}).SNV()), (std::vector<double>{-1, 0, 1}));
  // Equal values have no spread to divide by, so all elements become missing.
  const auto flat = V<T>({5, 5}).SNV();
  EXPECT_EQ(Values(flat), (std::vector<double>{-99, -99}));
  EXPECT_EQ(flat.GetNumMisVal(), 2);
  const auto withMissing = V<T>({1, -99, 3}).SNV();
  EXPECT_EQ(withMissing.GetNumMisVal(), 1);
  EXPECT_NEAR(withMissing[1], -0.70710678, 1e-6);
  auto source = V<T>({1, 2, 3});
  auto shared = source;
  source.Result(&source).SNV();  // in place, leaving the sharer alone
  EXPECT_EQ(Values(source), (std::vector<double>{-1, 0, 1}));
  EXPECT_EQ(Values(shared), (std::vector<double>{1, 2, 3}));

  auto centred = V<T>({1, -99, 5});
  double mean = 0;
  centred.DetrendMean(mean);
  EXPECT_EQ(mean, 3);
  EXPECT_EQ(Values(centred), (std::vector<double>{-2, -99, 2}));
  auto allMissing = V<T>({-99, -99});
  // A value other than 0 shows that the call itself stores 0 when there is no mean.
  mean = 8;
  allMissing.DetrendMean(mean);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(allMissing.GetNumMisVal(), 2);

  auto line = V<T>({3, 5, -99, 9});  // 1 + 2i
  double intercept = 0, slope = 0;
  line.DetrendLinear(intercept, slope);
  EXPECT_NEAR(intercept, 1, 1e-9);
  EXPECT_NEAR(slope, 2, 1e-9);
  for (int i : {1, 2, 4}) EXPECT_NEAR(line[i], 0, 1e-6);
  EXPECT_EQ(line[3], -99);
  // One point fixes no slope: its value becomes the intercept, and the element itself ends at 0.
  auto one = V<T>({-99, 4});
  one.DetrendLinear(intercept, slope);
  EXPECT_EQ(intercept, 4);
  EXPECT_EQ(slope, 0);
  EXPECT_EQ(Values(one), (std::vector<double>{-99, 0}));

  // A centred value that lands on the marker is counted as missing.
  auto landing = V<T>({-150, -1, -2});  // mean -51: -150 becomes -99
  landing.DetrendMean(mean);
  EXPECT_EQ(mean, -51);
  EXPECT_EQ(Values(landing), (std::vector<double>{-99, 50, 49}));
  EXPECT_EQ(landing.GetNumMisVal(), 1);
}
