// The statistics of a fitted projection model and the shared prediction
// calculations, against numpy and scipy (reference/pca_statistics.py) and
// small cases worked by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

#include "model/tests/ReferenceModelSupport.h"
#include "numeric/containers/BoolVector.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/stats/Sta.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "platform/ncutil/NCError.h"
#include "dataset/batch/BatchAlignment.h"
#include "dataset/descriptors/QualitativeVariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "model/tests/ModelProjectSupport.h"
#include "numeric/containers/NCStringVector.h"

namespace {

using modeltest::ReferenceModel;

constexpr double kRelative = 1e-5;

void ExpectRelative(double expected, double actual, const char* what, int i) {
  EXPECT_NEAR(actual, expected, kRelative * std::max(1.0, std::fabs(expected))) << what << " element " << i;
}

void ExpectRow(const reftable::Table& expected, const NCDataVector<float>& actual, const char* what) {
  ASSERT_EQ(actual.Size(), expected.columns) << what;
  for (int i = 1; i <= expected.columns; ++i) ExpectRelative(expected(1, i), actual[i], what, i);
}

class ModelStatisticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    tables = reftable::ReadTables("pca_statistics.txt");
    X = reftable::ToMatrix<float>(reftable::Find(tables, "X"));
    data = modeltest::CentredData(X);
    model = new ReferenceModel(1, nullptr, nullptr);
    model->Fit(*data, reftable::ToMatrix<float>(reftable::Find(tables, "T")),
               reftable::ToMatrix<float>(reftable::Find(tables, "P")));
  }
  void TearDown() override { model->DecrementUseCount(); }

  const reftable::Table& Ref(const char* name) const { return reftable::Find(tables, name); }

  std::map<std::string, reftable::Table> tables;
  NCDataMatrix<float> X;
  std::unique_ptr<PSData> data;
  ReferenceModel* model = nullptr;
};

}  // namespace

TEST_F(ModelStatisticsTest, SumsOfSquaresR2AndEigenvaluesEqualNumpy) {
  ASSERT_EQ(model->GetComponents(), 2);
  ASSERT_EQ(model->SizeObservations(), 10);
  ASSERT_EQ(model->SizeXTerms(), 6);
  for (int a = 0; a <= 2; ++a) ExpectRelative(Ref("SSX")(1, a + 1), model->GetSSX(a), "SSX", a);
  for (int a = 1; a <= 2; ++a) {
    ExpectRelative(Ref("R2X")(1, a), model->GetR2X(a), "R2X", a);
    ExpectRelative(Ref("R2Xcum")(1, a), model->GetR2XCum(a), "R2Xcum", a);
    ExpectRelative(Ref("Eigenvalues")(1, a), model->GetEigenValue(a), "eigenvalue", a);
  }
  // The per-variable sums of squares add up to the block's.
  for (int a = 0; a <= 2; ++a) {
    const NCDataVector<float> perTerm = model->GetSSVarX(a);
    ExpectRelative(Ref("SSX")(1, a + 1), perTerm.GetSum(), "SSVarX sum", a);
  }
  EXPECT_EQ(model->GetR2X(3), -99.0f);
  EXPECT_EQ(model->GetIterations(2), 12);
  EXPECT_EQ(model->GetSignificance(1), static_cast<int>(SignificanceE::R1));
}

TEST_F(ModelStatisticsTest, HotellingT2AndItsLimitEqualScipy) {
  ExpectRow(Ref("T2"), model->GetT2(2), "T2");
  ExpectRelative(Ref("T2Crit")(1, 1), model->GetT2Crit(2, 0.05f), "T2Crit", 1);
  // The second argument is the tail probability: 0.01 gives the wider 99 %
  // line, not a level of 1 %.
  ExpectRelative(Ref("T2Crit99")(1, 1), model->GetT2Crit(2, 0.01f), "T2Crit at 0.01", 1);
  // The limit is F(2, 8; 0.05) x 2 x 9 / 8.
  EXPECT_NEAR(model->GetT2Crit(2, 0.05f), Sta::FFTest(2, 8, 0.05f) * 2.0 * 9.0 / 8.0, 1e-4);
  // T2 over components 2..2 is T2(2) minus T2(1).
  const NCDataVector<float> range = model->GetT2Range(2, 2), t2 = model->GetT2(2), t1 = model->GetT2(1);
  for (int i = 1; i <= 10; ++i) EXPECT_NEAR(range[i], t2[i] - t1[i], 1e-5);
}

TEST_F(ModelStatisticsTest, DistanceToTheModelAndPModXEqualScipy) {
  ExpectRow(Ref("DModX"), model->GetDModX(2, TriState::No, TriState::No), "DModX");
  ExpectRow(Ref("DModXNorm"), model->GetDModX(2, TriState::No, TriState::Yes), "DModX normalised");
  ExpectRow(Ref("PModX"), model->GetPModX(2), "PModX");
  ExpectRelative(Ref("ModelDF")(1, 1), model->GetDModModelDF(2), "model DF", 1);
  ExpectRelative(Ref("DModXCrit")(1, 1), model->GetDModXCrit(2, 0.95f, TriState::Yes), "DModXCrit", 1);
}

TEST_F(ModelStatisticsTest, AdjustedStatisticsAndTheirEdges) {
  EXPECT_EQ(model->GetR2XAdj(0), 0.0f);
  EXPECT_EQ(model->GetR2XAdj(3), -99.0f);
  EXPECT_EQ(model->GetXResidualVariance(-1), -99.0f);
  float df = 0;
  const float v2 = model->GetXResidualVariance(2, &df);
  EXPECT_EQ(df, (10 - 2 - 1) * (6 - 2));
  ExpectRelative(Ref("SSX")(1, 3) / df, v2, "residual variance", 2);
  const NCDataVector<float> power = model->GetModelingPower(2);
  ASSERT_EQ(power.Size(), 6);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_GE(power[k], 0.0f);
    EXPECT_LE(power[k], 1.0f);
  }
  float tdf = 0;
  model->GetTStandardDeviation(1, &tdf);
  EXPECT_EQ(tdf, 9.0f);
}

// A wide model (250 terms, 200 observations, one component): the model's
// distance has sqrt(198 x 99) = 140.007 degrees of freedom, fewer than the
// terms, so the critical distance counts min(140.007, 100) + sqrt(250 -
// 140.007) = 110.488 terms (the terms beyond the model's degrees of freedom
// add their square root), less the component, over 200 / 198.
TEST(ModelStatisticsWideTest, TheCriticalDistanceOfManyTermsAddsTheRootOfThoseBeyondTheModelsFreedom) {
  constexpr int N = 200, K = 250;
  NCDataMatrix<float> X(N, K, 0.0f);
  unsigned seed = 7;
  for (int i = 1; i <= N; ++i)
    for (int k = 1; k <= K; ++k) {
      seed = seed * 1103515245u + 12345u;
      X(i, k, static_cast<float>((seed >> 8) % 2001) / 1000.0f - 1.0f);
    }
  const std::unique_ptr<PSData> data = modeltest::CentredData(X);
  ReferenceModel* model = new ReferenceModel(1, nullptr, nullptr);
  NCDataMatrix<float> T(1, N, 0.0f), P(1, K, 0.0f);
  for (int i = 1; i <= N; ++i) T(1, i, X[i][1]);
  P(1, 1, 1.0f);
  model->Fit(*data, T, P);
  EXPECT_NEAR(model->GetDModModelDF(1), 140.0071427, 1e-3);
  const double df1 = 108.39287048288163;  // (110.4877 - 1) / (200 / 198)
  const double expected = std::sqrt(Sta::FFTest(static_cast<float>(df1), 140.0071427f, 0.05f));
  EXPECT_NEAR(model->GetDModXCrit(1, 0.95f, TriState::Yes), expected, 1e-4 * expected);
  model->DecrementUseCount();
}

TEST_F(ModelStatisticsTest, CorrelationScaledScoresAndLeverages) {
  const NCDataMatrix<float> pCorr = model->GetPCorr();
  ASSERT_EQ(pCorr.SizeRows(), 2);
  ASSERT_EQ(pCorr.SizeColumns(), 6);
  const std::list<int> none;
  EXPECT_EQ(model->GetTCorr(&none, nullptr).SizeRows(), 0);
  const std::vector<bool> partial{true, false};
  EXPECT_THROW(model->GetTCorr(nullptr, &partial), NCError);
  const NCDataMatrix<float> leverages = model->GetOLevX();
  ASSERT_EQ(leverages.SizeRows(), 2);
  // With centred scores the leverages with a components add up to a.
  for (int a = 1; a <= 2; ++a) {
    double sum = 0;
    for (int i = 1; i <= 10; ++i) sum += leverages[a][i];
    EXPECT_NEAR(sum, a, 1e-4);
  }
}

TEST(PredictionCalculationsTest, DegreesOfFreedomOfTheDistanceToTheModel) {
  // K = 200 terms, model DF 150: M = 100 + sqrt(100) = 110.
  EXPECT_FLOAT_EQ(PredictionModelCalculations::GetDModDF_F(0, 200, false, 10, true, 150.0f), 110.0f);
  EXPECT_FLOAT_EQ(PredictionModelCalculations::GetDModDF_F(2, 200, false, 10, true, 150.0f), 108.0f);
  EXPECT_FLOAT_EQ(PredictionModelCalculations::GetDModDF_F(2, 200, true, 10, true, 150.0f), 108.0f * 7 / 10);
  EXPECT_EQ(PredictionModelCalculations::GetDModDF(2, 10, true, 3, true), 0.0f);
  EXPECT_FLOAT_EQ(PredictionModelCalculations::GetDModDF(2, 10, false, 3, true), 8.0f);
  EXPECT_FLOAT_EQ(PredictionModelCalculations::GetDModDF(2, 10, true, 20, true), 8.0f * 17 / 20);
}

TEST(PredictionCalculationsTest, T2AndDistanceEdges) {
  NCDataMatrix<float> T(2, 3, 1.0f);
  T(1, 2, -99.0f);
  const NCDataVector<float> centre(2, 0.0f), spread(2, 2.0f);
  NCDataVector<float> t2(3, 0.0f);
  PredictionModelCalculations::CalculateT2(t2, 2, T, centre, spread, 0, -99.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t2[i], -99.0f);
  PredictionModelCalculations::CalculateT2(t2, 0, T, centre, spread, 4, -99.0f);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(t2[i], 0.0f);
  PredictionModelCalculations::CalculateT2(t2, 2, T, centre, spread, 4, -99.0f);
  EXPECT_FLOAT_EQ(t2[1], 4.0f);  // (1/(2/4)) x 2
  EXPECT_EQ(t2[2], -99.0f);      // a missing score makes T2 missing
  // A row with as many present values as components has no distance.
  NCDataMatrix<float> E(2, 3, 0.5f);
  E(1, 2, -99.0f);
  E(1, 3, -99.0f);
  const NCDataVector<float> d = PredictionModelCalculations::CalculateDMod(E, 1, true, 10, nullptr, nullptr);
  EXPECT_EQ(d[1], -99.0f);
  EXPECT_NEAR(d[2], std::sqrt(0.75 / (2.0 / (10.0 / 8.0))), 1e-6);
  // An observation outside the model is not corrected.
  BoolVector inModel(2, false);
  const NCDataVector<float> outside = PredictionModelCalculations::CalculateDMod(E, 1, true, 10, &inModel, nullptr);
  EXPECT_NEAR(outside[2], std::sqrt(0.75 / 2.0), 1e-6);
  // Weighted by a modelling power whose sum of squares equals K, a complete
  // row keeps its distance.
  const NCDataVector<float> mpow(3, 1.0f);
  const NCDataVector<float> weighted = PredictionModelCalculations::CalculateDMod(E, 1, true, 10, nullptr, &mpow);
  EXPECT_NEAR(weighted[2], d[2], 1e-6);
}

// Weighted by unequal modelling powers, a row with a missing value is weighted
// by the powers of its present terms only, and a row of missing values gets
// no distance (reference/dmod_weighted.py).
TEST(PredictionCalculationsTest, WeightedDistanceOfIncompleteRowsUsesThePresentTermsPowers) {
  NCDataMatrix<float> E(3, 3, -99.0f);
  E(1, 1, 1.0f);
  E(1, 3, 2.0f);
  for (int k = 1; k <= 3; ++k) E(2, k, static_cast<float>(k));
  NCDataVector<float> mpow(3, 0.0f);
  mpow(1, 0.5f);
  mpow(2, 1.0f);
  mpow(3, 2.0f);
  const NCDataVector<float> d = PredictionModelCalculations::CalculateDMod(E, 1, true, 10, nullptr, &mpow);
  EXPECT_NEAR(d[1], 3.0917347120042113, 1e-5);
  EXPECT_NEAR(d[2], 3.7914377220257744, 1e-5);
  EXPECT_EQ(d[3], -99.0f);
}

TEST(PredictionCalculationsTest, LeveragesAndStandardErrors) {
  // One component: leverage t_j^2 / sum t^2.
  NCDataMatrix<float> T(1, 4, 0.0f);
  const float t[] = {1, -1, 2, -2};
  for (int j = 1; j <= 4; ++j) T(1, j, t[j - 1]);
  const NCDataMatrix<float> L = PredictionModelCalculations::GetOLev(T);
  for (int j = 1; j <= 4; ++j) EXPECT_NEAR(L[1][j], t[j - 1] * t[j - 1] / 10.0, 1e-6);
  const NCDataVector<float> spread(1, 10.0f), centre(1, 0.0f);
  const NCDataVector<float> se = PredictionModelCalculations::GetSErr(1, 4, T, spread, centre, 2.0f);
  EXPECT_NEAR(se[3], std::sqrt((0.4 + 1) * 2.0 / 4), 1e-6);
  // A zero variance gives no standard error rather than 0.
  EXPECT_EQ(PredictionModelCalculations::GetSErr(1, 4, T, spread, centre, 0.0f)[1], -99.0f);
}

TEST(PredictionCalculationsTest, JackKnifeStandardDeviation) {
  NCDataMatrix<float> rounds(4, 1, 0.0f);
  const float v[] = {1, 2, 3, 6};
  for (int r = 1; r <= 4; ++r) rounds(r, 1, v[r - 1]);
  // sqrt((R - 1) / R x sum of squared deviations): mean 3, deviations 4+1+0+9.
  const NCDataVector<float> sd = PredictionModelCalculations::CalcColumnStdDev(&rounds, 4.0f / 3.0f);
  EXPECT_NEAR(sd[1], std::sqrt(3.0 / 4.0 * 14.0), 1e-5);
}

TEST(PredictionCalculationsTest, NothingGoesThroughThePipeWhenNeitherFlagIsSet) {
  NCDataMatrix<float> E(2, 2, 1.5f);
  // No project and no pipe: with neither flag the residuals stay as they are.
  PredictionModelCalculations::BackPipeResiduals(E, nullptr, BlockE::XBlock, 3, nullptr, false, false, nullptr);
  EXPECT_EQ(E[2][2], 1.5f);
  // Asked to unscale without a pipe, the model's data cannot be read.
  EXPECT_THROW(
      PredictionModelCalculations::BackPipeVariables(E, nullptr, BlockE::XBlock, 3, nullptr, true, false, nullptr),
      NCError);
}

TEST(PredictionCalculationsTest, CodedMatrixCollapsesQualitativeColumns) {
  FileProject base;
  modeltest::ModelFileProject project(base);
  const unsigned long quantitative = datasettest::AddVariable(base, "Q");
  const NCStringVector settings(std::vector<CString>{CString("a"), CString("b"), CString("c")});
  auto* info = new QualitativeVariableInfo(CString("Kind"), &settings, CString());
  base.variables.Add(info, nullptr);
  const unsigned long kind = info->GetUniqueID();
  ColumnTerms terms;
  NCIntegralVector<unsigned long, 0> q, k, cross;
  q.push_back(quantitative);
  k.push_back(kind);
  cross.push_back(quantitative);
  cross.push_back(quantitative);
  terms.AppendTerm(ColumnTerm(q, nullptr, nullptr));
  for (int s = 1; s <= 3; ++s) {
    NCIntegralVector<unsigned long, 0> setting;
    setting.push_back(static_cast<unsigned long>(s));
    terms.AppendTerm(ColumnTerm(k, nullptr, &setting));
  }
  terms.AppendTerm(ColumnTerm(cross, nullptr, nullptr));
  // Columns: Q, Kind=a, Kind=b, Kind=c, Q*Q.
  NCDataMatrix<float> X(2, 5, 0.0f);
  X(1, 1, 4.0f);
  X(1, 3, 1.0f);
  X(2, 4, 0.9f);
  X(2, 5, 16.0f);
  PredictionModelCalculations::CreateCodedMatrix(X, terms, &project);
  ASSERT_EQ(X.SizeColumns(), 2);
  EXPECT_EQ(X[1][1], 4.0f);
  EXPECT_EQ(X[1][2], 2.0f);  // (0, 1, 0) is setting 2
  EXPECT_EQ(X[2][2], 3.0f);
}

TEST(PredictionCalculationsTest, BatchT2AgainstTheReferenceBatches) {
  // Two components, three reference batches over two maturity points.
  NCDataMatrix<float> ref1(3, 2, 0.0f), ref2(3, 2, 0.0f), t1(2, 2, 0.0f), t2(2, 2, 0.0f);
  const float r1[3][2] = {{1, 0}, {2, 0}, {3, 0}}, r2[3][2] = {{0, 2}, {2, 4}, {4, 6}};
  for (int i = 1; i <= 3; ++i)
    for (int l = 1; l <= 2; ++l) {
      ref1(i, l, r1[i - 1][l - 1]);
      ref2(i, l, r2[i - 1][l - 1]);
    }
  t1(1, 1, 4.0f);
  t1(2, 2, 1.0f);
  t2(1, 1, 6.0f);
  t2(1, 2, 8.0f);
  const std::vector<NCDataMatrix<float>> scores{t1, t2}, reference{ref1, ref2};
  const PredictionModelCalculations calculations;
  const NCDataMatrix<float> one = calculations.GetBT2(nullptr, 1, scores, reference, true, nullptr);
  ASSERT_EQ(one.SizeRows(), 2);
  ASSERT_EQ(one.SizeColumns(), 2);
  EXPECT_FLOAT_EQ(one[1][1], 4.0f);   // (4 - 2)^2 / 1
  EXPECT_EQ(one[1][2], -99.0f);       // the reference does not vary at point 2
  const NCDataMatrix<float> both = calculations.GetBT2(nullptr, 2, scores, reference, true, nullptr);
  EXPECT_FLOAT_EQ(both[1][1], 4.0f + 16.0f / 4.0f);
  const std::list<int> second{2};
  const NCDataMatrix<float> listed = calculations.GetBT2(nullptr, 2, scores, reference, true, &second);
  ASSERT_EQ(listed.SizeRows(), 1);
  EXPECT_FLOAT_EQ(listed[1][1], 4.0f + 4.0f / 4.0f);
  // Components 1..2 are all of GetBT2(2); 2..2 is the second component's part.
  EXPECT_EQ(calculations.GetBT2Range(nullptr, 1, 2, scores, reference, true, nullptr), both);
  EXPECT_FLOAT_EQ(calculations.GetBT2Range(nullptr, 2, 2, scores, reference, true, nullptr)[1][1], 4.0f);
}

TEST(PredictionCalculationsTest, InterpolationOfTheReferenceHoldsTheEnds) {
  using P = PredictionModelCalculations;
  EXPECT_FLOAT_EQ(P::InterpolateBT2(1, 10, 3, 30, 2, true), 20.0f);
  EXPECT_FLOAT_EQ(P::InterpolateBT2(1, 10, 3, 30, 5, true), 30.0f);
  EXPECT_FLOAT_EQ(P::InterpolateBT2(1, 10, 3, 30, 0, true), 10.0f);
  EXPECT_FLOAT_EQ(P::InterpolateBT2(1, 10, 3, 30, 5, false), 50.0f);
  EXPECT_FLOAT_EQ(P::InterpolateBT2(2, 7, 2, 9, 2, true), 7.0f);
  EXPECT_FLOAT_EQ(P::InterpolateBT2(1, -99, 3, 30, 3, true), 30.0f);
  EXPECT_EQ(P::InterpolateBT2(1, -99, 3, 30, 2, true), -99.0f);
}

namespace {

// Observations of a batch model with their maturity and scores, and the
// aligner whose maturity grid the reference batches are given on: two
// batches of four points each, so that the grid is those four points.
class MaturityGridSource : public ModelPredictionBase {
public:
  MaturityGridSource(const std::vector<float>& gridPoints, const std::vector<float>& maturities,
                     const std::vector<std::vector<float>>& scores)
      : y(static_cast<int>(maturities.size()), 1, 0.0f),
        t(static_cast<int>(scores.size()), static_cast<int>(maturities.size()), 0.0f) {
    NCDataVector<float> batchMaturity;
    for (int batch = 1; batch <= 2; ++batch)
      for (float point : gridPoints) batchMaturity.push_back(point);
    NCIntegralVector<int, -99> beginnings;
    beginnings.push_back(1);
    beginnings.push_back(static_cast<int>(gridPoints.size()) + 1);
    aligner.Init(&batchMaturity, &beginnings, false);
    for (int j = 1; j <= y.SizeRows(); ++j) y(j, 1, maturities[static_cast<std::size_t>(j - 1)]);
    for (int c = 1; c <= t.SizeRows(); ++c)
      for (int j = 1; j <= t.SizeColumns(); ++j)
        t(c, j, scores[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(j - 1)]);
  }

  const NCIntegralVector<unsigned long, 0>* GetObsIDs() const override { return nullptr; }
  const ModelProject* GetProject() const override { return nullptr; }
  int SizeObservations() const override { return y.SizeRows(); }
  int GetComponents() const override { return t.SizeRows(); }
  int SizeXTerms() const override { return 0; }
  const ColumnTerms* GetXTerms() const override { return nullptr; }
  int GetModelNumber() const override { return 1; }
  NCDataMatrix<float> GetT() const override { return t; }
  NCDataMatrix<float> GetYVariables(bool, bool) const override { return y; }
  const BatchAligner* GetBatchAligner() const override { return withAligner ? &aligner : nullptr; }

  bool withAligner = true;
  BatchAligner aligner;

private:
  NCDataMatrix<float> y, t;
};

// Reference batches (rows) over the four grid points (columns).
NCDataMatrix<float> ReferenceBatches(const std::vector<std::vector<float>>& rows) {
  NCDataMatrix<float> reference(static_cast<int>(rows.size()), 4, 0.0f);
  for (int i = 1; i <= reference.SizeRows(); ++i)
    for (int l = 1; l <= 4; ++l) reference(i, l, rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(l - 1)]);
  return reference;
}

}  // namespace

TEST(PredictionCalculationsTest, BatchT2PerObservationFollowsItsMaturity) {
  // Component 1: means 2, 3, 4, 6 and standard deviations 2, 2, 4, 2 at the
  // grid points; component 2 does not vary before the last point (mean 2,
  // deviation 2 there).
  const std::vector<NCDataMatrix<float>> reference{
      ReferenceBatches({{0, 1, 0, 4}, {2, 3, 4, 6}, {4, 5, 8, 8}}),
      ReferenceBatches({{1, 1, 1, 0}, {1, 1, 1, 2}, {1, 1, 1, 4}})};
  const PredictionModelCalculations calculations;
  const float missing = -99.0f;
  // Maturities between grid points, on the first point, beyond both ends,
  // missing, and on an inner point.
  MaturityGridSource ascending({0, 1, 2, 3}, {1.5f, 0, 5, -1, missing, 2},
                               {{6.5f, 6, 7, 0, 3, 8}, {0, 0, 4, 0, 0, 0}});
  ASSERT_NE(ascending.aligner.GetTimeMaturityVector(), nullptr);
  ASSERT_EQ(ascending.aligner.GetTimeMaturityVector()->Size(), 4);
  ASSERT_TRUE(ascending.aligner.IsAscending());
  struct Case {
    int components;
    std::vector<float> expected;
  };
  const Case cases[] = {
      // (6.5 - 3.5)^2 / 3^2 halfway between the second and third point;
      // the first point; the last point held beyond the end; the first
      // held below it; missing; the third point.
      {1, {1.0f, 4.0f, 0.25f, 1.0f, missing, 1.0f}},
      // A reference without spread gives no term, and no sum.
      {2, {missing, missing, 1.25f, missing, missing, missing}}};
  for (const Case& c : cases) {
    const NCDataMatrix<float> result = calculations.GetBT2(&ascending, c.components, reference, reference, false, nullptr);
    ASSERT_EQ(result.SizeRows(), 1);
    ASSERT_EQ(result.SizeColumns(), 6);
    for (int j = 1; j <= 6; ++j)
      EXPECT_FLOAT_EQ(result[1][j], c.expected[static_cast<std::size_t>(j - 1)]) << c.components << " obs " << j;
  }
  EXPECT_FLOAT_EQ(calculations.GetBT2Range(&ascending, 2, 2, reference, reference, false, nullptr)[1][3], 1.0f);

  // A grid that runs downwards: the same reference read from the other end.
  MaturityGridSource descending({3, 2, 1, 0}, {1.5f, 5, -1}, {{6.5f, 7, 0}});
  ASSERT_FALSE(descending.aligner.IsAscending());
  const NCDataMatrix<float> down = calculations.GetBT2(&descending, 1, reference, reference, false, nullptr);
  ASSERT_EQ(down.SizeColumns(), 3);
  EXPECT_FLOAT_EQ(down[1][1], 1.0f);   // between the points 2 and 1
  EXPECT_FLOAT_EQ(down[1][2], 6.25f);  // above the grid: the point 3 held
  EXPECT_FLOAT_EQ(down[1][3], 9.0f);   // below it: the point 0 held

  // Without an aligner there is no grid to compare with.
  descending.withAligner = false;
  const NCDataMatrix<float> none = calculations.GetBT2(&descending, 1, reference, reference, false, nullptr);
  ASSERT_EQ(none.SizeColumns(), 3);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(none[1][j], missing);
}

// DModX of a table whose rows are shared out as tasks and taken four at a
// time while complete: every row's distance is the square root of its sum
// of squares, formed in column order, over its degrees of freedom, with the
// same bits on one thread as on many, whatever rows near it miss values.
TEST(PredictionCalculationsTest, DistancesOfManyRowsKeepTheirBits) {
  const int N = 2051, K = 37;
  NCDataMatrix<float> E(N, K, 0.0f);
  unsigned int seed = 11;
  for (int i = 1; i <= N; ++i)
    for (int k = 1; k <= K; ++k) {
      seed = seed * 1103515245u + 12345u;
      E(i, k, static_cast<float>((seed >> 8) % 2001) / 1000.0f - 1.0f);
    }
  for (int i : {3, 8, 9, 10, 11, 1000, N}) E(i, 1 + i % K, -99.0f);
  for (int k = 1; k <= K; ++k) E(17, k, -99.0f);
  const auto expected = [&](int i, int A, int n) -> float {
    const NCDataVector<float>& row = E[i];
    const int present = K - row.GetNumMisVal();
    const int dof = n - A - 1;
    const float D = static_cast<float>(present - A) / (static_cast<float>(n) / static_cast<float>(dof));
    if (!(D > 0.0f)) return -99.0f;
    double ss = 0;
    for (int k = 1; k <= K; ++k)
      if (row[k] != -99.0f) ss += static_cast<double>(row[k]) * row[k];
    return NCFiniteOrMisVal<float>(std::sqrt(ss / D));
  };
  struct Threads {
    ~Threads() { NCMultiThreading::ThreadingControl::Reset(); }
  } restore;
  for (bool many : {false, true}) {
    NCMultiThreading::ThreadingControl::SetNumberOfProcessors(4);
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(many);
    for (int A : {0, 2}) {
      const NCDataVector<float> d = PredictionModelCalculations::CalculateDMod(E, A, true, N, nullptr, nullptr);
      ASSERT_EQ(d.Size(), N);
      int missing = 0;
      for (int i = 1; i <= N; ++i) {
        EXPECT_EQ(d[i], expected(i, A, N)) << "row " << i << ", " << A << " components, many threads " << many;
        missing += d[i] == -99.0f ? 1 : 0;
      }
      EXPECT_EQ(d.GetNumMisVal(), missing);
      EXPECT_EQ(d[17], -99.0f);
    }
  }
}
