// The batch-level summary statistics against numpy
// (reference/batchlevel_summaries.py): on fixed vectors with missing values,
// and per batch and phase in a created batch-level project.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "importspec/batchlevel/CreateBatchLevel.h"
#include "importspec/batchlevel/CreateBatchLevelComponents.h"
#include "importspec/tests/BatchLevelTestSupport.h"
#include "project/tests/ReferenceData.h"

namespace {

using batchleveltest::ColumnNames;
using batchleveltest::ColumnOf;
using batchleveltest::ColumnVariable;
using batchleveltest::kBatches;

// Compares eight summary statistics with reference values read from a text file, first by calling
// SummaryStatistic directly on short vectors, then by building a project of summary columns from
// the fixture's two phase models and reading its dataset back. kBits and kLabels run in parallel:
// entry s selects a statistic, names its column and matches reference column s + 1. Entry 4, for
// example, is bit 16, label SD and column 5. In vectors, data and reference alike, -99 marks a
// missing value.
constexpr int kBits[] = {1, 2, 4, 8, 16, 32, 64, 128};
const char* const kLabels[] = {"MIN", "MAX", "AVG", "MEDIAN", "SD", "RSD", "IQR", "SLOPE"};

std::map<std::string, NCDataMatrix<float>> Reference() {
  return projecttest::ReadReferenceMatrices(projecttest::TestDataFile("batchlevel_summaries.txt"));
}

// A missing value must match exactly. Otherwise the tolerance grows with the expected value: for
// 100 it is 0.0001 + 0.001 = 0.0011.
void ExpectStatisticNear(float actual, float expected, const std::string& what) {
  if (expected == -99.0f) {
    EXPECT_EQ(actual, -99.0f) << what;
    return;
  }
  EXPECT_NEAR(actual, expected, 1e-4 + 1e-5 * std::fabs(expected)) << what;
}

TEST(BatchLevelSummaryStatistics, EqualNumpyOnVectorsWithMissingValues) {
  const float m = -99.0f;
  // The vectors of the reference script, in its order.
  const std::vector<std::vector<float>> vectors = {{3, m, 1, 4, 1, 5, 9, 2, 6}, {7.5f}, {m, 2.5f, m}, {2, 2, 2, 2},
                                                   {1, 2, 3, 4, 5, 6, 7, 8},    {m, m}, {0.5f, m, 1.75f, 1.25f, m, 4.0f, 3.5f}};
  const auto reference = Reference();
  ASSERT_EQ(reference.count("VECTORS"), 1u);
  const NCDataMatrix<float>& expected = reference.at("VECTORS");
  // Rows are paired with vectors by position alone, so a vector added here needs its row at the
  // same place in the reference.
  ASSERT_EQ(expected.SizeRows(), static_cast<int>(vectors.size()));
  for (std::size_t v = 0; v < vectors.size(); ++v) {
    NCDataVector<float> values(static_cast<int>(vectors[v].size()), 0.0f);
    // NCDataVector counts from 1 and std::vector from 0, hence the shift.
    for (std::size_t k = 0; k < vectors[v].size(); ++k) values(static_cast<int>(k) + 1, vectors[v][k]);
    for (int s = 0; s < 8; ++s)
      ExpectStatisticNear(CreateBatchLevel::SummaryStatistic(values, kBits[s]), expected[static_cast<int>(v) + 1][s + 1],
                          "vector " + std::to_string(v + 1) + " " + kLabels[s]);
  }
}

// A single present value is its own minimum, maximum, mean and median, while the spreads and the
// slope come back as missing, not as zero.
TEST(BatchLevelSummaryStatistics, OnePresentValueGivesMissingSpreadAndSlope) {
  NCDataVector<float> values(3, -99.0f);
  values(2, 4.25f);
  for (int bit : {1, 2, 4, 8}) EXPECT_EQ(CreateBatchLevel::SummaryStatistic(values, bit), 4.25f) << bit;
  for (int bit : {16, 32, 64, 128}) EXPECT_EQ(CreateBatchLevel::SummaryStatistic(values, bit), -99.0f) << bit;
}

class BatchLevelSummaryTest : public batchleveltest::BatchLevelProjectFixture {
protected:
  void TearDown() override {
    // The hold is a member and would otherwise last until the fixture is destroyed, after the base
    // class has removed the project on disk.
    level = projecttest::ProjectHold();
    BatchLevelProjectFixture::TearDown();
  }
  // Declared before level, so that it is destroyed after the project written to it.
  MemoryStreamSource target;
  projecttest::ProjectHold level;
};

TEST_F(BatchLevelSummaryTest, SummaryColumnsEqualNumpyPerBatch) {
  {
    CreateBatchLevelComponents components;
    SelectModels(components, &target);
    components.InitialiseFromModels(false);
    // 255 is the sum of all entries of kBits, so all eight statistics are requested.
    components.InitDefaultUpperLevelProject(BatchLevelComponent::Summary, false, 255);
    CreateBatchLevel builder(project.Get(), &components);
    level = projecttest::ProjectHold(builder.Execute(nullptr));
    ASSERT_NE(level.Get(), nullptr);
  }
  projecttest::DataSetHold data(level->GetDataSet(1));
  ASSERT_NE(data.Get(), nullptr);
  const std::vector<std::string> names = ColumnNames(*level, *data);
  const auto reference = Reference();
  int checked = 0;
  for (const char* phase : {"Heat", "Cool"})
    for (const char* variable : {"X1", "X2", "X3"}) {
      const NCDataMatrix<float>& expected = reference.at(std::string(phase) + "_" + variable);
      const int first = ColumnOf(names, std::string(variable) + "_" + phase + "_MIN");
      // ColumnOf gives 0 for an unknown name, which would make the index j - 1 below negative.
      ASSERT_GT(first, 0) << variable << " " << phase;
      for (int s = 0; s < 8; ++s) {
        // Only the MIN column is looked up; the other seven must follow it in the order of
        // kLabels.
        const int j = first + s;
        const std::string name = std::string(variable) + "_" + phase + "_" + kLabels[s];
        ASSERT_EQ(names[static_cast<std::size_t>(j - 1)], name);
        const VariableInfo* descriptor = ColumnVariable(*level, *data, j);
        // Relies on the variable types being numbered consecutively from PhaseMinimum in that same
        // order.
        EXPECT_EQ(descriptor->GetVariableType(), VariableInfo::PhaseMinimum + s) << name;
        EXPECT_EQ(std::string(descriptor->GetUserID(3)), kLabels[s]);
        EXPECT_EQ(std::string(descriptor->GetUserID(4)), variable);
        for (int b = 1; b <= kBatches; ++b)
          ExpectStatisticNear((*data->GetData())[b][j], expected[b][s + 1], name + " B" + std::to_string(b));
        ++checked;
      }
    }
  // 2 phases x 3 variables x 8 statistics.
  EXPECT_EQ(checked, 48);
}

}  // namespace
