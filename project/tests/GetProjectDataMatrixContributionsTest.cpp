// Contribution rows of a project's fitted models and prediction sets: which
// weight types each form takes for each kind of model, the texts of the
// refusals, the plain score contribution as a difference of group means in
// the workset's space, and the component-0 refusals that come before any
// model is loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/ProjectFileOnDisk.h"
#include "model/batch/NCBatchModel.h"
#include "model/pca/NCPCPredictions.h"
#include "model/pls/NCPLSPredictions.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/projection/OnionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/ContributionAdaptors.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/tests/BatchModelTestSupport.h"
#include "project/tests/BatchProjectTestSupport.h"
#include "project/tests/ProjectOnDiskFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "project/tests/ReferenceData.h"
#include "utilities/strings/LanguageString.h"

namespace {

using projecttest::DataSetHold;
using Weight = WeightTypeE::WeightType;

// These texts are compared whole, line breaks included, with both the caught message and the
// language string. A PLS row and a PCA row of one form share a constant although their string ids
// differ, so one constant can stand for two ids: kWrongSingle is expected under 10237 and under
// 10236.
constexpr const char* kWrongSingle =
    "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresSingleWeight.\nSorry.";
constexpr const char* kWrongPSSingle =
    "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresPSSingleWeight.\nSorry.";
constexpr const char* kWrongMulti =
    "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresMultiWeight.\nSorry.";
constexpr const char* kWrongPSMulti =
    "Internal error.\nWrong weight type in GetProjectData::GetContributionScoresPSMultiWeight.\nSorry.";
constexpr const char* kWrongDModX = "Internal error.\nWrong weight type in GetProjectData::GetContributionDModX.\nSorry.";
constexpr const char* kWrongDModXPS =
    "Internal error.\nWrong weight type in GetProjectData::GetContributionDModXPS.\nSorry.";
// The DModY texts are used for PLS models only. The weight table has no PCA row for these forms,
// since a PCA model is turned down there for not being a PLS model, whatever weight is asked.
constexpr const char* kWrongDModY = "Internal error.\nWrong weight type in GetProjectData::GetContributionDModY.\nSorry.";
constexpr const char* kWrongDModYPS =
    "Internal error.\nWrong weight type in GetProjectData::GetContributionDModYPS.\nSorry.";

// Column averages of the listed rows (positions from 1).
NCDataVector<float> MeanOfRows(const NCDataMatrix<float>& rows, const std::list<int>& listed) {
  // The list must not be empty: the division by its size would then be 0/0 and fill the result
  // with NaN. A position listed twice counts twice, in the sum as well as in the divisor.
  NCDataVector<float> mean(rows.SizeColumns(), 0.0f);
  for (int j = 1; j <= rows.SizeColumns(); ++j) {
    // The sum runs in double and is narrowed once at the end, so that float rounding does not
    // build up in the expected values, which are compared to within 1e-4.
    double sum = 0;
    for (int i : listed) sum += rows[i][j];
    mean(j, static_cast<float>(sum / static_cast<double>(listed.size())));
  }
  return mean;
}

// Fixture with one dataset on disk and two fitted models of it, a PLS and a PCA model. Each fitted
// model stays in use from Fit until TearDown, so the tests can borrow plain pointers through Model
// and read use counts without taking a use of their own.
class GetProjectDataMatrixContributionsTest : public projecttest::ProjectOnDiskFixture {
protected:
  void SetUp() override {
    // A fatal assertion inside a helper only leaves that helper. The wrapper makes SetUp stop as
    // well, so later steps do not run on a project that was not created.
    ASSERT_NO_FATAL_FAILURE(CreateProjectOnDisk("oz-series-contributions", "Contributions.otp"));
    // 14 observations: a response and four X variables of different spread.
    std::vector<std::vector<CString>> ids;
    // One inner vector per observation, in the order Y, A, B, C, D of the names given to Parts
    // below. For i = 1 the row is a = 1, b = 3, c = 1, D = 10.5 and Y = 1.5 - 2.1 + 0.2 = -0.4.
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= 14; ++i) {
      ids.push_back({CString(("c" + std::to_string(i)).c_str())});
      // The remainders keep B and C from following A: b runs through 3, 6, 1, 4 and c through 1,
      // 4, 4, 1 while a climbs 1, 2, 3, 4. The X variables are thus not multiples of one another,
      // which leaves something for a second component to describe.
      const float a = static_cast<float>(i), b = static_cast<float>((i * 3) % 8), c = static_cast<float>(i * i % 5);
      values.push_back({1.5f * a - 0.7f * b + 0.2f * static_cast<float>(i % 3), a, b, c, 10.0f + 0.5f * (i % 4)});
    }
    // The response is marked on the parts, before the dataset is created from them. The variables
    // are indexed from 0 here, so entry 0 is Y, unlike the matrices in these tests, whose rows and
    // columns count from 1.
    auto parts = projecttest::Parts("Contrib", {{"Y", {}}, {"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}, ids, values);
    (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
    DataSetHold dataSet(project->CreateDataset(parts.get(), false));
    ASSERT_NE(dataSet.Get(), nullptr);
    // Both models come from the same dataset. The returned number is the key for every later
    // request, and a value of 0 or less is taken as a failed save.
    plsNumber = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PLSModel);
    ASSERT_GT(plsNumber, 0);
    pcaNumber = projecttest::SaveDefaultWorkset(*project, dataSet.Get(), ModelTypeE::PCA_X);
    ASSERT_GT(pcaNumber, 0);
    // Two components are needed: the tests ask for component 2 in DModX and list components 1 and
    // 2 in the multi-weight forms.
    ASSERT_NO_FATAL_FAILURE(Fit(plsNumber, 2));
    ASSERT_NO_FATAL_FAILURE(Fit(pcaNumber, 2));
  }

  // GoogleTest runs this even after a fatal failure in SetUp, so it relies only on what is in
  // held, which may be empty or have a single model. The uses are given back before the project is
  // removed, while the models still belong to an open project.
  void TearDown() override {
    for (ProjectionModel* model : held) model->DecrementUseCount();
    held.clear();
    RemoveProjectOnDisk();
  }

  // Fetches the model, computes its components one at a time and then tells the project that the
  // number of components changed. It is called once per model, as every call adds an entry to held
  // and therefore one more release in TearDown.
  void Fit(int number, int components) {
    ProjectionModel* model = project->GetModel(number);
    ASSERT_NE(model, nullptr);
    // Stored before the cast and the fitting are checked, so that TearDown still releases the
    // model when one of those assertions ends the function early.
    held.push_back(model);
    auto* onion = dynamic_cast<OnionModel*>(model);
    ASSERT_NE(onion, nullptr);
    for (int a = 1; a <= components; ++a) ASSERT_TRUE(onion->NextComponent(nullptr, true, false)) << a;
    project->ComponentsChanged(number);
  }

  // Searches the models that Fit has kept and returns a borrowed pointer: no use is added, and the
  // caller must not release it. A number that was never fitted gives nullptr.
  ProjectionModel* Model(int number) const {
    for (ProjectionModel* model : held)
      if (model->GetModelNumber() == number) return model;
    return nullptr;
  }

  // The result of Model is used unchecked, so the number has to be plsNumber or pcaNumber after a
  // successful SetUp.
  int UsesOf(int number) const { return Model(number)->GetUseCount(); }

  // One entry stands for one use of a model that TearDown has to give back.
  std::vector<ProjectionModel*> held;
  int plsNumber = 0;
  int pcaNumber = 0;
};

// One form asked of one model: the weight types it computes with, the
// text it refuses the others with, and the language string that text is.
struct WeightCase {
  // Appears only in failure messages, to tell which row of the table went wrong.
  const char* form;
  bool pls;  // the PLS model (else the PCA model)
  // Numeric values of the weight type. The test walks through 0 to 7, and a value that is not in
  // this set must be refused with text.
  std::set<int> accepted;
  unsigned id;
  const char* text;
  // Takes only what varies between calls. The lists and the TriState value are captured by
  // reference from the test body, so a case must not outlive the test that builds it.
  std::function<void(const GetProjectDataMatrix&, int model, Weight)> call;
};

// Runs every row of the table with the eight weight values 0 to 7. The row "DModX, PCA", for
// example, accepts 0 and 3, so those two calls must end without an error and the other six must
// give kWrongDModX exactly. Widening or narrowing what a form accepts means changing its set here.
TEST_F(GetProjectDataMatrixContributionsTest, EachFormTakesItsWeightsAndRefusesTheOthersWithItsLanguageString) {
  const std::list<int> from{1, 2, 3}, to{8, 9}, comps{1, 2};
  using M = const GetProjectDataMatrix&;
  const TriState::State no = TriState::No;
  // The sets differ by form and by kind of model. The multi-weight form of a PLS model takes 0, 1
  // and 2, while its prediction-set counterpart takes only 1 and 2, so the two cannot share one
  // check. The PCA rows of the multi forms pass a null component list, the PLS rows an explicit
  // one.
  const std::vector<WeightCase> cases = {
      {"single, PLS", true, {0, 1, 2, 3, 5, 6, 7}, 10237, kWrongSingle,
       [&](M g, int n, Weight w) { g.GetContributionScoresSingleWeightMatrix(n, &from, &to, w, 1, 1, no); }},
      {"single, PCA", false, {0, 1, 3}, 10236, kWrongSingle,
       [&](M g, int n, Weight w) { g.GetContributionScoresSingleWeightMatrix(n, &from, &to, w, 1, 1, no); }},
      {"PS single, PLS", true, {0, 1, 2, 3, 5, 6, 7}, 10240, kWrongPSSingle,
       [&](M g, int n, Weight w) { g.GetContributionScoresPSSingleWeightMatrix(n, &from, &to, w, 1, 1, no); }},
      {"PS single, PCA", false, {0, 1, 3}, 10239, kWrongPSSingle,
       [&](M g, int n, Weight w) { g.GetContributionScoresPSSingleWeightMatrix(n, &from, &to, w, 1, 1, no); }},
      {"multi, PLS", true, {0, 1, 2}, 10243, kWrongMulti,
       [&](M g, int n, Weight w) { g.GetContributionScoresMultiWeightMatrix(n, &from, &to, w, &comps, no); }},
      {"multi, PCA", false, {0, 1}, 10242, kWrongMulti,
       [&](M g, int n, Weight w) { g.GetContributionScoresMultiWeightMatrix(n, &from, &to, w, nullptr, no); }},
      {"PS multi, PLS", true, {1, 2}, 10246, kWrongPSMulti,
       [&](M g, int n, Weight w) { g.GetContributionScoresPSMultiWeightMatrix(n, &from, &to, w, &comps, no); }},
      {"PS multi, PCA", false, {1}, 10245, kWrongPSMulti,
       [&](M g, int n, Weight w) { g.GetContributionScoresPSMultiWeightMatrix(n, &from, &to, w, nullptr, no); }},
      {"DModX, PLS", true, {0, 3, 5, 7}, 10249, kWrongDModX,
       [&](M g, int n, Weight w) { g.GetContributionDModXMatrix(n, &to, w, 2, 1, no); }},
      {"DModX, PCA", false, {0, 3}, 10248, kWrongDModX,
       [&](M g, int n, Weight w) { g.GetContributionDModXMatrix(n, &to, w, 2, 1, no); }},
      {"PS DModX, PLS", true, {0, 3, 5, 7}, 10252, kWrongDModXPS,
       [&](M g, int n, Weight w) { g.GetContributionDModXPSMatrix(n, &to, w, 2, 1, no); }},
      {"PS DModX, PCA", false, {0, 3}, 10251, kWrongDModXPS,
       [&](M g, int n, Weight w) { g.GetContributionDModXPSMatrix(n, &to, w, 2, 1, no); }},
      {"DModY, PLS", true, {0, 4}, 10254, kWrongDModY,
       [&](M g, int n, Weight w) { g.GetContributionDModYMatrix(n, &to, w, 1); }},
      {"PS DModY, PLS", true, {0, 4}, 10255, kWrongDModYPS,
       [&](M g, int n, Weight w) { g.GetContributionDModYPSMatrix(n, &to, w, 1); }},
  };
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  for (const WeightCase& c : cases) {
    // Ties the constant to the string table first. If this fails together with the messages below,
    // the text was changed; if only the messages fail, the form picks another string.
    EXPECT_STREQ(LanguageString::Get(c.id), c.text) << c.id;
    const int n = c.pls ? plsNumber : pcaNumber;
    // The project keeps its prediction set, and the set its model.
    project->GetPredictions(n, true)->DecrementUseCount();
    // Read only after the prediction set has been requested once. The set holds on to its model,
    // so a count taken earlier could differ from the final one without any call having kept a use.
    const int uses = UsesOf(n);
    for (int w = 0; w <= 7; ++w) {
      // Message turns the outcome into text, "(no error)" for a call that returns normally, so
      // that accepted and refused weights can be compared in the same way.
      const std::string message = Message([&] { c.call(accessor, n, static_cast<Weight>(w)); });
      if (c.accepted.count(w) != 0)
        EXPECT_EQ(message, "(no error)") << c.form << ", weight " << w;
      else
        EXPECT_EQ(message, c.text) << c.form << ", weight " << w;
    }
    // Checked once after the eight weights, which covers both returns and refusals. A single call
    // that kept its use would leave the count higher than before.
    EXPECT_EQ(UsesOf(n), uses) << c.form << ": the model is released on every path";
  }
}

// The refusal for the wrong kind of model has its own strings, without the "Wrong weight type"
// part of the constants above. Exact comparison therefore shows that the form stopped because of
// the model and not because of the weight.
TEST_F(GetProjectDataMatrixContributionsTest, BatchFormsRefusePredictionSetsOfModelsThatAreNotPLS) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // A batch point pairs a batch name with a maturity. The values hardly matter in this test, since
  // the PCA model is to be refused whatever points are given.
  const GetProjectDataMatrix::BatchPoints points{{CString("c1"), 1.0f}};
  const TriState::State no = TriState::No;
  EXPECT_EQ(Message([&] {
              accessor.GetContributionScoresPSSingleWeightMatrix(pcaNumber, points, points, WeightTypeE::P, 1, 1, no,
                                                                 nullptr, nullptr, false);
            }),
            "Internal error in GetProjectData::GetContributionScoresPSSingleWeight.\nSorry.");
  EXPECT_STREQ(LanguageString::Get(10241),
               "Internal error in GetProjectData::GetContributionScoresPSSingleWeight.\nSorry.");
  EXPECT_EQ(Message([&] {
              accessor.GetContributionScoresPSMultiWeightMatrix(pcaNumber, points, points, WeightTypeE::P, nullptr, no,
                                                                nullptr, nullptr, false);
            }),
            "Internal error in GetProjectData::GetContributionScoresPSMultiWeight.\nSorry.");
  EXPECT_STREQ(LanguageString::Get(10247),
               "Internal error in GetProjectData::GetContributionScoresPSMultiWeight.\nSorry.");
  EXPECT_EQ(Message([&] {
              accessor.GetContributionDModXPSMatrix(pcaNumber, points, WeightTypeE::None, 1, 1, no, nullptr, nullptr);
            }),
            "Internal error in GetProjectData::GetContributionDModXPS.\nSorry.");
  EXPECT_STREQ(LanguageString::Get(10253), "Internal error in GetProjectData::GetContributionDModXPS.\nSorry.");
  // The observation-pair form names the reason for a PCA prediction set,
  // whatever the weight.
  for (Weight w : {WeightTypeE::None, WeightTypeE::P, WeightTypeE::VIP})
    EXPECT_EQ(Message([&] {
                // This overload takes two observation numbers in place of point lists, with the
                // maturity as last argument. It is asked with three weights because the reason
                // given must not change with the weight.
                accessor.GetContributionScoresPSMultiWeightMatrix(pcaNumber, 1, 2, w, nullptr, no, nullptr, nullptr,
                                                                  1.0f);
              }),
              "Unable to get batch contribution for non batch models.");
  // Batch points of a model that is not a PLS model.
  EXPECT_EQ(Message([&] {
              // Here the text is built with the model number, so the expected string is put
              // together from pcaNumber instead of being a constant.
              accessor.GetContributionDModYMatrix(pcaNumber, points, WeightTypeE::None, 1, nullptr);
            }),
            "Model " + std::to_string(pcaNumber) + " is not a PLS or OPLS model");
  EXPECT_STREQ(LanguageString::Get(10372), "No comment elements with predictionset to calculate.");
}

// Component 0 stands for the state before any component. The forms called with observation lists,
// and DModX with batch points, must check it before they look up the model. Moving the lookup
// first would replace the expected text by an error about model 99.
TEST_F(GetProjectDataMatrixContributionsTest, ComponentZeroWithAWeightIsRefusedBeforeAnyModelIsLoaded) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const std::list<int> listed{2};
  const int absent = 99;  // no such model: the refusal must come first
  const TriState::State no = TriState::No;
  const GetProjectDataMatrix::BatchPoints points{{CString("c1"), 1.0f}};
  EXPECT_EQ(Message([&] { accessor.GetContributionDModXMatrix(absent, &listed, WeightTypeE::RXCum, 0, 1, no); }),
            "DModX contribution can not use component 0");
  EXPECT_EQ(
      Message([&] { accessor.GetContributionDModXPSMatrix(absent, &listed, WeightTypeE::RXCum, 0, 1, no); }),
      "DModX contribution can not use component 0");
  EXPECT_EQ(Message([&] { accessor.GetContributionDModYMatrix(absent, &listed, WeightTypeE::RYCum, 0); }),
            "DModY contribution can not use component 0");
  EXPECT_EQ(Message([&] { accessor.GetContributionDModYPSMatrix(absent, &listed, WeightTypeE::RYCum, 0); }),
            "DModY contribution can not use component 0");
  EXPECT_EQ(Message([&] {
              accessor.GetContributionDModXMatrix(absent, points, WeightTypeE::VIP, 0, 1, no, nullptr);
            }),
            "DModX contribution can not use component 0");
  // The batch-point DModY leaves component 0 to the model layer: the
  // missing model is what fails here.
  EXPECT_NE(Message([&] {
              // Only the component text is ruled out here. The wording of the error that does
              // occur is left open, so this check does not depend on how a missing model is
              // reported.
              accessor.GetContributionDModYMatrix(absent, points, WeightTypeE::RYCum, 0, nullptr);
            }),
            "DModY contribution can not use component 0");

  // Without a weight, component 0 gives the listed residuals before any
  // component: the averaged workset rows of the data as fitted.
  const ProjectionModel* pls = Model(plsNumber);
  // Residuals of component 0 for the whole workset, one row per observation. The list holds just
  // observation 2, and the average of one row is that row, so row 1 of the answer has to equal row
  // 2 of this matrix.
  const NCDataMatrix<float> X0 = pls->GetXResiduals(0, false, false, TriState::No, TriState::No);
  const auto row = accessor.GetContributionDModXMatrix(plsNumber, &listed, WeightTypeE::None, 0, 1, no);
  // Both sizes are fatal checks because the loop below indexes the two matrices with the same
  // column number.
  ASSERT_EQ(row->SizeRows(), 1);
  ASSERT_EQ(row->SizeColumns(), pls->SizeXTerms());
  for (int k = 1; k <= row->SizeColumns(); ++k) EXPECT_FLOAT_EQ((*row)[1][k], X0[2][k]) << k;
}

// For each X variable the value is the mean over the "to" rows minus the mean over the "from"
// rows. For A in raw units this would be (9 + 12) / 2 - (1 + 4 + 6) / 3 = 10.5 - 3.67 = 6.83; the
// test makes the same calculation on the workset's values. An empty or a null "from" list must
// both mean the average of the whole workset.
TEST_F(GetProjectDataMatrixContributionsTest, PlainScoreContributionIsTheDifferenceOfGroupMeansInTheWorksetSpace) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const std::list<int> from{1, 4, 6}, to{9, 12}, none;
  for (int n : {plsNumber, pcaNumber}) {
    // The workset's values, by variable: transposed back to observations.
    const auto byVariable = accessor.GetXVarMatrix(n, false, false, nullptr);
    // Rows and columns are swapped on purpose: the source has one row per variable, while
    // MeanOfRows needs one row per observation.
    NCDataMatrix<float> X(byVariable->SizeColumns(), byVariable->SizeRows(), 0.0f);
    for (int k = 1; k <= byVariable->SizeRows(); ++k)
      for (int i = 1; i <= byVariable->SizeColumns(); ++i) X(i, k, (*byVariable)[k][i]);
    // Every observation is listed explicitly, so the expected workset average comes from the same
    // helper as the two group means.
    std::list<int> all;
    for (int i = 1; i <= X.SizeRows(); ++i) all.push_back(i);
    const NCDataVector<float> mTo = MeanOfRows(X, to), mFrom = MeanOfRows(X, from), mAll = MeanOfRows(X, all);

    const auto between =
        accessor.GetContributionScoresSingleWeightMatrix(n, &from, &to, WeightTypeE::None, 1, 1, TriState::No);
    const auto fromAverage =
        accessor.GetContributionScoresSingleWeightMatrix(n, &none, &to, WeightTypeE::None, 1, 1, TriState::No);
    const auto fromNull =
        accessor.GetContributionScoresSingleWeightMatrix(n, nullptr, &to, WeightTypeE::None, 1, 1, TriState::No);
    const auto predicted = accessor.GetContributionScoresPSSingleWeightMatrix(n, &from, &to, WeightTypeE::None, 1, 1,
                                                                              TriState::No);
    // These fatal checks protect the indexing below, where one column number is used for the four
    // results and the three mean vectors.
    ASSERT_EQ(between->SizeRows(), 1);
    ASSERT_EQ(between->SizeColumns(), X.SizeColumns());
    for (int k = 1; k <= X.SizeColumns(); ++k) {
      EXPECT_NEAR((*between)[1][k], mTo[k] - mFrom[k], 1e-4) << n << ", " << k;
      EXPECT_NEAR((*fromAverage)[1][k], mTo[k] - mAll[k], 1e-4) << n << ", " << k;
      // Null and empty are two ways to ask for the same reference, so these agree to float
      // precision. The looser 1e-4 is kept for comparisons with means computed separately in this
      // test.
      EXPECT_FLOAT_EQ((*fromNull)[1][k], (*fromAverage)[1][k]) << n << ", " << k;
      // The project's prediction set holds the workset's observations.
      EXPECT_NEAR((*predicted)[1][k], (*between)[1][k], 1e-4) << n << ", " << k;
    }
  }
}

// Two things vary at once: the weight type (None against P) and the component list ({1, 2} against
// null). Equal results therefore also require that a null list means the two components fitted in
// SetUp.
TEST_F(GetProjectDataMatrixContributionsTest, SeveralWeightsOfAPCAModelAreTheLoadingsWhateverTheWeightType) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const std::list<int> from{2, 3}, to{11}, comps{1, 2};
  const auto none =
      accessor.GetContributionScoresMultiWeightMatrix(pcaNumber, &from, &to, WeightTypeE::None, &comps, TriState::No);
  const auto p =
      accessor.GetContributionScoresMultiWeightMatrix(pcaNumber, &from, &to, WeightTypeE::P, nullptr, TriState::No);
  ASSERT_EQ(none->SizeColumns(), p->SizeColumns());
  // Without this, two empty results would pass, as the loop would compare nothing.
  ASSERT_GT(none->SizeColumns(), 0);
  for (int k = 1; k <= none->SizeColumns(); ++k) EXPECT_FLOAT_EQ((*none)[1][k], (*p)[1][k]) << k;
}

// The adaptors answer the model-side questions from the model for a
// prediction set, and everything from the model itself for a model.
TEST_F(GetProjectDataMatrixContributionsTest, AdaptorsAskTheModelForTheModelSideOfAPredictionSet) {
  const auto* pls = dynamic_cast<const NCPLSModel*>(Model(plsNumber));
  ASSERT_NE(pls, nullptr);
  // Over a model, the plain getters and their "Model" counterparts must give the same answers,
  // because there is no separate prediction set to ask.
  Contributions::Detail::DerivedDataSource<const NCPLSModel> overModel(pls);
  EXPECT_EQ(overModel.SizeObservations(), overModel.SizeModelObservations());
  EXPECT_EQ(overModel.GetObsIDs(), overModel.GetModelObsIDs());
  EXPECT_TRUE(overModel.GetXResiduals(1) == overModel.GetModelXResiduals(1));
  // Compares addresses, not values: the second request must hand back the same object. Callers can
  // then keep the reference while asking again.
  const NCDataMatrix<float>& first = overModel.GetPreprocessedX();
  EXPECT_EQ(&first, &overModel.GetPreprocessedX()) << "kept after the first request";
  EXPECT_EQ(&overModel.GetXVarAverage(), &overModel.GetXVarAverage());
  Contributions::Detail::DerivedBatchSource<const NCPLSModel> batch(pls);
  // A model without batches gives an empty vector here instead of an error, so code using the
  // adaptor can test the size.
  EXPECT_EQ(batch.GetBatchYVarTreated().Size(), 0) << "not a batch model";
  EXPECT_EQ(batch.GetModelBatchYVarTreated().Size(), 0);

  // The request comes with a use of the set, which is given back by the last statement of the
  // test.
  const NCPredictions* set = project->GetPredictions(plsNumber, true);
  ASSERT_NE(set, nullptr);
  const auto* pp = dynamic_cast<const PredictivePredictions*>(set);
  ASSERT_NE(pp, nullptr);
  {
    // The adaptors over the set live in an inner block, so they are gone before the set they point
    // to is released.
    Contributions::Detail::DerivedDataSource<const PredictivePredictions> overSet(pp);
    EXPECT_EQ(overSet.GetModelObsIDs(), pls->GetObsIDs());
    EXPECT_EQ(overSet.GetObsIDs(), pp->GetObsIDs());
    EXPECT_EQ(overSet.SizeModelObservations(), pls->SizeObservations());
    // The adaptor takes only the component. The flags written out on the model's side show which
    // residuals it is expected to ask for: both false, both TriState::No.
    EXPECT_TRUE(overSet.GetModelXResiduals(1) == pls->GetXResiduals(1, false, false, TriState::No, TriState::No));
    EXPECT_TRUE(overSet.GetXResiduals(1) == pp->GetXResiduals(1, false, false, TriState::No));
    Contributions::Detail::DerivedPredictiveSource<const PredictivePredictions> ySet(pp);
    Contributions::Detail::DerivedPredictiveSource<const NCPLSModel> yModel(pls);
    EXPECT_TRUE(ySet.GetWStar() == yModel.GetWStar());
    EXPECT_TRUE(ySet.GetCoefficients(2) == yModel.GetCoefficients(2));
    // The row count equals the number of X terms, so a constant among the coefficients would show
    // up as one row too many.
    EXPECT_EQ(yModel.GetCoefficients(2).SizeRows(), pls->SizeXTerms()) << "X terms by Y terms, no constant";
    EXPECT_TRUE(ySet.GetYResiduals(1) == pp->GetYResiduals(1, false, false, TriState::No));
  }
  set->DecrementUseCount();
}

// The batch project of reference/seriesmatrix_batches.py with its batch
// model of two components; per-point values from
// reference/seriesmatrix_contributions.py.
class GetProjectDataMatrixBatchContributionsTest : public projecttest::BatchModelFixture {
protected:
  // The base fixture must be ready before Build creates the batch model, and the reference values
  // are read last. The count check turns a missing or unreadable matrix into a failure that names
  // the data file, before a test looks it up with at().
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BatchModelFixture::SetUp());
    ASSERT_NO_FATAL_FAILURE(
        Build(projecttest::kThreeBatchMaturity));
    reference = projecttest::ReadReferenceMatrices(projecttest::TestDataFile("seriesmatrix_contributions.txt"));
    ASSERT_EQ(reference.count("PER_POINT_RMS"), 1u) << "data/seriesmatrix_contributions.txt";
  }

  // Compares the only row of actual with one chosen row of expected, counted from 1. The factor
  // scales the expected side, which lets one reference row serve results that differ by a known
  // multiple.
  static void ExpectRowNear(const NCDataMatrix<float>& actual, const NCDataMatrix<float>& expected, int row,
                            double factor = 1.0) {
    ASSERT_EQ(actual.SizeRows(), 1);
    ASSERT_EQ(actual.SizeColumns(), expected.SizeColumns());
    for (int k = 1; k <= actual.SizeColumns(); ++k)
      EXPECT_NEAR(actual[1][k], factor * expected[row][k], 1e-4) << k;
  }

  // Matrices of the reference file by name. PER_POINT_RMS is read at row 1, and POINT_DIFFERENCES
  // has one row per entry of points.
  std::map<std::string, NCDataMatrix<float>> reference;
  // The points of the reference script; batch names match in any case.
  const GetProjectDataMatrix::BatchPoints points{{CString("B2"), 1.3f}, {CString("b1"), 2.5f}, {CString("B3"), 3.9f}};
};

// The last argument switches per-point mode on. The points are then each compared with the average
// batch at their own maturity and the differences are combined into one row, so "ignored" can name
// a batch that does not exist without causing an error.
TEST_F(GetProjectDataMatrixBatchContributionsTest, PerPointRowIsTheRootMeanSquareAgainstTheAverageBatch) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // In per-point mode the reference is not used, even one that names no batch.
  const GetProjectDataMatrix::BatchPoints ignored{{CString("no such batch"), 99.0f}};
  const auto rms = accessor.GetContributionScoresSingleWeightMatrix(number, ignored, points, WeightTypeE::None, 1, 1,
                                                                    TriState::No, nullptr, true);
  ExpectRowNear(*rms, reference.at("PER_POINT_RMS"), 1);

  // One point against the average batch at its maturity, one-shot.
  const auto single = accessor.GetContributionScoresSingleWeightMatrix(
      number, {{CString(""), 2.5f}}, {points[1]}, WeightTypeE::None, 1, 1, TriState::No, nullptr, false);
  // points[1] is the second entry, b1 at 2.5, because the vector counts from 0. Its reference is
  // row 2, because the matrix counts from 1.
  ExpectRowNear(*single, reference.at("POINT_DIFFERENCES"), 2);

  // Unweighted, every listed component counts alike: sqrt(2) times one.
  const std::list<int> comps{1, 2};
  // Two components with equal weight combine as the root of a sum of squares: sqrt(1 + 1) = 1.414.
  // A term that is 0.50 with one component must be 0.71 here.
  const auto multi = accessor.GetContributionScoresMultiWeightMatrix(number, ignored, points, WeightTypeE::None,
                                                                     &comps, TriState::No, nullptr, true);
  ExpectRowNear(*multi, reference.at("PER_POINT_RMS"), 1, std::sqrt(2.0));

  const auto none = accessor.GetContributionScoresSingleWeightMatrix(number, ignored, {}, WeightTypeE::None, 1, 1,
                                                                     TriState::No, nullptr, true);
  EXPECT_EQ(none->SizeRows(), 1);
  EXPECT_EQ(none->SizeColumns(), 0) << "no points: one row without columns";
}

// The batch-point overloads must refuse weights with the same texts as the observation-list forms,
// hence the shared constants. Each refusal uses a weight that another form does accept: VIP is
// refused by the multi form but taken by DModX further down.
TEST_F(GetProjectDataMatrixBatchContributionsTest, BatchPointFormsTakeTheirWeightsFromTheTable) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  const GetProjectDataMatrix::BatchPoints at{points[0]};
  EXPECT_EQ(Message([&] {
              accessor.GetContributionScoresSingleWeightMatrix(number, at, at, WeightTypeE::RYCum, 1, 1, TriState::No,
                                                               nullptr, false);
            }),
            kWrongSingle);
  EXPECT_EQ(Message([&] {
              accessor.GetContributionScoresMultiWeightMatrix(number, at, at, WeightTypeE::VIP, nullptr, TriState::No,
                                                              nullptr, false);
            }),
            kWrongMulti);
  EXPECT_EQ(Message([&] {
              accessor.GetContributionDModXMatrix(number, at, WeightTypeE::P, 1, 1, TriState::No, nullptr);
            }),
            kWrongDModX);
  EXPECT_EQ(Message([&] {
              accessor.GetContributionDModYMatrix(number, at, WeightTypeE::VIP, 1, nullptr);
            }),
            kWrongDModY);
  // Component 0 with a weight reaches the model layer, which has its own
  // text for it.
  const std::string zero = Message([&] {
    // The text is kept so that two things can be checked: the call must fail, and it must not fail
    // with the early component refusal that the observation-list form gives.
    accessor.GetContributionDModYMatrix(number, at, WeightTypeE::RYCum, 0, nullptr);
  });
  EXPECT_NE(zero, "(no error)");
  EXPECT_NE(zero, "DModY contribution can not use component 0");
  // Accepted weights give one value per X term (per Y term for DModY).
  EXPECT_EQ(accessor.GetContributionDModXMatrix(number, at, WeightTypeE::VIP, 2, 1, TriState::No, nullptr)
                ->SizeColumns(),
            model->SizeXTerms());
  EXPECT_EQ(accessor.GetContributionDModYMatrix(number, at, WeightTypeE::None, 1, nullptr)->SizeColumns(),
            model->SizeYTerms());
  // The same point serves as reference and as target. Only the width is checked, which must be one
  // value per X term even then.
  EXPECT_EQ(accessor.GetContributionScoresSingleWeightMatrix(number, at, at, WeightTypeE::VIP, 2, 1, TriState::No,
                                                             nullptr, true)
                ->SizeColumns(),
            model->SizeXTerms());
}

TEST_F(GetProjectDataMatrixBatchContributionsTest, PredictionSetPointsAreComparedWithTheModelsAverageBatch) {
  GetProjectDataMatrix accessor(project.Get(), nullptr, false);
  // Requested just to check the type of the set, then given back at once. The calls below name the
  // model number, and the pointer is not used again.
  const NCPredictions* set = project->GetPredictions(number, true);
  ASSERT_NE(set, nullptr);
  ASSERT_NE(dynamic_cast<const NCPLSPredictions*>(set), nullptr);
  set->DecrementUseCount();
  // The project's prediction set holds the workset's batches.
  const GetProjectDataMatrix::BatchPoints ignored;
  // Expected to match the reference row made for the model itself, because the set holds the same
  // batches and the comparison is with the model's average batch in both cases.
  const auto rms = accessor.GetContributionScoresPSSingleWeightMatrix(number, ignored, points, WeightTypeE::None, 1,
                                                                      1, TriState::No, nullptr, nullptr, true);
  ExpectRowNear(*rms, reference.at("PER_POINT_RMS"), 1);
  // Several weights of a prediction set need a weight: p and w* only.
  EXPECT_EQ(Message([&] {
              accessor.GetContributionScoresPSMultiWeightMatrix(number, ignored, points, WeightTypeE::None, nullptr,
                                                                TriState::No, nullptr, nullptr, true);
            }),
            kWrongPSMulti);
  EXPECT_EQ(accessor
                .GetContributionScoresPSMultiWeightMatrix(number, ignored, points, WeightTypeE::WStar, nullptr,
                                                          TriState::No, nullptr, nullptr, true)
                ->SizeColumns(),
            model->SizeXTerms());
  // One observation against another, and against the average batch at a
  // maturity (all missing at maturity -99).
  const auto pair = accessor.GetContributionScoresPSMultiWeightMatrix(number, 1, 8, WeightTypeE::P, nullptr,
                                                                      TriState::No, nullptr, nullptr, 1.0f);
  EXPECT_EQ(pair->SizeColumns(), model->SizeXTerms());
  // Observation 0 selects the average batch as the reference, at the maturity given last. With no
  // average at that maturity the missing value -99 must come through unchanged in every column, so
  // it is compared exactly and not within a tolerance.
  const auto unknown = accessor.GetContributionScoresPSMultiWeightMatrix(number, 0, 8, WeightTypeE::P, nullptr,
                                                                         TriState::No, nullptr, nullptr, -99.0f);
  ASSERT_EQ(unknown->SizeColumns(), model->SizeXTerms());
  for (int k = 1; k <= unknown->SizeColumns(); ++k) EXPECT_EQ((*unknown)[1][k], -99.0f) << k;
  // Prediction set and model are asked for the same points, weight and component. They hold the
  // same observations, so the two rows may differ only by rounding.
  const auto dmodx = accessor.GetContributionDModXPSMatrix(number, points, WeightTypeE::RXCum, 1, 1, TriState::No,
                                                           nullptr, nullptr);
  const auto own = accessor.GetContributionDModXMatrix(number, points, WeightTypeE::RXCum, 1, 1, TriState::No,
                                                       nullptr);
  ASSERT_EQ(dmodx->SizeColumns(), own->SizeColumns());
  for (int k = 1; k <= own->SizeColumns(); ++k) EXPECT_NEAR((*dmodx)[1][k], (*own)[1][k], 1e-5) << k;
}

TEST_F(GetProjectDataMatrixBatchContributionsTest, BatchAdaptorsGiveTheTreatedMaturityOfModelAndPredictionSet) {
  const NCDataVector<float> treated = model->GetBatchYVarTreatedValues();
  // An empty vector would make the equalities below hold without showing anything.
  ASSERT_GT(treated.Size(), 0);
  // The adaptor is built over a const and a non-const model, so the template has to compile and
  // answer alike for both.
  Contributions::Detail::DerivedBatchSource<const NCPLSModel> overConst(model);
  Contributions::Detail::DerivedBatchSource<NCPLSModel> overModel(model);
  EXPECT_TRUE(overConst.GetBatchYVarTreated() == treated);
  EXPECT_TRUE(overConst.GetModelBatchYVarTreated() == treated);
  EXPECT_TRUE(overModel.GetBatchYVarTreated() == treated);
  const NCPredictions* set = project->GetPredictions(number, true);
  ASSERT_NE(set, nullptr);
  const auto* pls = dynamic_cast<const NCPLSPredictions*>(set);
  ASSERT_NE(pls, nullptr);
  {
    Contributions::Detail::DerivedBatchSource<const NCPLSPredictions> overSet(pls);
    // The model-side answer must equal the model's vector exactly, while the set's own values
    // below are allowed a difference of 1e-5.
    EXPECT_TRUE(overSet.GetModelBatchYVarTreated() == treated);
    // The project's prediction set holds the workset's observations.
    const NCDataVector<float> own = overSet.GetBatchYVarTreated();
    ASSERT_EQ(own.Size(), treated.Size());
    for (int i = 1; i <= own.Size(); ++i) EXPECT_NEAR(own[i], treated[i], 1e-5) << i;
  }
  set->DecrementUseCount();
}

}  // namespace
