// Predictions of a fitted PLS model: the workset predicted back, the
// prediction error of a set made of workset rows only, the cross-validated
// Y predictions outside the workset, and the Y statistics of new rows.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <memory>
#include <string>

#include "dataset/testing/UserCommScope.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/tests/PLSModelTestSupport.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "numeric/containers/MissingValue.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"

namespace {

using plstest::PLSHold;

struct ReleasePLSPredictions {
  void operator()(const NCPredictions* predictions) const { predictions->DecrementUseCount(); }
};
using PLSPredictionsHold = std::unique_ptr<NCPLSPredictions, ReleasePLSPredictions>;

class PLSPredictionsTest : public plstest::PLSProjectFixture {
protected:
  void Fit(bool crossValidate) {
    model = TableModel(plstest::LatentTable(30, 8, 2, 29), 2, crossValidate);
    ASSERT_TRUE(model);
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false)) << a;
  }
  void TearDown() override {
    model.reset();
    PLSProjectFixture::TearDown();
  }

  // The piped workset data under other identifiers from row `from` on.
  std::unique_ptr<PSData> Renamed(int from) {
    NCIntegralVector<unsigned long, 0> ids = *piped->GetObsIDs();
    for (int i = from; i <= ids.Size(); ++i) ids(i) = 700000 + i;
    return std::make_unique<PSData>(new BlockData(*piped->GetXData()), new BlockData(*piped->GetYData()), &ids,
                                    nullptr, nullptr);
  }

  // Through the model, as the project asks for predictions.
  PLSPredictionsHold Predict(PSData& data) {
    NCPredictions* made = model->Predict(&data, nullptr);
    auto* predictions = dynamic_cast<NCPLSPredictions*>(made);
    EXPECT_NE(predictions, nullptr);
    if (predictions == nullptr && made != nullptr) made->DecrementUseCount();
    return PLSPredictionsHold(predictions);
  }

  PLSHold model;
};

TEST_F(PLSPredictionsTest, TheWorksetPredictedBackGivesItsScoresAndFit) {
  Fit(false);
  PLSPredictionsHold predictions = Predict(*piped);
  ASSERT_EQ(predictions->GetComponents(), 2);
  const NCDataMatrix<float> T = predictions->GetT(), modelT = model->GetT();
  for (int a = 1; a <= 2; ++a)
    for (int i = 1; i <= 30; ++i) EXPECT_NEAR(T[a][i], modelT[a][i], 1e-5) << a << "," << i;
  const NCDataMatrix<float> yHat = predictions->GetYPred(2, TriState::No, TriState::No);
  const NCDataMatrix<float> Y = piped->GetYData()->values;
  const NCDataMatrix<float> E = model->GetRawYResiduals(2);
  ASSERT_EQ(yHat.SizeColumns(), 2);
  for (int i = 1; i <= 30; ++i)
    for (int m = 1; m <= 2; ++m) EXPECT_NEAR(yHat[i][m], Y[i][m] - E[i][m], 1e-5) << i << "," << m;

  // In the units of the data as the model gives them; the options'
  // choice and the explicit one share one cached matrix.
  const NCDataMatrix<float> unscaled = predictions->GetYPred(2, TriState::FollowOptions, TriState::FollowOptions);
  const NCDataMatrix<float> modelUnscaled = model->GetYPred(2, TriState::Yes, TriState::Yes);
  for (int i = 1; i <= 30; ++i)
    for (int m = 1; m <= 2; ++m) EXPECT_NEAR(unscaled[i][m], modelUnscaled[i][m], 1e-3) << i << "," << m;
  EXPECT_EQ(predictions->GetYPred(2, TriState::Yes, TriState::Yes), unscaled);

  // Before any component the prediction is the centre, and the residuals
  // are the observed Y.
  const NCDataMatrix<float> zero = predictions->GetYPred(0, TriState::No, TriState::No);
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(zero[i][1], 0.0f);
  EXPECT_EQ(predictions->GetYResiduals(0, false, false, TriState::No), Y);
  EXPECT_EQ(predictions->GetYVariables(false, false), Y);

  // Only workset rows: nothing to measure the prediction error on.
  const NCDataVector<float> rmsep = predictions->GetRMSEP(2);
  ASSERT_EQ(rmsep.Size(), 2);
  for (int m = 1; m <= 2; ++m) EXPECT_EQ(rmsep[m], -99.0f);
}

TEST_F(PLSPredictionsTest, NewRowsHaveAPredictionErrorAndAFairerDistance) {
  Fit(false);
  auto data = Renamed(11);
  PLSPredictionsHold renamed = Predict(*data);
  PLSPredictionsHold own = Predict(*piped);
  const NCDataVector<float> rmsep = renamed->GetRMSEP(2);
  // The options' units: unscaled and untransformed.
  const NCDataMatrix<float> E = renamed->GetYResiduals(2, true, true, TriState::No);
  for (int m = 1; m <= 2; ++m) {
    double ss = 0;
    for (int i = 11; i <= 30; ++i) ss += static_cast<double>(E[i][m]) * E[i][m];
    EXPECT_NEAR(rmsep[m], std::sqrt(ss / 20), 1e-4) << m;
  }
  // The workset rows carry the correction of the degrees of freedom.
  const int N = 30, A = 2;
  const double g = std::sqrt(static_cast<double>(N) / (N - A - 1));
  const NCDataVector<float> renamedD = renamed->GetDModY(A, TriState::No);
  const NCDataVector<float> ownD = own->GetDModY(A, TriState::No);
  for (int i = 1; i <= 30; ++i) {
    if (i <= 10)
      EXPECT_NEAR(renamedD[i], ownD[i], 1e-6) << i;
    else
      EXPECT_NEAR(ownD[i], renamedD[i] * g, 1e-5) << i;
  }
  // By hand for a new row: the root of its scaled residuals' sum of
  // squares over the Y terms less the components (two terms: 2 with no
  // component, and 1 at least with two).
  for (int a : {0, A}) {
    const NCDataMatrix<float> scaled = renamed->GetYResiduals(a, false, false, TriState::No);
    const NCDataVector<float> d = renamed->GetDModY(a, TriState::No);
    for (int i : {11, 30}) {
      const double ss = double(scaled[i][1]) * scaled[i][1] + double(scaled[i][2]) * scaled[i][2];
      EXPECT_NEAR(d[i], std::sqrt(ss / std::max(2 - a, 1)), 1e-5) << "a " << a << ", row " << i;
    }
  }
  const NCDataVector<float> p = renamed->GetPModY(A);
  for (int i = 1; i <= 30; ++i) {
    EXPECT_GE(p[i], 0.0f) << i;
    EXPECT_LE(p[i], 1.0f) << i;
  }
}

TEST_F(PLSPredictionsTest, CrossValidatedPredictionsExistOutsideTheWorksetOnly) {
  Fit(true);
  const int R = model->GetCVRounds();
  ASSERT_GT(R, 1);
  auto data = Renamed(21);
  PLSPredictionsHold predictions = Predict(*data);
  ASSERT_NE(predictions->GetTCVSet(2), nullptr);
  EXPECT_EQ(predictions->GetTCVSet(2)->SizeRows(), R);
  const NCDataMatrix<float> cv = predictions->GetYPredCV(2, 1, TriState::No, TriState::No);
  ASSERT_EQ(cv.SizeRows(), 30);
  ASSERT_EQ(cv.SizeColumns(), R);
  const NCDataMatrix<float> yHat = predictions->GetYPred(2, TriState::No, TriState::No);
  for (int i = 1; i <= 30; ++i)
    for (int r = 1; r <= R; ++r) {
      if (i <= 20) {
        EXPECT_TRUE(IsNCMisVal(cv[i][r])) << i << "," << r;
      } else {
        ASSERT_FALSE(IsNCMisVal(cv[i][r])) << i << "," << r;
        EXPECT_NEAR(cv[i][r], yHat[i][1], 0.5) << "each round's model is near the whole model";
      }
    }
  const NCDataVector<float> sd = predictions->GetYPredCVStdDev(2, 1, TriState::No, TriState::No);
  EXPECT_TRUE(IsNCMisVal(sd[1]));
  EXPECT_FALSE(IsNCMisVal(sd[25]));
  const NCDataMatrix<float> interval = predictions->GetYPredCVStdDevConfInt(2, 1, TriState::No, TriState::No);
  for (int i = 21; i <= 30; ++i) EXPECT_EQ(interval[1][i], -interval[2][i]) << "symmetric in scaled units";

  // A set of workset rows only: all missing, and the user is told.
  PLSPredictionsHold own = Predict(*piped);
  datasettest::UserCommScope user{new ScriptedUserComm()};
  const NCDataMatrix<float> none = own->GetYPredCV(2, 1, TriState::No, TriState::No);
  EXPECT_EQ(none.GetNumMisVal(), none.SizeRows() * none.SizeColumns());
  const auto& entries = static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, ScriptedUserComm::Entry::Inform);
  EXPECT_EQ(entries[0].messageId, 84587u);
}

// Each round's prediction of a new row is that round's model applied to the
// row: for complete data the sum of its scores times the round's Y loadings
// equals the row times the round's regression coefficients.
TEST_F(PLSPredictionsTest, EachRoundPredictsNewRowsWithItsOwnCoefficients) {
  Fit(true);
  const int R = model->GetCVRounds();
  ASSERT_GT(R, 1);
  auto data = Renamed(26);
  PLSPredictionsHold predictions = Predict(*data);
  const NCDataMatrix<float>& X = data->GetXData()->values;
  ASSERT_EQ(X.GetNumMisVal(), 0);
  for (int a = 1; a <= 2; ++a)
    for (int m = 1; m <= 2; ++m) {
      const NCDataMatrix<float> cv = predictions->GetYPredCV(a, m, TriState::No, TriState::No);
      ASSERT_EQ(cv.SizeColumns(), R);
      for (int r = 1; r <= R; ++r) {
        const NCDataMatrix<float> B = model->GetRawCVCoefficients(r, a);
        ASSERT_EQ(B.SizeRows(), X.SizeColumns());
        for (int j = 26; j <= 30; ++j) {
          double expected = 0;
          for (int k = 1; k <= X.SizeColumns(); ++k) expected += static_cast<double>(X[j][k]) * B[k][m];
          EXPECT_NEAR(cv[j][r], expected, 1e-4) << "a " << a << " m " << m << " round " << r << " row " << j;
        }
      }
    }
}

TEST_F(PLSPredictionsTest, WithoutCrossValidationThereAreNoRoundsToPredictWith) {
  Fit(false);
  auto data = Renamed(21);
  PLSPredictionsHold predictions = Predict(*data);
  EXPECT_EQ(predictions->GetTCVSet(1), nullptr);
  datasettest::UserCommScope user{new ScriptedUserComm()};
  const NCDataMatrix<float> cv = predictions->GetYPredCV(2, 1, TriState::No, TriState::No);
  EXPECT_EQ(cv.SizeRows(), 30);
  EXPECT_EQ(cv.SizeColumns(), 0);
  // The rows from 21 on are not in the workset, so the note that every row
  // belongs to it would be untrue: nothing is said.
  EXPECT_TRUE(static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries().empty());
  // Before any component the X residuals are the X block and nothing is
  // predicted.
  EXPECT_EQ(predictions->GetXResiduals(0, false, false, TriState::No), data->GetXData()->values);
  const NCDataMatrix<float> zero = predictions->GetYPred(0, TriState::No, TriState::No);
  EXPECT_EQ(zero.GetNumMisVal(), 0);
  for (int i = 1; i <= zero.SizeRows(); ++i)
    for (int m = 1; m <= zero.SizeColumns(); ++m) EXPECT_EQ(zero[i][m], 0.0f);
  EXPECT_EQ(predictions->GetBatchYVarTreated().Size(), 0) << "a plain PLS model has no batch Y values";
}

// The confidence interval of the rounds' predictions of new rows: t of the
// 95 % limits over seven rounds (scipy) times their spread, and in octane
// units that times the standard deviation of octane (numpy, both in
// reference/pls_gasoline.py); symmetric around the prediction because the
// response is only autoscaled.
TEST_F(PLSPredictionsTest, TheRoundsConfidenceIntervalInTheUnitsOfTheData) {
  model = TableModel(plstest::GasolineTable(), 1, true);
  ASSERT_TRUE(model);
  for (int a = 1; a <= 3; ++a) ASSERT_TRUE(model->NextComponent(nullptr, true, false)) << a;
  ASSERT_EQ(model->GetCVRounds(), 7);
  const auto tables = reftable::ReadTables("pls_gasoline.txt");
  const double sy = reftable::Find(tables, "SY")(1, 1), t = reftable::Find(tables, "T95_DF7")(1, 1);
  auto data = Renamed(41);
  PLSPredictionsHold predictions = Predict(*data);
  const NCDataVector<float> sd = predictions->GetYPredCVStdDev(3, 1, TriState::No, TriState::No);
  const NCDataMatrix<float> scaled = predictions->GetYPredCVStdDevConfInt(3, 1, TriState::No, TriState::No);
  const NCDataMatrix<float> octane = predictions->GetYPredCVStdDevConfInt(3, 1, TriState::Yes, TriState::Yes);
  ASSERT_EQ(scaled.SizeColumns(), 60);
  ASSERT_EQ(octane.SizeColumns(), 60);
  for (int i = 1; i <= 40; ++i) EXPECT_TRUE(IsNCMisVal(octane[1][i])) << "a workset row: " << i;
  for (int i = 41; i <= 60; ++i) {
    ASSERT_FALSE(IsNCMisVal(sd[i])) << i;
    const double half = t * sd[i];
    EXPECT_NEAR(scaled[1][i], -half, 1e-5 + 1e-4 * half) << i;
    EXPECT_NEAR(scaled[2][i], half, 1e-5 + 1e-4 * half) << i;
    EXPECT_NEAR(octane[1][i], -half * sy, 1e-4 + 2e-4 * half * sy) << i;
    EXPECT_NEAR(octane[2][i], half * sy, 1e-4 + 2e-4 * half * sy) << i;
  }
}

}  // namespace
