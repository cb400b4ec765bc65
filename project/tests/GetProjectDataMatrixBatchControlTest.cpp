// Batch control statistics from the matrix accessor: out-of-control
// percentages against limits of average +- factor * standard deviation,
// the critical T2 of a component range, the average and spread
// trajectories, the average batch, a batch's X at given maturities and the
// batch-condition values over the observations. Critical values from
// reference/seriesmatrix_batchcontrol.py, trajectories from
// reference/seriesmatrix_batches.py.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/batch/NCBatchModel.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using projecttest::BatchAccessor;
using projecttest::DataSetHold;
using projecttest::ExpectMatrixNear;
using projecttest::RowsOf;
using Matrix = NCDataMatrix<float>;
using Vector = NCDataVector<float>;
using List = std::list<int>;

Matrix BatchRowOf(const std::vector<float>& values) {
  Matrix m(1, static_cast<int>(values.size()), 0.0f);
  for (std::size_t j = 0; j < values.size(); ++j) m(1, static_cast<int>(j) + 1, values[j]);
  return m;
}

Vector Constant(int size, float value) { return Vector(size, value); }

// Control-chart cases on a grid of 10 points, average 5 and spread 0.5.
TEST(BatchOutOfControl, ExcessOverTheLimitsAsAPercentageOfTheBandArea) {
  const Vector average = Constant(10, 5.0f), spread = Constant(10, 0.5f);
  const std::vector<float> inside(10, 6.4f);
  std::vector<float> oneOver(10, 5.0f);
  oneOver[3] = 5.0f + 1.5f + 1.0f;  // 1 above the upper limit at 3 s
  std::vector<float> below(10, 5.0f);
  below[0] = 4.0f;
  below[1] = 6.0f;
  std::vector<float> missing(10, 5.0f);
  missing[5] = -99.0f;
  std::vector<float> overAndMissing = oneOver;
  overAndMissing[5] = -99.0f;
  struct Case {
    const char* what;
    std::vector<float> batch;
    double factor1, factor2;
    float expected;
  };
  const std::vector<Case> cases = {
      {"inside the band", inside, 3, -3, 0.0f},
      // The band is 6 s = 3 wide at each of 10 points.
      {"one point over", oneOver, 3, -3, static_cast<float>(100.0 / (10 * 6 * 0.5))},
      {"either factor order", oneOver, -3, 3, static_cast<float>(100.0 / (10 * 6 * 0.5))},
      // One limit: the area is the sum of the limits' sizes, 10 * 6.5.
      {"single upper limit", oneOver, 3, -99, static_cast<float>(100.0 / 65)},
      // A factor of 0 is a lower limit at the average: only the value
      // below counts; the area is the sum of the averages.
      {"lower limit at the average", below, 0, -99, static_cast<float>(100.0 / 50)},
      // A missing value is no excess, below a lower limit or above an
      // upper one, and its point leaves the area: 9 points of band 3.
      {"missing below a lower limit", missing, -3, -99, 0.0f},
      {"missing against an upper limit", missing, 3, -99, 0.0f},
      {"missing beside a point over", overAndMissing, 3, -3, static_cast<float>(100.0 / (9 * 6 * 0.5))},
      // A batch of one row aligns to no value at all: nothing to judge.
      {"every value missing", std::vector<float>(10, -99.0f), 3, -3, -99.0f},
  };
  for (const Case& c : cases) {
    const Matrix result =
        GetProjectDataMatrix::GetOOCBatchSums(BatchRowOf(c.batch), average, spread, c.factor1, c.factor2);
    ASSERT_EQ(result.SizeRows(), 1) << c.what;
    ASSERT_EQ(result.SizeColumns(), 1) << c.what;
    EXPECT_NEAR(result[1][1], c.expected, 1e-5 * std::max(1.0f, c.expected)) << c.what;
  }

  // A single limit below zero, as the lower limit of scores centred at 0:
  // the area is the size of the limit (3 at each of 10 points), so a batch
  // outside it is a positive percentage, not a negative one.
  std::vector<float> low(10, 0.0f);
  low[2] = -4.0f;  // 1 below the lower limit at -3 s
  const Matrix lower = GetProjectDataMatrix::GetOOCBatchSums(BatchRowOf(low), Constant(10, 0.0f),
                                                             Constant(10, 1.0f), -3, -99);
  EXPECT_NEAR(lower[1][1], 100.0f / 30, 1e-5);

  // One column per batch; no grid points give 0 for every batch.
  Matrix two = BatchRowOf(oneOver);
  two.InsertRow(2, Vector(10, 6.0f));
  const Matrix both = GetProjectDataMatrix::GetOOCBatchSums(two, average, spread, 3, -3);
  ASSERT_EQ(both.SizeColumns(), 2);
  EXPECT_GT(both[1][1], 0.0f);
  EXPECT_EQ(both[1][2], 0.0f);
  EXPECT_TRUE(GetProjectDataMatrix::GetOOCBatchSums(Matrix(3, 0, 0.0f), Vector(), Vector(), 3, -3) ==
              Matrix(1, 3, -99.0f));
  // Points without a spread (a grid point only one batch reaches, or a
  // model of one batch) have no limits: they are left out, and a batch
  // with no other point has no percentage, not 100 %.
  Vector partSpread = spread;
  partSpread(7, -99.0f);
  EXPECT_NEAR(GetProjectDataMatrix::GetOOCBatchSums(BatchRowOf(oneOver), average, partSpread, 3, -3)[1][1],
              100.0 / (9 * 6 * 0.5), 1e-5);
  EXPECT_EQ(GetProjectDataMatrix::GetOOCBatchSums(BatchRowOf(oneOver), average, Constant(10, -99.0f), 3, -3)[1][1],
            -99.0f);
  // Two equal limits leave no area to relate an excess to.
  EXPECT_EQ(GetProjectDataMatrix::GetOOCBatchSums(BatchRowOf(oneOver), average, Constant(10, 0.0f), 3, -3)[1][1], -99.0f);
}

class GetProjectDataMatrixBatchControlTest : public projecttest::BatchModelFixture {
protected:
  std::map<std::string, Matrix> Reference(const char* file) const {
    return projecttest::ReadReferenceMatrices(projecttest::TestDataFile(file));
  }
  static Vector Row(const Matrix& m, int r) { return m[r]; }
};

TEST_F(GetProjectDataMatrixBatchControlTest, EachSeriesIsJudgedAgainstTheModelsBatches) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  BatchAccessor accessor(project.Get(), nullptr, false);
  // The project's cached predictions keep a use of their model.
  accessor.GetAlignedTimePSMat(number);
  const int uses = Uses();
  const Matrix T1 = accessor.GetAlignedTMat(number, 1, nullptr);
  const Matrix T1Limits = accessor.CreateAlignedComponentAverageProjectDataMat(T1, true, true);
  const TriState::State asSet = TriState::FollowOptions;
  const Matrix DModX = accessor.GetAlignedDModXMat(number, 2, asSet, asSet, nullptr);
  const Matrix DModXLimits = accessor.CreateAlignedComponentAverageProjectDataMat(DModX, true, true);
  const Matrix YPred = accessor.GetAlignedYPredMat(number, 2, TriState::Yes, TriState::Yes, nullptr);
  Matrix X1Aligned;
  ASSERT_TRUE(accessor.GetAlignedXVarMatrix(model, true, true, X1(), X1Aligned, nullptr, nullptr));
  const auto limitsOf = [&](const Matrix& m) {
    return accessor.CreateAlignedComponentAverageProjectDataMat(m, true, true);
  };
  struct Case {
    const char* what;
    std::unique_ptr<Matrix> actual;
    Matrix judged, limits;
    double factor2;
  };
  Case cases[] = {
      {"T", accessor.GetTAlignedOOCBatchSumsMatrix(number, 1, 0.5, -0.5), T1, T1Limits, -0.5},
      // The prediction set's batches (here the model's own observations)
      // against the model's trajectories.
      {"T PS", accessor.GetTPSAlignedOOCBatchSumsMatrix(number, 1, 0.5, -0.5),
       accessor.GetAlignedTPSMat(number, 1, nullptr), T1Limits, -0.5},
      {"DModX, one limit", accessor.GetDModXAlignedOOCBatchSumsMatrix(number, 2, 0.2), DModX, DModXLimits, -99},
      {"DModX PS", accessor.GetDModXPSAlignedOOCBatchSumsMatrix(number, 2, 0.2),
       accessor.GetAlignedDModXPSMat(number, 2, nullptr), DModXLimits, -99},
      {"YPred", accessor.GetYPredAlignedOOCBatchSumsMatrix(number, 2, true, true, 0.5, -0.5), YPred,
       limitsOf(YPred), -0.5},
      {"YPred PS", accessor.GetYPredPSAlignedOOCBatchSumsMatrix(number, 2, true, true, 0.5, -0.5),
       accessor.GetAlignedYPredPSMat(number, 2, true, true, nullptr), limitsOf(YPred), -0.5},
      {"XVar", accessor.GetXVarAlignedOOCBatchSumsMatrix(number, true, true, X1(), 0.5, -0.5), X1Aligned,
       limitsOf(X1Aligned), -0.5},
      {"XVar PS", accessor.GetXVarPSAlignedOOCBatchSumsMatrix(number, true, true, X1(), 0.5, -0.5),
       accessor.GetAlignedXVarPSMat(number, true, true, X1(), nullptr), limitsOf(X1Aligned), -0.5},
  };
  const double factor1 = 0.5;
  bool anyOutside = false;
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.actual, nullptr);
    ASSERT_EQ(c.actual->SizeColumns(), 3);
    const double f1 = c.factor2 == -99 ? 0.2 : factor1;
    ExpectMatrixNear(*c.actual,
                     GetProjectDataMatrix::GetOOCBatchSums(c.judged, Row(c.limits, 1), Row(c.limits, 2), f1, c.factor2),
                     1e-5);
    for (int b = 1; b <= 3; ++b) anyOutside = anyOutside || (*c.actual)[1][b] > 0;
  }
  EXPECT_TRUE(anyOutside);

  // A term the model lacks: no batches judged, or refused for the
  // prediction set.
  const ColumnTerm& maturity = (*model->GetYTerms())[1];
  const auto none = accessor.GetXVarAlignedOOCBatchSumsMatrix(number, true, true, maturity, 3, -3);
  EXPECT_EQ(none->SizeRows(), 1);
  EXPECT_EQ(none->SizeColumns(), 0);
  EXPECT_EQ(Message([&] { accessor.GetXVarPSAlignedOOCBatchSumsMatrix(number, true, true, maturity, 3, -3); }),
            "The selected variable was not found in the model");
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataMatrixBatchControlTest, AverageAndSpreadTrajectoriesAndTheAverageBatch) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  const std::map<std::string, Matrix> ref = Reference("seriesmatrix_batches.txt");
  ASSERT_EQ(ref.count("X1_AVG_SD"), 1u) << "data/seriesmatrix_batches.txt";
  BatchAccessor accessor(project.Get(), nullptr, false);
  const int uses = Uses();
  const Matrix& x1 = ref.at("X1_AVG_SD");
  ExpectMatrixNear(*accessor.GetAlignedXVarAverageBatch(number, true, true, X1()), RowsOf(x1, {1}), 1e-5);
  ExpectMatrixNear(*accessor.GetAlignedXVarStdDevBatch(number, true, true, X1()), RowsOf(x1, {2}), 1e-5);
  const ColumnTerm& maturity = (*model->GetYTerms())[1];
  EXPECT_EQ(accessor.GetAlignedXVarAverageBatch(number, true, true, maturity), nullptr);
  EXPECT_EQ(accessor.GetAlignedXVarStdDevBatch(number, true, true, maturity), nullptr);
  // The maturity on its own grid: batches 1 and 2 cover the grid.
  const Matrix& grid = ref.at("GRID");
  const auto maturityAverage = accessor.GetAlignedYVarAverageBatch(number, true, true, maturity);
  ASSERT_NE(maturityAverage, nullptr);
  ASSERT_EQ(maturityAverage->SizeColumns(), grid.SizeColumns());
  EXPECT_NEAR((*maturityAverage)[1][2], grid[1][2], 1e-5);

  const Matrix T2 = ref.at("BT2_1_2");
  const Matrix T2Limits = accessor.CreateAlignedComponentAverageProjectDataMat(T2, true, true);
  ExpectMatrixNear(*accessor.GetAlignedT2RangeAverageBatch(number, 2, 1), RowsOf(T2Limits, {1}), 1e-4);
  ExpectMatrixNear(*accessor.GetAlignedT2RangeStdDevBatch(number, 1, 2), RowsOf(T2Limits, {2}), 1e-4);
  const Matrix T1 = accessor.GetAlignedTMat(number, 1, nullptr);
  const Matrix T1Limits = accessor.CreateAlignedComponentAverageProjectDataMat(T1, true, true);
  ExpectMatrixNear(*accessor.GetAlignedTAverageBatch(number, 1), RowsOf(T1Limits, {1}), 1e-5);
  ExpectMatrixNear(*accessor.GetAlignedTStdDevBatch(number, 1), RowsOf(T1Limits, {2}), 1e-5);
  const TriState::State asSet = TriState::FollowOptions;
  const Matrix D = accessor.CreateAlignedComponentAverageProjectDataMat(
      accessor.GetAlignedDModXMat(number, 1, asSet, asSet, nullptr), true, true);
  ExpectMatrixNear(*accessor.GetAlignedDModXAverageBatch(number, 1, asSet, asSet), RowsOf(D, {1}), 1e-5);
  ExpectMatrixNear(*accessor.GetAlignedDModXStdDevBatch(number, 1, asSet, asSet), RowsOf(D, {2}), 1e-5);
  const Matrix Y = accessor.CreateAlignedComponentAverageProjectDataMat(
      accessor.GetAlignedYPredMat(number, 2, TriState::Yes, TriState::Yes, nullptr), true, true);
  ExpectMatrixNear(*accessor.GetAlignedYPredAverageBatch(number, 2, TriState::Yes, TriState::Yes), RowsOf(Y, {1}),
                   1e-5);
  ExpectMatrixNear(*accessor.GetAlignedYPredStdDevBatch(number, 2, TriState::Yes, TriState::Yes), RowsOf(Y, {2}),
                   1e-5);

  // One row per grid point, one column per X term; X1's column is its
  // average trajectory.
  const auto average = accessor.GetAvgBatchForPhaseModel(number);
  ASSERT_NE(average, nullptr);
  ASSERT_EQ(average->SizeRows(), grid.SizeColumns());
  ASSERT_EQ(average->SizeColumns(), 3);
  for (int l = 1; l <= grid.SizeColumns(); ++l) EXPECT_NEAR((*average)[l][1], x1[1][l], 1e-5) << l;
  EXPECT_EQ(Uses(), uses);
}

// Batch 2 has its maturities at 0, 0.7, 1.5, 2.6, 3.3, 4.1 and 5.2; it is
// observations 7 to 13 of the model.
TEST_F(GetProjectDataMatrixBatchControlTest, XOfABatchAtGivenMaturities) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  BatchAccessor accessor(project.Get(), nullptr, false);
  const int uses = Uses();
  const Matrix X = model->GetXVariables(true, true, TriState::No, TriState::No);
  const auto line = [&](int lo, int hi, float mlo, float mhi, float m) {
    Vector row(X.SizeColumns(), 0.0f);
    for (int j = 1; j <= X.SizeColumns(); ++j)
      row(j, X[lo][j] + (m - mlo) / (mhi - mlo) * (X[hi][j] - X[lo][j]));
    return row;
  };
  struct Case {
    float maturity;
    Vector expected;
  };
  const std::vector<Case> cases = {
      {1.0f, line(8, 9, 0.7f, 1.5f, 1.0f)},
      {2.6f, X[10]},
      {-0.5f, line(7, 8, 0.0f, 0.7f, -0.5f)},  // before the batch: its first two
      {6.0f, line(12, 13, 4.1f, 5.2f, 6.0f)},   // after it: its last two
  };
  Vector maturities;
  for (const Case& c : cases) maturities.push_back(c.maturity);
  // The batch name in any letter case.
  const auto rows = accessor.GetAlignedXObs(number, true, true, maturities, "b2", nullptr, TriState::No);
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->SizeRows(), 4);
  for (int r = 1; r <= 4; ++r)
    for (int j = 1; j <= X.SizeColumns(); ++j)
      EXPECT_NEAR((*rows)[r][j], cases[static_cast<std::size_t>(r - 1)].expected[j], 1e-4) << r << "," << j;
  const auto one = accessor.GetAlignedXObs(number, true, true, 1.0f, "B2", model, TriState::No);
  ASSERT_NE(one, nullptr);
  EXPECT_TRUE(*one == (*rows)[1]);

  // Requests that cannot be served give nothing, not an error.
  EXPECT_EQ(accessor.GetAlignedXObs(number, true, true, Vector(), "B2", nullptr, TriState::No), nullptr);
  EXPECT_EQ(accessor.GetAlignedXObs(number, true, true, 1.0f, "B9", nullptr, TriState::No), nullptr);
  DataSetHold dataSet(project->GetDataSet(1));
  const int pca = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
  ASSERT_GT(pca, 0);
  EXPECT_EQ(accessor.GetAlignedXObs(pca, true, true, 1.0f, "B2", nullptr, TriState::No), nullptr);
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataMatrixBatchControlTest, BatchConditionsSpreadOverTheObservations) {
  ASSERT_NO_FATAL_FAILURE(Build(projecttest::kThreeBatchMaturity));
  DataSetHold dataSet(project->GetDataSet(1));
  ASSERT_NE(dataSet.Get(), nullptr);
  // Entries follow the batches; "Bx" occurs among no observations and is
  // skipped, and the list ends before batch B3.
  BatchInfoVector batches;
  NCIntegralVector<unsigned long, 0> conditionIDs;
  for (unsigned long id : {901ul, 902ul, 903ul}) conditionIDs.push_back(id);
  batches.SetBCVariableIDs(conditionIDs);
  batches.push_back(projecttest::MakeBatch("B1", 6, {1, 2, 3}));
  batches.push_back(projecttest::MakeBatch("Bx", 2, {7, 8, 9}));
  batches.push_back(projecttest::MakeBatch("B2", 7, {4, 5, 6}));
  dataSet->SetBatchInfoVector(&batches);

  BatchAccessor accessor(project.Get(), nullptr, false);
  const auto expected = [](const std::vector<int>& conditions) {
    Matrix m(static_cast<int>(conditions.size()), 18, -99.0f);
    for (std::size_t r = 0; r < conditions.size(); ++r)
      for (int p = 1; p <= 13; ++p) m(static_cast<int>(r) + 1, p, static_cast<float>(conditions[r] + (p > 6 ? 3 : 0)));
    return m;
  };
  EXPECT_TRUE(accessor.GetDatasetBatchConditionMatrix(1, nullptr) == expected({1, 2, 3}));
  const List listed{3, 1};
  EXPECT_TRUE(accessor.GetDatasetBatchConditionMatrix(1, &listed) == expected({3, 1}));
  EXPECT_TRUE(accessor.GetModelBatchConditionMatrix(number, &listed) == expected({3, 1}));
  // The prediction set made from the primary dataset carries its batches.
  EXPECT_TRUE(accessor.GetPredSetBatchConditionMatrix(&listed) == expected({3, 1}));
  // A position outside the condition values stays missing.
  const List outside{4};
  EXPECT_TRUE(accessor.GetModelBatchConditionMatrix(number, &outside) == Matrix(1, 18, -99.0f));

  // Names are matched with case: an entry "b1" serves no batch.
  BatchInfoVector lower;
  lower.SetBCVariableIDs(conditionIDs);
  lower.push_back(projecttest::MakeBatch("b1", 6, {1, 2, 3}));
  dataSet->SetBatchInfoVector(&lower);
  EXPECT_TRUE(accessor.GetDatasetBatchConditionMatrix(1, nullptr) == Matrix(3, 18, -99.0f));
  EXPECT_EQ(Message([&] { accessor.GetDatasetBatchConditionMatrix(9, nullptr); }), "Dataset 9 could not be loaded.");
}

TEST_F(GetProjectDataMatrixBatchControlTest, T2RangeAgainstTheCriticalValueAtOnePercent) {
  // Twenty batches of four points; the last one lies far from the others,
  // along the second component (the first follows the maturity).
  std::vector<std::vector<float>> maturity(20, std::vector<float>{0, 1, 2, 3});
  std::vector<float> shift(20, 0.0f);
  shift[19] = 10.0f;
  ASSERT_NO_FATAL_FAILURE(Build(maturity, shift));
  const std::map<std::string, Matrix> ref = Reference("seriesmatrix_batchcontrol.txt");
  ASSERT_EQ(ref.count("T2CRIT001"), 1u) << "data/seriesmatrix_batchcontrol.txt";
  BatchAccessor accessor(project.Get(), nullptr, false);
  // The project's cached predictions keep a use of their model.
  accessor.GetAlignedTimePSMat(number);
  const int uses = Uses();
  struct Case {
    int first, last;
    float critical;
  };
  const Matrix& crit = ref.at("T2CRIT001");
  for (const Case& c : {Case{2, 2, crit[1][1]}, Case{2, 1, crit[1][2]}}) {
    SCOPED_TRACE(c.last);
    const Matrix T2 = accessor.GetAlignedT2RangeMat(number, c.first, c.last, nullptr);
    ASSERT_EQ(T2.SizeRows(), 20);
    // Only values strictly above the limit count; the area is G times it.
    Matrix expected(1, 20, 0.0f);
    for (int b = 1; b <= 20; ++b) {
      double total = 0;
      for (int l = 1; l <= T2.SizeColumns(); ++l) total += std::max(0.0, double(T2[b][l]) - c.critical);
      expected(1, b, static_cast<float>(100.0 * total / (T2.SizeColumns() * double(c.critical))));
    }
    EXPECT_GT(expected[1][20], 0.0f);
    EXPECT_EQ(expected[1][1], 0.0f);
    ExpectMatrixNear(*accessor.GetT2RangeAlignedOOCBatchSumsMatrix(number, c.first, c.last), expected, 1e-4);
    ExpectMatrixNear(*accessor.GetT2RangePSAlignedOOCBatchSumsMatrix(number, c.first, c.last), expected, 1e-4);
  }
  EXPECT_EQ(Uses(), uses);
}

TEST_F(GetProjectDataMatrixBatchControlTest, NoCriticalT2WithAsManyComponentsAsBatches) {
  std::vector<std::vector<float>> maturity(5, std::vector<float>{0, 1, 2, 3});
  ASSERT_NO_FATAL_FAILURE(Build(maturity));
  BatchAccessor accessor(project.Get(), nullptr, false);
  accessor.GetAlignedTimePSMat(number);
  const int uses = Uses();
  const std::string text = "T2Crit can not be calculated";
  EXPECT_EQ(Message([&] { accessor.GetT2RangeAlignedOOCBatchSumsMatrix(number, 1, 5); }), text);
  EXPECT_EQ(Message([&] { accessor.GetT2RangePSAlignedOOCBatchSumsMatrix(number, 5, 1); }), text);
  // Range 1..2 of 5 batches: A = 2 against F(2, 3; 0.01), which these
  // batches stay below.
  const auto within = accessor.GetT2RangeAlignedOOCBatchSumsMatrix(number, 1, 2);
  EXPECT_TRUE(*within == Matrix(1, 5, 0.0f));
  EXPECT_EQ(Uses(), uses);

  // Not a batch model, no model.
  DataSetHold dataSet(project->GetDataSet(1));
  const int pca = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
  ASSERT_GT(pca, 0);
  const std::string notBatch = "Model " + std::to_string(pca) + " is not a batch model.";
  EXPECT_EQ(Message([&] { accessor.GetTAlignedOOCBatchSumsMatrix(pca, 1, 3, -3); }), notBatch);
  EXPECT_EQ(Message([&] { accessor.GetT2RangeAlignedOOCBatchSumsMatrix(pca, 1, 1); }), notBatch);
  EXPECT_EQ(Message([&] { accessor.GetAvgBatchForPhaseModel(pca); }), notBatch);
  EXPECT_EQ(Message([&] { accessor.GetAlignedTAverageBatch(77, 1); }), "Model 77 does not exist.");
}

}  // namespace
