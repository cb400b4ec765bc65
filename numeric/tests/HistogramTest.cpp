#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numeric/stats/FrequencyHistogram.h"
#include "numeric/tests/DataVectorTestSupport.h"

using vectortest::V;

namespace {

struct Expected {
  std::vector<double> centres;
  std::vector<double> counts;
};

void Check(const FrequencyHistogram::HistogramInfo& info, const Expected& want, const std::string& what) {
  ASSERT_EQ(info.counts.Size(), static_cast<int>(want.counts.size())) << what;
  ASSERT_EQ(info.centres.Size(), static_cast<int>(want.centres.size())) << what;
  ASSERT_EQ(info.members.size(), want.counts.size()) << what;
  for (size_t i = 0; i < want.counts.size(); ++i) {
    EXPECT_NEAR(info.centres[int(i) + 1], want.centres[i], 1e-5) << what << " bin " << i + 1;
    EXPECT_EQ(info.counts[int(i) + 1], want.counts[i]) << what << " bin " << i + 1;
    EXPECT_EQ(info.members[i].size(), static_cast<size_t>(want.counts[i])) << what << " bin " << i + 1;
  }
}

TEST(Histogram, BinsOfTheWorkedExamples) {
  struct Case {
    const char* name;
    std::vector<double> values;
    Expected want;
  };
  std::vector<double> crowd = {0, 10};
  crowd.insert(crowd.begin() + 1, 101, 6.0);
  const std::vector<Case> cases = {
      // Width 1.5; 4 / 1.5 is not whole, so the maximum joins the last bin.
      {"1 to 4", {1, 2, 3, 4}, {{1.75, 3.25}, {2, 2}}},
      // 3 / 1.5 is whole: the maximum opens a third bin of its own.
      {"0 to 3", {0, 1, 2, 3}, {{0.75, 2.25, 3.75}, {2, 1, 1}}},
      // The smallest gap between distinct values (4) beats 10 / sqrt(103).
      {"crowd at 6", crowd, {{2, 6, 10}, {1, 101, 1}}},
      // Equal integral values: one bin of width 1.
      {"all equal", {5, 5, 5}, {{5.5}, {3}}},
      // Nothing present: one empty bin about -99.
      {"all missing", {-99, -99}, {{-98.5}, {0}}},
  };
  const FrequencyHistogram histogram;
  for (const Case& c : cases) {
    FrequencyHistogram::HistogramInfo info;
    histogram.CreateHistogram(V(c.values), info);
    Check(info, c.want, c.name);
  }
}

TEST(Histogram, MembersAreTheInputIndicesAndMissingValuesAreLeftOut) {
  FrequencyHistogram::HistogramInfo info;
  FrequencyHistogram().CreateHistogram(V({4, -99, 1, 3, -99, 2}), info);
  ASSERT_EQ(info.members.size(), 2u);
  EXPECT_EQ(info.members[0], (std::set<int>{3, 6}));
  EXPECT_EQ(info.members[1], (std::set<int>{1, 4}));
}

TEST(Histogram, SmallRangesAreStretchedAndReportedInInputUnits) {
  FrequencyHistogram::HistogramInfo info;
  FrequencyHistogram().CreateHistogram(V({0.11, 0.12, 0.15}), info);
  // Scaled by 100; 0.11 is a hair below 0.11 as a float, so low is 10, and
  // the width 5 / sqrt(3) rounds to 2.5: centres 0.1125 and 0.1375.
  ASSERT_EQ(info.centres.Size(), 2);
  EXPECT_NEAR(info.centres[1], 0.1125, 1e-6);
  EXPECT_NEAR(info.centres[2], 0.1375, 1e-6);
  EXPECT_EQ(info.counts[1], 2.0f);
  EXPECT_EQ(info.counts[2], 1.0f);
}

TEST(Histogram, WidthsRoundToHalfUnitsOfTheLeadingDecade) {
  const FrequencyHistogram h;
  struct Case {
    double low, high;
    std::vector<double> values;
    double width;
  };
  // r = (high - low) / sqrt(n), raised to the smallest gap between distinct
  // values when that is larger, then rounded down to k or k + 0.5 units of
  // its leading decade.
  const std::vector<Case> cases = {
      {0, 40, {0, 10, 20, 30, 40, 5, 15, 25, 35}, 10},  // r 13.3
      {0, 18, {0, 3, 6, 9, 18}, 8},                      // r 8.05
      {0, 0.6, {0, 0.05, 0.1, 0.6}, 0.3},                // r 0.3
      {0, 7, {0, 1, 2, 3, 7}, 3},                        // r 3.13
      {0, 7.6, {0, 7.6, 1}, 4},                          // r 4.39, smallest gap 1
      {0, 10, {0, 3.8, 10}, 5.5},                        // r 5.77, smallest gap 3.8
      {0, 10, {0, 10}, 10},                              // r 7.07, raised to the gap 10
      {3, 3, {3, 3}, 1},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_NEAR(h.binwidth(cases[i].low, cases[i].high, V(cases[i].values)), cases[i].width,
                1e-6 * cases[i].width)
        << "case " << i;
  }
}

TEST(Histogram, ValuesOnAndJustBelowBoundaries) {
  const FrequencyHistogram h;
  EXPECT_EQ(h.bindex(0.0, 0.0, 2.0, 5), 0);
  EXPECT_EQ(h.bindex(2.0, 0.0, 2.0, 5), 1);
  EXPECT_EQ(h.bindex(1.99999999, 0.0, 2.0, 5), 1);  // just below counts above
  EXPECT_EQ(h.bindex(1.9, 0.0, 2.0, 5), 0);
  EXPECT_EQ(h.bindex(50.0, 0.0, 2.0, 5), 5);  // beyond the last boundary
}

TEST(Histogram, InfiniteValuesAreLeftOutLikeMissingOnes) {
  FrequencyHistogram::HistogramInfo info;
  FrequencyHistogram().CreateHistogram(V({1, 2, std::numeric_limits<double>::infinity(), 3, 4}), info);
  ASSERT_EQ(info.counts.Size(), 2);
  EXPECT_EQ(info.counts[1] + info.counts[2], 4.0f);
}

}  // namespace
