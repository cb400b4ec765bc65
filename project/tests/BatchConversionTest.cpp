// Batch names and observation positions of a batch project: the converter
// of a model's batches, selections widened to whole batches, the batch
// names of columns, the label of a batch contribution plot and the points of
// a batch model's maturity grid that observations fall on.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/MemoryStreamSource.h"
#include "model/batch/NCBatchModel.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/utilities/BatchConversion.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;
using ProjectUtilities::BatchPoint;

// Dataset 1 of a batch project whose observation identifier 2 names the
// batch of each row, in the given order; model 1 a default PCA workset.
class BatchConversionTest : public projecttest::ProjectInFileTest {
protected:
  BatchConversionTest() : ProjectInFileTest("oz-batch-conversion", "Batches.otp") {}

  // Builds one row per entry of batchOfRow. Row k gets the identifiers "r" plus k and the batch
  // name. The assertions in here end only this method, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop the test as well.
  void Create(const std::vector<const char*>& batchOfRow, bool withModel) {
    std::vector<std::vector<CString>> ids;
    std::vector<std::vector<float>> values;
    int k = 0;
    for (const char* batch : batchOfRow) {
      ++k;
      ids.push_back({CString(("r" + std::to_string(k)).c_str()), CString(batch)});
      // The values depend on the row number alone, so each run sees the same data: row 4 holds 4,
      // 16 % 7 = 2 and 4 % 3 = 1.
      values.push_back({static_cast<float>(k), static_cast<float>(k * k % 7), static_cast<float>(k % 3)});
    }
    auto parts = projecttest::Parts("Run", {{"A", {}}, {"B", {}}, {"C", {}}}, ids, values);
    parts->batchImportSettings = new BatchImportSettings();
    // Identifiers are counted from 1, so 2 is the batch name pushed second for each row. The
    // settings have to be in the parts before CreateDataset reads them; the check for a batch
    // project below depends on that.
    parts->batchImportSettings->SetBatchID(2);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    ASSERT_TRUE(project->IsBatchProject());
    // Copied into the fixture because dataSet is local to this method, while the tests use the
    // identifiers after it returns.
    observations = *dataSet->GetObsIDs();
    if (!withModel) return;
    // Zero counts as failure here; the saved model is the one the tests address as number 1.
    ASSERT_NE(projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X), 0);
  }

  // Column position n is row n of the data set, so selections in the tests are row numbers counted
  // from 1. Create has to run first, as observations is empty until then.
  ColumnIDs ObservationColumns() const { return ColumnIDs(ColumnIDs::ObsDSSource, observations, project.Get(), 0); }

  NCIntegralVector<unsigned long, 0> observations;
};

// Rows 1 to 3 are B1, rows 4 to 7 are B2 and rows 8 and 9 are B3; the expected selections and
// batch numbers below follow from this layout.
const std::vector<const char*> kThreeBatches = {"B1", "B1", "B1", "B2", "B2", "B2", "B2", "B3", "B3"};

TEST_F(BatchConversionTest, ConverterTranslatesNumbersAndNames) {
  ASSERT_NO_FATAL_FAILURE(Create(kThreeBatches, true));
  ProjectUtilities::BatchConverter converter(*project, 1, false);
  ASSERT_EQ(converter.SizeBatches(), 3);
  // The old entry shows that the output list is replaced, not appended to.
  std::vector<int> numbers{42};
  // The numbers follow the order of the names asked for, and the unknown X is dropped without a
  // placeholder: B3, X, B1 gives 3, 1. The result can therefore be shorter than the input.
  converter.FromBatchToIndex({CString("B3"), CString("X"), CString("B1")}, numbers);
  EXPECT_EQ(numbers, (std::vector<int>{3, 1}));
  std::vector<CString> names{CString("old")};
  // A repeated number gives a repeated name; nothing is merged.
  converter.FromIndexToBatch({2, 2}, names);
  EXPECT_EQ(names, (std::vector<CString>{CString("B2"), CString("B2")}));
  EXPECT_TRUE(converter.HasBatch(CString("B1")));
  // The lookup distinguishes case, unlike CreateBatchStrColumnIDs, which treats B2 and b2 as one
  // batch.
  EXPECT_FALSE(converter.HasBatch(CString("b1")));
}

TEST_F(BatchConversionTest, SelectionsWidenToWholeBatches) {
  ASSERT_NO_FATAL_FAILURE(Create(kThreeBatches, false));
  const ColumnIDs columns = ObservationColumns();
  // The expectations of both selection functions for one input: whole and wholeSelection belong to
  // SelectWholeBatch, oneBatch and oneSelection to SelectAllInOneBatch.
  struct Case {
    std::list<int> selection;
    bool whole;
    std::list<int> wholeSelection;
    const char* oneBatch;
    std::list<int> oneSelection;
  };
  // Rows 5 and 6 lie in B2, so both functions widen them to 4 to 7. Rows 2 and 9 touch B1 and B3:
  // SelectWholeBatch takes in both batches, while SelectAllInOneBatch leaves the selection as it
  // was because it spans two. An empty selection stays empty and returns false.
  const Case cases[] = {
      {{5, 6}, true, {4, 5, 6, 7}, "B2", {4, 5, 6, 7}},
      {{2, 9}, true, {1, 2, 3, 8, 9}, "", {2, 9}},
      {{8}, true, {8, 9}, "B3", {8, 9}},
      {{}, false, {}, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.selection));
    // Both functions change the list in place, so each one starts from its own copy of the case's
    // selection.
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
  // Position 1 exists in these columns, so the refusal comes from their name source and not from a
  // position out of range.
  std::list<int> selection{1};
  EXPECT_FALSE(ProjectUtilities::SelectWholeBatch(*project, strings, selection));
  EXPECT_EQ(selection, std::list<int>{1});
}

TEST_F(BatchConversionTest, BatchNamesOfColumnsIgnoreCaseKeepingTheFirstForm) {
  ASSERT_NO_FATAL_FAILURE(Create({"B1", "B1", "B2", "B2", "b2", "b2"}, false));
  const ColumnIDs columns = ObservationColumns();
  // The pick order decides which spelling survives: b2 at position 5 is met before B2 at position
  // 3. It does not decide the order of the result, where B1 comes first although it was picked
  // second.
  const std::list<int> picked{5, 1, 3};  // b2, B1, B2
  std::unique_ptr<ColumnIDs> names = ProjectUtilities::CreateBatchStrColumnIDs(&columns, &picked);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->GetNameSource(), ColumnIDs::BatchStrSource);
  ASSERT_EQ(names->Size(), 2);
  EXPECT_EQ(names->GetName(1, 1), CString("B1"));
  EXPECT_EQ(names->GetName(2, 1), CString("b2"));

  // Without a selection all columns are used: six rows with three spellings still give two names.
  std::unique_ptr<ColumnIDs> all = ProjectUtilities::CreateBatchStrColumnIDs(&columns, nullptr);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->Size(), 2);
  // Columns that already hold batch names are accepted as input too and keep their two entries.
  std::unique_ptr<ColumnIDs> copy = ProjectUtilities::CreateBatchStrColumnIDs(all.get(), nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Size(), 2);
  EXPECT_EQ(ProjectUtilities::CreateBatchStrColumnIDs(nullptr, nullptr), nullptr);
}

TEST(BatchContributionLabel, GroupsOfPoints) {
  // Declared before the project, so it is destroyed after it.
  MemoryStreamSource source;
  ProjectHold project = CreatedProject(source);
  ASSERT_NE(project.Get(), nullptr);
  const auto points = [](std::initializer_list<std::pair<const char*, float>> list) {
    std::vector<BatchPoint> result;
    for (const auto& p : list) result.emplace_back(CString(p.first), p.second);
    return result;
  };
  // The second group is written before the first in the label, as a difference "second - first".
  // With only one group filled, the label has no minus sign.
  struct Case {
    std::vector<BatchPoint> first, second;
    const char* expected;
  };
  // Points of one batch share an entry, their maturities joined by colons, and -99 is written as
  // "--". Three points are still spelled out, while four or more collapse into a group: four
  // points all in B1 give "B1:Group", five points over several batches give "Group 1" or "Group
  // 2", numbered by the argument they came in.
  const Case cases[] = {
      {{}, points({{"B1", 10}}), "(B1:10)"},
      {points({{"", 5}, {"", 6}}), points({{"B1", 10}, {"B2", 12}}), "({B1:10; B2:12} - {Avg:5:6})"},
      {points({{"B1", 1}, {"B2", 2}, {"B3", 3}, {"B4", 4}, {"B5", 5}}),
       points({{"B1", 1}, {"B1", 2}, {"B1", 3}, {"B1", 4}}), "(B1:Group - Group 1)"},
      {points({{"B1", 1}, {"B2", 2}, {"B3", 3}, {"B4", 4}, {"B5", 5}}),
       points({{"B1", 1}, {"B2", 2}, {"B3", 3}, {"B4", 4}, {"B5", 5}}), "(Group 2 - Group 1)"},
      {points({{"", 1}, {"", 2}, {"", 3}, {"", 4}}), {}, "(Avg:Group)"},
      {points({{"B1", -99}, {"B1", 2.5f}, {"B2", 3}}), {}, "({B1:--:2.5; B2:3})"},
      {points({{"B1", 1}, {"", 2}}), {}, "({B1:1; Avg:2})"},
      {{}, {}, "()"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectUtilities::AddContributionBatchPoints(*project, 1, c.first, c.second), CString(c.expected));
}

// Observation identifiers 1 .. n with the maturity values in order.
NCIntegralVector<unsigned long, 0> MaturityIDs(std::size_t n) {
  NCIntegralVector<unsigned long, 0> ids;
  for (std::size_t i = 1; i <= n; ++i) ids.push_back(static_cast<unsigned long>(i));
  return ids;
}

TEST(AlignedMaturityTest, ValuesFallOnTheNearestGridPointOnce) {
  const float kMissing = -99.0f;
  // The next float above 2: the factor is 1 plus the float epsilon, and doubling it is exact.
  const float nearTwo = 2.0f * (1.0f + 1.1920928955078125e-7f);
  // Entry i of values belongs to identifier i, because the call below passes MaturityIDs of the
  // same length.
  struct Case {
    const char* what;
    std::vector<float> grid;
    std::vector<float> values;      // of identifiers 1, 2, ...
    std::vector<unsigned long> ids;  // asked for
    std::vector<float> points;
  };
  // A value takes the closer grid point: 1.6 is 0.4 from 2 and 0.6 from 1, so it gives 2. A tie
  // goes to the point met first in grid order, so 2.5 gives 3 on the descending grid. A value past
  // the last point counts only if nothing else was found: 7 alone gives 4, but beside 1.1 it adds
  // nothing. The result follows the grid and not the identifiers: 3.2, 1.1, 2.9 and 0.9 give 1 and
  // 3.
  const Case cases[] = {
      {"halfway takes the lower point", {1, 2, 3, 4}, {1.5f}, {1}, {1}},
      {"nearer the upper point", {1, 2, 3, 4}, {1.6f}, {1}, {2}},
      {"on a point", {1, 2, 3, 4}, {3}, {1}, {3}},
      {"within float precision of a point", {1, 2, 3, 4}, {nearTwo}, {1}, {2}},
      {"before the first point", {1, 2, 3, 4}, {0.2f}, {1}, {1}},
      {"beyond the grid into an empty result", {1, 2, 3, 4}, {7}, {1}, {4}},
      {"beyond the grid beside other points", {1, 2, 3, 4}, {1.1f, 7}, {1, 2}, {1}},
      {"ascending and each point once", {1, 2, 3, 4}, {3.2f, 1.1f, 2.9f, 0.9f}, {1, 2, 3, 4}, {1, 3}},
      {"identifiers searched in any order", {1, 2, 3, 4}, {3.8f, 2.1f}, {2, 1}, {2, 4}},
      {"missing values and unknown identifiers add nothing", {1, 2, 3, 4}, {kMissing, 2.2f}, {1, 9, 2}, {2}},
      {"only missing values", {1, 2, 3, 4}, {kMissing}, {1}, {}},
      {"descending halfway takes the point met first", {4, 3, 2, 1}, {2.5f}, {1}, {3}},
      {"descending nearer the later point", {4, 3, 2, 1}, {2.4f}, {1}, {2}},
      {"descending above the first point", {4, 3, 2, 1}, {5}, {1}, {4}},
      {"descending beyond the grid", {4, 3, 2, 1}, {0.5f}, {1}, {1}},
      {"grid points closer than float precision count as one", {1, 1.0000001f, 2}, {1.0000001f}, {1}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NCDataVector<float> grid, values;
    for (float g : c.grid) grid.push_back(g);
    for (float v : c.values) values.push_back(v);
    NCIntegralVector<unsigned long, 0> asked;
    for (unsigned long id : c.ids) asked.push_back(id);
    // The direction is a separate argument, so it is derived from the two ends; this needs a
    // non-empty grid, which each case has.
    const bool ascending = c.grid.front() < c.grid.back();
    EXPECT_EQ(ProjectUtilities::AlignedMaturityPoints(grid, ascending, values, MaturityIDs(c.values.size()), asked),
              c.points);
  }
  // More identifiers than values, and no grid at all.
  NCDataVector<float> grid, values;
  grid.push_back(1.0f);
  values.push_back(1.0f);
  // Identifiers 2 and 3 have no value behind them and must be skipped; only identifier 1
  // contributes its point.
  NCIntegralVector<unsigned long, 0> asked = MaturityIDs(3);
  EXPECT_EQ(ProjectUtilities::AlignedMaturityPoints(grid, true, values, MaturityIDs(3), asked),
            std::vector<float>{1.0f});
  // An empty grid gives an empty result even though identifier 1 has a value.
  EXPECT_TRUE(ProjectUtilities::AlignedMaturityPoints(NCDataVector<float>(), true, values, MaturityIDs(1), asked).empty());
}

TEST_F(BatchConversionTest, AlignedMaturityOfAModelThatIsNotABatchModelIsEmpty) {
  ASSERT_NO_FATAL_FAILURE(Create(kThreeBatches, true));
  // Model 1 exists but is a PCA model without a batch aligner to ask; number 7 below was never
  // created. Both give an empty result instead of an error.
  EXPECT_TRUE(ProjectUtilities::GetAlignedMaturity(*project, 1, observations, nullptr).empty());
  EXPECT_TRUE(ProjectUtilities::GetAlignedMaturity(*project, 7, observations, nullptr).empty());
}

TEST_F(BatchConversionTest, AlignedMaturityOfABatchModelsObservations) {
  // Three batches of 4, 5 and 4 rows; the maturity rises within each batch
  // and is used as it stands, so the grid runs 0, 1, 2, 3.
  const std::vector<std::vector<float>> maturity = {{0, 1, 2, 3}, {0, 0.8f, 1.6f, 2.4f, 3.2f}, {0.2f, 1.2f, 2.2f, 3.0f}};
  std::vector<std::vector<CString>> ids;
  std::vector<std::vector<float>> values;
  int k = 0;
  for (std::size_t b = 0; b < maturity.size(); ++b)
    for (float m : maturity[b]) {
      // Rows are numbered across the batches: B1 has rows 1 to 4, B2 rows 5 to 9 and B3 rows 10 to
      // 13. The positions in the cases below use this numbering.
      ++k;
      ids.push_back({CString(("r" + std::to_string(k)).c_str()), CString(("B" + std::to_string(b + 1)).c_str())});
      values.push_back({static_cast<float>(k), static_cast<float>(k * k % 7), static_cast<float>(k % 3), m});
    }
  auto parts = projecttest::Parts("Run", {{"A", {}}, {"B", {}}, {"C", {}}, {"Maturity", {}}}, ids, values);
  (*parts->variables)[3]->SetVariableBlock(VariableInfo::YIncluded);
  parts->batchImportSettings = new BatchImportSettings();
  parts->batchImportSettings->SetBatchID(2);
  DataSetHold dataSet(project->CreateDataset(parts.get(), false));
  ASSERT_NE(dataSet.Get(), nullptr);
  observations = *dataSet->GetObsIDs();
  const BatchInfoVector batches;  // rebuilt from the batch identifiers
  dataSet->SetBatchInfoVector(&batches);

  const BatchYVarTreatment asItStands(0);
  // The callback adjusts the workset specification before it is saved. Maturity is the fourth
  // variable: index 4 in the identifiers, which count from 1, but index 3 in the parts' variable
  // list above.
  const int number = projecttest::SavePreparedWorkset(
      *project, dataSet.Get(), ModelTypeE::PLSModel,
      [&](WorksetSpec& spec) { spec.SetBatchYVarTreatment((*dataSet->GetVarIDs())[4], &asItStands); }, true);
  ASSERT_GT(number, 0);
  {
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    // The cast confirms that the workset produced a batch model; for other models
    // GetAlignedMaturity returns nothing and the cases below would test little.
    auto* batch = dynamic_cast<NCBatchModel*>(model);
    ASSERT_NE(batch, nullptr);
    batch->AutoFit(nullptr);
    const NCDataVector<float>* grid = batch->GetBatchAligner()->GetTimeMaturityVector();
    ASSERT_NE(grid, nullptr);
    // Four points although B2 has five rows, which leaves its last maturity, 3.2, beyond the grid.
    ASSERT_EQ(grid->Size(), 4);
    // Gives back the use taken by GetModel. The enclosing block keeps the model, batch and grid
    // pointers from being used after this.
    model->DecrementUseCount();
  }

  // Turns row positions, counted from 1, into observation identifiers in the given order; position
  // 0 yields a number that belongs to no row.
  auto rows = [&](std::vector<int> positions) {
    NCIntegralVector<unsigned long, 0> picked;
    for (int p : positions) picked.push_back(p > 0 ? observations[p] : 0xC271D501ul);
    return picked;
  };
  struct Case {
    const char* what;
    std::vector<int> positions;  // 0: an unknown identifier
    std::vector<float> points;
  };
  // B2 holds 0, 0.8, 1.6, 2.4 and 3.2: the first four fall on 0, 1, 2 and 2, and 3.2 is dropped
  // beside them. Row 9 alone holds just 3.2 and falls back to the last point, 3. B3 asked in
  // reverse still gives ascending points.
  const Case cases[] = {
      {"the whole batch B2; 3.2 lies beyond the grid", {5, 6, 7, 8, 9}, {0, 1, 2}},
      {"only a value beyond the grid", {9}, {3}},
      {"B3 in reverse order", {13, 12, 11, 10}, {0, 1, 2, 3}},
      {"an unknown identifier", {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProjectUtilities::GetAlignedMaturity(*project, number, rows(c.positions), nullptr), c.points);
  }
}

}  // namespace
