// The PLS model on a project file: components against an independent
// NIPALS on a public NIR data set, the significance rules, refusals that
// leave the model as it was, and the "PLS" record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/UserCommScope.h"
#include "model/reconstruction/WaveletReconstructor.h"
#include "model/tests/PLSModelTestSupport.h"
#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPLS.h"
#include "numeric/scaling/TransformStruct.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "spectral/WCSModel.h"
#include "spectral/WaveletOptions.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelPipes.h"

namespace {

using plstest::PLSHold;
using plstest::PLSProjectFixture;

class PLSModelTest : public PLSProjectFixture {};

// A team of n threads while it lives, the machine's own afterwards.
struct PLSTeamOf {
  explicit PLSTeamOf(int n) { projectiontest::UseThreadCount(n); }
  ~PLSTeamOf() { NCMultiThreading::ThreadingControl::Reset(); }
  PLSTeamOf(const PLSTeamOf&) = delete;
  PLSTeamOf& operator=(const PLSTeamOf&) = delete;
};

// The reference's rows signed as the model's (one sign per component, as
// NIPALS leaves it open).
NCDataMatrix<float> PLSSignedLike(const NCDataMatrix<float>& reference, const NCDataMatrix<float>& model) {
  NCDataMatrix<float> signedRows = reference;
  for (int a = 1; a <= reference.SizeRows() && a <= model.SizeRows(); ++a) {
    double dot = 0;
    for (int k = 1; k <= reference.SizeColumns(); ++k) dot += static_cast<double>(reference[a][k]) * model[a][k];
    if (dot < 0)
      for (int k = 1; k <= reference.SizeColumns(); ++k) signedRows(a, k, -reference[a][k]);
  }
  return signedRows;
}

TEST_F(PLSModelTest, ComponentsOfAPublicNIRTableMatchAnIndependentNIPALS) {
  const NCDataMatrix<float> table = plstest::GasolineTable();
  ASSERT_EQ(table.SizeRows(), 60);
  PLSHold model = TableModel(table, 1, false);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->SizeXTerms(), 401);
  ASSERT_EQ(model->SizeYTerms(), 1);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false)) << a;
  ASSERT_EQ(model->GetComponents(), 3);

  const auto tables = reftable::ReadTables("pls_gasoline.txt");
  const NCDataMatrix<float> T = model->GetT();
  const NCDataMatrix<float> refT = reftable::ToMatrix<float>(reftable::Find(tables, "T"));
  projectiontest::ExpectMatrixNear(T, PLSSignedLike(refT, T), 1e-4, "T");
  const NCDataMatrix<float> U = model->GetU();
  projectiontest::ExpectMatrixNear(U, PLSSignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "U")), U), 1e-3, "U");
  const NCDataMatrix<float> W = model->GetW(TriState::No);
  projectiontest::ExpectMatrixNear(W, PLSSignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "W")), W), 1e-4, "W");
  const NCDataMatrix<float> P = model->GetP(TriState::No);
  projectiontest::ExpectMatrixNear(P, PLSSignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "P")), P), 1e-4, "P");
  const NCDataMatrix<float> C = model->GetC();
  projectiontest::ExpectMatrixNear(C, PLSSignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "C")), C), 1e-4, "C");
  // The PLS recursion for W* is W (P'W)^-1 when the rows are in the order
  // they were fitted in.
  const NCDataMatrix<float> wStar = model->GetWStar(TriState::No);
  projectiontest::ExpectMatrixNear(
      wStar, PLSSignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "WSTAR")), wStar), 1e-4, "W*");

  const reftable::Table& r2x = reftable::Find(tables, "R2X");
  const reftable::Table& r2y = reftable::Find(tables, "R2Y");
  for (int a = 1; a <= 3; ++a) {
    EXPECT_NEAR(model->GetR2X(a), r2x(1, a), 1e-4) << a;
    EXPECT_NEAR(model->GetR2Y(a), r2y(1, a), 1e-4) << a;
  }
  // The coefficients in the model's units: the constant row, then B.
  const NCDataMatrix<float> B = model->GetRegressionCoefficients(3, PredictiveModel::CenteredScaled, TriState::No,
                                                                 TriState::No);
  const NCDataMatrix<float> refB = reftable::ToMatrix<float>(reftable::Find(tables, "B"));
  ASSERT_EQ(B.SizeRows(), 402);
  // Row 1: the Y offset in scaled units, mean / standard deviation.
  const NCDataVector<float> octane = table.GetColumn(1);
  const double mean = octane.GetMean();
  EXPECT_NEAR(B[1][1], mean / table.GetColumnStdDev(1, -1.0f), 1e-3);
  for (int k = 1; k <= 401; ++k) ASSERT_NEAR(B[k + 1][1], refB[k][1], 1e-4) << k;

  // Coefficients in the units of the data, with their constant, predict
  // octane as the independent fit does.
  const NCDataMatrix<float> B0 = model->GetRegressionCoefficients(3, PredictiveModel::Unscaled, TriState::No,
                                                                  TriState::No);
  const NCDataMatrix<float> refB0 = reftable::ToMatrix<float>(reftable::Find(tables, "B0"));
  const reftable::Table& yHat = reftable::Find(tables, "YHAT");
  ASSERT_EQ(B0.SizeRows(), 402);
  for (int i = 1; i <= 60; ++i) {
    double predicted = B0[1][1];
    for (int k = 1; k <= 401; ++k) predicted += static_cast<double>(B0[k + 1][1]) * table[i][k + 1];
    ASSERT_NEAR(predicted, yHat(i, 1), 2e-3) << i;
  }
  EXPECT_NEAR(B0[1][1], refB0[1][1], 2e-3 * std::fabs(refB0[1][1]));

  // VIP against the same reference.
  const NCDataVector<float> vip = model->GetVIP(3, TriState::No);
  const reftable::Table& refVIP = reftable::Find(tables, "VIP");
  ASSERT_EQ(vip.Size(), 401);
  for (int k = 1; k <= 401; ++k) ASSERT_NEAR(vip[k], refVIP(1, k), 1e-4) << k;

  // DModX weighted by the modelling power of each component count.
  const reftable::Table& weighted = reftable::Find(tables, "DMODXW");
  const reftable::Table& weightedNormalised = reftable::Find(tables, "DMODXWN");
  for (int a = 1; a <= 3; ++a) {
    const NCDataVector<float> d = model->GetDModX(a, TriState::Yes, TriState::No);
    const NCDataVector<float> dn = model->GetDModX(a, TriState::Yes, TriState::Yes);
    ASSERT_EQ(d.Size(), 60);
    ASSERT_EQ(dn.Size(), 60);
    for (int i = 1; i <= 60; ++i) {
      EXPECT_NEAR(d[i], weighted(a, i), 1e-4 * weighted(a, i)) << a << ", " << i;
      EXPECT_NEAR(dn[i], weightedNormalised(a, i), 1e-4 * weightedNormalised(a, i)) << a << ", " << i;
    }
  }
}

// What the Y side shows in the units of the data: the standard errors of
// the fitted octane (numpy, reference/pls_gasoline.py) and the
// cross-validated prediction errors taken back through the pipe, which for
// an autoscaled response are the scaled ones times its standard deviation.
TEST_F(PLSModelTest, StandardErrorsAndCrossValidatedErrorsInTheUnitsOfTheData) {
  PLSHold model = TableModel(plstest::GasolineTable(), 1, true);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false)) << a;
  ASSERT_EQ(model->GetComponents(), 3);
  const auto tables = reftable::ReadTables("pls_gasoline.txt");
  const reftable::Table& se = reftable::Find(tables, "SE");
  const double sy = reftable::Find(tables, "SY")(1, 1);

  const NCDataVector<float> lower = model->GetSerrL(3, 1, TriState::No, TriState::No);
  const NCDataVector<float> upper = model->GetSerrU(3, 1, TriState::No, TriState::No);
  ASSERT_EQ(lower.Size(), 60);
  ASSERT_EQ(upper.Size(), 60);
  for (int i = 1; i <= 60; ++i) {
    EXPECT_NEAR(lower[i], se(1, i), 1e-4 * se(1, i)) << i;
    EXPECT_NEAR(upper[i], se(1, i), 1e-4 * se(1, i)) << i;
  }
  // The cache keeps the first units asked for; a cleared one gives octane.
  model->ClearCache();
  const NCDataVector<float> lowerOctane = model->GetSerrL(3, 1, TriState::Yes, TriState::Yes);
  const NCDataVector<float> upperOctane = model->GetSerrU(3, 1, TriState::Yes, TriState::Yes);
  for (int i = 1; i <= 60; ++i) {
    EXPECT_NEAR(lowerOctane[i], -se(1, i) * sy, 2e-4 * se(1, i) * sy) << i;
    EXPECT_NEAR(upperOctane[i], se(1, i) * sy, 2e-4 * se(1, i) * sy) << i;
  }

  const NCDataMatrix<float> scaled = model->GetCVPredictionErrors(3, TriState::No, TriState::No);
  const NCDataMatrix<float> octane = model->GetCVPredictionErrors(3, TriState::Yes, TriState::Yes);
  ASSERT_EQ(scaled.SizeRows(), 60);
  ASSERT_EQ(octane.SizeRows(), 60);
  double ss = 0;
  for (int i = 1; i <= 60; ++i) {
    EXPECT_NEAR(octane[i][1], scaled[i][1] * sy, 1e-4 + 1e-4 * std::fabs(scaled[i][1] * sy)) << i;
    ss += static_cast<double>(octane[i][1]) * octane[i][1];
  }
  EXPECT_NEAR(model->GetRMSEcv(3)[1], std::sqrt(ss / 60), 1e-5);
  // The spread of the cross-validated errors in the options' units (here
  // the data's), Y terms by components: divisor n - 1 about their mean.
  double mean = 0;
  for (int i = 1; i <= 60; ++i) mean += octane[i][1] / 60.0;
  double spread = 0;
  for (int i = 1; i <= 60; ++i) spread += (octane[i][1] - mean) * (octane[i][1] - mean);
  const NCDataMatrix<float> errorSpread = model->GetCVPredictionErrorStdDev();
  ASSERT_EQ(errorSpread.SizeRows(), 1);
  ASSERT_EQ(errorSpread.SizeColumns(), 3);
  EXPECT_NEAR(errorSpread[1][3], std::sqrt(spread / 59), 1e-5 * std::sqrt(spread / 59));

  // The observation risk by hand, in scaled units: the cross-validated
  // error's square and the fitted residual's square, each with the residual
  // variance added (of the whole Y block, or of the term alone).
  const NCDataMatrix<float> fitted = model->GetYResiduals(3, false, false, TriState::No);
  const double V = model->GetYResidualVariance(3), s2 = model->GetS2VarY(3)[1];
  ASSERT_GT(V, 0.0);
  ASSERT_GT(s2, 0.0);
  const NCDataVector<float> risk = model->GetORisk(3), termRisk = model->GetORisk(3, 1);
  ASSERT_EQ(risk.Size(), 60);
  for (int i : {1, 17, 60}) {
    const double p = double(scaled[i][1]) * scaled[i][1], r = double(fitted[i][1]) * fitted[i][1];
    EXPECT_NEAR(risk[i], std::sqrt((p + V) / (r + V)), 1e-5) << i;
    EXPECT_NEAR(termRisk[i], std::sqrt((p + s2) / (r + s2)), 1e-5) << i;
  }
  EXPECT_EQ(model->GetORisk(3, 2)[1], -99.0f) << "no second Y term";
}

// VIP over the original variables of a model whose first 16 X variables are
// the kept coefficients of a wavelet compression of 64 spectral values: the
// weights of each component are taken back to the spectrum and weighed by
// the Y variation the component explains (numpy, reference/vip_wavelet.py).
TEST_F(PLSModelTest, VIPOverTheSpectrumOfWaveletCoefficients) {
  PLSHold model = TableModel(plstest::GasolineTable(), 1, false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false)) << a;
  const ColumnTerms& terms = *model->GetXTerms();
  ASSERT_EQ(terms.Size(), 401);
  WaveletReconstructor::IDVector ids, coefficients;
  for (int k = 1; k <= 401; ++k) ids.push_back(terms[k].GetMotherVariable(1));
  for (int k = 1; k <= 16; ++k) coefficients.push_back(ids[k]);
  WaveletOptions wavelet;
  wavelet.SetWaveletFunction(Wavelet::Daubechies);
  wavelet.SetWaveletOrder(1);
  wavelet.SetDetrend(Wavelet::DetrendNone);
  NCIntegralVector<int, -99> kept;
  for (int p = 1; p <= 16; ++p) kept.push_back(p);
  WCSModel* wcs = new WCSModel(64, &kept, nullptr, &wavelet, nullptr, nullptr, -99.0);
  wcs->SetTransformedIDs(new WaveletReconstructor::IDVector(coefficients));

  const auto tables = reftable::ReadTables("vip_wavelet.txt");
  const NCDataVector<float> weights = reftable::ToMatrix<float>(reftable::Find(tables, "WEIGHTS"))[1];
  const reftable::Table& expected = reftable::Find(tables, "VIP");
  const NCDataVector<float> unused(401, 0.0f);
  std::unique_ptr<NCDataVector<float>> vip(
      WaveletReconstructor::ReconstructVector(wcs, WaveletReconstructor::VIP, &unused, &ids, model.get(), &weights));
  wcs->DecrementUseCount();
  ASSERT_NE(vip, nullptr);
  ASSERT_EQ(vip->Size(), 449);
  double squares = 0;
  for (int k = 1; k <= 449; ++k) {
    EXPECT_NEAR((*vip)[k], expected(1, k), 2e-4 + 2e-4 * expected(1, k)) << k;
    squares += static_cast<double>((*vip)[k]) * (*vip)[k];
  }
  EXPECT_NEAR(squares, 449.0, 1e-2) << "the squared VIP add up to the number of variables";
}

// Every result the saved model gives back, as the bits of its floats:
// scores, loadings, weights, Y weights and scores, DModX and the fit
// statistics of every component.
std::vector<std::uint32_t> PLSSavedResultBits(const NCPLSModel& model) {
  std::vector<std::uint32_t> bits;
  const auto add = [&bits](float v) {
    std::uint32_t word = 0;
    std::memcpy(&word, &v, sizeof word);
    bits.push_back(word);
  };
  for (const NCDataMatrix<float>& m : {model.GetT(), model.GetP(TriState::No), model.GetW(TriState::No), model.GetC(),
                                       model.GetU()})
    for (int i = 1; i <= m.SizeRows(); ++i)
      for (int j = 1; j <= m.SizeColumns(); ++j) add(m[i][j]);
  for (int a = 1; a <= model.GetComponents(); ++a) {
    const NCDataVector<float> d = model.GetDModX(a, TriState::No, TriState::No);
    for (int i = 1; i <= d.Size(); ++i) add(d[i]);
    for (float v : {model.GetQ2(a), model.GetQ2Cum(a), model.GetQ2Lim(a), model.GetR2X(a), model.GetR2Y(a),
                    model.GetSSX(a), model.GetEigenValue(a)})
      add(v);
  }
  return bits;
}

// A fit of several components written once, after its last one: the same
// bits as that many calls of NextComponent, each of which writes the whole
// model, and the same once the project is read again.
TEST_F(PLSModelTest, FittingSeveralComponentsWritesTheModelOnceWithTheBitsOfOneAtATime) {
  PLSHold stepped = TableModel(plstest::LatentTable(40, 12, 1, 11), 1, true);
  ASSERT_TRUE(stepped);
  counting->writes.clear();
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(stepped->NextComponent(nullptr, true, true)) << a;
  EXPECT_EQ(counting->writes["ncmodel1"], 3);
  const std::vector<std::uint32_t> expected = PLSSavedResultBits(*stepped);
  stepped.reset();

  // The same workset once more, as model 2.
  const int second = SaveWorkset();
  ASSERT_EQ(second, 2);
  PLSHold together = ModelAs<NCPLSModel>(second);
  ASSERT_TRUE(together);
  counting->writes.clear();
  together->FitComponents(3, nullptr);
  EXPECT_EQ(together->GetComponents(), 3);
  EXPECT_EQ(counting->writes["ncmodel2"], 1);
  EXPECT_EQ(PLSSavedResultBits(*together), expected);
  together->FitComponents(2, nullptr);
  EXPECT_EQ(together->GetComponents(), 3) << "fewer than in use: nothing";
  EXPECT_EQ(counting->writes["ncmodel2"], 1);
  together.reset();

  Reopen();
  PLSHold read = ModelAs<NCPLSModel>(second);
  ASSERT_TRUE(read);
  EXPECT_EQ(PLSSavedResultBits(*read), expected);
}

TEST_F(PLSModelTest, AutoFitWithoutCrossValidationKeepsOneComponentAndSavesOnce) {
  PLSHold model = TableModel(plstest::LatentTable(30, 8, 1, 5), 1, false);
  ASSERT_TRUE(model);
  counting->writes.clear();
  model->AutoFit(nullptr);
  EXPECT_EQ(model->GetComponents(), 1);
  EXPECT_EQ(model->GetComponentsCalculated(), 1);
  EXPECT_EQ(model->GetSignificance(1), SignificanceE::NA);
  EXPECT_EQ(counting->writes["ncmodel1"], 1);
  // Nothing of the rounds to show.
  EXPECT_EQ(model->GetCCVSet(1), nullptr);
  EXPECT_EQ(model->GetWCVStdDev(1, TriState::No).Size(), 0);
  try {
    model->GetRegressionCoefficientCVSet(1, 1, TriState::No);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Can not calculate jack-knifed regression coefficients for model 1.\nNo jack-knifed "
                              "parameters are available.");
  }
  try {
    model->GetVIPCVSet(1, TriState::No);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Can not calculate VIP (cross validation) for model 1.\nNo cross validation "
                              "parameters are available.");
  }
}

TEST_F(PLSModelTest, CrossValidatedFitKeepsSignificantComponentsWithTheirYStatistics) {
  PLSHold model = TableModel(plstest::LatentTable(40, 12, 2, 17), 2, true);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  const int A = model->GetComponents();
  ASSERT_GE(A, 1);
  for (int a = 1; a <= A; ++a) EXPECT_TRUE(SignificanceE::IsSignificant(model->GetSignificance(a))) << a;
  EXPECT_GT(model->GetQ2Cum(A), 0.5f);
  EXPECT_GT(model->GetR2YCum(A), 0.8f);
  // Per component: one Q2 row per Y variable, one W and C set row per round.
  ASSERT_EQ(model->GetQ2VY().SizeRows(), A);
  ASSERT_EQ(model->GetQ2VY().SizeColumns(), 2);
  ASSERT_NE(model->GetCCVSet(1), nullptr);
  EXPECT_EQ(model->GetCCVSet(1)->SizeRows(), 7);
  EXPECT_EQ(model->GetWCVSet(1, TriState::No).SizeRows(), 7);
  EXPECT_EQ(model->GetCCVStdDev(1).Size(), 2);

  // The cross-validated errors in the data's units give RMSEcv; it is not
  // below the fit's own error.
  const NCDataVector<float> rmsee = model->GetRMSEE(A);
  const NCDataVector<float> rmsecv = model->GetRMSEcv(A);
  ASSERT_EQ(rmsecv.Size(), 2);
  for (int m = 1; m <= 2; ++m) {
    EXPECT_GT(rmsecv[m], 0.0f);
    EXPECT_GE(rmsecv[m], 0.9f * rmsee[m]);
  }
  const NCDataMatrix<float> scaledErrors = model->GetCVPredictionErrors(A, TriState::No, TriState::No);
  EXPECT_EQ(scaledErrors.SizeRows(), 40);
  EXPECT_EQ(scaledErrors.GetNumMisVal(), 0);

  // Coefficients of the rounds spread around the model's.
  const NCDataMatrix<float> cvSet = model->GetRegressionCoefficientCVSet(A, 1, TriState::No);
  EXPECT_EQ(cvSet.SizeRows(), 7);
  EXPECT_EQ(cvSet.SizeColumns(), 13);
  const NCDataVector<float> spread = model->GetRegressionCoefficientCVStdDev(A, 1, TriState::No);
  for (int k = 2; k <= 13; ++k) EXPECT_GE(spread[k], 0.0f) << k;
  const NCDataMatrix<float> vipSet = model->GetVIPCVSet(A, TriState::No);
  EXPECT_EQ(vipSet.SizeRows(), 7);
  EXPECT_EQ(vipSet.SizeColumns(), 12);
  EXPECT_EQ(model->GetVIPCVSetStdDev(A, TriState::No).Size(), 12);
  EXPECT_EQ(model->GetTcvExcluded().SizeColumns(), 40);
}

TEST_F(PLSModelTest, StatisticsOfTheFittedY) {
  PLSHold model = TableModel(plstest::LatentTable(30, 6, 1, 23), 1, false);
  ASSERT_TRUE(model);
  NCProgress progress("", 0.0f, 1.0f, false, true, true, nullptr);
  for (int a = 1; a <= 2; ++a) {
    ASSERT_TRUE(model->NextComponent(&progress, true, false));
    EXPECT_EQ(progress.GetText(), "PLS component " + std::to_string(a));
  }
  // RMSEE of the components in use, cached under their number.
  const NCDataVector<float> inUse = model->GetRMSEE(-1);
  EXPECT_EQ(inUse, model->GetRMSEE(2));
  EXPECT_NE(model->GetCachedMatrix(MatrixID(2, MatrixID::RMSEE, 0)), nullptr);
  EXPECT_GT(inUse[1], 0.0f);
  // VIP of no components has no denominator.
  const NCDataVector<float> vip0 = model->GetVIP(0, TriState::No);
  ASSERT_EQ(vip0.Size(), 6);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(vip0[k], -99.0f) << k;
  // VIP values have a mean square of 1 over the terms.
  const NCDataVector<float> vip = model->GetVIP(2, TriState::No);
  double meanSquare = 0;
  for (int k = 1; k <= 6; ++k) meanSquare += vip[k] * vip[k] / 6.0;
  EXPECT_NEAR(meanSquare, 1.0, 1e-4);
  // The residual variance of a centred model before any component divides
  // by the present values less one per Y term.
  float df = 0;
  EXPECT_NEAR(model->GetYResidualVariance(0, &df), model->GetSSY(0) / 29.0f, 1e-4);
  EXPECT_EQ(df, 29.0f);
  EXPECT_EQ(model->GetYResidualVariance(3), -99.0f);
  EXPECT_NEAR(model->GetR2YCum(2), model->GetR2Y(1) + model->GetR2Y(2), 1e-5);
  // Fitted Y plus residuals give the observed Y in the data's units.
  const NCDataMatrix<float> observed = model->GetYVariables(true, true);
  const NCDataMatrix<float> fitted = model->GetYPred(2, TriState::Yes, TriState::Yes);
  const NCDataMatrix<float> residuals = model->GetYResiduals(2, true, true, TriState::No);
  for (int i = 1; i <= 30; ++i) EXPECT_NEAR(fitted[i][1] + residuals[i][1], observed[i][1], 1e-3) << i;
  EXPECT_NEAR(observed[1][1], dataSet->GetData()->operator[](1)[1], 1e-3);
  // The kinds of coefficients of a unit-variance workset without expanded
  // terms: the same slopes for uncentred and centred X, their constants the
  // data's and Y's means; MLR and scaled ones differ by the Y weight only.
  const NCDataMatrix<float> scaled =
      model->GetRegressionCoefficients(2, PredictiveModel::CenteredScaled, TriState::No, TriState::No);
  const NCDataMatrix<float> unscaled =
      model->GetRegressionCoefficients(2, PredictiveModel::Unscaled, TriState::No, TriState::No);
  const NCDataMatrix<float> centred =
      model->GetRegressionCoefficients(2, PredictiveModel::Centered, TriState::No, TriState::No);
  const NCDataMatrix<float> mlr = model->GetRegressionCoefficients(2, PredictiveModel::MLR, TriState::No, TriState::No);
  const float v = model->GetYScalingWeights()[1];
  const double yMean = observed.GetColumnMean(1);
  EXPECT_NEAR(centred[1][1], yMean, 1e-3);
  EXPECT_NEAR(mlr[1][1], yMean, 1e-3);
  double constant = yMean;
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(unscaled[k + 1][1], centred[k + 1][1], 1e-6) << k;
    EXPECT_NEAR(mlr[k + 1][1] * v, scaled[k + 1][1], 1e-5) << k;
    constant -= unscaled[k + 1][1] * dataSet->GetData()->GetColumnMean(k + 1);
  }
  EXPECT_NEAR(unscaled[1][1], constant, 1e-3);
  // Rotation of one response divides by B'B and keeps the constant.
  const NCDataMatrix<float> rotated = model->GetRegressionCoefficientsRotated(2, PredictiveModel::CenteredScaled,
                                                                              TriState::No);
  double btb = 0;
  for (int k = 2; k <= 7; ++k) btb += static_cast<double>(scaled[k][1]) * scaled[k][1];
  EXPECT_EQ(rotated[1][1], scaled[1][1]);
  for (int k = 2; k <= 7; ++k) EXPECT_NEAR(rotated[k][1], scaled[k][1] / btb, 1e-3) << k;
  // The distance to the model in Y and its probability.
  const NCDataVector<float> dmody = model->GetDModY(2, TriState::No);
  const NCDataVector<float> pmody = model->GetPModY(2);
  ASSERT_EQ(dmody.Size(), 30);
  for (int i = 1; i <= 30; ++i) {
    EXPECT_GE(dmody[i], 0.0f);
    EXPECT_GE(pmody[i], 0.0f);
    EXPECT_LE(pmody[i], 1.0f);
  }
  // Standard errors in scaled units are symmetric and positive.
  const NCDataVector<float> lower = model->GetSerrL(2, 1, TriState::No, TriState::No);
  const NCDataVector<float> upper = model->GetSerrU(2, 1, TriState::No, TriState::No);
  for (int i = 1; i <= 30; ++i) {
    EXPECT_GT(lower[i], 0.0f);
    EXPECT_EQ(lower[i], upper[i]);
  }
}

TEST_F(PLSModelTest, TooFewObservationsRefuseAComponentAndLeaveTheModel) {
  // N = 6, centred: 5 components use up the degrees of freedom.
  PLSHold model = TableModel(plstest::LatentTable(6, 8, 1, 3), 1, false);
  ASSERT_TRUE(model);
  // Fitted as the automatic fit does, without a save after each component.
  for (int a = 1; a <= 5; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false)) << a;
  modeltest::ExpectNoFurtherComponent(*model, true);

  for (bool y : {false, true}) {
    try {
      if (y)
        model->GetRawYResiduals(6);
      else
        model->GetXResiduals(6, false, false, TriState::No, TriState::No);
      ADD_FAILURE() << "no error";
    } catch (const NCError& error) {
      EXPECT_STREQ(error.Why(),
                   "Can not get the residuals for component 6 for model 1.\nThe model only contains 5 components");
    }
  }
}

// The record's spread of the unscaled Y residuals of every component: the
// PLS model forms each prediction from the one before and sums the
// residuals without a matrix of them, with the bits of the residuals
// themselves (the responses less each prediction taken back), for one and
// two responses, with missing responses, and for a range that starts past 0.
// On a team of four the predictions are formed one task each from the Y
// block read from the record; on one thread each from the one before.
TEST_F(PLSModelTest, ResidualSquaresOfEveryComponentHaveTheBitsOfTheResiduals) {
  const PLSTeamOf team(4);
  struct Case {
    const char* name;
    int responses;
    std::vector<std::pair<int, int>> missing;  // (row, response)
    int first;
  };
  const Case cases[] = {
      {"one response", 1, {}, 0},
      {"two responses with missing cells", 2, {{3, 1}, {7, 2}, {8, 2}}, 0},
      {"from the first component", 2, {{5, 1}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on a project of its own.
    if (&c != &cases[0]) {
      TearDown();
      SetUp();
    }
    NCDataMatrix<float> table = plstest::LatentTable(30, 8, c.responses, 29);
    for (const auto& [row, response] : c.missing) table(row, response, NCMisVal<float>);
    PLSHold model = TableModel(table, c.responses, false);
    ASSERT_TRUE(model);
    model->FitComponents(3, nullptr);
    ASSERT_EQ(model->GetComponents(), 3);
    ASSERT_EQ(ModelPipes::FindLive(project.get(), 1), nullptr);
    const std::vector<PredictiveModel::YResidualSquares> fast = model->GetUnscaledYResidualSquares(c.first, 3);
    const std::vector<PredictiveModel::YResidualSquares> direct =
        model->PredictiveModel::GetUnscaledYResidualSquares(c.first, 3);
    // The predictions formed beside the responses' read, or after it on
    // this thread alone.
    std::vector<PredictiveModel::YResidualSquares> serial;
    {
      const NCMultiThreading::ThreadingControl::SerialScope alone;
      serial = model->GetUnscaledYResidualSquares(c.first, 3);
    }
    ASSERT_EQ(fast.size(), static_cast<std::size_t>(4 - c.first));
    ASSERT_EQ(direct.size(), fast.size());
    ASSERT_EQ(serial.size(), fast.size());
    for (std::size_t k = 0; k < fast.size(); ++k) {
      EXPECT_EQ(std::memcmp(&fast[k].ss, &direct[k].ss, sizeof(double)), 0)
          << k << ": " << fast[k].ss << " against " << direct[k].ss;
      EXPECT_EQ(std::memcmp(&serial[k].ss, &direct[k].ss, sizeof(double)), 0) << k;
      EXPECT_EQ(fast[k].present, direct[k].present) << k;
      EXPECT_EQ(fast[k].present, 30L * c.responses - static_cast<long>(c.missing.size())) << k;
      EXPECT_GT(fast[k].ss, 0.0) << k;
    }
  }
}

// The record's predictions formed by many tasks at once on a team of
// eight, each adding the same score and Y weight rows of the model: the
// model's rows are the same afterwards, every call has the bits of the
// residuals, and nothing the tasks shared is freed or written twice (a
// task holding a row of the model by a copy counted its use count, which
// is not atomic, beside the others: counts were lost and a row's buffer
// freed while the model held it, a heap corrupted at exit). The address
// and thread sanitizer builds report such a fault in this test directly.
TEST_F(PLSModelTest, PredictionTasksOnATeamLeaveTheModelsRowsAsTheyWere) {
  const PLSTeamOf team(8);
  const int rows = 1500, components = 6;
  PLSHold model = TableModel(plstest::LatentTable(rows, 12, 1, 37), 1, false);
  ASSERT_TRUE(model);
  model->FitComponents(components, nullptr);
  ASSERT_EQ(model->GetComponents(), components);
  ASSERT_EQ(ModelPipes::FindLive(project.get(), 1), nullptr);
  const std::vector<std::vector<float>> scoresBefore = matrixtest::Table(model->GetT());
  const std::vector<std::vector<float>> weightsBefore = matrixtest::Table(model->GetC());
  const std::vector<PredictiveModel::YResidualSquares> direct =
      model->PredictiveModel::GetUnscaledYResidualSquares(-1, components);
  ASSERT_EQ(direct.size(), static_cast<std::size_t>(components + 2));
  for (int call = 0; call < 20; ++call) {
    const std::vector<PredictiveModel::YResidualSquares> fast = model->GetUnscaledYResidualSquares(-1, components);
    ASSERT_EQ(fast.size(), direct.size()) << call;
    for (std::size_t k = 0; k < fast.size(); ++k) {
      EXPECT_EQ(std::memcmp(&fast[k].ss, &direct[k].ss, sizeof(double)), 0) << call << ", " << k;
      EXPECT_EQ(fast[k].present, direct[k].present) << call << ", " << k;
    }
  }
  EXPECT_EQ(matrixtest::Table(model->GetT()), scoresBefore);
  EXPECT_EQ(matrixtest::Table(model->GetC()), weightsBefore);
}

// What the user is told, and on which thread: a message from a helper of
// the thread team would reach the toolkit off its own thread.
class PLSThreadNotingComm : public ScriptedUserComm {
public:
  void FatalError(const char* text, const char* caption) override {
    const std::lock_guard<std::mutex> lock(mutex);
    threads.push_back(std::this_thread::get_id());
    ScriptedUserComm::FatalError(text, caption);
  }
  void InformUser(const char* text, const char* caption, ULONG messageId) override {
    const std::lock_guard<std::mutex> lock(mutex);
    threads.push_back(std::this_thread::get_id());
    ScriptedUserComm::InformUser(text, caption, messageId);
  }
  std::vector<std::thread::id> threads;  // one per message, in order

private:
  std::mutex mutex;
};

// A response taken back through e^x: the model's predictions of its small
// values go below zero, which the logarithm cannot take back, and the
// user is told of the values lost. The predictions are taken back on the
// helpers of a team of four, each a task of its own (the Y block read from
// the record) or one after the other (the live pipe held); the user hears
// what one thread alone tells, each message once, on the calling thread.
TEST_F(PLSModelTest, ValuesLostTakingPredictionsBackAreToldOnTheCallingThread) {
  NCDataMatrix<float> table = plstest::LatentTable(40, 6, 1, 53);
  MakeDataSet(table, 1);
  const int number = SaveWorkset(ModelTypeE::PLSModel, [](WorksetSpec& spec) {
    int y = 0;
    for (int n = 1; n <= spec.SizeTerms() && y == 0; ++n)
      if (spec.GetBlock(n) == BlockE::YBlock) y = n;
    ASSERT_GT(y, 0);
    TransformStruct exponential;
    exponential.SetTransform(TransformE::Exponential);
    exponential.SetConstant(1, 1.0f);
    exponential.SetConstant(2, -45.0f);
    spec.SetTransform(y, &exponential);
  });
  ASSERT_EQ(number, 1);
  PLSHold model = ModelAs<NCPLSModel>(number);
  ASSERT_TRUE(model);
  model->FitComponents(3, nullptr);
  ASSERT_EQ(model->GetComponents(), 3);

  struct Told {
    std::vector<ScriptedUserComm::Entry> entries;
    std::vector<std::thread::id> threads;
  };
  const auto tell = [&] {
    auto* comm = new PLSThreadNotingComm;
    const datasettest::UserCommScope user{comm};
    (void)model->GetUnscaledYResidualSquares(-1, 3);
    return Told{comm->GetEntries(), comm->threads};
  };
  Told alone;
  {
    const NCMultiThreading::ThreadingControl::SerialScope serial;
    alone = tell();
  }
  ASSERT_FALSE(alone.entries.empty()) << "no value was lost taking the predictions back";
  for (const ScriptedUserComm::Entry& entry : alone.entries) EXPECT_EQ(entry.kind, ScriptedUserComm::Entry::Inform);

  const PLSTeamOf team(4);
  for (const bool live : {false, true}) {
    SCOPED_TRACE(live ? "the live pipe held" : "the Y block read from the record");
    const PSPipe* held = live ? project->GetPSPipe(number) : nullptr;
    const PSPipe* found = ModelPipes::FindLive(project.get(), number);
    if (found != nullptr) found->DecrementUseCount();  // the use the look counted
    ASSERT_EQ(found != nullptr, live);
    const Told onTeam = tell();
    if (held != nullptr) held->DecrementUseCount();
    ASSERT_EQ(onTeam.entries.size(), alone.entries.size());
    for (std::size_t k = 0; k < onTeam.entries.size(); ++k) {
      EXPECT_EQ(onTeam.entries[k].kind, alone.entries[k].kind) << k;
      EXPECT_STREQ(onTeam.entries[k].text, alone.entries[k].text) << k;
      EXPECT_STREQ(onTeam.entries[k].caption, alone.entries[k].caption) << k;
      EXPECT_EQ(onTeam.threads[k], std::this_thread::get_id()) << k << ": told on a helper";
    }
  }
}

// The squares of y - p with p's cells given row after row are those of
// the matrix p, to the bit, missing cells on either side and a column
// without a present cell included; a p of another shape is refused the
// same way.
TEST(PredictiveResidualSquaresTest, CellsInRowsGiveTheBitsOfTheMatrix) {
  struct Case {
    const char* name;
    int rows, columns;
    std::vector<std::pair<int, int>> missingY, missingP;  // (row, column)
  };
  const float kMissing = NCMisVal<float>;
  const Case cases[] = {
      {"one column", 9, 1, {}, {}},
      {"missing cells on both sides", 7, 3, {{2, 1}, {5, 3}}, {{2, 2}, {6, 1}}},
      {"a column without a present cell", 4, 2, {{1, 2}, {2, 2}}, {{3, 2}, {4, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NCDataMatrix<float> y(c.rows, c.columns, 0.0f), p(c.rows, c.columns, 0.0f);
    for (int i = 1; i <= c.rows; ++i)
      for (int j = 1; j <= c.columns; ++j) {
        y(i, j, 10.0f + 0.37f * static_cast<float>(i * j) + 0.01f * static_cast<float>(i * i));
        p(i, j, 10.1f + 0.35f * static_cast<float>(i * j));
      }
    for (const auto& [i, j] : c.missingY) y(i, j, kMissing);
    for (const auto& [i, j] : c.missingP) p(i, j, kMissing);
    std::vector<float> cells;
    for (int i = 1; i <= c.rows; ++i)
      for (int j = 1; j <= c.columns; ++j) cells.push_back(p[i][j]);
    const PredictiveModel::YResidualSquares matrix = PredictiveModel::ResidualSquaresOf(y, p);
    const PredictiveModel::YResidualSquares rows =
        PredictiveModel::ResidualSquaresOf(y, cells.data(), c.rows, c.columns);
    EXPECT_EQ(std::memcmp(&rows.ss, &matrix.ss, sizeof(double)), 0) << rows.ss << " against " << matrix.ss;
    EXPECT_EQ(rows.present, matrix.present);
    EXPECT_GT(matrix.ss, 0.0);
    EXPECT_THROW(PredictiveModel::ResidualSquaresOf(y, cells.data(), c.rows - 1, c.columns), NCError);
    EXPECT_THROW(PredictiveModel::ResidualSquaresOf(y, NCDataMatrix<float>(c.rows - 1, c.columns, 0.0f)), NCError);
  }
}

// A fit's record takes its Y residuals back through the stored pipe's Y
// side, read without the X block, when no pipe is in memory: the record is
// the one, to the bit, that the same update gives with the whole pipe held
// (on a team of four: the predictions one task each from the stored Y side,
// one after the other from the live pipe's).
TEST_F(PLSModelTest, TheRecordOfAFitIsTheSameFromTheStoredPipesYSideAsFromTheWholePipe) {
  const PLSTeamOf team(4);
  NCDataMatrix<float> table = plstest::LatentTable(30, 8, 2, 31);
  table(4, 2, NCMisVal<float>);
  PLSHold model = TableModel(table, 2, false);
  ASSERT_TRUE(model);
  const int number = 1;
  ASSERT_EQ(ModelPipes::FindLive(project.get(), number), nullptr);
  // The fit's own update of the record, with no pipe in memory.
  model->FitComponents(3, nullptr);
  ASSERT_EQ(model->GetComponents(), 3);
  ASSERT_EQ(ModelPipes::FindLive(project.get(), number), nullptr);
  std::unique_ptr<ModelInfo> stored(project->GetModelInfo(number));
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->yResStdDev.Size(), 4);

  const PSPipe* whole = project->GetPSPipe(number);
  ASSERT_NE(whole, nullptr);
  ModelInfo withWholePipe(*stored);
  withWholePipe.UpdateModelInfo(model.get());
  whole->DecrementUseCount();
  for (int k = 1; k <= 4; ++k) {
    const float a = stored->yResStdDev[k], b = withWholePipe.yResStdDev[k];
    EXPECT_NE(a, -99.0f) << k;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << k << ": " << a << " against " << b;
  }
  EXPECT_TRUE(withWholePipe == *stored);

  // The responses the record's residuals start from: the dataset's own
  // columns, every observation in the dataset's order.
  const NCDataMatrix<float> y = model->GetYVariables(true, true);
  ASSERT_EQ(y.SizeRows(), 30);
  ASSERT_EQ(y.SizeColumns(), 2);
  EXPECT_EQ(y.GetNumMisVal(), 1);
  EXPECT_EQ(y.GetColumnMisVal(2), 1);
  for (int i = 1; i <= 30; ++i)
    for (int m = 1; m <= 2; ++m) {
      const float got = y[i][m], raw = table[i][m];
      EXPECT_EQ(std::memcmp(&got, &raw, sizeof got), 0) << i << "," << m;
    }
}

// Before the first component the prediction of each Y is its mean: a
// model broken off before its first component still refreshes its record.
TEST_F(PLSModelTest, WithoutComponentsTheYPredictionIsTheMean) {
  PLSHold model = TableModel(plstest::LatentTable(12, 6, 2, 2), 2, false);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->GetComponents(), 0);
  const NCDataMatrix<float> y = model->GetYVariables(true, true);
  ASSERT_EQ(y.SizeColumns(), 2);
  const NCDataMatrix<float> predicted = model->GetYPred(0, TriState::Yes, TriState::Yes);
  ASSERT_EQ(predicted.SizeRows(), 12);
  ASSERT_EQ(predicted.SizeColumns(), 2);
  const NCDataMatrix<float> residuals = model->GetYResiduals(0, true, true, TriState::No);
  for (int m = 1; m <= 2; ++m) {
    const float mean = static_cast<float>(y.GetColumnMean(m));
    for (int i = 1; i <= 12; ++i) {
      EXPECT_NEAR(predicted[i][m], mean, 1e-4f) << i << "," << m;
      EXPECT_NEAR(residuals[i][m], y[i][m] - mean, 1e-4f) << i << "," << m;
    }
  }
  ModelInfo record;
  record.UpdateModelInfo(model.get());
  EXPECT_EQ(record.SizeComponents(), 0);
}

TEST_F(PLSModelTest, AnUnsavedFitCutShortKeepsItsComponents) {
  options.cvWhenFitting = false;
  project->SetProjectModelOptions(options);
  MakeDataSet(plstest::LatentTable(6, 8, 1, 3), 1);
  ASSERT_EQ(SaveWorkset(), 1);
  // A model that is never written, as during an automatic fit.
  NCPLSModel model(1, project.get(), project->GetProjectModelOptions(), true);
  model.LoadWSData();
  for (int a = 1; a <= 5; ++a) ASSERT_TRUE(model.NextComponent(nullptr, true, false)) << a;
  datasettest::UserCommScope user{new ScriptedUserComm()};
  EXPECT_FALSE(model.NextComponent(nullptr, true, false));
  EXPECT_EQ(model.GetComponents(), 5);
  EXPECT_EQ(model.GetComponentsCalculated(), 5);
  EXPECT_EQ(model.GetT().SizeRows(), 5);
  EXPECT_FALSE(source->StreamExists("ncmodel1"));
}

TEST_F(PLSModelTest, TwoResponsesOrientEachComponentTowardsTheSecond) {
  PLSHold model = TableModel(plstest::LatentTable(25, 6, 2, 41), 2, false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  const NCDataMatrix<float> T = model->GetT();
  const NCDataMatrix<float> Y = model->GetRawYResiduals(0);
  for (int a = 1; a <= 2; ++a) {
    const NCDataVector<float> product = Y.PreMultiply(T[a]);
    EXPECT_LE(product[1], product[2]) << a;
  }
}

TEST_F(PLSModelTest, ConnectedBatchLevelProjectsAreAskedAbout) {
  PLSHold model = TableModel(plstest::LatentTable(20, 5, 1, 7), 1, false);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  info->batchLevelProjectPaths.push_back(CString("/tmp/batch-level.otp"));
  project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  const std::string before = StreamBytes("ncmodel1");
  {
    datasettest::UserCommScope user{new ScriptedUserComm({UserComm::AnswerNo, UserComm::AnswerNo})};
    EXPECT_FALSE(model->NextComponent(nullptr, true, false));
    model->SetNumberOfComponents(0);
    EXPECT_EQ(model->GetComponents(), 1);
    EXPECT_EQ(StreamBytes("ncmodel1"), before);
    EXPECT_EQ(static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->QuestionsAsked(), 2u);
  }
  datasettest::UserCommScope user{new ScriptedUserComm({UserComm::AnswerYes})};
  EXPECT_TRUE(model->NextComponent(nullptr, true, false));
  EXPECT_EQ(model->GetComponents(), 2);
}

// A fit of several components at once (the automatic fit, a fit to a
// count) asks once for the whole fit, not once per component, and the yes
// drops the links from the record it saves.
TEST_F(PLSModelTest, AFitOfSeveralComponentsAsksAboutTheBatchLevelProjectsOnce) {
  PLSHold model = TableModel(plstest::LatentTable(30, 6, 1, 7), 1, false);
  ASSERT_TRUE(model);
  model->FitComponents(1, nullptr);
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(1));
  ASSERT_EQ(info->SizeComponents(), 1);
  info->batchLevelProjectIDs.push_back(7);
  info->batchLevelProjectPaths.push_back(CString("/tmp/batch-level.otp"));
  info->batchLevelCreationInfos.emplace_back();
  project->SaveModelInfo(info.get(), ModelChangeInfo::SilentUpdate);
  const struct {
    int answer;
    int components;
    bool declined;
    int links;
  } steps[] = {{UserComm::AnswerNo, 1, true, 1}, {UserComm::AnswerYes, 3, false, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.answer);
    datasettest::UserCommScope user{new ScriptedUserComm({step.answer})};
    model->FitComponents(3, nullptr);
    EXPECT_EQ(model->GetComponents(), step.components);
    EXPECT_EQ(model->WasComponentChangeDeclined(), step.declined);
    EXPECT_EQ(static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->QuestionsAsked(), 1u);
    info.reset(project->GetModelInfo(1));
    EXPECT_EQ(info->batchLevelProjectIDs.Size(), step.links);
    EXPECT_EQ(info->batchLevelProjectPaths.Size(), step.links);
    EXPECT_EQ(static_cast<int>(info->batchLevelCreationInfos.size()), step.links);
  }
}

TEST_F(PLSModelTest, TheRecordRoundTripsThroughTheProjectFile) {
  PLSHold model = TableModel(plstest::LatentTable(40, 10, 2, 29), 2, true);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  const int A = model->GetComponents();
  ASSERT_GE(A, 1);
  const std::string stored = StreamBytes("ncmodel1");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.substr(0, 7), std::string("\x03\x00PLS\x05\x00", 7));
  EXPECT_EQ(stored.substr(7, 8), std::string("\x04\x00OnMo\x01\x00", 8));
  EXPECT_NE(stored.find(std::string("\x03\x00PMo\x01\x00", 7)), std::string::npos);
  EXPECT_EQ(modelrecordtest::Bytes(*model), stored);
  const NCDataVector<float> rmsecv = model->GetRMSEcv(A);
  const NCDataMatrix<float> coefficients =
      model->GetRegressionCoefficients(A, PredictiveModel::CenteredScaled, TriState::No, TriState::No);
  model.reset();
  Reopen();

  PLSHold read = Model(1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetComponents(), A);
  EXPECT_EQ(read->SizeYTerms(), 2);
  EXPECT_EQ(modelrecordtest::Bytes(*read), stored);
  EXPECT_EQ(read->GetRMSEcv(A), rmsecv);
  EXPECT_EQ(read->GetRegressionCoefficients(A, PredictiveModel::CenteredScaled, TriState::No, TriState::No),
            coefficients);
  // The kernel is rebuilt from the stored results and goes on.
  const int calculated = read->GetComponentsCalculated();
  read->SetNumberOfComponents(calculated);
  ASSERT_TRUE(read->NextComponent(nullptr, true, false));
  EXPECT_EQ(read->GetComponentsCalculated(), calculated + 1);
  EXPECT_EQ(read->GetSSVarY(calculated + 1).Size(), 2);
}

// The record with one version changed: the "PLS" one at offset 5, the
// "OnMo" one at offset 13, the "PMo" one after its tag.
TEST_F(PLSModelTest, RecordsOfUnknownVersionsAreRefusedAndReported) {
  PLSHold model = TableModel(plstest::LatentTable(20, 5, 1, 31), 1, false);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  const std::string stored = StreamBytes("ncmodel1");
  model.reset();
  // The Y side's "PMo" record follows the "OnMo" part.
  const std::size_t pmo = stored.find(std::string("\x03\x00PMo\x01\x00", 7));
  ASSERT_NE(pmo, std::string::npos);
  // "PLS" 1 and 6, "OnMo" 2, "PMo" 2.
  ExpectVersionsRefused(stored, {{5, 1}, {5, 6}, {13, 2}, {pmo + 5, 2}},
                        [] { return std::make_unique<NCPLSModel>(1, nullptr, nullptr, true); });
}

TEST_F(PLSModelTest, CoefficientsOfAScoreOfABaseModelResolveToItsVariables) {
  options.cvWhenFitting = false;
  project->SetProjectModelOptions(options);
  // Y, X1..X4, and S: the first score of model 1 as a variable.
  const NCDataMatrix<float> values = plstest::LatentTable(30, 5, 1, 13);
  NCIntegralVector<unsigned long, 0> variables, observations;
  std::vector<VariableInfo*> infos;
  for (int k = 1; k <= 6; ++k) {
    VariableInfo* info =
        k < 6 ? new QuantitativeVariableInfo(CString(("V" + std::to_string(k)).c_str()), CString(), -1, -1,
                                             VariableInfo::Ordinary)
              : new QuantitativeVariableInfo(CString("S"), CString(), 1, 1, VariableInfo::HierarchicalScore);
    if (k == 1) info->SetVariableBlock(VariableInfo::YIncluded);
    if (k == 6) info->SetVariableBlock(VariableInfo::XExcluded);
    infos.push_back(files.variables.Add(info, nullptr));
    variables.push_back(infos.back()->GetUniqueID());
  }
  for (int i = 1; i <= 30; ++i)
    observations.push_back(datasettest::AddObservation(files, ("O" + std::to_string(i)).c_str()));
  NCDataMatrix<float> copy = values;
  dataSet = new NCDataSet(&files, "Data", 1, &copy, &observations, &variables, "", nullptr, nullptr, false);
  files.dataSets[1] = dataSet;

  ASSERT_EQ(SaveWorkset(), 1);
  PLSHold base = Model(1);
  ASSERT_TRUE(base);
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(base->NextComponent(nullptr, true, false));
  // The top model: Y on X1, X2 and the score.
  infos[5]->SetVariableBlock(VariableInfo::XIncluded);
  infos[3]->SetVariableBlock(VariableInfo::XExcluded);
  infos[4]->SetVariableBlock(VariableInfo::XExcluded);
  ASSERT_EQ(SaveWorkset(), 2);
  PLSHold top = Model(2);
  ASSERT_TRUE(top);
  ASSERT_EQ(top->SizeXTerms(), 3);
  ASSERT_TRUE(top->NextComponent(nullptr, true, false));
  EXPECT_TRUE(top->ResolveHierarchicalCoefficients(TriState::Yes));
  EXPECT_FALSE(top->ResolveHierarchicalCoefficients(TriState::No));
  EXPECT_FALSE(base->ResolveHierarchicalCoefficients(TriState::Yes));

  const NCDataMatrix<float> raw = top->GetRawCoefficients(1);
  const NCDataMatrix<float> wStar = base->GetWStar(TriState::No);
  const ColumnTerms& topTerms = *top->GetXTerms();
  auto rawOf = [&](unsigned long variable) {
    for (int k = 1; k <= topTerms.Size(); ++k)
      if (topTerms[k].GetMotherVariable(1) == variable) return static_cast<double>(raw[k][1]);
    return 0.0;
  };
  const double score = rawOf(variables[6]);
  const NCDataMatrix<float> resolved =
      top->GetRegressionCoefficients(1, PredictiveModel::CenteredScaled, TriState::No, TriState::Yes);
  const ColumnTerms* resolvedTerms = top->GetResolvedHierarchicalCoeffColumnTerms();
  ASSERT_NE(resolvedTerms, nullptr);
  ASSERT_EQ(resolvedTerms->Size(), 4);
  ASSERT_EQ(resolved.SizeRows(), 5);
  // The top model's own variables first, then those reached through model 1.
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ((*resolvedTerms)[k].GetMotherVariable(1), variables[k + 1]) << k;
    const double expected = rawOf(variables[k + 1]) + score * wStar[1][k];
    EXPECT_NEAR(resolved[k + 1][1], expected, 1e-5) << k;
  }
  // Without resolution the score keeps its own row.
  EXPECT_EQ(top->GetRegressionCoefficients(1, PredictiveModel::CenteredScaled, TriState::No, TriState::No).SizeRows(),
            4);
}

TEST(PLSCoefficientRotation, AnIllConditionedMatrixGivesMissingValuesAndOneMessage) {
  // Two almost equal columns: B'B has a condition ratio far above 300.
  NCDataMatrix<float> B(4, 2, 0.0f);
  for (int k = 1; k <= 4; ++k) {
    B(k, 1, static_cast<float>(k));
    B(k, 2, static_cast<float>(k) * 1.0001f);
  }
  datasettest::UserCommScope user{new ScriptedUserComm()};
  PredictiveModel::RotateCoefficients(B);
  for (int k = 1; k <= 4; ++k)
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(B[k][j], -99.0f);
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_STREQ(entries[0].caption, "Rotated Coefficients");

  // A well conditioned one: B (B'B)^-1, so that B' times the result is I.
  NCDataMatrix<float> good(3, 2, 0.0f);
  good(1, 1, 1.0f);
  good(2, 2, 2.0f);
  good(3, 1, 1.0f);
  NCDataMatrix<float> rotated = good;
  PredictiveModel::RotateCoefficients(rotated);
  const NCDataMatrix<float> identity = good.MatrixMultiply(rotated, true, false);
  EXPECT_NEAR(identity[1][1], 1.0f, 1e-5);
  EXPECT_NEAR(identity[2][2], 1.0f, 1e-5);
  EXPECT_NEAR(identity[1][2], 0.0f, 1e-5);
  EXPECT_EQ(entries.size(), 1u);
}

// ------------------------------------------------------------ the rules

// Workset data of N observations, K X terms and M Y terms, centred.
std::unique_ptr<PSData> PLSRuleData(int N, int K, int M) {
  auto block = [N](int first, int count) {
    auto* b = new BlockData;
    b->values = NCDataMatrix<float>(N, count, 0.0f);
    for (int i = 1; i <= N; ++i)
      for (int k = 1; k <= count; ++k) b->values(i, k, static_cast<float>((i * 7 + (first + k) * 3) % 11) - 5.0f);
    b->centered = true;
    for (int k = 1; k <= count; ++k) {
      NCIntegralVector<unsigned long, 0> mothers;
      mothers.push_back(static_cast<unsigned long>(first + k));
      b->terms.AppendTerm(ColumnTerm(mothers, nullptr, nullptr));
    }
    return b;
  };
  NCIntegralVector<unsigned long, 0> rows;
  for (int i = 1; i <= N; ++i) rows.push_back(static_cast<unsigned long>(100 + i));
  return std::make_unique<PSData>(block(0, K), block(K, M), &rows, nullptr, nullptr);
}

// A PLS model whose statistics a test sets by hand before asking for the
// verdict on its newest component.
class PLSRuleModel : public NCPLSModel {
public:
  PLSRuleModel(int N, int K, int M) : NCPLSModel(1, nullptr, nullptr, true) {
    LoadData(*PLSRuleData(N, K, M));
    options.cvWhenFitting = true;
    options.cvRounds = 7;
  }
  // Component A explaining r2y of Y and r2vy of each Y variable, with the
  // given Q2 and limit and Q2 of each Y variable.
  SignificanceE::Significance Verdict(int A, float r2y, const std::vector<float>& r2vy, float q2Value, float limit,
                                      int passing) {
    const int M = SizeYTerms();
    components = componentsCalculated = A;
    ySS = NCDataVector<float>(A + 1, 100.0f);
    ySS(A + 1, 100.0f * (1.0f - r2y));
    ySSVar = NCDataMatrix<float>(A + 1, M, 1.0f);
    for (int m = 1; m <= M; ++m) ySSVar(A + 1, m, 1.0f - (m <= static_cast<int>(r2vy.size()) ? r2vy[m - 1] : 0.0f));
    q2 = NCDataVector<float>(A, 0.0f);
    q2(A, q2Value);
    q2Lim = NCDataVector<float>(A, limit);
    q2VY = std::make_unique<NCDataMatrix<float>>(A, M, -1.0f);
    for (int m = 1; m <= passing && m <= M; ++m) (*q2VY)(A, m, 0.5f);
    return GetSignificance();
  }
  using ProjectionModel::options;
};

// A model without project of x1 at lags 0, 1, 2 and 4 and of x2, with one
// response, fitted with one component.
class LaggedPLSModel : public NCPLSModel {
public:
  LaggedPLSModel() : NCPLSModel(1, nullptr, nullptr, true) {
    const int N = 20;
    auto* x = new BlockData;
    auto* y = new BlockData;
    x->values = NCDataMatrix<float>(N, 5, 0.0f);
    y->values = NCDataMatrix<float>(N, 1, 0.0f);
    for (int i = 1; i <= N; ++i) {
      for (int k = 1; k <= 5; ++k) x->values(i, k, static_cast<float>((i * (k + 2) + k * k) % 9) - 4.0f);
      y->values(i, 1, x->values[i][1] + 0.5f * x->values[i][3] - x->values[i][5]);
    }
    x->centered = y->centered = true;
    const int lags[] = {0, 1, 2, 4};
    for (int lag : lags) {
      NCIntegralVector<unsigned long, 0> mothers;
      mothers.push_back(1);
      NCIntegralVector<int, -99> lagVector;
      lagVector.push_back(lag);
      x->terms.AppendTerm(ColumnTerm(mothers, &lagVector, nullptr));
    }
    for (unsigned long id : {2ul, 3ul}) {
      NCIntegralVector<unsigned long, 0> mothers;
      mothers.push_back(id);
      (id == 2 ? x : y)->terms.AppendTerm(ColumnTerm(mothers, nullptr, nullptr));
    }
    NCIntegralVector<unsigned long, 0> rows;
    for (int i = 1; i <= N; ++i) rows.push_back(static_cast<unsigned long>(100 + i));
    LoadData(PSData(x, y, &rows, nullptr, nullptr));
    options.cvWhenFitting = false;
  }
};

TEST(PLSImpulseResponse, AccumulatesTheCoefficientCurveOverTheLags) {
  datasettest::UserCommScope user{new ScriptedUserComm()};
  LaggedPLSModel model;
  ASSERT_TRUE(model.NextComponent(nullptr, true, true));
  const NCDataMatrix<float> B =
      model.GetRegressionCoefficients(1, PredictiveModel::CenteredScaled, TriState::No, TriState::No);
  const double c1 = B[3][1], c2 = B[4][1], c4 = B[5][1];
  const ColumnTerm& lagged = (*model.GetXTerms())[1];
  const NCDataVector<float> response = model.GetImpulseResponse(1, lagged, 1, 1, 4);
  ASSERT_EQ(response.Size(), 4);
  EXPECT_EQ(response[1], 0.0f);
  EXPECT_EQ(response[2], 0.0f);
  EXPECT_NEAR(response[3], (c1 + c2) / 2, 1e-6);
  EXPECT_NEAR(response[4], (c1 + c2) / 2 + 2 * (c2 + c4) / 2, 1e-6);
  // Lags beyond the end are cut off.
  EXPECT_EQ(model.GetImpulseResponse(1, lagged, 1, 0, 2).Size(), 3);
  try {
    model.GetImpulseResponse(1, lagged, 1, 1, 3);
    ADD_FAILURE() << "no error";
  } catch (const NCError& error) {
    const std::string text(static_cast<const char*>(error.Why()));
    EXPECT_NE(text.find("lag interval 1 to 3"), std::string::npos) << text;
    EXPECT_NE(text.find("0, 1, 2 and 4 steps."), std::string::npos) << text;
  }
}

TEST(PLSSignificanceRules, TheRulesAndTheirBounds) {
  using S = SignificanceE;
  struct Case {
    const char* what;
    int N, K, M, A;
    float r2y;
    std::vector<float> r2vy;
    float q2, limit;
    int passing;
    int expected;
  };
  const std::vector<Case> cases = {
      {"K = 10, N = 12: component 9 uses up the observations", 12, 10, 1, 9, 0.5f, {0.5f}, 0.9f, 0.05f, 0, S::N3},
      {"K = 10, N = 12: component 8 is judged by the other rules", 12, 10, 1, 8, 0.5f, {0.5f}, 0.9f, 0.05f, 0, S::R1},
      {"little explained and no variable above 0.03", 40, 10, 2, 1, 0.005f, {0.02f, 0.03f}, 0.9f, 0.05f, 2, S::N4},
      {"little explained but one variable at 0.031", 40, 10, 2, 1, 0.005f, {0.0f, 0.031f}, 0.9f, 0.05f, 0, S::R1},
      {"Q2 above its limit", 40, 10, 1, 1, 0.5f, {0.5f}, 0.3f, 0.05f, 0, S::R1},
      {"M = 4: bound 2, 2 variables pass", 40, 10, 4, 1, 0.5f, {0.5f}, 0.0f, 0.05f, 2, S::R2},
      {"M = 4: bound 2, 1 variable does not", 40, 10, 4, 1, 0.5f, {0.5f}, 0.0f, 0.05f, 1, S::NS},
      {"M = 24: bound round(sqrt(24)) = 5, 5 pass", 60, 30, 24, 1, 0.5f, {0.5f}, 0.0f, 0.05f, 5, S::R2},
      {"M = 24: 4 do not", 60, 30, 24, 1, 0.5f, {0.5f}, 0.0f, 0.05f, 4, S::NS},
      {"M = 25: bound round(5.0) = 5, 5 pass", 60, 30, 25, 1, 0.5f, {0.5f}, 0.0f, 0.05f, 5, S::R2},
      {"M = 25: 4 do not", 60, 30, 25, 1, 0.5f, {0.5f}, 0.0f, 0.05f, 4, S::NS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PLSRuleModel model(c.N, c.K, c.M);
    EXPECT_EQ(model.Verdict(c.A, c.r2y, c.r2vy, c.q2, c.limit, c.passing), c.expected);
  }
  const std::pair<int, int> bounds[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}, {7, 3}, {24, 5}, {25, 5}, {26, 5}, {28, 6}};
  for (const auto& [M, bound] : bounds) EXPECT_EQ(NCPLSModel::SignificantYVariablesBound(M), bound) << M;
}

TEST(PLSSignificanceRules, WithoutCrossValidationEveryComponentIsNA) {
  PLSRuleModel model(20, 5, 1);
  model.options.cvWhenFitting = false;
  EXPECT_EQ(model.Verdict(1, 0.9f, {0.9f}, 0.9f, 0.05f, 1), SignificanceE::NA);
  model.options.cvWhenFitting = true;
  model.options.cvRounds = 0;
  EXPECT_EQ(model.Verdict(1, 0.9f, {0.9f}, 0.9f, 0.05f, 1), SignificanceE::NA);
}

}  // namespace
