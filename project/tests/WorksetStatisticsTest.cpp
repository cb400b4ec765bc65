// Column statistics of a model's workset data: the hand-computed column
// 1, 2, 3, 4 and one missing value, too few values for skewness and
// kurtosis, columns outside the blocks, and scipy's unbiased skewness and
// kurtosis on a public table (reference/usarrests_moments.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "project/statistics/WorksetStatistics.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;

// The same number marks a missing cell in the input rows and is what the getters return for a
// statistic they cannot give. It is exactly representable as a float, so EXPECT_EQ can compare it
// without a tolerance.
constexpr float kAbsentStatistic = -99.0f;

class WorksetStatisticsTest : public projecttest::ProjectInFileTest {
protected:
  WorksetStatisticsTest() : ProjectInFileTest("oz-workset-statistics", "Statistics.otp") {}

  // Dataset 1 of the columns and rows; its default workset stored as a
  // model whose number is returned.
  int StoreModel(const std::vector<const char*>& columns, const std::vector<std::vector<float>>& rows,
                 int yColumn = 0) {
    std::vector<std::vector<CString>> ids;
    for (std::size_t i = 1; i <= rows.size(); ++i) ids.push_back({CString(("o" + std::to_string(i)).c_str())});
    std::vector<projecttest::Column> described;
    for (const char* name : columns) described.push_back({name, {}});
    auto parts = projecttest::Parts("Data", described, ids, rows);
    // yColumn counts from 1 and 0 leaves every column in X, hence the subtraction. The block has
    // to be set before CreateDataset receives the parts, since the default workset is derived from
    // that dataset.
    if (yColumn > 0) (*parts->variables)[static_cast<std::size_t>(yColumn - 1)]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    // An ASSERT macro cannot be used in a function that returns a value, so a failure is recorded
    // here and 0 returned. Callers must stop on 0 with ASSERT_GT before they build statistics.
    EXPECT_NE(dataSet.Get(), nullptr);
    if (dataSet.Get() == nullptr) return 0;
    const int number = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
    EXPECT_NE(number, 0);
    return number;
  }
};

TEST_F(WorksetStatisticsTest, ColumnsWithMissingValuesAndTooFewValues) {
  // Read by column: Four holds 1, 2, 3, 4 and a gap, Two holds 1, 2 and Three holds 1, 2, 4. The
  // last row is missing throughout, yet it still counts among the five observations.
  const int model = StoreModel({"Four", "Two", "Three"}, {{1, 1, 1}, {2, 2, 2}, {3, kAbsentStatistic, 4}, {4, kAbsentStatistic, kAbsentStatistic},
                                                          {kAbsentStatistic, kAbsentStatistic, kAbsentStatistic}});
  ASSERT_GT(model, 0);
  const WorksetStatistics stats(project.Get(), model, false);
  EXPECT_EQ(stats.GetModelNumber(), model);
  EXPECT_EQ(stats.GetNumObservations(), 5);
  ASSERT_EQ(stats.GetNumXColumnTerms(), 3);
  EXPECT_EQ(stats.GetNumColumnTerms(), 3);  // no Y block

  EXPECT_EQ(stats.GetName(1), CString("Four"));
  EXPECT_EQ(stats.GetNumValues(1), 4);
  EXPECT_EQ(stats.GetNumMisVal(1), 1);
  EXPECT_FLOAT_EQ(stats.GetMin(1), 1.0f);
  EXPECT_FLOAT_EQ(stats.GetMax(1), 4.0f);
  EXPECT_FLOAT_EQ(stats.GetMean(1), 2.5f);
  EXPECT_FLOAT_EQ(stats.GetMedian(1), 2.5f);
  // The deviations from 2.5 square to 2.25, 0.25, 0.25 and 2.25, which sum to 5. Dividing by n - 1
  // = 3 shows that the sample form is expected, not the population form.
  EXPECT_FLOAT_EQ(stats.GetStdDev(1), std::sqrt(5.0f / 3.0f));
  EXPECT_NEAR(stats.GetSkewness(1), 0.0f, 1e-6);
  EXPECT_NEAR(stats.GetSkewnessTest(1), 0.0f, 1e-6);
  // The biased excess kurtosis is 2.5625 / 1.5625 - 3 = -1.36. The unbiased correction for n = 4
  // gives 3 / 2 * (5 * -1.36 + 6) = -1.2.
  EXPECT_NEAR(stats.GetKurtosis(1), -1.2f, 1e-5);

  EXPECT_FLOAT_EQ(stats.GetStdDev(2), std::sqrt(0.5f));
  // Unbiased skewness divides by n - 2 and unbiased kurtosis also by n - 3, so they need three and
  // four values. Column 2 has two values and gets neither; column 3 has three and gets skewness
  // alone.
  EXPECT_EQ(stats.GetSkewness(2), kAbsentStatistic);
  EXPECT_EQ(stats.GetSkewnessTest(2), kAbsentStatistic);
  EXPECT_NE(stats.GetSkewness(3), kAbsentStatistic);
  EXPECT_EQ(stats.GetKurtosis(3), kAbsentStatistic);

  // Valid columns are 1 to 3, so these are the neighbours on both sides and a negative number.
  // Counts fall back to 0 and names to an empty string, while statistics fall back to the absent
  // marker.
  for (int outside : {0, 4, -1}) {
    EXPECT_EQ(stats.GetName(outside), CString());
    EXPECT_EQ(stats.GetNumValues(outside), 0);
    EXPECT_EQ(stats.GetMean(outside), kAbsentStatistic);
    EXPECT_EQ(stats.GetKurtosis(outside), kAbsentStatistic);
  }
}

TEST_F(WorksetStatisticsTest, YColumnsFollowTheXColumns) {
  const int model = StoreModel({"A", "B", "Y"}, {{1, 5, 10}, {2, 4, 20}, {3, 3, 30}, {4, 2, 40}}, 3);
  ASSERT_GT(model, 0);
  const WorksetStatistics stats(project.Get(), model, true);
  ASSERT_EQ(stats.GetNumXColumnTerms(), 2);
  // Column numbers run on from the X block into the Y block, so Y is column 3 after the two X
  // columns. Its mean is (10 + 20 + 30 + 40) / 4 = 25.
  ASSERT_EQ(stats.GetNumColumnTerms(), 3);
  EXPECT_EQ(stats.GetNumObservations(), 4);
  EXPECT_EQ(stats.GetName(2), CString("B"));
  EXPECT_EQ(stats.GetName(3), CString("Y"));
  EXPECT_FLOAT_EQ(stats.GetMean(3), 25.0f);
  EXPECT_FLOAT_EQ(stats.GetMax(3), 40.0f);
  EXPECT_FLOAT_EQ(stats.GetMean(2), 3.5f);
  EXPECT_EQ(stats.GetMean(4), kAbsentStatistic);
}

TEST_F(WorksetStatisticsTest, UnknownModelGivesNoColumns) {
  // No model has been stored in this test, so number 7 matches nothing. Construction must still
  // succeed and leave an object that answers as one without columns.
  const WorksetStatistics stats(project.Get(), 7, true);
  EXPECT_EQ(stats.GetNumObservations(), 0);
  EXPECT_EQ(stats.GetNumColumnTerms(), 0);
  EXPECT_EQ(stats.GetMean(1), kAbsentStatistic);
  const WorksetStatistics empty;
  EXPECT_EQ(empty.GetModelNumber(), 0);
  EXPECT_EQ(empty.GetNumColumnTerms(), 0);
}

// The table and scipy's statistics as reference/usarrests_moments.py wrote
// them.
struct MomentsFixture {
  std::vector<std::string> columns;
  std::vector<std::vector<float>> rows;
  // Each entry pairs a statistic's name with one value per column, in the order of the columns
  // line. The value for 1-based column c is therefore at index c - 1.
  std::vector<std::pair<std::string, std::vector<double>>> statistics;
};

// The first word of a line decides how the rest is read, and any word other than columns or row is
// taken as a statistic's name. Blank lines are skipped. A file that cannot be opened gives an
// empty fixture, which the caller's size checks turn into a failure.
MomentsFixture ReadMoments(const std::string& path) {
  MomentsFixture fixture;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string kind;
    words >> kind;
    if (kind == "columns") {
      std::string name;
      while (words >> name) fixture.columns.push_back(name);
    } else if (kind == "row") {
      std::vector<float> row;
      double value = 0.0;
      while (words >> value) row.push_back(static_cast<float>(value));
      fixture.rows.push_back(row);
    } else if (!kind.empty()) {
      std::vector<double> values;
      double value = 0.0;
      while (words >> value) values.push_back(value);
      fixture.statistics.emplace_back(kind, values);
    }
  }
  return fixture;
}

TEST_F(WorksetStatisticsTest, MomentsMatchScipyOnAPublicTable) {
  const MomentsFixture fixture = ReadMoments(projecttest::TestDataFile("usarrests_moments.txt"));
  ASSERT_EQ(fixture.columns.size(), 4u);
  ASSERT_EQ(fixture.rows.size(), 50u);
  ASSERT_EQ(fixture.statistics.size(), 5u);
  std::vector<const char*> names;
  // These pointers refer into fixture.columns, which is const and outlives the StoreModel call.
  for (const std::string& name : fixture.columns) names.push_back(name.c_str());
  const int model = StoreModel(names, fixture.rows);
  ASSERT_GT(model, 0);
  const WorksetStatistics stats(project.Get(), model, false);
  ASSERT_EQ(stats.GetNumXColumnTerms(), 4);
  for (const auto& [kind, expected] : fixture.statistics) {
    ASSERT_EQ(expected.size(), 4u) << kind;
    for (int c = 1; c <= 4; ++c) {
      float actual = 0.0f;
      if (kind == "mean") actual = stats.GetMean(c);
      else if (kind == "median") actual = stats.GetMedian(c);
      else if (kind == "std") actual = stats.GetStdDev(c);
      else if (kind == "skew") actual = stats.GetSkewness(c);
      else if (kind == "kurtosis") actual = stats.GetKurtosis(c);
      else ADD_FAILURE() << kind;
      const double want = expected[static_cast<std::size_t>(c - 1)];
      // The tolerance is relative for large values and absolute below 1: a mean of 200 may differ
      // by 0.02, a skewness of 0.3 by 0.0001. A fixed limit would be too strict for float results
      // of large size.
      EXPECT_NEAR(actual, want, 1e-4 * std::max(1.0, std::fabs(want))) << kind << " of " << fixture.columns[c - 1];
    }
  }
}

}  // namespace
