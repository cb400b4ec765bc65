// Batch series as labelled tables: one column per batch for the aligned
// out-of-control sums, batch-condition variables over the observations,
// and the variables behind a batch-level project's phase. Values are the
// matrix accessor's (tested against references there); these tests hold
// the labels, the columns, the errors and the use counts.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "model/batch/NCBatchModel.h"
#include "platform/ncutil/NCError.h"
#include "project/accessors/GetProjectData.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"
#include "project/seriestables/RowIDs.h"
#include "project/tests/BatchLevelProjectTestSupport.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using BatchSeriesMatrix = NCDataMatrix<float>;

// Reads one-based rows into a zero-based vector, so a whole label list can be compared in one
// expectation and a missing or extra row shows up as well as a wrong name.
std::vector<std::string> BatchSeriesRowNames(const ProjectData& table) {
  std::vector<std::string> names;
  for (int i = 1; i <= table.GetRowIDs().Size(); ++i)
    names.emplace_back(static_cast<const char*>(table.GetRowName(i, 1)));
  return names;
}

// Takes the column IDs instead of a table, because the accessor also returns column lists on their
// own; for a table the caller passes GetColumnIDs().
std::vector<std::string> BatchSeriesColumnNames(const ColumnIDs& columns) {
  std::vector<std::string> names;
  for (int j = 1; j <= columns.Size(); ++j) names.emplace_back(static_cast<const char*>(columns.GetName(j, 1)));
  return names;
}

// The batch model of three batches (B1..B3 of 6, 7 and 5 observations).
class GetProjectDataBatchesTest : public projecttest::BatchModelFixture {
protected:
  // Prefix of the expected row labels: for model number 1 it is "M1", which gives "M1.T[1] ...".
  std::string M() const { return "M" + std::to_string(number); }
  // First Y term of the model, counted from 1. The result is a reference into the model's term
  // list, so it must not be kept beyond the model.
  const ColumnTerm& Maturity() const { return (*model->GetYTerms())[1]; }
};

// Covers the column lists without any values. Workset and prediction set must agree here, since
// both describe the same three batches.
TEST_F(GetProjectDataBatchesTest, OneColumnPerBatchNamedAfterItsFirstObservation) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  // The project's cached predictions keep a use of their model.
  series.GetPSOOCBatchSumsColumnIDs(number);
  // Counted after the first prediction call on purpose. That call leaves one lasting use behind,
  // and a count taken before it would make the comparison below fail.
  const int uses = Uses();
  const ColumnIDs workset = series.GetOOCBatchSumsColumnIDs(number);
  const ColumnIDs predictionSet = series.GetPSOOCBatchSumsColumnIDs(number);
  // Loops over pointers so that both lists go through the same checks without being copied.
  for (const ColumnIDs* columns : {&workset, &predictionSet}) {
    EXPECT_EQ(BatchSeriesColumnNames(*columns), (std::vector<std::string>{"B1", "B2", "B3"}));
    EXPECT_EQ(columns->GetNameSource(), ColumnIDs::BatchStrSource);
    EXPECT_EQ(std::string(columns->GetIDName(1, false)), "Batches");
    EXPECT_EQ(columns->GetModelNumber(), number);
  }
  EXPECT_EQ(Uses(), uses);

  // A batch name is taken as it stands, percent signs included.
  NCObservations& records = *project->GetObservations();
  // Positions 7 to 13 are the seven observations of the second batch; GetObsIDs turns a position
  // into the index of its record. Renaming the whole batch keeps it a single column. The new name
  // holds "%s" and "%2", which would come out changed if the name were ever used as a format
  // string.
  for (int o = 7; o <= 13; ++o) records[(*model->GetObsIDs())[o]]->SetUserID(CString("B%s%2"), 2, &records);
  EXPECT_EQ(BatchSeriesColumnNames(series.GetOOCBatchSumsColumnIDs(number)),
            (std::vector<std::string>{"B1", "B%s%2", "B3"}));
}

// Compares each labelled table with the matrix accessor's result for the same arguments, so a
// wrong component, limit or flag passed on by the table accessor shows up as a difference in
// values, and a wrong text as a difference in the label.
TEST_F(GetProjectDataBatchesTest, OutOfControlSumsAreLabelledWithTheirLimits) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  GetProjectDataMatrix matrices(project.Get(), nullptr, false);
  // Fills the prediction cache before the uses are counted; several cases below need predictions
  // and would otherwise raise the count.
  series.GetPSOOCBatchSumsColumnIDs(number);
  const int uses = Uses();
  const std::string m = M();
  const ColumnTerm& x1 = X1();
  const ColumnTerm& y = Maturity();
  // Each case owns its table and its expected matrix until the test ends, which is why a table can
  // still be read after the loop.
  struct Case {
    std::unique_ptr<ProjectData> table;
    std::string label;
    std::unique_ptr<BatchSeriesMatrix> expected;
  };
  // A lower limit of -99 means that there is none: 2.0 with -99 is labelled "outside 2 sigma",
  // while 0.5 with -0.5 shows both numbers. DModX takes one limit only. The YPred tables also take
  // the Y term, which appears in the label, whereas the matrix calls do without it. The order of
  // the cases matters, because one is picked by index after the loop.
  Case cases[] = {
      {series.GetTAlignedOOCBatchSums(number, 1, 2.0, -99), m + ".T[1] Aligned percent of area outside 2 sigma",
       matrices.GetTAlignedOOCBatchSumsMatrix(number, 1, 2.0, -99)},
      {series.GetTAlignedOOCBatchSums(number, 2, 0.5, -0.5),
       m + ".T[2] Aligned percent of area outside 0.5, -0.5 sigma",
       matrices.GetTAlignedOOCBatchSumsMatrix(number, 2, 0.5, -0.5)},
      {series.GetTPSAlignedOOCBatchSums(number, 1, 0.5, -0.5),
       m + ".TPS[1] Aligned percent of area outside 0.5, -0.5 sigma",
       matrices.GetTPSAlignedOOCBatchSumsMatrix(number, 1, 0.5, -0.5)},
      {series.GetDModXAlignedOOCBatchSums(number, 2, 0.2), m + ".DModX[2] Aligned percent of area outside 0.2 sigma",
       matrices.GetDModXAlignedOOCBatchSumsMatrix(number, 2, 0.2)},
      {series.GetDModXPSAlignedOOCBatchSums(number, 2, 1.25),
       m + ".DModXPS[2] Aligned percent of area outside 1.25 sigma",
       matrices.GetDModXPSAlignedOOCBatchSumsMatrix(number, 2, 1.25)},
      {series.GetXVarAlignedOOCBatchSums(number, true, true, x1, 0.5, -0.5),
       m + ".XVar(X1) Aligned percent of area outside 0.5, -0.5 sigma",
       matrices.GetXVarAlignedOOCBatchSumsMatrix(number, true, true, x1, 0.5, -0.5)},
      {series.GetXVarAlignedOOCBatchSums(number, true, false, x1, 3, -99),
       m + ".XVar(X1) Aligned percent of area outside 3 sigma",
       matrices.GetXVarAlignedOOCBatchSumsMatrix(number, true, false, x1, 3, -99)},
      {series.GetXVarPSAlignedOOCBatchSums(number, true, true, x1, 0.5, -0.5),
       m + ".XVarPS(X1) Aligned percent of area outside 0.5, -0.5 sigma",
       matrices.GetXVarPSAlignedOOCBatchSumsMatrix(number, true, true, x1, 0.5, -0.5)},
      {series.GetYPredAlignedOOCBatchSums(number, 2, true, true, y, 0.5, -0.5),
       m + ".YPred[2](Maturity) Aligned percent of area outside 0.5, -0.5 sigma",
       matrices.GetYPredAlignedOOCBatchSumsMatrix(number, 2, true, true, 0.5, -0.5)},
      {series.GetYPredPSAlignedOOCBatchSums(number, 1, false, false, y, 0.5, -99),
       m + ".YPredPS[1](Maturity) Aligned percent of area outside 0.5 sigma",
       matrices.GetYPredPSAlignedOOCBatchSumsMatrix(number, 1, false, false, 0.5, -99)},
      // The smaller component first, in the label and in the values.
      {series.GetT2RangeAlignedOOCBatchSums(number, 2, 1),
       m + ".T2Range[1-2] Aligned percent of area outside T2Crit 0.99",
       matrices.GetT2RangeAlignedOOCBatchSumsMatrix(number, 1, 2)},
      {series.GetT2RangePSAlignedOOCBatchSums(number, 2, 1),
       m + ".T2RangePS[1-2] Aligned percent of area outside T2Crit 0.99",
       matrices.GetT2RangePSAlignedOOCBatchSumsMatrix(number, 1, 2)},
  };
  // Guards against an empty success: if both accessors returned nothing but zeros, the matrices
  // would still be equal.
  bool anyOutside = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Fatal checks, because the lines below dereference both pointers.
    ASSERT_NE(c.table, nullptr);
    ASSERT_NE(c.expected, nullptr);
    EXPECT_EQ(BatchSeriesRowNames(*c.table), std::vector<std::string>{c.label});
    EXPECT_EQ(BatchSeriesColumnNames(c.table->GetColumnIDs()), (std::vector<std::string>{"B1", "B2", "B3"}));
    EXPECT_EQ(c.table->GetNameSource(), ColumnIDs::BatchStrSource);
    // Exact float comparison without a tolerance, as the table must carry the matrix accessor's
    // values unchanged.
    EXPECT_TRUE(c.table->GetMatrix() == *c.expected);
    // Row 1 is the table's single row and b the batch. A missing value of -99 does not count as
    // outside, since it is not above zero.
    for (int b = 1; b <= 3; ++b) anyOutside = anyOutside || c.table->GetData(1, b) > 0;
  }
  EXPECT_TRUE(anyOutside);
  // A term row follows the variable's current name.
  EXPECT_EQ(std::string(cases[5].table->GetOriginalRowName(1, 1)), "X1");
  EXPECT_EQ(Uses(), uses);
}

// Sets known condition values on the dataset, then reads them back through the dataset, the model
// and the prediction set. A batch has one value per condition, and the tables repeat it for each
// observation of the batch.
TEST_F(GetProjectDataBatchesTest, BatchConditionsPerObservation) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  projecttest::DataSetHold dataSet(project->GetDataSet(1));
  ASSERT_NE(dataSet.Get(), nullptr);
  // The dataset's X2 and X3 serve as its batch-condition variables.
  projecttest::SetThreeConditionBatches(*dataSet);

  // Observations 1-6 are batch B1, 7-13 B2, 14-18 B3.
  const auto expected = [](const std::vector<int>& positions) {
    // 18 is 6 + 7 + 5 observations. The -99 fill is overwritten completely by the loops, so no
    // missing value is expected.
    BatchSeriesMatrix m(static_cast<int>(positions.size()), 18, -99.0f);
    for (std::size_t r = 0; r < positions.size(); ++r)
      for (int o = 1; o <= 18; ++o) {
        // The limits are the last observations of B1 and B2: 6 gives batch 1, 7 and 13 give 2, and
        // 14 gives 3.
        const int b = o <= 6 ? 1 : o <= 13 ? 2 : 3;
        // Row r + 1 holds the variable named by positions[r]. For positions {2, 1} and observation
        // 8, which is in batch 2, the first row gets 20 and the second 2.
        m(static_cast<int>(r) + 1, o, static_cast<float>(positions[r] == 1 ? b : 10 * b));
      }
    return m;
  };
  GetProjectData series(project.Get(), nullptr);
  const int uses = Uses();
  // Positions count among the batch-condition variables, not among the dataset's columns: 2 means
  // X3. The order of the list is the order of the rows, which the reversed list checks.
  const std::list<int> second{2}, reversed{2, 1};
  const std::string m = M();
  struct Case {
    std::unique_ptr<ProjectData> table;
    std::vector<std::string> labels;
    BatchSeriesMatrix values;
    int modelNumber;
  };
  // A null list selects both condition variables in their own order. Tables from the dataset or
  // the prediction set carry model number 0; the one asked for by model carries that model's
  // number.
  Case cases[] = {
      {series.GetDatasetBatchConditionVar(1, nullptr),
       {"DS1.BatchCondVar(X2)", "DS1.BatchCondVar(X3)"},
       expected({1, 2}),
       0},
      {series.GetDatasetBatchConditionVar(1, &second), {"DS1.BatchCondVar(X3)"}, expected({2}), 0},
      {series.GetModelBatchConditionVar(number, &reversed),
       {m + ".BatchCondVar(X3)", m + ".BatchCondVar(X2)"},
       expected({2, 1}),
       number},
      // The prediction set made from the primary dataset carries its batches.
      {series.GetPredSetBatchConditionVar(&second), {"PS.BatchCondVar(X3)"}, expected({2}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.front());
    EXPECT_EQ(BatchSeriesRowNames(*c.table), c.labels);
    EXPECT_EQ(c.table->GetRowIDs().GetType(), RowIDs::VariableRows);
    EXPECT_TRUE(c.table->GetMatrix() == c.values);
    EXPECT_EQ(c.table->GetNameSource(), ColumnIDs::ObsDSSource);
    EXPECT_EQ(c.table->GetModelNumber(), c.modelNumber);
    // Fatal, so that the loop below does not ask for columns that are not there.
    ASSERT_EQ(c.table->GetColumnIDs().Size(), 18);
    // The model's observations can serve as reference for all four tables because the model, the
    // dataset and the prediction set hold the same 18 observations in the same order.
    for (int o = 1; o <= 18; ++o) EXPECT_EQ(c.table->GetColumnID(o), (*model->GetObsIDs())[o]) << o;
  }

  // One past the end and one before the start of the valid positions 1 to 2.
  const std::list<int> outside{3}, zero{0};
  EXPECT_EQ(Message([&] { series.GetDatasetBatchConditionVar(1, &outside); }),
            "Batch-condition variable 3 does not exist: there are 2 batch-condition variables.");
  EXPECT_EQ(Message([&] { series.GetModelBatchConditionVar(number, &zero); }),
            "Batch-condition variable 0 does not exist: there are 2 batch-condition variables.");
  EXPECT_EQ(Message([&] { series.GetPredSetBatchConditionVar(&outside); }),
            "Batch-condition variable 3 does not exist: there are 2 batch-condition variables.");
  EXPECT_EQ(Message([&] { series.GetDatasetBatchConditionVar(9, nullptr); }), "Dataset 9 could not be loaded.");
  EXPECT_EQ(Message([&] { series.GetModelBatchConditionVar(99, nullptr); }), "Model 99 does not exist.");
  // Covers the successful tables as well as the failed calls above.
  EXPECT_EQ(Uses(), uses);
}

// Takes calls that fail at different stages: with no such model at all, in the prediction step,
// and after the model was found but the variable was not.
TEST_F(GetProjectDataBatchesTest, ErrorsLeaveTheUseCountsAsTheyWere) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kPhaseABatches));
  GetProjectData series(project.Get(), nullptr);
  series.GetPSOOCBatchSumsColumnIDs(number);
  const int uses = Uses();
  const std::string missing = "Model 99 does not exist.";
  // The calls are wrapped in functions so that each error arises inside Message in the loop below
  // and not while this list is being built. They capture by reference, which is fine as the list
  // does not outlive the test.
  const std::vector<std::pair<std::function<void()>, std::string>> cases = {
      {[&] { series.GetOOCBatchSumsColumnIDs(99); }, missing},
      {[&] { series.GetTAlignedOOCBatchSums(99, 1, 3, -3); }, missing},
      {[&] { series.GetT2RangeAlignedOOCBatchSums(99, 1, 2); }, missing},
      // The prediction set's batches come first.
      {[&] { series.GetXVarPSAlignedOOCBatchSums(99, true, true, X1(), 3, -3); },
       "The predictionset was not/could not be calculated for model 99."},
      // The prediction set holds no values of a term the model lacks.
      {[&] { series.GetXVarPSAlignedOOCBatchSums(number, true, true, Maturity(), 3, -3); },
       "The selected variable was not found in the model"},
  };
  for (const auto& [call, text] : cases) EXPECT_EQ(Message(call), text);
  // One check after the loop is enough: a use kept by any of the failed calls would still be
  // counted here.
  EXPECT_EQ(Uses(), uses);
}

// The batch level above the fixture's batch project: its phase "Phase A"
// comes from the batch model.
class GetProjectDataBatchLevelTest : public projecttest::BatchLevelFixture {};

// Two projects take part: the accessor works on the upper one, while number, project and Uses()
// refer to the observation level below it.
TEST_F(GetProjectDataBatchLevelTest, ThePhasesVariablesComeFromItsObservationLevelModel) {
  ASSERT_NO_FATAL_FAILURE(BuildBothLevels());
  GetProjectData series(upper.Get(), nullptr);
  // Found among the open projects by its identity; else by its file,
  // which does not exist.
  EXPECT_EQ(Message([&] { series.GetBatchVariableImportanceColumnIDs(2); }).rfind("The project Observations", 0), 0u);
  // Has to follow the failing call above, which needs the lower project to be absent from the open
  // projects. From here on the lookup succeeds without a file.
  project->AddProject();
  const int uses = Uses();
  // Phase 2 of the batch level is "Phase A".
  const ColumnIDs columns = series.GetBatchVariableImportanceColumnIDs(2);
  EXPECT_EQ(BatchSeriesColumnNames(columns), (std::vector<std::string>{"X1", "X2", "X3"}));
  EXPECT_EQ(columns.GetNameSource(), ColumnIDs::ColumnTermSource);
  // The columns refer to the lower project and its model, not to the project that the accessor was
  // made for, so their names are resolved there.
  EXPECT_EQ(columns.GetModelNumber(), number);
  EXPECT_EQ(columns.GetProject(), project.Get());

  // "Phase B" has no source model; 0 and 3 are outside the two names.
  for (int phase : {1, 0, 3, -1})
    EXPECT_EQ(Message([&] { series.GetBatchVariableImportanceColumnIDs(phase); }), "Unable to find the requested phase")
        << phase;
  // Neither the successful lookup nor the four refused phases may keep the source model in use.
  EXPECT_EQ(Uses(), uses);

  // The batch level is no batch project: no batch columns there, and the
  // prediction set of its PCA model holds no PLS predictions.
  EXPECT_EQ(Message([&] { series.GetOOCBatchSumsColumnIDs(pca); }), "Not a batch model");
  EXPECT_EQ(Message([&] { series.GetTAlignedOOCBatchSums(pca, 1, 3, -3); }), "Not a batch model");
  // The PLS model gets past the prediction step and is refused for having no batches; the PCA
  // model below already fails at the predictions, hence the different text.
  EXPECT_EQ(Message([&] { series.GetPSOOCBatchSumsColumnIDs(pls); }), "Not a batch model");
  const std::string p = std::to_string(pca);
  EXPECT_EQ(Message([&] { series.GetPSOOCBatchSumsColumnIDs(pca); }),
            "Could not get predicted values for model " + p + ". Model " + p + " is not a PLS model.");
}

}  // namespace
