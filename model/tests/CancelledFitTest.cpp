// A fit broken off by the user: PCA, PLS and OPLS models on a project file,
// with a Break that comes when the third component's cross-validation
// starts. The model goes back to the two components finished before it, the
// file holds exactly those, nothing is shown to the user as an error, and
// the caller gets CancelException. An O2PLS fit broken off in its
// cross-validation leaves the model fitted before. The break is asked for
// by a progress observer on the fitting thread itself, at that very moment:
// no timing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dataset/testing/UserCommScope.h"
#include "model/tests/PCATestSupport.h"
#include "model/tests/PLSModelTestSupport.h"
#include "model/tests/RecordTestSupport.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

// Forty observations of five latent factors of falling strength, seen
// through twelve variables, with a response in column 1 that needs all
// five: PCA and PLS find five clear components.
NCDataMatrix<float> FiveFactorTable() {
  const int N = 40, K = 12, factors = 5;
  std::uint32_t state = 12345u;
  const auto uniform = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) - 0.5;
  };
  const auto normal = [&] { return uniform() + uniform() + uniform() + uniform(); };
  const double strength[factors] = {10.0, 7.0, 5.0, 3.5, 2.5};
  std::vector<std::vector<double>> loadings(factors, std::vector<double>(K));
  for (auto& row : loadings)
    for (double& v : row) v = normal();
  NCDataMatrix<float> values(0, K + 1, 0.0f);
  for (int i = 0; i < N; ++i) {
    double score[factors];
    for (int f = 0; f < factors; ++f) score[f] = strength[f] * normal();
    NCDataVector<float> row(K + 1, 0.0f);
    double y = 0.0;
    for (int f = 0; f < factors; ++f) y += score[f] * (f % 2 == 0 ? 1.0 : -0.8);
    row(1, static_cast<float>(y + 0.05 * normal()));
    for (int k = 0; k < K; ++k) {
      double x = 0.1 * normal();
      for (int f = 0; f < factors; ++f) x += score[f] * loadings[f][static_cast<std::size_t>(k)];
      row(k + 2, static_cast<float>(x));
    }
    values.push_back(row);
  }
  return values;
}

// Asks for a break at the first text that begins with `at` once the text
// `armAt` was shown (the first cross-validation round after a component's
// own text), and clears the request when it goes.
class BreakAtCrossValidation : public NCProgressObserver {
public:
  explicit BreakAtCrossValidation(std::string armAt, std::string at = "CV round 1 ")
      : component(std::move(armAt)), at(std::move(at)) {
    previous = NCProgress::SetObserver(this);
  }
  ~BreakAtCrossValidation() override {
    NCProgress::SetObserver(previous);
    NCProgress::ClearBreak();
  }
  void TextChanged(const NCProgress&, const char* text) override {
    const std::string shown(text);
    if (shown == component) armed = true;
    if (armed && !fired && shown.rfind(at, 0) == 0) {
      fired = true;
      NCProgress::RequestBreak();
    }
  }
  bool fired = false;

private:
  std::string component, at;
  bool armed = false;
  NCProgressObserver* previous;
};

// What must be the same in a model cancelled at its third component and one
// fitted to two components without a break: to the bit.
template <class ModelT>
void ExpectSameTwoComponents(const ModelT& cancelled, const ModelT& reference) {
  EXPECT_EQ(cancelled.GetComponents(), 2);
  EXPECT_EQ(cancelled.GetComponentsCalculated(), 2);
  EXPECT_EQ(cancelled.GetT(), reference.GetT());
  EXPECT_EQ(cancelled.GetP(TriState::No), reference.GetP(TriState::No));
  for (int a = 1; a <= 2; ++a) {
    SCOPED_TRACE(a);
    EXPECT_EQ(cancelled.GetR2XCum(a), reference.GetR2XCum(a));
    EXPECT_EQ(cancelled.GetQ2Cum(a), reference.GetQ2Cum(a));
    EXPECT_EQ(cancelled.GetSignificance(a), reference.GetSignificance(a));
  }
  EXPECT_EQ(cancelled.GetDModX(2, TriState::No, TriState::No), reference.GetDModX(2, TriState::No, TriState::No));
  for (int a = 1; a <= 2; ++a) {
    ASSERT_NE(cancelled.GetTCVSet(a), nullptr);
    ASSERT_NE(reference.GetTCVSet(a), nullptr);
    EXPECT_EQ(*cancelled.GetTCVSet(a), *reference.GetTCVSet(a));
  }
  // A row of a half-added component anywhere in the record would make it
  // longer than the reference's, whose stores hold two components.
  EXPECT_EQ(modelrecordtest::Bytes(cancelled).size(), modelrecordtest::Bytes(reference).size());
}

// The two cancel rounds over a fixture of the project file; `fresh` makes
// model `number` on a new workset of the table, `get` holds model `number`.
template <class Base, class ModelT>
class CancelledFit : public Base {
protected:
  using Hold = std::unique_ptr<ModelT, pcatest::ReleaseModel>;

  virtual Hold Fresh() = 0;  // model 1 of the table, cross-validated
  virtual Hold Get(int number) = 0;
  virtual int AnotherWorkset() = 0;  // the same workset again, as a model; its number
  virtual std::string ComponentText(int a) const = 0;

  // Five components asked for one by one: the third is broken off in its
  // cross-validation, and the model and its stream stay as the second left
  // them.
  void OneByOne() {
    Hold model = Fresh();
    ASSERT_TRUE(model);
    NCProgress progress("", 0.0f, 1.0f);
    std::string bytes, stored;
    bool cancelled = false;
    int reached = 0;
    {
      BreakAtCrossValidation observer(ComponentText(3));
      datasettest::UserCommScope user{new ScriptedUserComm()};
      for (int a = 1; a <= 5 && !cancelled; ++a) {
        if (a == 3) {
          bytes = modelrecordtest::Bytes(*model);
          stored = this->StreamBytes("ncmodel1");
        }
        try {
          ASSERT_TRUE(model->NextComponent(&progress, false, false)) << a;
          reached = a;
        } catch (const CancelException&) {
          cancelled = true;
        }
      }
      EXPECT_TRUE(observer.fired);
      EXPECT_TRUE(static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries().empty())
          << "a cancel is not an error";
    }
    ASSERT_TRUE(cancelled) << "the caller hears of the cancel";
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(model->GetComponents(), 2);
    EXPECT_EQ(model->GetComponentsCalculated(), 2);
    EXPECT_EQ(modelrecordtest::Bytes(*model), bytes) << "the model as before the broken-off component";
    EXPECT_EQ(this->StreamBytes("ncmodel1"), stored) << "nothing of it was saved";

    // Without a break the model goes on from the two components it kept.
    ASSERT_TRUE(model->NextComponent(&progress, false, false));
    EXPECT_EQ(model->GetComponents(), 3);
    model->SetNumberOfComponents(2);
    model.reset();
    this->Reopen();
    Hold reopened = Get(1);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetComponents(), 2);
    EXPECT_EQ(reopened->GetComponentsCalculated(), 3);
  }

  // The automatic fit broken off in the third component's
  // cross-validation: two components in use, saved once, equal to the bit to
  // a fit of two components without a break.
  void Automatic() {
    Hold model = Fresh();
    ASSERT_TRUE(model);
    this->counting->writes.clear();
    NCProgress progress("", 0.0f, 1.0f);
    {
      BreakAtCrossValidation observer(ComponentText(3));
      datasettest::UserCommScope user{new ScriptedUserComm()};
      EXPECT_THROW(model->AutoFit(&progress), CancelException);
      EXPECT_TRUE(observer.fired);
      EXPECT_TRUE(static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries().empty())
          << "a cancel is not an error";
    }
    EXPECT_EQ(model->GetComponents(), 2);
    EXPECT_EQ(model->GetComponentsCalculated(), 2);
    EXPECT_EQ(this->counting->writes["ncmodel1"], 1) << "the components kept are saved once";
    EXPECT_EQ(this->StreamBytes("ncmodel1"), modelrecordtest::Bytes(*model)) << "the file holds what memory holds";
    EXPECT_EQ(this->project->GetNumComponents(1), 2) << "the record follows";
    EXPECT_FALSE(model->IsSaveDeferred());

    const int other = AnotherWorkset();
    ASSERT_GT(other, 1);
    Hold reference = Get(other);
    ASSERT_TRUE(reference);
    for (int a = 1; a <= 2; ++a) ASSERT_TRUE(reference->NextComponent(nullptr, false, false));
    ExpectSameTwoComponents(*model, *reference);

    model.reset();
    reference.reset();
    this->Reopen();
    Hold reopened = Get(1);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetComponents(), 2);
    EXPECT_EQ(reopened->GetComponentsCalculated(), 2);
    Hold referenceReopened = Get(other);
    ASSERT_TRUE(referenceReopened);
    ExpectSameTwoComponents(*reopened, *referenceReopened);
  }
};

class PCACancelledFit : public CancelledFit<pcatest::PCAProjectFixture, NCPCModel> {
protected:
  Hold Fresh() override {
    options.cvWhenFitting = true;
    project->SetProjectModelOptions(options);
    MakeDataSet(FiveFactorTable());
    const int number = SaveWorkset();
    EXPECT_EQ(number, 1);
    return Model(number);
  }
  Hold Get(int number) override { return Model(number); }
  int AnotherWorkset() override { return SaveWorkset(); }
  std::string ComponentText(int a) const override { return "PC component " + std::to_string(a); }
};

template <class ModelT, ModelTypeE::CombinedType kType>
class PredictiveCancelledFit : public CancelledFit<plstest::PLSProjectFixture, ModelT> {
protected:
  using Hold = typename CancelledFit<plstest::PLSProjectFixture, ModelT>::Hold;
  Hold Fresh() override { return this->template TableModelAs<ModelT>(FiveFactorTable(), 1, true, kType); }
  Hold Get(int number) override { return this->template ModelAs<ModelT>(number); }
  int AnotherWorkset() override { return this->SaveWorkset(kType); }
};

class PLSCancelledFit : public PredictiveCancelledFit<NCPLSModel, ModelTypeE::PLSModel> {
protected:
  std::string ComponentText(int a) const override { return "PLS component " + std::to_string(a); }
};

class OPLSCancelledFit : public PredictiveCancelledFit<NCOPLSModel, ModelTypeE::OPLSModel> {
protected:
  std::string ComponentText(int a) const override { return "OPLS Component " + std::to_string(a); }
};

// The texts a PCA fit shows, each with the bar's place when it came: a
// component's name comes with the bar at the component's start (not beside
// the previous component's full bar), and after its cross-validation rounds
// the name comes back for the component's remaining work.
class TextsShown : public NCProgressObserver {
public:
  TextsShown() { previous = NCProgress::SetObserver(this); }
  ~TextsShown() override { NCProgress::SetObserver(previous); }
  void TextChanged(const NCProgress& progress, const char* text) override {
    shown.push_back({text, progress.GetValue()});
  }
  struct Shown {
    std::string text;
    float value;
  };
  std::vector<Shown> shown;

private:
  NCProgressObserver* previous;
};

TEST_F(PCACancelledFit, EachComponentIsNamedBeforeItsWorkAndAfterItsRounds) {
  Hold model = Fresh();
  ASSERT_TRUE(model);
  NCProgress progress("", 0.0f, 1.0f);
  for (int a = 1; a <= 3; ++a) {
    SCOPED_TRACE(a);
    TextsShown texts;
    ASSERT_TRUE(model->NextComponent(&progress, false, false));
    const std::string name = ComponentText(a);
    ASSERT_GE(texts.shown.size(), 3u);
    EXPECT_EQ(texts.shown.front().text, name);
    EXPECT_EQ(texts.shown.front().value, 0.0f) << "the bar starts empty with the component's name";
    EXPECT_EQ(texts.shown[1].text.rfind("CV round 1 ", 0), 0u) << texts.shown[1].text;
    EXPECT_EQ(texts.shown.back().text, name) << "the rounds' end is not named for the last round";
  }
}

TEST_F(PCACancelledFit, FiveComponentsOneByOneBrokenOffAtTheThird) { OneByOne(); }
TEST_F(PCACancelledFit, AnAutomaticFitBrokenOffKeepsTheComponentsFinished) { Automatic(); }
TEST_F(PLSCancelledFit, FiveComponentsOneByOneBrokenOffAtTheThird) { OneByOne(); }
TEST_F(PLSCancelledFit, AnAutomaticFitBrokenOffKeepsTheComponentsFinished) { Automatic(); }
TEST_F(OPLSCancelledFit, FiveComponentsOneByOneBrokenOffAtTheThird) { OneByOne(); }
TEST_F(OPLSCancelledFit, AnAutomaticFitBrokenOffKeepsTheComponentsFinished) { Automatic(); }

// The O2PLS fit goes another way: the whole model at once, its numbers of
// components found by one cross-validation. A fit broken off in it leaves
// the model fitted before, and its stream, as they were.
class O2PLSCancelledFit : public plstest::PLSProjectFixture {};

TEST_F(O2PLSCancelledFit, AFitBrokenOffInItsCrossValidationLeavesTheFittedModel) {
  auto model = TableModelAs<NCO2PLSModel>(FiveFactorTable(), 1, true, ModelTypeE::O2PLSModel);
  ASSERT_TRUE(model);
  model->AutoFit(nullptr);
  const int components = model->GetComponents();
  ASSERT_GE(components, 1);
  const std::string bytes = modelrecordtest::Bytes(*model);
  const std::string stored = StreamBytes("ncmodel1");
  NCProgress progress("", 0.0f, 1.0f);
  {
    BreakAtCrossValidation observer("Cross validating model", "Cross validating model");
    datasettest::UserCommScope user{new ScriptedUserComm()};
    EXPECT_THROW(model->AutoFit(&progress), CancelException);
    EXPECT_TRUE(observer.fired);
    EXPECT_TRUE(static_cast<ScriptedUserComm*>(UserComm::GetUserComm())->GetEntries().empty())
        << "a cancel is not an error";
  }
  EXPECT_EQ(model->GetComponents(), components);
  EXPECT_EQ(modelrecordtest::Bytes(*model), bytes) << "the model as before the fit";
  EXPECT_EQ(StreamBytes("ncmodel1"), stored) << "its stream as before the fit";
  model.reset();
  Reopen();
  auto reopened = ModelAs<NCO2PLSModel>(1);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetComponents(), components);
}

}  // namespace
