// Predictions of a fitted PCA model: the workset's own observations
// predicted back, the correction of the degrees of freedom for them, the
// distances beyond the score range, the cross-validation rounds, and the
// worker threads while data with missing values are predicted.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "model/pca/NCPCPredictions.h"
#include "model/statistics/PredictionModelCalculations.h"
#include "model/tests/PCATestSupport.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/projection/NCPCA.h"
#include "platform/ncutil/NCError.h"
#include "platform/ncutil/NCProgress.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using pcatest::PCAHold;

struct ReleasePredictions {
  void operator()(const NCPredictions* predictions) const { predictions->DecrementUseCount(); }
};
using PredictionsHold = std::unique_ptr<NCPredictions, ReleasePredictions>;

class PCAPredictionsTest : public pcatest::PCAProjectFixture {
protected:
  void SetUp() override {
    PCAProjectFixture::SetUp();
    options.cvWhenFitting = true;
    project->SetProjectModelOptions(options);
    MakeDataSet(pcatest::USArrestsTable());
    ASSERT_EQ(SaveWorkset(), 1);
    model = Model(1);
    ASSERT_TRUE(model);
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(model->NextComponent(nullptr, false, false));
  }
  void TearDown() override {
    model.reset();
    PCAProjectFixture::TearDown();
  }

  // The piped workset data with other values or identifiers.
  std::unique_ptr<PSData> Data(const NCDataMatrix<float>& values, const NCIntegralVector<unsigned long, 0>& ids) {
    auto* x = new BlockData(*piped->GetXData());
    x->values = values;
    return std::make_unique<PSData>(x, nullptr, &ids, nullptr, nullptr);
  }

  PredictionsHold Predict(PSData& data, const char* title = nullptr) {
    return PredictionsHold(model->Predict(&data, title));
  }

  PCAHold model;
};

TEST_F(PCAPredictionsTest, TheWorksetPredictedBackGivesItsOwnResults) {
  PredictionsHold predictions = Predict(*piped);
  ASSERT_TRUE(predictions);
  EXPECT_EQ(predictions->GetComponents(), 2);
  EXPECT_EQ(predictions->GetModel(), model.get());
  EXPECT_EQ(model->GetUseCount(), 2) << "the predictions hold the model";
  EXPECT_EQ(std::string(predictions->GetTitle().GetString()), "Untitled");
  const NCDataMatrix<float> T = predictions->GetT(), modelT = model->GetT();
  ASSERT_EQ(T.SizeRows(), 2);
  ASSERT_EQ(T.SizeColumns(), 50);
  for (int a = 1; a <= 2; ++a)
    for (int i = 1; i <= 50; ++i) EXPECT_NEAR(T[a][i], modelT[a][i], 1e-5) << a << "," << i;

  for (int a = 0; a <= 2; ++a) {
    const NCDataVector<float> d = predictions->GetDModX(a, TriState::No, TriState::Yes);
    const NCDataVector<float> own = model->GetDModX(a, TriState::No, TriState::Yes);
    const NCDataVector<float> p = predictions->GetPModX(a), ownP = model->GetPModX(a);
    for (int i = 1; i <= 50; ++i) {
      EXPECT_NEAR(d[i], own[i], 1e-4) << a << "," << i;
      EXPECT_NEAR(p[i], ownP[i], 1e-4) << a << "," << i;
    }
  }
  const NCDataVector<float> t2 = predictions->GetT2(2), ownT2 = model->GetT2(2);
  for (int i = 1; i <= 50; ++i) EXPECT_NEAR(t2[i], ownT2[i], 1e-3) << i;
  // Inside the score ranges DModX+ is DModX.
  EXPECT_EQ(predictions->GetDModXCombined(2, TriState::No, TriState::No),
            predictions->GetDModX(2, TriState::No, TriState::No));

  // One score row per cross-validation round.
  EXPECT_EQ(predictions->SizeCVRounds(), model->GetCVRounds());
  for (int a = 1; a <= 2; ++a) {
    ASSERT_NE(predictions->GetTCVSet(a), nullptr);
    EXPECT_EQ(predictions->GetTCVSet(a)->SizeRows(), model->GetCVRounds());
    EXPECT_EQ(predictions->GetTCVStdDev(a).Size(), 50);
  }
  EXPECT_EQ(predictions->GetTCVSet(3), nullptr);
  predictions.reset();
  EXPECT_EQ(model->GetUseCount(), 1);
}

TEST_F(PCAPredictionsTest, StandardisedDataAndResidualsHaveUnitSpread) {
  PredictionsHold predictions = Predict(*piped);
  const NCDataMatrix<float> X = predictions->GetXVariables(false, false, TriState::Yes);
  const NCDataMatrix<float> E = predictions->GetXResiduals(2, false, false, TriState::Yes);
  ASSERT_EQ(X.SizeColumns(), 4);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(X.GetColumnStdDev(k, -1), 1.0, 1e-4) << k;
    // Residuals after two components of a centred model: 50 - 1 - 2.
    EXPECT_NEAR(E.GetColumnStdDev(k, 47.0f), 1.0, 1e-4) << k;
  }
  EXPECT_EQ(predictions->GetXVariables(false, false, TriState::No), piped->GetXData()->values);
}

TEST_F(PCAPredictionsTest, LocalOffsetsReplaceThoseOfTheirTermsOnly) {
  PredictionsHold predictions = Predict(*piped);
  EXPECT_EQ(predictions->GetXOffsets(), nullptr);
  ColumnTerms terms;
  terms.AppendTerm((*predictions->GetXTerms())[2]);
  NCDataMatrix<float> local(50, 1, 0.0f);
  for (int i = 1; i <= 50; ++i) local(i, 1, 100.0f + i);
  predictions->SetOffsets(local, &terms);
  const NCDataMatrix<float>* offsets = predictions->GetXOffsets();
  ASSERT_NE(offsets, nullptr);
  ASSERT_EQ(offsets->SizeRows(), 50);
  const NCDataVector<float> pipe = model->GetXOffsets(TriState::No);
  for (int i = 1; i <= 50; ++i) {
    EXPECT_EQ((*offsets)[i][2], 100.0f + i);
    for (int k : {1, 3, 4}) EXPECT_EQ((*offsets)[i][k], pipe[k]) << i << "," << k;
  }
}

TEST_F(PCAPredictionsTest, NewObservationsGoWithoutTheTrainingCorrection) {
  // The same values under identifiers the model does not know, except the
  // first observation.
  NCIntegralVector<unsigned long, 0> ids = *piped->GetObsIDs();
  for (int i = 2; i <= ids.Size(); ++i) ids(i) = 900000 + i;
  auto data = Data(piped->GetXData()->values, ids);
  PredictionsHold predictions = Predict(*data, "new");
  ASSERT_TRUE(predictions);
  EXPECT_EQ(std::string(predictions->GetTitle().GetString()), "new");
  EXPECT_TRUE(predictions->GetInModel()[1]);
  EXPECT_FALSE(predictions->GetInModel()[2]);
  const int N = 50, A = 2;
  const double factor = std::sqrt(static_cast<double>(N - A - 1) / N);
  const NCDataVector<float> d = predictions->GetDModX(A, TriState::No, TriState::No);
  const NCDataVector<float> own = model->GetDModX(A, TriState::No, TriState::No);
  EXPECT_NEAR(d[1], own[1], 1e-5);
  for (int i = 2; i <= N; ++i) EXPECT_NEAR(d[i], own[i] * factor, 1e-4) << i;
}

TEST_F(PCAPredictionsTest, AnObservationBeyondTheScoreRangeIsFartherAway) {
  NCDataMatrix<float> values = piped->GetXData()->values;
  for (int k = 1; k <= values.SizeColumns(); ++k) values(1, k, values[1][k] * 10.0f);
  auto data = Data(values, *piped->GetObsIDs());
  PredictionsHold predictions = Predict(*data);
  const NCDataVector<float> plain = predictions->GetDModX(2, TriState::No, TriState::No);
  const NCDataVector<float> combined = predictions->GetDModXCombined(2, TriState::No, TriState::No);
  EXPECT_GT(combined[1], plain[1]);
  for (int i = 2; i <= 50; ++i) EXPECT_EQ(combined[i], plain[i]) << i;
  // By hand: each component's score range widened by half its score
  // standard deviation on both sides; the squared distance outside it, in
  // units of the score variance and weighted by the X residual variance
  // after that component, adds to the squared DModX.
  NCDataVector<float> variance;
  model->GetTVariance(variance, nullptr, nullptr);
  const NCDataMatrix<float> T = predictions->GetT();
  double outside = 0;
  for (int j = 1; j <= 2; ++j) {
    const double v = variance[j], s = std::sqrt(v), t = T[j][1];
    const double hi = model->GetTMax(j) + s / 2, lo = model->GetTMin(j) - s / 2;
    const double beyond = t > hi ? t - hi : t < lo ? lo - t : 0.0;
    outside += model->GetXResidualVariance(j) * beyond * beyond / v;
  }
  ASSERT_GT(outside, 0.0) << "the first observation lies beyond a score range";
  EXPECT_NEAR(combined[1], std::sqrt(outside + double(plain[1]) * plain[1]), 1e-4 * combined[1]);
  EXPECT_LT(predictions->GetPModXCombined(2)[1], predictions->GetPModX(2)[1]);
}

// The rows the model was fitted on are known by their numbers whatever
// order the predicted rows come in: ascending with gaps and repeats, from
// the top down, unknown numbers between and beyond the model's.
TEST_F(PCAPredictionsTest, TheModelsOwnRowsAreKnownInAnyOrder) {
  const NCDataMatrix<float>& workset = piped->GetXData()->values;
  const NCIntegralVector<unsigned long, 0>& own = *piped->GetObsIDs();
  const int n = own.Size();
  ASSERT_GE(n, 10);
  const std::set<unsigned long> known(own.begin(), own.end());
  const unsigned long beyond = *known.rbegin() + 1000;
  std::vector<std::vector<unsigned long>> orders;
  std::vector<unsigned long> order;
  for (int i = 1; i <= n; i += 3) order.insert(order.end(), {own[i], own[i], beyond + static_cast<unsigned long>(i)});
  orders.push_back(order);
  order.clear();
  for (int i = n; i >= 1; --i) order.insert(order.end(), {own[i], 0ul});
  orders.push_back(order);
  order = {beyond, own[n], own[1], beyond + 1, own[n / 2], own[n / 2 + 1], own[2]};
  orders.push_back(order);
  for (const std::vector<unsigned long>& ids : orders) {
    const int rows = static_cast<int>(ids.size());
    NCDataMatrix<float> values(rows, workset.SizeColumns(), 0.0f);
    NCIntegralVector<unsigned long, 0> numbers(rows, 0);
    for (int i = 1; i <= rows; ++i) {
      for (int k = 1; k <= workset.SizeColumns(); ++k) values(i, k, workset[(i - 1) % n + 1][k]);
      numbers(i) = ids[static_cast<std::size_t>(i - 1)];
    }
    auto data = Data(values, numbers);
    PredictionsHold predictions = Predict(*data);
    ASSERT_TRUE(predictions);
    const BoolVector& inModel = predictions->GetInModel();
    ASSERT_EQ(inModel.Size(), rows);
    for (int i = 1; i <= rows; ++i)
      EXPECT_EQ(static_cast<bool>(inModel[i]), known.count(numbers[i]) == 1)
          << "row " << i << ", number " << numbers[i];
  }
}

// A table of several thousand rows (the workset's rows over and over, with
// or without missing values, and rows the model does not know) predicted:
// the residuals and distances are rebuilt from the data and the scores (a
// block of rows at a time, or complete rows a few at a time), and must keep
// the bits of the scorer's own removal of the components and of the
// distances summed over the whole residual table.
TEST_F(PCAPredictionsTest, ALargeTableKeepsTheScorersResidualsAndDistances) {
  const NCDataMatrix<float>& workset = piped->GetXData()->values;
  const NCIntegralVector<unsigned long, 0>& own = *piped->GetObsIDs();
  struct Case {
    const char* name;
    int missingEvery;  // 0: a complete table
  };
  for (const Case& c : {Case{"missing values", 13}, Case{"complete", 0}}) {
    SCOPED_TRACE(c.name);
    const int rows = 20011, K = workset.SizeColumns();
    NCDataMatrix<float> values(rows, K, 0.0f);
    NCIntegralVector<unsigned long, 0> ids(rows, 0);
    for (int i = 1; i <= rows; ++i) {
      const int w = (i - 1) % 50 + 1;
      for (int k = 1; k <= K; ++k) values(i, k, workset[w][k] * (1.0f + 0.001f * static_cast<float>(i % 7)));
      if (c.missingEvery > 0 && i % c.missingEvery == 0) values(i, 1 + i % K, NCMisVal<float>);
      ids(i) = i <= 50 ? own[i] : 700000 + static_cast<unsigned long>(i);
    }
    auto data = Data(values, ids);
    PredictionsHold predictions = Predict(*data);
    ASSERT_TRUE(predictions);
    const int A = predictions->GetComponents();
    ASSERT_EQ(A, 2);

    const NCDataMatrix<float> P = model->GetP(TriState::No);
    NCPCAPred scorer(&values, &P, predictions->GetOptions().GetIterationLimit(), 0.99999f);
    const NCDataMatrix<float> T = predictions->GetT();
    for (int a = 0; a <= A; ++a) {
      if (a > 0) scorer.CalcNextResidual();
      const NCDataVector<float> power = model->GetModelingPower(a);
      const NCDataMatrix<float> E = predictions->GetXResiduals(a, false, false, TriState::No);
      EXPECT_EQ(E, scorer.GetXResiduals()) << a;
      for (bool weighted : {false, true}) {
        const NCDataVector<float> whole = PredictionModelCalculations::CalculateDMod(
            scorer.GetXResiduals(), a, model->IsXCentered(), model->SizeObservations(), &predictions->GetInModel(),
            weighted ? &power : nullptr);
        const NCDataVector<float> d =
            predictions->GetDModX(a, weighted ? TriState::Yes : TriState::No, TriState::No);
        ASSERT_EQ(d.Size(), rows);
        int differing = 0;
        for (int i = 1; i <= rows; ++i) differing += d[i] != whole[i] ? 1 : 0;
        EXPECT_EQ(differing, 0) << "components " << a << (weighted ? ", weighted" : "");
      }
    }
    EXPECT_EQ(T, scorer.GetTPredPrim());
  }
}

TEST_F(PCAPredictionsTest, TheRoundsScoresAreEachRoundsLoadingsApplied) {
  // The rounds' scores are made when first asked for: a copy taken before
  // that, and the predictions themselves, give every round's scores of the
  // data on that round's loadings, to the bit.
  NCDataMatrix<float> values = piped->GetXData()->values;
  values(5, 3, NCMisVal<float>);
  auto data = Data(values, *piped->GetObsIDs());
  PredictionsHold predictions = Predict(*data);
  ASSERT_TRUE(predictions);
  const auto* pca = dynamic_cast<const NCPCPredictions*>(predictions.get());
  ASSERT_NE(pca, nullptr);
  const NCPCPredictions copy(*pca);
  const int A = 2, R = model->GetCVRounds(), K = values.SizeColumns();
  ASSERT_GE(R, 2);
  const std::vector<const NCPredictions*> makers = {&copy, predictions.get()};
  for (const NCPredictions* made : makers) {
    for (int r = 1; r <= R; ++r) {
      NCDataMatrix<float> roundP(0, K, 0.0f);
      for (int a = 1; a <= A; ++a) roundP.push_back(model->GetPCVSet(a, TriState::No)[r]);
      const NCPCAPred scorer(&values, &roundP, predictions->GetOptions().GetIterationLimit(), 0.99999f);
      for (int a = 1; a <= A; ++a) {
        const NCDataMatrix<float>* set = made->GetTCVSet(a);
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->SizeRows(), R);
        EXPECT_EQ((*set)[r], scorer.GetTPredPrim()[a]) << "round " << r << ", component " << a;
      }
    }
    EXPECT_EQ(made->GetTCVSet(A + 1), nullptr);
  }
}

// Records whether the worker threads were on each time the progress moved.
class ThreadStateObserver : public NCProgressObserver {
public:
  void ValueChanged(const NCProgress&, float, float) override {
    seen.push_back(NCMultiThreading::ThreadingControl::IsThreadingOn());
  }
  std::vector<bool> seen;
};

class ObserverScope {
public:
  explicit ObserverScope(NCProgressObserver* observer) : m_previous(NCProgress::SetObserver(observer)) {}
  ~ObserverScope() { NCProgress::SetObserver(m_previous); }
  ObserverScope(const ObserverScope&) = delete;
  ObserverScope& operator=(const ObserverScope&) = delete;

private:
  NCProgressObserver* m_previous;
};

class ThreadingScope {
public:
  explicit ThreadingScope(bool on) : m_previous(NCMultiThreading::ThreadingControl::IsThreadingOn()) {
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(on);
  }
  ~ThreadingScope() { NCMultiThreading::ThreadingControl::SetThreadingIsOn(m_previous); }
  ThreadingScope(const ThreadingScope&) = delete;
  ThreadingScope& operator=(const ThreadingScope&) = delete;

private:
  bool m_previous;
};

TEST_F(PCAPredictionsTest, MissingValuesArePredictedWithTheWorkerThreadsOff) {
  ThreadingScope threads(true);
  NCDataMatrix<float> values = piped->GetXData()->values;
  values(3, 2, NCMisVal<float>);
  for (int k = 1; k <= values.SizeColumns(); ++k) values(4, k, NCMisVal<float>);
  auto data = Data(values, *piped->GetObsIDs());
  ThreadStateObserver observer;
  PredictionsHold predictions;
  {
    ObserverScope watching(&observer);
    predictions = Predict(*data);
  }
  ASSERT_FALSE(observer.seen.empty());
  for (bool on : observer.seen) EXPECT_FALSE(on);
  EXPECT_TRUE(NCMultiThreading::ThreadingControl::IsThreadingOn()) << "the state before comes back";
  const NCDataMatrix<float> T = predictions->GetT();
  EXPECT_FALSE(IsNCMisVal(T[1][3])) << "one value missing still has a score";
  EXPECT_TRUE(IsNCMisVal(T[1][4])) << "all values missing";

  // Without missing values the threads are left as they are.
  observer.seen.clear();
  {
    ObserverScope watching(&observer);
    PredictionsHold complete = Predict(*piped);
  }
  ASSERT_FALSE(observer.seen.empty());
  for (bool on : observer.seen) EXPECT_TRUE(on);
}

TEST_F(PCAPredictionsTest, AFailedPredictionRestoresTheWorkerThreads) {
  ThreadingScope threads(true);
  NCDataMatrix<float> values(3, 3, 1.0f);  // one column short
  values(1, 1, NCMisVal<float>);
  NCIntegralVector<unsigned long, 0> ids(3, 1);
  auto* x = new BlockData;
  x->values = values;
  PSData data(x, nullptr, &ids, nullptr, nullptr);
  EXPECT_THROW(PredictionsHold(model->Predict(&data, nullptr)), NCError);
  EXPECT_TRUE(NCMultiThreading::ThreadingControl::IsThreadingOn());
  EXPECT_EQ(model->GetUseCount(), 1) << "the failed predictions let go of the model";
}

}  // namespace
