// Batch trajectories from the matrix accessor: per-observation series of a
// fitted batch model brought onto the maturity grid batch by batch, the
// batch lists with their average and standard-deviation rows, the row
// names, the batch-wise Hotelling's T2 from aligned scores and the limit
// rows of batch control charts. Reference values from
// reference/seriesmatrix_batches.py.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/batch/NCBatchModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/ncutil/NCError.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "utilities/OvPointer.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetSpec.h"

namespace {

using projecttest::CreatedProject;
using projecttest::DataSetHold;
using projecttest::ProjectHold;
using Matrix = NCDataMatrix<float>;
using List = std::list<int>;

using projecttest::BatchAccessor;
using projecttest::ExpectMatrixNear;
using projecttest::RowsOf;

// The matrices that reference/seriesmatrix_batches.py wrote.
std::map<std::string, Matrix> ReadBatchReference() {
  // Each matrix is looked up by name with at(), which throws on an absent key, so the tests first
  // assert that a key they need is there.
  return projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_batches.txt"));
}

// Checks the size before the cells: a fatal assertion returns from this helper, so a matrix that
// is too small is never indexed. The caller itself carries on. -99 is the marker for a missing
// value.
void ExpectMissingRows(const Matrix& m, int rows, int columns) {
  ASSERT_EQ(m.SizeRows(), rows);
  ASSERT_EQ(m.SizeColumns(), columns);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) EXPECT_EQ(m[i][j], -99.0f) << i << "," << j;
}

// Turns the 1-based string vector into a 0-based std::vector, so NamesOf(names)[0] is the name of
// matrix row 1.
std::vector<std::string> NamesOf(const NCStringVector& names) {
  std::vector<std::string> out;
  for (int i = 1; i <= names.Size(); ++i) out.emplace_back(names[i].GetString());
  return out;
}

// The observations, grid and scores of a batch model with a maturity of
// the test's choosing.
class FallingMaturitySource : public ModelPredictionBase {
public:
  // Stores the series as a one-column matrix, the shape GetYVariables has to return. In the body
  // the parameter hides the member of the same name, hence this->maturity. The batch model is kept
  // by reference and must outlive this object.
  FallingMaturitySource(const NCBatchModel& batchModel, const NCDataVector<float>& maturity)
      : model(batchModel), maturity(maturity.Size(), 1, -99.0f) {
    this->maturity.SetColumn(1, maturity);
  }
  // This and the other getters forward to the real model, so only the maturity differs from it.
  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return model.GetObsIDs(); }
  const ModelProject* GetProject() const override { return model.GetProject(); }
  int SizeObservations() const override { return model.SizeObservations(); }
  int GetComponents() const override { return model.GetComponents(); }
  int SizeXTerms() const override { return model.SizeXTerms(); }
  const ColumnTerms* GetXTerms() const override { return model.GetXTerms(); }
  int GetModelNumber() const override { return model.GetModelNumber(); }
  NCDataMatrix<float> GetT() const override { return model.GetT(); }
  // Both flags are ignored: the caller gets the chosen maturity whichever form of the Y data it
  // asks for.
  NCDataMatrix<float> GetYVariables(bool, bool) const override { return maturity; }
  // The aligner stays the model's own, so altered maturities are still brought onto the unaltered
  // grid.
  const BatchAligner* GetBatchAligner() const override { return model.GetBatchAligner(); }

private:
  const ProjectionModel& model;
  NCDataMatrix<float> maturity;
};

// The fixture supplies project, model and number, which the tests use only after Build. Build is
// wrapped in ASSERT_NO_FATAL_FAILURE because a fatal assertion inside a called function ends that
// function, not the test.
class GetProjectDataMatrixBatchTest : public projecttest::BatchModelFixture {};

TEST_F(GetProjectDataMatrixBatchTest, VariableRowsAreTheBatchesInterpolatedOnTheGrid) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  const std::map<std::string, Matrix> ref = ReadBatchReference();
  ASSERT_EQ(ref.count("X1_ALIGNED"), 1u) << "data/seriesmatrix_batches.txt";
  BatchAccessor accessor(project.Get(), nullptr, false);
  ExpectMatrixNear(accessor.GetAlignedTimeMat(number), ref.at("GRID"), 1e-6);

  // The %s is literal text: nothing here formats it, and the accessor is expected to hand it back
  // unfilled. The two spaces before "(Aligned)" belong to the label when both data flags are true;
  // otherwise "(trans)" or "(as WS)" stands between them.
  const std::string label = "M" + std::to_string(number) + ".XVar(%s)  (Aligned)";
  Matrix aligned;
  // Starts with one old entry, so a call that appended names instead of replacing them would
  // return four rather than three.
  NCStringVector names(std::vector<CString>{CString("stale")});
  // A null batch list means every batch, in batch order.
  ASSERT_TRUE(accessor.GetAlignedXVarMatrix(model, true, true, X1(), aligned, &names, nullptr));
  ExpectMatrixNear(aligned, ref.at("X1_ALIGNED"), 1e-5);
  EXPECT_EQ(NamesOf(names), (std::vector<std::string>{label + ": B1", label + ": B2", label + ": B3"}));

  // Batch numbers alone: those batches in list order; -1 and 0 average and
  // spread over every batch, not over the listed ones.
  const Matrix& x1 = ref.at("X1_ALIGNED");
  // Row 1 holds the averages and row 2 the standard deviations, one column per grid point.
  const Matrix& statistics = ref.at("X1_AVG_SD");
  struct Case {
    List batches;
    Matrix expected;
    std::vector<std::string> names;
  };
  // Rows follow the list literally: {3, 1} puts batch 3 first, and {2, 2} gives batch 2 twice
  // instead of merging the duplicates.
  const std::vector<Case> cases = {
      {{3, 1}, RowsOf(x1, {3, 1}), {label + ": B3", label + ": B1"}},
      {{2, -1, 0},
       [&] {
         // Built in list order: batch 2 is row 1, the average goes in as row 2 and the standard
         // deviation as row 3.
         Matrix m = RowsOf(x1, {2});
         m.InsertRow(2, statistics[1]);
         m.InsertRow(3, statistics[2]);
         return m;
       }(),
       {label + ": B2", label + " (Avg)", label + " (Std. Dev.)"}},
      {{2, 2}, RowsOf(x1, {2, 2}), {label + ": B2", label + ": B2"}},
  };
  // The same matrix and names serve all cases, so each call must replace the earlier result: the
  // last case expects two rows after the three of the case before it.
  for (const Case& c : cases) {
    ASSERT_TRUE(accessor.GetAlignedXVarMatrix(model, true, true, X1(), aligned, &names, &c.batches));
    ExpectMatrixNear(aligned, c.expected, 1e-5);
    EXPECT_EQ(NamesOf(names), c.names);
  }
  // An empty list is not the same as a null one: the call succeeds with no rows and no names,
  // where null would give all three batches.
  const List none;
  ASSERT_TRUE(accessor.GetAlignedXVarMatrix(model, true, true, X1(), aligned, &names, &none));
  EXPECT_EQ(aligned.SizeRows(), 0);
  EXPECT_EQ(names.Size(), 0);

  // The data space shows in the label; a term the model lacks is refused.
  ASSERT_TRUE(accessor.GetAlignedXVarMatrix(model, true, false, X1(), aligned, &names, nullptr));
  EXPECT_EQ(NamesOf(names)[0], "M" + std::to_string(number) + ".XVar(%s) (trans) (Aligned): B1");
  ASSERT_TRUE(accessor.GetAlignedXVarMatrix(model, false, false, X1(), aligned, &names, nullptr));
  EXPECT_EQ(NamesOf(names)[0], "M" + std::to_string(number) + ".XVar(%s) (as WS) (Aligned): B1");
  const ColumnTerm& maturity = (*model->GetYTerms())[1];
  // The 5 shows that a refused term leaves the output matrix as it was, so callers have to look at
  // the returned bool.
  Matrix untouched(1, 1, 5.0f);
  EXPECT_FALSE(accessor.GetAlignedXVarMatrix(model, true, true, maturity, untouched, &names, nullptr));
  EXPECT_EQ(untouched[1][1], 5.0f);
  // The term refused on the X side is found on the Y side. Names are optional here, so null is
  // passed.
  ASSERT_TRUE(accessor.GetAlignedYVarMatrix(model, true, true, maturity, aligned, nullptr, nullptr));
  // The maturity aligned on its own grid is the grid where the batch covers
  // it; batch 3 (0.2 to 4.4) holds its ends beyond.
  for (int b = 1; b <= 2; ++b) ExpectMatrixNear(RowsOf(aligned, {b}), ref.at("GRID"), 1e-5);
  // The first grid point is not above this batch's start, so the start value 0.2 is held. The
  // second lies inside the batch and gives its own maturity, 1.0. The last gets the end value,
  // 4.4.
  EXPECT_FLOAT_EQ(aligned[3][1], 0.2f);
  EXPECT_FLOAT_EQ(aligned[3][2], 1.0f);
  EXPECT_FLOAT_EQ(aligned[3][aligned.SizeColumns()], 4.4f);
}

TEST_F(GetProjectDataMatrixBatchTest, AverageAndSpreadRowsAndChartLimits) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  const std::map<std::string, Matrix> ref = ReadBatchReference();
  ASSERT_EQ(ref.count("X1_AVG_SD"), 1u);
  BatchAccessor accessor(project.Get(), nullptr, false);
  const Matrix& x1 = ref.at("X1_ALIGNED");
  const Matrix& statistics = ref.at("X1_AVG_SD");
  // The two flags ask for the average and the spread, in that row order. With the average off, the
  // spread moves up to row 1, which is why the next check compares against row 2 of the reference
  // alone.
  ExpectMatrixNear(accessor.CreateAlignedComponentAverageProjectDataMat(x1, true, true), statistics, 1e-5);
  ExpectMatrixNear(accessor.CreateAlignedComponentAverageProjectDataMat(x1, false, true), RowsOf(statistics, {2}),
                   1e-5);
  EXPECT_EQ(accessor.CreateAlignedComponentAverageProjectDataMat(x1, false, false).SizeRows(), 0);
  // From the per-observation values of the model's variable.
  const NCDataVector<float> column = model->GetXVariables(true, true, TriState::No, TriState::No).GetColumn(1);
  // This overload takes one value per observation instead of aligned rows, so it must align the
  // batches before averaging to reach the same statistics.
  ExpectMatrixNear(*accessor.CreateAlignedVarAverageProjectDataMat(column, number, true, true, X1(), true, true,
                                                                    nullptr, model, "X1"),
                   statistics, 1e-5);

  // A column with one value: that value as the average, no spread; none:
  // neither.
  const Matrix sparse = [] {
    // Rows are batches and columns grid points; only batch 2 has a value, at point 1. Missing
    // cells must be left out of the count: averaging them in would give (-99 + 4 - 99) / 3, about
    // -64.7, instead of 4.
    Matrix m(3, 2, -99.0f);
    m(2, 1, 4.0f);
    return m;
  }();
  const Matrix rows = accessor.GetBatches(sparse, List{-1, 0});
  EXPECT_EQ(rows[1][1], 4.0f);
  EXPECT_EQ(rows[2][1], -99.0f);
  EXPECT_EQ(rows[1][2], -99.0f);
  EXPECT_EQ(rows[2][2], -99.0f);

  // Score limits go above the rows already there.
  const int G = ref.at("GRID").SizeColumns();
  // The existing rows are as wide as the grid, so the limit rows fit above them: 5 + 2 = 7, and
  // the old row 1 becomes row 3. The ones make the old rows recognisable.
  Matrix limits(5, G, 1.0f);
  ASSERT_TRUE(accessor.GetLLLimits(GetProjectDataMatrix::LimitT, number, 1, 0, true, true, limits));
  ASSERT_EQ(limits.SizeRows(), 7);
  const Matrix scores = accessor.GetAlignedTMat(number, 1, nullptr);
  const Matrix scoreStatistics = accessor.CreateAlignedComponentAverageProjectDataMat(scores, true, true);
  ExpectMatrixNear(RowsOf(limits, {1, 2}), scoreStatistics, 1e-6);
  EXPECT_EQ(limits[3][1], 1.0f);
  // An empty matrix is a valid start too; it ends up with just the one requested row.
  Matrix spreadOnly;
  ASSERT_TRUE(accessor.GetLLLimits(GetProjectDataMatrix::LimitDModX, number, 2, 0, false, true, spreadOnly));
  ASSERT_EQ(spreadOnly.SizeRows(), 1);
  ExpectMatrixNear(spreadOnly,
                   RowsOf(accessor.CreateAlignedComponentAverageProjectDataMat(
                              accessor.GetAlignedDModXMat(number, 2, TriState::FollowOptions,
                                                          TriState::FollowOptions, nullptr),
                              false, true),
                          {1}),
                   1e-6);
  // A limit type that the method does not handle returns false and leaves the matrix unchanged,
  // both size and contents.
  Matrix kept(2, 2, 3.0f);
  EXPECT_FALSE(accessor.GetLLLimits(static_cast<GetProjectDataMatrix::ELimitType>(3), number, 1, 0, true, true, kept));
  EXPECT_TRUE(kept == Matrix(2, 2, 3.0f));
}

TEST_F(GetProjectDataMatrixBatchTest, BatchWiseT2FromAlignedScores) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  const std::map<std::string, Matrix> ref = ReadBatchReference();
  ASSERT_EQ(ref.count("BT2_1_2"), 1u);
  BatchAccessor accessor(project.Get(), nullptr, false);
  // Taken before the accessor calls and compared at the end, so a call that borrows the model
  // without giving it back shows up.
  const int uses = Uses();
  ExpectMatrixNear(accessor.GetAlignedTMat(number, 1, nullptr), ref.at("T1_ALIGNED"), 1e-4, true);
  // One matrix per component, stored from index 0, so (*scores)[0] belongs to component 1. Asking
  // for 0 components gives an empty vector, not a null pointer.
  const std::unique_ptr<GetProjectDataMatrix::AlignedScores> scores = accessor.GetAlignedTVector(2, model);
  ASSERT_EQ(scores->size(), 2u);
  EXPECT_TRUE((*scores)[0] == accessor.GetAlignedTMat(number, 1, nullptr));
  EXPECT_TRUE(accessor.GetAlignedTVector(0, model)->empty());

  const Matrix& t2 = ref.at("BT2_1_2");
  // The two ends of the component range may come in either order: 1 to 2 and 2 to 1 must give the
  // same matrix.
  ExpectMatrixNear(accessor.GetAlignedT2RangeMat(number, 1, 2, nullptr), t2, 1e-4);
  ExpectMatrixNear(accessor.GetAlignedT2RangeMat(number, 2, 1, nullptr), t2, 1e-4);
  ExpectMatrixNear(accessor.GetALBT2Range(2, 2, nullptr, model), ref.at("BT2_2_2"), 1e-4);
  // Listed batches alone, or with the average over every batch.
  ExpectMatrixNear(accessor.GetAlignedT2RangeMat(number, 1, 2, std::make_unique<List>(List{3, 1}).get()),
                   RowsOf(t2, {3, 1}), 1e-4);
  // The average row covers all three batches although only batch 2 is listed, so it is computed
  // from the full reference and not from the selected row.
  const List withAverage{2, -1};
  const Matrix average = accessor.CreateAlignedComponentAverageProjectDataMat(t2, true, false);
  Matrix expected = RowsOf(t2, {2});
  expected.InsertRow(2, average[1]);
  ExpectMatrixNear(accessor.GetAlignedT2RangeMat(number, 1, 2, &withAverage), expected, 1e-4);

  // The chart limits of the T2 range replace what the matrix held.
  Matrix limits(4, 1, 0.0f);
  // The matrix starts with 4 rows and 1 column, which could not take grid-wide rows. Unlike the
  // score limits, these rows are therefore not inserted above the old ones: two rows remain.
  ASSERT_TRUE(accessor.GetLLLimits(GetProjectDataMatrix::LimitT2Range, number, 2, 1, true, true, limits));
  ExpectMatrixNear(limits, accessor.CreateAlignedComponentAverageProjectDataMat(t2, true, true), 1e-4);

  // Each observation against the average trajectory at its own maturity,
  // also for a range of a single component.
  ExpectMatrixNear(*accessor.GetT2RangeMatrix(number, 1, 2), ref.at("OBS_T2_1_2"), 1e-4);
  ExpectMatrixNear(*accessor.GetT2RangeMatrix(number, 2, 1), ref.at("OBS_T2_1_2"), 1e-4);
  // One column per observation, 18 in all, not one per grid point.
  EXPECT_EQ(accessor.GetT2RangeMatrix(number, 2, 2)->SizeColumns(), 18);

  // Limits count batches, not observations.
  const Matrix& crit = ref.at("T2RANGECRIT");
  // Reference column 1 is for two components and column 2 for one. The tolerance is relative,
  // scaled by the limit itself.
  EXPECT_NEAR(accessor.GetT2RangeCrit(number, 2, 1, 0.05f), crit[1][1], 1e-4 * crit[1][1]);
  EXPECT_NEAR(accessor.GetT2RangeCrit(number, 2, 2, 0.05f), crit[1][2], 1e-4 * crit[1][2]);
  EXPECT_NEAR(accessor.GetT2Crit(number, 1, 0.05f), crit[1][2], 1e-4 * crit[1][2]);
  // A range reaching past the model's components gives the missing value, not an error.
  EXPECT_EQ(accessor.GetT2RangeCrit(number, 1, 3, 0.05f), -99.0f);
  EXPECT_EQ(accessor.GetT2Crit(number, 2, 0.05f), -99.0f);
  EXPECT_EQ(Uses(), uses);
}

// The prediction set of the primary dataset holds the model's own
// observations: aligned on the model's grid it gives the model's
// trajectories.
TEST_F(GetProjectDataMatrixBatchTest, PredictionSetSeriesShareTheModelsGrid) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  const std::map<std::string, Matrix> ref = ReadBatchReference();
  ASSERT_EQ(ref.count("BT2_1_2"), 1u);
  BatchAccessor accessor(project.Get(), nullptr, false);
  // Has to come before the use count is taken: the cached predictions hold a use of the model,
  // which would otherwise look like a leak in the final comparison.
  ExpectMatrixNear(accessor.GetAlignedTimePSMat(number), ref.at("GRID"), 1e-6);
  // The project's cached predictions keep a use of their model.
  const int uses = Uses();
  ExpectMatrixNear(accessor.GetAlignedTPSMat(number, 1, nullptr), accessor.GetAlignedTMat(number, 1, nullptr), 1e-4);
  ExpectMatrixNear(accessor.GetAlignedT2PSMat(number, 2, nullptr), accessor.GetAlignedT2Mat(number, 2, nullptr), 1e-4);
  const List listed{2, 0};
  ExpectMatrixNear(accessor.GetAlignedT2RangePSMat(number, 2, 1, &listed), RowsOf(
                       [&] {
                         // The spread is computed from the three batch rows before it is inserted
                         // as row 4. Picking rows 2 and 4 then matches the list {2, 0}: batch 2,
                         // then the standard deviation over all batches.
                         Matrix m = ref.at("BT2_1_2");
                         m.InsertRow(4, accessor.CreateAlignedComponentAverageProjectDataMat(m, false, true)[1]);
                         return m;
                       }(),
                       {2, 4}),
                   1e-4);
  ExpectMatrixNear(*accessor.GetT2RangePSMatrix(number, 1, 2), ref.at("OBS_T2_1_2"), 1e-4);
  Matrix x1;
  ASSERT_TRUE(accessor.GetAlignedXVarMatrix(model, true, true, X1(), x1, nullptr, nullptr));
  ExpectMatrixNear(accessor.GetAlignedXVarPSMat(number, true, true, X1(), nullptr), x1, 1e-5);
  const ColumnTerm& maturity = (*model->GetYTerms())[1];
  // The prediction-set call returns its matrix directly, so an unknown variable is reported as an
  // error here, where GetAlignedXVarMatrix returns false.
  EXPECT_EQ(Message([&] { accessor.GetAlignedXVarPSMat(number, true, true, maturity, nullptr); }),
            "The selected variable was not found in the model");
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataMatrixBatchTest, OutOfRangeRequestsGiveMissingRowsAndBadInputIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  BatchAccessor accessor(project.Get(), nullptr, false);
  const int uses = Uses();
  const int G = accessor.GetAlignedTimeMat(number).SizeColumns();
  // Guards the checks below, which would say little about rows of missing values on an empty or
  // one-point grid.
  ASSERT_GT(G, 1);
  // A component outside the model, above its count or 0, still gives one row per batch at full
  // grid width, filled with the missing value.
  ExpectMissingRows(accessor.GetAlignedTMat(number, 3, nullptr), 3, G);
  ExpectMissingRows(accessor.GetAlignedT2Mat(number, 0, nullptr), 3, G);
  ExpectMissingRows(accessor.GetAlignedT2RangeMat(number, 1, 3, nullptr), 3, G);
  // An unknown batch number keeps its place as a missing row, so rows still match list positions:
  // row 1 is for 7, row 2 for batch 1.
  const List beyond{7, 1};
  const Matrix rows = accessor.GetAlignedT2Mat(number, 1, &beyond);
  ExpectMissingRows(RowsOf(rows, {1}), 1, G);
  EXPECT_TRUE(RowsOf(rows, {2}) == RowsOf(accessor.GetAlignedT2Mat(number, 1, nullptr), {1}));
  // Negative, but not the -1 that asks for the average, so -5 is treated like any other unknown
  // batch.
  const List beyondWithAverage{-5, 2};
  ExpectMissingRows(RowsOf(accessor.GetAlignedT2Mat(number, 1, &beyondWithAverage), {1}), 1, G);

  // The series needs one value per observation of the model; a wrong length is an error and not
  // padded or cut.
  EXPECT_EQ(Message([&] { accessor.GetAlignMatrix(model, NCDataVector<float>(5, 1.0f), nullptr, nullptr, nullptr); }),
            "The series to align has 5 values but model " + std::to_string(number) + " has 18 observations.");
  // The refused call counts as well: leaving through an error must also give back the use of the
  // model.
  EXPECT_EQ(Uses(), uses);

  // A model that is not a batch model has no trajectories.
  DataSetHold dataSet(project->GetDataSet(1));
  // An ordinary PCA model in the same project, so the refusals below come from the kind of model.
  // Number 77 covers a model that does not exist.
  const int pca = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
  ASSERT_GT(pca, 0);
  const std::string notBatch = "Model " + std::to_string(pca) + " is not a batch model.";
  Matrix limits;
  EXPECT_EQ(Message([&] { accessor.GetAlignedTMat(pca, 1, nullptr); }), notBatch);
  EXPECT_EQ(Message([&] { accessor.GetAlignedT2RangeMat(pca, 1, 1, nullptr); }), notBatch);
  EXPECT_EQ(Message([&] { accessor.GetLLLimits(GetProjectDataMatrix::LimitT, pca, 1, 0, true, true, limits); }),
            notBatch);
  EXPECT_EQ(Message([&] { accessor.GetAlignedTimeMat(77); }), "Model 77 does not exist.");
  // The limits call failed before adding rows, so its output is still empty.
  EXPECT_EQ(limits.SizeRows(), 0);
}

TEST_F(GetProjectDataMatrixBatchTest, AMaturityThatFallsBackStopsTheWholeCall) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  // The model's observations with batch 2 going back from 1.5 to 1.0.
  NCDataVector<float> maturity = model->GetBatchYVarTreatedValues();
  // Position 10 lies in batch 2 only with these 18 observations in this order, so a changed data
  // set stops the test here.
  ASSERT_EQ(maturity.Size(), 18);
  maturity(10, 1.0f);
  const FallingMaturitySource falling(*model, maturity);
  BatchAccessor accessor(project.Get(), nullptr, false);
  const int uses = Uses();
  // Any series with one value per observation would do; the test depends on the maturity, not on
  // these values.
  const NCDataVector<float> values = model->GetT2(1);
  const std::string text = "Data can not be aligned since the maturity isn't monotone.";
  const List others{3, 1}, withAverage{1, -1};
  // Only listed batches are aligned, so {3, 1} succeeds despite the fall in batch 2. {1, -1} fails
  // without naming batch 2, because the average needs every batch. The null list in the last call,
  // through the other overload, includes batch 2 directly.
  EXPECT_EQ(accessor.GetAlignMatrix(&falling, values, &others, nullptr, nullptr).SizeRows(), 2);
  EXPECT_EQ(Message([&] { accessor.GetAlignMatrix(&falling, values, &withAverage, nullptr, nullptr); }), text);
  EXPECT_EQ(Message([&] { accessor.GetAlignMatrix(values, &falling, nullptr, nullptr, nullptr); }), text);
  EXPECT_EQ(Uses(), uses);
}

}  // namespace
