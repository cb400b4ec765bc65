// Batch names and observation positions of a batch project: the converter
// of a model's batches, selections widened to whole batches, the batch
// names of columns and the label of a batch contribution plot.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/utilities/BatchConversion.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;
using ProjectUtilities::BatchPoint;

// Dataset 1 of a batch project whose observation identifier 2 names the
// batch of each row, in the given order; model 1 a default PCA workset.
class BatchConversionTest : public ::testing::Test, protected ProjectFileOnDisk {
protected:
  void SetUp() override {
    ASSERT_TRUE(CreateProjectFile("oz-batch-conversion", "Batches.otp"));
    ASSERT_TRUE(OpenSource());
    project = CreatedProject(*source);
    ASSERT_NE(project.Get(), nullptr);
  }
  void TearDown() override {
    if (project.Get() != nullptr) project->RemoveProject();
    project = ProjectHold();
    RemoveProjectFile();
  }

  void Create(const std::vector<const char*>& batchOfRow, bool withModel) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    int k = 0;
    for (const char* batch : batchOfRow) {
      ++k;
      ids.push_back({CString(("r" + std::to_string(k)).c_str()), CString(batch)});
      values.push_back({static_cast<float>(k), static_cast<float>(k * k % 7), static_cast<float>(k % 3)});
    }
    auto parts = projecttest::Parts("Run", {{"A", {}}, {"B", {}}, {"C", {}}}, ids, values);
    parts->batchImportSettings = new BatchImportSettings();
    parts->batchImportSettings->SetBatchID(2);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_TRUE(project->IsBatchProject());
    observations = *dataSet->GetObsIDs();
    if (!withModel) return;
    ASSERT_NE(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X), 0);
  }

  ColumnIDs ObservationColumns() const { return ColumnIDs(ColumnIDs::ObsDSSource, observations, project.Get(), 0); }

  ProjectHold project;
  NCIntegralVector<unsigned long, 0> observations;
};

const std::vector<const char*> kThreeBatches = {"B1", "B1", "B1", "B2", "B2", "B2", "B2", "B3", "B3"};

TEST_F(BatchConversionTest, ConverterTranslatesNumbersAndNames) {
  ASSERT_NO_FATAL_FAILURE(Create(kThreeBatches, true));
  ProjectUtilities::BatchConverter converter(*project, 1, false);
  ASSERT_EQ(converter.SizeBatches(), 3);
  std::vector<int> numbers{42};
  converter.FromBatchToIndex({CString("B3"), CString("X"), CString("B1")}, numbers);
  EXPECT_EQ(numbers, (std::vector<int>{3, 1}));
  std::vector<CString> names{CString("old")};
  converter.FromIndexToBatch({2, 2}, names);
  EXPECT_EQ(names, (std::vector<CString>{CString("B2"), CString("B2")}));
  EXPECT_TRUE(converter.HasBatch(CString("B1")));
  EXPECT_FALSE(converter.HasBatch(CString("b1")));
}

TEST_F(BatchConversionTest, SelectionsWidenToWholeBatches) {
  ASSERT_NO_FATAL_FAILURE(Create(kThreeBatches, false));
  const ColumnIDs columns = ObservationColumns();
  struct Case {
    std::list<int> selection;
    bool whole;
    std::list<int> wholeSelection;
    const char* oneBatch;
    std::list<int> oneSelection;
  };
  const Case cases[] = {
      {{5, 6}, true, {4, 5, 6, 7}, "B2", {4, 5, 6, 7}},
      {{2, 9}, true, {1, 2, 3, 8, 9}, "", {2, 9}},
      {{8}, true, {8, 9}, "B3", {8, 9}},
      {{}, false, {}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selection));
    std::list<int> whole = c.selection;
    EXPECT_EQ(ProjectUtilities::SelectWholeBatch(*project, columns, whole), c.whole);
    EXPECT_EQ(whole, c.wholeSelection);
    std::list<int> one = c.selection;
    EXPECT_EQ(ProjectUtilities::SelectAllInOneBatch(*project, columns, one), CString(c.oneBatch));
    EXPECT_EQ(one, c.oneSelection);
  }
  // Columns that are not observations are left alone.
  const ColumnIDs strings(NCStringVector(std::vector<CString>{CString("B1")}), "Batches", project.Get(),
                          ColumnIDs::BatchStrSource, 0);
  std::list<int> selection{1};
  EXPECT_FALSE(ProjectUtilities::SelectWholeBatch(*project, strings, selection));
  EXPECT_EQ(selection, std::list<int>{1});
}

TEST_F(BatchConversionTest, BatchNamesOfColumnsIgnoreCaseKeepingTheFirstForm) {
  ASSERT_NO_FATAL_FAILURE(Create({"B1", "B1", "B2", "B2", "b2", "b2"}, false));
  const ColumnIDs columns = ObservationColumns();
  const std::list<int> picked{5, 1, 3};  // b2, B1, B2
  std::unique_ptr<ColumnIDs> names = ProjectUtilities::CreateBatchStrColumnIDs(&columns, &picked);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->GetNameSource(), ColumnIDs::BatchStrSource);
  ASSERT_EQ(names->Size(), 2);
  EXPECT_EQ(names->GetName(1, 1), CString("B1"));
  EXPECT_EQ(names->GetName(2, 1), CString("b2"));

  std::unique_ptr<ColumnIDs> all = ProjectUtilities::CreateBatchStrColumnIDs(&columns, nullptr);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->Size(), 2);
  std::unique_ptr<ColumnIDs> copy = ProjectUtilities::CreateBatchStrColumnIDs(all.get(), nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Size(), 2);
  EXPECT_EQ(ProjectUtilities::CreateBatchStrColumnIDs(nullptr, nullptr), nullptr);
}

TEST(BatchContributionLabel, GroupsOfPoints) {
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  const auto points = [](std::initializer_list<std::pair<const char*, float>> list) {
    std::vector<BatchPoint> result;
    for (const auto& p : list) result.emplace_back(CString(p.first), p.second);
    return result;
  };
  struct Case {
    std::vector<BatchPoint> first, second;
    const char* expected;
  };
  const Case cases[] = {
      {{}, points({{"B1", 10}}), "(B1:10)"},
      {points({{"", 5}, {"", 6}}), points({{"B1", 10}, {"B2", 12}}), "({B1:10; B2:12} - {Avg:5:6})"},
      {points({{"B1", 1}, {"B2", 2}, {"B3", 3}, {"B4", 4}, {"B5", 5}}),
       points({{"B1", 1}, {"B1", 2}, {"B1", 3}, {"B1", 4}}), "(B1:Group - Group 1)"},
      {points({{"B1", 1}, {"B2", 2}, {"B3", 3}, {"B4", 4}, {"B5", 5}}),
       points({{"B1", 1}, {"B2", 2}, {"B3", 3}, {"B4", 4}, {"B5", 5}}), "(Group 2 - Group 1)"},
      {points({{"", 1}, {"", 2}, {"", 3}, {"", 4}}), {}, "(Avg:Group)"},
      {points({{"B1", -99}, {"B1", 2.5f}, {"B2", 3}}), {}, "({B1:--:2.5; B2:3})"},
      {{}, {}, "()"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectUtilities::AddContributionBatchPoints(*project, 1, c.first, c.second), CString(c.expected));
}

}  // namespace
