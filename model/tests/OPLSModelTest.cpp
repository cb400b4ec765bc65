// The OPLS model on a project file: with a single response it reproduces
// the PLS model of one more component, the predictive block is never shown
// in part, the "OPLS" record round-trips and refuses newer versions, its
// predictions of the workset match the model, and the model record shows
// its predictive and orthogonal counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dataset/testing/UserCommScope.h"
#include "model/info/ModelInfo.h"
#include "model/opls/NCOPLSModel.h"
#include "model/opls/NCOPLSPredictions.h"
#include "model/tests/PLSModelTestSupport.h"
#include "numeric/tests/ProjectionTestSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "platform/ncutil/NCError.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using OPLSHold = std::unique_ptr<NCOPLSModel, pcatest::ReleaseModel>;

class OPLSModelTest : public plstest::PLSProjectFixture {
protected:
  OPLSHold OPLSModel(int number) { return ModelAs<NCOPLSModel>(number); }

  // An OPLS model of the table (first yColumns the responses) as model 1.
  OPLSHold TableOPLS(const NCDataMatrix<float>& values, int yColumns, bool crossValidate) {
    return TableModelAs<NCOPLSModel>(values, yColumns, crossValidate, ModelTypeE::OPLSModel);
  }
};

TEST_F(OPLSModelTest, SingleResponseGivesThePLSFitOfOneMoreComponent) {
  const NCDataMatrix<float> table = plstest::GasolineTable();
  options.cvWhenFitting = false;
  project->SetProjectModelOptions(options);
  MakeDataSet(table, 1);
  const int plsNumber = SaveWorkset(ModelTypeE::PLSModel);
  const int oplsNumber = SaveWorkset(ModelTypeE::OPLSModel);
  ASSERT_GT(plsNumber, 0);
  ASSERT_GT(oplsNumber, 0);
  plstest::PLSHold pls = Model(plsNumber);
  OPLSHold opls = OPLSModel(oplsNumber);
  ASSERT_TRUE(pls);
  ASSERT_TRUE(opls);
  ASSERT_EQ(dynamic_cast<NCOPLSModel*>(pls.get()), nullptr);

  for (int k = 0; k <= 3; ++k) {
    SCOPED_TRACE("1 + " + std::to_string(k));
    ASSERT_TRUE(pls->NextComponent(nullptr, true, false));
    ASSERT_TRUE(opls->NextComponent(nullptr, true, false));
    ASSERT_EQ(opls->GetComponents(), k + 1);
    EXPECT_EQ(opls->SizePredictiveComponents(), 1);
    EXPECT_EQ(opls->SizeOrthogonalComponents(), k);
    const NCDataMatrix<float> plsYHat = pls->GetYPred(-1, TriState::No, TriState::No);
    const NCDataMatrix<float> oplsYHat = opls->GetYPred(-1, TriState::No, TriState::No);
    projectiontest::ExpectMatrixNear(oplsYHat, plsYHat, 1e-4, "Y-hat");
    EXPECT_NEAR(opls->GetR2YCum(k + 1), pls->GetR2YCum(k + 1), 1e-4);
    // Y-hat in the units of the data as well.
    projectiontest::ExpectMatrixNear(opls->GetYPred(-1, TriState::Yes, TriState::Yes), pls->GetYPred(-1, TriState::Yes, TriState::Yes),
                         1e-3, "unscaled Y-hat");
  }
  // The fitted Y and the Y residuals add up to the workset's Y.
  const NCDataMatrix<float> F = opls->GetYResiduals(4, false, false, TriState::No);
  const NCDataMatrix<float> yHat = opls->GetYPred(4, TriState::No, TriState::No);
  const NCDataMatrix<float> Y = opls->GetYResiduals(0, false, false, TriState::No);
  for (int i = 1; i <= Y.SizeRows(); ++i) ASSERT_NEAR(F[i][1] + yHat[i][1], Y[i][1], 1e-4) << i;
  // The predictive SS of Y, and the predictive-only SS, come from the fit
  // of the predictive block.
  ASSERT_EQ(opls->GetSSXPredictiveOnly().Size(), 1);
  EXPECT_LT(opls->GetSSXPredictiveOnly()[1], opls->GetSSX(0));
  EXPECT_NEAR(opls->GetSSYPredictiveOnly()[1], pls->GetSSY(1), 1e-2);
  EXPECT_EQ(opls->GetSSYAfterComp(0), opls->GetSSY(0));
  EXPECT_EQ(opls->GetSSYAfterComp(5), -99.0f);
  EXPECT_NEAR(opls->GetSSYAfterComp(4), opls->GetSSY(4), 1e-3);
}

// The reference's rows with the model's sign: a component's sign is free,
// and the row of W* follows the sign of the rows of W and P.
NCDataMatrix<float> SignedLike(const NCDataMatrix<float>& reference, const NCDataMatrix<float>& signs,
                               const NCDataMatrix<float>& model) {
  NCDataMatrix<float> result = reference;
  for (int a = 1; a <= reference.SizeRows() && a <= signs.SizeRows() && a <= model.SizeRows(); ++a) {
    double dot = 0;
    for (int k = 1; k <= signs.SizeColumns() && k <= model.SizeColumns(); ++k)
      dot += static_cast<double>(signs[a][k]) * model[a][k];
    if (dot < 0)
      for (int k = 1; k <= reference.SizeColumns(); ++k) result(a, k, -reference[a][k]);
  }
  return result;
}

// A 1 + 2 model of the NIR table against numpy (reference/opls_gasoline.py):
// the DModX of every component count is the distance to the model of that
// many components, normalised by that model's own residual spread, and W*
// maps the scaled X onto the scores, W (P'W)^-1.
TEST_F(OPLSModelTest, DistancesAndWStarOfEveryComponentCountMatchNumpy) {
  OPLSHold model = TableOPLS(plstest::GasolineTable(), 1, false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false)) << a;
  ASSERT_EQ(model->GetComponents(), 3);
  ASSERT_EQ(model->SizeOrthogonalComponents(), 2);
  const auto tables = reftable::ReadTables("opls_gasoline.txt");

  const NCDataMatrix<float> W = model->GetW(TriState::No);
  const NCDataMatrix<float> refW = reftable::ToMatrix<float>(reftable::Find(tables, "W"));
  projectiontest::ExpectMatrixNear(W, SignedLike(refW, refW, W), 1e-4, "W");
  projectiontest::ExpectMatrixNear(model->GetP(TriState::No),
                                   SignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "P")), refW, W), 1e-4,
                                   "P");
  projectiontest::ExpectMatrixNear(model->GetT(),
                                   SignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "T")), refW, W), 1e-3,
                                   "T");
  projectiontest::ExpectMatrixNear(model->GetWStar(TriState::No),
                                   SignedLike(reftable::ToMatrix<float>(reftable::Find(tables, "WSTAR")), refW, W),
                                   1e-4, "W*");

  const reftable::Table& absolute = reftable::Find(tables, "DMODX");
  const reftable::Table& normalised = reftable::Find(tables, "DMODXN");
  const reftable::Table& weighted = reftable::Find(tables, "DMODXW");
  const reftable::Table& weightedNormalised = reftable::Find(tables, "DMODXWN");
  for (const bool cutBack : {false, true}) {
    // The rows do not depend on how many components are in use.
    if (cutBack) model->SetNumberOfComponents(1);
    for (int a = 0; a <= 3; ++a) {
      SCOPED_TRACE("a = " + std::to_string(a) + (cutBack ? ", 1 in use" : ""));
      const NCDataVector<float> d = model->GetDModX(a, TriState::No, TriState::No);
      const NCDataVector<float> dn = model->GetDModX(a, TriState::No, TriState::Yes);
      ASSERT_EQ(d.Size(), 60);
      ASSERT_EQ(dn.Size(), 60);
      for (int i = 1; i <= 60; ++i) {
        EXPECT_NEAR(d[i], absolute(a + 1, i), 1e-4 * absolute(a + 1, i)) << i;
        EXPECT_NEAR(dn[i], normalised(a + 1, i), 1e-4 * normalised(a + 1, i)) << i;
      }
      // The limit in absolute units scales by the same model's spread.
      const float limit = model->GetDModXCrit(a, 0.95f, TriState::No);
      const float normalisedLimit = model->GetDModXCrit(a, 0.95f, TriState::Yes);
      EXPECT_NEAR(limit / normalisedLimit, absolute(a + 1, 1) / normalised(a + 1, 1), 1e-4);
      if (a == 0) continue;
      const NCDataVector<float> w = model->GetDModX(a, TriState::Yes, TriState::No);
      const NCDataVector<float> wn = model->GetDModX(a, TriState::Yes, TriState::Yes);
      for (int i = 1; i <= 60; ++i) {
        EXPECT_NEAR(w[i], weighted(a, i), 1e-4 * weighted(a, i)) << i;
        EXPECT_NEAR(wn[i], weightedNormalised(a, i), 1e-4 * weightedNormalised(a, i)) << i;
      }
    }
  }
}

TEST(OPLSComponentRequests, ThePredictiveBlockIsNeverShownInPart) {
  struct Case {
    int n, P, A, expected;
  };
  const Case cases[] = {{1, 3, 5, 0}, {1, 3, 0, 3}, {2, 3, 3, 0}, {4, 3, 3, 4},
                        {1, 3, 1, 1}, {3, 3, 0, 3}, {0, 3, 4, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(NCOPLSModel::PredictiveBlockRequest(c.n, c.P, c.A), c.expected)
        << c.n << " with P " << c.P << " and " << c.A << " in use";
}

TEST_F(OPLSModelTest, FewerComponentsInUseTakeThePredictiveRowsOfTheirOrthogonalCount) {
  OPLSHold model = TableOPLS(plstest::LatentTable(30, 8, 1, 5), 1, false);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_EQ(model->GetComponents(), 1);
  ASSERT_EQ(model->GetNumberOfPredictiveComponents(), 1);
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_EQ(model->GetComponentsCalculated(), 3);
  ASSERT_EQ(model->GetPMatrices().size(), 3u);

  model->SetNumberOfComponents(2);
  ASSERT_EQ(model->GetComponents(), 2);
  const NCDataMatrix<float> P = model->GetP(TriState::No);
  ASSERT_EQ(P.SizeRows(), 2);
  EXPECT_EQ(P[1], model->GetPMatrices()[1][1]) << "predictive loading after one orthogonal component";
  EXPECT_EQ(P[2], model->GetPo()[1]);
  const NCDataMatrix<float> W = model->GetW(TriState::No);
  EXPECT_EQ(W[1], model->GetWMatrices()[1][1]);
  EXPECT_EQ(W[2], model->GetWo()[1]);

  // Below the predictive block: nothing, or the whole block.
  model->SetNumberOfComponents(0);
  EXPECT_EQ(model->GetComponents(), 0);
  EXPECT_EQ(model->GetT().SizeRows(), 0);
  // The next step re-activates a computed component instead of fitting one.
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  EXPECT_EQ(model->GetComponents(), 1);
  EXPECT_EQ(model->GetComponentsCalculated(), 3);
  EXPECT_EQ(model->GetP(TriState::No)[1], model->GetPMatrices()[0][1]);
  model->SetNumberOfComponents(3);
  EXPECT_EQ(model->GetComponents(), 3);
  // Without cross-validation every component is "NA".
  for (int a = 1; a <= 3; ++a) EXPECT_EQ(model->GetSignificance(a), SignificanceE::NA) << a;
  EXPECT_EQ(model->GetRawCVPredictionErrors(0), model->GetYResiduals(0, false, false, TriState::No));

  // A cleared model fits again from the workset, without the earlier fit's
  // predictive-only sums of squares.
  const NCDataVector<float> predictiveOnly = model->GetSSXPredictiveOnly();
  model->Clear();
  EXPECT_EQ(model->GetComponentsCalculated(), 0);
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  EXPECT_EQ(model->GetComponents(), 1);
  EXPECT_EQ(model->GetSSXPredictiveOnly(), predictiveOnly);
}

TEST_F(OPLSModelTest, TooFewObservationsRefuseAComponentWithTheObservationsMessage) {
  OPLSHold model = TableOPLS(plstest::LatentTable(4, 6, 1, 11), 1, false);
  ASSERT_TRUE(model);
  // Centred X of four observations: three components at most.
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_EQ(model->GetComponents(), 3);
  datasettest::UserCommScope user{new ScriptedUserComm()};
  EXPECT_FALSE(model->NextComponent(nullptr, true, false));
  EXPECT_EQ(model->GetComponentsCalculated(), 3);
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_NE(std::string(static_cast<const char*>(entries.back().text)).find("not have enough observations"), std::string::npos);
}

TEST_F(OPLSModelTest, ThePermutationTestIsRefusedAndLeavesTheResultsAlone) {
  OPLSHold model = TableOPLS(plstest::LatentTable(12, 5, 1, 7), 1, false);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  NCDataMatrix<float> correlations(1, 1, 5.0f), r2(1, 1, 5.0f), q2(1, 1, 5.0f);
  NCDataVector<float> r2Intercepts(1, 5.0f), q2Intercepts(1, 5.0f);
  try {
    model->ValidateModel(correlations, r2, q2, r2Intercepts, q2Intercepts, 10, nullptr, true);
    ADD_FAILURE() << "an OPLS model ran the permutation test of PLS";
  } catch (const NCError& error) {
    EXPECT_STREQ(error.Why(), "Validate model is not supported by OPLS");
  }
  EXPECT_FLOAT_EQ(r2Intercepts[1], 5.0f);
  EXPECT_FLOAT_EQ(correlations[1][1], 5.0f);
  EXPECT_EQ(model->GetComponents(), 2);
}

std::string WithOPLSVersion(std::string bytes, std::uint16_t version) {
  // Two bytes of length, "OPLS", then the version.
  std::memcpy(bytes.data() + 6, &version, 2);
  return bytes;
}

TEST_F(OPLSModelTest, TheRecordRoundTripsAndANewerVersionIsRefused) {
  OPLSHold model = TableOPLS(plstest::LatentTable(40, 10, 2, 29), 2, true);
  ASSERT_TRUE(model);
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  const int A = model->GetComponents();
  const int P = model->GetNumberOfPredictiveComponents();
  ASSERT_EQ(A, P + 1);
  ASSERT_GT(model->GetCVData().SizeRounds(), 0);
  // The predictive block shares its cross-validated Q2 evenly.
  EXPECT_NEAR(model->GetQ2Cum(P), P * model->GetQ2(1), 1e-5);
  ASSERT_EQ(P, 2);
  {
    // Component i of the P shows Q2 total / P, cumulative Q2 total * i / P
    // and the limit over P, per Y variable as in total; the orthogonal
    // component after them shows its own Q2 as the step of the cumulative.
    const float total = model->GetQ2Cum(P);
    const NCDataMatrix<float> q2vy = model->GetQ2VY(), q2vyCum = model->GetQ2VYCum();
    ASSERT_GE(q2vyCum.SizeRows(), P + 1);
    for (int i = 1; i <= P; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(model->GetQ2(i), total / P, 1e-6);
      EXPECT_NEAR(model->GetQ2Cum(i), total * i / P, 1e-6);
      EXPECT_NEAR(model->GetQ2Lim(i), model->GetQ2Lim(1), 1e-6);
      for (int m = 1; m <= 2; ++m) {
        EXPECT_NEAR(q2vy[i][m], q2vyCum[P][m] / P, 1e-6);
        EXPECT_NEAR(q2vyCum[i][m], q2vyCum[P][m] * i / P, 1e-6);
      }
    }
    EXPECT_NEAR(model->GetQ2(P + 1), model->GetQ2Cum(P + 1) - total, 1e-6);
    // Fewer components than the predictive block have no cross-validated
    // fit: their prediction errors are the workset's Y itself.
    EXPECT_EQ(model->GetRawCVPredictionErrors(1), piped->GetYData()->values);
    for (int m = 1; m <= 2; ++m) EXPECT_NEAR(q2vy[P + 1][m], q2vyCum[P + 1][m] - q2vyCum[P][m], 1e-6);
  }
  EXPECT_EQ(model->GetSignificance(1), model->GetSignificance(P));

  const std::string stored = StreamBytes("ncmodel1");
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.substr(0, 8), std::string("\x04\x00OPLS\x01\x00", 8));
  EXPECT_EQ(stored.substr(8, 7), std::string("\x03\x00PLS\x05\x00", 7));
  EXPECT_NE(stored.find("OPLSCVD"), std::string::npos);
  EXPECT_EQ(modelrecordtest::Bytes(*model), stored);
  const NCDataMatrix<float> yHat = model->GetYPred(-1, TriState::No, TriState::No);
  const NCDataMatrix<float> cvErrors = model->GetRawCVPredictionErrors(A);
  const float q2 = model->GetQ2Cum(A);
  model.reset();
  Reopen();

  OPLSHold read = OPLSModel(1);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetComponents(), A);
  EXPECT_EQ(read->GetNumberOfPredictiveComponents(), P);
  EXPECT_EQ(modelrecordtest::Bytes(*read), stored);
  EXPECT_EQ(read->GetYPred(-1, TriState::No, TriState::No), yHat);
  EXPECT_EQ(read->GetRawCVPredictionErrors(A), cvErrors);
  EXPECT_EQ(read->GetQ2Cum(A), q2);
  // The algorithm object is rebuilt from the stored lists and goes on,
  // cross-validation included.
  ASSERT_TRUE(read->NextComponent(nullptr, true, false));
  EXPECT_EQ(read->GetComponentsCalculated(), A + 1);
  EXPECT_EQ(read->SizeOrthogonalComponents(), 2);
  EXPECT_NE(read->GetQ2Cum(A + 1), -99.0f);
  read.reset();

  NCOPLSModel direct(1, nullptr, nullptr);
  EXPECT_FALSE(modelrecordtest::Read(WithOPLSVersion(stored, 2), direct));
  {
    std::unique_ptr<std::ostream> out(source->GetOStream("ncmodel1"));
    *out << WithOPLSVersion(stored, 2);
  }
  datasettest::UserCommScope user{new ScriptedUserComm()};
  ProjectionModel* refused = nullptr;
  EXPECT_NO_THROW(refused = project->GetModel(1));
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(StreamBytes("ncmodel1"), WithOPLSVersion(stored, 2)) << "left as stored";
}

TEST_F(OPLSModelTest, PredictionsOfTheWorksetReproduceTheModel) {
  OPLSHold model = TableOPLS(plstest::LatentTable(30, 8, 1, 17), 1, true);
  ASSERT_TRUE(model);
  {
    // No component in use: zero Y predictions, one row per observation.
    std::unique_ptr<NCPredictions> none(model->Predict(piped.get(), "none"));
    auto* predictions = dynamic_cast<NCOPLSPredictions*>(none.get());
    ASSERT_NE(predictions, nullptr);
    const NCDataMatrix<float> Y = predictions->GetYPred(0, TriState::No, TriState::No);
    ASSERT_EQ(Y.SizeRows(), 30);
    ASSERT_EQ(Y.SizeColumns(), 1);
    for (int i = 1; i <= 30; ++i) EXPECT_EQ(Y[i][1], 0.0f);
  }
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  const int A = model->GetComponents();
  ASSERT_EQ(model->SizeOrthogonalComponents(), 2);
  std::unique_ptr<NCPredictions> made(model->Predict(piped.get(), "workset"));
  auto* predictions = dynamic_cast<NCOPLSPredictions*>(made.get());
  ASSERT_NE(predictions, nullptr);
  EXPECT_EQ(predictions->GetComponents(), A);
  projectiontest::ExpectMatrixNear(predictions->GetT(), model->GetT(), 1e-3, "T");
  projectiontest::ExpectMatrixNear(predictions->GetYPred(A, TriState::No, TriState::No),
                       model->GetYPred(A, TriState::No, TriState::No), 1e-3, "Y-hat");
  EXPECT_EQ(predictions->GetPredictiveScoreSets().size(), 3u);
  EXPECT_EQ(predictions->SizeCVRounds(), model->GetCVRounds());
  ASSERT_NE(predictions->GetTCVSet(A), nullptr);
  EXPECT_EQ(predictions->GetTCVSet(A)->SizeRows(), model->GetCVRounds());
  EXPECT_EQ(predictions->GetContributionModel(), static_cast<const PredictiveModel*>(model.get()));
  // A copy keeps everything, the model included.
  NCOPLSPredictions copy(*predictions);
  EXPECT_EQ(copy.GetT(), predictions->GetT());
  EXPECT_EQ(copy.GetOPLSModel(), model.get());
  EXPECT_EQ(copy.GetFilteredX(), predictions->GetFilteredX());
}

// The X residuals of new observations after n components: the new X block
// less the predictive scores of the orthogonal count that n holds and the
// orthogonal scores in use, for every n, equal the model's own residuals
// when the new observations are the workset.
TEST_F(OPLSModelTest, PredictedXResidualsOfEveryComponentCountMatchTheModels) {
  OPLSHold model = TableOPLS(plstest::LatentTable(30, 8, 1, 41), 1, false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ASSERT_EQ(model->SizeOrthogonalComponents(), 2);
  std::unique_ptr<NCPredictions> made(model->Predict(piped.get(), "workset"));
  auto* predictions = dynamic_cast<NCOPLSPredictions*>(made.get());
  ASSERT_NE(predictions, nullptr);
  EXPECT_TRUE(predictions->GetPredictiveScoreSets().size() == 3u);
  // Fitted without cross-validation: no rounds, no per-round score sets.
  ASSERT_FALSE(model->GetModelOptions()->IsCVWhenFitting());
  EXPECT_EQ(predictions->SizeCVRounds(), 0);
  EXPECT_EQ(predictions->GetTCVSet(1), nullptr);
  // Residuals in the scaled space of the workset, as the model left them.
  auto modelE = [&](int n) { return model->GetXResiduals(n, false, false, TriState::No, TriState::No); };
  auto predictedE = [&](int n) { return predictions->GetXResiduals(n, false, false, TriState::No); };
  EXPECT_EQ(predictedE(0), modelE(0)) << "no component: the new X block itself";
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    const NCDataMatrix<float> got = predictedE(n);
    projectiontest::ExpectMatrixNear(got, modelE(n), 1e-3, "E");
    // Each count removes something more than the one before.
    EXPECT_LT(got.GetSS(), predictedE(n - 1).GetSS());
  }
}

TEST_F(OPLSModelTest, TheRecordRefreshShowsPredictiveAndOrthogonalCounts) {
  OPLSHold model = TableOPLS(plstest::LatentTable(30, 8, 1, 23), 1, false);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false));
  ModelInfo info;
  info.modelType = ModelTypeE::OPLSModel;
  info.modelNumber = 1;
  info.predictiveComponents = 1;
  info.xSideOrthogonalComponents = 2;
  info.batchLevelProjectIDs.push_back(4);
  info.batchLevelProjectPaths.push_back(CString("level.otp"));
  info.batchLevelCreationInfos.resize(1);

  info.UpdateModelInfo(model.get());
  EXPECT_EQ(info.predictiveComponents, 1);
  EXPECT_EQ(info.xSideOrthogonalComponents, 2);
  EXPECT_EQ(info.SizeComponents(), 3);
  EXPECT_EQ(info.batchLevelProjectPaths.Size(), 1) << "unchanged count keeps the batch-level projects";
  EXPECT_FLOAT_EQ(info.predictiveSSYOfOPLS, static_cast<float>(model->GetSSYPV().GetSS()));
  EXPECT_EQ(info.predictiveSSXOnly, model->GetSSXPredictiveOnly());
  ASSERT_EQ(info.ssY.Size(), 4);
  for (int a = 1; a <= 3; ++a) EXPECT_FLOAT_EQ(info.ssY[a + 1], model->GetSSY(a)) << a;

  model->SetNumberOfComponents(2);
  info.UpdateModelInfo(model.get());
  EXPECT_EQ(info.predictiveComponents, 1);
  EXPECT_EQ(info.xSideOrthogonalComponents, 1);
  EXPECT_EQ(info.batchLevelProjectPaths.Size(), 0) << "a changed count empties the batch-level lists";
  EXPECT_EQ(info.batchLevelProjectIDs.Size(), 0);
  EXPECT_TRUE(info.batchLevelCreationInfos.empty());

  // Without the whole predictive block in use the record keeps the
  // predictive SSY it took when the block was in use, and a record that
  // never saw it so keeps it missing.
  const float predictiveSSY = static_cast<float>(model->GetSSYPV().GetSS());
  ASSERT_NE(predictiveSSY, -99.0f);
  model->SetNumberOfComponents(0);
  ASSERT_NE(model->SizePredictiveComponents(), model->SizePredictiveComponentsCalculated());
  ASSERT_FLOAT_EQ(info.predictiveSSYOfOPLS, predictiveSSY);
  info.UpdateModelInfo(model.get());
  EXPECT_FLOAT_EQ(info.predictiveSSYOfOPLS, predictiveSSY);
  EXPECT_EQ(info.SizeComponents(), 0);
  ModelInfo fresh;
  fresh.modelType = ModelTypeE::OPLSModel;
  fresh.UpdateModelInfo(model.get());
  EXPECT_EQ(fresh.predictiveSSYOfOPLS, -99.0f);
}

}  // namespace
